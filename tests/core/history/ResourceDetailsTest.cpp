/*
 * Checks the reading of resource detail pages against the sandbox server: how many reads run at
 * once, in what order waiting ones start, and what is kept. A request leaves a resource waiting or
 * reading, and the event loop then brings it to read or failed, so the tests look at the state
 * right after request() and again after qWaitFor. Requests counted on the server show whether a
 * page was really fetched or came from what was kept.
 */
#include "core/history/ResourceDetails.h"
#include "sandbox/SandboxHttp.h"
#include "tests/site/SandboxFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillora;
using namespace quillora::sandbox;
using core::ResourceDetail;
using State = core::ResourceDetail::State;

namespace {

// The number in each text is the index plus one, so a detail stored under the wrong link shows:
// links[2] must bring the comment of resource 3.
SandboxData sixResources() {
    SandboxData data = SandboxData::demo(6, 10);
    for (int i = 0; i < data.resources.size(); ++i) {
        SandboxResource& r = data.resources[i];
        r.description = QStringLiteral("<p>第 %1 章讲 <b>Qt 布局</b></p>").arg(i + 1);
        r.score = 4;
        r.comments = {{QStringLiteral("2024-01-02 10:00"), QStringLiteral("reader"),
                       QStringLiteral("第 %1 个资源的示例能直接跑").arg(i + 1)}};
    }
    return data;
}

} // namespace

class ResourceDetailsTest : public SandboxFixture {
protected:
    void SetUp() override {
        startSandbox(sixResources());
        details = std::make_unique<core::ResourceDetails>(*session);
        // The number of reads is sampled at each change, because a limit exceeded only for a
        // moment would not be seen once all reads have ended.
        QObject::connect(details.get(), &core::ResourceDetails::changed, details.get(), [this] {
            mostInFlight = std::max(mostInFlight, details->readsInFlight());
        });
        for (const SandboxResource& r : server->data().resources) {
            links.append(r.link());
        }
    }

    // Failed counts as ended too, so a wait on this stops when a read fails instead of running
    // into its timeout. The state has to be checked afterwards.
    bool allEnded() const {
        return std::all_of(links.cbegin(), links.cend(), [this](const QString& link) {
            const ResourceDetail* detail = details->detail(link);
            return detail != nullptr &&
                   (detail->state == State::Read || detail->state == State::Failed);
        });
    }

    // Only detail pages are counted, so other requests the session may make do not disturb the
    // numbers.
    qsizetype pageRequests() const {
        qsizetype n = 0;
        for (const auto& request : server->requests()) {
            n += request.path().startsWith("/detail/") ? 1 : 0;
        }
        return n;
    }

    // Built on the fixture's session. As a member of the derived class it is destroyed before the
    // members of the base class.
    std::unique_ptr<core::ResourceDetails> details;
    QStringList links;
    int mostInFlight = 0;
};

// Six resources asked for at once: four reads go, the others wait for one to end; each is read
// once, and asked for again it comes from what was kept.
TEST_F(ResourceDetailsTest, ReadsFourAtATimeAndKeepsWhatItRead) {
    for (const QString& link : links) {
        details->request(link);
    }
    // The event loop has not run since the requests, so no read can have ended: links 0 to 3 hold
    // the four places, and links 4 and 5 wait.
    EXPECT_EQ(details->readsInFlight(), core::ResourceDetails::MaxInFlight);
    EXPECT_EQ(details->detail(links[3])->state, State::Reading);
    EXPECT_EQ(details->detail(links[4])->state, State::Waiting);
    ASSERT_TRUE(QTest::qWaitFor([this] { return allEnded(); }, 10'000));
    EXPECT_EQ(mostInFlight, core::ResourceDetails::MaxInFlight);
    EXPECT_EQ(pageRequests(), 6);
    // Of those waiting, the one asked for last goes first.
    QStringList order;
    for (const auto& request : server->requests()) {
        if (request.path().startsWith("/detail/")) {
            order.append(QString::fromUtf8(request.path()));
        }
    }
    // The first four are left out because they run at the same time and may reach the server in
    // any order. After them links[5] goes before links[4], though it was asked for later.
    EXPECT_EQ(order.mid(4), (QStringList{links[5], links[4]}));
    const ResourceDetail* third = details->detail(links[2]);
    EXPECT_EQ(third->state, State::Read);
    EXPECT_EQ(third->score, 4);
    ASSERT_TRUE(third->description.has_value());
    EXPECT_TRUE(third->description->contains(QStringLiteral("Qt 布局")));
    ASSERT_EQ(third->comments.size(), 1);
    EXPECT_EQ(third->comments[0].content, QStringLiteral("第 3 个资源的示例能直接跑"));
    EXPECT_FALSE(third->typeWord.isEmpty());

    // Asking again for a resource already read starts nothing: no read is in flight and the server
    // still counts 6 requests.
    for (const QString& link : links) {
        details->request(link);
    }
    EXPECT_EQ(details->readsInFlight(), 0);
    EXPECT_EQ(pageRequests(), 6);

    // Forgotten (another member): read anew when asked again.
    details->clear();
    EXPECT_EQ(details->detail(links[0]), nullptr);
    details->request(links[0]);
    ASSERT_TRUE(QTest::qWaitFor([this] { return details->detail(links[0])->state == State::Read; },
                                10'000));
    EXPECT_EQ(pageRequests(), 7);
}

// A failed read says why and stays failed until it is tried again.
TEST_F(ResourceDetailsTest, AFailedReadIsKeptUntilRetried) {
    server->setFault(links[1], Fault::ServerError);
    details->request(links[1]);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return details->detail(links[1])->state == State::Failed; }, 10'000));
    EXPECT_FALSE(details->detail(links[1])->error.isEmpty());
    // A plain request does not repeat a failed read, so asking repeatedly cannot flood a failing
    // server. Only retry() below starts a second one.
    details->request(links[1]);
    EXPECT_EQ(details->readsInFlight(), 0);
    EXPECT_EQ(pageRequests(), 1);

    server->setFault(links[1], Fault::None);
    details->retry(links[1]);
    EXPECT_EQ(details->readsInFlight(), 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return details->detail(links[1])->state == State::Read; },
                                10'000));
    EXPECT_EQ(pageRequests(), 2);
}

// Reads under way when the session forgets everything end without a trace.
TEST_F(ResourceDetailsTest, ClearingEndsTheReadsUnderWay) {
    // The fault is set on the path that all the links begin with. The stalled reads stay in
    // flight, so clear() surely meets four running and two waiting.
    server->setFault(QStringLiteral("/detail/"), Fault::Stall);
    for (const QString& link : links) {
        details->request(link);
    }
    EXPECT_EQ(details->readsInFlight(), core::ResourceDetails::MaxInFlight);
    details->clear();
    EXPECT_EQ(details->readsInFlight(), 0);
    // Without this turn of the event loop, a late report that puts a forgotten entry back would go
    // unnoticed by the checks below.
    QCoreApplication::processEvents(); // the cancelled jobs report through the event loop
    for (const QString& link : links) {
        EXPECT_EQ(details->detail(link), nullptr);
    }
}
