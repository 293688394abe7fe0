#include "core/batch/BatchList.h"
#include "gui/batch/BatchListEditor.h"
#include "gui/batch/BatchListModel.h"
#include "gui/batch/BatchListView.h"
#include "gui/batch/GenerationControls.h"
#include "gui/batch/ReviewVerdictDelegate.h"
#include "gui/widgets/StarBox.h"
#include "tests/core/batch/DownloadedEntries.h"
#include "tests/gui/batch/BatchFixture.h"
#include "tests/support/Questions.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace quillora;
using batch::BatchListModel;
using core::BatchEntry;

using quillora::testing::downloaded;

namespace {

// Types text as the keyboard would (also Chinese, which QTest's key clicks do not take).
void typeInto(QWidget* widget, const QString& text) {
    // The text travels inside the event, so the widget inserts it at its cursor or over its
    // selection. sendEvent delivers it before returning, and the widget does not need the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// The batch list on its page, built from the stand-in's resources.
class BatchListTest : public BatchFixture {
protected:
    // Hides the fixture's open() and adds the filling. Tests may call it repeatedly: each call
    // destroys the page before, and the view with it, so the view has to be found anew.
    void open(int rows) {
        BatchFixture::open(siteOf(rows));
        ASSERT_EQ(fillFromSite(), rows);
        view = find<batch::BatchListView>("batchList");
    }

    std::optional<int> selected() const { return view->selectedRow(); }
    QString editorText() const { return find<QPlainTextEdit>("batchCommentEdit")->toPlainText(); }
    int editorRating() const { return find<widgets::StarBox>("batchStarBox")->rating(); }

    // Belongs to the page; good until the next open(), and null until the first.
    batch::BatchListView* view = nullptr;
};

TEST_F(BatchListTest, ShowsTheColumnsOfTheBatchList) {
    open(2);
    // In column order, so a position in this list doubles as the model's column number.
    const QStringList captions = {QStringLiteral("序号"), QStringLiteral("资源名称"),
                                  QStringLiteral("得分"), QStringLiteral("评论内容"),
                                  QStringLiteral("评分"), QStringLiteral("状态")};
    // Names and comments share the spare width; the other columns are as wide as their
    // content and header.
    QHeaderView* header = view->horizontalHeader();
    for (int column = 0; column < captions.size(); ++column) {
        EXPECT_EQ(tableModel().headerData(column, Qt::Horizontal).toString(), captions[column]);
        const bool stretches = column == BatchListModel::Name || column == BatchListModel::Comment;
        EXPECT_EQ(header->sectionResizeMode(column),
                  stretches ? QHeaderView::Stretch : QHeaderView::ResizeToContents)
            << column;
        // At least as wide as the header wants, so no caption is cut off.
        EXPECT_GE(view->columnWidth(column), header->sectionSizeHint(column)) << column;
        EXPECT_FALSE(view->isColumnHidden(column));
    }
    // Evenly, but for the odd pixel.
    EXPECT_NEAR(view->columnWidth(BatchListModel::Name), view->columnWidth(BatchListModel::Comment),
                1);
    // Stretching alone would also hold in a cramped page; this asks that the comments really get
    // more room than the short state column.
    EXPECT_GT(view->columnWidth(BatchListModel::Comment), view->columnWidth(BatchListModel::State));
    EXPECT_TRUE(view->isColumnHidden(BatchListModel::Link));
    EXPECT_TRUE(view->isColumnHidden(BatchListModel::ResourceId));
    EXPECT_EQ(view->rowHeight(0), 18);
    // Compares the whole alignment value, so a cell counts as centred when it is so both across
    // and down.
    const auto centred = [&](int column) {
        return tableModel().index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() ==
               Qt::AlignCenter;
    };
    EXPECT_TRUE(centred(BatchListModel::Score));
    EXPECT_TRUE(centred(BatchListModel::Rating));
    EXPECT_FALSE(centred(BatchListModel::Comment));
    EXPECT_EQ(tableModel().index(1, BatchListModel::Number).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(tableModel().index(1, BatchListModel::Name).data().toString(),
              QStringLiteral("资源 2"));
    // Markup in a comment has to stay text. The cell shows it as typed, while the tooltip, which
    // Qt may read as rich text, needs "<b>" turned into "&lt;b&gt;" inside its paragraph.
    batchList().setComment(0, QStringLiteral("<b>好</b>资源"));
    EXPECT_EQ(tableModel().index(0, BatchListModel::Comment).data().toString(),
              QStringLiteral("<b>好</b>资源"));
    EXPECT_EQ(tableModel().index(0, BatchListModel::Comment).data(Qt::ToolTipRole).toString(),
              QStringLiteral("<p>&lt;b&gt;好&lt;/b&gt;资源</p>"));
}

// Two calls return 0 but differ in effect: an empty download list leaves the batch list alone,
// while one with entries but none pending replaces it with nothing.
TEST_F(BatchListTest, BuildingAgainReplacesTheListUnlessTheDownloadListIsEmpty) {
    open(3);
    completeRows();
    // The state marks the old row, so the checks below can tell a list left alone (Posted) from
    // one built again (None).
    batchList().setState(0, core::BatchState::Posted);

    EXPECT_EQ(page->fillFromDownloadList({}), 0);
    EXPECT_EQ(batchList().count(), 3);
    EXPECT_EQ(batchList().entry(0).state, core::BatchState::Posted);

    EXPECT_EQ(fillFromSite(), 3);
    EXPECT_EQ(batchList().entry(0).state, core::BatchState::None);
    EXPECT_TRUE(batchList().entry(0).comment.isEmpty());
    EXPECT_EQ(batchList().entry(0).rating, 0);
    // Column widths and hidden columns are set up on the view and have to outlast the change of
    // rows.
    EXPECT_EQ(view->horizontalHeader()->sectionResizeMode(BatchListModel::Comment),
              QHeaderView::Stretch);
    EXPECT_TRUE(view->isColumnHidden(BatchListModel::Link));

    // One entry, already rated: the download list is not empty, so the old three rows go, yet
    // nothing qualifies to take their place.
    const QList<site::DownloadEntry> noPending = {downloaded(
        QStringLiteral("乙"), site::RatingStatus::Rated, QStringLiteral("/detail/owner/1"))};
    EXPECT_EQ(page->fillFromDownloadList(noPending), 0);
    EXPECT_EQ(batchList().count(), 0);
}

TEST_F(BatchListTest, PreviousAndNextWalkTheRowsAndStopAtTheEnds) {
    struct Case {
        const char* name;
        int rows;
        std::optional<int> from;
        const char* button;
        // The row selected afterwards; where a notice is expected it equals the starting row. Each
        // case sets it, which lets the checks below dereference it.
        std::optional<int> to;
        // Empty when the step succeeds and no message box may open.
        QString notice;
        std::optional<int> hidden = {}; // a row the search hides
    };
    const QString first = QStringLiteral("已经到列表第一条");
    const QString last = QStringLiteral("已经到列表最后一条");
    const Case cases[] = {
        {"next, none selected", 3, std::nullopt, "nextRowButton", 0, {}},
        {"previous, none selected", 3, std::nullopt, "previousRowButton", 0, {}},
        {"next", 3, 1, "nextRowButton", 2, {}},
        {"previous", 3, 1, "previousRowButton", 0, {}},
        {"next at the last", 3, 2, "nextRowButton", 2, last},
        {"previous at the first", 3, 0, "previousRowButton", 0, first},
        {"one row, previous", 1, 0, "previousRowButton", 0, first},
        {"one row, next", 1, 0, "nextRowButton", 0, last},
        {"next over a hidden row", 3, 0, "nextRowButton", 2, {}, 1},
        {"previous over a hidden row", 3, 2, "previousRowButton", 0, {}, 1},
        {"next, the rest hidden", 3, 1, "nextRowButton", 1, last, 2},
        {"next, none selected, the first hidden", 3, std::nullopt, "nextRowButton", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.rows);
        for (int row = 0; row < c.rows; ++row) {
            // Text and rating both carry the row's number, so the editor's content tells which row
            // was loaded: row 2 shows "评论 2" and a rating of 3.
            batchList().setComment(row, QStringLiteral("评论 %1").arg(row));
            batchList().setRating(row, row + 1);
        }
        // Hidden directly in the view, without a search. Walking has to pass over it: from row 0
        // with row 1 hidden, the next row is 2.
        if (c.hidden) {
            view->setRowHidden(*c.hidden, true);
        }
        if (c.from) {
            view->selectOnly(*c.from);
        }
        // Text that belongs to no row. After a step it must have given way to the new row's
        // comment; at an end of the list it must still be there, showing that the editor was not
        // reloaded.
        find<QPlainTextEdit>("batchCommentEdit")->setPlainText(QStringLiteral("未保存"));
        // Has to exist before the click so that a notice finds someone to press its button;
        // textsNow() then closes an open box at once instead of waiting for the timer.
        MessageBoxAnswers answers(QMessageBox::Ok);
        click(c.button);
        EXPECT_EQ(selected(), c.to);
        if (c.notice.isEmpty()) {
            EXPECT_TRUE(answers.textsNow().isEmpty());
            EXPECT_EQ(editorText(), QStringLiteral("评论 %1").arg(*c.to));
            EXPECT_EQ(editorRating(), *c.to + 1);
        } else {
            EXPECT_EQ(answers.textsNow(), QStringList{c.notice});
            EXPECT_EQ(editorText(), QStringLiteral("未保存"));
        }
    }
}

TEST_F(BatchListTest, AClickLoadsTheRowAndSaveWritesItBack) {
    open(2);
    batchList().setComment(1, QStringLiteral("原来的评论"));
    batchList().setRating(1, 2);
    // Saving writes comment and rating; this state is here to show that it leaves the state as it
    // was.
    batchList().setState(1, core::BatchState::Failed);

    // visualRect() gives viewport coordinates, which is why the click goes to the viewport and not
    // to the view itself.
    const QRect cell = view->visualRect(tableModel().index(1, BatchListModel::Name));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(selected(), 1);
    EXPECT_EQ(editorText(), QStringLiteral("原来的评论"));
    EXPECT_EQ(editorRating(), 2);

    find<QPlainTextEdit>("batchCommentEdit")->setPlainText(QStringLiteral("  新的评论 "));
    // The entry at index 1 stands for a rating of 4, as the check after saving confirms.
    find<widgets::StarBox>("batchStarBox")->setCurrentIndex(1);
    click("saveRowButton");
    // Leading and trailing spaces are saved as typed.
    EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("  新的评论 "));
    EXPECT_EQ(batchList().entry(1).rating, 4);
    EXPECT_EQ(batchList().entry(1).state, core::BatchState::Failed);
    EXPECT_EQ(selected(), 1);

    // A row without a rating shows "5星", and saving an empty editor empties the comment.
    view->selectOnly(0);
    // The stars shown for an unrated row are a default of the editor, not a value of the list.
    // Saving makes it real: the row's rating goes from 0 to 5 even though nobody touched the
    // stars.
    EXPECT_EQ(editorRating(), 5);
    find<QPlainTextEdit>("batchCommentEdit")->clear();
    click("saveRowButton");
    EXPECT_TRUE(batchList().entry(0).comment.isEmpty());
    EXPECT_EQ(batchList().entry(0).rating, 5);
}

// Calls the fixture's open() and fills nothing, so there is neither a row to load nor one to save
// to. The buttons must then leave the text alone and open no notice, not even the one for the end
// of the list.
TEST_F(BatchListTest, WithAnEmptyListTheEditorDoesNothing) {
    BatchFixture::open(siteOf(0));
    MessageBoxAnswers answers(QMessageBox::Ok);
    find<QPlainTextEdit>("batchCommentEdit")->setPlainText(QStringLiteral("文字"));
    for (const char* button : {"previousRowButton", "nextRowButton", "saveRowButton"}) {
        click(button);
    }
    EXPECT_TRUE(answers.textsNow().isEmpty());
    EXPECT_EQ(editorText(), QStringLiteral("文字"));
}

// However the selection moves, the editor shows the selected row; the member's edits stay with
// the row they were made in, and rows the member did not edit are never written.
TEST_F(BatchListTest, EditsStayWithTheirRowHoweverTheSelectionMoves) {
    // Replaces the whole text by a key event, the way a member edits, rather than by setting the
    // text from code.
    const auto type = [this](const QString& text) {
        auto* edit = find<QPlainTextEdit>("batchCommentEdit");
        edit->selectAll();
        typeInto(edit, text);
    };
    // Captures this, not the view, so it reaches the view of whichever open() came last.
    const auto down = [this] {
        QTest::keyClick(view, Qt::Key_Down);
    };
    const auto next = [this] {
        click("nextRowButton");
    };
    struct Case {
        const char* name;
        std::function<void()> leave;
    };
    // Both ways of leaving a row go through the same steps on a fresh page.
    const Case cases[] = {{"下一条", next}, {"arrow key", down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        batchList().setComment(1, QStringLiteral("第二行"));
        // Left unrated on purpose: the editor shows such a row with 5 stars, so a stray write on
        // leaving it would turn this 0 into 5.
        batchList().setRating(1, 0);
        view->setFocus();
        view->selectOnly(0);
        type(QStringLiteral("改过的"));
        c.leave();
        EXPECT_EQ(selected(), 1);
        EXPECT_EQ(editorText(), QStringLiteral("第二行"));
        EXPECT_EQ(batchList().entry(0).comment, QStringLiteral("改过的"));
        // Row 0 was unrated. Leaving it after an edit stored the comment together with the 5 stars
        // on display.
        EXPECT_EQ(batchList().entry(0).rating, 5);

        // Enter in the field saves, as 保存内容 does.
        type(QStringLiteral("回车保存"));
        QTest::keyClick(find<QPlainTextEdit>("batchCommentEdit"), Qt::Key_Return);
        EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("回车保存"));
        // Puts back what the save by Enter replaced, so that the next step starts from a row
        // without edits and with no rating.
        batchList().setComment(1, QStringLiteral("第二行"));
        batchList().setRating(1, 0);

        // Walking on without an edit writes nothing, and 保存内容 writes the row shown.
        c.leave();
        EXPECT_EQ(selected(), 2);
        EXPECT_TRUE(editorText().isEmpty());
        // Both values are unchanged, so passing through row 1 wrote neither its comment nor the
        // default stars.
        EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("第二行"));
        EXPECT_EQ(batchList().entry(1).rating, 0);
        type(QStringLiteral("第三行"));
        click("saveRowButton");
        EXPECT_EQ(batchList().entry(2).comment, QStringLiteral("第三行"));
        // The save went to row 2, the one on display, and not to the row shown before it.
        EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("第二行"));
    }
}

// An unedited editor mirrors its row, so a generated comment appears in it at once. After the
// first keystroke the member's text wins on screen, while the list still takes the write from
// outside.
TEST_F(BatchListTest, TheShownRowFollowsWritesFromOutsideUnlessItIsBeingEdited) {
    open(2);
    view->selectOnly(0);
    batchList().setComment(0, QStringLiteral("生成的"));
    EXPECT_EQ(editorText(), QStringLiteral("生成的"));

    // Nothing is selected here, so the text goes in at the cursor, which stands at the start: "手写"
    // in front of "生成的".
    typeInto(find<QPlainTextEdit>("batchCommentEdit"), QStringLiteral("手写"));
    batchList().setComment(0, QStringLiteral("又生成的"));
    EXPECT_EQ(editorText(), QStringLiteral("手写生成的"));

    // A new list shows no row, and nothing of the old one is written into it.
    const auto entries = batchList().entries();
    // The entries are equal to the old ones but still count as a new list: the editor is emptied,
    // and the unsaved "手写生成的" must not reach row 0, not even when another row is selected next.
    batchList().setEntries(entries);
    EXPECT_TRUE(editorText().isEmpty());
    view->selectOnly(1);
    EXPECT_TRUE(batchList().entry(0).comment == QStringLiteral("又生成的"));
}

// Delete removes the selected row at once when it holds nothing, and asks first when it holds a
// comment, a rating or a state; the editor then shows the row selected after it.
TEST_F(BatchListTest, DeleteRemovesTheSelectedRowAskingFirstWhenItHoldsWork) {
    struct Case {
        const char* name;
        // Runs with the second row selected, so typed text lands in that row's editor.
        std::function<void()> prepare; // the second row
        // The start of the caption to press; left empty in the cases where no question is
        // expected.
        const char* answer;            // when asked
        bool asked;
        bool removed;
    };
    // An edit still in the editor does not count as work: the row in the list holds nothing yet,
    // so it goes without a question.
    const Case cases[] = {
        {"an untouched row", [] {}, "", false, true},
        {"an edit not saved yet",
         [this] { typeInto(find<QPlainTextEdit>("batchCommentEdit"), QStringLiteral("没保存的")); },
         "", false, true},
        {"a comment, kept", [this] { batchList().setComment(1, QStringLiteral("写好的")); }, "取消",
         true, false},
        {"a comment, removed", [this] { batchList().setComment(1, QStringLiteral("写好的")); },
         "删除这 1 行", true, true},
        {"a state", [this] { batchList().setState(1, core::BatchState::Failed); }, "删除这 1 行",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(4);
        // A marker on the row after the deleted one. It has to move up from row 2 to row 1 with
        // its comment.
        batchList().setComment(2, QStringLiteral("第三行"));
        view->setFocus();
        view->selectOnly(1);
        c.prepare();
        // Created after the preparation and before the key, so that the texts it collects come
        // from this deletion.
        MessageBoxAnswers answers;
        answers.setChoice(QString::fromUtf8(c.answer));
        QTest::keyClick(view, Qt::Key_Delete);
        EXPECT_EQ(answers.textsNow().size(), c.asked ? 1 : 0);
        ASSERT_EQ(batchList().count(), c.removed ? 3 : 4);
        // With the second row gone, "资源 3" stands in its place and row 2 is "资源 4", which has no
        // comment. When the row is kept, nothing moves.
        EXPECT_EQ(batchList().entry(1).name,
                  c.removed ? QStringLiteral("资源 3") : QStringLiteral("资源 2"));
        EXPECT_EQ(batchList().entry(2).comment, c.removed ? QString() : QStringLiteral("第三行"));
        if (c.removed) {
            EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("第三行")); // untouched
            // Deleting selects another row, and the editor has to show that one rather than the
            // text of the row that went.
            EXPECT_EQ(editorText(), batchList().entry(*selected()).comment);
            EXPECT_EQ(find<QLabel>("batchRowCountLabel")->text(),
                      QStringLiteral("显示 3 / 共 3 条"));
            // The one comment left, "第三行", has no rating, and no row is counted as ready to post.
            EXPECT_EQ(find<QLabel>("postableCountLabel")->text(), QStringLiteral("待发表 0 条"));
        }
    }
}

// While the generator reads threads, rows are not removed: the action is off and Delete does
// nothing; afterwards both work again.
TEST_F(BatchListTest, RowsStayWhileTheGeneratorRuns) {
    open(3);
    // Holds back each answer for 300 ms, so the generator is still waiting for its threads while
    // the checks below run.
    server->setAnswerDelay(std::chrono::milliseconds(300));
    auto* remove = find<QAction>("removeBatchRowsAction");
    EXPECT_TRUE(remove->isEnabled());
    find<QCheckBox>("generateRatingsCheckBox")->click();
    click("generateButton");
    ASSERT_TRUE(page->generator().running());
    EXPECT_FALSE(remove->isEnabled());
    // With a row selected, Delete and the direct call would each have something to remove. Both
    // are tried because neither goes through the disabled action.
    view->selectOnly(0);
    QTest::keyClick(view, Qt::Key_Delete);
    page->removeSelectedRows();
    EXPECT_EQ(batchList().count(), 3);
    click("stopGeneratingButton");
    EXPECT_TRUE(remove->isEnabled());
    // Row 0 is still selected and holds nothing, so it goes without a question: 3 rows become 2.
    remove->trigger();
    EXPECT_EQ(batchList().count(), 2);
}

// The search shows the rows whose name or comment holds the text; the count follows the search,
// removed rows and written comments.
TEST_F(BatchListTest, TheSearchShowsMatchingRowsAndTheCountFollows) {
    // Twelve rows make "资源 1" match more than one name: 1, 10, 11 and 12, that is rows 0, 9, 10
    // and 11.
    open(12);
    batchList().setComment(4, QStringLiteral("好用的工具"));
    auto* search = find<QLineEdit>("batchSearchEdit");
    EXPECT_EQ(find<QLabel>("batchSearchLabel")->buddy(), search);
    auto* count = find<QLabel>("batchRowCountLabel");
    struct Case {
        QString text;
        QList<int> rows;
    };
    // An empty search hides nothing. "好用" occurs in no name, so row 4 is found by its comment
    // alone.
    const Case cases[] = {
        {QString(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QStringLiteral("资源 1"), {0, 9, 10, 11}},
        {QStringLiteral("好用"), {4}},
        {QStringLiteral("没有"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search->setText(c.text);
        for (int row = 0; row < batchList().count(); ++row) {
            EXPECT_EQ(view->isRowHidden(row), !c.rows.contains(row)) << row;
        }
        EXPECT_EQ(count->text(), QStringLiteral("显示 %1 / 共 12 条").arg(c.rows.size()));
    }
    // The search stays in force while the list changes. Removing row 0 takes one match away, 4 of
    // 12 becoming 3 of 11. Row 1, by now "资源 3", then gets a comment that contains "资源 1" and
    // comes into view as the fourth match.
    search->setText(QStringLiteral("资源 1"));
    view->selectOnly(0);
    page->removeSelectedRows();
    EXPECT_EQ(count->text(), QStringLiteral("显示 3 / 共 11 条"));
    batchList().setComment(1, QStringLiteral("和资源 1 一样好"));
    EXPECT_EQ(count->text(), QStringLiteral("显示 4 / 共 11 条"));
    EXPECT_FALSE(view->isRowHidden(1));
}

// The rows a search hides or shows again take their places at once: the shown rows follow one
// another from the top, and the list draws them there.
TEST_F(BatchListTest, TheRowsShownBySearchFollowOneAnother) {
    open(12);
    auto* search = find<QLineEdit>("batchSearchEdit");
    struct Case {
        QString text;
        QList<int> rows;
    };
    // From some rows to all and on to a single one, so rows are both hidden and shown again
    // between the checks.
    const Case cases[] = {
        {QStringLiteral("资源 1"), {0, 9, 10, 11}},
        {QString(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {QStringLiteral("资源 5"), {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        search->setText(c.text);
        for (int place = 0; place < c.rows.size(); ++place) {
            // The expected top counts shown rows, not row numbers: for "资源 1", row 10 is the third
            // shown and starts two row heights down.
            const int top = place * view->rowHeight(c.rows[place]);
            EXPECT_EQ(view->rowViewportPosition(c.rows[place]), top) << c.rows[place];
            // Asks the other way round, from a point just inside the row back to its number, which
            // fails if the view still works with old positions.
            EXPECT_EQ(view->rowAt(top + 1), c.rows[place]) << place;
        }
        // If updates stay switched off after rows were hidden or shown, the header no longer
        // repaints.
        EXPECT_TRUE(view->verticalHeader()->updatesEnabled());
    }
}

// Tab leaves the list at once and goes through the page as it reads: the search, the list, the
// editor, then left to right below it.
TEST_F(BatchListTest, TabGoesThroughThePageInReadingOrder) {
    open(3);
    // Keyboard focus is given within the active window, so the test waits for that before it reads
    // focusWidget().
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);
    // A Qt table view by default uses Tab to step from cell to cell; here one press has to leave
    // the list.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find("batchCommentEdit"));
    // From the search box the list is one step away.
    find("batchSearchEdit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view)
        << QApplication::focusWidget()->objectName().toStdString();

    // A selection of the page's widgets. Others may lie between them in the chain; what counts is
    // the order of these ten.
    const QStringList order = {
        QStringLiteral("batchSearchEdit"),          QStringLiteral("batchList"),
        QStringLiteral("batchCommentEdit"),         QStringLiteral("saveRowButton"),
        QStringLiteral("generateCommentsCheckBox"), QStringLiteral("editLibraryButton"),
        QStringLiteral("shortestIntervalField"),    QStringLiteral("restLengthField"),
        QStringLiteral("startRatingButton"),        QStringLiteral("stopRatingButton")};
    QWidget* start = find("batchSearchEdit");
    QStringList visited = {start->objectName()};
    // The focus chain is a ring, so the walk ends when it is back at the search box.
    for (QWidget* w = start->nextInFocusChain(); w != start; w = w->nextInFocusChain()) {
        QWidget* named = w->objectName().isEmpty() ? w->parentWidget() : w; // a spin box's edit
        // Skips widgets not in the list and those already noted, so a field reached both by itself
        // and through its inner edit is entered once, at its first place.
        if (named != nullptr && order.contains(named->objectName()) &&
            !visited.contains(named->objectName())) {
            visited.append(named->objectName());
        }
    }
    EXPECT_EQ(visited, order);
}

// The review column: each row's verdict against the thread read for it, the batch's earlier rows
// and the member's journal; a row the generator left empty says why.
TEST(BatchListModelTest, TheReviewColumnJudgesEachRowsComment) {
    core::BatchList list;
    BatchListModel model(list);
    QList<BatchEntry> rows;
    for (int i = 0; i < 16; ++i) {
        BatchEntry entry;
        entry.name = QStringLiteral("资源%1").arg(i);
        // Row i has the id 100 + i; thread comments are handed over by this id further down.
        entry.resourceId = QString::number(100 + i);
        entry.comment = quillora::testing::soundComment(i);
        entry.rating = 4;
        rows.append(entry);
    }
    list.setEntries(rows);
    const auto shown = [&model](int row) {
        return model.data(model.index(row, BatchListModel::Review)).toString();
    };
    // The starting point: sixteen different sound comments, all passing, so each later failure
    // comes from the one change made before it. A failing row prints its tooltip with the reasons.
    for (int row = 0; row < list.count(); ++row) {
        EXPECT_EQ(shown(row), QStringLiteral("通过"))
            << row << " "
            << model.data(model.index(row, BatchListModel::Review), Qt::ToolTipRole)
                   .toString()
                   .toStdString();
    }
    EXPECT_EQ(list.failingRows(), 0);

    // The later of two alike rows repeats the earlier one; the earlier stays sound.
    list.setComment(5, quillora::testing::soundComment(2));
    EXPECT_EQ(shown(2), QStringLiteral("通过"));
    EXPECT_EQ(shown(5), QStringLiteral("不通过：重复评论"));
    EXPECT_TRUE(model.data(model.index(5, BatchListModel::Review), BatchListModel::ReviewFailsRole)
                    .toBool());
    // A thread read for a resource makes a copy of one of its comments fail.
    list.setThreadComments(QStringLiteral("107"), {quillora::testing::soundComment(7)});
    EXPECT_EQ(shown(7), QStringLiteral("不通过：照搬他人评论"));
    // The member's journal counts as earlier comments.
    comments::CommentIndex journal(list.reviewCheck().forms());
    journal.add(quillora::testing::soundComment(0), QStringLiteral("9"), QStringLiteral("旧资源"));
    list.setJournal(&journal);
    EXPECT_EQ(shown(0), QStringLiteral("不通过：重复评论"));
    EXPECT_TRUE(model.data(model.index(0, BatchListModel::Review), Qt::ToolTipRole)
                    .toString()
                    .contains(QStringLiteral("旧资源")));
    // Rows 0 (journal), 5 (repeat) and 7 (copied from the thread).
    EXPECT_EQ(list.failingRows(), 3);
    // The list was given a pointer to a local object, so it is taken back here. Row 0 then passes
    // again, which the count of 2 below relies on.
    list.setJournal(nullptr);

    // A comment that would fit any resource is in doubt: a warning in a colour of its own, not a
    // failing row.
    list.setComment(4, QStringLiteral("资源和描述一致，结构清晰，节省了不少查资料的时间。"));
    EXPECT_EQ(shown(4), QStringLiteral("存疑：泛泛而谈"));
    const QModelIndex doubtful = model.index(4, BatchListModel::Review);
    EXPECT_FALSE(doubtful.data(BatchListModel::ReviewFailsRole).toBool());
    EXPECT_EQ(doubtful.data(BatchListModel::ReviewLevelRole).toInt(),
              int(comments::ReviewLevel::Doubt));
    // Rows 5 and 7; the doubtful row 4 is not counted among them.
    EXPECT_EQ(list.failingRows(), 2);
    const QColor doubtColour = batch::reviewLevelColour(comments::ReviewLevel::Doubt);
    EXPECT_NE(doubtColour, batch::reviewLevelColour(comments::ReviewLevel::Pass));
    EXPECT_NE(doubtColour, batch::reviewLevelColour(comments::ReviewLevel::Fail));
    QStyleOptionViewItem option;
    batch::ReviewVerdictDelegate delegate;
    // Asks the delegate for the style it would paint with, so the colour can be checked without
    // drawing.
    delegate.initStyleOption(&option, doubtful);
    EXPECT_EQ(option.palette.color(QPalette::Text), doubtColour);

    // An empty comment with a reason shows that none was generated. Writing a comment clears the
    // reasons, so the two do not stand side by side.
    list.setComment(9, QString());
    list.setUngenerated(9, {core::UngeneratedReason(core::UngeneratedCause::SectionEmpty, 4)});
    EXPECT_EQ(shown(9), QStringLiteral("未生成评论"));
    list.setComment(9, quillora::testing::soundComment(9));
    EXPECT_TRUE(list.entry(9).ungenerated.isEmpty());
}

// Enter and Escape on the question before deleting rows that hold work delete nothing.
TEST_F(BatchListTest, EnterOrEscapeOnTheDeleteQuestionDeletesNothing) {
    open(3);
    batchList().setComment(0, QStringLiteral("写好的"));
    batchList().setComment(1, QStringLiteral("也写好的"));
    view->setFocus();
    view->selectOnly(1);
    // Both keys work on the same row in turn. The second pass needs the first to have left it in
    // place and selected.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        QTest::keyClick(view, Qt::Key_Delete);
        ASSERT_NE(quillora::testing::openQuestion(), nullptr);
        EXPECT_NE(quillora::testing::answerButton(quillora::testing::openQuestion(),
                                                  QStringLiteral("删除这 1 行")),
                  nullptr);
        // Either key has to end in "取消", though the button that deletes is there too, as checked
        // just before.
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        QTest::qWait(0);
        EXPECT_EQ(batchList().count(), 3);
        EXPECT_EQ(batchList().entry(1).comment, QStringLiteral("也写好的"));
    }
}

// The table passes on each change of the list for the cells it touched, and only for them.
TEST(BatchListModelTest, SignalsOnlyTheCellsThatChanged) {
    core::BatchList list;
    BatchListModel model(list);
    QList<BatchEntry> rows;
    for (int i = 0; i < 4; ++i) {
        BatchEntry entry;
        entry.name = QStringLiteral("资源%1").arg(i);
        entry.resourceId = QString::number(100 + i);
        rows.append(entry);
    }
    list.setEntries(rows);
    // One line per signal: first cell, last cell, and how many roles were announced. "2,5-2,5 2"
    // would be a single cell in row 2, column 5, with two roles.
    QStringList seen;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         seen.append(QStringLiteral("%1,%2-%3,%4 %5")
                                         .arg(from.row())
                                         .arg(from.column())
                                         .arg(to.row())
                                         .arg(to.column())
                                         .arg(roles.size()));
                     });
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
            // Reads the row count inside the signal, so the text also shows that the model has its
            // new size by the time listeners hear of it.
            seen.append(
                QStringLiteral("inserted %1-%2 of %3").arg(first).arg(last).arg(model.rowCount()));
        });
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
            seen.append(
                QStringLiteral("removed %1-%2 of %3").arg(first).arg(last).arg(model.rowCount()));
        });
    // Connected after the list was first filled, so that reset is not counted.
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    // The review column of rows 0 to 3 in one signal with four roles, as expected when any verdict
    // may have changed.
    const QString review = QStringLiteral("0,%1-3,%1 4").arg(BatchListModel::Review);
    const auto cell = [](int row, int column) {
        return QStringLiteral("%1,%2-%1,%2 2").arg(row).arg(column);
    };

    list.setRating(2, 4);
    EXPECT_EQ(seen, QStringList({cell(2, BatchListModel::Rating)}));
    seen.clear();
    list.setOutcome(1, core::BatchState::Failed, QStringLiteral("拒绝"));
    EXPECT_EQ(seen, QStringList({cell(1, BatchListModel::State)}));
    EXPECT_EQ(model.index(1, BatchListModel::State).data(Qt::ToolTipRole).toString(),
              QStringLiteral("<p>拒绝</p>"));
    seen.clear();
    list.setScore(3, 5);
    list.setUngenerated(0, {core::UngeneratedReason(core::UngeneratedCause::NoLibrary)});
    // A reason for a missing comment is announced in the review column too, but with two roles; a
    // changed verdict comes with four.
    EXPECT_EQ(seen, QStringList({cell(3, BatchListModel::Score), cell(0, BatchListModel::Review)}));
    seen.clear();
    // A comment changes the verdict of its row, and of the later rows repeating it before or
    // after: only those cells are announced.
    const auto verdictCell = [](int row) {
        return QStringLiteral("%1,%2-%1,%2 4").arg(row).arg(BatchListModel::Review);
    };
    const QString sound = QStringLiteral("第 3 章的示例在 Qt 6.5 下可以直接编译运行");
    list.setComment(2, sound);
    EXPECT_EQ(seen, QStringList({cell(2, BatchListModel::Comment), verdictCell(2)}));
    seen.clear();
    list.setComment(3, sound); // a repeat of row 2
    // Row 2 keeps its verdict, being the earlier of the two, so nothing is announced for it.
    EXPECT_EQ(seen, QStringList({cell(3, BatchListModel::Comment), verdictCell(3)}));
    EXPECT_EQ(model.index(3, BatchListModel::Review).data(BatchListModel::ReviewFailsRole), true);
    seen.clear();
    list.setComment(2, QStringLiteral("习题答案齐全，第二章的例子在 VS2019 下能跑"));
    // Row 2 has a new text, which also frees row 3 from being a repeat. The two cells are
    // neighbours and come as one range.
    EXPECT_EQ(seen, QStringList({cell(2, BatchListModel::Comment),
                                 QStringLiteral("2,%1-3,%1 4").arg(BatchListModel::Review)}));
    EXPECT_EQ(model.index(3, BatchListModel::Review).data(BatchListModel::ReviewFailsRole), false);
    seen.clear();
    list.append(rows.first());
    // The appended row becomes row 4 and its verdict follows in a signal of its own.
    EXPECT_EQ(seen, QStringList({QStringLiteral("inserted 4-4 of 5"), verdictCell(4)}));
    seen.clear();
    // Row 1 now has the text of row 2, so row 2, the later one, becomes the repeat. These signals
    // are dropped, since the removal is what is tested next.
    list.setComment(1, QStringLiteral("习题答案齐全，第二章的例子在 VS2019 下能跑"));
    seen.clear();
    // Removing row 1, which row 2 repeated: row 2 (now row 1) is judged again.
    EXPECT_TRUE(model.removeRows(1, 1));
    EXPECT_EQ(seen, QStringList({QStringLiteral("removed 1-1 of 4"), verdictCell(1)}));
    // Id 102 was row 2 before; it has moved up one place and, with its double gone, passes again.
    EXPECT_EQ(list.entry(1).resourceId, QStringLiteral("102"));
    EXPECT_EQ(model.index(1, BatchListModel::Review).data(BatchListModel::ReviewFailsRole), false);
    seen.clear();
    // No journal was set before either, yet all rows are announced. There are four again: four at
    // first, one added, one removed.
    list.setJournal(nullptr); // every row may change
    EXPECT_EQ(seen, QStringList({review}));
    seen.clear();
    list.setEntries({});
    // Emptying the list is told by a reset, which the line above does not add to the seen texts.
    // With no rows left, a range would run from row 0 to row -1, so nothing may be sent.
    EXPECT_EQ(resets, 1);
    list.setJournal(nullptr); // no rows: nothing to redraw
    EXPECT_EQ(seen, QStringList());
}

// In a narrow list the review column gives up width, down to its level word, before the names and
// comments lose theirs; wide again, it is as wide as a verdict of one rule. A width the member
// drags it to stays.
TEST(BatchListViewTest, TheReviewColumnMakesRoomForTheNamesInANarrowList) {
    core::BatchList list;
    BatchListModel model(list);
    QList<BatchEntry> rows;
    for (int i = 0; i < 3; ++i) {
        BatchEntry entry;
        entry.number = QString::number(i + 1);
        entry.name = QStringLiteral("数据结构与算法（C 语言版）第%1版").arg(i);
        entry.comment = QStringLiteral("感谢分享！");
        entry.resourceId = QString::number(100 + i);
        rows.append(entry);
    }
    list.setEntries(rows);
    batch::BatchListView view(model);
    QHeaderView* header = view.horizontalHeader();
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The width with room to spare, which the column has to return to when the view is wide again.
    const int widest = view.columnWidth(BatchListModel::Review);
    const int levelWord = header->fontMetrics().horizontalAdvance(QStringLiteral("不通过"));
    // Without a gap between the two widths the column could not shrink, and the checks below would
    // prove nothing.
    ASSERT_GT(widest, levelWord);
    // The columns that keep their width; names, comments and review share what is left.
    int others = 0;
    for (const int column : {BatchListModel::Number, BatchListModel::Score, BatchListModel::Rating,
                             BatchListModel::State}) {
        others += view.columnWidth(column);
    }

    // Just room for the names and comments beside the level word.
    const int frame = view.width() - view.viewport()->width();
    // Two readable columns, the level word and 40 px to spare. That is too little for the full
    // review column, so it is the one that has to give way.
    view.resize(frame + others + 2 * view.readableWidth() + levelWord + 40, 300);
    // Lets the events that the resize caused run before widths are read.
    QCoreApplication::processEvents();
    EXPECT_LT(view.columnWidth(BatchListModel::Review), widest);
    EXPECT_GE(view.columnWidth(BatchListModel::Review), levelWord);
    // One pixel of slack, since the two stretched columns may share an odd width unevenly.
    EXPECT_GE(view.columnWidth(BatchListModel::Name), view.readableWidth() - 1);
    EXPECT_GE(view.columnWidth(BatchListModel::Comment), view.readableWidth() - 1);

    view.resize(900, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(BatchListModel::Review), widest);

    // The member drags the column's right edge out by 30 px.
    const int edge = header->sectionViewportPosition(BatchListModel::Review) +
                     header->sectionSize(BatchListModel::Review) - 1;
    const int middle = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    // Moves in two steps with the button held, as a drag does, since a single jump might not be
    // taken for one.
    QTest::mouseMove(header->viewport(), QPoint(edge + 15, middle));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, middle));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, middle));
    const int chosen = view.columnWidth(BatchListModel::Review);
    EXPECT_GT(chosen, widest);
    // The same narrow width that shrank the column before. Now the member's width has to hold
    // exactly, at the cost of the names and comments.
    view.resize(frame + others + 2 * view.readableWidth() + levelWord + 40, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columnWidth(BatchListModel::Review), chosen);
}
