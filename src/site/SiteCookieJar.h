#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace quillora::site {

// The one cookie jar every request shares; open for reading and filling from outside (a
// cookies file, the login browser's store).
class SiteCookieJar final : public QNetworkCookieJar {
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookies() const { return allCookies(); }
};

} // namespace quillora::site
