#include "tests/run/SessionBench.h"

#include "tests/support/Printers.h"

using namespace quillora;
using site::PostOutcome;

// Answers cut off after the site stored the comments: none is a failure, so six of them do not
// end the run as five failures would; they are told apart in the tally, and the history read
// after the run finds them rated.
TEST(BatchEngine, UnknownOutcomesAreNoFailuresAndAreCheckedAgainstTheHistory) {
    SessionBench b(6, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0005);
    b.server->setFault(QStringLiteral("/index.php/comment/post_comment"),
                       sandbox::Fault::ResetMidBody);
    int unknownAnswers = 0;
    QObject::connect(&batch.engine, &run::BatchEngine::rowAnswered, [&](int, PostOutcome outcome) {
        unknownAnswers += outcome == PostOutcome::Unknown ? 1 : 0;
    });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(unknownAnswers, 6);
    EXPECT_EQ(batch.ending, run::BatchRunEnding::Completed);
    EXPECT_EQ(batch.tally.failed, 0);
    EXPECT_EQ(batch.tally.unknown, 0); // every one of them found rated
    EXPECT_EQ(batch.tally.posted, 6);
    for (const run::BatchEntry& row : batch.model.entries()) {
        EXPECT_EQ(row.state, run::BatchState::Posted) << row.name.toStdString();
        EXPECT_TRUE(b.member->history().isRated(row.link));
    }
    EXPECT_EQ(b.postsSent(), 6);
}

// The run's own waits may be shortened, the site's minute never: with the waits a
// ten-thousandth of their length, every post still comes a whole minute after the one before,
// and the site refuses none. Every countdown shown is the pacer's.
TEST(BatchEngine, AShortenedRunStillKeepsTheSitesMinute) {
    SessionBench b(3, 60); // the minute lasts a second here; the stand-in counts the same
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b, 0.0001);
    QList<std::chrono::milliseconds> waits;
    QObject::connect(&batch.engine, &run::BatchEngine::waitStarted,
                     [&](std::chrono::milliseconds span, bool, bool) {
                         waits.append(span);
                         EXPECT_EQ(batch.engine.progress().secondsToNext,
                                   b.member->pacer().secondsLeft());
                     });
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, run::BatchRunEnding::Completed);
    EXPECT_EQ(batch.tally.posted, 3);
    ASSERT_EQ(waits.size(), 2);
    for (const auto wait : waits) {
        EXPECT_GE(wait, std::chrono::seconds(55)); // the site's minute, not the scaled 70 s
    }
}

// A run started while the login is known to be gone posts nothing and says so.
TEST(BatchEngine, ARunWithoutALoginPostsNothing) {
    SessionBench b(2, 2000);
    ASSERT_TRUE(b.fetch());
    BatchBench batch(b);
    b.member->setLoginExpired();
    ASSERT_TRUE(batch.run());
    EXPECT_EQ(batch.ending, run::BatchRunEnding::LoginExpired);
    EXPECT_EQ(b.postsSent(), 0);
    EXPECT_EQ(batch.model.postableRows(), 2);
}
