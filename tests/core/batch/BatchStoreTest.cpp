/*
 * Checks that a batch list written to disk comes back as it was, and that a file of an older
 * format or with broken rows still gives up what can be read. Most tests save rows through a
 * BatchStore, look at the raw bytes where the format matters, then load and compare. Where they
 * need content that saving does not produce, they write the file by hand first. load() gives the
 * rows or nothing, while read() also gives a status and the rows it could not take, which
 * setAsideRows() then moves to a file of their own. Each test works in its own temporary
 * directory, so they share no state.
 */
#include "core/batch/BatchStore.h"
#include "core/batch/BatchList.h"
#include "core/files/KeptFile.h"
#include "sandbox/SandboxData.h"
#include "site/ResourcePageReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::core;

TEST(BatchStore, KeepsEveryFieldOfEveryRowAndRemovesAnEmptyList) {
    QTemporaryDir dir;
    // The member's name carries slashes and "..", which would lead out of the directory if they
    // went into the path as they are. The checks below want a single file name directly under the
    // directory, and a different one for another member.
    const BatchStore store(BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                               QStringLiteral("会员/../名字")));
    EXPECT_TRUE(store.path().startsWith(dir.path() + u'/'));
    EXPECT_FALSE(store.path().mid(dir.path().size() + 1).contains(u'/'));
    EXPECT_NE(store.path(), BatchStore::pathFor(dir.path(), QStringLiteral("quillora"),
                                                QStringLiteral("另一个会员")));
    EXPECT_FALSE(store.load().has_value()); // nothing kept yet

    // The values are picked to strain the file format: markup characters, quotes and a line break
    // in the texts, and a missing score beside a rating of 0. The initialisers go by position, so
    // a new or moved field in BatchEntry has to be followed here.
    const QList<BatchEntry> rows = {
        {QStringLiteral("1"), QStringLiteral("C&C++ <手册>"), 4, QStringLiteral("好，\"很\"好\n"),
         5, BatchState::Sending, QStringLiteral("/detail/a/1"), QStringLiteral("1"), QString(),
         QList<UngeneratedReason>()},
        {QStringLiteral("2"), QStringLiteral("B"), std::nullopt, QString(), 0, BatchState::Failed,
         QStringLiteral("/detail/a/2"), QStringLiteral("2"), QStringLiteral("评论太快"),
         QList<UngeneratedReason>()},
    };
    // save() returns the problem, so an empty result is success; load() is the other way round,
    // where empty means that there is no list.
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_EQ(store.load(), rows);

    // Saving no rows deletes the file instead of writing an empty list, so a finished list leaves
    // nothing behind to load.
    ASSERT_FALSE(store.save({}).has_value());
    EXPECT_FALSE(QFile::exists(store.path()));
}

// The stars are kept as their digits, as text, and as empty text when there are none.
TEST(BatchStore, KeepsTheStarsAsText) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    BatchEntry rated;
    rated.number = QStringLiteral("1");
    rated.link = QStringLiteral("/detail/a/7");
    rated.resourceId = QStringLiteral("7");
    // A score of 0 is a real value and is written as "0", whereas a missing score is written as
    // "". The rating has no such difference: it is a plain number whose 0 means none, so the
    // second row's rating is written as "".
    rated.score = 0;
    rated.rating = 4;
    BatchEntry unrated;
    unrated.number = QStringLiteral("2");
    unrated.link = QStringLiteral("/detail/a/8");
    unrated.resourceId = QStringLiteral("8");
    ASSERT_FALSE(store.save({rated, unrated}).has_value());
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, with the keys in alphabetical order and no spaces. A
    // renamed key, an added field or a new version number fails here, which makes any change of
    // the format a deliberate one.
    EXPECT_EQ(file.readAll(),
              QByteArray(R"({"rows":[)"
                         R"({"comment":"","link":"/detail/a/7","name":"","number":"1",)"
                         R"("rating":"4","reason":"","resourceId":"7","score":"0","state":""},)"
                         R"({"comment":"","link":"/detail/a/8","name":"","number":"2",)"
                         R"("rating":"","reason":"","resourceId":"8","score":"","state":""}],)"
                         R"("version":2})"));
    EXPECT_EQ(store.load(), (QList<BatchEntry>{rated, unrated}));
}

// Four ways to be no list: text that is not JSON, a version of 0, no version at all, and rows that
// are not an array. Each must read as nothing kept, not as an empty list.
TEST(BatchStore, AFileThatIsNoBatchListReadsAsNone) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    for (const QByteArray& content :
         {QByteArray("not json"), QByteArray(R"({"version":0,"rows":[]})"),
          QByteArray(R"({"rows":[]})"), QByteArray(R"({"version":2,"rows":"x"})")}) {
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // The file object is still in scope when load() opens the same path, so it has to be
        // closed first; otherwise the content could still sit in its buffer.
        file.close();
        EXPECT_FALSE(store.load().has_value()) << content.toStdString();
    }
}

// States are kept as stable keys, never as the words the list shows; a list kept with the words
// (the first format) still loads with the states it had.
TEST(BatchStore, StatesAreKeptAsKeysAndTheFirstFormatStillLoads) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    // Pairs each word of the first format with the state it stood for. The table serves twice: to
    // build the old file, and to prove that none of its words is in the file saved afterwards.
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
    // Builds the old file by hand, one row per word. For i = 1 the row is
    // {"link":"/detail/a/1","resourceId":"1","state":"成功"}. The other fields are left out, so the
    // test also shows that a row loads without them.
    QByteArray first = R"({"version":1,"rows":[)";
    for (std::size_t i = 0; i < std::size(words); ++i) {
        first += (i > 0 ? "," : "") + QByteArray(R"({"link":"/detail/a/)") +
                 QByteArray::number(qulonglong(i)) + R"(","resourceId":")" +
                 QByteArray::number(qulonglong(i)) + R"(","state":")" + words[i].word + "\"}";
    }
    first += "]}";
    {
        // The block ends the file's life, which flushes and closes it before load() reads the
        // path.
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(first);
    }
    const auto rows = store.load();
    ASSERT_TRUE(rows.has_value());
    // Must stop the test on a mismatch, since the loop below indexes the loaded rows by the
    // table's length.
    ASSERT_EQ(rows->size(), qsizetype(std::size(words)));
    for (std::size_t i = 0; i < std::size(words); ++i) {
        EXPECT_EQ(rows->at(qsizetype(i)).state, words[i].state) << words[i].word;
    }

    ASSERT_FALSE(store.save(*rows).has_value());
    QFile file(store.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(file.readAll());
    for (const auto& [word, state] : words) {
        // Every string contains the empty one, so the word of BatchState::None cannot be searched
        // for.
        if (*word != 0) {
            EXPECT_FALSE(saved.contains(QString::fromUtf8(word))) << word;
        }
        // The search takes in the closing quote, so a longer key that merely begins with this one
        // does not count as a match.
        EXPECT_TRUE(saved.contains(QStringLiteral("\"state\":\"%1\"").arg(batchStateKey(state))))
            << word;
    }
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
        rows[i].rating = 5;
    }
    // Reads the file anew at each call, as the test saves twice and looks at the text after each
    // save. A file that does not open gives an empty text, which fails the checks for text that
    // must be there.
    const auto saved = [&store] {
        QFile file(store.path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_TRUE(saved().contains(QStringLiteral("\"version\":2"))) << saved().toStdString();

    rows[1].state = BatchState::SkippedByMember;
    rows[1].reason = QStringLiteral("未通过审核预检，已跳过：内容空泛");
    ASSERT_FALSE(store.save(rows).has_value());
    EXPECT_TRUE(saved().contains(QStringLiteral("\"state\":\"skipped-by-member\"")))
        << saved().toStdString();
    EXPECT_TRUE(saved().contains(QStringLiteral("\"version\":3"))) << saved().toStdString();
    // The quote after the word matters: the reason kept with the row contains 已跳过 itself, followed
    // by a colon. Only a value ending in the word, as a state written in words would, is caught.
    EXPECT_FALSE(saved().contains(QStringLiteral("跳过\""))) << saved().toStdString();
    const KeptList kept = store.read();
    ASSERT_EQ(kept.status, KeptList::Status::Loaded) << kept.problem.toStdString();
    EXPECT_EQ(kept.rows, rows);
    // Only the first row is still to post; being left out by the member has to survive the reload,
    // or the second would go out after a restart.
    EXPECT_EQ(postableRows(kept.rows), 1);
}

namespace {

// The download list's rows of a stand-in's resources, as the history shows them.
QList<quillora::site::DownloadEntry> shownRows(const quillora::sandbox::SandboxData& data) {
    using quillora::sandbox::BlockKind;
    QList<quillora::site::DownloadEntry> rows;
    for (const auto& r : data.resources) {
        // Any kind other than Rated and TooEarly is shown as waiting for a rating.
        const QString status = r.kind == BlockKind::Rated      ? QStringLiteral("已评价")
                               : r.kind == BlockKind::TooEarly ? QStringLiteral("时间未到")
                                                               : QStringLiteral("待评价");
        rows.append({r.title, r.type, r.time, r.count, r.points, status, r.link()});
    }
    return rows;
}

// A file that cannot be opened gives the same empty bytes as an empty file, so callers have to
// check what they parse from it.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Every row the program can hold it keeps and reads back as it was: the rows of every fixture
// of the stand-in, and rows whose links are of other shapes or name no resource at all (those
// fail when their turn comes; they are never lost).
TEST(BatchStore, EveryRowItSavesItLoads) {
    QList<quillora::site::DownloadEntry> shown = shownRows(quillora::sandbox::SandboxData::demo());
    const QDir fixtures(QStringLiteral(QUILLORA_SANDBOX_FIXTURES));
    const QStringList names = fixtures.entryList({QStringLiteral("*.json")});
    // Guards against a wrong fixture directory, where the loop would run over nothing and the test
    // would pass without having checked a fixture.
    ASSERT_GE(names.size(), 2);
    for (const QString& name : names) {
        const auto data =
            quillora::sandbox::SandboxData::fromJson(fileBytes(fixtures.filePath(name)));
        ASSERT_TRUE(data.has_value()) << name.toStdString();
        shown += shownRows(*data);
    }
    // Among these are links with a query and fragment, with a line break, with another host and
    // with no text at all. The last ends in thirty digits, more than a 64-bit integer can hold.
    const QStringList links = {
        QStringLiteral("/download/h/9100012"),
        QStringLiteral("/detail/h/abc"),
        QStringLiteral("/detail/a/b/9"),
        QStringLiteral("/detail/a/4711?x=1#c"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("http://elsewhere.example/1"),
        QStringLiteral("//elsewhere.example/1"),
        QStringLiteral("/detail/a/\r\n1"),
        QStringLiteral("/detail/共8个视频共1页/5"),
        QString(),
        QStringLiteral("/detail/a/") + QString(30, u'9'),
    };
    for (const QString& link : links) {
        shown.append({QStringLiteral("链接 ") + link,
                      {},
                      {},
                      {},
                      QStringLiteral("1"),
                      QStringLiteral("待评价"),
                      link});
    }
    QList<BatchEntry> rows = BatchList::entriesFrom(shown, true);
    ASSERT_GT(rows.size(), links.size());
    const BatchState states[] = {BatchState::None,           BatchState::Posted,
                                 BatchState::Failed,         BatchState::Skipped,
                                 BatchState::Sending,        BatchState::OutcomeUnknown,
                                 BatchState::AwaitingRatable};
    // The fields cycle with different periods, so that they meet in many combinations. Row 10, for
    // example, gets state 10 % 7 = 3 (Skipped), rating 4, a comment, score 4 and a reason, while
    // row 12 gets state 5 (OutcomeUnknown), rating 0 and neither comment, score nor reason.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        BatchEntry& row = rows[i];
        row.state = states[i % qsizetype(std::size(states))];
        row.rating = int(i % 6);
        row.comment = i % 4 == 0 ? QString() : QStringLiteral("第 %1 条，\"引号\"\n换行\t").arg(i);
        row.score = i % 3 == 0 ? std::nullopt : std::optional<int>(int(i % 6));
        row.reason = i % 5 == 0 ? QStringLiteral("资源链接无法识别：x") : QString();
    }
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    ASSERT_FALSE(store.save(rows).has_value());
    const KeptList kept = store.read();
    ASSERT_EQ(kept.status, KeptList::Status::Loaded) << kept.problem.toStdString();
    // Links that name no resource are no reason to refuse a row: they must not turn up among the
    // bad rows.
    EXPECT_TRUE(kept.badRows.isEmpty()) << kept.badRowsText().toStdString();
    ASSERT_EQ(kept.rows.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(kept.rows[i], rows[i]) << rows[i].link.toStdString();
        // The id has to agree with the link after loading too, including links for which the rule
        // finds none.
        EXPECT_EQ(kept.rows[i].resourceId, quillora::site::resourceIdFromLink(rows[i].link));
    }
}

// Lists the earlier versions kept still load: their resource ids, taken by the rule of those
// versions (a fixed cut of the link), are taken anew from the links.
TEST(BatchStore, ListsOfEarlierVersionsLoadWithTheIdsTheirLinksName) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    for (const char* version : {"1", "2"}) {
        SCOPED_TRACE(version);
        // Both versions get the same rows; their states are empty, which reads alike in either
        // format. The stored ids "h/9100012" and "b/9" must give way to "9100012" and "9", and
        // "abc" to an empty id, without the last row being counted as bad.
        const QByteArray content =
            QByteArray(R"({"version":)") + version +
            R"(,"rows":[)"
            R"({"number":"1","link":"/detail/someone/4711","resourceId":"4711","state":""},)"
            R"({"number":"2","link":"/download/h/9100012","resourceId":"h/9100012","state":""},)"
            R"({"number":"3","link":"/detail/a/b/9","resourceId":"b/9","rating":"5","state":""},)"
            R"({"number":"4","link":"/detail/h/abc","resourceId":"abc","state":""}]})";
        ASSERT_FALSE(writeKeptFile(store.path(), content).has_value());
        const KeptList kept = store.read();
        ASSERT_EQ(kept.status, KeptList::Status::Loaded);
        EXPECT_TRUE(kept.badRows.isEmpty()) << kept.badRowsText().toStdString();
        QStringList ids;
        for (const BatchEntry& row : kept.rows) {
            ids.append(row.resourceId);
        }
        EXPECT_EQ(ids, (QStringList{QStringLiteral("4711"), QStringLiteral("9100012"),
                                    QStringLiteral("9"), QString()}));
    }
}

// A kept row that cannot be read goes aside alone, as it was written; the other rows load, and
// the file keeps them only, so the row is not set aside twice.
TEST(BatchStore, ARowThatCannotBeReadIsSetAsideAlone) {
    QTemporaryDir dir;
    const BatchStore store(dir.filePath(QStringLiteral("batch.json")));
    const QByteArray good1 = R"({"number":"1","link":"/detail/a/1","rating":"5","state":"posted"})";
    const QByteArray good2 = R"({"number":"3","link":"/download/h/9100012","state":""})";
    // The raw string needs the delimiter x because its text holds a closing parenthesis followed
    // by a quote, in alert(1)", which would end a plain one early.
    const QByteArray good3 = R"x({"number":"6","link":"javascript:alert(1)","state":"failed"})x";
    // Each broken row stands with the exact problem reported for it: an unknown state key, a
    // rating with more text after its digit, which must not pass as 5, a value that is no object,
    // and a link that is no text.
    const struct {
        QByteArray row;
        const char16_t* problem;
    } bad[] = {
        {R"({"number":"2","link":"/detail/a/2","state":"gone"})", u"状态无法识别"},
        {R"({"number":"4","link":"/detail/a/4","rating":"5&sourceid=9","state":""})",
         u"评分无效（5&sourceid=9）"},
        {R"(17)", u"不是一行批量评论"},
        {R"({"number":"7","link":["/detail/a/7"],"state":""})", u"“link”不是文字"},
    };
    // Good and bad rows alternate so that a bad one at the end, in the middle or next to another
    // bad one cannot take a good neighbour with it.
    const QByteArray content = "{\"version\":2,\"rows\":[" + good1 + ',' + bad[0].row + ',' +
                               good2 + ',' + bad[1].row + ',' + bad[2].row + ',' + good3 + ',' +
                               bad[3].row + "]}";
    ASSERT_FALSE(writeKeptFile(store.path(), content).has_value());

    const KeptList kept = store.read();
    ASSERT_EQ(kept.status, KeptList::Status::Loaded);
    ASSERT_EQ(kept.rows.size(), 3);
    EXPECT_EQ(kept.rows[0].link, QStringLiteral("/detail/a/1"));
    EXPECT_EQ(kept.rows[1].resourceId, QStringLiteral("9100012"));
    EXPECT_EQ(kept.rows[2].state, BatchState::Failed);
    ASSERT_EQ(kept.badRows.size(), qsizetype(std::size(bad)));
    // These are places in the file counted from 1, not the rows' own "number" fields: the bare 17
    // has no such field and is still reported as row 5.
    const int numbers[] = {2, 4, 5, 7};
    for (qsizetype i = 0; i < kept.badRows.size(); ++i) {
        EXPECT_EQ(kept.badRows[i].number, numbers[i]);
        EXPECT_EQ(kept.badRows[i].problem, QString::fromUtf16(bad[i].problem));
    }
    EXPECT_TRUE(kept.badRowsText().startsWith(QStringLiteral("第 2 行（状态无法识别）；第 4 行")))
        << kept.badRowsText().toStdString();

    // Works from the result of read(): the bad rows go to a new file and the list's own file is
    // rewritten with the good ones, as the second read below confirms.
    const BatchStore::SetAside aside = store.setAsideRows(kept);
    ASSERT_TRUE(aside.path.has_value()) << aside.error.toStdString();
    EXPECT_TRUE(aside.path->contains(QStringLiteral(".bad-")));
    const QJsonArray asideRows =
        QJsonDocument::fromJson(fileBytes(*aside.path)).object().value(u"rows").toArray();
    ASSERT_EQ(asideRows.size(), qsizetype(std::size(bad)));
    for (qsizetype i = 0; i < asideRows.size(); ++i) {
        // The expected row is wrapped in an array because a JSON document here needs an array or
        // object at its top, which the bare 17 is not. Comparing parsed values leaves key order
        // and spacing out of it.
        EXPECT_EQ(asideRows[i], QJsonDocument::fromJson("[" + bad[i].row + "]").array().first());
    }
    const KeptList again = store.read();
    EXPECT_TRUE(again.badRows.isEmpty());
    EXPECT_EQ(again.rows, kept.rows);
    // Set aside once more (a second start before the list was saved), nothing is written over.
    const BatchStore::SetAside second = store.setAsideRows(kept);
    ASSERT_TRUE(second.path.has_value());
    // The same result, still holding the bad rows in memory, must get a file name of its own, and
    // the first file must keep its rows.
    EXPECT_NE(*second.path, *aside.path);
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes(*aside.path)).object().value(u"rows").toArray(),
              asideRows);
}
