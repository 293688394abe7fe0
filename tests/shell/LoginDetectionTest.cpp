#include "tests/shell/ShellFixture.h"

#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace quillora;

class LoginDetectionTest : public ShellFixture {};

TEST_F(LoginDetectionTest, AMemberAlreadyLoggedInSkipsTheLoginPage) {
    startSite();
    openWindow(true);
    const QString expected = QStringLiteral("QuilloraV2.0 【quillora_demo丨下载积分：86】");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == expected; }, 10'000))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(find("loginBrowser")->isVisible());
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
    const QString expected =
        QStringLiteral("QuilloraV2.0 【无积分 &lt;b&gt;会员&lt;/b&gt;丨下载积分：】");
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
    auto* browser = find<QWebEngineView>("loginBrowser");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return browser->url().path() == QStringLiteral("/account/login"); }, 20'000))
        << browser->url().toString().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return requestsFor("/account/login") >= 1 && !browser->page()->isLoading(); },
        20'000));

    // One click on the stand-in's login form.
    browser->page()->runJavaScript(QStringLiteral("document.getElementById('login').click();"));
    const QString expected = QStringLiteral("QuilloraV2.0 【quillora_demo丨下载积分：86】");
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
