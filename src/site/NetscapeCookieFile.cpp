#include "site/NetscapeCookieFile.h"

namespace quillora::site {

QList<QNetworkCookie> readNetscapeCookies(const QByteArray& text, const QDateTime& now) {
    static constexpr QByteArrayView httpOnlyPrefix = "#HttpOnly_";
    QList<QNetworkCookie> cookies;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        bool httpOnly = false;
        if (line.startsWith(httpOnlyPrefix)) {
            line = line.mid(httpOnlyPrefix.size());
            httpOnly = true;
        } else if (line.startsWith('#') || line.trimmed().isEmpty()) {
            continue;
        }
        const QList<QByteArray> fields = line.split('\t');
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
        if (subdomains && !domain.startsWith(u'.')) {
            domain.prepend(u'.');
        } else if (!subdomains && domain.startsWith(u'.')) {
            domain.remove(0, 1);
        }
        cookie.setDomain(domain);
        cookie.setPath(QString::fromUtf8(fields[2]));
        cookie.setSecure(fields[3].compare("TRUE", Qt::CaseInsensitive) == 0);
        cookie.setHttpOnly(httpOnly);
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

} // namespace quillora::site
