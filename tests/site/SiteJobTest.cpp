/*
 * Runs four kinds of site job against the sandbox server and holds them to one contract: finished
 * comes once, from the event loop, and the job then deletes itself. Each table row names the path
 * to stall, starts its job and checks the result type, while watch() reduces the job to a pointer,
 * a signal spy and a cancel function. The test therefore needs no concrete job type. Every row
 * runs twice, first cancelled in mid-request and then left to finish.
 */
#include "site/HistoryFetchJob.h"
#include "site/ResourceReadJob.h"
#include "site/SiteReply.h"
#include "site/ThreadReadJob.h"
#include "tests/site/SandboxFixture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace quillora::site;
using namespace quillora::sandbox;

namespace {

// One job under way, seen through what every kind of job shares.
struct WatchedJob {
    // Turns null when the job is destroyed, which is how the test sees the deletion.
    QPointer<QObject> job;
    // On the heap because a spy cannot be copied, while this struct is returned by value. It keeps
    // the recorded arguments after the job is gone.
    std::unique_ptr<QSignalSpy> finished;
    std::function<void()> cancel;
};

// Has to be called before control returns to the event loop, or the spy could miss the signal.
template <typename Job> WatchedJob watch(Job* job) {
    WatchedJob watched;
    watched.job = job;
    watched.finished = std::make_unique<QSignalSpy>(job, &Job::finished);
    // Guarded, so that calling cancel after the job has deleted itself does nothing instead of
    // touching freed memory.
    watched.cancel = [job = QPointer<Job>(job)] {
        if (job) {
            job->cancel();
        }
    };
    // A receiver that cancels the job it is told has finished changes nothing.
    QObject::connect(job, &Job::finished, job, &Job::cancel);
    return watched;
}

struct JobKind {
    const char* name;
    // What the job asks first: stalled, it keeps the job under way.
    std::function<QString(const SandboxData&)> firstPath;
    std::function<WatchedJob(SiteSession&, const SandboxData&, QObject& owner)> start;
    // Given the first argument of the job's finished signal, still wrapped in its QVariant.
    std::function<void(const QVariant& result, bool cancelled)> expectResult;
};

const std::vector<JobKind>& jobKinds() {
    static const std::vector<JobKind> kinds = {
        {"SiteReply", [](const SandboxData&) { return QStringLiteral("/my"); },
         [](SiteSession& session, const SandboxData&, QObject& owner) {
             // There is no start() here: get() hands back a reply already under way. Watching it
             // afterwards loses nothing, since finished may not come before the event loop runs.
             return watch(session.get(session.addresses().personalPage(), {}, &owner));
         },
         [](const QVariant& result, bool cancelled) {
             const auto answer = result.value<SiteAnswer>();
             EXPECT_EQ(answer.cancelled, cancelled);
             // A cancelled answer counts as failed too, so both flags follow the same expectation.
             EXPECT_EQ(answer.failed(), cancelled);
             if (cancelled) {
                 EXPECT_EQ(answer.error.value_or(QString()), QStringLiteral("请求已取消"));
                 EXPECT_TRUE(answer.mayHaveReachedSite); // the request had gone out
             } else {
                 EXPECT_EQ(answer.status, 200);
             }
         }},
        {"ResourceReadJob", [](const SandboxData& data) { return data.resources.first().link(); },
         [](SiteSession& session, const SandboxData& data, QObject& owner) {
             // Reads the same link that firstPath names, so the stall hits this very request.
             auto* job = new ResourceReadJob(session, data.resources.first().link(), &owner);
             WatchedJob watched = watch(job);
             job->start();
             return watched;
         },
         [](const QVariant& result, bool cancelled) {
             const auto read = result.value<ResourceRead>();
             EXPECT_EQ(read.cancelled, cancelled);
             EXPECT_EQ(read.ok(), !cancelled);
             EXPECT_EQ(read.page.has_value(), !cancelled);
         }},
        {"ThreadReadJob",
         [](const SandboxData&) { return QStringLiteral("/index.php/comment/get_comment_data/"); },
         [](SiteSession& session, const SandboxData& data, QObject& owner) {
             auto* job = new ThreadReadJob(session, data.resources.first().id, &owner);
             WatchedJob watched = watch(job);
             job->start();
             return watched;
         },
         [](const QVariant& result, bool cancelled) {
             const auto read = result.value<ThreadRead>();
             EXPECT_EQ(read.cancelled, cancelled);
             EXPECT_EQ(read.ok(), !cancelled);
             if (cancelled) {
                 EXPECT_EQ(read.error.value_or(QString()), QStringLiteral("请求已取消"));
             }
         }},
        {"HistoryFetchJob", [](const SandboxData&) { return QStringLiteral("/my/downloads"); },
         [](SiteSession& session, const SandboxData&, QObject& owner) {
             auto* job = new HistoryFetchJob(session, HistoryFetchJob::DefaultMaxInFlight, &owner);
             WatchedJob watched = watch(job);
             job->start();
             return watched;
         },
         [](const QVariant& result, bool cancelled) {
             const auto fetched = result.value<HistoryFetchResult>();
             EXPECT_EQ(fetched.cancelled, cancelled);
             // Holds in both runs: this job reports a cancel through its flag alone, where
             // SiteReply and ThreadReadJob also give an error text.
             EXPECT_FALSE(fetched.error.has_value());
         }},
    };
    return kinds;
}

} // namespace

class SiteJobTest : public SandboxFixture {};

TEST_F(SiteJobTest, FinishesOnceFromTheEventLoopAndDeletesItself) {
    for (const JobKind& kind : jobKinds()) {
        for (const bool cancelled : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (cancelled ? " cancelled" : " finished"));
            startSandbox(SandboxData::demo(3, 10));
            if (cancelled) {
                // Set before the job starts, so that its first request already meets the stall.
                server->setFault(kind.firstPath(server->data()), Fault::Stall);
            }
            QObject owner; // takes the job along should it not delete itself
            WatchedJob watched = kind.start(*session, server->data(), owner);
            EXPECT_EQ(watched.finished->count(), 0); // not from within start()
            if (cancelled) {
                // The cancel must strike a request the server has received. Without this wait it
                // could come before anything was sent, and the SiteReply row expects
                // mayHaveReachedSite to be true.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !server->requests().isEmpty(); }));
                ASSERT_EQ(watched.finished->count(), 0); // stalled: still under way
                watched.cancel();
                // Repeated on purpose: a second cancel must not lead to a second finished signal.
                watched.cancel();
                EXPECT_EQ(watched.finished->count(), 0); // not from within cancel()
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return watched.finished->count() > 0; }));
            EXPECT_TRUE(QTest::qWaitFor([&] { return watched.job.isNull(); }));
            // Deleted: nothing can follow.
            ASSERT_EQ(watched.finished->count(), 1);
            // The outer first() is the one emission, the inner one its first argument. The count
            // asserted above keeps both from reading an empty list.
            kind.expectResult(watched.finished->first().first(), cancelled);
        }
    }
}
