// The download list over 10 000 entries: a rebuild, each filter switch and the sort, beside
// the row-by-row rebuild with a message pump after every row that they replace.

#include "core/MemberSession.h"
#include "gui/lists/DownloadListPage.h"
#include "site/SiteSession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <memory>

namespace {

using namespace quillora;

constexpr int EntryCount = 10'000;

site::DownloadEntries history() {
    site::DownloadEntries entries;
    entries.reserve(EntryCount);
    const QStringView statuses[] = {site::RatingStatus::Pending, site::RatingStatus::Rated,
                                    site::RatingStatus::TooEarly, site::RatingStatus::Deleted};
    for (int i = 0; i < EntryCount; ++i) {
        entries.append({QStringLiteral("资源名称 %1 的完整标题").arg(i), QStringLiteral("zip文件"),
                        QStringLiteral("2019-03-01 12:00:00"), QString::number(i % 4 + 1),
                        QString::number((i * 7) % 11), statuses[i % 4].toString(),
                        QStringLiteral("/detail/someone/%1").arg(10'000'000 + i)});
    }
    return entries;
}

struct ShownPage {
    site::SiteSession siteSession{
        *site::SiteAddresses::forSite(QStringLiteral("http://127.0.0.1:1"))};
    core::MemberSession member{siteSession, {}};
    std::unique_ptr<lists::DownloadListPage> page;

    ShownPage() {
        member.history().replace(history());
        page = std::make_unique<lists::DownloadListPage>(member, siteSession.addresses());
        page->resize(720, 440);
        page->show();
        QCoreApplication::processEvents();
    }

    template <typename T> T* find(const char* name) const {
        return page->findChild<T*>(QString::fromLatin1(name));
    }
};

void rebuild(benchmark::State& state) {
    ShownPage shown;
    for (auto _ : state) {
        shown.page->rebuildList();
        QCoreApplication::processEvents(); // the view takes the new rows
    }
}

void filterSwitch(benchmark::State& state) {
    ShownPage shown;
    auto* all = shown.find<QRadioButton>("showAllButton");
    auto* pending = shown.find<QRadioButton>("showPendingButton");
    bool showPending = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        (showPending ? all : pending)->click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        (showPending ? pending : all)->click();
        QCoreApplication::processEvents();
    }
}

void sortByPoints(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownPage>();
        auto* sort = shown->find<QPushButton>("sortByPointsButton");
        state.ResumeTiming();
        sort->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        shown.reset();
        state.ResumeTiming();
    }
}

// The baseline: rows appended one by one, the message pump run after each.
void rowByRowWithPump(benchmark::State& state) {
    const site::DownloadEntries entries = history();
    QStandardItemModel model(0, 8);
    QTableView view;
    view.setModel(&model);
    view.resize(720, 400);
    view.show();
    for (auto _ : state) {
        model.removeRows(0, model.rowCount());
        for (const site::DownloadEntry& e : entries) {
            model.appendRow({new QStandardItem(QString::number(model.rowCount() + 1)),
                             new QStandardItem(e.name), new QStandardItem(e.type),
                             new QStandardItem(e.time), new QStandardItem(e.count),
                             new QStandardItem(e.points), new QStandardItem(e.status),
                             new QStandardItem(e.link)});
            QCoreApplication::processEvents();
        }
    }
}

} // namespace

BENCHMARK(rebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(filterSwitch)->Arg(1)->Arg(0)->ArgName("toPending")->Unit(benchmark::kMillisecond);
BENCHMARK(sortByPoints)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(rowByRowWithPump)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
