// quillora: the desktop program.
#include "core/MemberSession.h"
#include "platform/ConsoleStop.h"
#ifdef QUILLORA_WITH_DEMO
#include "sandbox/SandboxServer.h"
#endif
#include "gui/widgets/QtTranslations.h"
#include "gui/widgets/WindowLook.h"
#include "gui/window/LoginProfile.h"
#include "gui/window/MainWindow.h"
#include "site/SiteSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

#include <memory>

using namespace quillora;

namespace {

// A font that carries Chinese, at the window's size.
QFont windowFont() {
    // Needs a running QApplication, as the font database does. The list below is in order of
    // preference, and the first family that is installed under exactly that name wins.
    const QStringList families = QFontDatabase::families();
    for (const QString& candidate :
         {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC"),
          QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei")}) {
        if (families.contains(candidate)) {
            return QFont(candidate, 9);
        }
    }
    // None of the families is there: the application's own font keeps its family and takes the
    // same size, and Chinese characters are left to Qt's font fallback.
    QFont font = QApplication::font();
    font.setPointSize(9);
    return font;
}

} // namespace

// Turns the options into window settings, either for the demo or for a given site, and then builds
// the session, the login profile, the member and the window from them. With neither option the
// settings keep their defaults.
int main(int argc, char* argv[]) {
    // Qt builds its standard settings and data locations from these two names, so they are set
    // before anything can ask for one.
    QCoreApplication::setOrganizationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    QApplication app(argc, argv);
    widgets::installQtTranslations(app); // Chinese buttons in Qt's own dialogs

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quillora: rate your downloads with comments."));
    parser.addHelpOption();
    const QCommandLineOption site(
        QStringLiteral("site"),
        QStringLiteral("Base address of the download site (default: the real site)."),
        QStringLiteral("URL"));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Start a local stand-in of the site with demo data and use it."));
    parser.addOptions({site, demo});
    parser.process(app);

    QApplication::setFont(windowFont());
    widgets::applyWindowLook(); // light, whatever the desktop's theme

    window::WindowSettings settings;
    QString siteAddress = parser.value(site);
#ifdef QUILLORA_WITH_DEMO
    // Declared out here and not inside the branch, so that the server lives through the event loop
    // and is destroyed after the window and the session that talk to it.
    std::unique_ptr<sandbox::SandboxServer> standIn;
    if (parser.isSet(demo)) {
        standIn = std::make_unique<sandbox::SandboxServer>(sandbox::SandboxData::demo());
        // Must succeed before the settings are made, since they are built from the address the
        // server got.
        if (!standIn->listen()) {
            QMessageBox::critical(nullptr, QStringLiteral("提示"),
                                  QStringLiteral("无法启动本地演示站点。"));
            return 1;
        }
        // The demo's profile and the stand-in's state are kept from one start to the next.
        settings =
            window::WindowSettings::forDemo(*site::SiteAddresses::forSite(standIn->baseUrl()));
        // Neither a damaged state nor an unwritten cookies file keeps the demo from starting; both
        // are reported on stderr.
        if (const auto damaged =
                standIn->keepStateIn(window::WindowSettings::demoSiteStateFile())) {
            std::fprintf(stderr, "quillora: %s\n", qUtf8Printable(*damaged));
        }
        if (const auto failed = standIn->writeCookiesFile(settings.demoLoginCookiesPath)) {
            std::fprintf(stderr, "quillora: %s\n", qUtf8Printable(*failed));
        }
    }
#else
    if (parser.isSet(demo)) {
        // An installed program has no stand-in of the site: it is a development tool.
        const QString text = QStringLiteral(
            "此版本不含本地演示站点（--demo）。演示站点是开发工具：请从源代码构建后运行 "
            "scripts/run --demo。");
        // Said twice on purpose of reach: on stderr for a start from a terminal and in a box for a
        // start from the desktop.
        std::fprintf(stderr, "quillora: %s\n", qUtf8Printable(text));
        QMessageBox::critical(nullptr, QStringLiteral("提示"), text);
        return 1;
    }
#endif
    // --demo wins over --site, whose address is then not even checked. An address that cannot be
    // used ends the program here, before any window or session exists.
    if (!siteAddress.isEmpty() && !parser.isSet(demo)) {
        QString error;
        const auto addresses = site::SiteAddresses::forSite(siteAddress, &error);
        if (!addresses) {
            QMessageBox::critical(nullptr, QStringLiteral("提示"), error);
            return 1;
        }
        settings = window::WindowSettings::forSite(*addresses);
    }

    // The order of these objects matters. The profile uses the session's cookie jar, the member
    // uses the session, and the window uses both the member and the profile; as locals they are
    // destroyed in reverse, so each user goes before what it refers to.
    site::SiteSession session(settings.addresses);
    window::LoginProfile profile(settings.profileName, session.cookieJar(),
                                 settings.loginStoragePath);
    // The member's session outlives the window.
    core::MemberSession member(session, {.lastCommentPath = settings.lastCommentFile(),
                                         .clock = nullptr,
                                         .journalFolder = settings.keptAccountFolder(),
                                         .profileName = settings.profileName});
    window::MainWindow window(settings, member, profile);
    window.show();
    platform::ConsoleStop consoleStop;
    // Closes the window instead of ending the process, so a stop from the console takes the same
    // path as the close box.
    QObject::connect(&consoleStop, &platform::ConsoleStop::received, &window, &QWidget::close);
    // Tests that the variable exists and not what it holds, so a value of 0 turns the marks on
    // too.
    if (qEnvironmentVariableIsSet("QUILLORA_TRACE_STARTUP")) {
        // Wall-clock marks for the start-up benchmark.
        const auto mark = [](const char* what) {
            std::printf("%s %lld\n", what,
                        static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            // Without the flush the marks would sit in the buffer when stdout is a pipe, and a
            // reader would get them late.
            std::fflush(stdout);
        };
        // A zero timer fires from the event loop, so this mark tells when the loop is running and
        // not merely when show() returned.
        QTimer::singleShot(0, &window, [mark] { mark("shown"); });
        QObject::connect(&member.account(), &core::Account::probeFinished, &window,
                         [mark] { mark("probe"); });
        QObject::connect(&member.account(), &core::Account::stateChanged, &window,
                         [mark](core::Account::State state) {
                             // The signal reports other states as well; a mark is printed each
                             // time the state becomes LoggedIn.
                             if (state == core::Account::State::LoggedIn) {
                                 mark("loggedin");
                             }
                         });
    }
    return QApplication::exec();
}
