#include "site/ResourcePageReader.h"
#include "tests/core/SessionBench.h"

#include "core/journal/CommentJournal.h"
#include "tests/support/Printers.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace quillora;
using core::BatchState;
using site::PostOutcome;
using States = QList<BatchState>;

namespace {

// What the journal says of the newest comment on `resourceId`, as a later program reads it: its
// outcome's key in the file; none without an entry.
std::optional<QString> journalled(const SessionBench& b, const QString& resourceId) {
    core::CommentJournal journal(core::CommentJournal::pathFor(
        b.files.path(), QStringLiteral("test"), QStringLiteral("tester")));
    EXPECT_EQ(journal.open(), std::nullopt);
    for (const core::JournalEntry& entry : journal.entries()) {
        if (entry.resourceId == resourceId) {
            return core::journalOutcomeKey(entry.outcome);
        }
    }
    return std::nullopt;
}

} // namespace

// Answers cut off after the site stored the comments: none is a failure, so six of them do not
// end the run as five failures would; they are told apart in the tally, and the history read
// after the run finds them rated.
TEST(BatchRunner, UnknownOutcomesAreNoFailuresAndAreCheckedAgainstTheHistory) {
    SessionBench b(6, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0005);
    b.server->setFault(QStringLiteral("/index.php/comment/post_comment"),
                       sandbox::Fault::CutOffMidBody);
    int unknownAnswers = 0;
    QObject::connect(&batch.engine, &core::BatchRunner::rowAnswered, [&](int, PostOutcome outcome) {
        unknownAnswers += outcome == PostOutcome::Unknown ? 1 : 0;
    });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(unknownAnswers, 6);
    EXPECT_EQ(batch.ending, core::BatchRunEnding::Completed);
    EXPECT_EQ(batch.tally.failed, 0);
    EXPECT_EQ(batch.tally.unknown, 0); // every one of them found rated
    EXPECT_EQ(batch.tally.posted, 6);
    for (const core::BatchEntry& row : batch.list.entries()) {
        EXPECT_EQ(row.state, core::BatchState::Posted) << row.name.toStdString();
        EXPECT_TRUE(b.member->history().isRated(row.link));
        // The journal learned it too.
        EXPECT_EQ(journalled(b, row.resourceId), QStringLiteral("posted"));
    }
    EXPECT_EQ(b.postsSent(), 6);
}

// The run's own waits may be shortened, the site's minute never: with the waits a
// ten-thousandth of their length, every post still comes a whole minute after the one before,
// and the site refuses none. Every countdown shown is the pacer's.
TEST(BatchRunner, AShortenedRunStillKeepsTheSitesMinute) {
    SessionBench b(3, 60); // the minute lasts a second here; the stand-in counts the same
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0001);
    QList<std::chrono::milliseconds> waits;
    QObject::connect(&batch.engine, &core::BatchRunner::waitStarted,
                     [&](std::chrono::milliseconds span, bool, bool) {
                         waits.append(span);
                         EXPECT_EQ(batch.engine.progress().secondsToNext,
                                   b.member->pacer().secondsLeft());
                     });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, core::BatchRunEnding::Completed);
    EXPECT_EQ(batch.tally.posted, 3);
    ASSERT_EQ(waits.size(), 2);
    for (const auto wait : waits) {
        EXPECT_GE(wait, std::chrono::seconds(55)); // the site's minute, not the scaled 70 s
    }
}

// A run started while the login is known to be gone posts nothing and says so.
TEST(BatchRunner, ARunWithoutALoginPostsNothing) {
    SessionBench b(2, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b);
    b.member->account().expire();
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, core::BatchRunEnding::LoginExpired);
    EXPECT_EQ(b.postsSent(), 0);
    EXPECT_EQ(batch.list.postableRows(), 2);
}

// Answers that are neither a clear "posted" nor a clear refusal before storing never make a row
// 失败: they are 结果未知 until the site shows the comment, and nothing is posted twice. A clear
// refusal of the request (414) fails its row only; a login gone ends the run.
TEST(BatchRunner, AmbiguousAnswersAreSettledByWhatTheSiteShows) {
    struct Case {
        const char* name;
        sandbox::Fault fault; // on the first row's post
        core::BatchState firstRow;
        core::BatchRunEnding ending;
        int failures;
        site::PostOutcome journalled; // the first row's comment, in the journal
    };
    const Case cases[] = {
        {"connection dropped after storing, then (re-sent) already commented",
         sandbox::Fault::DropOnce, core::BatchState::Posted, core::BatchRunEnding::Completed, 0,
         site::PostOutcome::Posted},
        {"502 after storing", sandbox::Fault::BadGatewayAfterWork, core::BatchState::Posted,
         core::BatchRunEnding::Completed, 0, site::PostOutcome::Posted},
        {"a page that is no answer, after storing", sandbox::Fault::UnknownAfterWork,
         core::BatchState::Posted, core::BatchRunEnding::Completed, 0, site::PostOutcome::Posted},
        {"414: refused before anything was stored", sandbox::Fault::UriTooLong,
         core::BatchState::Failed, core::BatchRunEnding::Completed, 1, site::PostOutcome::Rejected},
    };
    const QString postPath = QStringLiteral("/index.php/comment/post_comment");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b(3, 2000);
        ASSERT_TRUE(b.fetch());
        BatchBench batch(b, 0.0005);
        b.server->setFault(postPath, c.fault);
        QObject::connect(&batch.engine, &core::BatchRunner::rowAnswered, &batch.engine,
                         [&] { b.server->clearFaults(); });
        ASSERT_TRUE(batch.run());
        EXPECT_EQ(batch.ending, c.ending);
        EXPECT_EQ(batch.list.entry(0).state, c.firstRow)
            << core::batchStateKey(batch.list.entry(0).state).toStdString();
        EXPECT_EQ(batch.list.entry(1).state, core::BatchState::Posted);
        EXPECT_EQ(batch.list.entry(2).state, core::BatchState::Posted);
        EXPECT_EQ(batch.tally.failed, c.failures);
        EXPECT_EQ(batch.tally.unknown, 0);
        EXPECT_EQ(journalled(b, batch.list.entry(0).resourceId),
                  core::journalOutcomeKey(c.journalled));
        // No resource holds two comments of the member's.
        for (const auto& r : b.server->data().resources) {
            int mine = 0;
            for (const auto& comment : r.comments) {
                mine += comment.user == QStringLiteral("tester") ? 1 : 0;
            }
            EXPECT_LE(mine, 1) << r.title.toStdString();
        }
    }
}

// A row whose 发表中 mark cannot be kept does not go out: the run ends with the reason, and the
// row is as the file still has it.
TEST(BatchRunner, ARowWhoseMarkCannotBeKeptIsNotPosted) {
    SessionBench b(3, 2000);
    ASSERT_TRUE(b.fetch());
    int keeps = 0;
    // The disk fills up once the first post's answer is kept.
    BatchBench batch(b, 0.0005, [&]() -> std::optional<QString> {
        return ++keeps > 2 ? std::optional<QString>(QStringLiteral("磁盘已满")) : std::nullopt;
    });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, core::BatchRunEnding::Interrupted);
    EXPECT_EQ(batch.error, QStringLiteral("磁盘已满"));
    EXPECT_EQ(b.postsSent(), 1);
    EXPECT_EQ(batch.list.entry(0).state, core::BatchState::Posted);
    EXPECT_EQ(batch.list.entry(1).state, core::BatchState::None); // never marked, never sent
}

// A program killed while its post was on its way left the row 发表中 and its journal entry too:
// the run resumed after a restart finds it on the site (in the history it had, or in the one it
// reads) and settles both, and posts it no second time.
TEST(BatchRunner, AResumedRunSettlesTheJournalEntryOfAPostCutOffByAKill) {
    for (const bool historyReadAfterRestart : {true, false}) {
        SCOPED_TRACE(historyReadAfterRestart ? "the history read after the restart"
                                             : "the history from before the post");
        SessionBench b(2, 2000);
        ASSERT_TRUE(b.fetch());
        // The site stores the comment; its answer never comes.
        b.server->setFault(QStringLiteral("/index.php/comment/post_comment"),
                           sandbox::Fault::Stall);
        ASSERT_TRUE(b.member->poster().post(b.target(0), QStringLiteral("第 1 条评论，写得很清楚"),
                                            QStringLiteral("4")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return b.postsSent() == 1; }, 10'000));
        const site::DownloadEntries before = b.member->history().entries();
        // The program is killed; another starts.
        b.server->clearFaults();
        b.open();
        b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
        if (historyReadAfterRestart) {
            ASSERT_TRUE(b.fetch());
        } else {
            b.member->history().replace(before);
        }
        ASSERT_EQ(journalled(b, b.target(0).resourceId), QStringLiteral("sending"));
        BatchBench batch(b, 0.0005);
        batch.list.setState(0, core::BatchState::Sending);
        ASSERT_TRUE(batch.run());
        EXPECT_EQ(batch.ending, core::BatchRunEnding::Completed);
        EXPECT_EQ(batch.list.entry(0).state, core::BatchState::Posted);
        EXPECT_EQ(journalled(b, b.target(0).resourceId), QStringLiteral("posted"));
        EXPECT_EQ(b.member->journal()->entries().last().outcome, site::PostOutcome::Posted);
        EXPECT_EQ(b.postsSent(), 2); // the second row only
    }
}

// A row whose journal entry cannot be written is not sent: the row says why, and the run ends
// with the reason.
TEST(BatchRunner, ARowWhoseJournalEntryCannotBeWrittenIsNotPosted) {
    SessionBench b(2, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0005);
    const QString other = QStringLiteral("another-program");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        database.setDatabaseName(b.member->journal()->path());
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(QSqlQuery(database).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(batch.run());
        database.close();
    }
    QSqlDatabase::removeDatabase(other);
    EXPECT_EQ(batch.ending, core::BatchRunEnding::Interrupted);
    EXPECT_TRUE(batch.error.contains(QStringLiteral("文件正被另一个程序使用")))
        << batch.error.toStdString();
    EXPECT_EQ(batch.list.entry(0).state, core::BatchState::Failed);
    EXPECT_EQ(batch.list.entry(0).reason, batch.error);
    EXPECT_EQ(batch.list.entry(1).state, core::BatchState::None);
    EXPECT_EQ(b.postsSent(), 0);
}

// Rows that need no post are settled without a write each: the list is kept at the posts'
// boundaries only.
TEST(BatchRunner, SkippedRowsAreNotKeptOneByOne) {
    SessionBench b(2, 2000);
    ASSERT_TRUE(b.fetch());
    int keeps = 0;
    BatchBench batch(b, 0.0005, [&]() -> std::optional<QString> {
        ++keeps;
        return std::nullopt;
    });
    QList<core::BatchEntry> rows = batch.list.entries();
    for (int i = 0; i < 1000; ++i) {
        core::BatchEntry skipped = rows.first();
        skipped.comment.clear(); // nothing to post
        rows.prepend(skipped);
    }
    batch.list.setEntries(rows);
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(b.postsSent(), 2);
    EXPECT_EQ(keeps, 4); // each post's mark and its answer
}

// The first post gets an answer of the test's choosing: only the callback the post named around
// succ 1 is a post; a refusal that asks for a login ends the run with the row still to post,
// another refusal fails its row and the run goes on; an answer that is neither is 结果未知.
TEST(BatchRunner, EachAnswerToAPostSettlesItsRowAsItSays) {
    struct Case {
        const char* answer;
        core::BatchState firstRow;
        core::BatchRunEnding ending;
        int posted;
    };
    const Case cases[] = {
        {R"({callback}({"succ":0,"msg":"\u8bf7\u767b\u5f55"});)", core::BatchState::None,
         core::BatchRunEnding::LoginExpired, 0},
        {R"({callback}({"succ":0,"msg":"\u8bf7\u5148\u767b\u5f55"});)", core::BatchState::None,
         core::BatchRunEnding::LoginExpired, 0},
        {R"({callback}({"succ":0,"msg":"\u8d44\u6e90\u4e0d\u5b58\u5728"});)",
         core::BatchState::Failed, core::BatchRunEnding::Completed, 2},
        {R"({callback}({"succ":10});)", core::BatchState::OutcomeUnknown,
         core::BatchRunEnding::Completed, 2},
        {R"(notjsonp({"succ":1});)", core::BatchState::OutcomeUnknown,
         core::BatchRunEnding::Completed, 2},
        {R"({callback}({"succ":1});)", core::BatchState::Posted, core::BatchRunEnding::Completed,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        SessionBench b(3, 2000);
        ASSERT_TRUE(b.fetch());
        BatchBench batch(b, 0.0005);
        b.server->setPostAnswer(QString::fromUtf8(c.answer));
        QObject::connect(&batch.engine, &core::BatchRunner::rowAnswered, &batch.engine,
                         [&] { b.server->setPostAnswer(std::nullopt); });
        ASSERT_TRUE(batch.run());
        EXPECT_EQ(batch.ending, c.ending);
        EXPECT_EQ(batch.list.entry(0).state, c.firstRow)
            << core::batchStateKey(batch.list.entry(0).state).toStdString();
        EXPECT_EQ(batch.tally.posted, c.posted);
        if (c.firstRow == core::BatchState::Failed) {
            EXPECT_TRUE(batch.list.entry(0).reason.contains(QStringLiteral("资源不存在")))
                << batch.list.entry(0).reason.toStdString();
        }
        if (c.ending == core::BatchRunEnding::LoginExpired) {
            EXPECT_EQ(b.postsSent(), 1); // nothing more into a dead login
            EXPECT_EQ(b.member->account().state(), core::Account::State::Expired);
        }
    }
}

// Links of every shape in one run: those the rule takes are posted to the id they name, the
// others are never requested and fail alone with the reason; the run goes on to its end.
TEST(BatchRunner, ARowWhoseLinkNamesNoResourceFailsAloneAndTheRunGoesOn) {
    SessionBench b(5, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0005);
    const QStringList links = {QStringLiteral("/detail/someone/101"),
                               QStringLiteral("javascript:alert(1)"),
                               QStringLiteral("/download/h/103"), QStringLiteral("/detail/h/abc"),
                               QStringLiteral("http://elsewhere.example/detail/a/105")};
    QList<core::BatchEntry> rows = batch.list.entries();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].link = links[i];
        rows[i].resourceId = site::resourceIdFromLink(links[i]);
    }
    batch.list.setEntries(rows);
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, core::BatchRunEnding::Completed);
    // The end counts every row that failed, those never sent included.
    EXPECT_EQ(batch.tally.posted, 2);
    EXPECT_EQ(batch.tally.failed, 3);
    EXPECT_EQ(batch.engine.progress().failures, 3);
    const core::BatchState expected[] = {core::BatchState::Posted, core::BatchState::Failed,
                                         core::BatchState::Posted, core::BatchState::Failed,
                                         core::BatchState::Failed};
    for (int row = 0; row < 5; ++row) {
        const core::BatchEntry& entry = batch.list.entry(row);
        EXPECT_EQ(entry.state, expected[row]) << entry.link.toStdString();
        if (entry.state == core::BatchState::Failed) {
            EXPECT_TRUE(entry.reason.startsWith(QStringLiteral("资源链接无法识别：“") + entry.link))
                << entry.reason.toStdString();
        }
    }
    QStringList sent;
    for (const auto& request : b.server->requests()) {
        if (request.path() == "/index.php/comment/post_comment") {
            sent.append(request.queryField(u"sourceid"));
        }
        EXPECT_FALSE(request.target.contains("alert")) << request.target.toStdString();
    }
    EXPECT_EQ(sent, (QStringList{QStringLiteral("101"), QStringLiteral("103")}));
}

TEST(BatchRunner, EveryPostCarriesTheRowsCommentAndRating) {
    SessionBench b(2, 2000);
    BatchBench batch(b);
    batch.list.setComment(1, QStringLiteral("第三章 的例题讲得透，习题附有答案"));
    batch.list.setRating(1, 2);
    ASSERT_TRUE(batch.run());
    const auto& post = b.server->requests().last();
    EXPECT_EQ(post.queryField(u"sourceid"), batch.list.entry(1).resourceId);
    EXPECT_EQ(post.queryField(u"content"), QStringLiteral("第三章 的例题讲得透，习题附有答案"));
    EXPECT_EQ(post.queryField(u"rating"), QStringLiteral("2"));
}

TEST(BatchRunner, ARowTheHistoryShowsAsRatedIsNotPosted) {
    SessionBench b(3, 2000);
    BatchBench batch(b);
    site::DownloadEntry rated;
    rated.link = batch.list.entry(1).link;
    rated.status = site::RatingStatus::Rated.toString();
    b.member->history().replace({rated});
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.states(),
              (States{BatchState::Posted, BatchState::Skipped, BatchState::Posted}));
    EXPECT_EQ(b.postsSent(), 2);
}

// The bench's site keeps its minute at the clock's speed, as the pacer does.
TEST(BatchRunner, StopThenStartAtOnceKeepsTheSitesInterval) {
    SessionBench b(3, 2000);
    BatchBench batch(b);
    QObject::connect(
        &batch.engine, &core::BatchRunner::waitStarted, &batch.engine,
        [&batch] { batch.engine.stop(); }, Qt::SingleShotConnection);
    ASSERT_TRUE(batch.run());
    ASSERT_EQ(batch.states(), (States{BatchState::Posted, BatchState::None, BatchState::None}));
    ASSERT_TRUE(
        batch.run()); // at once: the run waits out the site's interval before its first post
    EXPECT_EQ(batch.states(), States(3, BatchState::Posted));
}

TEST(BatchRunner, ASinglePostBeforeARunDelaysItsFirstPost) {
    SessionBench b(2, 2000);
    BatchBench batch(b);
    b.member->pacer().recordPost(); // as the single-comment page does after an accepted comment
    QElapsedTimer sinceSinglePost;
    sinceSinglePost.start();
    qint64 firstPostAfter = -1;
    QObject::connect(&batch.list, &core::BatchList::rowChanged, &batch.list, [&] {
        if (firstPostAfter < 0 && b.postsSent() > 0) {
            firstPostAfter = sinceSinglePost.elapsed();
        }
    });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.states(), States(2, BatchState::Posted));
    EXPECT_GE(firstPostAfter, 30); // the site's minute at the clock's speed
}

TEST(BatchRunner, ACutOffAnswerIsNoFailureAndTheRowIsNotPostedAgain) {
    // Reset: half the answer, then a reset. Drop: the connection closes without an answer.
    // Qt itself sends such a GET once more when the connection ends before it has read any of
    // the answer, so the row ends as the site's last word or, without one, as unknown.
    for (const sandbox::Fault fault : {sandbox::Fault::CutOffMidBody, sandbox::Fault::Drop}) {
        SessionBench b(3, 2000);
        BatchBench batch(b);
        b.server->setFault(QStringLiteral("/index.php/comment/post_comment"), fault);
        QObject::connect(&batch.engine, &core::BatchRunner::waitStarted, b.server.get(),
                         [&b] { b.server->clearFaults(); });
        ASSERT_TRUE(batch.run());
        const States rows = batch.states();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_NE(rows[0], BatchState::Failed);
        EXPECT_TRUE(rows[0] == BatchState::OutcomeUnknown || rows[0] == BatchState::Posted)
            << core::batchStateKey(rows[0]).toStdString();
        EXPECT_EQ(rows[1], BatchState::Posted);
        EXPECT_EQ(rows[2], BatchState::Posted);

        const qsizetype posts = b.postsSent();
        ASSERT_TRUE(batch.run()); // nothing is left that may be posted
        EXPECT_EQ(b.postsSent(), posts);
    }
}

// A post from elsewhere (the single-comment page), with no run under way, settles every row of
// its resource as its answer says: 成功, or left out as commented before; a refusal settles
// none. A row a post is on its way for, or one whose post may have gone in, stays as it is.
TEST(BatchRunner, ASinglePostSettlesTheRowsOfItsResource) {
    struct Case {
        std::optional<QString> answer; // none: the site's own
        BatchState rowsOfResource;
        QString reason;
    };
    const Case cases[] = {
        {std::nullopt, BatchState::Posted, QString()},
        {QStringLiteral(R"({callback}({"succ":0,"msg":"您已经发表过评论"});)"), BatchState::Skipped,
         core::BatchRunner::failureReason(PostOutcome::AlreadyCommented)},
        {QStringLiteral(R"({callback}({"succ":0,"msg":"资源不存在"});)"), BatchState::None,
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("posted")).toStdString());
        SessionBench b(3, 2000);
        ASSERT_TRUE(b.fetch());
        BatchBench batch(b);
        QList<core::BatchEntry> rows = batch.list.entries();
        rows.append({rows[0], rows[0], rows[0]}); // the first resource three times more
        batch.list.setEntries(rows);
        batch.list.setState(3, BatchState::Sending);
        batch.list.setState(4, BatchState::OutcomeUnknown);
        b.server->setPostAnswer(c.answer);
        ASSERT_TRUE(b.post(0).has_value());
        EXPECT_EQ(batch.states(),
                  (States{c.rowsOfResource, BatchState::None, BatchState::None, BatchState::Sending,
                          BatchState::OutcomeUnknown, c.rowsOfResource}));
        EXPECT_EQ(batch.list.entry(0).reason, c.reason);
        EXPECT_EQ(batch.list.entry(5).reason, c.reason);
        EXPECT_FALSE(batch.engine.running());
    }
}
