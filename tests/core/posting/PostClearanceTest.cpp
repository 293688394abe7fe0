#include "tests/core/SessionBench.h"

#include "core/journal/CommentJournal.h"
#include "core/posting/LastCommentRecord.h"
#include "tests/support/Printers.h"

#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <functional>

using namespace quillora;
using std::chrono::milliseconds;
using std::chrono::seconds;
using Status = core::PostClearance::Status;

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRecord(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString recordPath(const SessionBench& b) {
    return b.files.filePath(QStringLiteral("last-comment.txt"));
}

// A second program on the same site profile: its own session over the same kept files.
std::unique_ptr<core::MemberSession> secondProgram(SessionBench& b) {
    auto member = std::make_unique<core::MemberSession>(
        *b.site, core::MemberSession::Options{.lastCommentPath = recordPath(b),
                                              .clock = &b.clock,
                                              .journalFolder = b.files.path(),
                                              .profileName = QStringLiteral("test")});
    member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    return member;
}

} // namespace

// The record keeps the wall time and the boot-time clock; records of the earlier single-line
// form are read as wall times, and a file that holds no time says nothing.
TEST(LastCommentRecord, KeepsBothClocksAndReadsTheEarlierForm) {
    FastClock clock(0);
    clock.reboot(QStringLiteral("boot-a"));
    const std::optional<core::LastComment> now =
        core::readLastCommentRecord(core::lastCommentRecord(clock));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->wallMs, clock.epochMs());
    EXPECT_EQ(now->boot, clock.bootTime());

    EXPECT_EQ(core::readLastCommentRecord("1700000000000\n"),
              (core::LastComment{1'700'000'000'000, std::nullopt}));
    for (const QByteArray& nothing :
         {QByteArray(), QByteArray("garbage"), QByteArray("boot-id=x\nboot-ms=5\n"),
          QByteArray("wall-ms=soon\n")}) {
        EXPECT_EQ(core::readLastCommentRecord(nothing), std::nullopt) << nothing.toStdString();
    }
    // A boot id without its time counts on the wall clock alone.
    EXPECT_EQ(core::readLastCommentRecord("wall-ms=5\nboot-id=x\n"),
              (core::LastComment{5, std::nullopt}));
}

// How long ago the last comment was, whatever happened to the wall clock: within one boot the
// boot-time clock tells, across boots the wall clock does; a time in the future holds posting
// for one minute only.
TEST(PostClearance, TheMinuteHoldsWhateverTheClocksDo) {
    struct Case {
        const char* name;
        // After a post the session knew nothing of (another program's, or this one before a
        // restart): what happens to the clocks before the program starts again.
        std::function<void(FastClock&)> between;
        int secondsLeft; // at the restart
    };
    const Case cases[] = {
        {"nothing", [](FastClock&) {}, 60},
        {"20 s pass", [](FastClock& c) { c.advance(seconds(20)); }, 40},
        {"the wall clock set forward 90 s", [](FastClock& c) { c.shiftWall(seconds(90)); }, 60},
        {"the wall clock set back an hour", [](FastClock& c) { c.shiftWall(-seconds(3600)); }, 60},
        {"the wall clock set forward 90 s after 20 s",
         [](FastClock& c) {
             c.advance(seconds(20));
             c.shiftWall(seconds(90));
         },
         40},
        {"another boot 20 s later: the wall clock counts",
         [](FastClock& c) {
             c.reboot(QStringLiteral("another-boot"));
             c.advance(seconds(20));
         },
         40},
        {"another boot 90 s later",
         [](FastClock& c) {
             c.reboot(QStringLiteral("another-boot"));
             c.advance(seconds(90));
         },
         0},
        {"a system that tells no boot apart, 30 s later",
         [](FastClock& c) {
             c.reboot({});
             c.advance(seconds(30));
         },
         30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        b.clock.setSpeed(0);
        // A boot the system tells apart, whatever this machine tells (a Wine prefix may keep no
        // boot id).
        b.clock.reboot(QStringLiteral("this-boot"));
        ASSERT_EQ(b.member->poster()
                      .clearToLeave(b.target(0), QStringLiteral("评论"), QStringLiteral("5"))
                      .status,
                  Status::Cleared);
        c.between(b.clock);
        b.open();
        EXPECT_EQ(b.member->pacer().secondsLeft(), c.secondsLeft);
        EXPECT_EQ(b.member->poster().readyToPost(), c.secondsLeft == 0);
    }
}

// A kept time in the future (a clock set back after a post, a file from another machine) is a
// comment just now, once: it is kept so, and the minute is never begun again by a later read.
TEST(PostClearance, ATimeInTheFutureHoldsPostingForOneMinuteOnly) {
    struct Case {
        const char* name;
        std::function<QByteArray(const FastClock&)> record;
    };
    const Case cases[] = {
        {"the earlier form, an hour ahead",
         [](const FastClock& c) {
             return QByteArray::number(c.epochMs() + 3'600'000);
         }},
        {"another machine's boot, an hour ahead",
         [](const FastClock& c) {
             return QByteArray("wall-ms=") + QByteArray::number(c.epochMs() + 3'600'000) +
                    "\nboot-id=elsewhere\nboot-ms=5\n";
         }},
        {"this boot, ahead of its clock",
         [](const FastClock& c) {
             return QByteArray("wall-ms=") + QByteArray::number(c.epochMs()) +
                    "\nboot-id=" + c.bootTime()->bootId.toLatin1() +
                    "\nboot-ms=" + QByteArray::number(c.bootTime()->sinceBootMs + 3'600'000) + '\n';
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        b.clock.setSpeed(0);
        writeRecord(recordPath(b), c.record(b.clock));
        b.open();
        EXPECT_EQ(b.member->pacer().secondsLeft(), 60);
        // Kept as a comment now.
        const auto kept = core::readLastCommentRecord(contentOf(recordPath(b)));
        ASSERT_TRUE(kept);
        EXPECT_EQ(core::ageOf(*kept, b.clock), milliseconds(0));
        // Every later read (each program's, before each post) goes on from there.
        b.clock.advance(seconds(30));
        EXPECT_FALSE(b.member->poster().readyToPost());
        EXPECT_EQ(b.member->pacer().secondsLeft(), 30);
        b.open();
        EXPECT_EQ(b.member->pacer().secondsLeft(), 30);
        b.clock.advance(seconds(31));
        EXPECT_TRUE(b.member->poster().readyToPost());
        EXPECT_EQ(b.post(0), site::PostOutcome::Posted);
    }
}

// Two programs on one profile: once the first has cleared its comment, the second finds the
// minute begun and waits it out; while a program is in the step (it holds the lock), another
// sends nothing and looks again.
TEST(PostClearance, TwoProgramsNeverBothPass) {
    SessionBench b;
    ASSERT_TRUE(b.fetch());
    b.clock.setSpeed(0); // only advance() moves it: the minute is the programs' own
    b.server->setCommentInterval(milliseconds(0));
    const std::unique_ptr<core::MemberSession> second = secondProgram(b);

    // The first is in its step: the second neither reads a stale minute nor sends.
    {
        QLockFile held(recordPath(b) + QStringLiteral(".lock"));
        ASSERT_TRUE(held.tryLock(0));
        EXPECT_FALSE(
            second->poster().post(b.target(1), QStringLiteral("第二个程序"), QStringLiteral("5")));
        EXPECT_EQ(second->poster().clearance().status, Status::LockBusy);
        EXPECT_TRUE(second->journal()->entries().isEmpty());
        EXPECT_FALSE(QFile::exists(recordPath(b)));
        // The first clears its comment under the lock it holds.
    }
    QSignalSpy firstAnswered(&b.member->poster(), &core::Poster::answered);
    QSignalSpy secondAnswered(&second->poster(), &core::Poster::answered);
    ASSERT_TRUE(
        b.member->poster().post(b.target(0), QStringLiteral("第一个程序"), QStringLiteral("5")));
    EXPECT_FALSE(
        second->poster().post(b.target(1), QStringLiteral("第二个程序"), QStringLiteral("5")));
    EXPECT_EQ(second->poster().clearance().status, Status::Waiting);
    EXPECT_EQ(second->pacer().secondsLeft(), 60);
    // The answer comes while the clock stands still: only advance() moves it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstAnswered.isEmpty(); }, 10'000));
    EXPECT_FALSE(second->poster().readyToPost());

    b.clock.advance(seconds(59));
    EXPECT_FALSE(second->poster().readyToPost());
    b.clock.advance(seconds(2));
    ASSERT_TRUE(
        second->poster().post(b.target(1), QStringLiteral("第二个程序"), QStringLiteral("5")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !secondAnswered.isEmpty(); }, 10'000));
    EXPECT_EQ(firstAnswered.first().at(1).value<site::PostOutcome>(), site::PostOutcome::Posted);
    EXPECT_EQ(secondAnswered.first().at(1).value<site::PostOutcome>(), site::PostOutcome::Posted);
    EXPECT_EQ(b.postsSent(), 2);
}

// A lock left behind (its program gone, or a file nobody renews) holds nobody back for long.
TEST(PostClearance, ALockLeftBehindIsTakenOver) {
    SessionBench b;
    const QString lock = recordPath(b) + QStringLiteral(".lock");
    writeRecord(lock, "not a lock of any program");
    QFile file(lock);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(b.member->poster()
                  .clearToLeave(b.target(0), QStringLiteral("评论"), QStringLiteral("5"))
                  .status,
              Status::Cleared);
    EXPECT_FALSE(QFile::exists(lock)); // released after the step
}

// A comment goes out only once its entry is in the journal: a journal that cannot be written
// sends nothing, begins no minute and says why.
TEST(PostClearance, NothingLeavesWithoutItsJournalEntry) {
    struct Case {
        const char* name;
        // Makes the journal of `b` unwritable; returns what must hold until the post is tried.
        std::function<std::shared_ptr<void>(SessionBench&)> arrange;
        QString reason;
    };
    // The journal's own connection, as SQLite sees it.
    const auto journalConnection = [] {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            if (name.startsWith(QStringLiteral("comment-journal-"))) {
                return QSqlDatabase::database(name, false);
            }
        }
        return QSqlDatabase();
    };
    const Case cases[] = {
        {"another program holds a write lock on the file",
         [](SessionBench& b) -> std::shared_ptr<void> {
             auto other = std::make_shared<QString>(QStringLiteral("other-program"));
             QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), *other);
             database.setDatabaseName(b.member->journal()->path());
             EXPECT_TRUE(database.open());
             EXPECT_TRUE(QSqlQuery(database).exec(QStringLiteral("BEGIN EXCLUSIVE")));
             return std::shared_ptr<void>(other.get(), [other](void*) {
                 QSqlDatabase::database(*other, false).close();
                 QSqlDatabase::removeDatabase(*other);
             });
         },
         QStringLiteral("文件正被另一个程序使用")},
        {"the disk is full",
         [&](SessionBench&) -> std::shared_ptr<void> {
             QSqlQuery query(journalConnection());
             EXPECT_TRUE(query.exec(QStringLiteral("PRAGMA page_count")) && query.next());
             const int pages = query.value(0).toInt();
             EXPECT_TRUE(query.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
             return {};
         },
         QStringLiteral("磁盘已满")},
        {"the file is read-only",
         [&](SessionBench&) -> std::shared_ptr<void> {
             EXPECT_TRUE(
                 QSqlQuery(journalConnection()).exec(QStringLiteral("PRAGMA query_only = 1")));
             return {};
         },
         QStringLiteral("没有写入权限")},
        {"the journal could not be opened",
         [](SessionBench& b) -> std::shared_ptr<void> {
             // Its folder is a file.
             b.member = std::make_unique<core::MemberSession>(
                 *b.site, core::MemberSession::Options{.lastCommentPath = recordPath(b),
                                                       .clock = &b.clock,
                                                       .journalFolder =
                                                           recordPath(b) + QStringLiteral("x/j"),
                                                       .profileName = QStringLiteral("test")});
             writeRecord(recordPath(b) + QStringLiteral("x"), "a file");
             b.member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
             EXPECT_EQ(b.member->journal(), nullptr);
             return {};
         },
         QStringLiteral("无法打开评论记录")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionBench b;
        ASSERT_TRUE(b.fetch());
        // A comment long enough to need new pages of the file.
        const QString comment = QString(4000, u'评');
        writeRecord(recordPath(b), "1700000000000\n"); // a comment long ago
        const std::shared_ptr<void> hold = c.arrange(b);
        QSignalSpy refused(&b.member->poster(), &core::Poster::refused);
        EXPECT_FALSE(b.member->poster().post(b.target(0), comment, QStringLiteral("5")));
        EXPECT_EQ(b.member->poster().clearance().status, Status::Refused);
        EXPECT_TRUE(b.member->poster().clearance().reason.contains(c.reason))
            << b.member->poster().clearance().reason.toStdString();
        ASSERT_EQ(refused.size(), 1);
        EXPECT_EQ(refused.first().at(1).toString(), b.member->poster().clearance().reason);
        EXPECT_EQ(b.postsSent(), 0);
        EXPECT_FALSE(b.member->poster().posting());
        // No minute began: the kept time is the one before.
        EXPECT_TRUE(b.member->poster().mayPostNow());
        EXPECT_EQ(contentOf(recordPath(b)), "1700000000000\n");
        if (b.member->journal() != nullptr) {
            EXPECT_TRUE(b.member->journal()->entries().isEmpty());
        }
    }
}
