/*
 * Builds the addresses that requests use and decides which cookie domains, pages and links belong
 * to the site. A SiteAddresses value holds three base addresses, set by real() or replaced
 * together by forSite(); most path methods append to downloadBase through url(), while the login
 * page hangs on loginBase. The bases carry no trailing slash and the paths begin with one, so
 * plain joining gives a well-formed address. Nothing here sends a request or keeps state between
 * calls.
 */
#include "site/SiteAddresses.h"
#include "site/SiteText.h"

#include <QHostAddress>
#include <QUrl>

namespace quillora::site {

namespace {

// Escapes a text taken from the site's markup for one place in an address; digits, letters
// and "-._~" come out unchanged.
QString escapeSegment(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

SiteAddresses SiteAddresses::real() {
    return {
        QStringLiteral("https://download.csdn.net"),
        QStringLiteral("https://passport.csdn.net"),
        QStringLiteral("https://i.csdn.net"),
    };
}

std::optional<SiteAddresses> SiteAddresses::forSite(const QString& baseUrl, QString* error) {
    QString base = baseUrl.trimmed();
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    const QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme();
    const bool ok = url.isValid() && (scheme == u"http" || scheme == u"https") &&
                    !url.host().isEmpty() && url.path().isEmpty() && !url.hasQuery() &&
                    !url.hasFragment() && url.userInfo().isEmpty();
    if (!ok) {
        if (error != nullptr) {
            *error = SiteText::tr("站点地址无效（应为 http(s)://主机[:端口]）：%1").arg(baseUrl);
        }
        return std::nullopt;
    }
    return SiteAddresses{base, base, base};
}

bool SiteAddresses::isSiteCookieDomain(const QString& domain) const {
    const QString host = QUrl(downloadBase).host().toLower();
    QString name = domain.toLower();
    if (name.startsWith(u'.')) {
        name.remove(0, 1);
    }
    if (host.isEmpty() || name.isEmpty()) {
        return false;
    }
    if (name == host) {
        return true;
    }
    if (QHostAddress().setAddress(host)) {
        return false; // an address has no parent domain
    }
    const qsizetype firstDot = host.indexOf(u'.');
    const QString parent = firstDot < 0 ? QString() : host.mid(firstDot + 1);
    // For "download.csdn.net" the parent is "csdn.net" and matches; for "csdn.net" it is "net",
    // which has no dot, so a bare top-level domain is not accepted. A sibling such as
    // "passport.csdn.net" gives false.
    return parent.contains(u'.') && name == parent;
}

QString SiteAddresses::url(QStringView path) const {
    return downloadBase + path.toString();
}

QString SiteAddresses::personalPage() const {
    return url(u"/my");
}

QString SiteAddresses::historyPage(qint64 number) const {
    // Zero and negative numbers count as the first page, whose address carries no number.
    if (number <= 1) {
        return url(u"/my/downloads");
    }
    return url(u"/my/downloads/") + QString::number(number);
}

QString SiteAddresses::loginPage() const {
    // The full address of "/my" with ":" and "/" percent-encoded.
    QString from = personalPage();
    // For the real site this gives "https%3A%2F%2Fdownload.csdn.net%2Fmy".
    from.replace(u':', QStringLiteral("%3A")).replace(u'/', QStringLiteral("%2F"));
    return loginBase + QStringLiteral("/account/login?from=") + from;
}

bool SiteAddresses::isLoginPage(const QUrl& url) const {
    const QUrl login(loginBase);
    // The query is left out of the comparison, so the page matches whatever "from" it carries.
    return url.scheme() == login.scheme() && url.host() == login.host() &&
           url.port() == login.port() && url.path() == u"/account/login";
}

QString SiteAddresses::commentThread(const QString& resourceId, const QString& t1,
                                     const QString& t2) const {
    return url(u"/index.php/comment/get_comment_data/") + escapeSegment(resourceId) +
           QStringLiteral("/1?jsonpcallback=jsonp") + t1 + QStringLiteral("&&t=") + t2;
}

QString SiteAddresses::commentPost(const QString& resourceId, const QByteArray& commentField,
                                   const QString& rating, const QString& t1,
                                   const QString& t2) const {
    // The comment field comes encoded the site's own way; every other value is escaped here.
    return url(u"/index.php/comment/post_comment?jsonpcallback=") +
           escapeSegment(commentPostCallback(t1)) + QStringLiteral("&sourceid=") +
           escapeSegment(resourceId) + QStringLiteral("&content=") +
           QString::fromLatin1(commentField) + QStringLiteral("&rating=") + escapeSegment(rating) +
           QStringLiteral("&t=") + escapeSegment(t2);
}

QString SiteAddresses::commentPostCallback(const QString& t1) {
    return QStringLiteral("jsonp") + t1;
}

QString SiteAddresses::commentReferer(const QString& link) const {
    return url(link) + QStringLiteral("#comment");
}

bool isSitePath(const QString& link) {
    // url() joins texts directly, so a link without the leading slash would run into the host
    // name.
    if (!link.startsWith(u'/')) {
        return false;
    }
    for (const QChar c : link) {
        // CR and LF fall in this category; either could end a header line early and begin another.
        if (c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

} // namespace quillora::site
