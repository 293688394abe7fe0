// Processor time of the program while a batch run waits between two posts: the run's single-shot
// timer, with the event loop asleep until it fires, against a loop that runs the message pump and
// sleeps 1 ms per turn; and the whole main window while a real batch run waits between two posts
// (its countdown in the tray, the status bar and the pages), beside a bare label that counts down.
// Each waits for real; the figure is
// given per minute.
#include "bench/BenchWindow.h"

#include "core/batch/BatchList.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRunControls.h"
#include "sandbox/SandboxServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

using namespace std::chrono_literals;

namespace {

double processSeconds() {
    // Processor time of the whole process, every thread included.
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Reports `used` seconds of processor over a wait of `duration`, scaled to a minute.
void reportPerMinute(benchmark::State& state, double used, std::chrono::milliseconds duration) {
    state.counters["cpu_ms_per_60s_wait"] =
        used * 1000.0 * (60'000.0 / static_cast<double>(duration.count()));
}

// Runs `wait` for `duration` and reports the processor time it used, scaled to a minute.
template <typename Wait> void measure(benchmark::State& state, Wait wait) {
    const std::chrono::milliseconds duration(state.range(0));
    QLabel window(QStringLiteral("等待中"));
    window.show();
    QApplication::processEvents();
    double used = 0;
    for (auto _ : state) {
        const double before = processSeconds();
        wait(duration);
        used += processSeconds() - before;
    }
    reportPerMinute(state, used / static_cast<double>(state.iterations()), duration);
}

void BM_TimerWait(benchmark::State& state) {
    measure(state, [&](std::chrono::milliseconds duration) {
        // The benchmark's own loop stands for the program's main loop.
        QEventLoop loop;
        QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

void BM_PumpAndSleep1ms(benchmark::State& state) {
    const bool stop = false;
    measure(state, [&](std::chrono::milliseconds d) {
        QElapsedTimer started;
        started.start();
        do {
            QApplication::processEvents();
            QThread::msleep(1);
        } while (!stop && started.elapsed() < d.count());
    });
}

// The floor of any countdown a window shows: a bare label of the window's first size whose text
// changes once a second, and nothing else in the program.
void BM_BareCountdown(benchmark::State& state) {
    const std::chrono::milliseconds duration(state.range(0));
    QLabel label;
    label.resize(800, 480);
    label.show();
    int seconds = 120;
    const auto tick = [&] {
        label.setText(QStringLiteral("下一条 %1 秒后").arg(seconds--));
    };
    tick();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, tick);
    timer.start(1000);
    quillora::bench::runEventsFor(2'000);
    for (auto _ : state) {
        const double before = processSeconds();
        quillora::bench::runEventsFor(static_cast<int>(duration.count()));
        reportPerMinute(state, processSeconds() - before, duration);
    }
}

// A main window logged in to the stand-in runs a batch of its pending downloads: the first post
// goes out at once, then the run waits the interval drawn between 70 and 120 seconds (the
// shortest the settings allow). Measured: `duration` of that wait, from 2 seconds into it.
void BM_WindowWait(benchmark::State& state) {
    using namespace quillora;
    const std::chrono::milliseconds duration(state.range(0));
    sandbox::SandboxServer server(sandbox::SandboxData::demo(20, 10));
    if (!server.listen()) {
        state.SkipWithError("the stand-in does not listen");
        return;
    }
    server.setCommentInterval(std::chrono::milliseconds(0));
    bench::applyProgramLook();
    bench::BenchWindow window(*site::SiteAddresses::forSite(server.baseUrl()),
                              {server.sessionCookie()});
    if (!window.waitForLogin() || !window.fetch()) {
        state.SkipWithError("the window did not log in and read the history");
        return;
    }
    auto* page = window.window().findChild<batch::BatchPage*>();
    window.find<QPushButton>("batchCommentButton")->click();
    core::BatchList& list = page->batchList();
    for (int row = 0; row < list.count(); ++row) {
        list.setComment(row, QStringLiteral("第 %1 份资料的例子很完整，照着步骤做一遍就跑通了，"
                                            "对理解原理很有帮助。")
                                 .arg(row + 1));
        list.setRating(row, 5);
    }
    for (auto _ : state) {
        bool waiting = false;
        QEventLoop untilWait;
        const auto connection =
            QObject::connect(&page->run(), &batch::BatchRunControls::waitStarted, &untilWait, [&] {
                waiting = true;
                untilWait.quit();
            });
        window.find<QPushButton>("startRatingButton")->click();
        // Rows the review pre-check would hold back go out all the same.
        if (auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            for (QAbstractButton* button : question->buttons()) {
                if (button->text().startsWith(QStringLiteral("全部发表"))) {
                    button->click();
                }
            }
        }
        QTimer::singleShot(30'000, &untilWait, &QEventLoop::quit);
        untilWait.exec();
        QObject::disconnect(connection);
        if (!waiting) {
            state.SkipWithError("the run did not wait");
            return;
        }
        // The post's aftermath (its journal entry, the kept list) is over.
        bench::runEventsFor(2'000);
        const double before = processSeconds();
        bench::runEventsFor(static_cast<int>(duration.count()));
        const double used = processSeconds() - before;
        page->run().stop();
        reportPerMinute(state, used, duration);
    }
}

} // namespace

BENCHMARK(BM_WindowWait)
    ->Arg(60'000)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCountdown)
    ->Arg(60'000)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerWait)
    ->Arg(5000)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PumpAndSleep1ms)
    ->Arg(5000)
    ->Iterations(1)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
