#!/usr/bin/env bash
# Builds the Debian package build-deb/vantorel_<version>_<arch>.deb with Debian's hardening flags,
# checks it (contents and control fields), and lints it: lintian on the package,
# desktop-file-validate on the menu entry, appstreamcli on the metainfo. Fails on any error.
# Run as root (or with sudo available) on Debian 12; installs what it lacks.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

bash tools/setup.sh --packages-only
install_packages dpkg-dev fakeroot file lintian desktop-file-utils appstream

# A folder of its own: other compiler flags than the development build, and no tests but the
# package's check. Debian's flags, with every hardening feature.
build="build-deb"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DVANTOREL_PACKAGE_CHECK=ON
cmake --build "$build" -j"${JOBS:-$(nproc)}"
rm -f "$build"/vantorel_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/vantorel_*.deb)

echo "== check"
ctest --test-dir "$build" -L package --output-on-failure

echo "== lint"
status=0
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree"/usr/share/applications/vantorel.desktop || status=1
appstreamcli validate --no-net --pedantic "$tree"/usr/share/metainfo/*.metainfo.xml || status=1
# Errors and warnings fail the run; the package's own overrides say why a tag does not apply.
lintian --info --display-info --pedantic --fail-on error,warning "$deb" || status=1

echo "== $deb"
dpkg-deb --field "$deb" Package Version Architecture Installed-Size Depends
echo "Size: $(stat -c %s "$deb") bytes"
exit "$status"
