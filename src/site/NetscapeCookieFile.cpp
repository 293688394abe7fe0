/*
 * Converts between cookies.txt text and Qt cookies, one line per cookie. Reading goes line by line
 * and skips whatever it cannot use, so one bad line does not cost the rest. Writing derives the
 * subdomain flag from the domain's leading dot, and reading restores that dot from the flag, so
 * host-only and domain-wide cookies stay distinct on a round trip.
 */
#include "site/NetscapeCookieFile.h"

#include <algorithm>

namespace quillora::site {

QList<QNetworkCookie> readNetscapeCookies(const QByteArray& text, const QDateTime& now) {
    static constexpr QByteArrayView httpOnlyPrefix = "#HttpOnly_";
    QList<QNetworkCookie> cookies;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        bool httpOnly = false;
        // Must be tested before the plain "#" check below, which would otherwise drop HTTP-only
        // cookies as comments.
        if (line.startsWith(httpOnlyPrefix)) {
            line = line.mid(httpOnlyPrefix.size());
            httpOnly = true;
        } else if (line.startsWith('#') || line.trimmed().isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
        // split() keeps empty fields, so a line with an empty value still has seven and passes; a
        // tab inside the value makes eight and the line is skipped.
        if (fields.size() != 7 || fields[0].isEmpty() || fields[5].isEmpty()) {
            continue;
        }
        bool expiryOk = false;
        const qint64 expiry = fields[4].toLongLong(&expiryOk);
        if (!expiryOk) {
            continue;
        }
        QNetworkCookie cookie(fields[5], fields[6]);
        QString domain = QString::fromUtf8(fields[0]);
        const bool subdomains = fields[1].compare("TRUE", Qt::CaseInsensitive) == 0;
        // The flag wins over the spelling: "example.com" with TRUE becomes ".example.com", and
        // ".example.com" with FALSE becomes "example.com".
        if (subdomains && !domain.startsWith(u'.')) {
            domain.prepend(u'.');
        } else if (!subdomains && domain.startsWith(u'.')) {
            domain.remove(0, 1);
        }
        cookie.setDomain(domain);
        cookie.setPath(QString::fromUtf8(fields[2]));
        cookie.setSecure(fields[3].compare("TRUE", Qt::CaseInsensitive) == 0);
        cookie.setHttpOnly(httpOnly);
        // Zero or a negative expiry sets no date, which leaves a session cookie. One that expires
        // exactly at `now` already counts as expired.
        if (expiry > 0) {
            const QDateTime expires = QDateTime::fromSecsSinceEpoch(expiry, Qt::UTC);
            if (expires <= now) {
                continue;
            }
            cookie.setExpirationDate(expires);
        }
        cookies.append(cookie);
    }
    return cookies;
}

QByteArray writeNetscapeCookies(const QList<QNetworkCookie>& cookies) {
    QByteArray text = "# Netscape HTTP Cookie File\n";
    for (const QNetworkCookie& cookie : cookies) {
        const QByteArray domain = cookie.domain().toUtf8();
        const QByteArray path = cookie.path().isEmpty() ? "/" : cookie.path().toUtf8();
        const QList<QByteArray> fields{domain, path, cookie.name(), cookie.value()};
        // An empty domain or name is refused too, since the reader would skip such a line.
        const bool writable = !domain.isEmpty() && !cookie.name().isEmpty() &&
                              std::none_of(fields.cbegin(), fields.cend(), [](const QByteArray& f) {
                                  return f.contains('\t') || f.contains('\n') || f.contains('\r');
                              });
        if (!writable) {
            continue;
        }
        const qint64 expiry =
            cookie.isSessionCookie() ? 0 : cookie.expirationDate().toSecsSinceEpoch();
        text += (cookie.isHttpOnly() ? "#HttpOnly_" : "") + domain + '\t' +
                (domain.startsWith('.') ? "TRUE" : "FALSE") + '\t' + path + '\t' +
                (cookie.isSecure() ? "TRUE" : "FALSE") + '\t' + QByteArray::number(expiry) + '\t' +
                cookie.name() + '\t' + cookie.value() + '\n';
    }
    return text;
}

} // namespace quillora::site
