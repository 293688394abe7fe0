// The generator in the library's mode against a stand-in that answers at once, so that what is
// timed is the generator itself: `rowsJournal`, a library of 1 000 comments over N rows with a
// journal of J earlier comments (linear in the rows: 3 000 rows cost at most three times 1 000);
// `largeLibrary`, a 40 MB library (some 400 000 comments in five sections, written here) over 19
// rows, what reading and judging a large library costs a run.
#include "bench/GenerationBench.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace quillora;

namespace {

constexpr int Rows = 19;
constexpr qint64 LibraryBytes = 40 * 1024 * 1024;

// A library of LibraryBytes in UTF-8, its comments spread over the five sections. `alike`: every
// comment the same sentence but for a number, so that after the first rows every candidate reads
// as a repeat of a comment the run wrote; else each put together from parts drawn at random, as
// different as a member's own comments are.
bool writeLargeLibrary(const QString& path, bool alike) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    comments::RandomSource random(17);
    qint64 written = 0;
    int key = 0;
    for (int stars = 1; stars <= 5; ++stars) {
        QByteArray section = QStringLiteral("[%1星]\n").arg(stars).toUtf8();
        while (written + section.size() < LibraryBytes * stars / 5) {
            ++key;
            const QString comment =
                alike ? QStringLiteral("第%1章的例子都能直接编译运行，改两处路径就好").arg(key)
                      : bench::drawnComment(random, key);
            section += QStringLiteral("%1=%2\n").arg(key).arg(comment).toUtf8();
            if (section.size() > (1 << 20)) {
                written += file.write(section);
                section.clear();
            }
        }
        written += file.write(section);
    }
    return file.flush();
}

void rowsJournal(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const int journalEntries = static_cast<int>(state.range(1));
    constexpr int LibrarySize = 1000;
    QTemporaryDir folder;
    const QString library = folder.filePath(QStringLiteral("评论列表.ini"));
    const bench::StandIn standIn(rows, std::chrono::milliseconds(0));
    if (!folder.isValid() || !bench::writeLibrary(library, LibrarySize) || !standIn.listening()) {
        state.SkipWithError("the library or the stand-in is missing");
        return;
    }
    site::SiteSession session(*site::SiteAddresses::forSite(standIn.server().baseUrl()));
    const QList<core::BatchEntry> entries = bench::batchRows(standIn.server());
    core::BatchList forms; // the review check's forms, for the journal's index
    comments::CommentIndex journal(forms.reviewCheck().forms());
    bench::fillJournal(journal, journalEntries);
    core::RowGeneration how;
    how.comments = core::RowGeneration::Comments::Library;
    how.rating = core::RowGeneration::Rating::FromScore;
    how.libraryPath = library;
    comments::RandomSource random(5);
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::BatchList list;
        list.setEntries(entries);
        if (list.count() != rows || journal.size() != journalEntries ||
            bench::libraryComments(library) != LibrarySize) {
            state.SkipWithError(
                "the batch, the journal or the library is not of the size measured");
            return;
        }
        state.ResumeTiming();
        if (bench::generateOnce(session, list, random, &journal, how) != rows) {
            state.SkipWithError("the generation failed");
            return;
        }
        filled = bench::rowsWithComments(list);
    }
    state.counters["rows"] = rows;
    state.counters["journal"] = journalEntries;
    state.counters["withComment"] = filled;
}

void largeLibrary(benchmark::State& state) {
    QTemporaryDir folder;
    const QString library = folder.filePath(QStringLiteral("评论列表.ini"));
    const bool alike = state.range(0) != 0;
    if (!folder.isValid() || !writeLargeLibrary(library, alike)) {
        state.SkipWithError("the library cannot be written");
        return;
    }
    sandbox::SandboxData data = sandbox::SandboxData::demo(Rows, 20);
    for (int i = 0; i < data.resources.size(); ++i) {
        data.resources[i].score = 1 + i % 5;
    }
    sandbox::SandboxServer server(std::move(data));
    if (!server.listen()) {
        state.SkipWithError("the stand-in does not listen");
        return;
    }
    site::SiteSession session(*site::SiteAddresses::forSite(server.baseUrl()));
    const QList<core::BatchEntry> entries = bench::batchRows(server);
    core::RowGeneration how;
    how.comments = core::RowGeneration::Comments::Library;
    how.rating = core::RowGeneration::Rating::FromScore;
    how.libraryPath = library;
    comments::RandomSource random(5);
    int filled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        core::BatchList list;
        list.setEntries(entries);
        if (list.count() != Rows || QFile(library).size() < LibraryBytes * 9 / 10 ||
            bench::libraryComments(library) < 300'000) {
            state.SkipWithError("the batch or the library is not of the size measured");
            return;
        }
        state.ResumeTiming();
        if (bench::generateOnce(session, list, random, nullptr, how) != Rows) {
            state.SkipWithError("the generation failed");
            return;
        }
        // Alike comments repeat one another: after the first rows, a row is left empty and says
        // why. Else every row gets one.
        for (const core::BatchEntry& entry : list.entries()) {
            if (entry.comment.isEmpty() && (!alike || entry.ungenerated.isEmpty())) {
                state.SkipWithError("a row has no comment");
                return;
            }
        }
        filled = bench::rowsWithComments(list);
    }
    state.counters["rows"] = Rows;
    state.counters["withComment"] = filled;
    state.counters["libraryMB"] = static_cast<double>(QFile(library).size()) / (1024 * 1024);
}

} // namespace

BENCHMARK(rowsJournal)
    ->ArgNames({"rows", "journal"})
    ->ArgsProduct({{1000, 3000}, {0, 10'000, 100'000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(largeLibrary)
    ->ArgName("alike")
    ->Arg(0)
    ->Arg(1)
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
