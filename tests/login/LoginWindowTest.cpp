#include "login/LoginWindow.h"
#include "core/account/ProfileCookieDatabase.h"
#include "gui/window/LoginProfile.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteAddresses.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace quillora;

class LoginWindowTest : public ::testing::Test {
protected:
    // The stand-in's login page logs the member in by itself when `loginSubmitsItself` is set.
    void serve(bool loginSubmitsItself) {
        sandbox::SandboxData data = sandbox::SandboxData::demo(3, 10);
        data.loginSubmitsItself = loginSubmitsItself;
        server = std::make_unique<sandbox::SandboxServer>(std::move(data));
        ASSERT_TRUE(server->listen());
        addresses = *site::SiteAddresses::forSite(server->baseUrl());
    }

    login::LoginOptions options(bool forget = false) const {
        return {.profileName = QStringLiteral("test"),
                .storagePath = storage.filePath(QStringLiteral("profile")),
                .loginPage = QUrl(addresses.loginPage()),
                .personalSpace = addresses.personalSpace,
                .forgetLogin = forget};
    }

    QList<QNetworkCookie> keptCookies() const {
        return core::readProfileCookies(storage.filePath(QStringLiteral("profile/Cookies")))
            .cookies;
    }

    // Whether a cookie of this name went through the spied signal.
    static bool named(const QSignalSpy& cookies, const QByteArray& name) {
        return std::ranges::any_of(cookies, [&](const QList<QVariant>& signal) {
            return signal.first().value<QNetworkCookie>().name() == name;
        });
    }

    QTemporaryDir storage;
    std::unique_ptr<sandbox::SandboxServer> server;
    site::SiteAddresses addresses;
};

// The login page's form logs the member in; the window names them and hands over the cookie the
// site set; once it lets go of the engine, the profile's file holds the login.
TEST_F(LoginWindowTest, RecognisesTheMemberAndKeepsTheLogin) {
    ASSERT_NO_FATAL_FAILURE(serve(true));
    login::LoginWindow window(options());
    QSignalSpy recognised(&window, &login::LoginWindow::accountRecognised);
    QList<QNetworkCookie> added;
    QObject::connect(&window, &login::LoginWindow::cookieAdded,
                     [&](const QNetworkCookie& cookie) { added.append(cookie); });
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recognised.isEmpty(); }, 60'000));
    EXPECT_EQ(recognised.first().at(0).toString(), QStringLiteral("quillora_demo"));
    EXPECT_EQ(recognised.first().at(1).toString(), QStringLiteral("86"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().name(), server->sessionCookie().name());
    EXPECT_EQ(added.first().value(), server->sessionCookie().value());
    QTest::qWait(500);
    EXPECT_EQ(recognised.size(), 1); // once, whatever loads after

    window.releaseEngine();
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptCookies().size() == 1; }, 10'000));
}

// A cookie the site set on the window program's requests is stored by the browser; told to
// forget, the browser drops everything it kept. The login page stays unsubmitted: a login while
// forgetting would store a cookie again.
TEST_F(LoginWindowTest, TakesSiteCookiesAndForgetsOnRequest) {
    ASSERT_NO_FATAL_FAILURE(serve(false));
    {
        login::LoginWindow window(options());
        QNetworkCookie cookie("refreshed", "second");
        cookie.setPath(QStringLiteral("/"));
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
        QSignalSpy added(&window, &login::LoginWindow::cookieAdded);
        window.setSiteCookie(cookie, QUrl(server->baseUrl()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return named(added, "refreshed"); }, 20'000));
        window.releaseEngine();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !keptCookies().isEmpty(); }, 10'000));
    }
    {
        login::LoginWindow window(options(true));
        QSignalSpy removed(&window, &login::LoginWindow::cookieRemoved);
        // The engine reads the kept cookies before it can drop them; let it go only after.
        ASSERT_TRUE(QTest::qWaitFor([&] { return named(removed, "refreshed"); }, 20'000));
        window.releaseEngine();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return keptCookies().isEmpty(); }, 10'000));
}

// Members who logged in before keep their login: the window reads the profile from where the
// engine itself keeps a profile of that name.
TEST(LoginProfileStorage, IsWhereTheEngineKeepsItByDefault) {
    const QWebEngineProfile engine(QStringLiteral("quillora-storage-check"));
    EXPECT_EQ(window::LoginProfile::defaultStoragePath(QStringLiteral("quillora-storage-check")),
              engine.persistentStoragePath());
}
