/*
 * Splits a request target into a decoded path and query pairs, looks up query values and headers
 * by name, and builds the plain-text and redirect answers.
 */
#include "HttpRequest.h"

#include <QUrl>

namespace vantorel::service {

namespace {

QString decodeComponent(QByteArray raw) {
    // The plus signs are replaced before percent-decoding, so "a+b%2Bc" decodes to "a b+c".
    raw.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

}  // namespace

QString HttpRequest::queryValue(const QString& name) const {
    for (const auto& [key, value] : query) {
        // The first of duplicate names wins. An absent name gives an empty string, the same as a
        // present name with an empty value.
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

QByteArray HttpRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

std::optional<HttpRequest> parseTarget(const QByteArray& rawTarget) {
    HttpRequest request;
    request.target = rawTarget;
    QByteArray target = rawTarget;
    // An absolute target keeps only its path and query, so the host is dropped. Strict mode turns
    // a malformed target into nullopt.
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
        if (!url.isValid()) return std::nullopt;
        target = url.path(QUrl::FullyEncoded).toUtf8();
        if (target.isEmpty()) target = "/";
        if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    }
    if (!target.startsWith('/')) return std::nullopt;
    const qsizetype fragment = target.indexOf('#');
    // The fragment is cut before the query is looked for, so a "?" after "#" is never taken as the
    // query.
    if (fragment >= 0) target.truncate(fragment);
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(
        QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    if (question >= 0) {
        // "a=1&&b" skips the empty pair and gives "b" an empty value.
        for (const QByteArray& pair : target.mid(question + 1).split('&')) {
            if (pair.isEmpty()) continue;
            const qsizetype equals = pair.indexOf('=');
            request.query.append({decodeComponent(equals < 0 ? pair : pair.left(equals)),
                                  equals < 0 ? QString() : decodeComponent(pair.mid(equals + 1))});
        }
    }
    return request;
}

HttpResponse HttpResponse::text(int status, const QString& body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = body.toUtf8();
    return response;
}

HttpResponse HttpResponse::redirect(const QByteArray& location) {
    HttpResponse response;
    response.status = 302;
    // A redirect has no body and keeps the default content type.
    response.headers.append(qMakePair(QByteArray("Location"), location));
    return response;
}

}  // namespace vantorel::service
