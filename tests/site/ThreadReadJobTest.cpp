/*
 * Checks one job, the reading of a resource's comment thread, from the address it asks to the
 * decoded text or the error it ends with. The fixture's read() does the whole round: it starts the
 * job, waits until it has deleted itself and hands back the result it signalled. The tests then
 * look at that result and at the requests the sandbox server logged, so startSandbox() has to come
 * before read().
 */
#include "site/ThreadReadJob.h"
#include "site/CommentThreadReader.h"
#include "tests/site/SandboxFixture.h"

#include "tests/support/Printers.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillora::site;
using namespace quillora::sandbox;

class ThreadReadJobTest : public SandboxFixture {
protected:
    // The smallest site that will do: one resource with a score and two comments. The second
    // comment holds a percent sign with no hex digits after it, which has to come through the
    // decoding unchanged.
    static SandboxData oneResource() {
        SandboxData data;
        data.member = {QStringLiteral("tester"), QStringLiteral("1")};
        SandboxResource r;
        r.id = QStringLiteral("4711");
        r.owner = QStringLiteral("someone");
        r.title = QStringLiteral("示例资源");
        r.type = QStringLiteral("rar文件");
        r.score = 4;
        r.comments = {
            {QStringLiteral("2019-01-01 10:00"), QStringLiteral("甲"), QStringLiteral("好资源")},
            {QStringLiteral("2019-01-02 10:00"), QStringLiteral("乙"), QStringLiteral("100% 好")}};
        data.resources = {r};
        return data;
    }

    // Reads the thread of `resourceId` and waits for the job to finish and delete itself.
    ThreadRead read(const QString& resourceId) {
        QObject owner; // takes the job along should it not delete itself
        auto* job = new ThreadReadJob(*session, resourceId, &owner);
        EXPECT_EQ(job->resourceId(), resourceId);
        QPointer<ThreadReadJob> watched = job;
        QSignalSpy finished(job, &ThreadReadJob::finished);
        job->start();
        job->start();                   // once under way, nothing more is asked
        EXPECT_EQ(finished.count(), 0); // not from within start()
        // Waits for the deletion rather than the signal, so the count below would also show a
        // second signal sent before the job went. The limit is ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 10'000));
        EXPECT_EQ(finished.count(), 1);
        // The count above is checked with EXPECT because ASSERT cannot be used in a function that
        // returns a value. A missing signal therefore gets this far and yields a default result.
        return finished.isEmpty() ? ThreadRead{} : finished.first().first().value<ThreadRead>();
    }
};

TEST_F(ThreadReadJobTest, ReadsAndDecodesTheThreadAtItsStampedAddress) {
    startSandbox(oneResource());
    const ThreadRead done = read(QStringLiteral("4711"));
    ASSERT_TRUE(done.ok()) << done.error.value_or(QString()).toStdString();
    EXPECT_FALSE(done.cancelled);
    EXPECT_EQ(done.resourceId, QStringLiteral("4711"));
    // Also proves that the second start() in read() sent nothing.
    ASSERT_EQ(server->requests().size(), 1);
    // Matches, for example,
    // /index.php/comment/get_comment_data/4711/1?jsonpcallback=jsonp1700000000000&&t=1700000000000.
    // The double ampersand is part of the expected address, and the two stamps need not be equal.
    const QRegularExpression address(QStringLiteral(
        R"(^/index\.php/comment/get_comment_data/4711/1\?jsonpcallback=jsonp\d{13}&&t=\d{13}$)"));
    EXPECT_TRUE(address.match(QString::fromLatin1(server->requests().first().target)).hasMatch())
        << server->requests().first().target.toStdString();
    EXPECT_EQ(resourceScore(done.thread), 4);
    EXPECT_EQ(readSiteComments(done.thread),
              (QList<SiteComment>{{QStringLiteral("2019-01-01 10:00"), QStringLiteral("甲"),
                                   QStringLiteral("好资源")},
                                  {QStringLiteral("2019-01-02 10:00"), QStringLiteral("乙"),
                                   QStringLiteral("100% 好")}}));
}

// A thread that cannot be read says why, in the words of the exchange; nothing is decoded.
TEST_F(ThreadReadJobTest, AFailedReadSaysWhy) {
    const struct {
        const char* name;
        QString resourceId;
        Fault fault;
        // Left empty for the dropped connection: every text contains the empty string, so that
        // case asks only for some error.
        QString says; // part of the error
    } cases[] = {
        {"an address the site does not serve", QStringLiteral("1/../x"), Fault::None,
         QStringLiteral("HTTP 404")},
        {"a server error", QStringLiteral("4711"), Fault::ServerError, QStringLiteral("HTTP 500")},
        {"a dropped connection", QStringLiteral("4711"), Fault::Drop, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startSandbox(oneResource());
        // The path stops short of the resource id. With Fault::None the 404 comes from the odd id
        // alone.
        server->setFault(QStringLiteral("/index.php/comment/get_comment_data/"), c.fault);
        const ThreadRead done = read(c.resourceId);
        // Ends the test on a successful read, since the checks below dereference the error.
        ASSERT_FALSE(done.ok());
        EXPECT_FALSE(done.cancelled);
        EXPECT_FALSE(done.error->isEmpty());
        EXPECT_TRUE(done.error->contains(c.says)) << done.error->toStdString();
        EXPECT_TRUE(done.thread.isEmpty());
    }
}
