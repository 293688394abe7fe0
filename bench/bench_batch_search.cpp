// The batch list's search over 3 000 and 30 000 rows, from the search to the painted answer: a
// first keystroke and its erasing back, beside a bare QTableView over a QStandardItemModel of the
// same rows whose QSortFilterProxyModel looks in names and comments.

#include "bench/ShownView.h"
#include "core/batch/BatchList.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

namespace {

using namespace quillora;
using bench::holdsRows;
using bench::paintAnswer;

// The digit is found only through the numbers in the texts below, so the matches lie scattered
// over the whole list instead of in one run of rows.
const QString SearchKey = QStringLiteral("7");
constexpr int SearchRole = Qt::UserRole;

QString nameOf(int i) {
    return QStringLiteral("资源名称 %1 的完整标题").arg(i);
}
// The number repeats every 37 rows and holds a 7 when it is 7, 17 or 27, which lets some rows
// match by their comment alone.
QString commentOf(int i) {
    return QStringLiteral("第%1章的例子能直接编译，附带脚本").arg(i % 37);
}

// The expected count comes from the texts themselves, independent of either list. A row matching
// in both texts counts once. Of the first 100 rows, 19 have a 7 in the name and rows 44, 54, 64,
// 81 and 91 only in the comment, so 24 match.
int matchingSearch(int rows) {
    int matching = 0;
    for (int i = 0; i < rows; ++i) {
        matching += nameOf(i).contains(SearchKey) || commentOf(i).contains(SearchKey) ? 1 : 0;
    }
    return matching;
}

// The program's own list, already shown and painted when the constructor returns, so the first
// layout stays out of the timings. The members' order matters: the model refers to the list and
// the view to the model, and they are destroyed in reverse.
struct ShownList {
    core::BatchList list;
    batch::BatchListModel model{list};
    batch::BatchListView view{model};

    explicit ShownList(int rows) {
        QList<core::BatchEntry> entries(rows);
        for (int i = 0; i < rows; ++i) {
            entries[i].number = QString::number(i + 1);
            entries[i].name = nameOf(i);
            entries[i].comment = commentOf(i);
            entries[i].rating = 4;
            entries[i].link = QStringLiteral("/detail/someone/%1").arg(10'000'000 + i);
            entries[i].resourceId = QString::number(10'000'000 + i);
        }
        list.setEntries(std::move(entries));
        view.resize(900, 560);
        view.show();
        paintAnswer(view);
    }
};

// The reference table with the same texts and window size as ShownList. The proxy type decides how
// a search is applied: by the stock fixed-string filter or in one layout change.
template <typename Proxy> struct BareOf {
    QStandardItemModel model;
    Proxy proxy;
    QTableView view;

    explicit BareOf(int rows)
        : model(rows, batch::BatchListModel::ColumnCount) {
        for (int i = 0; i < rows; ++i) {
            model.setItem(i, batch::BatchListModel::Number,
                          new QStandardItem(QString::number(i + 1)));
            auto* name = new QStandardItem(nameOf(i));
            // A proxy filters on one key column here, so the name's cell carries both texts under
            // a role of its own and still displays only the name. The line break keeps a search
            // from matching across the end of one and the start of the other.
            name->setData(nameOf(i) + u'\n' + commentOf(i), SearchRole);
            model.setItem(i, batch::BatchListModel::Name, name);
            model.setItem(i, batch::BatchListModel::Comment, new QStandardItem(commentOf(i)));
            model.setItem(i, batch::BatchListModel::Rating, new QStandardItem(QStringLiteral("4")));
        }
        proxy.setSourceModel(&model);
        proxy.setFilterRole(SearchRole);
        proxy.setFilterKeyColumn(batch::BatchListModel::Name);
        // Read by the stock proxy only; OneLayoutSearch ignores case by itself.
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.resize(900, 560);
        view.show();
        paintAnswer(view);
    }
};
using BareView = BareOf<QSortFilterProxyModel>;
using BareOneLayout = BareOf<bench::OneLayoutSearch>;

void batchSearchFirstKey(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ShownList shown(rows);
    const int matching = matchingSearch(rows);
    // The search filters in the view, so the model's row count and the view's shown count are
    // checked separately.
    if (!holdsRows(state, shown.model, rows, "before") || shown.view.shownRowCount() != rows) {
        state.SkipWithError("the list does not show every row");
        return;
    }
    for (auto _ : state) {
        shown.view.setSearchText(SearchKey);
        paintAnswer(shown.view);
        state.PauseTiming();
        // Taken before the search is emptied, since that brings every row back. The emptying is
        // untimed and makes each pass start from the full list.
        const bool right = shown.view.shownRowCount() == matching;
        shown.view.setSearchText(QString());
        paintAnswer(shown.view);
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("the search shows other rows");
            return;
        }
    }
}

void batchSearchEraseBack(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ShownList shown(rows);
    const int matching = matchingSearch(rows);
    for (auto _ : state) {
        // The clock stands still while the search is put back and checked, which leaves only the
        // erasing and its painting timed.
        state.PauseTiming();
        shown.view.setSearchText(SearchKey);
        paintAnswer(shown.view);
        if (shown.view.shownRowCount() != matching) {
            state.SkipWithError("the search shows other rows");
            return;
        }
        state.ResumeTiming();
        shown.view.setSearchText(QString());
        paintAnswer(shown.view);
    }
    if (shown.view.shownRowCount() != rows) {
        state.SkipWithError("the list does not show every row again");
    }
}

template <typename Bare> void bareBatchSearchFirstKey(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Bare bare(rows);
    bench::timeBareSearch(state, bare, SearchKey, rows, matchingSearch(rows));
}

template <typename Bare> void bareBatchSearchEraseBack(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    Bare bare(rows);
    bench::timeBareEraseBack(state, bare, SearchKey, rows, matchingSearch(rows));
}

} // namespace

// Each at 3 000 and 30 000 rows, ten times.
static void batchSizes(benchmark::internal::Benchmark* b) {
    // The argument arrives as state.range(0). With the iterations fixed, the library does not
    // repeat the costly set-up to find a count of its own.
    b->Arg(3'000)->Arg(30'000)->ArgName("rows")->Unit(benchmark::kMillisecond)->Iterations(10);
}

BENCHMARK(batchSearchFirstKey)->Apply(batchSizes);
BENCHMARK_TEMPLATE(bareBatchSearchFirstKey, BareView)->Apply(batchSizes);
BENCHMARK_TEMPLATE(bareBatchSearchFirstKey, BareOneLayout)->Apply(batchSizes);
BENCHMARK(batchSearchEraseBack)->Apply(batchSizes);
BENCHMARK_TEMPLATE(bareBatchSearchEraseBack, BareView)->Apply(batchSizes);
BENCHMARK_TEMPLATE(bareBatchSearchEraseBack, BareOneLayout)->Apply(batchSizes);

int main(int argc, char* argv[]) {
    // Set before QApplication is made, because it picks its platform plugin then; a platform
    // already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
