// Set-up of the start-up benchmark: keeps a login in a browser profile as the login browser would
// after the member logged in. Writes the cookies of a Netscape cookies file into the engine's
// profile at STORAGE_PATH (its "Cookies" file), then quits.
//   keep_login STORAGE_PATH SITE_URL COOKIES_FILE
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: keep_login STORAGE_PATH SITE_URL COOKIES_FILE\n");
        return 2;
    }
    QFile file(args[3]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "keep_login: cannot read %s\n", qUtf8Printable(args[3]));
        return 1;
    }
    auto profile = std::make_unique<QWebEngineProfile>(QStringLiteral("kept"));
    profile->setPersistentStoragePath(args[1]);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    auto page = std::make_unique<QWebEnginePage>(profile.get());
    page->load(QUrl(QStringLiteral("about:blank")));

    qsizetype expected = 0;
    qsizetype added = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        QByteArray row = line;
        if (row.startsWith("#HttpOnly_")) {
            row = row.mid(10);
        } else if (row.startsWith('#')) {
            continue;
        }
        const QList<QByteArray> fields = row.split('\t');
        if (fields.size() != 7) {
            continue;
        }
        QNetworkCookie cookie(fields[5], fields[6]);
        cookie.setDomain(QString::fromLatin1(fields[0]));
        cookie.setPath(QString::fromLatin1(fields[2]));
        cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30)); // kept on disk
        profile->cookieStore()->setCookie(cookie, QUrl(args[2]));
        ++expected;
    }
    QObject::connect(profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, &app, [&] {
        if (++added == expected) {
            // Destroying the profile writes its cookie file.
            page.reset();
            profile.reset();
            QTimer::singleShot(500, &app, &QCoreApplication::quit);
        }
    });
    QTimer::singleShot(20'000, &app, [] {
        std::fprintf(stderr, "keep_login: the engine did not take the cookies\n");
        QCoreApplication::exit(1);
    });
    return expected > 0 ? QApplication::exec() : 1;
}
