#include "core/account/BrowserLogin.h"
#include "core/account/FirefoxProfiles.h"
#include "core/account/KeptLogin.h"
#include "site/SiteAddresses.h"
#include "tests/support/FirefoxProfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora;
using quillora::core::BrowserLogin;

namespace {

QNetworkCookie cookie(const char* name, const char* value, const QString& domain,
                      const QString& path = QStringLiteral("/")) {
    QNetworkCookie c(name, value);
    c.setDomain(domain);
    c.setPath(path);
    return c;
}

QStringList namesOf(const QList<QNetworkCookie>& cookies) {
    QStringList names;
    for (const QNetworkCookie& c : cookies) {
        names.append(QString::fromLatin1(c.name()));
    }
    names.sort();
    return names;
}

const site::SiteAddresses Real = site::SiteAddresses::real();

} // namespace

TEST(SiteCookieDomain, OnlyTheDownloadHostAndItsDomainAreTheSites) {
    const auto standIn = *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:8080"));
    const auto twoLabels = *site::SiteAddresses::forSite(QStringLiteral("http://example.org"));
    const struct {
        const site::SiteAddresses& addresses;
        const char* domain;
        bool own;
    } cases[] = {
        {Real, ".csdn.net", true},
        {Real, "csdn.net", true},
        {Real, "download.csdn.net", true},
        {Real, ".download.csdn.net", true},
        {Real, "DOWNLOAD.CSDN.NET", true},
        {Real, "passport.csdn.net", false}, // another host's own cookie
        {Real, ".net", false},
        {Real, "evilcsdn.net", false},
        {Real, ".csdn.net.example.com", false},
        {Real, "", false},
        {standIn, "127.0.0.1", true},
        {standIn, ".0.0.1", false}, // an address has no parent domain
        {standIn, "localhost", false},
        {twoLabels, "example.org", true},
        {twoLabels, ".org", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.addresses.isSiteCookieDomain(QString::fromLatin1(c.domain)), c.own)
            << c.domain << " for " << c.addresses.downloadBase.toStdString();
    }
}

TEST(FirefoxProfiles, TheInstallsDefaultComesFirstThenTheFilesOrder) {
    const QByteArray ini = "[General]\nStartWithLastProfile=1\nVersion=2\n\n"
                           "[Profile0]\nName=default\nIsRelative=1\nPath=Profiles/a.default\n"
                           "Default=1\n\n"
                           "[Profile1]\nName=work\nIsRelative=0\nPath=/elsewhere/work\n\n"
                           "[Profile2]\nName=default-release\nIsRelative=1\n"
                           "Path=Profiles/b.default-release\n\n"
                           "[Install4F96D1932A9F858E]\nDefault=Profiles/b.default-release\n"
                           "Locked=1\n";
    const QList<core::FirefoxProfile> profiles =
        core::parseFirefoxProfiles(ini, QStringLiteral("/ff"));
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles[0],
              (core::FirefoxProfile{QStringLiteral("default-release"),
                                    QStringLiteral("/ff/Profiles/b.default-release"), true}));
    EXPECT_EQ(profiles[1], (core::FirefoxProfile{QStringLiteral("default"),
                                                 QStringLiteral("/ff/Profiles/a.default"), false}));
    EXPECT_EQ(profiles[2], (core::FirefoxProfile{QStringLiteral("work"),
                                                 QStringLiteral("/elsewhere/work"), false}));
}

TEST(FirefoxProfiles, WithoutAnInstallSectionDefaultOneLeads) {
    const struct {
        const char* what;
        QByteArray ini;
        QStringList names;
        bool firstIsDefault;
    } cases[] = {
        {"Default=1 on the second",
         "[Profile0]\nName=a\nPath=Profiles/a\nIsRelative=1\n\r\n[Profile1]\r\nName=b\r\n"
         "Path=Profiles\\b\r\nIsRelative=1\r\nDefault=1\r\n",
         {QStringLiteral("b"), QStringLiteral("a")},
         true},
        {"no default at all",
         "[Profile0]\nName=a\nPath=a\n[Profile1]\nName=b\nPath=b\n",
         {QStringLiteral("a"), QStringLiteral("b")},
         false},
        {"a section without a path",
         "[Profile0]\nName=a\n[Profile1]\nPath=x.y\n",
         {QStringLiteral("x.y")},
         false},
        {"an install naming no listed profile",
         "[Install1]\nDefault=Profiles/gone\n[Profile0]\nName=a\nPath=a\n",
         {QStringLiteral("a")},
         false},
        {"nothing", "", {}, false},
    };
    for (const auto& c : cases) {
        const auto profiles = core::parseFirefoxProfiles(c.ini, QStringLiteral("/ff"));
        QStringList names;
        for (const auto& p : profiles) {
            names.append(p.name);
        }
        EXPECT_EQ(names, c.names) << c.what;
        if (!profiles.isEmpty()) {
            EXPECT_EQ(profiles[0].isDefault, c.firstIsDefault) << c.what;
        }
    }
    // Backslashes of a Windows profiles.ini are separators.
    EXPECT_EQ(core::parseFirefoxProfiles("[Profile0]\nName=b\nPath=Profiles\\b\nIsRelative=1\n",
                                         QStringLiteral("/ff"))
                  .value(0)
                  .path,
              QStringLiteral("/ff/Profiles/b"));
}

class FirefoxLoginTest : public ::testing::Test {
protected:
    QString profileFolder() const { return folder.filePath(QStringLiteral("Profiles/x.default")); }
    QTemporaryDir folder;
};

// Firefox runs: its database is locked and the newest cookies are only in its -wal file. The
// copy gives the site's own cookies, and only those.
TEST_F(FirefoxLoginTest, ARunningFirefoxsLockedStoreIsReadFromACopy) {
    FirefoxProfile firefox(profileFolder());
    firefox.add(cookie("UserName", "old", QStringLiteral(".csdn.net")));
    firefox.run();
    firefox.add(cookie("UserToken", "secret", QStringLiteral(".csdn.net")));
    firefox.add(cookie("dl", "1", QStringLiteral("download.csdn.net"), QStringLiteral("/my")));
    firefox.add(cookie("other", "x", QStringLiteral("passport.csdn.net")));
    firefox.add(cookie("tracker", "y", QStringLiteral(".example.com")));
    firefox.add(cookie("gone", "z", QStringLiteral(".csdn.net")), 1'000); // expired in 1970
    QNetworkCookie secure = cookie("secure", "s", QStringLiteral(".csdn.net"));
    secure.setSecure(true);
    secure.setHttpOnly(true);
    firefox.add(secure);
    ASSERT_TRUE(QFileInfo::exists(firefox.databasePath() + QStringLiteral("-wal")));

    {
        // As Firefox holds it, the database itself cannot be read.
        QSqlDatabase direct =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("direct"));
        direct.setDatabaseName(firefox.databasePath());
        direct.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        ASSERT_TRUE(direct.open());
        QSqlQuery q(direct);
        EXPECT_FALSE(q.exec(QStringLiteral("SELECT count(*) FROM moz_cookies")));
        EXPECT_TRUE(q.lastError().text().contains(QStringLiteral("locked")))
            << q.lastError().text().toStdString();
        direct.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("direct"));

    const BrowserLogin login = core::firefoxLogin(profileFolder(), Real);
    ASSERT_TRUE(login.ok()) << login.detail.toStdString();
    EXPECT_EQ(namesOf(login.cookies),
              (QStringList{QStringLiteral("UserName"), QStringLiteral("UserToken"),
                           QStringLiteral("dl"), QStringLiteral("secure")}));
    for (const QNetworkCookie& c : login.cookies) {
        EXPECT_FALSE(c.isSessionCookie());
        if (c.name() == "secure") {
            EXPECT_TRUE(c.isSecure());
            EXPECT_TRUE(c.isHttpOnly());
        }
        if (c.name() == "dl") {
            EXPECT_EQ(c.path(), QStringLiteral("/my"));
            EXPECT_EQ(c.domain(), QStringLiteral("download.csdn.net"));
        }
        if (c.name() == "UserToken") {
            EXPECT_EQ(c.value(), "secret");
        }
    }
    EXPECT_EQ(login.source, firefox.databasePath());
    // Firefox's own files stay as they were.
    EXPECT_TRUE(QFileInfo::exists(firefox.databasePath() + QStringLiteral("-wal")));
}

TEST_F(FirefoxLoginTest, EachFailureIsToldApart) {
    // No cookies of the site.
    {
        FirefoxProfile firefox(profileFolder());
        firefox.add(cookie("tracker", "y", QStringLiteral(".example.com")));
    }
    EXPECT_EQ(core::firefoxLogin(profileFolder(), Real).failure,
              BrowserLogin::Failure::NoSiteCookies);
    // A folder that is no profile.
    EXPECT_EQ(core::firefoxLogin(folder.filePath(QStringLiteral("nothing")), Real).failure,
              BrowserLogin::Failure::NoProfile);
    // A cookies.sqlite that is no database.
    const QString broken = folder.filePath(QStringLiteral("broken"));
    QDir().mkpath(broken);
    QFile junk(broken + QStringLiteral("/cookies.sqlite"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const BrowserLogin unreadable = core::firefoxLogin(broken, Real);
    EXPECT_EQ(unreadable.failure, BrowserLogin::Failure::Unreadable);
    EXPECT_FALSE(unreadable.detail.isEmpty());
    // No Firefox, a Firefox without profiles, then its default profile.
    const QString install = folder.filePath(QStringLiteral("firefox"));
    EXPECT_EQ(core::defaultFirefoxLogin(Real, {install}).failure, BrowserLogin::Failure::NoFirefox);
    writeProfilesIni(install, "[General]\nVersion=2\n");
    EXPECT_EQ(core::defaultFirefoxLogin(Real, {install}).failure,
              BrowserLogin::Failure::NoProfileListed);
    writeProfilesIni(install, "[Profile0]\nName=other\nPath=" + broken.toUtf8() +
                                  "\nIsRelative=0\n[Profile1]\nName=main\nIsRelative=0\nPath=" +
                                  profileFolder().toUtf8() + "\nDefault=1\n");
    EXPECT_EQ(
        core::defaultFirefoxLogin(Real, {folder.filePath(QStringLiteral("none")), install}).failure,
        BrowserLogin::Failure::NoSiteCookies); // the default one, not the broken one
}

TEST_F(FirefoxLoginTest, ACookiesFileGivesTheSitesCookiesOnly) {
    const QString path = folder.filePath(QStringLiteral("cookies.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Netscape HTTP Cookie File\n"
               "#HttpOnly_.csdn.net\tTRUE\t/\tTRUE\t0\tUserToken\tsecret\n"
               ".google.com\tTRUE\t/\tFALSE\t0\tNID\tg\n"
               "download.csdn.net\tFALSE\t/\tFALSE\t0\tdl\t1\r\n");
    file.close();
    const BrowserLogin login = core::cookiesFileLogin(path, Real);
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(namesOf(login.cookies),
              (QStringList{QStringLiteral("UserToken"), QStringLiteral("dl")}));
    EXPECT_EQ(core::cookiesFileLogin(folder.filePath(QStringLiteral("missing.txt")), Real).failure,
              BrowserLogin::Failure::Unreadable);
    const auto standIn = *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(core::cookiesFileLogin(path, standIn).failure, BrowserLogin::Failure::NoSiteCookies);
}

// The kept browser login: only the member may read it, it comes back whole, and it counts even
// after the browser's own login was forgotten.
TEST_F(FirefoxLoginTest, TheKeptBrowserLoginIsTheMembersAlone) {
    const QString storage = folder.filePath(QStringLiteral("data/QtWebEngine/site"));
    QNetworkCookie token = cookie("UserToken", "secret", QStringLiteral(".csdn.net"));
    token.setHttpOnly(true);
    token.setSecure(true);
    token.setExpirationDate(QDateTime::fromSecsSinceEpoch(4'000'000'000, Qt::UTC));
    const QNetworkCookie session = cookie("s", "1", QStringLiteral("download.csdn.net"));
    const QString path = core::keptBrowserLoginFile(storage);
    // An older file others may read is replaced by one they may not.
    QDir().mkpath(QFileInfo(path).path());
    QFile older(path);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    older.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                         QFileDevice::ReadGroup);
    ASSERT_EQ(core::keepBrowserLogin(storage, {token, session}), std::nullopt);
#ifndef Q_OS_WIN
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    const core::ProfileCookies read = core::readBrowserLogin(storage);
    ASSERT_FALSE(read.error);
    ASSERT_EQ(read.cookies.size(), 2);
    EXPECT_TRUE(read.cookies[0].hasSameIdentifier(token));
    EXPECT_EQ(read.cookies[0].value(), "secret");
    EXPECT_TRUE(read.cookies[0].isHttpOnly());
    EXPECT_TRUE(read.cookies[0].isSecure());
    EXPECT_EQ(read.cookies[0].expirationDate(), token.expirationDate());
    EXPECT_TRUE(read.cookies[1].hasSameIdentifier(session));
    EXPECT_TRUE(read.cookies[1].isSessionCookie());

    // The command line's --profile reads it too, also once the browser's store was forgotten.
    QFile mark(core::forgottenLoginMark(storage));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    EXPECT_EQ(core::readProfileLogin(storage).cookies.size(), 2);
    core::forgetBrowserLogin(storage);
    EXPECT_FALSE(QFileInfo::exists(path));
    const core::ProfileCookies none = core::readBrowserLogin(storage);
    EXPECT_FALSE(none.error);
    EXPECT_TRUE(none.cookies.isEmpty());
}
