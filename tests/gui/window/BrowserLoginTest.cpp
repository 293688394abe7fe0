#include "tests/gui/window/WindowFixture.h"
#include "tests/support/FirefoxProfile.h"

#include "core/account/KeptLogin.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace quillora;

// 用浏览器登录: the stand-in's login read from a Firefox profile or a cookies.txt, checked on
// the personal page, kept for the next run and forgotten by 切换账号.
class BrowserLoginTest : public WindowFixture {
protected:
    void SetUp() override {
        startSite();
        firefoxFolder = storage.filePath(QStringLiteral("firefox"));
        settings.firefoxFolders = {firefoxFolder};
    }

    // Two profiles: "empty" (the default) holds only another host's cookie, "member" holds
    // `login` beside it, written while Firefox runs.
    void writeFirefox(const QNetworkCookie& login) {
        writeProfilesIni(firefoxFolder,
                         "[Profile0]\nName=member\nIsRelative=1\nPath=Profiles/m.member\n\n"
                         "[Profile1]\nName=empty\nIsRelative=1\nPath=Profiles/e.empty\n\n"
                         "[Install0123456789]\nDefault=Profiles/e.empty\n");
        QNetworkCookie other("sid", "elsewhere");
        other.setDomain(QStringLiteral(".example.com"));
        FirefoxProfile empty(firefoxFolder + QStringLiteral("/Profiles/e.empty"));
        empty.add(other);
        member =
            std::make_unique<FirefoxProfile>(firefoxFolder + QStringLiteral("/Profiles/m.member"));
        memberFirefox().run();
        memberFirefox().add(other);
        memberFirefox().add(login);
    }
    FirefoxProfile& memberFirefox() { return *member; }

    // The login page waits for a login; the menu lists what it offers.
    QStringList openBrowserMenu() {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return find("browserLoginButton")->isVisible(); }, 10'000));
        auto* menu = find<QMenu>("browserLoginMenu");
        Q_EMIT menu->aboutToShow();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                entries.append(action->text() +
                               (action->isEnabled() ? QString() : QStringLiteral(" [disabled]")));
            }
        }
        return entries;
    }

    void choose(const char* action) {
        auto* entry =
            find<QMenu>("browserLoginMenu")->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(entry, nullptr) << action;
        entry->trigger();
    }

    QString browserStatus() const { return find<QLabel>("browserLoginStatusLabel")->text(); }

    void restart() {
        TearDown();
        openWindow(false);
    }

    QString keptFile() const { return core::keptBrowserLoginFile(profile->storagePath()); }

    static inline const QString LoggedInCaption =
        QStringLiteral("QuilloraV2.0 【quillora_demo｜下载积分：86】");

    QString firefoxFolder;
    std::unique_ptr<FirefoxProfile> member;
};

TEST_F(BrowserLoginTest, AFirefoxProfileWithTheSitesLoginLogsInAndIsKeptUntilSwitchingAccounts) {
    writeFirefox(server->sessionCookie());
    openWindow(false);
    EXPECT_EQ(openBrowserMenu(), (QStringList{QStringLiteral("从 Firefox 读取：empty（默认）"),
                                              QStringLiteral("从 Firefox 读取：member"),
                                              QStringLiteral("选择导出的 cookies.txt 文件(&F)…")}));
    EXPECT_TRUE(find<QLabel>("browserLoginNote")->text().contains(QStringLiteral("cookies.txt")));
    EXPECT_TRUE(find("browserLoginButton")->isEnabled());

    // The default profile holds no cookie of the site: said, nothing asked of the site.
    const qsizetype probes = requestsFor("/my");
    choose("firefoxProfileAction0");
    EXPECT_TRUE(browserStatus().contains(QStringLiteral("没有 CSDN 的 Cookie")))
        << browserStatus().toStdString();
    EXPECT_EQ(requestsFor("/my"), probes);
    EXPECT_FALSE(QFileInfo::exists(keptFile()));

    // The login window, where the build has one, is open beside it.
    ASSERT_EQ(profile->loginRunning(), settings.loginProgramBuilt);
    choose("firefoxProfileAction1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString() << browserStatus().toStdString();
    EXPECT_EQ(requestsFor("/my"), probes + 1);
    EXPECT_FALSE(find("loginPanel")->isVisible());
    EXPECT_TRUE(find("fetchHistoryButton")->isEnabled());
    // Only the site's cookie came in, and the member alone may read where it is kept.
    const QList<QNetworkCookie> jar = session->cookieJar().cookies();
    ASSERT_EQ(jar.size(), 1);
    EXPECT_TRUE(jar.first().hasSameIdentifier(server->sessionCookie()));
    ASSERT_TRUE(QFileInfo::exists(keptFile()));
#ifndef Q_OS_WIN // there DPAPI protects it
    EXPECT_EQ(QFileInfo(keptFile()).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif
    // The login program's window is no longer needed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !profile->loginRunning(); }, 5'000));

    // The next run reads it back: logged in without any login.
    memberFirefox().close();
    QFile::remove(storage.filePath(QStringLiteral("login-arguments.txt")));
    restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(loginArguments().isEmpty());

    // 切换账号 forgets it, here and for the next run.
    find<QPushButton>("switchAccountButton")->click();
    EXPECT_FALSE(QFileInfo::exists(keptFile()));
    EXPECT_TRUE(session->cookieJar().cookies().isEmpty());
    restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("browserLoginButton")->isVisible(); }, 10'000));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
}

// Cookies of the site that are no login (an expired session) are checked, said and dropped:
// nothing is kept and the jar is as it was.
TEST_F(BrowserLoginTest, ALoginThatDoesNotCheckOutIsSaidAndNotKept) {
    QNetworkCookie stale = server->sessionCookie();
    stale.setValue("deadbeef");
    writeFirefox(stale);
    openWindow(false);
    openBrowserMenu();
    choose("firefoxProfileAction1");
    EXPECT_FALSE(find("browserLoginButton")->isEnabled()); // while the check runs
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return browserStatus().contains(QStringLiteral("没有通过检查")); }, 10'000))
        << browserStatus().toStdString();
    EXPECT_TRUE(find("browserLoginButton")->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("QuilloraV2.0 【请在网页上登录】"));
    EXPECT_FALSE(QFileInfo::exists(keptFile()));
    EXPECT_TRUE(session->cookieJar().cookies().isEmpty());
    // The other way in, where the build has one, stays open.
    EXPECT_EQ(profile->loginRunning(), settings.loginProgramBuilt);
}

TEST_F(BrowserLoginTest, WithoutFirefoxACookiesFileLogsIn) {
    openWindow(false);
    EXPECT_EQ(openBrowserMenu(), (QStringList{QStringLiteral("未找到 Firefox [disabled]"),
                                              QStringLiteral("选择导出的 cookies.txt 文件(&F)…")}));
    const QString path = storage.filePath(QStringLiteral("exported cookies.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(server->netscapeCookies() + ".example.com\tTRUE\t/\tFALSE\t0\tsid\tx\n");
    file.close();

    choose("cookiesFileAction");
    auto* dialog = window->findChild<QFileDialog*>(QStringLiteral("cookiesFileDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    Q_EMIT dialog->fileSelected(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString() << browserStatus().toStdString();
    EXPECT_EQ(session->cookieJar().cookies().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(keptFile()));
}

// The demo offers its stand-in's login first, read as a member's cookies.txt: a build without
// the login window logs in to the demo too. A file gone says why.
TEST_F(BrowserLoginTest, TheDemoOffersItsOwnLogin) {
    settings.demoLoginCookiesPath = storage.filePath(QStringLiteral("demo/demo-login-cookies.txt"));
    openWindow(false);
    EXPECT_EQ(openBrowserMenu().first(), QStringLiteral("演示站点的登录(&D)"));
    choose("demoLoginAction");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browserStatus().isEmpty(); }, 5'000));
    EXPECT_NE(window->windowTitle(), LoggedInCaption);

    ASSERT_EQ(server->writeCookiesFile(settings.demoLoginCookiesPath), std::nullopt);
    choose("demoLoginAction");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle() == LoggedInCaption; }, 10'000))
        << window->windowTitle().toStdString() << browserStatus().toStdString();
}
