#!/usr/bin/env bash
# A stock list of ROWS rows for the search figures: the shipped list as it is, then made-up codes
# sh700000, sh700001, … (a range no listed stock uses) that take the shipped names and initials in
# turn. A text finds what it finds in the shipped list, about ROWS / 5231 times over, and the
# default favourites stay valid. The database builder turns it into a QsDate.db.
#
#   bench/large_stock_list.sh STOCKS.csv ROWS > OUT.csv
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 STOCKS.csv ROWS > OUT.csv" >&2; exit 2; }
# The shipped list has no quoted fields (data/README.md): a plain split on commas reads it.
awk -F, -v rows="$2" '
  NR == 1 { print; next }
  { ++n; name[n] = $2; initials[n] = $3; print }
  END { for (i = 0; n + i < rows; ++i) { k = i % n + 1; printf "sh%06d,%s,%s\n", 700000 + i, name[k], initials[k] } }
' "$1"
