#include "core/journal/CommentJournal.h"
#include "core/batch/BatchStore.h"
#include "core/posting/PostOutcomes.h"

#include "tests/core/journal/JournalEntries.h"
#include "tests/support/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace quillora::core;
using quillora::site::PostOutcome;

using quillora::testing::journalEntryFor;

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `statements` on the SQLite file at `path` through a connection of the test's own.
void runSql(const QString& path, const QStringList& statements) {
    const QString name = QStringLiteral("test-") + path;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        for (const QString& statement : statements) {
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The files in `folder` whose name begins with `name`, besides `name` itself.
QStringList besides(const QString& folder, const QString& name) {
    QStringList found = QDir(folder).entryList({name + u'*'}, QDir::Files);
    found.removeAll(name);
    return found;
}

} // namespace

TEST(CommentJournal, IsNamedForTheAccountLikeItsBatchList) {
    const QString path = CommentJournal::pathFor(QStringLiteral("/data"), QStringLiteral("csdn"),
                                                 QStringLiteral("会员 / 名字"));
    static const QRegularExpression name(
        QStringLiteral("^/data/journal-csdn-[0-9a-f]{16}\\.sqlite$"));
    EXPECT_TRUE(name.match(path).hasMatch()) << path.toStdString();
    const QString batch = BatchStore::pathFor(QStringLiteral("/data"), QStringLiteral("csdn"),
                                              QStringLiteral("会员 / 名字"));
    EXPECT_EQ(path.mid(path.indexOf(u'-')).chopped(7), batch.mid(batch.indexOf(u'-')).chopped(5));
    EXPECT_NE(path, CommentJournal::pathFor(QStringLiteral("/data"), QStringLiteral("csdn"),
                                            QStringLiteral("another")));
}

// The journals of one site profile, whoever's they are; not another profile's, nor another kind
// of file of the account.
TEST(CommentJournal, ListsTheJournalsOfAProfile) {
    QTemporaryDir folder;
    const QString first =
        CommentJournal::pathFor(folder.path(), QStringLiteral("csdn"), QStringLiteral("会员"));
    const QString second =
        CommentJournal::pathFor(folder.path(), QStringLiteral("csdn"), QStringLiteral("another"));
    for (const QString& path :
         {first, second,
          CommentJournal::pathFor(folder.path(), QStringLiteral("sandbox"), QStringLiteral("会员")),
          BatchStore::pathFor(folder.path(), QStringLiteral("csdn"), QStringLiteral("会员"))}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("journal-csdn-folder.sqlite")));
    QStringList expected{first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CommentJournal::pathsOf(folder.path(), QStringLiteral("csdn")), expected);
    EXPECT_TRUE(CommentJournal::pathsOf(folder.path(), QStringLiteral("other")).isEmpty());
}

TEST(CommentJournal, EveryOutcomeHasItsOwnKeyAndWord) {
    QStringList keys;
    QList<JournalOutcome> outcomes{std::nullopt};
    for (const PostOutcomeInfo& info : postOutcomes()) {
        outcomes.append(info.outcome);
    }
    for (const JournalOutcome& outcome : outcomes) {
        const QString key = journalOutcomeKey(outcome);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z-]+$")).match(key).hasMatch())
            << key.toStdString();
        EXPECT_EQ(journalOutcomeFromKey(key), outcome);
        keys.append(key);
    }
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 9);
    EXPECT_EQ(journalOutcomeKey(std::nullopt), QStringLiteral("sending"));
    EXPECT_EQ(journalOutcomeKey(PostOutcome::AlreadyCommented),
              QStringLiteral("already-commented"));
    EXPECT_EQ(journalOutcomeKey(PostOutcome::Failed), QStringLiteral("failed"));
    // A word this version does not know says nothing sure.
    EXPECT_EQ(journalOutcomeFromKey(u"Posted"), PostOutcome::Unknown);
}

// Written before the post leaves, settled when its answer comes, and all of it still there
// when the program opens the file again.
TEST(CommentJournal, KeepsEveryCommentAndItsAnswerAcrossARestart) {
    QTemporaryDir folder;
    const QString path =
        CommentJournal::pathFor(folder.path(), QStringLiteral("csdn"), QStringLiteral("tester"));
    QList<JournalEntry> expected;
    {
        CommentJournal journal(path);
        EXPECT_EQ(journal.open(), std::nullopt); // a new file is no news
        ASSERT_TRUE(journal.isOpen());
        EXPECT_TRUE(journal.entries().isEmpty());
        QSignalSpy changed(&journal, &CommentJournal::changed);

        JournalEntry first =
            journalEntryFor(QStringLiteral("101"), QStringLiteral("第一条，\"好\"\n换行"));
        const qint64 firstId = journal.recordSending(first);
        ASSERT_GT(firstId, 0);
        ASSERT_EQ(journal.entries().size(), 1);
        EXPECT_EQ(journal.entries().first().outcome, JournalOutcome());
        EXPECT_TRUE(journal.settle(firstId, PostOutcome::Posted));

        JournalEntry second = journalEntryFor(QStringLiteral("102"), QStringLiteral("第二条"), 3);
        second.title.clear(); // the command line knows no title
        const qint64 secondId = journal.recordSending(second);
        ASSERT_GT(secondId, firstId);
        EXPECT_EQ(changed.size(), 3);

        first.id = firstId;
        first.outcome = PostOutcome::Posted;
        second.id = secondId;
        expected = {second, first}; // newest first
        EXPECT_EQ(journal.entries(), expected);
    }
    CommentJournal reopened(path);
    EXPECT_EQ(reopened.open(), std::nullopt);
    EXPECT_EQ(reopened.entries(), expected);
    // A comment whose answer never came stays on its way; the next one is newer still.
    const qint64 third =
        reopened.recordSending(journalEntryFor(QStringLiteral("103"), QStringLiteral("c")));
    EXPECT_GT(third, expected.first().id);
    EXPECT_EQ(reopened.entries().first().id, third);
    EXPECT_EQ(reopened.entries().at(1).outcome, JournalOutcome());
}

// The comments that may be on the site: an answer that said so or said nothing sure, or none.
TEST(CommentJournal, OwnCommentsLeaveOutWhatSurelyDidNotGoIn) {
    QTemporaryDir folder;
    CommentJournal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_EQ(journal.open(), std::nullopt);
    const struct {
        std::optional<PostOutcome> outcome; // none: still on its way
        bool own;
    } cases[] = {
        {std::nullopt, true},
        {PostOutcome::Posted, true},
        {PostOutcome::AlreadyCommented, true},
        {PostOutcome::TooSoon, false},
        {PostOutcome::Unrecognised, true},
        {PostOutcome::Unknown, true},
        {PostOutcome::NotLoggedIn, false},
        {PostOutcome::Rejected, false},
        {PostOutcome::Failed, false},
    };
    QList<OwnComment> expected;
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const QString id = QString::number(100 + i);
        const QString text = QStringLiteral("评论 %1").arg(i);
        const qint64 entry = journal.recordSending(journalEntryFor(id, text));
        if (cases[i].outcome) {
            ASSERT_TRUE(journal.settle(entry, *cases[i].outcome));
        }
        if (cases[i].own) {
            expected.prepend({id, text});
        }
    }
    EXPECT_EQ(journal.ownComments(), expected);
}

// A file the journal cannot use is never lost: a damaged one is moved aside (a new journal is
// begun, and the member is told where the old one went); a newer version's is left as it is.
TEST(CommentJournal, AFileItCannotUseIsSetAsideOrLeftAlone) {
    const auto validJournal = [](const QString& path) {
        CommentJournal journal(path);
        ASSERT_EQ(journal.open(), std::nullopt);
        journal.recordSending(journalEntryFor(QStringLiteral("101"), QStringLiteral("kept")));
    };
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        bool setAside; // or left as it is, and the journal records nothing
        QString said;
    } cases[] = {
        {"garbage bytes",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, '\x5a'));
         },
         true, QStringLiteral("不是数据库文件")},
        {"another program's database",
         [](const QString& path) {
             runSql(path, {QStringLiteral("CREATE TABLE other (x)"),
                           QStringLiteral("INSERT INTO other VALUES (1)")});
         },
         true, QStringLiteral("不是评论记录")},
        {"its version without the table",
         [&](const QString& path) {
             validJournal(path);
             runSql(path, {QStringLiteral("DROP TABLE comments")});
         },
         true, QStringLiteral("缺少评论记录表")},
        {"a damaged page",
         [&](const QString& path) {
             validJournal(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_GE(file.size(), 3 * 4096);
             file.seek(2 * 4096); // the table's first page, past the schema
             file.write(QByteArray(4096, '\xff'));
         },
         true, QStringLiteral("损坏")},
        {"a newer version's",
         [&](const QString& path) {
             validJournal(path);
             runSql(path, {QStringLiteral("PRAGMA user_version = %1")
                               .arg(CommentJournal::SchemaVersion + 1)});
         },
         false, QStringLiteral("较新版本")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString name = QStringLiteral("journal-csdn-0123456789abcdef.sqlite");
        const QString path = folder.filePath(name);
        c.make(path);
        const QByteArray before = contentOf(path);
        ASSERT_FALSE(before.isEmpty());

        CommentJournal journal(path);
        const std::optional<QString> said = journal.open();
        ASSERT_TRUE(said.has_value());
        EXPECT_TRUE(said->contains(c.said)) << said->toStdString();
        EXPECT_TRUE(journal.entries().isEmpty());
        const QStringList aside = besides(folder.path(), name);
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.damaged-\\d{8}-\\d{6}$"))
                            .match(aside.first())
                            .hasMatch())
                << aside.first().toStdString();
            EXPECT_EQ(contentOf(folder.filePath(aside.first())), before);
            EXPECT_TRUE(said->contains(QDir::toNativeSeparators(folder.filePath(aside.first()))));
            // A new journal in its place, that records.
            EXPECT_TRUE(journal.isOpen());
            EXPECT_GT(
                journal.recordSending(journalEntryFor(QStringLiteral("1"), QStringLiteral("x"))),
                0);
            CommentJournal reopened(path);
            EXPECT_EQ(reopened.open(), std::nullopt);
            EXPECT_EQ(reopened.entries().size(), 1);
        } else {
            EXPECT_TRUE(aside.isEmpty()) << aside.join(u' ').toStdString();
            EXPECT_EQ(contentOf(path), before);
            EXPECT_FALSE(journal.isOpen());
            EXPECT_EQ(
                journal.recordSending(journalEntryFor(QStringLiteral("1"), QStringLiteral("x"))),
                0);
            EXPECT_EQ(contentOf(path), before);
        }
    }
}

// A write that fails is said, with the file and the reason; the entries stay those of the file.
TEST(CommentJournal, AFailedWriteIsReported) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("journal.sqlite"));
    CommentJournal journal(path);
    ASSERT_EQ(journal.open(), std::nullopt);
    const qint64 kept =
        journal.recordSending(journalEntryFor(QStringLiteral("101"), QStringLiteral("a")));
    // Another program takes the table away underneath.
    runSql(path, {QStringLiteral("DROP TABLE comments")});
    QSignalSpy failed(&journal, &CommentJournal::writeFailed);
    QSignalSpy changed(&journal, &CommentJournal::changed);
    EXPECT_EQ(journal.recordSending(journalEntryFor(QStringLiteral("102"), QStringLiteral("b"))),
              0);
    EXPECT_FALSE(journal.settle(kept, PostOutcome::Posted));
    ASSERT_EQ(failed.size(), 2);
    const QString message = failed.first().first().toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("无法写入评论记录"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_EQ(changed.size(), 0);
    ASSERT_EQ(journal.entries().size(), 1);
    EXPECT_EQ(journal.entries().first().outcome, JournalOutcome());
}

// What the list shows: newest first, the display words, the stars; an export's plain cells.

// What a later look finds settles the newest entry of the resource while its answer was not
// sure; a sure answer, and older entries, stay as they were.
TEST(CommentJournal, ALaterFindingSettlesOnlyAnUnsureNewestEntry) {
    struct Case {
        const char* name;
        std::optional<PostOutcome> answer; // of the newest entry; none: still on its way
        bool settled;
    };
    const Case cases[] = {
        {"on its way", std::nullopt, true},
        {"unknown", PostOutcome::Unknown, true},
        {"unrecognised", PostOutcome::Unrecognised, true},
        {"already commented (perhaps this very comment)", PostOutcome::AlreadyCommented, true},
        {"refused", PostOutcome::Rejected, false},
        {"too soon", PostOutcome::TooSoon, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        CommentJournal journal(folder.filePath(QStringLiteral("journal.sqlite")));
        ASSERT_EQ(journal.open(), std::nullopt);
        const qint64 older =
            journal.recordSending(journalEntryFor(QStringLiteral("7"), QStringLiteral("a")));
        const qint64 newest =
            journal.recordSending(journalEntryFor(QStringLiteral("7"), QStringLiteral("b")));
        journal.recordSending(journalEntryFor(QStringLiteral("8"), QStringLiteral("c")));
        if (c.answer) {
            ASSERT_TRUE(journal.settle(newest, *c.answer));
        }
        EXPECT_EQ(journal.settleLatest(QStringLiteral("7"), PostOutcome::Posted), c.settled);
        EXPECT_FALSE(journal.settleLatest(QStringLiteral("9"), PostOutcome::Posted));
        CommentJournal reopened(journal.path());
        ASSERT_EQ(reopened.open(), std::nullopt);
        for (const JournalEntry& entry : reopened.entries()) {
            if (entry.id == newest) {
                EXPECT_EQ(entry.outcome, c.settled ? PostOutcome::Posted : *c.answer);
            } else {
                EXPECT_EQ(entry.outcome, JournalOutcome()) << entry.id << " " << older;
            }
        }
    }
}
