// The download list over 60 000 entries, from the input to the painted answer: the search's first
// keystroke and its erasing back, the pending filter both ways, a sort by 序号 and by 资源积分;
// each beside a bare QTableView over a QStandardItemModel of the same rows whose
// QSortFilterProxyModel does the same.

#include "bench/ShownView.h"
#include "core/MemberSession.h"
#include "gui/lists/DownloadListModel.h"
#include "gui/lists/DownloadListPage.h"
#include "site/SiteSession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace {

using namespace quillora;
using bench::holdsRows;
using bench::paintAnswer;
using lists::DownloadListModel;

// Times what a user waits for in a list of 60 000 rows: an input is sent, the view is painted, and
// the clock covers both. ShownPage sets up the real page and BareOf the plain Qt view, both from
// the entries history() makes, so that each pair of benchmarks works on the same rows. Steps that
// put the list back to its starting state run with the clock paused, and row counts are checked to
// show that the filter really took effect. The rebuild alone has no bare counterpart.
constexpr int EntryCount = 60'000;
// 15 000, exact because history() gives every fourth entry the pending status; it holds only while
// EntryCount is a multiple of 4.
constexpr int PendingCount = EntryCount / 4;
// The first keystroke of a search: the names holding a 7.
const QString SearchKey = QStringLiteral("7");

// The same entries on every call, since each field comes from the index alone. The benchmarks rely
// on this when they count matches in one copy and filter another.
site::DownloadEntries history() {
    site::DownloadEntries entries;
    entries.reserve(EntryCount);
    const QStringView statuses[] = {site::RatingStatus::Pending, site::RatingStatus::Rated,
                                    site::RatingStatus::TooEarly, site::RatingStatus::Deleted};
    for (int i = 0; i < EntryCount; ++i) {
        // Entry 65 has minute 05, count 2 and points 4 (455 modulo 11). The points take only 11
        // values, so a sort by them meets thousands of equal rows.
        entries.append({QStringLiteral("资源名称 %1 的完整标题").arg(i), QStringLiteral("zip文件"),
                        QStringLiteral("2019-03-01 12:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                        QString::number(i % 4 + 1), QString::number((i * 7) % 11),
                        statuses[i % 4].toString(),
                        QStringLiteral("/detail/someone/%1").arg(10'000'000 + i)});
    }
    return entries;
}

// Expected rows of a search for SearchKey, counted without the model under test. Of the numbers 0
// to 59 999, 6 × 9 × 9 × 9 × 9 = 39 366 have no 7, which leaves 20 634 matches. Only the name is
// looked at, as links hold sevens too.
int matchingSearch(const site::DownloadEntries& entries) {
    return static_cast<int>(
        std::count_if(entries.cbegin(), entries.cend(),
                      [](const site::DownloadEntry& e) { return e.name.contains(SearchKey); }));
}

// The page as the window holds it: built first, then the history fetched into it.
struct ShownPage {
    // The order of these members matters: the member session is built on the site session, the
    // page on both, and the two pointers below are looked up in the finished page. Destruction
    // runs the other way, so the page goes first.
    site::SiteSession siteSession{
        *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:1"))};
    core::MemberSession member{siteSession, {}};
    lists::DownloadListPage page{member, siteSession.addresses()};
    QTableView* list = page.findChild<QTableView*>(QStringLiteral("downloadList"));
    QLineEdit* search = page.findChild<QLineEdit*>(QStringLiteral("downloadSearchEdit"));

    // The first load and its painting happen here, ahead of any timed loop.
    ShownPage() {
        page.resize(900, 600);
        page.show();
        member.history().replace(history());
        paintAnswer(page);
    }

    // Looks a child up by its object name and type; the result is null when no child has both.
    template <typename T> T* find(const char* name) const {
        return page.findChild<T*>(QString::fromLatin1(name));
    }
    // Asks the view for its model at each call, so the rows counted are those the view has now.
    const QAbstractItemModel& shown() const { return *list->model(); }
};

// The bare reference: every cell an item, the numbers as numbers, no hidden column.
template <typename Proxy> struct BareOf {
    // Declared before the proxy and the view, which point to it, and so destroyed after them.
    QStandardItemModel model{0, DownloadListModel::ColumnCount};
    Proxy proxy;
    QTableView view;

    BareOf() {
        const site::DownloadEntries entries = history();
        // All rows are made at once, so that setItem below need not grow the model row by row.
        model.setRowCount(EntryCount);
        for (int row = 0; row < EntryCount; ++row) {
            const site::DownloadEntry& e = entries[row];
            // Stored as a number, the value sorts by size: 9 comes before 10, where text would put
            // "10" before "9".
            const auto number = [](qint64 value) {
                auto* item = new QStandardItem;
                item->setData(value, Qt::DisplayRole);
                return item;
            };
            model.setItem(row, DownloadListModel::Number, number(row + 1));
            model.setItem(row, DownloadListModel::Name, new QStandardItem(e.name));
            model.setItem(row, DownloadListModel::Type, new QStandardItem(e.type));
            model.setItem(row, DownloadListModel::Time, new QStandardItem(e.time));
            model.setItem(row, DownloadListModel::Count, number(e.count.toLongLong()));
            model.setItem(row, DownloadListModel::Points, number(e.points.toLongLong()));
            model.setItem(row, DownloadListModel::Status, new QStandardItem(e.status));
            model.setItem(row, DownloadListModel::Link, new QStandardItem(e.link));
        }
        // Attached only once the model is full, so the proxy does not follow 480 000 single cell
        // changes.
        proxy.setSourceModel(&model);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        proxy.setFilterKeyColumn(DownloadListModel::Name);
        view.setModel(&proxy);
        // Turning sorting on sorts at once by the header's current section, so the wanted order is
        // set after it.
        view.setSortingEnabled(true);
        view.sortByColumn(DownloadListModel::Number, Qt::AscendingOrder);
        view.resize(900, 560);
        view.show();
        paintAnswer(view);
    }
};
using BareView = BareOf<QSortFilterProxyModel>;
using BareOneLayout = BareOf<bench::OneLayoutSearch>;

// Times one key typed into an empty search field, up to the painted result. The check and the
// clearing of the field are left out of the time.
void searchFirstKey(benchmark::State& state) {
    ShownPage shown;
    const int matching = matchingSearch(shown.member.history().entries());
    if (!holdsRows(state, shown.shown(), EntryCount, "before")) {
        return;
    }
    for (auto _ : state) {
        bench::typeKey(*shown.search, Qt::Key_7, SearchKey);
        paintAnswer(shown.page);
        state.PauseTiming();
        const bool right = holdsRows(state, shown.shown(), matching, "after");
        // Without this the next key would make the text "77" and search an already filtered list.
        shown.search->clear();
        paintAnswer(shown.page);
        state.ResumeTiming();
        if (!right) {
            return;
        }
    }
}

// The reverse of searchFirstKey: the filtered list is set up with the clock paused, then the
// Backspace that brings all rows back is timed. One Backspace is enough because SearchKey is a
// single character.
void searchEraseBack(benchmark::State& state) {
    ShownPage shown;
    const int matching = matchingSearch(shown.member.history().entries());
    for (auto _ : state) {
        state.PauseTiming();
        shown.search->setText(SearchKey);
        paintAnswer(shown.page);
        if (!holdsRows(state, shown.shown(), matching, "before")) {
            return;
        }
        state.ResumeTiming();
        bench::typeKey(*shown.search, Qt::Key_Backspace);
        paintAnswer(shown.page);
    }
    // Checked once, after the loop, so it speaks for the last turn.
    holdsRows(state, shown.shown(), EntryCount, "after");
}

void pendingFilter(benchmark::State& state) {
    ShownPage shown;
    auto* all = shown.find<QRadioButton>("showAllButton");
    auto* pending = shown.find<QRadioButton>("showPendingButton");
    const bool toPending = state.range(0) == 1;
    for (auto _ : state) {
        // The opposite button is clicked first, since clicking a radio button that is already
        // checked changes nothing. With toPending at 1 a turn goes from 60 000 rows to 15 000,
        // with 0 from 15 000 to 60 000.
        state.PauseTiming();
        (toPending ? all : pending)->click();
        paintAnswer(shown.page);
        if (!holdsRows(state, shown.shown(), toPending ? EntryCount : PendingCount, "before")) {
            return;
        }
        state.ResumeTiming();
        (toPending ? pending : all)->click();
        paintAnswer(shown.page);
    }
    holdsRows(state, shown.shown(), toPending ? PendingCount : EntryCount, "after");
}

// Each click sorts the other way.
void sortByHeader(benchmark::State& state) {
    ShownPage shown;
    const int column = static_cast<int>(state.range(0));
    if (!holdsRows(state, shown.shown(), EntryCount, "before")) {
        return;
    }
    for (auto _ : state) {
        bench::clickSection(*shown.list->horizontalHeader(), column);
        paintAnswer(shown.page);
    }
    // A sort leaves the row count as it was, so the header's indicator is asked which column is
    // sorted.
    if (shown.list->horizontalHeader()->sortIndicatorSection() != column) {
        state.SkipWithError("the click did not sort");
    }
    holdsRows(state, shown.shown(), EntryCount, "after");
}

// Calls the page directly, with no input event. The entries stay the same, so no turn needs a
// reset.
void rebuild(benchmark::State& state) {
    ShownPage shown;
    for (auto _ : state) {
        shown.page.rebuildList();
        paintAnswer(shown.page);
    }
    holdsRows(state, shown.shown(), EntryCount, "after");
}

// The expected count comes from a fresh history, as Bare keeps no entries. It is worked out before
// the timing function is entered.
template <typename Bare> void bareSearchFirstKey(benchmark::State& state) {
    Bare bare;
    bench::timeBareSearch(state, bare, SearchKey, EntryCount, matchingSearch(history()));
}

template <typename Bare> void bareSearchEraseBack(benchmark::State& state) {
    Bare bare;
    bench::timeBareEraseBack(state, bare, SearchKey, EntryCount, matchingSearch(history()));
}

// The pending filter as a filter on the status column.
void barePendingFilter(benchmark::State& state) {
    BareView bare;
    // Replaces the name column that the constructor chose for searching.
    bare.proxy.setFilterKeyColumn(DownloadListModel::Status);
    const bool toPending = state.range(0) == 1;
    const QString pending = site::RatingStatus::Pending.toString();
    for (auto _ : state) {
        state.PauseTiming();
        // An empty filter string lets every row through, which stands for the "all" button of the
        // page.
        bare.proxy.setFilterFixedString(toPending ? QString() : pending);
        paintAnswer(bare.view);
        if (!holdsRows(state, bare.proxy, toPending ? EntryCount : PendingCount, "before")) {
            return;
        }
        state.ResumeTiming();
        bare.proxy.setFilterFixedString(toPending ? pending : QString());
        paintAnswer(bare.view);
    }
    holdsRows(state, bare.proxy, toPending ? PendingCount : EntryCount, "after");
}

// The view starts sorted ascending by number, so the first click on that column turns it to
// descending and later clicks alternate.
void bareSortByHeader(benchmark::State& state) {
    BareView bare;
    const int column = static_cast<int>(state.range(0));
    if (!holdsRows(state, bare.proxy, EntryCount, "before")) {
        return;
    }
    for (auto _ : state) {
        bench::clickSection(*bare.view.horizontalHeader(), column);
        paintAnswer(bare.view);
    }
    if (bare.view.horizontalHeader()->sortIndicatorSection() != column) {
        state.SkipWithError("the click did not sort");
    }
}

} // namespace

// The fixed count of 10 gives the page and its bare counterparts the same number of turns.
BENCHMARK(searchFirstKey)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(bareSearchFirstKey, BareView)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(bareSearchFirstKey, BareOneLayout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(searchEraseBack)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(bareSearchEraseBack, BareView)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_TEMPLATE(bareSearchEraseBack, BareOneLayout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(pendingFilter)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("toPending")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(barePendingFilter)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("toPending")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(sortByHeader)
    ->Arg(DownloadListModel::Number)
    ->Arg(DownloadListModel::Points)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(bareSortByHeader)
    ->Arg(DownloadListModel::Number)
    ->Arg(DownloadListModel::Points)
    ->ArgName("column")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(rebuild)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char* argv[]) {
    // Set before QApplication is constructed, which is when Qt picks its platform plugin. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Must exist before any benchmark runs, as each of them creates widgets.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
