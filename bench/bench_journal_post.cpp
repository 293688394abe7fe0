// One post through the member's session with a comment journal of 1 000, 10 000 and 100 000
// entries, against the in-process stand-in: the processor time a post costs, and the longest
// single step of the event loop while it goes out and its answer is applied (what would hold up a
// window's thread).
#include "core/MemberSession.h"
#include "core/journal/CommentJournal.h"
#include "core/posting/SessionClock.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"
#include "tests/support/FastClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace quillora;

namespace {

// The processor time of this thread (RUSAGE_THREAD) or of the whole process (RUSAGE_SELF).
double processorSeconds(int who) {
    rusage used{};
    getrusage(who, &used);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    // User and system time are added up, so the kernel's work for file and socket calls counts
    // along with the program's own computing.
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// Times every event the loop delivers from the outside (nested deliveries belong to it), in real
// time and in the thread's processor time (which other programs on the machine do not stretch).
class TimedApplication final : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        // An event handler that sends an event or runs a loop of its own comes back into notify()
        // with m_depth at 1. Such a call is passed on unmeasured, because the outer call's timer
        // already covers it; measuring both would not change the maximum.
        if (m_depth > 0) {
            return QCoreApplication::notify(receiver, event);
        }
        ++m_depth;
        QElapsedTimer timer;
        timer.start();
        const double processorBefore = processorSeconds(RUSAGE_THREAD);
        const bool done = QCoreApplication::notify(receiver, event);
        // Real time and processor time keep their own maxima, so the two may come from different
        // events.
        m_longest = std::max(m_longest, timer.nsecsElapsed());
        m_longestProcessor =
            std::max(m_longestProcessor, processorSeconds(RUSAGE_THREAD) - processorBefore);
        --m_depth;
        return done;
    }

    // Called after the untimed wait before each post, so that events of the setup and of the wait
    // do not enter the post's figures.
    void resetLongest() {
        m_longest = 0;
        m_longestProcessor = 0;
    }
    double longestMs() const { return double(m_longest) / 1e6; }
    double longestProcessorMs() const { return m_longestProcessor * 1000; }

private:
    int m_depth = 0;
    qint64 m_longest = 0;
    double m_longestProcessor = 0;
};

// A journal of `entries` posted comments (each its own, under its own resource), written in one
// transaction beside an empty journal the program created.
bool fillJournal(const QString& path, int entries) {
    {
        // CommentJournal creates the file and its table itself, so the rows below go into the
        // schema the program uses. The scope closes this journal before the second connection
        // writes to the file. A true result from open() is taken as failure.
        core::CommentJournal journal(path);
        if (journal.open() || !journal.isOpen()) {
            return false;
        }
    }
    bool done = false;
    {
        // The connection has its own name so that it leaves Qt's other connections alone. Database
        // and query live in this inner scope because removeDatabase() below may run only once no
        // handle uses the connection.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        database.setDatabaseName(path);
        // Without the transaction SQLite would commit each INSERT by itself, which for 100 000
        // rows takes far longer than the measurement.
        if (database.open() && database.transaction()) {
            QSqlQuery query(database);
            query.prepare(QStringLiteral("INSERT INTO comments (resource_id, title, stars, "
                                         "comment, time_ms, outcome) VALUES (?, ?, ?, ?, ?, ?)"));
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            done = true;
            for (int i = 0; i < entries && done; ++i) {
                // Resource ids run from 900000 up to 999999 at 100 000 entries, so no two rows
                // share one.
                query.addBindValue(QString::number(900'000 + i));
                query.addBindValue(QStringLiteral("资源%1").arg(i));
                query.addBindValue(4);
                query.addBindValue(QStringLiteral("第%1号资源的第%2章例子能直接编译，附带脚本%3")
                                       .arg(i)
                                       .arg(i % 37)
                                       .arg(i % 101));
                // The rows lie a minute apart, oldest first: of 1 000 entries the first is dated 1
                // 000 minutes back and the last one minute back, so none lies in the future.
                query.addBindValue(now - qint64(entries - i) * 60'000);
                query.addBindValue(QStringLiteral("posted"));
                done = query.exec();
            }
            // Commits only if every insert went through. `done` stays false as well when the
            // database does not open or the transaction does not start.
            done = done && database.commit();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return done;
}

void postWithJournal(benchmark::State& state) {
    // The cast holds because main() creates a TimedApplication; with a plain QCoreApplication it
    // would be undefined behaviour.
    auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
    const int entries = static_cast<int>(state.range(0));
    // Each iteration uses up one resource, so Posts must be at least the number of iterations
    // registered below, which is 10.
    constexpr int Posts = 20;
    sandbox::SandboxData data = sandbox::SandboxData::demo(Posts, 20);
    // Every resource is made pending, whatever kind the demo gave it, so that each one in turn can
    // take a post.
    for (sandbox::SandboxResource& r : data.resources) {
        r.kind = sandbox::BlockKind::Pending;
    }
    sandbox::SandboxServer server(std::move(data));
    if (!server.listen()) {
        state.SkipWithError("the stand-in does not listen");
        return;
    }
    server.setCommentInterval(std::chrono::milliseconds(0));
    site::SiteSession site(*site::SiteAddresses::forSite(server.baseUrl()));
    site.cookieJar().insertCookie(server.sessionCookie());
    QTemporaryDir folder;
    const QString member = server.data().member.name;
    // The journal has to be filled before the session exists, and under the path the session will
    // look for: the same folder, profile name and member name as given to it below. If one
    // differs, the session finds another journal and the count check after recognise() stops the
    // run.
    if (!fillJournal(core::CommentJournal::pathFor(folder.path(), QStringLiteral("bench"), member),
                     entries)) {
        state.SkipWithError("the journal could not be filled");
        return;
    }
    FastClock clock(1000); // the site's minute passes in 60 ms
    core::MemberSession session(site, {.lastCommentPath = folder.filePath(QStringLiteral("last")),
                                       .clock = &clock,
                                       .journalFolder = folder.path(),
                                       .profileName = QStringLiteral("bench")});
    // The member's name is part of the journal's path, so the session can have the right journal
    // only after this call.
    session.account().recognise(member, QStringLiteral("10"));
    if (session.journal() == nullptr || session.journal()->entries().size() != entries) {
        state.SkipWithError("the journal did not open");
        return;
    }
    int next = 0;
    double longest = 0;
    double longestProcessor = 0;
    double spent = 0;
    for (auto _ : state) {
        if (next == Posts) {
            state.SkipWithError("more posts than resources");
            return;
        }
        // `next` is already raised when the comment is written, so the first post speaks of
        // chapter 1 and each post has a text of its own.
        const auto& r = server.data().resources[next++];
        // The minute since the post before passes untimed.
        state.PauseTiming();
        QEventLoop wait;
        // 70 ms covers the 60 ms that the clock needs for a minute, with 10 ms to spare.
        QTimer::singleShot(70, &wait, &QEventLoop::quit);
        wait.exec();
        app->resetLongest();
        const double before = processorSeconds(RUSAGE_SELF);
        state.ResumeTiming();
        QEventLoop loop;
        std::optional<site::PostOutcome> outcome;
        QObject::connect(&session.poster(), &core::Poster::answered, &loop,
                         [&](const auto&, site::PostOutcome answered) {
                             outcome = answered;
                             loop.quit();
                         });
        // The post starts from a timer event rather than by a direct call, so that post() itself
        // runs inside notify() and counts as a step of the loop. A direct call would escape the
        // measurement.
        QTimer::singleShot(0, &loop, [&] {
            if (!session.poster().post({r.id, r.link(), r.title},
                                       QStringLiteral("第%1章的例子能直接编译运行").arg(next),
                                       QStringLiteral("5"))) {
                // A refused post brings no answer, so the loop must be left here or it would wait
                // forever. `outcome` then stays empty, which compares unequal to Posted and ends
                // the run below.
                loop.quit();
            }
        });
        loop.exec();
        state.PauseTiming();
        spent += processorSeconds(RUSAGE_SELF) - before;
        longest = std::max(longest, app->longestMs());
        longestProcessor = std::max(longestProcessor, app->longestProcessorMs());
        state.ResumeTiming();
        if (outcome != site::PostOutcome::Posted) {
            state.SkipWithError("the post did not go in");
            return;
        }
    }
    state.counters["journal"] = entries;
    // The processor time is a mean over the posts, while the two longest steps are the maximum
    // over all of them.
    state.counters["cpu_ms_per_post"] = spent * 1000 / double(state.iterations());
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_step_cpu_ms"] = longestProcessor;
}

} // namespace

BENCHMARK(postWithJournal)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
