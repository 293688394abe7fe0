// The batch page's steps at size: 3 000 rows with comments and a journal of 100 000 comments.
// Each counts from the input until the list and its editor are painted with the answer:
// keeping a row's comment (Enter), removing a row (Delete), a post's aftermath (the journal takes
// the comment, the row reads 成功) and the count of failing rows the question before 开始评价
// asks for, once the rows were judged ahead and, for reference, on a list nobody judged yet; and
// how long the event loop is held at most while 开始评价 has a list nobody judged yet judged.

#include "bench/ShownView.h"
#include "comments/CommentIndex.h"
#include "core/batch/BatchList.h"
#include "gui/batch/BatchListEditor.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace quillora;
using bench::holdsRows;
using bench::paintAnswer;

constexpr int Rows = 3000;
constexpr int JournalSize = 100'000;

QString commentOf(int i) {
    static const QStringList parts = {QStringLiteral("第%1章的例题讲得很透"),
                                      QStringLiteral("在 VS20%1 下编译通过"),
                                      QStringLiteral("缺少 lib%1 目录下的 jar 包"),
                                      QStringLiteral("习题%1的答案有误"),
                                      QStringLiteral("适合刚入门的同学，第%1节可以跳过"),
                                      QStringLiteral("注释很详细，接口%1写得清楚")};
    return parts[i % parts.size()].arg(i % 97) + QStringLiteral("，") +
           parts[(i / 7) % parts.size()].arg(i % 89) + QStringLiteral("。");
}

const comments::CommentIndex& journal() {
    static const comments::ReviewCheck check;
    static comments::CommentIndex index = [] {
        comments::CommentIndex built(check.forms());
        for (int i = 0; i < JournalSize; ++i) {
            built.add(commentOf(i + 7), QString::number(900'000 + i),
                      QStringLiteral("资源%1").arg(i));
        }
        return built;
    }();
    return index;
}

QList<core::BatchEntry> rows() {
    QList<core::BatchEntry> entries(Rows);
    for (int i = 0; i < Rows; ++i) {
        entries[i].number = QString::number(i + 1);
        entries[i].name = QStringLiteral("资源名称 %1 的完整标题").arg(i);
        entries[i].comment = commentOf(i * 13 + 5);
        entries[i].rating = 4;
        entries[i].link = QStringLiteral("/detail/someone/%1").arg(10'000'000 + i);
        entries[i].resourceId = QString::number(10'000'000 + i);
    }
    return entries;
}

// The list and its editor side by side, shown, the rows judged ahead unless asked not to.
struct ShownBatch {
    core::BatchList list;
    comments::CommentIndex ownJournal{journal()};
    batch::BatchListModel model{list};
    QWidget page;
    batch::BatchListView* view = new batch::BatchListView(model, &page);
    batch::BatchListEditor* editor = new batch::BatchListEditor(model, *view, &page);

    explicit ShownBatch(bool judgeFirst = true) {
        auto* layout = new QHBoxLayout(&page);
        layout->addWidget(view, 3);
        layout->addWidget(editor, 2);
        list.setJournal(&ownJournal);
        list.setEntries(rows());
        page.resize(1100, 600);
        page.show();
        paintAnswer(page);
        if (judgeFirst) {
            QElapsedTimer waited;
            waited.start();
            while (list.judgedRows() < list.count() && waited.elapsed() < 60'000) {
                QCoreApplication::processEvents();
            }
        }
        view->selectRow(Rows / 2);
        paintAnswer(page);
    }

    bool sized(benchmark::State& state) const {
        if (ownJournal.size() != JournalSize) {
            state.SkipWithError("the journal does not hold 100 000 comments");
            return false;
        }
        return holdsRows(state, model, Rows, "before");
    }
};

void enterKeepsAComment(benchmark::State& state) {
    ShownBatch shown;
    if (!shown.sized(state)) {
        return;
    }
    auto* field = shown.editor->findChild<QPlainTextEdit*>(QStringLiteral("batchCommentEdit"));
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->setPlainText(commentOf(50'000 + turn++) + QStringLiteral("，补充了第二版的勘误"));
        paintAnswer(shown.page);
        state.ResumeTiming();
        shown.editor->saveRow();
        paintAnswer(shown.page);
    }
    holdsRows(state, shown.model, Rows, "after");
}
BENCHMARK(enterKeepsAComment)->Unit(benchmark::kMillisecond)->Iterations(20);

void deleteRemovesARow(benchmark::State& state) {
    ShownBatch shown;
    if (!shown.sized(state)) {
        return;
    }
    for (auto _ : state) {
        shown.list.remove(Rows / 2);
        paintAnswer(shown.page);
        state.PauseTiming();
        shown.list.append(rows().at(Rows / 2)); // back to its size
        paintAnswer(shown.page);
        state.ResumeTiming();
    }
    holdsRows(state, shown.model, Rows, "after");
}
BENCHMARK(deleteRemovesARow)->Unit(benchmark::kMillisecond)->Iterations(20);

void aPostsAftermath(benchmark::State& state) {
    ShownBatch shown;
    if (!shown.sized(state)) {
        return;
    }
    int row = 0;
    for (auto _ : state) {
        const core::BatchEntry& posted = shown.list.entry(row);
        shown.ownJournal.add(posted.comment, posted.resourceId, posted.name);
        shown.list.setJournal(&shown.ownJournal);
        shown.list.setState(row, core::BatchState::Posted);
        paintAnswer(shown.page);
        ++row;
    }
    holdsRows(state, shown.model, Rows, "after");
}
BENCHMARK(aPostsAftermath)->Unit(benchmark::kMillisecond)->Iterations(20);

void questionBeforeARun(benchmark::State& state, bool judgedAhead) {
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownBatch>(judgedAhead);
        if (!shown->sized(state)) {
            return;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(shown->list.failingRows());
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}
void questionWithRowsJudgedAhead(benchmark::State& state) {
    questionBeforeARun(state, true);
}
void questionWithNothingJudged(benchmark::State& state) {
    questionBeforeARun(state, false);
}
BENCHMARK(questionWithRowsJudgedAhead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(questionWithNothingJudged)->Unit(benchmark::kMillisecond)->Iterations(3);

// 开始评价 on a list nobody judged yet: 50 ms of checks at the click, the rest in slices. Timed:
// until every row is judged; the counter: the longest the event loop went without a turn.
void judgingTheRestBeforeTheQuestion(benchmark::State& state) {
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownBatch>(false);
        if (!shown->sized(state)) {
            return;
        }
        bool complete = false;
        QObject::connect(&shown->list, &core::BatchList::reviewCompleted, &shown->list,
                         [&complete] { complete = true; });
        QElapsedTimer sinceTurn;
        QTimer turns; // a turn of the event loop, as a click or a paint would get one
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, &turns, [&] {
            longestMs = std::max(longestMs, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.start();
        });
        state.ResumeTiming();
        sinceTurn.start();
        if (!shown->list.judgeWithin(std::chrono::milliseconds(50))) {
            shown->list.judgeRest();
        }
        turns.start();
        while (!complete) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        state.PauseTiming();
        if (shown->list.judgedRows() != Rows) {
            state.SkipWithError("not every row was judged");
        }
        shown.reset();
        state.ResumeTiming();
    }
    state.counters["longest_hold_ms"] = longestMs;
}
BENCHMARK(judgingTheRestBeforeTheQuestion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
