#include "tests/core/SessionBench.h"

#include "core/journal/CommentJournal.h"
#include "core/posting/CommentPacer.h"
#include "core/posting/LastCommentRecord.h"
#include "core/posting/PostOutcomes.h"
#include "core/posting/Poster.h"
#include "tests/support/Printers.h"

#include <QFile>
#include <QLockFile>
#include <QSignalSpy>

#include <functional>
#include <set>

using namespace quillora;
using site::PostOutcome;
using Status = core::PostClearance::Status;

namespace {

const QString postPath = QStringLiteral("/index.php/comment/post_comment");

} // namespace

// Each post is journalled and its leaving time kept before it goes; its answer is applied whole
// before it is told, and it is told once, also when the post is cancelled on its way.
TEST(Poster, EachPostIsJournalledFirstAndAnsweredOnce) {
    struct Case {
        const char* name;
        std::function<void(SessionBench&)> arrange;
        std::function<void(core::Poster&)> afterSend; // right after post()
        PostOutcome outcome;
        bool minuteBegins;
    };
    const Case cases[] = {
        {"posted", [](SessionBench&) {}, [](core::Poster&) {}, PostOutcome::Posted, true},
        {"refused by the site",
         [](SessionBench& b) { b.server->setFault(postPath, sandbox::Fault::UriTooLong); },
         [](core::Poster&) {}, PostOutcome::Rejected, false},
        {"the login is gone", [](SessionBench& b) { b.server->expireLogins(); },
         [](core::Poster&) {}, PostOutcome::NotLoggedIn, false},
        {"cancelled on its way",
         [](SessionBench& b) { b.server->setFault(postPath, sandbox::Fault::Stall); },
         [](core::Poster& poster) { poster.cancel(); }, PostOutcome::Unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        ASSERT_TRUE(b.fetch());
        c.arrange(b);
        b.clock.setSpeed(0);
        core::Poster& poster = b.member->poster();
        core::CommentJournal* journal = b.member->journal();
        ASSERT_NE(journal, nullptr);
        const QString record = b.files.filePath(QStringLiteral("last-comment.txt"));
        // When the journal takes the entry, nothing has gone out and the leaving time is kept.
        std::optional<qsizetype> sentWhenJournalled;
        bool keptWhenJournalled = false;
        QObject::connect(journal, &core::CommentJournal::recorded, &poster, [&] {
            sentWhenJournalled = b.postsSent();
            keptWhenJournalled = QFile::exists(record);
        });
        int answers = 0;
        bool appliedWhenTold = false;
        QObject::connect(&poster, &core::Poster::answered, &poster,
                         [&](const site::CommentTarget& target, PostOutcome outcome) {
                             ++answers;
                             EXPECT_EQ(target, b.target(0));
                             EXPECT_EQ(outcome, c.outcome);
                             EXPECT_TRUE(poster.answering());
                             EXPECT_FALSE(poster.posting());
                             appliedWhenTold =
                                 journal->entries().first().outcome == outcome &&
                                 (b.member->pacer().secondsLeft() == 60) == c.minuteBegins;
                         });
        QSignalSpy started(&poster, &core::Poster::started);
        ASSERT_TRUE(poster.post(b.target(0), QStringLiteral("很有用的资源"), QStringLiteral("5")));
        EXPECT_EQ(started.size(), 1);
        EXPECT_EQ(sentWhenJournalled, 0);
        EXPECT_TRUE(keptWhenJournalled);
        EXPECT_TRUE(poster.posting());
        EXPECT_FALSE(poster.mayPostNow()); // one post at a time
        c.afterSend(poster);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answers > 0; }, 10'000));
        QTest::qWait(50); // a second answer would come through the event loop
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(appliedWhenTold);
        EXPECT_FALSE(poster.answering());
        // The kept time is the answer's when the minute began, else none is (none was before).
        EXPECT_EQ(QFile::exists(record), c.minuteBegins);
        // The site session reports a lost login; the account hears of it from there.
        EXPECT_EQ(b.member->account().state() == core::Account::State::Expired,
                  c.outcome == PostOutcome::NotLoggedIn);
    }
}

// The kept time is when the site's minute began, however long the countdowns take to be told:
// another program (or this one's next post) reads the minute the countdowns show.
TEST(Poster, TheKeptTimeIsTheMinutesBeginning) {
    SessionBench b;
    ASSERT_TRUE(b.fetch());
    b.clock.setSpeed(0);
    core::CommentPacer& pacer = b.member->pacer();
    // A slow view of the countdown: five seconds pass while it is told.
    QObject::connect(&pacer, &core::CommentPacer::countdownChanged, &pacer, [&](int seconds) {
        if (seconds == 60) {
            b.clock.advance(std::chrono::seconds(5));
        }
    });
    ASSERT_EQ(b.post(0), PostOutcome::Posted);
    EXPECT_EQ(pacer.remaining(), std::chrono::seconds(55));
    QFile file(b.files.filePath(QStringLiteral("last-comment.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<core::LastComment> kept = core::readLastCommentRecord(file.readAll());
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(core::ageOf(*kept, b.clock), std::chrono::seconds(5));
    // The next post reads the kept time back: the minute stays the one the countdowns show.
    EXPECT_FALSE(
        b.member->poster().post(b.target(1), QStringLiteral("很有用的资源"), QStringLiteral("5")));
    EXPECT_EQ(pacer.remaining(), std::chrono::seconds(55));
}

// A post that may not leave now sends nothing, starts nothing and is answered by nobody; only a
// refusal is told.
TEST(Poster, APostThatMayNotLeaveIsNeitherSentNorAnswered) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<void>(SessionBench&)> arrange;
        Status status;
    };
    const Case cases[] = {
        {"within the site's minute",
         [](SessionBench& b) -> std::shared_ptr<void> {
             EXPECT_EQ(b.post(1), PostOutcome::Posted);
             return {};
         },
         Status::Waiting},
        {"another program holds the lock",
         [](SessionBench& b) -> std::shared_ptr<void> {
             auto held = std::make_shared<QLockFile>(
                 b.files.filePath(QStringLiteral("last-comment.txt.lock")));
             EXPECT_TRUE(held->tryLock(0));
             return held;
         },
         Status::LockBusy},
        {"the journal cannot be written",
         [](SessionBench& b) -> std::shared_ptr<void> {
             b.member = std::make_unique<core::MemberSession>(
                 *b.site,
                 core::MemberSession::Options{
                     .lastCommentPath = b.files.filePath(QStringLiteral("last-comment.txt")),
                     .clock = &b.clock,
                     .journalFolder = b.files.filePath(QStringLiteral("a-file")),
                     .profileName = QStringLiteral("test")});
             QFile file(b.files.filePath(QStringLiteral("a-file")));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
             return {};
         },
         Status::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        b.clock.setSpeed(0);
        const std::shared_ptr<void> hold = c.arrange(b);
        const qsizetype sentBefore = b.postsSent();
        core::Poster& poster = b.member->poster();
        QSignalSpy started(&poster, &core::Poster::started);
        QSignalSpy answered(&poster, &core::Poster::answered);
        QSignalSpy refused(&poster, &core::Poster::refused);
        EXPECT_FALSE(poster.post(b.target(0), QStringLiteral("很有用的资源"), QStringLiteral("5")));
        EXPECT_EQ(poster.clearance().status, c.status);
        QTest::qWait(50);
        EXPECT_EQ(b.postsSent(), sentBefore);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_TRUE(answered.isEmpty());
        EXPECT_EQ(refused.size(), c.status == Status::Refused ? 1 : 0);
        EXPECT_FALSE(poster.posting());
    }
}

// The outcome table: one row per outcome in the enum's order, keys unique and as kept journals
// hold them, and the outcomes that begin the site's minute or rate the resource.
TEST(PostOutcomes, TheTableKeepsEveryOutcomesMeaning) {
    const std::span<const core::PostOutcomeInfo> table = core::postOutcomes();
    ASSERT_EQ(table.size(), 8U);
    const std::pair<PostOutcome, const char16_t*> keys[] = {
        {PostOutcome::Posted, u"posted"},     {PostOutcome::AlreadyCommented, u"already-commented"},
        {PostOutcome::TooSoon, u"too-soon"},  {PostOutcome::Unrecognised, u"unrecognised"},
        {PostOutcome::Unknown, u"unknown"},   {PostOutcome::NotLoggedIn, u"not-logged-in"},
        {PostOutcome::Rejected, u"rejected"}, {PostOutcome::Failed, u"failed"},
    };
    std::set<QString> seen;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const core::PostOutcomeInfo& row = table[i];
        EXPECT_EQ(static_cast<std::size_t>(row.outcome), i);
        EXPECT_EQ(&core::postOutcomeInfo(row.outcome), &row);
        EXPECT_TRUE(seen.insert(row.key.toString()).second) << row.key.toString().toStdString();
        EXPECT_EQ(core::postOutcomeFromKey(row.key), row.outcome);
    }
    for (const auto& [outcome, key] : keys) {
        EXPECT_EQ(core::postOutcomeInfo(outcome).key, QStringView(key));
    }
    EXPECT_EQ(core::postOutcomeFromKey(u"sending"), std::nullopt);
    EXPECT_EQ(core::postOutcomeFromKey(u"Posted"), std::nullopt);

    std::set<PostOutcome> startsMinute;
    std::set<PostOutcome> done;
    for (const core::PostOutcomeInfo& row : table) {
        if (row.startsMinute) {
            startsMinute.insert(row.outcome);
        }
        if (row.countsAsDone) {
            done.insert(row.outcome);
        }
    }
    EXPECT_EQ(startsMinute, (std::set{PostOutcome::Posted, PostOutcome::TooSoon,
                                      PostOutcome::Unrecognised, PostOutcome::Unknown}));
    EXPECT_EQ(done, (std::set{PostOutcome::Posted, PostOutcome::AlreadyCommented}));
}
