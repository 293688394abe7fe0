#include "tests/shell/ShellFixture.h"

#include "run/ProfileCookieDatabase.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QPushButton>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace quillora;

class LoginDetectionTest : public ShellFixture {};

TEST_F(LoginDetectionTest, AMemberAlreadyLoggedInSkipsTheLoginPage) {
    startSite();
    openWindow(true);
    const QString expected = QStringLiteral("QuilloraV2.0 【quillora_demo｜下载积分：86】");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == expected; }, 10'000))
        << window->windowTitle().toStdString();
    // The browser engine was never started.
    EXPECT_EQ(find("loginBrowser"), nullptr);
    EXPECT_FALSE(profile->engineStarted());
    EXPECT_FALSE(find("loginStatusLabel")->isVisible());
    for (const char* shown : {"fetchHistoryButton", "fetchProgressLabel", "fetchProgressBar",
                              "fetchLog", "reminderLabel"}) {
        EXPECT_TRUE(find(shown)->isVisible()) << shown;
    }
    EXPECT_TRUE(find("fetchHistoryButton")->isEnabled());
    QTest::qWait(700); // the probe runs once
    EXPECT_EQ(requestsFor("/my"), 1);
    EXPECT_EQ(requestsFor("/account/login"), 0);
}

TEST_F(LoginDetectionTest, EmptyPointsEndTheCaptionDirectly) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(3, 10);
    data.member = {QStringLiteral("无积分 <b>会员</b>"), QString()};
    startSite(data);
    openWindow(true);
    const QString expected = QStringLiteral("QuilloraV2.0 【无积分 <b>会员</b>｜下载积分：】");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == expected; }, 10'000))
        << window->windowTitle().toStdString();
}

TEST_F(LoginDetectionTest, AFailedProbeShowsTheErrorAndChangesNothing) {
    startSite();
    server->close();
    openWindow(false);
    const QString text = closeNextMessageBox();
    EXPECT_TRUE(text.contains(QStringLiteral("连接被拒绝"))) << text.toStdString();
    QTest::qWait(300);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0"));
}

TEST_F(LoginDetectionTest, ALoginInTheBrowserIsRecognised) {
    startSite();
    openWindow(false);
    QWebEngineView* browser = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (browser = find<QWebEngineView>("loginBrowser")) != nullptr; }, 10'000));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return browser->url().path() == QStringLiteral("/account/login"); }, 20'000))
        << browser->url().toString().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return requestsFor("/account/login") >= 1 && !browser->page()->isLoading(); },
        20'000));

    // One click on the stand-in's login form.
    browser->page()->runJavaScript(QStringLiteral("document.getElementById('login').click();"));
    const QString expected = QStringLiteral("QuilloraV2.0 【quillora_demo｜下载积分：86】");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == expected; }, 20'000))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(browser->isVisible());
    // The login cookie reached the program's own requests.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return session->cookieJar().cookiesForUrl(QUrl(server->baseUrl())).size() == 1; },
        5'000));

    // Switching accounts forgets the login and shows the login page again.
    find<QPushButton>("switchAccountButton")->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    EXPECT_TRUE(session->cookieJar().cookies().isEmpty());
    EXPECT_TRUE(browser->isVisible());
    EXPECT_FALSE(find("fetchHistoryButton")->isVisible());
}

// A login the browser kept in an earlier run: written by the engine itself, then read back from
// its cookie file by the next window, which never needs the engine.
TEST_F(LoginDetectionTest, ALoginKeptByTheBrowserIsRecognisedWithoutStartingIt) {
    startSite();
    const QString storagePath = storage.filePath(QStringLiteral("profile"));
    {
        site::SiteSession earlier(settings.addresses);
        shell::LoginProfile kept(QStringLiteral("test"), earlier.cookieJar(), storagePath);
        QNetworkCookie cookie = server->sessionCookie();
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
        // The engine's cookie store works once a page of the profile exists.
        QWebEnginePage page(kept.profile());
        page.load(QUrl(QStringLiteral("about:blank")));
        kept.profile()->cookieStore()->setCookie(cookie, QUrl(server->baseUrl()));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return earlier.cookieJar().cookiesForUrl(QUrl(server->baseUrl())).size() == 1; },
            10'000));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !run::readProfileCookies(storagePath + QStringLiteral("/Cookies"))
                        .cookies.isEmpty();
        },
        10'000));

    openWindow(false);
    const QString expected = QStringLiteral("QuilloraV2.0 【quillora_demo｜下载积分：86】");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == expected; }, 10'000))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(profile->engineStarted());
    EXPECT_EQ(find("loginBrowser"), nullptr);
}

// Cookies the site sets on the program's own requests before the browser exists reach the
// browser once it starts: the latest of each, also over what the browser kept.
TEST_F(LoginDetectionTest, CookiesSetBeforeTheBrowserStartsReachIt) {
    startSite();
    session = std::make_unique<site::SiteSession>(settings.addresses);
    profile = std::make_unique<shell::LoginProfile>(QStringLiteral("test"), session->cookieJar(),
                                                    storage.filePath(QStringLiteral("profile")));
    const QUrl site(server->baseUrl());
    const auto setBySite = [&](const QByteArray& value) {
        QNetworkCookie cookie("refreshed", value);
        cookie.setPath(QStringLiteral("/"));
        session->cookieJar().setCookiesFromUrl({cookie}, site);
    };
    setBySite("first");
    setBySite("second");
    EXPECT_FALSE(profile->engineStarted());

    QWebEnginePage page(profile->profile());
    page.load(QUrl(QStringLiteral("about:blank")));
    QWebEngineCookieStore* store = profile->profile()->cookieStore();
    QByteArray seen;
    QObject::connect(store, &QWebEngineCookieStore::cookieAdded, [&](const QNetworkCookie& c) {
        if (c.name() == "refreshed") {
            seen = c.value();
        }
    });
    store->loadAllCookies();
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen == "second"; }, 10'000)) << seen.toStdString();
}

// Members who logged in before the engine started lazily keep their login: the profile is read
// from where the engine itself keeps a profile of that name.
TEST(LoginProfileStorage, IsWhereTheEngineKeepsItByDefault) {
    const QWebEngineProfile engine(QStringLiteral("quillora-storage-check"));
    EXPECT_EQ(shell::LoginProfile::defaultStoragePath(QStringLiteral("quillora-storage-check")),
              engine.persistentStoragePath());
}
