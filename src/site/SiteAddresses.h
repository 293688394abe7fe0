#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quillora::site {

// The three base addresses the program talks to (scheme and host, no trailing slash) and the
// paths it requests below the download site's address.
struct SiteAddresses {
    QString downloadBase;  // the download site
    QString loginBase;     // the login service
    QString personalSpace; // the member's personal space, as the name link on the site reads

    // The real site.
    static SiteAddresses real();

    // Every address replaced by `baseUrl` (a local stand-in or a test server). Accepts an
    // http or https address with a host and nothing after it but slashes; empty optional
    // otherwise, with the reason in `error`.
    static std::optional<SiteAddresses> forSite(const QString& baseUrl, QString* error = nullptr);

    // The download site's address followed by `path` (which begins with "/").
    QString url(QStringView path) const;

    QString personalPage() const;             // "/my"
    QString historyPage(qint64 number) const; // "/my/downloads", "/my/downloads/2", ...
    QString loginPage() const;                // the login service's page, back to "/my"
    // True when `url` is the login service's page (where the site sends a member whose login
    // has expired).
    bool isLoginPage(const QUrl& url) const;
    QString commentThread(const QString& resourceId, const QString& t1, const QString& t2) const;
    // `commentField` as encodeCommentField() gives it; the other values are percent-encoded.
    QString commentPost(const QString& resourceId, const QByteArray& commentField,
                        const QString& rating, const QString& t1, const QString& t2) const;
    // The script a post's answer calls, as commentPost() names it.
    static QString commentPostCallback(const QString& t1);
    QString commentReferer(const QString& link) const;

    // True when a cookie of `domain` (a host, or ".domain" for its subdomains too) is the site's
    // own: the download site's host, or the domain it belongs to ("csdn.net" for
    // "download.csdn.net"; an address or a two-label host has none beside itself). What a
    // browser kept of other hosts is never taken for the site's login.
    bool isSiteCookieDomain(const QString& domain) const;
};

// True when `link` is a site path that may be requested and put into a header: it begins
// with "/" and holds no control characters.
bool isSitePath(const QString& link);

} // namespace quillora::site
