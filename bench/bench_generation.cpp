// The generator over a batch of 600 rows against a stand-in that answers each comment thread
// after 50 ms, as a distant site would: one thread at a time against several in flight.
#include "comments/RandomSource.h"
#include "core/batch/BatchGenerationJob.h"
#include "core/batch/BatchList.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

using namespace quillora;

namespace {

constexpr int Rows = 600;

void generateRows(benchmark::State& state) {
    sandbox::SandboxData data = sandbox::SandboxData::demo(Rows, 20);
    for (int i = 0; i < data.resources.size(); ++i) {
        sandbox::SandboxResource& r = data.resources[i];
        r.score = i % 6;
        r.comments = {{QStringLiteral("2019-05-02 10:00"), QStringLiteral("other"),
                       QStringLiteral("第%1章的例子能直接编译，改两处路径就好").arg(i % 17 + 1)},
                      {QStringLiteral("2019-05-03 11:00"), QStringLiteral("another"),
                       QStringLiteral("附带的数据库脚本导入后很实用，值得学习")}};
    }
    sandbox::SandboxServer server(std::move(data));
    if (!server.listen()) {
        state.SkipWithError("the stand-in does not listen");
        return;
    }
    server.setAnswerDelay(QStringLiteral("/index.php/comment/get_comment_data/"),
                          std::chrono::milliseconds(50));
    site::SiteSession session(*site::SiteAddresses::forSite(server.baseUrl()));
    QList<core::BatchEntry> entries;
    for (const sandbox::SandboxResource& r : server.data().resources) {
        core::BatchEntry entry;
        entry.name = r.title;
        entry.link = r.link();
        entry.resourceId = r.id;
        entries.append(entry);
    }
    core::RowGeneration how;
    how.comments = core::RowGeneration::Comments::CopyAndSpin;
    how.rating = core::RowGeneration::Rating::FromScore;
    const int inFlight = static_cast<int>(state.range(0));
    comments::RandomSource random(5);
    for (auto _ : state) {
        state.PauseTiming();
        core::BatchList list;
        list.setEntries(entries);
        state.ResumeTiming();
        QEventLoop loop;
        auto* job = new core::BatchGenerationJob(session,
                                                 {.list = list,
                                                  .random = random,
                                                  .journal = nullptr,
                                                  .how = [how] { return how; },
                                                  .maxInFlight = inFlight},
                                                 &loop); // deletes itself
        std::optional<core::BatchGenerationResult> result;
        QObject::connect(job, &core::BatchGenerationJob::finished, &loop,
                         [&](const core::BatchGenerationResult& ended) {
                             result = ended;
                             loop.quit();
                         });
        job->start();
        loop.exec();
        if (!result || result->interrupted() || result->rowsFilled != Rows) {
            state.SkipWithError("the generation failed");
            return;
        }
    }
    state.counters["rows"] = Rows;
}

} // namespace

BENCHMARK(generateRows)
    ->ArgName("inFlight")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
