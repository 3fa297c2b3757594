#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantorel {

// The service and the settings file speak the Chinese Windows code page (GBK). This is the one
// converter of the program, client and service alike. Where the platform has no GBK converter the
// text degrades to ASCII (every other character is "?" on the way out, U+FFFD on the way in), so
// no byte is ever sent or stored in a different encoding than the peer reads.

// Characters GBK cannot hold become "?".
QByteArray toGbk(const QString& text);
// Bytes that are not valid GBK decode to U+FFFD.
QString fromGbk(QByteArrayView bytes);
// True when every character of `text` has a GBK encoding, so toGbk loses nothing.
bool isGbkText(const QString& text);

}  // namespace vantorel
