#include "tests/gui/lists/SiteResources.h"
#include "tests/gui/window/WindowFixture.h"
#include "tests/support/LayoutRequests.h"
#include "tests/support/Questions.h"
#include "tests/support/SoundComments.h"

#include "core/batch/BatchDocument.h"
#include "core/batch/BatchList.h"
#include "core/batch/BatchStore.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/batch/GenerationControls.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/StatusLine.h"
#include "gui/widgets/TrayIcon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <array>

using namespace quillora;
using sandbox::BlockKind;

namespace {

// A, B, C, D with points 5, 0, 5, 2; B rated, the rest pending.
sandbox::SandboxData fourEntries() {
    sandbox::SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    data.pageSize = 3;
    data.resources = {standInResource("1", "A", "5", BlockKind::Pending),
                      standInResource("2", "B", "0", BlockKind::Rated),
                      standInResource("3", "C", "5", BlockKind::Pending),
                      standInResource("4", "D", "2", BlockKind::Pending)};
    return data;
}

} // namespace

class DownloadListTest : public WindowFixture {
protected:
    void loggedInWindow(sandbox::SandboxData data) {
        startSite(std::move(data));
        openWindow(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
    }

    // A batch list of two rows with comments, kept in `path` as a run before left it.
    static QList<core::BatchEntry> keepTwoRows(const QString& path) {
        QList<core::BatchEntry> rows(2);
        for (int i = 0; i < 2; ++i) {
            rows[i].number = QString::number(i + 1);
            rows[i].name = QStringLiteral("上次的资源 %1").arg(i + 1);
            rows[i].link = QStringLiteral("/detail/someone/%1").arg(700 + i);
            rows[i].resourceId = QString::number(700 + i);
            rows[i].comment = quillora::testing::soundComment(i);
            rows[i].rating = 4;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_FALSE(core::BatchStore(path).save(rows).has_value());
        return rows;
    }

    // Every row of the batch list with a sound comment and five stars.
    static void completeRows(core::BatchList& list) {
        for (int row = 0; row < list.count(); ++row) {
            list.setComment(row, quillora::testing::soundComment(row));
            list.setRating(row, 5);
        }
    }

    // Four downloads read and copied to the batch page, every row completed; the batch page.
    batch::BatchPage* completeBatch() {
        loggedInWindow(fourEntries());
        fetch();
        find<QPushButton>("batchCommentButton")->click();
        auto* page = window->findChild<batch::BatchPage*>();
        if (page != nullptr) {
            completeRows(page->batchList());
        }
        return page;
    }

    void fetch() {
        find<QPushButton>("fetchHistoryButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return find<QTabWidget>("pages")->currentIndex() == 1; },
                                    10'000));
    }

    // The list's column as shown, top to bottom.
    QStringList column(int c) const {
        auto* list = find<QTableView>("downloadList");
        QStringList values;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            values.append(list->model()->index(row, c).data().toString());
        }
        return values;
    }

    // Clicks the header of the list's column `c`, as the member does.
    void clickHeader(int c) const {
        QHeaderView* header = find<QTableView>("downloadList")->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                                 header->height() / 2));
    }

    static QStringList names(std::initializer_list<const char*> list) {
        QStringList all;
        for (const char* name : list) {
            all.append(QString::fromUtf8(name));
        }
        return all;
    }

    QString pointsLabel() const { return find<QLabel>("obtainablePointsLabel")->text(); }
    QString lastLogLine() const {
        return find<QPlainTextEdit>("fetchLog")->toPlainText().split(u'\n').last();
    }
};

TEST_F(DownloadListTest, AFetchFillsTheListAndOpensItsPage) {
    loggedInWindow(sandbox::SandboxData::demo(36, 10));
    fetch();

    const site::DownloadEntries& history = member->history().entries();
    ASSERT_EQ(history.size(), 33); // three of the demo's blocks are skipped
    EXPECT_EQ(column(0).size(), 33);
    EXPECT_EQ(column(0).first(), QStringLiteral("1"));
    EXPECT_EQ(column(7).first(), history.first().link);
    QStringList statuses = column(6);
    statuses.removeDuplicates();
    statuses.sort();
    EXPECT_EQ(statuses.size(), 4);
    EXPECT_TRUE(find<QTableView>("downloadList")->isColumnHidden(7));

    qint64 total = 0;
    for (const auto& entry : history) {
        total += entry.status == site::RatingStatus::Pending ? entry.points.toLongLong() + 1 : 0;
    }
    EXPECT_EQ(pointsLabel(),
              QStringLiteral("全部评价通过审核可获得积分：") + QString::number(total));
    EXPECT_TRUE(lastLogLine().startsWith(QStringLiteral("获取完成：共 33 个下载资源，用时 ")))
        << lastLogLine().toStdString();
    // One log line a page (10 blocks each, the last 6; one block skipped on each of pages 2, 3
    // and 4), then the summary.
    const QStringList log = find<QPlainTextEdit>("fetchLog")->toPlainText().split(u'\n');
    ASSERT_EQ(log.size(), 6);
    EXPECT_EQ(log.mid(0, 4), (QStringList{QStringLiteral("第 1 页：10 个下载资源，已获取 10 个"),
                                          QStringLiteral("第 2 页：9 个下载资源，已获取 19 个"),
                                          QStringLiteral("第 3 页：9 个下载资源，已获取 28 个"),
                                          QStringLiteral("第 4 页：5 个下载资源，已获取 33 个")}));
    EXPECT_TRUE(log[4].isEmpty());
    EXPECT_EQ(find<QProgressBar>("fetchProgressBar")->value(),
              find<QProgressBar>("fetchProgressBar")->maximum());
    EXPECT_TRUE(find<QPushButton>("fetchHistoryButton")->isEnabled()); // a fetch can be repeated
}

TEST_F(DownloadListTest, SortsLargestFirstStablyAndFilters) {
    loggedInWindow(fourEntries());
    fetch();
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")}));

    find<QRadioButton>("showPendingButton")->click();
    EXPECT_EQ(column(1),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));

    auto* sort = find<QPushButton>("sortByPointsButton");
    sort->click();
    EXPECT_TRUE(sort->isEnabled());
    EXPECT_EQ(column(1),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(column(0),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));

    find<QRadioButton>("showAllButton")->click();
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("D"),
                                      QStringLiteral("B")}));
    EXPECT_EQ(column(7).last(), QStringLiteral("/detail/someone/2"));
    // Sorting and filtering leave the points label alone.
    EXPECT_EQ(pointsLabel(), QStringLiteral("全部评价通过审核可获得积分：15"));

    // 序号 gives the site's order back; the button sorts again after that.
    clickHeader(0);
    EXPECT_EQ(column(1), names({"A", "B", "C", "D"}));
    EXPECT_EQ(column(0), names({"1", "2", "3", "4"}));
    sort->click();
    EXPECT_EQ(column(1), names({"A", "C", "D", "B"}));
    EXPECT_EQ(column(0), names({"1", "3", "4", "2"}));
}

// Every header sorts: a first click on 资源积分 shows the largest first, a second the smallest;
// the rows keep their numbers, and 序号 sorts back into the site's order.
TEST_F(DownloadListTest, EachHeaderSortsAndTheNumberGivesTheSitesOrderBack) {
    loggedInWindow(fourEntries());
    fetch();
    auto* header = find<QTableView>("downloadList")->horizontalHeader();
    struct Case {
        const char* name;
        int column;
        int clicks;
        QStringList names;
    };
    const Case cases[] = {
        {"points, largest first", 5, 1, names({"A", "C", "D", "B"})},
        {"points, smallest first", 5, 2, names({"B", "D", "A", "C"})},
        {"names, backwards", 1, 2, names({"D", "C", "B", "A"})},
        {"numbers, backwards", 0, 1, names({"D", "C", "B", "A"})},
        {"status", 6, 1, names({"B", "A", "C", "D"})}, // 已评价 before 待评价
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        header->setSortIndicator(0, Qt::AscendingOrder); // the site's order
        for (int click = 0; click < c.clicks; ++click) {
            clickHeader(c.column);
        }
        EXPECT_EQ(header->sortIndicatorSection(), c.column);
        EXPECT_EQ(column(1), c.names);
        clickHeader(0);
        if (header->sortIndicatorOrder() != Qt::AscendingOrder) {
            clickHeader(0);
        }
        EXPECT_EQ(column(1), names({"A", "B", "C", "D"}));
    }
    EXPECT_EQ(member->history().entries().first().name, QStringLiteral("A")); // never moved
}

// The search keeps the rows whose name holds the text, together with 只显示待评价; the count
// follows both. 批量评论 still takes every pending download, whatever the list shows.
TEST_F(DownloadListTest, TheSearchWorksWithTheFilterAndTheCountFollows) {
    loggedInWindow(fourEntries());
    fetch();
    auto* search = find<QLineEdit>("downloadSearchEdit");
    EXPECT_EQ(find<QLabel>("downloadSearchLabel")->buddy(), search);
    auto* count = find<QLabel>("downloadRowCountLabel");
    struct Case {
        const char* search;
        bool pendingOnly;
        QStringList names;
        QString count;
    };
    const Case cases[] = {
        {"", false, names({"A", "B", "C", "D"}), QStringLiteral("显示 4 / 共 4 条")},
        {"a", false, names({"A"}), QStringLiteral("显示 1 / 共 4 条")},
        {"b", true, {}, QStringLiteral("显示 0 / 共 4 条")},
        {"", true, names({"A", "C", "D"}), QStringLiteral("显示 3 / 共 4 条")},
        {"D", true, names({"D"}), QStringLiteral("显示 1 / 共 4 条")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        find<QRadioButton>(c.pendingOnly ? "showPendingButton" : "showAllButton")->click();
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Delete);
        QTest::keyClicks(search, QString::fromUtf8(c.search));
        EXPECT_EQ(column(1), c.names);
        EXPECT_EQ(count->text(), c.count);
    }
    find<QPushButton>("batchCommentButton")->click();
    EXPECT_EQ(find<QTableView>("batchList")->model()->rowCount(), 3);
}

// A history fetch stops at once by 取消 or Esc, keeping what it read; Esc stops the generator
// too. 取消 is there only while a fetch runs.
TEST_F(DownloadListTest, CancelAndEscStopAFetchAndEscStopsTheGenerator) {
    struct Case {
        const char* name;
        bool generator;
        std::function<void()> stop;
    };
    const auto escape = [this] {
        QTest::keyClick(find("pages"), Qt::Key_Escape);
    };
    const Case cases[] = {
        {"取消", false,
         [this] {
             find<QPushButton>("cancelFetchButton")->click();
         }},
        {"Esc during a fetch", false, escape},
        {"Esc during the generator", true, escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.generator) {
            loggedInWindow(sandbox::SandboxData::demo(50, 10));
            server->setFault(QStringLiteral("/my/downloads/3"), sandbox::Fault::Stall);
            auto* cancel = find<QPushButton>("cancelFetchButton");
            EXPECT_FALSE(cancel->isEnabled());
            find<QPushButton>("fetchHistoryButton")->click();
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return requestsFor("/my/downloads/3") == 1; }, 10'000));
            EXPECT_TRUE(cancel->isEnabled());
            c.stop();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !member->fetching(); }, 2'000));
            EXPECT_TRUE(lastLogLine().startsWith(QStringLiteral("获取中断")));
            EXPECT_LT(member->history().size(), 50);
            EXPECT_GT(member->history().size(), 0);
            EXPECT_FALSE(cancel->isEnabled());
            EXPECT_TRUE(find<QPushButton>("fetchHistoryButton")->isEnabled());
        } else {
            loggedInWindow(fourEntries());
            fetch();
            find<QPushButton>("batchCommentButton")->click();
            auto* page = window->findChild<batch::BatchPage*>();
            server->setAnswerDelay(std::chrono::milliseconds(500));
            find<QCheckBox>("generateRatingsCheckBox")->click();
            find<QPushButton>("generateButton")->click();
            ASSERT_TRUE(page->generator().running());
            c.stop();
            EXPECT_FALSE(page->generator().running());
            EXPECT_TRUE(find<QPushButton>("generateButton")->isEnabled());
        }
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
    }
}

// Tab leaves every list for the next control; Enter on a pending row opens it with the focus in
// 评论内容; every button and field of a page has a mnemonic of its own on that page.
TEST_F(DownloadListTest, TheWindowWorksFromTheKeyboard) {
    loggedInWindow(fourEntries());
    fetch();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    for (QTableView* table : window->findChildren<QTableView*>()) {
        EXPECT_FALSE(table->tabKeyNavigation()) << table->objectName().toStdString();
    }
    auto* list = find<QTableView>("downloadList");
    list->setFocus();
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 1),
                                            QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
    ASSERT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), list);
    EXPECT_NE(QApplication::focusWidget(), nullptr);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down); // the arrow keys still move within the list
    EXPECT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return); // A, pending
    auto* pages = find<QTabWidget>("pages");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages->currentIndex() == 2; }, 10'000));
    EXPECT_EQ(QApplication::focusWidget(), find("commentEdit"));

    // The login page's controls in reading order.
    const QStringList loginOrder = {QStringLiteral("fetchHistoryButton"),
                                    QStringLiteral("cancelFetchButton"), QStringLiteral("fetchLog"),
                                    QStringLiteral("myCommentsButton"),
                                    QStringLiteral("switchAccountButton")};
    QStringList visited = {loginOrder.first()};
    QWidget* fetchButton = find("fetchHistoryButton");
    for (QWidget* w = fetchButton->nextInFocusChain(); w != fetchButton;
         w = w->nextInFocusChain()) {
        if (loginOrder.contains(w->objectName()) && !visited.contains(w->objectName())) {
            visited.append(w->objectName());
        }
    }
    EXPECT_EQ(visited, loginOrder);

    for (int index = 0; index < pages->count(); ++index) {
        QWidget* page = pages->widget(index);
        SCOPED_TRACE(pages->tabText(index).toStdString());
        QMap<QString, QString> taken; // mnemonic → caption
        const auto take = [&taken](const QString& caption) {
            const QString key = QKeySequence::mnemonic(caption).toString();
            EXPECT_FALSE(key.isEmpty()) << caption.toStdString();
            EXPECT_FALSE(taken.contains(key))
                << caption.toStdString() << " and " << taken.value(key).toStdString();
            taken.insert(key, caption);
        };
        for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if ((qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button) ||
                 qobject_cast<QRadioButton*>(button)) &&
                !button->text().isEmpty()) {
                take(button->text());
            }
        }
        QList<QWidget*> buddies;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            // A caption of what takes no focus (the progress bar) names it for screen readers.
            if (label->buddy() != nullptr && label->buddy()->focusPolicy() != Qt::NoFocus) {
                take(label->text());
                buddies.append(label->buddy());
            }
        }
        for (QWidget* field : page->findChildren<QWidget*>()) {
            const bool isField = qobject_cast<QComboBox*>(field) ||
                                 qobject_cast<QAbstractSpinBox*>(field) ||
                                 (qobject_cast<QLineEdit*>(field) &&
                                  !qobject_cast<QAbstractSpinBox*>(field->parentWidget()));
            if (isField) {
                EXPECT_TRUE(buddies.contains(field)) << field->objectName().toStdString();
            }
        }
    }
}

// Points that are no number sort after every number, either way; the history keeps its order.
TEST_F(DownloadListTest, ASortOverPointsThatAreNoNumberLeavesTheHistoryAsItWas) {
    sandbox::SandboxData data = fourEntries();
    data.resources[3].points = QStringLiteral("两分");
    data.resources[3].kind = BlockKind::Rated; // not counted by the points total
    loggedInWindow(data);
    fetch();
    find<QPushButton>("sortByPointsButton")->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(find<QPushButton>("sortByPointsButton")->isEnabled());
    EXPECT_EQ(column(1), names({"A", "C", "B", "D"}));
    clickHeader(5);
    EXPECT_EQ(column(1), names({"B", "A", "C", "D"}));
    QStringList stored;
    for (const auto& entry : member->history().entries()) {
        stored.append(entry.name);
    }
    EXPECT_EQ(stored, names({"A", "B", "C", "D"}));
}

TEST_F(DownloadListTest, AFailedFetchKeepsWhatWasReadAndSaysItWasInterrupted) {
    loggedInWindow(sandbox::SandboxData::demo(30, 10));
    server->setFault(QStringLiteral("/my/downloads/2"), sandbox::Fault::CutOffMidBody);
    const QString error =
        closeNextMessageBox([&] { find<QPushButton>("fetchHistoryButton")->click(); });
    EXPECT_TRUE(error.contains(QStringLiteral("/my/downloads/2"))) << error.toStdString();

    EXPECT_EQ(find<QTabWidget>("pages")->currentIndex(), 1);
    EXPECT_EQ(member->history().size(), 10);
    EXPECT_TRUE(lastLogLine().startsWith(QStringLiteral("获取中断：已获取 10 个下载资源，用时 ")))
        << lastLogLine().toStdString();
    // What was read is shown with its points.
    EXPECT_EQ(column(0).size(), 10);
    EXPECT_EQ(pointsLabel(), QStringLiteral("全部评价通过审核可获得积分：") +
                                 QString::number(member->history().obtainablePoints()));
}

TEST_F(DownloadListTest, ClosingTheWindowDuringAFetchCancelsIt) {
    loggedInWindow(sandbox::SandboxData::demo(50, 10));
    server->setFault(QStringLiteral("/my/downloads/3"), sandbox::Fault::Stall);
    find<QPushButton>("fetchHistoryButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor("/my/downloads/3") == 1; }, 10'000));
    window->close();
    // The fetch ends at once with what it had stored, and nothing more is asked of the site.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lastLogLine().startsWith(QStringLiteral("获取中断")); }, 2'000));
    EXPECT_LT(member->history().size(), 50);
    const qsizetype requests = server->requests().size();
    QTest::qWait(100);
    EXPECT_EQ(server->requests().size(), requests);
    EXPECT_TRUE(find<QPushButton>("fetchHistoryButton")->isEnabled());
}

TEST_F(DownloadListTest, AStalledFetchKeepsThePagesBeforeAndCanBeRunAgain) {
    loggedInWindow(sandbox::SandboxData::demo(50, 10));
    session->setTransferTimeout(std::chrono::milliseconds(300));
    server->setFault(QStringLiteral("/my/downloads/3"), sandbox::Fault::Stall);
    closeNextMessageBox([&] { find<QPushButton>("fetchHistoryButton")->click(); });
    EXPECT_TRUE(lastLogLine().startsWith(QStringLiteral("获取中断")));
    const qsizetype firstTwoPages = column(0).size(); // the demo set skips a few blocks
    EXPECT_GE(firstTwoPages, 15);
    EXPECT_LE(firstTwoPages, 20);

    server->clearFaults();
    ASSERT_TRUE(find<QPushButton>("fetchHistoryButton")->isEnabled());
    find<QPushButton>("fetchHistoryButton")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lastLogLine().startsWith(QStringLiteral("获取完成")); }, 10'000));
    EXPECT_GT(column(0).size(), firstTwoPages + 25);
}

TEST_F(DownloadListTest, TheBatchButtonCopiesThePendingRowsToTheBatchPage) {
    loggedInWindow(fourEntries());
    fetch();
    find<QPushButton>("batchCommentButton")->click();
    auto* pages = find<QTabWidget>("pages");
    ASSERT_EQ(pages->currentIndex(), 3);
    EXPECT_TRUE(pages->isTabEnabled(3));
    auto* batch = find<QTableView>("batchList");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->model()->rowCount(), 3); // A, C and D are pending

    // Once a row holds work, pressing it again asks before replacing the list.
    auto* page = window->findChild<batch::BatchPage*>();
    page->batchList().setComment(1, QStringLiteral("写好的评论"));
    pages->setCurrentIndex(1);
    // Enter and Escape keep it; only the answer that says so replaces it.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        find<QPushButton>("batchCommentButton")->click();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("全部替换")));
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        EXPECT_EQ(page->batchList().entry(1).comment, QStringLiteral("写好的评论"));
    }
    find<QPushButton>("batchCommentButton")->click();
    quillora::testing::answerQuestion(QStringLiteral("替换这个列表"));
    EXPECT_TRUE(page->batchList().entry(1).comment.isEmpty());
    EXPECT_EQ(pages->currentIndex(), 3);
}

TEST_F(DownloadListTest, DuringABatchRunFetchingSwitchingAndSinglePostsWait) {
    auto* batchPage = completeBatch();
    ASSERT_NE(batchPage, nullptr);
    // The first post stays on its way while the rules are looked at.
    server->setFault(QStringLiteral("/index.php/comment/post_comment"), sandbox::Fault::Stall);
    find<QPushButton>("startRatingButton")->click();
    ASSERT_TRUE(batchPage->run().running());

    for (const char* name : {"fetchHistoryButton", "switchAccountButton", "postCommentButton",
                             "batchCommentButton", "generateButton"}) {
        EXPECT_FALSE(find<QPushButton>(name)->isEnabled()) << name;
        EXPECT_TRUE(find<QPushButton>(name)->toolTip().contains(QStringLiteral("批量评价进行中")))
            << name;
    }

    // Closing asks first, once however often it is asked; Enter or Escape keeps the window and
    // the run.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        window->close();
        window->close();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("批量评价正在进行")));
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        QTest::qWait(0);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(batchPage->run().running());
    }

    EXPECT_TRUE(find<widgets::StatusLine>("batchStatusLabel")
                    ->text()
                    .startsWith(QStringLiteral("批量评价：正在发表第 1 条，共 3 条")));
    find<QPushButton>("stopRatingButton")->click();
    EXPECT_FALSE(batchPage->run().running());
    // The end shows in the window, tray or not; the post stopped on its way may be in.
    EXPECT_EQ(find<widgets::StatusLine>("batchStatusLabel")->text(),
              QStringLiteral("批量评价已停止：成功 0 条，失败 0 条，结果未知 1 条"));
    EXPECT_TRUE(find("windowMessages")->isVisible());
    EXPECT_TRUE(find<QPushButton>("fetchHistoryButton")->isEnabled());
    EXPECT_TRUE(find<QPushButton>("switchAccountButton")->isEnabled());
}

// While a batch run waits, the status line and the tray follow the countdown's seconds, and
// nothing else: the window is not laid out again, the tray's picture and hint change once a
// second.
TEST_F(DownloadListTest, ABatchWaitChangesOnlyTheCountdownsTexts) {
    auto* batchPage = completeBatch();
    ASSERT_NE(batchPage, nullptr);
    LayoutRequests layouts; // the window's
    struct Tick {
        int seconds;
        QString status;
        QString trayText;
        int pictures;
        int hints;
    };
    QList<Tick> ticks;
    QObject::connect(&batchPage->run(), &batch::BatchRunControls::waitStarted, window.get(), [&] {
        clock.setSpeed(20); // a second in 50 ms
        window->installEventFilter(&layouts);
    });
    const widgets::TrayIcon& tray = window->tray();
    QObject::connect(
        &member->pacer(), &core::CommentPacer::countdownChanged, window.get(), [&](int seconds) {
            if (batchPage->run().progress().phase != batch::BatchRunControls::Phase::Waiting) {
                return;
            }
            ticks.append({seconds, find<widgets::StatusLine>("batchStatusLabel")->text(),
                          tray.text(), tray.pictureChanges(), tray.hintChanges()});
            if (ticks.size() == 5) {
                batchPage->run().stop();
            }
        });
    find<QPushButton>("startRatingButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !batchPage->run().running(); }, 20'000));
    window->removeEventFilter(&layouts);

    ASSERT_EQ(ticks.size(), 5);
    // From the second tick on, one a second of the faster clock (the first came on the timer
    // armed before the clock was sped up).
    for (qsizetype i = 2; i < ticks.size(); ++i) {
        SCOPED_TRACE(i);
        const Tick& tick = ticks[i];
        EXPECT_EQ(tick.seconds, ticks[i - 1].seconds - 1);
        EXPECT_TRUE(tick.status.contains(QStringLiteral("下一条 %1 秒后").arg(tick.seconds)))
            << tick.status.toStdString();
        EXPECT_EQ(tick.trayText, QString::number(tick.seconds));
        EXPECT_EQ(tick.pictures, ticks[i - 1].pictures + 1);
        EXPECT_EQ(tick.hints, ticks[i - 1].hints + 1);
    }
    EXPECT_EQ(layouts.count, 0);
}

// Closing the window while the generator reads comment threads or while a batch run waits ends
// either at once: nothing is asked of the site after the window is gone.
TEST_F(DownloadListTest, ClosingTheWindowDuringTheGeneratorOrABatchWaitEndsItCleanly) {
    struct Case {
        const char* name;
        std::function<void(batch::BatchPage&)> start;
        std::function<bool()> underWay;
        bool close = true; // false: the window is destroyed as it is (the program ends)
    };
    const auto completeRowsAndStart = [this](batch::BatchPage& page) {
        completeRows(page.batchList());
        find<QPushButton>("startRatingButton")->click();
    };
    const auto waiting = [this] {
        return member->pacer().holding();
    };
    const Case cases[] = {
        {"generator reading comment threads",
         [this](batch::BatchPage&) {
             server->setAnswerDelay(std::chrono::milliseconds(200));
             find<QCheckBox>("generateRatingsCheckBox")->click();
             find("ratingSourceChoices")->findChildren<QRadioButton*>().at(0)->click();
             find<QPushButton>("generateButton")->click();
         },
         [this] {
             // The rows' threads are read at once (up to four): every read is under way.
             return std::ranges::all_of(std::array{"1", "3", "4"}, [this](const char* id) {
                 return requestsFor(QByteArray("/index.php/comment/get_comment_data/") + id +
                                    "/1") == 1;
             });
         }},
        {"batch run waiting between posts", completeRowsAndStart, waiting},
        {"batch run waiting, window destroyed", completeRowsAndStart, waiting, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(storage.filePath(QStringLiteral("last-comment.txt"))); // a fresh minute
        loggedInWindow(fourEntries());
        fetch();
        find<QPushButton>("batchCommentButton")->click();
        auto* page = window->findChild<batch::BatchPage*>();
        ASSERT_NE(page, nullptr);
        c.start(*page);
        ASSERT_TRUE(QTest::qWaitFor(c.underWay, 10'000));
        ASSERT_TRUE(page->run().running() || page->generator().running());

        if (c.close) {
            window->close();
            // A running batch asks first.
            if (quillora::testing::openQuestion() != nullptr) {
                quillora::testing::answerQuestion(QStringLiteral("停止并退出"));
            }
            EXPECT_FALSE(window->isVisible());
            EXPECT_FALSE(page->run().running());
            EXPECT_FALSE(page->generator().running());
        }
        window.reset();
        const qsizetype requests = server->requests().size();
        QTest::qWait(600);
        EXPECT_EQ(server->requests().size(), requests);
        member.reset();
        profile.reset();
        session.reset();
    }
}

// 切换账号 leaves nothing of the previous account: its history, lists and batch; it asks
// first when the batch list holds work.
TEST_F(DownloadListTest, SwitchingAccountsClearsThePreviousAccountsWork) {
    loggedInWindow(fourEntries());
    fetch();
    find<QPushButton>("batchCommentButton")->click();
    auto* page = window->findChild<batch::BatchPage*>();
    page->batchList().setComment(0, QStringLiteral("写好的评论"));
    auto* pages = find<QTabWidget>("pages");
    pages->setCurrentIndex(0);

    const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(kept); }, 5'000));
    // Enter and Escape keep everything; only the answer that says so switches and clears.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        find<QPushButton>("switchAccountButton")->click();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(QStringLiteral("清空批量评论列表")));
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        EXPECT_EQ(page->batchList().count(), 3);
        EXPECT_EQ(member->history().size(), 4);
        EXPECT_FALSE(session->cookieJar().cookies().isEmpty());
        EXPECT_TRUE(QFile::exists(kept));
    }
    find<QPushButton>("switchAccountButton")->click();
    quillora::testing::answerQuestion(QStringLiteral("切换并清空"));
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_EQ(page->batchList().count(), 0);
    EXPECT_TRUE(member->history().isEmpty());
    EXPECT_EQ(column(0).size(), 0);
    EXPECT_TRUE(session->cookieJar().cookies().isEmpty());
    for (const int tab : {1, 2, 3}) {
        EXPECT_FALSE(pages->isTabEnabled(tab)) << tab;
    }
    EXPECT_EQ(pages->currentIndex(), 0);
}

// The batch list is kept as it changes; after the program stopped mid-post (the file as it was
// at that moment), the next start offers it back, and the resumed run checks the history first:
// the row whose post went in is done, not posted again.
TEST_F(DownloadListTest, AKeptBatchIsOfferedBackAndResumedWithoutADuplicatePost) {
    auto* page = completeBatch();
    ASSERT_NE(page, nullptr);
    const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
    server->setAnswerDelay(std::chrono::milliseconds(400));
    find<QPushButton>("startRatingButton")->click();
    const QByteArray postPath = "/index.php/comment/post_comment";
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor(postPath) == 1; }, 10'000));
    // The moment of a kill: the post is on its way, and the file says so.
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray atTheKill = file.readAll();
    file.close();
    const auto rows = core::BatchStore(kept).load();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).state, core::BatchState::Sending);
    EXPECT_EQ(rows->at(0).comment, quillora::testing::soundComment(0));
    // The post goes in; then the program is gone without writing anything more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return member->pacer().holding(); }, 10'000));
    find<QPushButton>("stopRatingButton")->click();
    window.reset();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(atTheKill);
    file.close();
    server->setAnswerDelay(std::chrono::milliseconds(0));

    // The next start: logged in, the kept list is offered.
    member.reset();
    session.reset();
    openWindow(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        10'000));
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("上次的批量评论列表还有 3 条没有发表。")))
        << box->text().toStdString();
    quillora::testing::answerQuestion(QStringLiteral("载入"));
    page = window->findChild<batch::BatchPage*>();
    ASSERT_EQ(page->batchList().count(), 3);
    EXPECT_EQ(page->batchList().entry(0).state, core::BatchState::Sending);
    EXPECT_EQ(find<QTabWidget>("pages")->currentIndex(), 3);

    clock.setSpeed(2000); // the site's minute passes in 30 ms
    server->setCommentInterval(std::chrono::milliseconds(0));
    find<QSpinBox>("shortestIntervalField")->setValue(70);
    page->run().startBatch();
    ASSERT_TRUE(page->run().running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->run().running() || member->pacer().holding(); },
                                10'000));
    page->run().stop();
    EXPECT_EQ(page->batchList().entry(0).state, core::BatchState::Posted);
    EXPECT_EQ(requestsFor(postPath), 2); // the first row once, then the second row
    EXPECT_TRUE(server->requests().last().target.contains("sourceid=3"))
        << server->requests().last().target.toStdString();
}

// The kept list's question at start: Enter, Escape and 以后再说 leave the file as it was, also
// when a new batch list is made and the window closes, or the account is switched, and ask again
// at the next start; 丢弃这个列表 deletes it and says so.
TEST_F(DownloadListTest, AKeptListIsLoadedLeftForLaterOrDiscardedAsTheMemberSays) {
    struct Case {
        const char* name;
        std::function<void()> answer;
        bool kept;
        QString said;
    };
    const Case cases[] = {
        {"Enter",
         [] { quillora::testing::pressOnQuestion(Qt::Key_Return, QStringLiteral("以后再说")); },
         true, QStringLiteral("原样保留")},
        {"Escape",
         [] { quillora::testing::pressOnQuestion(Qt::Key_Escape, QStringLiteral("以后再说")); },
         true, QStringLiteral("原样保留")},
        {"以后再说", [] { quillora::testing::answerQuestion(QStringLiteral("以后再说")); }, true,
         QStringLiteral("下次启动时再问")},
        {"丢弃这个列表", [] { quillora::testing::answerQuestion(QStringLiteral("丢弃这个列表")); },
         false, QStringLiteral("已丢弃上次的批量评论列表（2 条没有发表）")},
    };
    const auto question = [] {
        return QTest::qWaitFor([] { return quillora::testing::openQuestion() != nullptr; },
                               10'000) &&
               quillora::testing::openQuestion()->text().startsWith(
                   QStringLiteral("上次的批量评论列表还有 2 条没有发表。载入这个列表吗？"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSite(fourEntries());
        const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
        const QList<core::BatchEntry> rows = keepTwoRows(kept);
        ASSERT_EQ(core::BatchStore(kept).load(), rows);
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const auto unchanged = [&] {
            QFile now(kept);
            return now.open(QIODevice::ReadOnly) && now.readAll() == before;
        };

        openWindow(true);
        ASSERT_TRUE(question());
        c.answer();
        auto* bar = find<widgets::MessageBar>("windowMessages");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 5'000));
        EXPECT_TRUE(bar->text().contains(c.said)) << bar->text().toStdString();
        auto* page = window->findChild<batch::BatchPage*>();
        EXPECT_EQ(page->batchList().count(), 0);
        EXPECT_EQ(QFile::exists(kept), c.kept);
        EXPECT_EQ(unchanged(), c.kept);

        // A new list of this run: while the kept one waits for later, 批量评论 asks first, and
        // Enter makes nothing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        fetch();
        find<QPushButton>("batchCommentButton")->click();
        if (c.kept) {
            ASSERT_NE(quillora::testing::openQuestion(), nullptr);
            EXPECT_TRUE(quillora::testing::openQuestion()->text().contains(
                QStringLiteral("还有 2 条没有发表，已留待以后")));
            quillora::testing::pressOnQuestion(Qt::Key_Return, QStringLiteral("取消"));
            EXPECT_EQ(page->batchList().count(), 0);
            page->document().saveNow();
            EXPECT_TRUE(unchanged());
            find<QPushButton>("switchAccountButton")->click(); // nothing of this run to lose
            EXPECT_TRUE(unchanged());
        } else {
            completeRows(page->batchList());
            page->document().saveNow();       // what a moment after the last change writes
            EXPECT_TRUE(QFile::exists(kept)); // this run's list is kept there now
            EXPECT_FALSE(unchanged());
        }
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
        if (c.kept) {
            EXPECT_TRUE(unchanged());
            openWindow(true); // asked again
            EXPECT_TRUE(question());
            window.reset();
            EXPECT_TRUE(unchanged());
            member.reset();
            profile.reset();
            session.reset();
        }
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }
}

// A kept list left for later is offered again at 批量评论: loaded as it was, or replaced by the
// new list, which is then kept in its place; nothing is lost without the member's answer.
TEST_F(DownloadListTest, AListLeftForLaterIsOfferedAgainWhenABatchIsMade) {
    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "载入上次的列表" : "新建并替换上次的列表");
        startSite(fourEntries());
        const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
        const QList<core::BatchEntry> rows = keepTwoRows(kept);
        ASSERT_EQ(core::BatchStore(kept).load(), rows);

        openWindow(true);
        ASSERT_TRUE(
            QTest::qWaitFor([] { return quillora::testing::openQuestion() != nullptr; }, 10'000));
        quillora::testing::answerQuestion(QStringLiteral("以后再说"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        fetch();
        auto* page = window->findChild<batch::BatchPage*>();
        find<QPushButton>("batchCommentButton")->click();
        quillora::testing::answerQuestion(load ? QStringLiteral("载入上次的列表")
                                               : QStringLiteral("新建并替换上次的列表"));
        if (load) {
            EXPECT_EQ(page->batchList().entries(), rows);
        } else {
            ASSERT_GT(page->batchList().count(), 0);
            EXPECT_NE(page->batchList().entry(0).link, rows[0].link); // this run's rows
            completeRows(page->batchList());
        }
        page->document().saveNow();
        EXPECT_EQ(core::BatchStore(kept).load(), page->batchList().entries()); // kept from now on
        // Asked once: the next 批量评论 is an ordinary one.
        find<QPushButton>("batchCommentButton")->click();
        if (auto* box = quillora::testing::openQuestion()) {
            EXPECT_FALSE(box->text().contains(QStringLiteral("已留待以后")));
            box->close();
        }
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }
}

// A kept row the window cannot read goes aside alone, and the message names the row and why;
// the other rows, a link of another shape among them, are the list it offers.
TEST_F(DownloadListTest, AKeptRowThatCannotBeReadIsSetAsideAlone) {
    startSite(fourEntries());
    const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
    QDir().mkpath(QFileInfo(kept).absolutePath());
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            R"({"version":2,"rows":[)"
            R"({"number":"1","link":"/detail/someone/1","comment":"好","rating":"5","state":""},)"
            R"({"number":"2","link":"/detail/someone/3","comment":"好","rating":"5","state":"x"},)"
            R"({"number":"3","link":"/download/h/4","comment":"好","rating":"5","state":""},)"
            R"({"number":"4","link":"/detail/h/abc","comment":"好","rating":"5","state":""}]})");
    }
    openWindow(true);
    auto* bar = find<widgets::MessageBar>("windowMessages");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 10'000));
    EXPECT_TRUE(bar->text().contains(QStringLiteral("第 2 行（状态无法识别）")))
        << bar->text().toStdString();
    const QStringList aside =
        QDir(QFileInfo(kept).absolutePath())
            .entryList({QFileInfo(kept).completeBaseName() + QStringLiteral(".bad-*.json")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(bar->text().contains(aside.first())) << bar->text().toStdString();
    // The list offered is the three rows read; the file keeps them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
        10'000));
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    EXPECT_TRUE(box->text().contains(QStringLiteral("还有 3 条没有发表")))
        << box->text().toStdString();
    const core::KeptList left = core::BatchStore(kept).read();
    EXPECT_EQ(left.rows.size(), 3);
    EXPECT_TRUE(left.badRows.isEmpty());
    box->close();
}

// A kept list the window cannot read is never taken for an empty one: a cut-off one is moved
// aside and the window names where; one of a newer version is left as it is.
TEST_F(DownloadListTest, AKeptListThatCannotBeReadIsSetAsideOrLeftAlone) {
    struct Case {
        const char* name;
        QByteArray content;
        bool movedAside;
        QString said;
    };
    const Case cases[] = {
        {"cut off", R"({"version":2,"rows":[{"link":"/detail/someone/1","resour)", true,
         QStringLiteral("无法读取")},
        {"a newer version", R"({"version":9,"rows":[]})", false, QStringLiteral("较新版本")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startSite(fourEntries());
        const QString kept = settings.keptBatchFile(QStringLiteral("tester"));
        QDir().mkpath(QFileInfo(kept).absolutePath());
        {
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.content);
        }
        openWindow(true);
        auto* bar = find<widgets::MessageBar>("windowMessages");
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 10'000));
        EXPECT_TRUE(bar->text().contains(c.said)) << bar->text().toStdString();
        const QStringList aside =
            QDir(QFileInfo(kept).absolutePath())
                .entryList({QFileInfo(kept).completeBaseName() + QStringLiteral(".bad-*.json")});
        if (c.movedAside) {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_TRUE(bar->text().contains(aside.first())) << bar->text().toStdString();
            EXPECT_FALSE(QFile::exists(kept));
        } else {
            EXPECT_TRUE(aside.isEmpty());
            QFile file(kept);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.content);
        }
        window.reset();
        member.reset();
        profile.reset();
        session.reset();
        QDir(QFileInfo(kept).absolutePath()).removeRecursively();
    }
}
