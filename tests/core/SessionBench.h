/*
 * Runs a real MemberSession over HTTP against a sandbox server, so that tests can post, fetch,
 * restart and run batches and then look at both sides. The constructor starts the server, points a
 * site session at it with the login cookie, opens the member's session and recognises the member.
 * Calls that take time spin the event loop until the session or engine has finished, or a time
 * limit passes. The batch bench borrows the session of a SessionBench, which therefore has to
 * outlive it.
 */
#pragma once

#include "core/MemberSession.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchRunner.h"
#include "sandbox/SandboxServer.h"
#include "site/SiteSession.h"

#include "comments/RandomSource.h"
#include "tests/support/FastClock.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

// A member's session against the site's stand-in, logged in, on a clock of the test's.
struct SessionBench {
    // The speed divides the minute, so it must be above zero: 1000 gives the server an interval of
    // 60 ms. A later clock.setSpeed() changes the clock alone; the server keeps the interval set
    // here.
    explicit SessionBench(int resources = 3, double speed = 1000)
        : clock(speed) {
        quillora::sandbox::SandboxData data;
        data.member = {QStringLiteral("tester"), QStringLiteral("10")};
        for (int i = 0; i < resources; ++i) {
            quillora::sandbox::SandboxResource r;
            // Ids run from 101, so three resources are 101, 102 and 103, and target(0) is 101.
            r.id = QString::number(101 + i);
            r.owner = QStringLiteral("someone");
            r.title = QStringLiteral("资源%1").arg(i + 1);
            r.type = QStringLiteral("zip文件");
            r.points = QStringLiteral("2");
            r.time = QStringLiteral("2019-05-01 10:00:00");
            r.count = QStringLiteral("1");
            data.resources.append(r);
        }
        server = std::make_unique<quillora::sandbox::SandboxServer>(std::move(data));
        // The server has to listen before its baseUrl() is used for the site session below.
        EXPECT_TRUE(server->listen());
        // The site's own minute at the clock's speed.
        server->setCommentInterval(std::chrono::milliseconds(static_cast<qint64>(60'000 / speed)));
        site = std::make_unique<quillora::site::SiteSession>(
            *quillora::site::SiteAddresses::forSite(server->baseUrl()));
        site->cookieJar().insertCookie(server->sessionCookie());
        open();
        member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    }

    // A new session on the same site, clock and kept files (a restart of the program).
    void open() {
        // Destroys the old session first. The assignment alone would build the new one while the
        // old still held the same files. The new session has no recognised member: the caller does
        // that when the test needs it.
        member.reset();
        member = std::make_unique<quillora::core::MemberSession>(
            *site, quillora::core::MemberSession::Options{
                       .lastCommentPath = files.filePath(QStringLiteral("last-comment.txt")),
                       .clock = &clock,
                       .journalFolder = files.path(),
                       .profileName = QStringLiteral("test")});
    }

    // True means only that the fetch came to an end within 10 seconds. A fetch that met a server
    // error returns true as well, so look at the history or at fetchFinished for the result.
    bool fetch() {
        member->fetchHistory();
        return QTest::qWaitFor([&] { return !member->fetching(); }, 10'000);
    }

    // The index is not checked: it must be below the number of resources given to the constructor.
    quillora::site::CommentTarget target(int i) const {
        const auto& r = server->data().resources[i];
        return {r.id, r.link(), r.title};
    }

    // Posts and waits for the answer as the session applied it.
    std::optional<quillora::site::PostOutcome>
    post(int i, const QString& comment = QStringLiteral("很有用的资源")) {
        std::optional<quillora::site::PostOutcome> outcome;
        QObject listening; // hears this post's answer only
        // Connected before the post is sent, so the answer cannot slip by. With `listening` as
        // context the connection ends on return, and a late answer never writes to the dead
        // `outcome`.
        QObject::connect(&member->poster(), &quillora::core::Poster::answered, &listening,
                         [&](const auto&, quillora::site::PostOutcome o) { outcome = o; });
        // Nothing is returned when the poster refuses the post itself. A timeout also gives
        // nothing, but it fails the test too.
        if (!member->poster().post(target(i), comment, QStringLiteral("5"))) {
            return std::nullopt;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10'000));
        return outcome;
    }

    // Counts what reached the server, so a post refused on this side does not show up here.
    qsizetype postsSent() const {
        qsizetype n = 0;
        for (const auto& request : server->requests()) {
            n += request.path().startsWith("/index.php/comment/post_comment") ? 1 : 0;
        }
        return n;
    }

    // The order matters: members are destroyed from the last to the first, so the session goes
    // before the site, server, clock and files it works with.
    QTemporaryDir files;
    FastClock clock;
    std::unique_ptr<quillora::sandbox::SandboxServer> server;
    std::unique_ptr<quillora::site::SiteSession> site;
    std::unique_ptr<quillora::core::MemberSession> member;
};

// A batch list of every resource of the stand-in, each with a comment and 4 stars, and the
// engine that posts it through the bench's session.
struct BatchBench {
    // The engine keeps to the session that exists now. After bench.open() that session is gone, so
    // a new BatchBench is needed.
    explicit BatchBench(SessionBench& bench, double timeScale = 1.0,
                        std::function<std::optional<QString>()> keep = {})
        : engine({.list = list,
                  .member = *bench.member,
                  .random = random,
                  .pacing = [] { return quillora::core::BatchPacing{}; },
                  .timeScale = timeScale,
                  .keep = std::move(keep)}) {
        QList<quillora::site::DownloadEntry> entries;
        for (const auto& r : bench.server->data().resources) {
            entries.append({r.title, r.type, r.time, r.count, r.points,
                            quillora::site::RatingStatus::Pending.toString(), r.link()});
        }
        list.setEntries(quillora::core::BatchList::entriesFrom(entries));
        for (int row = 0; row < list.count(); ++row) {
            list.setComment(row, QStringLiteral("第 %1 条评论，写得很清楚").arg(row + 1));
            list.setRating(row, 4);
        }
        QObject::connect(
            &engine, &quillora::core::BatchRunner::ended,
            [this](quillora::core::BatchRunEnding e, int s, int f, int u, const QString& why) {
                ending = e;
                tally = {s, f, u};
                error = why;
            });
    }

    bool run() {
        // Cleared so that a run that never ends is not mistaken for the one before. Rows keep
        // their states, so a second run goes on from them.
        ending.reset();
        engine.start();
        return QTest::qWaitFor([&] { return !engine.running(); }, 20'000);
    }

    // Each row's state, in the order of the list.
    QList<quillora::core::BatchState> states() const {
        QList<quillora::core::BatchState> result;
        for (const auto& entry : list.entries()) {
            result.append(entry.state);
        }
        return result;
    }

    quillora::core::BatchList list;
    // A fixed seed, so each run of the test draws the same numbers. Like the list, it is declared
    // before the engine, which is handed both when it is built.
    quillora::comments::RandomSource random{7};
    quillora::core::BatchRunner engine;
    std::optional<quillora::core::BatchRunEnding> ending;
    QString error;
    struct {
        int posted = 0;
        int failed = 0;
        int unknown = 0;
    } tally;
};
