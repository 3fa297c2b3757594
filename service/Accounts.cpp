/*
 * Turns the accounts file, one "account|DIGEST|state" entry a line, into a map of accounts keyed
 * by name, with a warning for each line it skips. Blank lines, lines starting with "#" and a
 * leading byte-order mark are ignored, and bad UTF-8 does not stop the parse. loadAccounts reads
 * the file and hands its bytes to parseAccounts.
 */
#include "Accounts.h"

#include "wire/Gbk.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace vantorel::service {

AccountsLoad parseAccounts(const QByteArray& utf8) {
    AccountsLoad result;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(utf8);
    // Invalid bytes become replacement characters rather than ending the parse; a name holding one
    // is rejected below.
    if (decode.hasError()) result.warnings << QStringLiteral("file is not valid UTF-8");

    static const QRegularExpression digestPattern(QStringLiteral("^[0-9A-F]{32}$"));
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        // A byte-order mark is only looked for on the first line, and the line is trimmed again in
        // case blanks follow it.
        if (i == 0 && line.startsWith(QChar(0xFEFF))) line = line.mid(1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;

        const auto skip = [&](const QString& why) {
            result.warnings << QStringLiteral("line %1: %2: %3").arg(i + 1).arg(why, line);
        };
        const QStringList fields = line.split(u'|');
        if (fields.size() != 3) {
            skip(QStringLiteral("expected account|DIGEST|state"));
            continue;
        }
        const QString name = fields[0].trimmed();
        const QString digest = fields[1].trimmed();
        const QString state = fields[2].trimmed();
        if (name.isEmpty()) {
            skip(QStringLiteral("empty account"));
            continue;
        }
        // The name travels in GBK; one that cannot be encoded could never log in.
        if (!isGbkText(name) || name.contains(QChar::ReplacementCharacter)) {
            skip(QStringLiteral("account not representable in GBK"));
            continue;
        }
        // Lower-case hex is rejected, so "0a..." fails where "0A..." passes.
        if (!digestPattern.match(digest).hasMatch()) {
            skip(QStringLiteral("digest must be 32 upper-case hex digits"));
            continue;
        }
        if (state != QLatin1String("active") && state != QLatin1String("locked")) {
            skip(QStringLiteral("state must be active or locked"));
            continue;
        }
        if (result.accounts.contains(name)) {
            skip(QStringLiteral("duplicate account, the first one stays"));
            continue;
        }
        // Only "locked" sets the locked flag; "active" leaves it clear.
        result.accounts.insert(name, Account{name, digest, state == QLatin1String("locked")});
    }
    return result;
}

std::optional<AccountsLoad> loadAccounts(const QString& path) {
    QFile file(path);
    // nullopt only when the file cannot be opened; content problems come back as warnings.
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parseAccounts(file.readAll());
}

}  // namespace vantorel::service
