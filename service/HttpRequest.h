#pragma once

// A request as the pages see it, and the answer they give; the wire format is the HTTP
// library's business.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vantorel::service {

struct HttpRequest {
    QByteArray method;
    QByteArray target;                     // as sent, for the log
    QString path;                          // percent-decoded
    QList<QPair<QString, QString>> query;  // decoded as UTF-8, "+" is a space
    QList<QPair<QByteArray, QByteArray>> headers;

    // First value of a query parameter; names compare case-insensitively, as the client may spell
    // them either way.
    QString queryValue(const QString& name) const;
    // First value of a header; names compare case-insensitively.
    QByteArray header(const QByteArray& name) const;
};

// Splits a request target in origin form ("/path?query") or absolute form ("http://host/path")
// into the decoded path and query; nullopt for anything else. Method and headers stay empty.
std::optional<HttpRequest> parseTarget(const QByteArray& target);

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse text(int status, const QString& body);
    static HttpResponse redirect(const QByteArray& location);
};

}  // namespace vantorel::service
