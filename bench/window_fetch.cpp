// The history fetch as the member starts it in the window: an offscreen main window, logged in
// to a running stand-in by its cookies file, clicks 获取下载资源 and waits for the end. Prints,
// per fetch, its wall time and the processor time it took, then the process's processor time
// and resident memory after the fetches.
//   window_fetch --site URL --cookies FILE [--repeat N] [--job]
// --job: the fetch job alone (four pages in flight, as the command line reads), without a
// window, in the same process; the limit the window's fetch is held to.
#include "bench/BenchWindow.h"

#include "site/HistoryFetchJob.h"
#include "site/NetscapeCookieFile.h"

#include <QCommandLineParser>
#include <QElapsedTimer>

#include <cstdio>

using namespace quillora;

namespace {

struct Fetched {
    qint64 wallMs = 0;
    double processorMs = 0;
    qsizetype entries = 0;
    bool interrupted = true;
    qint64 afterLastPageMs = -1; // the window's end of the fetch; none for the job
};

Fetched fetchInWindow(bench::BenchWindow& window) {
    const double before = bench::processorMs();
    QElapsedTimer wall;
    wall.start();
    const auto outcome = window.fetch();
    Fetched fetched;
    fetched.wallMs = wall.elapsed();
    fetched.processorMs = bench::processorMs() - before;
    if (outcome) {
        fetched.entries = outcome->entriesRead;
        fetched.interrupted = outcome->result.interrupted();
    }
    fetched.afterLastPageMs = window.afterLastPageMs();
    return fetched;
}

Fetched fetchAlone(site::SiteSession& session) {
    const double before = bench::processorMs();
    QElapsedTimer wall;
    wall.start();
    Fetched fetched;
    QEventLoop loop;
    auto* job = new site::HistoryFetchJob(session); // deletes itself
    QObject::connect(job, &site::HistoryFetchJob::finished, &loop,
                     [&, job](const site::HistoryFetchResult& result) {
                         fetched.entries = job->entries().size();
                         fetched.interrupted = result.interrupted();
                         loop.quit();
                     });
    job->start();
    loop.exec();
    fetched.wallMs = wall.elapsed();
    fetched.processorMs = bench::processorMs() - before;
    return fetched;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption siteOption(QStringLiteral("site"), QStringLiteral("The site."),
                                        QStringLiteral("URL"));
    const QCommandLineOption cookiesOption(QStringLiteral("cookies"),
                                           QStringLiteral("A cookies.txt of the login."),
                                           QStringLiteral("FILE"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                          QStringLiteral("Fetches in a row (default 1)."),
                                          QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption jobOption(QStringLiteral("job"),
                                       QStringLiteral("The fetch job alone, no window."));
    parser.addOptions({siteOption, cookiesOption, repeatOption, jobOption});
    parser.addHelpOption();
    parser.process(app);

    const auto addresses = site::SiteAddresses::forSite(parser.value(siteOption));
    QFile cookiesFile(parser.value(cookiesOption));
    if (!addresses || !cookiesFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "window_fetch: --site URL and --cookies FILE are needed\n");
        return 2;
    }
    const QList<QNetworkCookie> cookies = site::readNetscapeCookies(cookiesFile.readAll());
    const int repeat = std::max(1, parser.value(repeatOption).toInt());

    bench::applyProgramLook();
    std::optional<bench::BenchWindow> window;
    std::optional<site::SiteSession> session;
    if (parser.isSet(jobOption)) {
        session.emplace(*addresses);
        session->cookieJar().insertCookies(cookies);
    } else {
        window.emplace(*addresses, cookies);
        if (!window->waitForLogin()) {
            std::fprintf(stderr, "window_fetch: the window did not log in\n");
            return 1;
        }
        bench::runEventsFor(200); // the window settled
    }
    const qint64 residentBefore = bench::residentKb();
    for (int n = 1; n <= repeat; ++n) {
        const Fetched fetched = window ? fetchInWindow(*window) : fetchAlone(*session);
        if (fetched.interrupted || fetched.entries == 0) {
            std::fprintf(stderr, "window_fetch: the fetch failed\n");
            return 1;
        }
        std::printf("fetch %d: %lld entries, wall %lld ms, processor %.0f ms", n,
                    static_cast<long long>(fetched.entries), static_cast<long long>(fetched.wallMs),
                    fetched.processorMs);
        if (fetched.afterLastPageMs >= 0) {
            std::printf(" (of them after the last page: %lld ms)",
                        static_cast<long long>(fetched.afterLastPageMs));
        }
        std::printf("\n");
    }
    bench::runEventsFor(300); // what the fetch left to the event loop is done
    std::printf("resident before the fetches %lld MB, after %lld MB; processor in all %.0f ms\n",
                residentBefore / 1024, bench::residentKb() / 1024, bench::processorMs());
    std::fflush(stdout);
    return 0;
}
