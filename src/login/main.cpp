// quillora-login: the site's login page in a window of its own, started by the window program
// when the member has to log in. It keeps the login in the browser profile the window (and
// quillora-cli --profile) reads, tells the window what the browser stores, and ends once the
// member is logged in. Started by hand, it logs the member in for the next run of either.
//   quillora-login [--profile NAME] [--storage PATH] [--login-page URL] [--personal-space URL]
//                  [--forget] [--place X,Y,W,H]
// Exit status: 0 logged in, 1 closed by the member, 2 bad arguments, 3 the window went away.
#include "core/account/KeptLogin.h"
#include "core/channel/LoginChannel.h"
#include "login/LoginWindow.h"
#include "site/SiteAddresses.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRect>
#include <QTimer>

#include <cstdio>

using namespace quillora;

namespace {

enum ExitStatus { LoggedIn = 0, ClosedByMember = 1, BadArguments = 2, WindowGone = 3 };

// The profile writes its files while it closes; the process stays that long.
constexpr int ProfileCloseMs = 500;

std::optional<QRect> readPlace(const QString& text) {
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) {
        return std::nullopt;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) {
            return std::nullopt;
        }
    }
    const QRect rect(values[0], values[1], values[2], values[3]);
    return rect.isValid() ? std::optional(rect) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setOrganizationName(QStringLiteral("Quillora"));
    QCoreApplication::setApplicationName(QStringLiteral("Quillora"));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // the program ends when it has told the window

    const site::SiteAddresses real = site::SiteAddresses::real();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The login window of Quillora."));
    parser.addHelpOption();
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("The browser profile's name."),
                                     QStringLiteral("NAME"), core::profileNameFor(real));
    const QCommandLineOption storage(QStringLiteral("storage"),
                                     QStringLiteral("Where the profile keeps its files."),
                                     QStringLiteral("PATH"));
    const QCommandLineOption loginPage(QStringLiteral("login-page"),
                                       QStringLiteral("The site's login page."),
                                       QStringLiteral("URL"), real.loginPage());
    const QCommandLineOption personalSpace(
        QStringLiteral("personal-space"),
        QStringLiteral("The personal space's address, as the site's name link reads."),
        QStringLiteral("URL"), real.personalSpace);
    const QCommandLineOption forget(QStringLiteral("forget"),
                                    QStringLiteral("Forget the kept login first."));
    const QCommandLineOption placeOption(QStringLiteral("place"),
                                         QStringLiteral("Where the window opens."),
                                         QStringLiteral("X,Y,W,H"));
    parser.addOptions({profile, storage, loginPage, personalSpace, forget, placeOption});
    parser.process(app);

    const QUrl page(parser.value(loginPage), QUrl::StrictMode);
    if (!page.isValid() || (page.scheme() != u"https" && page.scheme() != u"http")) {
        std::fprintf(stderr, "quillora-login: not a web address: %s\n",
                     qUtf8Printable(parser.value(loginPage)));
        return BadArguments;
    }
    std::optional<QRect> place;
    if (parser.isSet(placeOption) && !(place = readPlace(parser.value(placeOption)))) {
        std::fprintf(stderr, "quillora-login: --place takes X,Y,W,H\n");
        return BadArguments;
    }

    core::LoginChannel channel;
    login::LoginWindow window({.profileName = parser.value(profile),
                               .storagePath = parser.value(storage),
                               .loginPage = page,
                               .personalSpace = parser.value(personalSpace),
                               .forgetLogin = parser.isSet(forget)});
    const auto finish = [&window](ExitStatus status) {
        window.hide();
        window.releaseEngine();
        QTimer::singleShot(ProfileCloseMs, &window, [status] { QCoreApplication::exit(status); });
    };
    using Kind = core::LoginMessage::Kind;
    QObject::connect(&channel, &core::LoginChannel::received, &window,
                     [&window](const core::LoginMessage& message) {
                         if (message.kind == Kind::SiteCookie) {
                             window.setSiteCookie(message.cookie, message.url);
                         } else if (message.kind == Kind::BringToFront) {
                             window.bringToFront();
                         }
                     });
    QObject::connect(&window, &login::LoginWindow::cookieAdded, &channel,
                     [&channel](const QNetworkCookie& cookie) {
                         channel.send(core::LoginMessage::cookieAdded(cookie));
                     });
    QObject::connect(&window, &login::LoginWindow::cookieRemoved, &channel,
                     [&channel](const QNetworkCookie& cookie) {
                         channel.send(core::LoginMessage::cookieRemoved(cookie));
                     });
    QObject::connect(&window, &login::LoginWindow::accountRecognised, &channel,
                     [&channel, finish](const QString& name, const QString& points) {
                         channel.send(core::LoginMessage::account(name, points));
                         finish(LoggedIn);
                     });
    QObject::connect(&window, &login::LoginWindow::closedByMember, &window,
                     [finish] { finish(ClosedByMember); });
    QObject::connect(&channel, &core::LoginChannel::closed, &window,
                     [finish] { finish(WindowGone); });

    if (place) {
        window.setGeometry(*place);
    } else {
        window.resize(900, 640);
    }
    window.show();
    window.bringToFront();
    return QApplication::exec();
}
