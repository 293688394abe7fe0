// "生成" against its limit: the generator in the library's mode (a library of 1 000 comments,
// ratings from the score) over a batch of N rows against a stand-in that answers each comment
// thread after 50 ms, as a distant site would, with 4 threads in flight. The limit is what the
// thread reads alone take: ⌈N / 4⌉ · 50 ms. `view:0` is the job alone, as `quillora-cli batch`
// runs it; `view:1` the same job with the window's batch list (its model and view, shown) over
// the rows it fills.
#include "bench/GenerationBench.h"

#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace quillora;

namespace {

constexpr int LibrarySize = 1000;
constexpr int ThreadDelayMs = 50;
constexpr int InFlight = site::HistoryFetchJob::DefaultMaxInFlight;

double processorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void generateAgainstLimit(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const bool withView = state.range(1) != 0;
    QTemporaryDir folder;
    const QString library = folder.filePath(QStringLiteral("评论列表.ini"));
    const bench::StandIn standIn(rows, std::chrono::milliseconds(ThreadDelayMs));
    if (!folder.isValid() || !bench::writeLibrary(library, LibrarySize) || !standIn.listening()) {
        state.SkipWithError("the library or the stand-in is missing");
        return;
    }
    site::SiteSession session(*site::SiteAddresses::forSite(standIn.server().baseUrl()));
    const QList<core::BatchEntry> entries = bench::batchRows(standIn.server());
    core::RowGeneration how;
    how.comments = core::RowGeneration::Comments::Library;
    how.rating = core::RowGeneration::Rating::FromScore;
    how.libraryPath = library;
    comments::RandomSource random(5);
    double processor = 0;
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::BatchList list;
        list.setEntries(entries);
        std::optional<batch::BatchListModel> model;
        std::optional<batch::BatchListView> view;
        if (withView) {
            model.emplace(list);
            view.emplace(*model);
            view->resize(1000, 600);
            view->show();
            QApplication::processEvents();
        }
        if (list.count() != rows || bench::libraryComments(library) != LibrarySize) {
            state.SkipWithError("the batch or the library is not of the size measured");
            return;
        }
        state.ResumeTiming();
        const double before = processorMs();
        const std::optional<int> done = bench::generateOnce(session, list, random, nullptr, how);
        processor += processorMs() - before;
        if (done != rows) {
            state.SkipWithError("the generation failed");
            return;
        }
        filled = bench::rowsWithComments(list);
    }
    const double limitMs = double((rows + InFlight - 1) / InFlight) * ThreadDelayMs;
    state.counters["rows"] = rows;
    state.counters["withComment"] = filled;
    state.counters["limit_ms"] = limitMs;
    state.counters["process_cpu_ms"] = processor / double(state.iterations());
}

} // namespace

BENCHMARK(generateAgainstLimit)
    ->ArgNames({"rows", "view"})
    ->ArgsProduct({{600, 1000, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
