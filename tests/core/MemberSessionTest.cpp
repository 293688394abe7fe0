#include "tests/core/SessionBench.h"

#include "core/journal/CommentJournal.h"
#include "site/ResourceReadJob.h"
#include "tests/support/Printers.h"

#include <QFile>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>

using namespace quillora;
using site::PostOutcome;
using State = core::Account::State;

namespace {

const site::DownloadEntry* entryOf(const core::MemberSession& member, const QString& link) {
    for (const site::DownloadEntry& entry : member.history().entries()) {
        if (entry.link == link) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// The sequences that once let a comment go out too soon, credited it to the wrong resource, or
// lost the member's work: each gives the sound result on the session itself.
TEST(MemberSession, TheMembersStateHoldsAcrossEverySequence) {
    struct Case {
        const char* name;
        std::function<void(SessionBench&)> sequence;
    };
    const Case cases[] = {
        {"post, then fetch within the minute: the next post still waits",
         [](SessionBench& b) {
             b.clock.setSpeed(1); // the minute in real time: nothing may pass it here
             ASSERT_TRUE(b.fetch());
             ASSERT_EQ(b.post(0), PostOutcome::Posted);
             ASSERT_TRUE(b.fetch());
             EXPECT_FALSE(b.member->poster().mayPostNow());
             EXPECT_GE(b.member->pacer().secondsLeft(), 50);
             EXPECT_FALSE(b.post(1).has_value()); // refused here, never sent
             EXPECT_EQ(b.postsSent(), 1);
         }},
        {"post, then open another resource before the answer: the answer is the first's",
         [](SessionBench& b) {
             ASSERT_TRUE(b.fetch());
             b.server->setAnswerDelay(QStringLiteral("/index.php/comment/post_comment"),
                                      std::chrono::milliseconds(400));
             std::optional<site::CommentTarget> credited;
             QObject::connect(&b.member->poster(), &core::Poster::answered,
                              [&](const site::CommentTarget& t) { credited = t; });
             ASSERT_TRUE(b.member->poster().post(b.target(0), QStringLiteral("很有用的资源"),
                                                 QStringLiteral("5")));
             bool opened = false;
             auto* read = new site::ResourceReadJob(b.member->site(), b.target(1).link);
             QObject::connect(read, &site::ResourceReadJob::finished,
                              [&](const site::ResourceRead&) { opened = true; });
             read->start();
             ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 5'000));
             ASSERT_FALSE(credited.has_value()); // the answer is still on its way
             ASSERT_TRUE(QTest::qWaitFor([&] { return credited.has_value(); }, 5'000));
             EXPECT_EQ(*credited, b.target(0));
             EXPECT_TRUE(b.member->history().isRated(b.target(0).link));
             EXPECT_FALSE(b.member->history().isRated(b.target(1).link));
         }},
        {"restart within the minute: the new session waits out the rest",
         [](SessionBench& b) {
             b.clock.setSpeed(1);
             ASSERT_EQ(b.post(0), PostOutcome::Posted);
             b.clock.advance(std::chrono::seconds(20));
             b.open();
             EXPECT_FALSE(b.member->poster().mayPostNow());
             EXPECT_GE(b.member->pacer().secondsLeft(), 35);
             EXPECT_LE(b.member->pacer().secondsLeft(), 40);
         }},
        {"the login expires mid-batch, then the member logs in again",
         [](SessionBench& b) {
             ASSERT_TRUE(b.fetch());
             BatchBench batch(b, 0.001);
             int posted = 0;
             QObject::connect(&batch.engine, &core::BatchRunner::rowAnswered,
                              [&](int, PostOutcome outcome) {
                                  if (outcome == PostOutcome::Posted && ++posted == 1) {
                                      b.server->expireLogins();
                                  }
                              });
             ASSERT_TRUE(batch.run());
             EXPECT_EQ(batch.ending, core::BatchRunEnding::LoginExpired);
             EXPECT_EQ(b.member->account().state(), State::Expired);
             EXPECT_EQ(batch.tally.failed, 0); // the refused row is no failure
             EXPECT_EQ(batch.list.entry(0).state, core::BatchState::Posted);
             EXPECT_EQ(batch.list.postableRows(), 2); // it stays postable
             const qsizetype sent = b.postsSent();
             EXPECT_EQ(sent, 2);

             // A new login: everything is as it was, and the run goes on where it stopped.
             b.member->account().beginLogin();
             EXPECT_EQ(b.member->account().state(), State::LoggingIn);
             b.site->cookieJar().insertCookie(b.server->sessionCookie());
             b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
             EXPECT_EQ(b.member->history().size(), 3);
             ASSERT_TRUE(batch.run());
             EXPECT_EQ(batch.ending, core::BatchRunEnding::Completed);
             for (const core::BatchEntry& row : batch.list.entries()) {
                 EXPECT_EQ(row.state, core::BatchState::Posted) << row.name.toStdString();
             }
             EXPECT_EQ(b.postsSent(), sent + 2); // the refused row once more, and the last
         }},
        {"a refresh that fails on its first page keeps the list",
         [](SessionBench& b) {
             ASSERT_TRUE(b.fetch());
             const site::DownloadEntries before = b.member->history().entries();
             const qint64 points = b.member->history().obtainablePoints();
             b.server->setFault(QStringLiteral("/my/downloads"), sandbox::Fault::ServerError);
             QSignalSpy finished(b.member.get(), &core::MemberSession::fetchFinished);
             ASSERT_TRUE(b.fetch());
             ASSERT_EQ(finished.size(), 1);
             const auto outcome = finished.first().first().value<core::FetchOutcome>();
             EXPECT_TRUE(outcome.keptPrevious);
             EXPECT_TRUE(outcome.result.error.has_value());
             EXPECT_EQ(b.member->history().entries(), before);
             EXPECT_EQ(b.member->history().obtainablePoints(), points);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench bench;
        c.sequence(bench);
    }
}

// A refresh cut off midway keeps what it read (the newest pages) and the older entries it did
// not reach; a deleted entry (no link) past what was read stays too.
TEST(MemberSession, AnInterruptedRefreshMergesWhatItReadIntoThePreviousList) {
    const auto entry = [](const char* link, const char* status) {
        site::DownloadEntry e;
        e.link = QString::fromLatin1(link);
        e.name = e.link;
        e.status = QString::fromUtf8(status);
        return e;
    };
    const site::DownloadEntries previous = {entry("/a", "待评价"), entry("/b", "待评价"),
                                            entry("", "已删除"), entry("/c", "待评价")};
    const site::DownloadEntries read = {entry("/new", "待评价"), entry("/a", "已评价")};
    const site::DownloadEntries merged = core::mergeInterruptedFetch(read, previous);
    QStringList links;
    QStringList statuses;
    for (const auto& e : merged) {
        links.append(e.link);
        statuses.append(e.status);
    }
    EXPECT_EQ(links, (QStringList{QStringLiteral("/new"), QStringLiteral("/a"),
                                  QStringLiteral("/b"), QString(), QStringLiteral("/c")}));
    EXPECT_EQ(statuses[1], QStringLiteral("已评价"));
}

// An answer is applied to the session before the poster hears of it, whatever the outcome.
TEST(MemberSession, EachOutcomeUpdatesTheHistoryTheMinuteAndTheLogin) {
    struct Case {
        const char* name;
        std::function<void(SessionBench&)> arrange;
        PostOutcome outcome;
        bool rated;
        bool minuteBegins;
        State state;
    };
    const QString postPath = QStringLiteral("/index.php/comment/post_comment");
    const Case cases[] = {
        {"posted", [](SessionBench&) {}, PostOutcome::Posted, true, true, State::LoggedIn},
        {"already commented",
         [](SessionBench& b) {
             // Posted once; the history is then told it is pending (another window's list).
             ASSERT_EQ(b.post(0), PostOutcome::Posted);
             b.clock.advance(std::chrono::seconds(61));
             site::DownloadEntries entries = b.member->history().entries();
             for (site::DownloadEntry& e : entries) {
                 if (e.link == b.target(0).link) {
                     e.status = site::RatingStatus::Pending.toString();
                 }
             }
             b.member->history().replace(entries);
         },
         PostOutcome::AlreadyCommented, true, false, State::LoggedIn},
        {"cut off after it was sent",
         [&](SessionBench& b) { b.server->setFault(postPath, sandbox::Fault::Drop); },
         PostOutcome::Unknown, false, true, State::LoggedIn},
        {"the login is gone", [](SessionBench& b) { b.server->expireLogins(); },
         PostOutcome::NotLoggedIn, false, false, State::Expired},
        {"a server error: it may have stored the comment first",
         [&](SessionBench& b) { b.server->setFault(postPath, sandbox::Fault::ServerError); },
         PostOutcome::Unknown, false, true, State::LoggedIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        ASSERT_TRUE(b.fetch());
        c.arrange(b);
        b.clock.setSpeed(0); // stands still: the minute, once begun, is whole
        std::optional<PostOutcome> heard;
        bool ratedWhenHeard = false;
        std::optional<core::JournalOutcome> journalledWhenHeard; // none: not heard
        QObject::connect(&b.member->poster(), &core::Poster::answered,
                         [&](const site::CommentTarget& t, PostOutcome o) {
                             heard = o;
                             ratedWhenHeard = b.member->history().isRated(t.link);
                             journalledWhenHeard = b.member->journal()->entries().first().outcome;
                         });
        ASSERT_EQ(b.post(0), c.outcome);
        EXPECT_EQ(heard, c.outcome);
        EXPECT_EQ(ratedWhenHeard, c.rated);
        EXPECT_EQ(journalledWhenHeard, core::JournalOutcome(c.outcome));
        EXPECT_EQ(b.member->pacer().secondsLeft() == 60, c.minuteBegins);
        EXPECT_EQ(b.member->account().state(), c.state);
        const site::DownloadEntry* entry = entryOf(*b.member, b.target(0).link);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->status == site::RatingStatus::Rated, c.rated);
    }
}

// Every post is in the account's journal before it leaves, and its answer once it comes; each
// account has a journal of its own, and none is kept without an account.
TEST(MemberSession, JournalsEachPostInTheAccountsJournal) {
    SessionBench b;
    core::CommentJournal* journal = b.member->journal();
    ASSERT_NE(journal, nullptr);
    EXPECT_EQ(journal->path(), core::CommentJournal::pathFor(b.files.path(), QStringLiteral("test"),
                                                             QStringLiteral("tester")));

    ASSERT_TRUE(
        b.member->poster().post(b.target(0), QStringLiteral("很有用的资源"), QStringLiteral("4")));
    ASSERT_EQ(journal->entries().size(), 1);
    const core::JournalEntry sending = journal->entries().first();
    EXPECT_EQ(b.postsSent(), 0); // written before it went out
    EXPECT_EQ(sending.outcome, core::JournalOutcome());
    EXPECT_EQ(sending.resourceId, b.target(0).resourceId);
    EXPECT_EQ(sending.title, b.target(0).title);
    EXPECT_EQ(sending.stars, 4);
    EXPECT_EQ(sending.comment, QStringLiteral("很有用的资源"));
    EXPECT_LE(std::abs(sending.time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !b.member->poster().posting(); }, 10'000));
    EXPECT_EQ(b.postsSent(), 1);
    EXPECT_EQ(journal->entries().first().outcome, PostOutcome::Posted);
    // What went in is a comment the member must not repeat elsewhere.
    ASSERT_EQ(b.member->ownComments().size(), 1);
    EXPECT_TRUE(b.member->reviewCheck()
                    .check(QStringLiteral("很有用的资源"), {QStringLiteral("other"), {}, {}},
                           nullptr, &b.member->ownComments())
                    .breaks(comments::ReviewRule::Repeated));

    // A refused post is journalled so, and is no comment the member made.
    b.clock.advance(std::chrono::seconds(61));
    b.server->setFault(QStringLiteral("/index.php/comment/post_comment"),
                       sandbox::Fault::UriTooLong);
    QSignalSpy recorded(journal, &core::CommentJournal::recorded);
    ASSERT_EQ(b.post(1, QStringLiteral("第二条")), PostOutcome::Rejected);
    ASSERT_EQ(recorded.size(), 1);
    EXPECT_EQ(recorded.first().at(0).value<core::JournalEntry>().outcome, core::JournalOutcome());
    EXPECT_EQ(journal->entries().first().outcome, PostOutcome::Rejected);
    EXPECT_EQ(journal->ownComments(),
              (QList<core::OwnComment>{{b.target(0).resourceId, QStringLiteral("很有用的资源")}}));

    QSignalSpy changed(b.member.get(), &core::MemberSession::journalChanged);
    b.member->account().recognise(QStringLiteral("another"), QStringLiteral("1"));
    ASSERT_EQ(changed.size(), 1);
    ASSERT_NE(b.member->journal(), nullptr);
    EXPECT_TRUE(b.member->journal()->entries().isEmpty());
    b.member->account().signOut();
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(b.member->journal(), nullptr);
    b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    ASSERT_NE(b.member->journal(), nullptr);
    EXPECT_EQ(b.member->journal()->entries().size(), 2);
}

// The member's own comments follow each write of the journal: a comment on its way or one that
// may have gone in is one not to repeat; a refused one is not. What they hold equals what a new
// session reads from the same file.
TEST(MemberSession, OwnCommentsFollowEachJournalWrite) {
    SessionBench b;
    core::CommentJournal* journal = b.member->journal();
    ASSERT_NE(journal, nullptr);
    QSignalSpy changed(b.member.get(), &core::MemberSession::ownCommentsChanged);
    const auto entry = [](const char* resource, const QString& comment) {
        core::JournalEntry e;
        e.resourceId = QString::fromLatin1(resource);
        e.title = QStringLiteral("资源") + e.resourceId;
        e.stars = 4;
        e.comment = comment;
        return e;
    };
    const auto repeats = [&](const comments::CommentIndex& own, const QString& comment) {
        return b.member->reviewCheck()
            .check(comment, {QStringLiteral("other"), {}, {}}, nullptr, &own)
            .breaks(comments::ReviewRule::Repeated);
    };
    const QString posted = QStringLiteral("第三章的例子改一下路径就能编译运行");
    const QString refused = QStringLiteral("附带的数据库脚本导入以后可以直接使用");
    const QString unknown = QStringLiteral("接口文档写得很清楚，照着调用一次就通了");

    const qint64 first = journal->recordSending(entry("101", posted));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_TRUE(repeats(b.member->ownComments(), posted)); // on its way: it may go in
    journal->settle(first, PostOutcome::Posted);
    EXPECT_EQ(changed.size(), 1); // still one that went in: nothing changed
    journal->settle(journal->recordSending(entry("102", refused)), PostOutcome::TooSoon);
    EXPECT_FALSE(repeats(b.member->ownComments(), refused));
    journal->settle(journal->recordSending(entry("103", unknown)), PostOutcome::Unknown);
    EXPECT_EQ(changed.size(), 4);
    EXPECT_EQ(b.member->ownComments().size(), 2);
    EXPECT_TRUE(repeats(b.member->ownComments(), unknown));

    b.open(); // read anew from the file
    b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    const comments::CommentIndex& reread = b.member->ownComments();
    EXPECT_EQ(reread.size(), 2);
    for (const QString& comment : {posted, refused, unknown}) {
        EXPECT_EQ(repeats(reread, comment), comment != refused) << comment.toStdString();
    }
}

// A journal file that cannot be read is said, and the session posts on with a new one.
TEST(MemberSession, SaysWhenTheAccountsJournalWasSetAside) {
    SessionBench b;
    const QString path = core::CommentJournal::pathFor(b.files.path(), QStringLiteral("test"),
                                                       QStringLiteral("damaged"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database, not at all");
    }
    QSignalSpy problems(b.member.get(), &core::MemberSession::journalProblem);
    b.member->account().recognise(QStringLiteral("damaged"), QStringLiteral("1"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().first().toString().contains(QStringLiteral("已移到")));
    ASSERT_NE(b.member->journal(), nullptr);
    EXPECT_TRUE(b.member->journal()->isOpen());
}
