#include "sandbox/SandboxState.h"
#include "sandbox/SandboxServer.h"
#include "site/CommentPost.h"
#include "site/SiteSession.h"

#include "tests/support/Printers.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace quillora::site;
using namespace quillora::sandbox;

namespace {

SandboxData twoResources() {
    SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    for (const char* id : {"4711", "4712"}) {
        SandboxResource r;
        r.id = QString::fromLatin1(id);
        r.owner = QStringLiteral("someone");
        r.title = QStringLiteral("资源") + r.id;
        r.type = QStringLiteral("zip文件");
        data.resources.append(r);
    }
    return data;
}

// One run of the stand-in: started on the state file, with a logged-in session.
struct StandIn {
    explicit StandIn(const QString& statePath)
        : server(twoResources()) {
        // The state is loaded before listen(), so the first request already meets the kept
        // comments. The session comes last because it needs the server's address and login cookie.
        // gtest's ASSERT macros return from the function and cannot be used in a constructor,
        // hence EXPECT_TRUE.
        damage = server.keepStateIn(statePath);
        EXPECT_TRUE(server.listen());
        session = std::make_unique<SiteSession>(*SiteAddresses::forSite(server.baseUrl()));
        session->cookieJar().insertCookie(server.sessionCookie());
    }

    PostOutcome post(const QString& id, const QString& comment) {
        BlockingRequest request = session->blockingRequest();
        return postComment(request, session->addresses(), id,
                           QStringLiteral("/detail/someone/") + id, comment, QStringLiteral("5"));
    }

    const SandboxResource& resource(const QString& id) const {
        for (const SandboxResource& r : server.data().resources) {
            if (r.id == id) {
                return r;
            }
        }
        // An unknown id fails the test but still needs something to refer to, so the first
        // resource is returned.
        ADD_FAILURE() << "no resource " << id.toStdString();
        return server.data().resources.first();
    }

    // Members are destroyed in reverse order, so the session goes before the server it talks to.
    SandboxServer server;
    std::unique_ptr<SiteSession> session;
    std::optional<QString> damage;
};

} // namespace

TEST(SandboxState, WhatOneStandInAcceptedTheNextStartsFrom) {
    QTemporaryDir folder;
    // The "demo" folder does not exist yet, so keeping the first comment has to create it as well.
    const QString path = folder.filePath(QStringLiteral("demo/site-state.json"));
    const QString comment = QStringLiteral("资源4711 的示例解压后能直接编译。");
    {
        StandIn first(path);
        EXPECT_EQ(first.damage, std::nullopt); // no file yet: nothing to say
        // Starting up writes nothing; the file appears with the first accepted comment.
        EXPECT_FALSE(QFile::exists(path));
        ASSERT_EQ(first.post(QStringLiteral("4711"), comment), PostOutcome::Posted);
    }
    StandIn next(path);
    EXPECT_EQ(next.damage, std::nullopt);
    const SandboxResource& rated = next.resource(QStringLiteral("4711"));
    EXPECT_EQ(rated.kind, BlockKind::Rated);
    ASSERT_FALSE(rated.comments.isEmpty());
    EXPECT_EQ(rated.comments.first().content, comment);
    EXPECT_EQ(rated.comments.first().user, QStringLiteral("tester"));
    EXPECT_EQ(next.resource(QStringLiteral("4712")).kind, BlockKind::Pending);
    // The site's rules hold across the restart: one comment a resource, and the minute.
    EXPECT_EQ(next.post(QStringLiteral("4711"), QStringLiteral("又一条")),
              PostOutcome::AlreadyCommented);
    // 4712 has no comment yet, so only the minute can refuse it. For 4711 above, the minute was
    // still running too, and AlreadyCommented shows which rule answers first.
    EXPECT_EQ(next.post(QStringLiteral("4712"), QStringLiteral("资源4712 也不错")),
              PostOutcome::TooSoon);
}

TEST(SandboxState, TheMinuteCountsFromTheKeptComment) {
    // secondsAgo is subtracted from the present: 10 lies inside the minute and 61 just past it,
    // while -30 puts the last comment half a minute into the future, which also counts as too
    // soon.
    const struct {
        qint64 secondsAgo;
        PostOutcome outcome;
    } cases[] = {
        {10, PostOutcome::TooSoon}, {-30, PostOutcome::TooSoon}, {61, PostOutcome::Posted}};
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        SandboxState kept;
        // The kept comment is on 4711 and the new one goes to 4712, so the rule of one comment a
        // resource cannot interfere.
        kept.posts.append(
            {QStringLiteral("4711"),
             {QStringLiteral("2026-01-01 10:00"), QStringLiteral("tester"), QStringLiteral("好")}});
        kept.lastAccepted = QDateTime::currentDateTimeUtc().addSecs(-c.secondsAgo);
        ASSERT_EQ(kept.write(path), std::nullopt);
        StandIn standIn(path);
        EXPECT_EQ(standIn.post(QStringLiteral("4712"), QStringLiteral("资源4712 的说明很全")),
                  c.outcome)
            << c.secondsAgo;
    }
}

TEST(SandboxState, ADamagedStateStartsAfreshAndIsWrittenOverByTheNextComment) {
    const QByteArray valid = [] {
        SandboxState state;
        state.posts.append(
            {QStringLiteral("4711"),
             {QStringLiteral("2026-01-01 10:00"), QStringLiteral("tester"), QStringLiteral("好")}});
        return state.toJson();
    }();
    // The rows run from bytes that are no JSON to well-formed JSON of the wrong shape. The last
    // one gives its length because its zero bytes would otherwise read as an empty string.
    const QByteArray damaged[] = {
        "not json at all",
        valid.left(valid.size() / 2), // cut off
        "[]",
        R"({"version":1})",
        R"({"version":9,"posts":[]})",
        R"({"version":1,"posts":[{"content":"x"}]})",
        R"({"version":1,"posts":[{"id":"4711"}]})",
        R"({"version":1,"posts":[],"lastAcceptedMs":"soon"})",
        QByteArray("\0\0\0", 3),
    };
    for (const QByteArray& bytes : damaged) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("state.json"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        {
            StandIn standIn(path);
            ASSERT_TRUE(standIn.damage.has_value()) << bytes.toStdString();
            EXPECT_TRUE(standIn.damage->contains(QStringLiteral("starting afresh")));
            EXPECT_TRUE(standIn.damage->contains(QStringLiteral("state.json")));
            const SandboxResource& fresh = standIn.resource(QStringLiteral("4711"));
            // Nothing of a damaged file is taken over, not even from the row whose post names
            // 4711.
            EXPECT_EQ(fresh.kind, BlockKind::Pending) << bytes.toStdString();
            EXPECT_TRUE(fresh.comments.isEmpty());
            EXPECT_EQ(standIn.post(QStringLiteral("4712"), QStringLiteral("资源4712 的说明很全")),
                      PostOutcome::Posted);
        }
        // The comment on 4712 replaced the damaged file, so this start has nothing to report and
        // finds that comment alone.
        StandIn next(path);
        EXPECT_EQ(next.damage, std::nullopt) << bytes.toStdString();
        EXPECT_EQ(next.resource(QStringLiteral("4711")).kind, BlockKind::Pending);
        EXPECT_EQ(next.resource(QStringLiteral("4712")).kind, BlockKind::Rated);
    }
}
