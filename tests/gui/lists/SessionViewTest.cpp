// The window as a view of the member's session: every page shows the same site's minute, a
// post's answer goes to its own resource, and the window can go while work is under way.
#include "tests/gui/lists/SiteResources.h"
#include "tests/gui/window/WindowFixture.h"
#include "tests/support/SoundComments.h"

#include "core/batch/BatchList.h"
#include "gui/batch/BatchPage.h"
#include "gui/batch/BatchRunControls.h"
#include "gui/lists/SingleCommentPage.h"
#include "gui/widgets/MessageBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

using namespace quillora;
using sandbox::BlockKind;

namespace {

const QString PostPath = QStringLiteral("/index.php/comment/post_comment");

sandbox::SandboxData threeResources() {
    sandbox::SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    data.resources = {standInResource("1", "甲资源", "3", BlockKind::Pending),
                      standInResource("2", "乙资源", "2", BlockKind::Pending),
                      standInResource("3", "丙资源", "1", BlockKind::Pending)};
    return data;
}

} // namespace

class SessionViewTest : public WindowFixture {
protected:
    void SetUp() override {
        startSite(threeResources());
        openWindow(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        fetch();
    }

    void fetch() {
        find<QPushButton>("fetchHistoryButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !member->fetching() && pages()->isTabEnabled(1); },
                                    10'000));
    }

    QTabWidget* pages() const { return find<QTabWidget>("pages"); }
    QTableView* list() const { return find<QTableView>("downloadList"); }
    QPushButton* postButton() const { return find<QPushButton>("postCommentButton"); }
    widgets::MessageBar* messages() const {
        return find<widgets::MessageBar>("singleCommentMessages");
    }

    // Opens the row showing `name` on the single-comment page.
    void open(const QString& name) {
        auto* page = window->findChild<lists::SingleCommentPage*>();
        QSignalSpy opened(page, &lists::SingleCommentPage::opened);
        pages()->setCurrentIndex(1);
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (list()->model()->index(row, 1).data().toString() == name) {
                const QModelIndex index = list()->model()->index(row, 1);
                list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
                Q_EMIT list()->doubleClicked(index);
                ASSERT_TRUE(opened.wait(5'000)) << name.toStdString();
                return;
            }
        }
        FAIL() << "no row " << name.toStdString();
    }

    QString statusOf(const QString& name) const {
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (list()->model()->index(row, 1).data().toString() == name) {
                return list()->model()->index(row, 6).data().toString();
            }
        }
        return {};
    }

    qsizetype posts() const { return requestsFor(PostPath.toUtf8()); }
};

// Post on 甲, open 乙 while the answer is on its way: 甲 is rated, 乙 stays pending and ready
// to be rated once the minute is over, and the bar names 甲.
TEST_F(SessionViewTest, AnAnswerIsCreditedToTheResourceItWasFor) {
    server->setAnswerDelay(PostPath, std::chrono::milliseconds(800));
    open(QStringLiteral("甲资源"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(0));
    postButton()->click();
    EXPECT_FALSE(postButton()->isEnabled());
    open(QStringLiteral("乙资源"));
    EXPECT_EQ(posts(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !member->poster().posting(); }, 10'000));

    EXPECT_EQ(messages()->text(), QStringLiteral("发表评论成功：甲资源"));
    EXPECT_EQ(statusOf(QStringLiteral("甲资源")), QStringLiteral("已评价"));
    EXPECT_EQ(statusOf(QStringLiteral("乙资源")), QStringLiteral("待评价"));
    EXPECT_TRUE(find<QLineEdit>("commentEdit")->text().isEmpty()); // 乙's own field, untouched
    EXPECT_TRUE(postButton()->text().endsWith(u'秒')) << postButton()->text().toStdString();
    EXPECT_FALSE(postButton()->isEnabled());
}

// After a success the comment is gone from the field and the resource cannot be posted again;
// a fetch within the minute does not end it: every countdown still shows the pacer's seconds and
// nothing goes out before the minute is over.
TEST_F(SessionViewTest, AFetchWithinTheMinuteKeepsEveryCountdownAndTheGate) {
    open(QStringLiteral("甲资源"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(1));
    postButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !member->poster().posting(); }, 10'000));
    EXPECT_TRUE(find<QLineEdit>("commentEdit")->text().isEmpty());
    EXPECT_EQ(postButton()->text(), QStringLiteral("已评价"));
    EXPECT_FALSE(postButton()->isEnabled());

    fetch();
    const int seconds = member->pacer().secondsLeft();
    EXPECT_GE(seconds, 50);
    EXPECT_EQ(find<QLabel>("ratingStateLabel")->text(),
              QStringLiteral("还剩%1秒可评价").arg(seconds));

    open(QStringLiteral("乙资源"));
    EXPECT_EQ(postButton()->text(), QStringLiteral("%1秒").arg(member->pacer().secondsLeft()));
    EXPECT_FALSE(postButton()->isEnabled());
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(2));
    QTest::keyClick(find<QLineEdit>("commentEdit"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(posts(), 1);

    // Once the minute is over the button comes back by itself, and the post goes out.
    clock.setSpeed(600);
    server->setCommentInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 5'000));
    EXPECT_EQ(postButton()->text(), QStringLiteral("评论(&C)"));
    EXPECT_EQ(find<QLabel>("ratingStateLabel")->text(), QStringLiteral("可评价"));
    postButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !member->poster().posting(); }, 10'000));
    EXPECT_EQ(messages()->text(), QStringLiteral("发表评论成功：乙资源"));
    EXPECT_EQ(posts(), 2);
}

// The login ends mid-batch: the run stops at once, the window says so and offers the login page;
// after the new login every list is as it was and 开始评价 goes on where the run stopped.
TEST_F(SessionViewTest, AnExpiredLoginKeepsTheListsAndTheRunGoesOnAfterANewLogin) {
    clock.setSpeed(2000);
    server->setCommentInterval(std::chrono::milliseconds(0));
    find<QPushButton>("batchCommentButton")->click();
    auto* page = window->findChild<batch::BatchPage*>();
    for (int row = 0; row < page->batchList().count(); ++row) {
        page->batchList().setComment(row, quillora::testing::soundComment(row));
        page->batchList().setRating(row, 5);
    }
    bool expired = false;
    QObject::connect(&page->run(), &batch::BatchRunControls::progressChanged, window.get(), [&] {
        if (!expired && page->batchList().entry(0).state == core::BatchState::Posted) {
            expired = true;
            server->expireLogins();
        }
    });
    find<QPushButton>("startRatingButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->run().running(); }, 10'000));
    EXPECT_EQ(member->account().state(), core::Account::State::Expired);
    auto* bar = find<widgets::MessageBar>("windowMessages");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->text().contains(QStringLiteral("登录已失效，请重新登录")))
        << bar->text().toStdString();
    EXPECT_EQ(page->batchList().entry(0).state, core::BatchState::Posted);
    EXPECT_EQ(page->batchList().postableRows(), 2);
    EXPECT_FALSE(find<QPushButton>("startRatingButton")->isEnabled());
    EXPECT_EQ(list()->model()->rowCount(), 3);
    auto* again = bar->findChild<QPushButton*>(QStringLiteral("messageActionButton"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());

    again->click();
    EXPECT_EQ(member->account().state(), core::Account::State::LoggingIn);
    EXPECT_EQ(pages()->currentIndex(), 0);
    EXPECT_TRUE(pages()->isTabEnabled(3)); // nothing of the member's work is gone
    // The member logs in again (the login page recognises the same member).
    session->cookieJar().insertCookie(server->sessionCookie());
    member->account().recognise(QStringLiteral("tester"), QStringLiteral("10"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(page->batchList().postableRows(), 2);
    ASSERT_TRUE(find<QPushButton>("startRatingButton")->isEnabled());
    find<QPushButton>("startRatingButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->run().running(); }, 10'000));
    for (const core::BatchEntry& row : page->batchList().entries()) {
        EXPECT_EQ(row.state, core::BatchState::Posted) << row.name.toStdString();
    }
    EXPECT_EQ(posts(), 4); // 甲, 乙 refused for the login, then 乙 and 丙
}

// Closing or destroying the window while a post waits for its answer, while the history is
// read, or while the site's minute runs: no crash, nothing more asked of the site, and the
// session keeps what the site answered.
TEST_F(SessionViewTest, TheWindowCanGoWhileWorkIsUnderWay) {
    struct Case {
        const char* name;
        std::function<void()> start;
        bool close;
    };
    server->setCommentInterval(std::chrono::milliseconds(0));
    const Case cases[] = {
        {"a post on its way, window closed",
         [this] {
             server->setAnswerDelay(PostPath, std::chrono::milliseconds(300));
             open(QStringLiteral("甲资源"));
             find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(3));
             postButton()->click();
         },
         true},
        {"a post on its way, window destroyed",
         [this] {
             server->setAnswerDelay(PostPath, std::chrono::milliseconds(300));
             open(QStringLiteral("乙资源"));
             find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(4));
             postButton()->click();
         },
         false},
        {"a fetch on its way, window closed",
         [this] {
             server->setAnswerDelay(std::chrono::milliseconds(300));
             find<QPushButton>("fetchHistoryButton")->click();
         },
         true},
        {"a fetch on its way, window destroyed",
         [this] {
             server->setAnswerDelay(std::chrono::milliseconds(300));
             find<QPushButton>("fetchHistoryButton")->click();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->setAnswerDelay(std::chrono::milliseconds(0));
        server->setAnswerDelay(PostPath, std::chrono::milliseconds(0));
        c.start();
        if (c.close) {
            window->close();
        }
        window.reset();
        QTest::qWait(500); // whatever was on its way has its answer
        EXPECT_FALSE(member->poster().posting());
        EXPECT_FALSE(member->fetching());
        const qsizetype requests = server->requests().size();
        QTest::qWait(200);
        EXPECT_EQ(server->requests().size(), requests);
        if (std::string(c.name).find("post") != std::string::npos) {
            // The answer reached the session with no window to show it.
            EXPECT_FALSE(member->poster().mayPostNow());
        }
        // The same session, a new window.
        window = std::make_unique<window::MainWindow>(settings, *member, *profile);
        window->show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        member->pacer().releaseHold();
        clock.advance(std::chrono::seconds(61));
        fetch();
    }
}
