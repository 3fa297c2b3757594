/*
 * Converts between QString and GBK bytes through Qt's converters, making a fresh stateless encoder
 * or decoder on each call so nothing carries over between calls. When Qt has no GBK codec, each
 * function falls back to an ASCII-only rule.
 */
#include "wire/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace vantorel {

namespace {

constexpr const char* kCodec = "GBK";

QByteArray asciiOnly(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) out += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    return out;
}

}  // namespace

QByteArray toGbk(const QString& text) {
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    if (!enc.isValid()) return asciiOnly(text);
    return enc.encode(text);
}

QString fromGbk(QByteArrayView bytes) {
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    if (dec.isValid()) return dec.decode(bytes);
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) out += b >= 0 ? QChar(b) : QChar(QChar::ReplacementCharacter);
    return out;
}

bool isGbkText(const QString& text) {
    QStringEncoder enc(kCodec, QStringConverter::Flag::Stateless);
    if (!enc.isValid()) {
        // Without a codec only ASCII counts, the same characters asciiOnly passes through
        // unchanged.
        for (QChar c : text)
            if (c.unicode() >= 0x80) return false;
        return true;
    }
    // The encoder converts only when its result is taken as bytes.
    const QByteArray encoded = enc.encode(text);
    Q_UNUSED(encoded);
    return !enc.hasError();
}

}  // namespace vantorel
