// Processor time of the program while a batch run waits between two posts: the run's single-shot
// timer, with the event loop asleep until it fires, against a loop that runs the message pump and
// sleeps 1 ms per turn. Each waits for real in a window; the figure is given per minute.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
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
    const double perWait = used / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_60s_wait"] =
        perWait * 1000.0 * (60'000.0 / static_cast<double>(duration.count()));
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

} // namespace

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
