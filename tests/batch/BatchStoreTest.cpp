/*
 * Tests the batch list's file by saving rows, loading them back and inspecting the JSON in
 * between. Each test works in its own temporary directory. save() returns an optional that holds a
 * value only on failure, so the tests assert that it is empty; load() returns an empty optional
 * when there is no usable list. Hand-written files cover input that save() would not produce.
 */
#include "run/BatchStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::run;

TEST(BatchStore, KeepsEveryFieldOfEveryRowAndRemovesAnEmptyList) {
    QTemporaryDir dir;
    // The member name holds slashes and "..", which must not lead out of the directory or into a
    // subdirectory; the checks below require a single file name directly under it.
    const BatchStore store(BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                               QStringLiteral("会员/../名字")));
    EXPECT_TRUE(store.path().startsWith(dir.path() + u'/'));
    EXPECT_FALSE(store.path().mid(dir.path().size() + 1).contains(u'/'));
    // Two members must not share a file, or one list would overwrite the other.
    EXPECT_NE(store.path(), BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                                QStringLiteral("另一个会员")));
    EXPECT_FALSE(store.load().has_value()); // nothing kept yet

    // The texts contain an ampersand, angle brackets, quotes and a line break, characters that a
    // careless writer would damage. Empty strings must come back as well, and the two rows carry
    // different states.
    const QList<BatchEntry> rows = {
        {QStringLiteral("1"), QStringLiteral("C&C++ <手册>"), QStringLiteral("4"),
         QStringLiteral("好，\"很\"好\n"), QStringLiteral("5"), BatchState::Sending,
         QStringLiteral("/detail/a/1"), QStringLiteral("1"), QString(), QString()},
        {QStringLiteral("2"), QStringLiteral("B"), QString(), QString(), QString(),
         BatchState::Failed, QStringLiteral("/detail/a/2"), QStringLiteral("2"),
         QStringLiteral("评论太快"), QString()},
    };
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_EQ(store.load(), rows);

    // An empty list is stored as no file at all, so a later load() finds nothing.
    ASSERT_FALSE(store.save({}).has_value());
    EXPECT_FALSE(QFile::exists(store.path()));
}

TEST(BatchStore, AFileThatIsNoBatchListReadsAsNone) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    // In order: text that is not JSON, a version of 0, an unknown state key, and a row without a
    // link. One bad row is enough to reject the list.
    for (const QByteArray& content :
         {QByteArray("not json"), QByteArray(R"({"version":0,"rows":[]})"),
          QByteArray(R"({"version":2,"rows":[{"link":"/detail/a/1","state":"gone"}]})"),
          QByteArray(R"({"version":1,"rows":[{"name":"no link"}]})")}) {
        // Truncating matters because the same path is reused, and leftovers of a longer content
        // would change the case.
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_FALSE(store.load().has_value()) << content.toStdString();
    }
}

// States are kept as stable keys, never as the words the list shows; a list kept with the words
// (the first format) still loads with the states it had.
TEST(BatchStore, StatesAreKeptAsKeysAndTheFirstFormatStillLoads) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    // Pairs each word of the first format with the state it must load as; the empty word stands
    // for None.
    const struct {
        const char* word;
        BatchState state;
    } words[] = {{"", BatchState::None},
                 {"成功", BatchState::Posted},
                 {"失败", BatchState::Failed},
                 {"跳过", BatchState::Skipped},
                 {"结果未知", BatchState::OutcomeUnknown},
                 {"发表中", BatchState::Sending},
                 {"等待可评价", BatchState::AwaitingRatable}};
    QByteArray first = R"({"version":1,"rows":[)";
    for (std::size_t i = 0; i < std::size(words); ++i) {
        // Builds one row per word, using the index as link and id. The first becomes
        // {"link":"/detail/a/0","resourceId":"0","state":""}, and later rows are preceded by a
        // comma.
        first += (i > 0 ? "," : "") + QByteArray(R"({"link":"/detail/a/)") +
                 QByteArray::number(qulonglong(i)) + R"(","resourceId":")" +
                 QByteArray::number(qulonglong(i)) + R"(","state":")" + words[i].word + "\"}";
    }
    first += "]}";
    {
        // The inner scope closes the file, which flushes it to disk before load() opens the same
        // path.
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(first);
    }
    const auto rows = store.load();
    ASSERT_TRUE(rows.has_value());
    // Must hold before the loop, which indexes the rows by the position of their word.
    ASSERT_EQ(rows->size(), qsizetype(std::size(words)));
    for (std::size_t i = 0; i < std::size(words); ++i) {
        EXPECT_EQ(rows->at(qsizetype(i)).state, words[i].state) << words[i].word;
    }

    // Saving the loaded rows rewrites the old file in the current format.
    ASSERT_FALSE(store.save(*rows).has_value());
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    for (const auto& [word, state] : words) {
        // The empty word is skipped because every string contains the empty string.
        if (*word != 0) {
            EXPECT_FALSE(saved.contains(QString::fromUtf8(word))) << word;
        }
        // The pattern has no space after the colon, so this also relies on the JSON being written
        // compactly.
        EXPECT_TRUE(saved.contains(QStringLiteral("\"state\":\"%1\"").arg(batchStateKey(state))))
            << word;
    }
    // The converted file must give the same rows as the first format did.
    EXPECT_EQ(store.load(), rows);
}

// A row the member left out is kept with a key of its own and loads again as it was, reason
// and all. Only such a list is written in the newer version, which a program that does not
// know the key leaves alone instead of refusing; every other list stays in the version before.
TEST(BatchStore, ARowTheMemberLeftOutIsKeptAndLoadsAgain) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    QList<BatchEntry> rows(2);
    for (int i = 0; i < 2; ++i) {
        rows[i].number = QString::number(i + 1);
        rows[i].link = QStringLiteral("/detail/a/%1").arg(i + 1);
        rows[i].resourceId = QString::number(i + 1);
        rows[i].comment = QStringLiteral("感谢分享！");
        rows[i].rating = QStringLiteral("5");
    }
    // Reads the file anew at each call, so it reflects the latest save. If the file cannot be
    // opened the result is empty, and the checks for expected text then fail.
    const auto saved = [&store] {
        QFile file(store.path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    // Neither row is left out yet, so this save shows the version used for ordinary lists.
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_TRUE(saved().contains(QStringLiteral("\"version\":2"))) << saved().toStdString();

    rows[1].state = BatchState::SkippedByMember;
    rows[1].reason = QStringLiteral("未通过审核预检，已跳过：内容空泛");
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_TRUE(saved().contains(QStringLiteral("\"state\":\"skipped-by-member\"")))
        << saved().toStdString();
    EXPECT_TRUE(saved().contains(QStringLiteral("\"version\":3"))) << saved().toStdString();
    // The closing quote is part of the pattern on purpose: the reason also contains the word, but
    // a colon follows it there. Only a value ending in the word, such as a state kept as shown,
    // would match.
    EXPECT_FALSE(saved().contains(QStringLiteral("跳过\""))) << saved().toStdString();
    // read() is used instead of load() because it also gives a status and a problem text, which
    // explains a failure here.
    const KeptList kept = store.read();
    ASSERT_EQ(kept.status, KeptList::Status::Loaded) << kept.problem.toStdString();
    EXPECT_EQ(kept.rows, rows);
    // Only the first row still counts as postable; the one left out stays in the list but is not
    // counted.
    EXPECT_EQ(postableRows(kept.rows), 1);
}
