#include "tests/gui/window/WindowFixture.h"

#include "core/account/KeptLogin.h"
#include "core/channel/LoginMessage.h"

#include <QDateTime>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QSignalSpy>

using namespace quillora;

// A build without the login program (no Qt WebEngine: the Windows build made with MinGW) starts
// none, whatever program the settings name: what it says and does is not there to test.
#define REQUIRE_LOGIN_PROGRAM()                                                                    \
    if (!window::WindowSettings::builtWithLoginProgram()) {                                        \
        GTEST_SKIP() << "this build has no login program (no Qt WebEngine)";                       \
    }

class LoginDetectionTest : public WindowFixture {
protected:
    // Lines a fake login program prints, from a file: the browser's cookie and who logged in.
    QString loginMessagesFile(const QNetworkCookie& cookie) {
        const QString path = storage.filePath(QStringLiteral("login-messages.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(core::writeLoginMessage(core::LoginMessage::cookieAdded(cookie)));
        file.write(core::writeLoginMessage(
            core::LoginMessage::account(QStringLiteral("quillora_demo"), QStringLiteral("86"))));
        return path;
    }

    QString loginStatus() const { return find<QLabel>("loginStatusLabel")->text(); }

    static inline const QString LoggedInCaption =
        QStringLiteral("QuilloraV2.0 【quillora_demo｜下载积分：86】");
};

TEST_F(LoginDetectionTest, AMemberAlreadyLoggedInSkipsTheLoginPage) {
    startSite();
    openWindow(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString();
    // The login program was never started.
    EXPECT_FALSE(profile->loginRunning());
    EXPECT_TRUE(loginArguments().isEmpty());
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
    EXPECT_TRUE(loginArguments().isEmpty());
}

// The login program is started on the site's login page, over the window; what it says of the
// browser's cookies and the member reaches the session.
TEST_F(LoginDetectionTest, ALoginInTheLoginProgramIsRecognised) {
    REQUIRE_LOGIN_PROGRAM();
    startSite();
    // Once told to forget, it waits as a member would who has not logged in yet.
    settings.loginProgram = fakeLoginProgram(
        QStringLiteral("case \" $* \" in *\" --forget \"*) exec cat >/dev/null;; esac\ncat '%1'")
            .arg(loginMessagesFile(server->sessionCookie())));
    openWindow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(find("loginPanel")->isVisible());
    EXPECT_TRUE(find("fetchHistoryButton")->isVisible());
    EXPECT_EQ(session->cookieJar().cookiesForUrl(QUrl(server->baseUrl())).size(), 1);

    ASSERT_EQ(loginArguments().size(), 1);
    const QStringList arguments = loginArguments().first();
    const auto valueOf = [&](const char* option) {
        const qsizetype at = arguments.indexOf(QString::fromLatin1(option));
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    EXPECT_EQ(valueOf("--profile"), QStringLiteral("test"));
    EXPECT_EQ(valueOf("--storage"), profile->storagePath());
    EXPECT_EQ(valueOf("--login-page"), settings.addresses.loginPage());
    EXPECT_EQ(valueOf("--personal-space"), settings.addresses.personalSpace);
    const QRect place = window->geometry();
    EXPECT_EQ(valueOf("--place"), QStringLiteral("%1,%2,%3,%4")
                                      .arg(place.x())
                                      .arg(place.y())
                                      .arg(place.width())
                                      .arg(place.height()));
    EXPECT_FALSE(arguments.contains(QStringLiteral("--forget")));

    // Switching accounts forgets the login, here and for the next run, and starts the login
    // program again, told to forget what its browser kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !profile->loginRunning(); }, 5'000));
    find<QPushButton>("switchAccountButton")->click();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    EXPECT_TRUE(session->cookieJar().cookies().isEmpty());
    EXPECT_TRUE(find("loginPanel")->isVisible());
    EXPECT_FALSE(find("fetchHistoryButton")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginArguments().size() == 2; }, 5'000));
    EXPECT_TRUE(loginArguments()[1].contains(QStringLiteral("--forget")));
    EXPECT_TRUE(QFile::exists(core::forgottenLoginMark(profile->storagePath())));
}

// Until a member logs in again, a forgotten login stays forgotten, also for a later run; the
// next login ends that.
TEST_F(LoginDetectionTest, AForgottenLoginIsNotReadAgainUntilTheNextLogin) {
    REQUIRE_LOGIN_PROGRAM();
    startSite();
    openWindow(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000));
    find<QPushButton>("switchAccountButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loginArguments().size() == 1; }, 5'000));
    window.reset();
    member.reset();
    profile.reset();
    session.reset();

    // The next run: the login program is told to forget, and then logs a member in.
    settings.loginProgram = fakeLoginProgram(
        QStringLiteral("cat '%1'").arg(loginMessagesFile(server->sessionCookie())));
    openWindow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000));
    ASSERT_EQ(loginArguments().size(), 2);
    EXPECT_TRUE(loginArguments()[1].contains(QStringLiteral("--forget")));
    EXPECT_FALSE(QFile::exists(core::forgottenLoginMark(profile->storagePath())));
}

// When the login program ends without a login, the page says why and offers it again.
TEST_F(LoginDetectionTest, ALoginProgramThatEndsWithoutALoginIsOfferedAgain) {
    REQUIRE_LOGIN_PROGRAM();
    const struct {
        const char* body;
        const char* said;
    } cases[] = {
        {"exit 1", "登录窗口已关闭，还没有登录"},
        {"exit 4", "退出状态 4"},
        {"kill -9 $$", "登录程序意外退出"},
    };
    startSite();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
        QFile::remove(storage.filePath(QStringLiteral("login-arguments.txt")));
        settings.loginProgram = fakeLoginProgram(QString::fromUtf8(c.body));
        openWindow(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return loginStatus().contains(QString::fromUtf8(c.said)); }, 10'000))
            << loginStatus().toStdString();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
        auto* again = find<QPushButton>("loginWindowButton");
        EXPECT_TRUE(again->isVisible());
        EXPECT_EQ(again->text(), QStringLiteral("重新打开登录窗口(&O)"));
        again->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return loginArguments().size() == 2; }, 5'000));
    }
}

TEST_F(LoginDetectionTest, ALoginProgramThatCannotStartIsNamed) {
    REQUIRE_LOGIN_PROGRAM();
    startSite();
    settings.loginProgram = storage.filePath(QStringLiteral("no such folder/quillora-login"));
    openWindow(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loginStatus().contains(QStringLiteral("无法启动登录程序")); }, 10'000))
        << loginStatus().toStdString();
    EXPECT_TRUE(loginStatus().contains(settings.loginProgram.toHtmlEscaped()))
        << loginStatus().toStdString();
    EXPECT_EQ(find<QPushButton>("loginWindowButton")->text(),
              QStringLiteral("重新打开登录窗口(&O)"));
}

// A build without the login program (no Qt WebEngine) says so on the login page, offers nothing
// it cannot start, and offers the login through the member's browser.
TEST_F(LoginDetectionTest, ABuildWithoutTheLoginProgramSaysSo) {
    startSite();
    settings.loginProgramBuilt = false;
    settings.loginProgram = fakeLoginProgram(QStringLiteral("exit 1"));
    openWindow(false);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return loginStatus().contains(QStringLiteral("此版本没有登录窗口")); }, 10'000))
        << loginStatus().toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    EXPECT_TRUE(find("loginPanel")->isVisible());
    EXPECT_FALSE(find("loginWindowButton")->isVisible());
    EXPECT_TRUE(find("browserLoginButton")->isVisible());
    EXPECT_TRUE(find("browserLoginButton")->isEnabled());
    EXPECT_TRUE(find("browserLoginNote")->isVisible());
    EXPECT_FALSE(profile->loginRunning());
    EXPECT_TRUE(loginArguments().isEmpty());
}

// Cookies the site sets on the program's own requests reach the login program's browser: those
// set before it started (the latest of each) as it starts, later ones at once.
TEST_F(LoginDetectionTest, CookiesSetByTheSiteReachTheLoginProgram) {
    REQUIRE_LOGIN_PROGRAM();
    startSite();
    const QString received = storage.filePath(QStringLiteral("received.txt"));
    settings.loginProgram = fakeLoginProgram(QStringLiteral("exec cat >'%1'").arg(received));
    openWindow(false);
    const QUrl site(server->baseUrl());
    const auto setBySite = [&](const QByteArray& value) {
        QNetworkCookie cookie("refreshed", value);
        cookie.setPath(QStringLiteral("/"));
        session->cookieJar().setCookiesFromUrl({cookie}, site);
    };
    setBySite("first");
    setBySite("second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return profile->loginRunning(); }, 10'000));
    setBySite("third");
    find<QPushButton>("loginWindowButton")->click(); // 显示登录窗口

    const auto lines = [&] {
        QFile file(received);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return lines().size() >= 4; }, 5'000));
    const QList<QByteArray> got = lines();
    QList<QByteArray> values;
    for (const QByteArray& line : got.first(2)) {
        const auto message = core::readLoginMessage(line);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->kind, core::LoginMessage::Kind::SiteCookie);
        EXPECT_EQ(message->url.host(), site.host());
        values.append(message->cookie.value());
    }
    EXPECT_EQ(values, (QList<QByteArray>{"second", "third"}));
    const auto front = core::readLoginMessage(got[2]);
    ASSERT_TRUE(front);
    EXPECT_EQ(front->kind, core::LoginMessage::Kind::BringToFront);
}

#ifdef QUILLORA_LOGIN_PROGRAM
// The real login program against the stand-in, whose login page submits itself: the member is
// recognised, the program ends, and its browser kept the login for the next run, which reads
// it without starting the program.
TEST_F(LoginDetectionTest, TheLoginProgramLogsInAndKeepsTheLogin) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(3, 10);
    data.loginSubmitsItself = true;
    startSite(data);
    settings.loginProgram = QStringLiteral(QUILLORA_LOGIN_PROGRAM);
    openWindow(false);
    QSignalSpy ended(profile.get(), &window::LoginProfile::loginEnded);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 60'000))
        << window->windowTitle().toStdString();
    EXPECT_EQ(session->cookieJar().cookiesForUrl(QUrl(server->baseUrl())).size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 10'000));
    EXPECT_EQ(ended.first().first().value<window::LoginProgram::Ending>(),
              window::LoginProgram::Ending::LoggedIn);

    const qsizetype loginRequests = requestsFor("/account/login");
    window.reset();
    member.reset();
    profile.reset();
    session.reset();
    openWindow(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString();
    EXPECT_FALSE(profile->loginRunning());
    EXPECT_EQ(requestsFor("/account/login"), loginRequests);
}
#endif
