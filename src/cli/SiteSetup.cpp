/*
 * Prepares what the site commands share: the session with its cookies, the login check, the
 * member's options and blocking reads of history and threads. openSession() fills the cookie jar
 * from the sources the options name, and the login check then probes the personal page at most
 * once per OpenedSession, as the result is stored there. The asynchronous jobs are made blocking
 * by a local event loop that their finished signal ends. Functions that return an optional text
 * use nullopt for success and the text for the reason of failure.
 */
#include "cli/SiteSetup.h"
#include "cli/SystemErrorText.h"
#include "cli/Text.h"

#include "core/account/BrowserLogin.h"
#include "core/account/KeptLogin.h"
#include "core/files/KeptFile.h"
#include "core/history/HistoryReader.h"
#include "site/NetscapeCookieFile.h"
#include "site/SiteError.h"
#include "site/SiteSession.h"
#include "site/ThreadReadJob.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace quillora::cli {

using namespace quillora::site;

int usage(CliIo& io, const QString& message) {
    io.err(QStringLiteral("quillora-cli: ") + message);
    return ExitUsage;
}

std::optional<OutputFormat> outputFormatNamed(const QString& name) {
    if (name == QLatin1String("json")) {
        return OutputFormat::Json;
    }
    if (name == QLatin1String("table")) {
        return OutputFormat::Table;
    }
    return std::nullopt;
}

// Removes each --format from the words, in the form "--format=json" or "--format json", and sets
// `format`; the last one wins. `format` changes only on a known name, but on an error earlier
// options may already have been applied and removed.
std::optional<QString> takeFormatOption(QStringList& args, OutputFormat& format) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString name;
        qsizetype words = 1;
        if (args[i].startsWith(QLatin1String("--format="))) {
            // 9 is the length of "--format=". Nothing after the sign gives an empty name, which is
            // refused below.
            name = args[i].mid(9);
        } else if (args[i] == QLatin1String("--format")) {
            if (i + 1 >= args.size()) {
                return Text::tr("--format needs a value");
            }
            name = args[i + 1];
            words = 2;
        } else {
            continue;
        }
        const auto chosen = outputFormatNamed(name);
        if (!chosen) {
            return Text::tr("--format takes json or table, not %1").arg(name);
        }
        format = *chosen;
        args.remove(i, words);
        // The next word has moved into this place, so i steps back to let the loop look at it.
        // With "--format json x", both words go at index 0 and "x" is examined next.
        --i;
    }
    return std::nullopt;
}

int failed(CliIo& io, const QString& message) {
    io.err(QStringLiteral("quillora-cli: ") + message);
    return ExitFailed;
}

namespace {

// Naming a profile is enough to ask for Firefox; the plain option uses the default one.
bool usesFirefox(const GlobalOptions& options) {
    return options.firefox || !options.firefoxProfile.isEmpty();
}

// Words the reason for a login whose ok() is false. `source` is the place that was searched, so
// the same argument names a folder or a profile depending on the failure.
QString browserLoginFailure(const core::BrowserLogin& login, const SiteAddresses& addresses) {
    using Failure = core::BrowserLogin::Failure;
    const QString source = QDir::toNativeSeparators(login.source);
    switch (login.failure) {
    case Failure::NoFirefox:
        return Text::tr("no Firefox found (no profiles.ini in %1)").arg(source);
    case Failure::NoProfileListed:
        return Text::tr("%1 lists no Firefox profile").arg(source);
    case Failure::NoProfile:
        return Text::tr("%1 is no Firefox profile (it holds no cookies.sqlite)").arg(source);
    case Failure::Unreadable:
        return Text::tr("cannot read %1: %2").arg(source, systemErrorText(login.detail));
    case Failure::NoSiteCookies:
        return Text::tr("%1 holds no cookie of %2 (log in there in Firefox first)")
            .arg(source, addresses.downloadBase);
    case Failure::None:
        break;
    }
    return {};
}

} // namespace

// Returns a session, or a null one with the exit code after the problem has been printed. A bad
// site or cookies file is a usage error; a kept or Firefox login that cannot be used is
// ExitFailed. The cookie sources are not exclusive: those given are added to one jar in the order
// below.
OpenedSession openSession(const GlobalOptions& options, CliIo& io) {
    SiteAddresses addresses = SiteAddresses::real();
    if (!options.site.isEmpty()) {
        QString error;
        const auto site = SiteAddresses::forSite(options.site, &error);
        if (!site) {
            return {nullptr, usage(io, error)};
        }
        addresses = *site;
    }
    OpenedSession opened{std::make_unique<SiteSession>(addresses)};
    // This pointer stays good when `opened` is returned, since moving the unique_ptr does not move
    // the session itself.
    SiteSession* session = opened.session.get();
    if (!options.cookiesFile.isEmpty()) {
        QFile file(options.cookiesFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return {nullptr, usage(io, Text::tr("cannot read cookies file %1: %2")
                                           .arg(options.cookiesFile, openProblem(file)))};
        }
        session->cookieJar().insertCookies(readNetscapeCookies(file.readAll()));
    }
    if (options.profile) {
        // The login the window keeps, read as the window reads it at start (read-only).
        const core::ProfileCookies kept = core::readKeptLogin(addresses);
        if (kept.error) {
            return {
                nullptr,
                failed(io,
                       Text::tr("cannot read the login the window keeps: %1").arg(*kept.error))};
        }
        session->cookieJar().insertCookies(kept.cookies);
    }
    if (usesFirefox(options)) {
        // Only the site's own cookies, and only once the personal page shows them a login.
        const core::BrowserLogin login =
            options.firefoxProfile.isEmpty()
                ? core::defaultFirefoxLogin(addresses)
                : core::firefoxLogin(options.firefoxProfile, addresses);
        if (!login.ok()) {
            return {nullptr, failed(io, browserLoginFailure(login, addresses))};
        }
        session->cookieJar().insertCookies(login.cookies);
        // Only a Firefox login is probed at this point. The jar already holds the cookies of the
        // other sources, so the probe covers them together. The result stays in `opened`, and a
        // later login check sends no second request.
        try {
            if (const auto reason = notLoggedInReason(opened, options)) {
                return {nullptr,
                        failed(io, Text::tr("not logged in with %1: %2")
                                       .arg(QDir::toNativeSeparators(login.source), *reason))};
            }
        } catch (const RequestError& error) {
            return {nullptr, failed(io, error.text())};
        }
    }
    return opened;
}

// Runs the login probe on the first call and returns the stored result on later ones. The
// reference points into `opened`, so it must not be used after that object is moved or destroyed.
const core::LoginProbeResult& probedLogin(OpenedSession& opened) {
    if (!opened.probed) {
        QEventLoop loop;
        // Deletes itself once finished; the loop takes it along if that has not happened yet.
        auto* probe = new core::LoginProbe(*opened.session, &loop);
        QObject::connect(probe, &core::LoginProbe::finished, &loop,
                         [&](const core::LoginProbeResult& result) {
                             // Copied before the loop ends, because the probe and its result may
                             // be gone afterwards.
                             opened.probed = result;
                             loop.quit();
                         });
        // The probe has to finish from within the loop: a quit() that came before exec() would be
        // lost, and the wait would not end.
        probe->start();
        loop.exec();
    }
    return *opened.probed;
}

// Goes from cheap checks to the costly one: was a login source given, does the jar hold a cookie
// for the personal page, and only then what the page answers. The first two send nothing. Callers
// must be ready for a RequestError from requirePage().
std::optional<QString> notLoggedInReason(OpenedSession& opened, const GlobalOptions& options) {
    SiteSession& session = *opened.session;
    const SiteAddresses& addresses = session.addresses();
    const QString personalPage = addresses.personalPage();
    if (options.cookiesFile.isEmpty() && !options.profile && !usesFirefox(options)) {
        return Text::tr("no --cookies FILE, --firefox or --profile given");
    }
    if (session.cookieJar().cookiesForUrl(QUrl(personalPage)).isEmpty()) {
        // The jar does not tell where a cookie came from, so the message goes by the options,
        // Firefox first, then the window's profile, then the cookies file.
        if (usesFirefox(options)) {
            return Text::tr("no cookie of the Firefox profile goes to %1").arg(personalPage);
        }
        return options.profile
                   ? Text::tr("the window keeps no login for %1 (log in there once)")
                         .arg(addresses.downloadBase)
                   : Text::tr("no cookie of %1 goes to %2").arg(options.cookiesFile, personalPage);
    }
    const core::LoginProbeResult& probe = probedLogin(opened);
    requirePage(probe.answer);
    // Tested before loggedIn() so that a redirect to the login page gets its own message and not
    // the general one below.
    if (probe.loginPage) {
        return Text::tr("%1 sends on to the login page").arg(personalPage);
    }
    if (!probe.loggedIn()) {
        return Text::tr("%1 is not the member's page").arg(personalPage);
    }
    return std::nullopt;
}

// Probes first if that has not been done. When the probe found no member, the account is left as
// it was.
void recogniseProbedMember(OpenedSession& opened, core::Account& account) {
    if (const auto& member = probedLogin(opened).member.account) {
        account.recognise(member->name, member->points);
    }
}

// The last-comment path and the journals use one profile name derived from the site's addresses,
// so that sessions on different profiles are kept apart.
core::MemberSession::Options memberOptions(const SiteSession& session,
                                           const GlobalOptions& options) {
    const QString profile = core::profileNameFor(session.addresses());
    return {.lastCommentPath = core::lastCommentPathFor(profile),
            .clock = options.clock,
            .journalFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            .profileName = profile};
}

// Blocks until the reader has finished. `entries` is replaced even when an error is returned,
// which lets runHistory() print the part that was read.
std::optional<QString> readHistory(SiteSession& session, DownloadEntries& entries) {
    std::optional<QString> error;
    QEventLoop loop;
    // Deletes itself once finished; the loop takes it along if that has not happened yet.
    auto* reader = new core::HistoryReader(session, {}, &loop);
    QObject::connect(reader, &core::HistoryReader::finished, &loop,
                     [&](const core::HistoryRead& read) {
                         error = read.result.error;
                         entries = read.entries;
                         loop.quit();
                     });
    reader->start();
    loop.exec();
    return error;
}

ThreadRead readThread(SiteSession& session, const QString& resourceId) {
    ThreadRead read;
    QEventLoop loop;
    // Deletes itself once finished; the loop takes it along if that has not happened yet.
    auto* job = new ThreadReadJob(session, resourceId, &loop);
    QObject::connect(job, &ThreadReadJob::finished, &loop, [&](const ThreadRead& ended) {
        // Copied inside the slot, as the job may delete itself once it has finished. An error
        // travels within the ThreadRead, so callers check ok().
        read = ended;
        loop.quit();
    });
    job->start();
    loop.exec();
    return read;
}

} // namespace quillora::cli
