/*
 * Checks the comment journal as a table and as CSV text. The first test changes the journal and
 * never the model's rows: each recordSending or settle call must arrive as a narrow model signal,
 * which the signal spies count before the cells are read back. It needs its order of calls: the
 * journal is opened, given one entry and handed to the model, and then the spies are attached. The
 * other tests need no journal: they call csvField, csvDocument and journalOutcomeText on fixed
 * input.
 */
#include "gui/window/CommentJournalModel.h"
#include "core/journal/CommentJournal.h"
#include "core/posting/PostOutcomes.h"
#include "gui/window/CsvText.h"

#include "tests/core/journal/JournalEntries.h"
#include "tests/support/Printers.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillora::core;
using quillora::site::PostOutcome;

using quillora::testing::journalEntryFor;

TEST(CommentJournalModel, ShowsTheEntriesNewestFirstAndFollowsTheJournal) {
    QTemporaryDir folder;
    auto journal = std::make_unique<CommentJournal>(folder.filePath(QStringLiteral("j.sqlite")));
    ASSERT_EQ(journal->open(), std::nullopt);
    // settle takes the id that recordSending returns, so this entry has its answer before the
    // model sees the journal.
    journal->settle(
        journal->recordSending(journalEntryFor(QStringLiteral("101"), QStringLiteral("a"))),
        PostOutcome::Posted);
    CommentJournalModel model;
    model.setJournal(journal.get());
    ASSERT_EQ(model.rowCount(), 1);
    // Attached after setJournal, so that loading the first entry is not counted and the counts
    // below start at zero.
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy cellsChanged(&model, &QAbstractItemModel::dataChanged);
    // A persistent index moves with its entry only if the model announces the insertion: row 0
    // becomes row 1. After a reset it would be invalid and its text empty.
    const QPersistentModelIndex older = model.index(0, CommentJournalModel::Resource);
    const qint64 sending = journal->recordSending(
        journalEntryFor(QStringLiteral("102"), QStringLiteral("多行\n评论"), 3));
    // A new comment is a row in front, not a new list: a selection or a search stays.
    EXPECT_EQ(reset.size(), 0);
    ASSERT_EQ(inserted.size(), 1);
    // rowsInserted carries the parent, the first and the last new row: 0 and 0 mean one row, at
    // the front.
    EXPECT_EQ(inserted.first().at(1).toInt(), 0);
    EXPECT_EQ(inserted.first().at(2).toInt(), 0);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(older.row(), 1);
    EXPECT_EQ(older.data().toString(), QStringLiteral("资源 101"));
    // Makes a new index for each reading, so it answers for whatever entry stands in that row now,
    // unlike the persistent index above.
    const auto cell = [&](int row, int column) {
        return model.index(row, column).data().toString();
    };
    EXPECT_EQ(cell(0, CommentJournalModel::Resource), QStringLiteral("资源 102"));
    EXPECT_EQ(cell(0, CommentJournalModel::Stars), QStringLiteral("★★★☆☆"));
    // The table shows the line break as a space to stay on one line; the export further down keeps
    // the break.
    EXPECT_EQ(cell(0, CommentJournalModel::Comment), QStringLiteral("多行 评论"));
    EXPECT_EQ(cell(0, CommentJournalModel::Outcome), QStringLiteral("发表中"));
    EXPECT_EQ(cell(1, CommentJournalModel::Outcome), QStringLiteral("成功"));
    // Converting the expected time to local time as well keeps the test independent of the
    // machine's time zone. It relies on journalEntryFor giving the same time in both calls.
    EXPECT_EQ(
        cell(1, CommentJournalModel::Time),
        journalEntryFor({}, {}).time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // mid(1) leaves out the first cell. The export differs from the table: the stars are the digit
    // 3, and the comment is unchanged.
    EXPECT_EQ(model.exportCells(0).mid(1),
              (QStringList{QStringLiteral("102"), QStringLiteral("资源 102"), QStringLiteral("3"),
                           QStringLiteral("多行\n评论"), QStringLiteral("发表中")}));
    EXPECT_EQ(model.exportCaptions().size(), model.exportCells(0).size());

    // Its answer changes that row alone.
    journal->settle(sending, PostOutcome::TooSoon);
    EXPECT_EQ(reset.size(), 0);
    // One signal whose top left and bottom right cells both lie in row 0, so the older entry is
    // not repainted.
    ASSERT_EQ(cellsChanged.size(), 1);
    EXPECT_EQ(cellsChanged.first().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(cellsChanged.first().at(1).toModelIndex().row(), 0);
    EXPECT_EQ(cell(0, CommentJournalModel::Outcome), journalOutcomeText(PostOutcome::TooSoon));

    journal.reset(); // the account changed: the list lets go of it
    // The model was given a bare pointer and outlives the journal here, so it must drop the
    // pointer when the journal is destroyed; otherwise this call would read freed memory.
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(CsvText, QuotesWhatNeedsItAndDisarmsFormulas) {
    // Two rules meet here: a risky first character gets an apostrophe in front, and a comma, quote
    // or line break puts the field in quotes. With both, the apostrophe goes inside the quotes.
    // Position matters for a sign: "=1+2" is changed, "1+1=2" is not.
    const struct {
        const char* what;
        QString text;
        QString field;
    } cases[] = {
        {"plain", QStringLiteral("很好的资源"), QStringLiteral("很好的资源")},
        {"empty", QString(), QString()},
        {"comma", QStringLiteral("好,用"), QStringLiteral("\"好,用\"")},
        {"quotes doubled", QStringLiteral("说\"好\""), QStringLiteral("\"说\"\"好\"\"\"")},
        {"line break", QStringLiteral("一\n二"), QStringLiteral("\"一\n二\"")},
        {"carriage return", QStringLiteral("一\r二"), QStringLiteral("\"一\r二\"")},
        {"formula", QStringLiteral("=1+2"), QStringLiteral("'=1+2")},
        {"plus", QStringLiteral("+86"), QStringLiteral("'+86")},
        {"minus", QStringLiteral("-2"), QStringLiteral("'-2")},
        {"at", QStringLiteral("@SUM(A1)"), QStringLiteral("'@SUM(A1)")},
        {"tab", QStringLiteral("\t=1"), QStringLiteral("'\t=1")},
        {"formula with a comma", QStringLiteral("=HYPERLINK(\"x\",\"y\")"),
         QStringLiteral("\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\"")},
        {"a sign inside", QStringLiteral("1+1=2"), QStringLiteral("1+1=2")},
        {"a quote at the start", QStringLiteral("'引用"), QStringLiteral("'引用")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.text), c.field) << c.what;
    }
    const QByteArray document = csvDocument({{QStringLiteral("时间"), QStringLiteral("评论内容")},
                                             {QStringLiteral("2024"), QStringLiteral("a,b")}});
    // The document starts with the UTF-8 byte order mark, ends each row with CR LF, the last one
    // too, and quotes "a,b" as csvField does.
    EXPECT_EQ(document, QByteArray("\xEF\xBB\xBF") + QStringLiteral("时间,评论内容\r\n"
                                                                    "2024,\"a,b\"\r\n")
                                                         .toUtf8());
}

TEST(CommentJournalModel, EveryOutcomeHasAWord) {
    EXPECT_FALSE(journalOutcomeText(std::nullopt).isEmpty());
    // Walks the program's own table, so an outcome added there without a word fails here by its
    // key.
    for (const PostOutcomeInfo& info : postOutcomes())
        EXPECT_FALSE(journalOutcomeText(info.outcome).isEmpty())
            << info.key.toString().toStdString();
}
