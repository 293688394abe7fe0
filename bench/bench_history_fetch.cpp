// The whole history fetch against a stand-in that answers each page after 50 ms, as a distant
// site would: one exchange at a time against several in flight.
#include "sandbox/SandboxServer.h"
#include "site/HistoryFetchJob.h"
#include "site/SiteSession.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

using namespace quillora;

namespace {

// The demo data holds 50 · 20 = 1 000 entries, so a whole fetch spans 50 pages.
constexpr int Pages = 50;
constexpr int PageSize = 20;

void fetchHistory(benchmark::State& state) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(Pages * PageSize, PageSize);
    sandbox::SandboxServer server(std::move(data));
    if (!server.listen()) {
        state.SkipWithError("the stand-in does not listen");
        return;
    }
    // With one exchange in flight the delays add up, 50 pages at 50 ms making at least 2.5 s a
    // fetch; several in flight let them overlap, which is the difference measured here.
    server.setAnswerDelay(std::chrono::milliseconds(50));
    site::SiteSession session(*site::SiteAddresses::forSite(server.baseUrl()));
    session.cookieJar().insertCookie(server.sessionCookie());
    const int inFlight = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QEventLoop loop;
        // The loop is the job's parent as well, so a job still alive when the iteration ends goes
        // with it.
        auto* job = new site::HistoryFetchJob(session, inFlight, &loop); // deletes itself
        bool failed = false;
        qsizetype entries = 0;
        // The entries are counted inside the handler because the job deletes itself: once the loop
        // has returned, `job` may no longer be read.
        QObject::connect(job, &site::HistoryFetchJob::finished, &loop,
                         [&, job](const site::HistoryFetchResult& result) {
                             failed = result.interrupted();
                             entries = job->entries().size();
                             loop.quit();
                         });
        job->start();
        // quit() has no effect on a loop that is not yet running, so `finished` has to arrive from
        // the event loop, after start() has returned.
        loop.exec();
        // A fetch that brings no entries counts as failed too, or an empty answer would pass for a
        // very fast one.
        if (failed || entries == 0) {
            state.SkipWithError("the fetch failed");
            return;
        }
    }
    state.counters["pages"] = Pages;
}

} // namespace

BENCHMARK(fetchHistory)
    ->ArgName("inFlight")
    ->Arg(1)
    ->Arg(4)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
