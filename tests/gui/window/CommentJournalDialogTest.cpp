/*
 * Drives the comment journal's dialog through its child widgets, found by object name, and checks
 * what the search, the count label, the table and the CSV export show. The first three tests give
 * the dialog a journal in a temporary folder and record entries before and, in two of them, while
 * it is shown, so they also see it follow the journal. The last one goes through the main window,
 * where the journal is the logged-in member's. A journal has to be opened before anything is
 * recorded, and it outlives the dialog that points to it.
 */
#include "tests/gui/window/WindowFixture.h"
#include "tests/support/RowMenus.h"

#include "core/journal/CommentJournal.h"
#include "gui/widgets/MessageBar.h"
#include "gui/window/CommentJournalDialog.h"
#include "gui/window/CommentJournalModel.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

using namespace quillora;

namespace {

// Records a comment as being sent and returns what the journal gives back. No outcome is ever
// recorded, so the export shows the entry as 发表中; the fixed id 101 and 4 stars turn up in the
// expected CSV line too.
qint64 record(core::CommentJournal& journal, const QString& title, const QString& comment) {
    core::JournalEntry entry;
    entry.resourceId = QStringLiteral("101");
    entry.title = title;
    entry.stars = 4;
    entry.comment = comment;
    entry.time = QDateTime::currentDateTimeUtc();
    return journal.recordSending(entry);
}

// A file that cannot be opened gives empty bytes, which the caller's check for the leading BOM
// then reports.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The search looks in titles and comments, whatever the case; the count says what is shown;
// the list follows the journal; the export writes the rows shown through a file dialog that
// never blocks.
TEST(CommentJournalDialog, SearchesCountsFollowsTheJournalAndExports) {
    // Declared first so that it is destroyed last: the dialog goes before the journal it points
    // to, and the journal before its folder is removed.
    QTemporaryDir folder;
    core::CommentJournal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_EQ(journal.open(), std::nullopt);
    record(journal, QStringLiteral("Qt 编程指南"), QStringLiteral("很好"));
    record(journal, QStringLiteral("算法"), QStringLiteral("=讲得清楚, 推荐 QT 入门"));
    record(journal, QStringLiteral("数据库"), QStringLiteral("一般"));

    window::CommentJournalDialog dialog;
    dialog.setJournal(&journal);
    dialog.show();
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("journalSearchEdit"));
    auto* count = dialog.findChild<QLabel*>(QStringLiteral("journalCountLabel"));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("journalTable"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(count, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(search->placeholderText().isEmpty());
    EXPECT_EQ(count->text(), QStringLiteral("共 3 条"));
    // The newest entry comes first: 数据库 was recorded last and stands in row 0. Column 1 is the
    // title.
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QStringLiteral("数据库"));

    QTest::keyClicks(search, QStringLiteral("qt"));
    // One match is in a title (Qt 编程指南), the other in a comment (推荐 QT 入门).
    EXPECT_EQ(count->text(), QStringLiteral("显示 2 条，共 3 条"));
    record(journal, QStringLiteral("qt 进阶"), QStringLiteral("不错"));
    EXPECT_EQ(count->text(), QStringLiteral("显示 3 条，共 4 条"));
    // The insertion goes in at the cursor, after "qt", so the search becomes "qt 进阶" and only the
    // newest title matches.
    search->insert(QStringLiteral(" 进阶")); // typed (QTest types ASCII only)
    EXPECT_EQ(count->text(), QStringLiteral("显示 1 条，共 4 条"));
    search->clear();
    EXPECT_EQ(count->text(), QStringLiteral("共 4 条"));
    // Only the comment of 算法 holds this word, which leaves one row to export out of four.
    search->insert(QStringLiteral("推荐"));
    ASSERT_EQ(table->model()->rowCount(), 1);

    auto* exportButton = dialog.findChild<QPushButton*>(QStringLiteral("exportCsvButton"));
    ASSERT_NE(exportButton, nullptr);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    auto* files = dialog.findChild<QFileDialog*>(QStringLiteral("exportFileDialog"));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->isVisible());
    EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
    const QString path = folder.filePath(QStringLiteral("评论.csv"));
    // Stands for the user's choice of a file. The test gets this far only because the click
    // returned with the dialog open.
    Q_EMIT files->fileSelected(path);
    files->close();
    const QByteArray csv = contentOf(path);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the BOM. The last row ends in a line break too, so the split leaves
    // an empty string after it.
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3); // the header, the row shown, and the end
    EXPECT_EQ(lines[0], QStringLiteral("时间,资源编号,资源,评分,评论内容,结果"));
    // Compared from the end because the line starts with the time of recording. The comment begins
    // with "=", so it is written with an apostrophe before it, and its comma puts the field in
    // quotes.
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral(",101,算法,4,\"'=讲得清楚, 推荐 QT 入门\",发表中")))
        << lines[1].toStdString();
    auto* messages = dialog.findChild<widgets::MessageBar*>(QStringLiteral("journalMessages"));
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(messages->kind(), widgets::MessageBar::Kind::Positive);
    EXPECT_TRUE(messages->text().contains(QStringLiteral("1 条")))
        << messages->text().toStdString();

    // A file that cannot be written is said in the dialog.
    EXPECT_FALSE(dialog.exportTo(folder.filePath(QStringLiteral("journal.sqlite/x.csv"))));
    // journal.sqlite is a file, so no path can be created below it. The bar that has just reported
    // one exported row has to change to the error.
    EXPECT_EQ(messages->kind(), widgets::MessageBar::Kind::Error);
    EXPECT_TRUE(messages->text().startsWith(QStringLiteral("无法导出到")));
}

// The search shows the rows a plain proxy shows over the search text of each row (the title and
// the comment in one text), in the journal's order, through narrowing and widening searches and
// the journal's new entries; the selected row stays selected while it is shown.
TEST(CommentJournalDialog, TheSearchShowsTheRowsAPlainProxyShows) {
    QTemporaryDir folder;
    core::CommentJournal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_EQ(journal.open(), std::nullopt);
    // Besides plain entries there is one without a title, one without a comment, and one with ß
    // beside SS, where ignoring case is least simple.
    record(journal, QStringLiteral("Qt 编程指南"), QStringLiteral("很好"));
    record(journal, QStringLiteral("算法"), QStringLiteral("=讲得清楚, 推荐 QT 入门"));
    record(journal, QStringLiteral("数据库"), QStringLiteral("一般"));
    record(journal, QString(), QStringLiteral("没有标题的评论 qt"));
    record(journal, QStringLiteral("指南 QT"), QString());
    record(journal, QStringLiteral("ß 与 SS"), QStringLiteral("Straße"));

    window::CommentJournalDialog dialog;
    dialog.setJournal(&journal);
    dialog.show();
    auto* search = dialog.findChild<QLineEdit*>(QStringLiteral("journalSearchEdit"));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("journalTable"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(table, nullptr);
    // The reference: a second model over the same journal, filtered by Qt's own proxy, so the
    // expected rows need not be listed by hand.
    core::CommentJournalModel rows;
    rows.setJournal(&journal);
    QSortFilterProxyModel plain;
    plain.setSourceModel(&rows);
    plain.setFilterRole(core::CommentJournalModel::SearchRole);
    plain.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Turns a model's rows into one text, title|comment on each line, so that a wrong order fails
    // as well as a wrong set of rows.
    const auto shownIds = [](const QAbstractItemModel& model) {
        QStringList titles;
        for (int row = 0; row < model.rowCount(); ++row) {
            titles.append(model.index(row, core::CommentJournalModel::Resource).data().toString() +
                          u'|' +
                          model.index(row, core::CommentJournalModel::Comment).data().toString());
        }
        // A std::string, because GoogleTest prints it readably when the comparison fails.
        return titles.join(u'\n').toStdString();
    };
    // Each search follows from the one before: "QT 入" narrows "qt", the empty text widens to all
    // rows. "南\n很" reaches from the end of the title 指南 into its comment 很好. Whatever such a text
    // matches, both sides have to agree.
    const QString searches[] = {
        QStringLiteral("qt"),   QStringLiteral("QT 入"), QString(),
        QStringLiteral("指南"), QStringLiteral("好\n"),  QStringLiteral("南\n很"),
        QStringLiteral("ss"),   QStringLiteral("没有"),  QStringLiteral("q")};
    int shown = 0;
    for (const QString& text : searches) {
        SCOPED_TRACE(text.toStdString());
        search->setText(text);
        plain.setFilterFixedString(text);
        EXPECT_EQ(shownIds(*table->model()), shownIds(plain));
        shown += table->model()->rowCount();
    }
    // Guards against comparing empty lists all along. The first three searches alone show 4 + 1 +
    // 6 = 11 rows.
    EXPECT_GT(shown, 10);

    // A new entry is filtered as it comes; the selection stays on its row while it is shown.
    search->setText(QStringLiteral("qt"));
    // Under "qt" row 0 is 指南 QT and row 1 the entry without a title. Its comment, 没有标题的评论 qt, also
    // matches both searches in the loop below, so the row stays shown.
    table->selectionModel()->setCurrentIndex(table->model()->index(1, 1),
                                             QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    const QString selected = table->model()->index(1, 1).data().toString();
    ASSERT_EQ(table->selectionModel()->selectedRows().size(), 1);
    // The first new entry matches and goes in above the selected row, moving it from row 1 to row
    // 2; the second one is filtered out.
    record(journal, QStringLiteral("qt 进阶"), QStringLiteral("不错"));
    record(journal, QStringLiteral("无关"), QStringLiteral("不错"));
    // The loop left the reference proxy on "q", so it is set to the dialog's search again before
    // comparing.
    plain.setFilterFixedString(QStringLiteral("qt"));
    EXPECT_EQ(shownIds(*table->model()), shownIds(plain));
    for (const QString& text : {QStringLiteral("q"), QStringLiteral("标题的")}) {
        search->setText(text);
        // selectedRows counts a row only when all of it is selected, hence the Rows flag above;
        // its argument picks the title column.
        const QModelIndexList rowsSelected = table->selectionModel()->selectedRows(1);
        ASSERT_EQ(rowsSelected.size(), 1);
        EXPECT_EQ(rowsSelected.first().data().toString(), selected);
    }
    // Matches only 数据库, so the selected row is filtered out and its selection goes with it.
    search->setText(QStringLiteral("数据"));
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
}

// From the search box Tab goes to the list. The list has no row menu: Shift+F10 and the menu key
// do on a row what a right click does there, and select it as the click does.
TEST(CommentJournalDialog, TheKeyboardReachesTheListAndDoesWhatARightClickDoes) {
    QTemporaryDir folder;
    core::CommentJournal journal(folder.filePath(QStringLiteral("journal.sqlite")));
    ASSERT_EQ(journal.open(), std::nullopt);
    record(journal, QStringLiteral("Qt 编程指南"), QStringLiteral("很好"));
    record(journal, QStringLiteral("算法"), QStringLiteral("讲得清楚"));
    window::CommentJournalDialog dialog;
    dialog.setJournal(&journal);
    dialog.show();
    dialog.activateWindow();
    // QApplication::focusWidget() gives a widget only while one of the application's windows is
    // active, so the key press below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* table = dialog.findChild<QTableView*>(QStringLiteral("journalTable"));
    ASSERT_NE(table, nullptr);
    dialog.findChild<QLineEdit*>(QStringLiteral("journalSearchEdit"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table);

    // The lambda makes row 1 current but clears the selection, so a row found selected afterwards
    // was selected by the key or the click.
    const auto clicked = quillora::testing::expectKeysOpenTheRowMenu(*table, 1, [table] {
        table->selectionModel()->setCurrentIndex(table->model()->index(1, 1),
                                                 QItemSelectionModel::Clear);
    });
    EXPECT_EQ(clicked.menu, nullptr);
    EXPECT_EQ(clicked.selectedRows, QList<int>{1});
}

// Adds nothing to the fixture; TEST_F names the suite after this class.
class CommentJournalWindowTest : public WindowFixture {};

// "我的评论" opens one dialog over the logged-in account's journal; a journal that could not be
// read is said in the window.
TEST_F(CommentJournalWindowTest, TheWindowOpensTheAccountsJournal) {
    startSite();
    // Built from the same folder, profile and member name as the account that logs in below, so
    // the damaged file lies where the window looks for its journal.
    const QString path = core::CommentJournal::pathFor(
        settings.keptAccountFolder(), settings.profileName, server->data().member.name);
    ASSERT_TRUE(QDir().mkpath(settings.keptAccountFolder()));
    {
        // The block closes the file, and so writes it out, before the window opens.
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("garbage, not a journal");
    }
    openWindow(true);
    auto* button = find<QPushButton>("myCommentsButton");
    ASSERT_NE(button, nullptr);
    // Disabled until the login is through; the wait lets events run until the button appears.
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }, 10'000));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("我的评论(&M)"));
    auto* messages = find<widgets::MessageBar>("windowMessages");
    EXPECT_TRUE(messages->isVisible());
    EXPECT_TRUE(messages->text().contains(QStringLiteral("已移到")))
        << messages->text().toStdString();

    // The account still has a working journal after the damaged file was moved away; the count of
    // 1 below shows that it started empty.
    ASSERT_NE(member->journal(), nullptr);
    record(*member->journal(), QStringLiteral("资源"), QStringLiteral("评论"));
    QTest::mouseClick(button, Qt::LeftButton);
    auto* dialog = window->findChild<window::CommentJournalDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("journalCountLabel"))->text(),
              QStringLiteral("共 1 条"));
    dialog->close();
    QTest::mouseClick(button, Qt::LeftButton);
    // Closing only hides the dialog: the second click shows the same object again, so the pointer
    // taken before stays valid and no second dialog is made.
    EXPECT_EQ(window->findChildren<window::CommentJournalDialog*>().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}
