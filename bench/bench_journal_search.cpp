// 我的评论 over a journal of 100 000 comments, from the keystroke to the painted answer: the
// search's first keystroke and its erasing back, beside a bare QTableView over a
// QStandardItemModel of the same rows whose QSortFilterProxyModel looks in titles and comments.

#include "bench/ShownView.h"
#include "core/journal/CommentJournal.h"
#include "gui/window/CommentJournalDialog.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using namespace quillora;
using bench::holdsRows;
using bench::paintAnswer;

constexpr int EntryCount = 100'000;
// One character long, so that a single Backspace in the erase benchmarks empties the field again.
const QString SearchKey = QStringLiteral("7");
constexpr int SearchRole = Qt::UserRole;

QString titleOf(int i) {
    return QStringLiteral("资源%1").arg(i);
}
QString commentOf(int i) {
    // The numbers give matches the title lacks: entry 44 is titled 资源44, but 44 % 37 = 7 puts a 7
    // into its comment.
    return QStringLiteral("第%1章的例子能直接编译，附带脚本%2").arg(i % 37).arg(i % 101);
}

// A journal of EntryCount posted comments, written in one transaction beside an empty journal the
// program created, then read by it.
class FilledJournal {
public:
    // If a step fails, the constructor leaves m_journal null instead of reporting it; the
    // benchmarks notice through the row count they check.
    FilledJournal() {
        const QString path = m_folder.filePath(QStringLiteral("journal.sqlite"));
        {
            // The program's own class creates the table, and the scope closes the file before the
            // bulk insert opens it by another connection.
            core::CommentJournal created(path);
            if (created.open() || !created.isOpen()) {
                return;
            }
        }
        bool done = false;
        {
            // Kept in a scope of its own, since removeDatabase() requires that no database or
            // query object still uses the connection.
            QSqlDatabase database =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            database.setDatabaseName(path);
            if (database.open() && database.transaction()) {
                QSqlQuery query(database);
                query.prepare(
                    QStringLiteral("INSERT INTO comments (resource_id, title, stars, comment, "
                                   "time_ms, outcome) VALUES (?, ?, ?, ?, ?, ?)"));
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                done = true;
                for (int i = 0; i < EntryCount && done; ++i) {
                    query.addBindValue(QString::number(900'000 + i));
                    query.addBindValue(titleOf(i));
                    query.addBindValue(4);
                    query.addBindValue(commentOf(i));
                    // Entry 0 is the oldest and each later one is a minute younger, so the highest
                    // number is the newest comment.
                    query.addBindValue(now - qint64(EntryCount - i) * 60'000);
                    query.addBindValue(QStringLiteral("posted"));
                    done = query.exec();
                }
                done = done && database.commit();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        if (done) {
            // The journal is opened anew only after the commit, so it starts with all the rows in
            // place. A true result from open() means failure and drops it.
            m_journal = std::make_unique<core::CommentJournal>(path);
            if (m_journal->open()) {
                m_journal.reset();
            }
        }
    }

    const core::CommentJournal* journal() const { return m_journal.get(); }

private:
    // Declared before the journal, so it is destroyed after it: the database file is closed before
    // its folder is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<core::CommentJournal> m_journal;
};

// Works out the expected row count from the texts alone, without either search, so that it can
// check both the dialog and the bare views.
int matchingSearch() {
    int matching = 0;
    for (int i = 0; i < EntryCount; ++i) {
        matching += titleOf(i).contains(SearchKey) || commentOf(i).contains(SearchKey) ? 1 : 0;
    }
    return matching;
}

struct ShownDialog {
    // The order of the members matters: the dialog is given a pointer into `filled` and so must be
    // destroyed first, and `table` and `search` are looked up in a dialog that is already built.
    FilledJournal filled;
    window::CommentJournalDialog dialog;
    QTableView* table = dialog.findChild<QTableView*>(QStringLiteral("journalTable"));
    QLineEdit* search = dialog.findChild<QLineEdit*>(QStringLiteral("journalSearchEdit"));

    ShownDialog() {
        dialog.setJournal(filled.journal());
        dialog.show();
        paintAnswer(dialog);
    }
};

// The view is declared last and goes first, then the proxy, then the model, so none outlives what
// it reads from.
template <typename Proxy> struct BareOf {
    QStandardItemModel model{EntryCount, 5};
    Proxy proxy;
    QTableView view;

    BareOf() {
        const QDateTime now = QDateTime::currentDateTime();
        for (int row = 0; row < EntryCount; ++row) {
            // Row 0 shows entry 99 999 and the last row entry 0.
            const int i = EntryCount - 1 - row; // newest first
            model.setItem(row, 0,
                          new QStandardItem(now.addSecs(-60 * qint64(row))
                                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            auto* title = new QStandardItem(titleOf(i));
            // The proxy filters by one column, so the title's item carries title and comment
            // together under SearchRole. The newline between them keeps a search text from
            // matching across the seam.
            title->setData(titleOf(i) + u'\n' + commentOf(i), SearchRole);
            model.setItem(row, 1, title);
            model.setItem(row, 2, new QStandardItem(QStringLiteral("★★★★☆")));
            model.setItem(row, 3, new QStandardItem(commentOf(i)));
            model.setItem(row, 4, new QStandardItem(QStringLiteral("成功")));
        }
        // The proxy is attached once the model is full; earlier, it would have to handle a change
        // signal for each of the 500 000 items.
        proxy.setSourceModel(&model);
        proxy.setFilterRole(SearchRole);
        proxy.setFilterKeyColumn(1);
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        view.setModel(&proxy);
        view.resize(760, 440);
        view.show();
        paintAnswer(view);
    }
};
using BareView = BareOf<QSortFilterProxyModel>;
using BareOneLayout = BareOf<bench::OneLayoutSearch>;

void journalSearchFirstKey(benchmark::State& state) {
    ShownDialog shown;
    const int matching = matchingSearch();
    if (!holdsRows(state, *shown.table->model(), EntryCount, "before")) {
        return;
    }
    for (auto _ : state) {
        bench::typeKey(*shown.search, Qt::Key_7, SearchKey);
        paintAnswer(shown.dialog);
        state.PauseTiming();
        // The answer is checked before the field is cleared, because clearing brings all rows
        // back. Both happen untimed, and the return waits until the timing has resumed.
        const bool right = holdsRows(state, *shown.table->model(), matching, "after");
        shown.search->clear();
        paintAnswer(shown.dialog);
        state.ResumeTiming();
        if (!right) {
            return;
        }
    }
}

void journalSearchEraseBack(benchmark::State& state) {
    ShownDialog shown;
    const int matching = matchingSearch();
    for (auto _ : state) {
        state.PauseTiming();
        // The filtered state is set up and painted untimed, so that only the way back to the full
        // list is measured.
        shown.search->setText(SearchKey);
        paintAnswer(shown.dialog);
        if (!holdsRows(state, *shown.table->model(), matching, "before")) {
            return;
        }
        state.ResumeTiming();
        bench::typeKey(*shown.search, Qt::Key_Backspace);
        paintAnswer(shown.dialog);
    }
    // Checked once after the loop: the last Backspace must have brought back all entries.
    holdsRows(state, *shown.table->model(), EntryCount, "after");
}

// The same measurement for either proxy, QSortFilterProxyModel or OneLayoutSearch; `Bare` must
// offer what timeBareSearch() uses of it.
template <typename Bare> void bareJournalSearchFirstKey(benchmark::State& state) {
    Bare bare;
    bench::timeBareSearch(state, bare, SearchKey, EntryCount, matchingSearch());
}

template <typename Bare> void bareJournalSearchEraseBack(benchmark::State& state) {
    Bare bare;
    bench::timeBareEraseBack(state, bare, SearchKey, EntryCount, matchingSearch());
}

} // namespace

// With a fixed iteration count the library calls the function once. Left to find the count itself,
// it would call it repeatedly and fill the 100 000 rows anew each time.
BENCHMARK(journalSearchFirstKey)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(bareJournalSearchFirstKey, BareView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(bareJournalSearchFirstKey, BareOneLayout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(journalSearchEraseBack)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(bareJournalSearchEraseBack, BareView)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_TEMPLATE(bareJournalSearchEraseBack, BareOneLayout)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char* argv[]) {
    // Qt chooses its platform plugin when QApplication is constructed, so the variable has to be
    // set before. A value from the environment is kept, for instance to watch the run on a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
