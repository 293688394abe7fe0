#include "tests/gui/lists/SiteResources.h"
#include "tests/gui/window/WindowFixture.h"
#include "tests/support/LayoutRequests.h"
#include "tests/support/Questions.h"
#include "tests/support/SoundComments.h"

#include "core/journal/CommentJournal.h"
#include "gui/lists/DownloadListPage.h"
#include "gui/lists/SingleCommentPage.h"
#include "gui/widgets/MessageBar.h"
#include "gui/widgets/StatusLine.h"
#include "site/CommentPost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

using namespace quillora;
using sandbox::BlockKind;

namespace {

sandbox::SandboxData standIn() {
    sandbox::SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    data.resources = {standInResource("1", "第一个 <b>资源</b>", "3", BlockKind::Pending),
                      standInResource("2", "评过的", "1", BlockKind::Rated),
                      standInResource("3", "第三个", "2", BlockKind::Pending),
                      standInResource("4", "已评论过", "1", BlockKind::Pending)};
    data.resources[3].comments.append(
        {QStringLiteral("2019-02-01"), QStringLiteral("tester"), QStringLiteral("评过")});
    return data;
}

} // namespace

class SingleCommentTest : public WindowFixture {
protected:
    void SetUp() override {
        startSite(standIn());
        openWindow(true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        find<QPushButton>("fetchHistoryButton")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages()->currentIndex() == 1; }, 10'000));
        clock.setSpeed(200); // the site's minute in 0.3 s
    }

    QTabWidget* pages() const { return find<QTabWidget>("pages"); }
    QTableView* list() const { return find<QTableView>("downloadList"); }
    QPushButton* postButton() const { return find<QPushButton>("postCommentButton"); }
    widgets::MessageBar* messages() const {
        return find<widgets::MessageBar>("singleCommentMessages");
    }

    // Presses 评论 and returns what the page's message bar says once the post is over.
    QString post() {
        postButton()->click();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return messages()->isVisible() &&
                       messages()->text() != QStringLiteral("正在发表评论……");
            },
            10'000));
        return messages()->text();
    }

    // Double-clicks the list row showing `name`; waits until the page has opened it, if asked.
    void open(const QString& name, bool wait = true) {
        auto* page = window->findChild<lists::SingleCommentPage*>();
        QSignalSpy opened(page, &lists::SingleCommentPage::opened);
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (list()->model()->index(row, 1).data().toString() == name) {
                const QModelIndex index = list()->model()->index(row, 1);
                list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
                Q_EMIT list()->doubleClicked(index);
                if (wait) {
                    EXPECT_TRUE(opened.wait(5'000)) << name.toStdString();
                }
                return;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

TEST_F(SingleCommentTest, OpeningAPendingEntryFillsThePage) {
    open(QStringLiteral("评过的"), false);
    EXPECT_FALSE(pages()->isTabEnabled(2));

    open(QStringLiteral("第一个 <b>资源</b>"));
    ASSERT_EQ(pages()->currentIndex(), 2);
    EXPECT_EQ(find<QLabel>("resourceTitleLabel")->text(), QStringLiteral("第一个 <b>资源</b>"));
    EXPECT_EQ(find<QLabel>("resourceTitleLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(find<QLabel>("resourceScoreLabel")->text(), QStringLiteral("4星"));
    EXPECT_FALSE(find<QLabel>("resourceTypeIcon")->pixmap().isNull());
    EXPECT_TRUE(
        find<QTextBrowser>("descriptionView")->toPlainText().contains(QStringLiteral("简介")));
    auto* comments = find<QTableView>("recentCommentList");
    ASSERT_EQ(comments->model()->rowCount(), 3);
    EXPECT_EQ(comments->model()->index(2, 0).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(comments->model()->index(1, 3).data().toString(), QStringLiteral("It‘s fine"));
    EXPECT_EQ(postButton()->toolTip(), QStringLiteral("评论：第一个 <b>资源</b>"));
    EXPECT_EQ(postButton()->text(), QStringLiteral("评论(&C)"));
    EXPECT_TRUE(postButton()->isEnabled());

    // A click on a comment copies it as the page shows it: the site escaped the markup the
    // commenter typed, so that is what the field gets, and what a post would send back.
    EXPECT_EQ(comments->model()->index(0, 3).data().toString(), QStringLiteral("<b>好</b>资源"));
    Q_EMIT comments->clicked(comments->model()->index(0, 1));
    EXPECT_EQ(find<QLineEdit>("commentEdit")->text(), QStringLiteral("<b>好</b>资源"));
}

TEST_F(SingleCommentTest, APostMarksTheEntryAndRunsTheCountdown) {
    find<QRadioButton>("showPendingButton")->click();
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(0));
    find<QComboBox>("starBox")->setCurrentIndex(2);

    QStringList labels;
    QStringList statuses;  // the window's status bar at each tick
    QStringList startTips; // 开始评价 on the batch page
    QObject::connect(&member->pacer(), &core::CommentPacer::countdownChanged, window.get(), [&] {
        labels.append(find<QLabel>("ratingStateLabel")->text());
        statuses.append(find<widgets::StatusLine>("batchStatusLabel")->text());
        startTips.append(find<QPushButton>("startRatingButton")->toolTip());
    });
    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第三个"));
    // The comment is in: the field is empty, and the resource cannot be posted again.
    EXPECT_TRUE(find<QLineEdit>("commentEdit")->text().isEmpty());
    EXPECT_EQ(postButton()->text(), QStringLiteral("已评价"));
    EXPECT_FALSE(postButton()->isEnabled());
    EXPECT_EQ(messages()->kind(), widgets::MessageBar::Kind::Positive);
    EXPECT_TRUE(server->requests().last().target.contains("&rating=3&"));

    // The entry is rated, gone from the pending list, and its points left the total.
    EXPECT_EQ(member->history().entries()[2].status, QStringLiteral("已评价"));
    for (int row = 0; row < list()->model()->rowCount(); ++row) {
        EXPECT_NE(list()->model()->index(row, 1).data().toString(), QStringLiteral("第三个"));
    }
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>("obtainablePointsLabel")->text(),
              QStringLiteral("全部评价通过审核可获得积分：6"));

    // Page 2 counts the site's minute down, as the pacer does (its countdown, not the clock,
    // tells the end: on a loaded machine the clock passes the minute before the timer fires).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !labels.isEmpty() && labels.last() == QStringLiteral("可评价"); }, 10'000));
    EXPECT_TRUE(member->pacer().mayPostNow());
    ASSERT_GE(labels.size(), 3);
    EXPECT_EQ(labels.first(), QStringLiteral("还剩60秒可评价"));
    EXPECT_EQ(labels.last(), QStringLiteral("可评价"));
    EXPECT_EQ(labels.count(QStringLiteral("可评价")), 1);
    // The status bar counts the same minute down, and 开始评价 says when a run would post first.
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        EXPECT_EQ(statuses[i], labels[i]) << i;
        const QString seconds = labels[i].mid(2, labels[i].size() - 6); // 还剩N秒可评价
        EXPECT_TRUE(startTips[i].contains(QStringLiteral("第一条评论在%1秒后发表").arg(seconds)))
            << startTips[i].toStdString();
    }
    EXPECT_EQ(statuses.last(), QString());
    EXPECT_EQ(startTips.last(), QString());
    EXPECT_EQ(postButton()->text(), QStringLiteral("已评价"));
    EXPECT_FALSE(postButton()->isEnabled());
}

TEST_F(SingleCommentTest, TheIntervalGateRefusesPostsDuringTheCountdown) {
    clock.setSpeed(1);
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(1));
    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第三个"));
    const qsizetype requests = server->requests().size();
    EXPECT_TRUE(find<QLabel>("ratingStateLabel")->text().startsWith(u"还剩"));

    // Another resource waits out the minute: its button counts, and nothing can send it.
    open(QStringLiteral("第一个 <b>资源</b>"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(2));
    EXPECT_FALSE(postButton()->isEnabled());
    EXPECT_EQ(postButton()->text(), QStringLiteral("%1秒").arg(member->pacer().secondsLeft()));
    EXPECT_TRUE(postButton()->toolTip().startsWith(QStringLiteral("两次评论需要间隔60秒，还剩")))
        << postButton()->toolTip().toStdString();
    QTest::keyClick(find<QLineEdit>("commentEdit"), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(server->requests().size(), requests + 2); // the opening's two reads, no post

    // An empty comment sends nothing and says why.
    clock.advance(std::chrono::seconds(61));
    server->setCommentInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 3'000));
    find<QLineEdit>("commentEdit")->clear();
    messages()->hide();
    postButton()->click();
    EXPECT_TRUE(messages()->isVisible());
    EXPECT_TRUE(messages()->text().startsWith(QStringLiteral("评论内容是空的")));
    EXPECT_EQ(server->requests().size(), requests + 2);
}

// The post button counts the site's minute down on its face without laying the page out again:
// it keeps the size of its widest text.
TEST_F(SingleCommentTest, TheCountdownOnThePostButtonLaysNothingOut) {
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(1));
    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第三个"));
    open(QStringLiteral("第一个 <b>资源</b>"));
    QTest::qWait(100); // what opening the resource laid out is done

    LayoutRequests layouts;
    QStringList faces;
    QObject::connect(&member->pacer(), &core::CommentPacer::countdownChanged, window.get(),
                     [&] { faces.append(postButton()->text()); });
    const QSize size = postButton()->size();
    qApp->installEventFilter(&layouts);
    clock.setSpeed(20); // a second in 50 ms
    ASSERT_TRUE(QTest::qWaitFor([&] { return faces.size() >= 4; }, 5'000));
    qApp->removeEventFilter(&layouts);

    EXPECT_TRUE(faces.first().endsWith(u'秒')) << faces.first().toStdString();
    EXPECT_NE(faces.first(), faces.last());
    EXPECT_EQ(layouts.count, 0);
    EXPECT_EQ(postButton()->size(), size);
    EXPECT_GE(postButton()->width(), postButton()->sizeHint().width());
}

// Every outcome shows in the page; unless the comment is in, it stays in the field and the
// member can post again.
TEST_F(SingleCommentTest, EveryOutcomeIsShownAndAFailedPostCanBeRetried) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString resource;
        QString message;
        widgets::MessageBar::Kind kind;
        bool retry;
    };
    using Kind = widgets::MessageBar::Kind;
    const QString postPath = QStringLiteral("/index.php/comment/post_comment");
    const Case cases[] = {
        {"already commented", [] {}, QStringLiteral("已评论过"), QStringLiteral("您已经发表过评论"),
         Kind::Warning, false},
        {"too soon: another client posted a moment ago",
         [this] {
             site::BlockingRequest other = session->blockingRequest();
             ASSERT_EQ(site::postComment(other, session->addresses(), QStringLiteral("1"),
                                         QStringLiteral("/detail/someone/1"),
                                         QStringLiteral("别处"), QStringLiteral("5")),
                       site::PostOutcome::Posted);
         },
         QStringLiteral("第三个"),
         QStringLiteral("站点拒绝了评论：两次评论需要间隔60秒，请稍后再试"), Kind::Warning, true},
        // A server error may come after the site stored it: unknown, as a cut-off answer.
        {"HTTP 500", [&] { server->setFault(postPath, sandbox::Fault::ServerError); },
         QStringLiteral("第三个"), QStringLiteral("评论结果未知"), Kind::Warning, true},
        // Cut off once sent: it may be in, so the site's interval starts before a retry.
        {"connection closed after the post was sent",
         [&] { server->setFault(postPath, sandbox::Fault::Drop); }, QStringLiteral("第三个"),
         QStringLiteral("评论结果未知"), Kind::Warning, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearFaults();
        pages()->setCurrentIndex(1);
        open(c.resource);
        c.arrange();
        const QString mine = quillora::testing::soundComment(3 + int(&c - cases));
        find<QLineEdit>("commentEdit")->setText(mine);
        const QString shown = post();
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
        EXPECT_EQ(messages()->kind(), c.kind);
        EXPECT_EQ(find<QLineEdit>("commentEdit")->text(), mine);
        if (c.retry) {
            // Once the site's minute allows (at once when none began).
            EXPECT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 5'000));
            EXPECT_EQ(postButton()->text(), QStringLiteral("评论(&C)"));
        } else {
            EXPECT_FALSE(postButton()->isEnabled());
        }
    }
    // The site has a comment of the member's on "已评论过": the history learned it.
    EXPECT_EQ(member->history().entries()[3].status, QStringLiteral("已评价"));

    // Once the site's problem is gone and its interval over, the same comment goes out.
    server->clearFaults();
    server->setCommentInterval(std::chrono::milliseconds(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 10'000));
    EXPECT_EQ(find<QLineEdit>("commentEdit")->text(),
              quillora::testing::soundComment(3 + int(std::size(cases)) - 1));
    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第三个"));
}

TEST_F(SingleCommentTest, OpeningAResourceIsAllOrNothing) {
    const QString first = QStringLiteral("第一个 <b>资源</b>");
    const struct {
        const char* path;
        sandbox::Fault fault;
        const char* reason;
    } cases[] = {
        {"/detail/someone/1", sandbox::Fault::ServerError, "HTTP 500"},
        {"/detail/someone/1", sandbox::Fault::Drop, "连接被对方关闭"},
        {"/index.php/comment/get_comment_data/1/", sandbox::Fault::ServerError, "HTTP 500"},
        {"/my", sandbox::Fault::None, "无法识别"}, // the resource page is not what it should be
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        server->clearFaults();
        pages()->setCurrentIndex(1);
        open(QStringLiteral("第三个"));
        ASSERT_EQ(find<QLabel>("resourceTitleLabel")->text(), QStringLiteral("第三个"));
        ASSERT_TRUE(postButton()->isEnabled());

        server->setFault(QString::fromLatin1(c.path), c.fault);
        pages()->setCurrentIndex(1);
        QTimer::singleShot(0, [&] {
            if (c.fault != sandbox::Fault::None) {
                open(first, false);
                return;
            }
            site::DownloadEntry unmatched = member->history().entries()[0];
            unmatched.link = QString::fromLatin1(c.path); // a page that reads as no resource
            Q_EMIT window->downloadList().openResourceRequested(unmatched);
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return messages()->isVisible() &&
                       messages()->kind() == widgets::MessageBar::Kind::Error;
            },
            10'000));
        const QString error = messages()->text();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.contains(first)) << error.toStdString();

        // The page says so and shows no resource; nothing can be posted to the one before.
        EXPECT_EQ(pages()->currentIndex(), 2);
        EXPECT_TRUE(find<QLabel>("resourceTitleLabel")->text().isEmpty());
        EXPECT_TRUE(find<QTextBrowser>("descriptionView")
                        ->toPlainText()
                        .contains(QString::fromUtf8(c.reason)));
        EXPECT_FALSE(postButton()->isEnabled());
    }
}

TEST_F(SingleCommentTest, ThePostButtonNamesWhatItRates) {
    open(QStringLiteral("第三个"));
    EXPECT_TRUE(postButton()->toolTip().contains(QStringLiteral("第三个")));
}

// Enter on a list row opens it; Ctrl+Enter in the comment field posts.
TEST_F(SingleCommentTest, TheKeyboardOpensAndPosts) {
    auto* page = window->findChild<lists::SingleCommentPage*>();
    QSignalSpy opened(page, &lists::SingleCommentPage::opened);
    for (int row = 0; row < list()->model()->rowCount(); ++row) {
        if (list()->model()->index(row, 1).data().toString() == QStringLiteral("第三个")) {
            list()->setCurrentIndex(list()->model()->index(row, 1));
        }
    }
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return);
    ASSERT_TRUE(opened.wait(5'000));
    EXPECT_EQ(find<QLabel>("resourceTitleLabel")->text(), QStringLiteral("第三个"));

    auto* comment = find<QLineEdit>("commentEdit");
    comment->setText(quillora::testing::soundComment(12));
    QTest::keyClick(comment, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return messages()->text().startsWith(QStringLiteral("发表评论成功")); }, 10'000));
}

// The review pre-check follows the typing; a comment that fails it is posted only when the member
// says so, after seeing why.
TEST_F(SingleCommentTest, AFailingCommentIsShownAndPostedOnlyWhenTheMemberSaysSo) {
    server->setCommentInterval(std::chrono::milliseconds(0));
    open(QStringLiteral("第三个"));
    auto* comment = find<QLineEdit>("commentEdit");
    auto* verdict = find<QLabel>("reviewVerdictLabel");
    EXPECT_FALSE(verdict->isVisible());
    comment->setText(QStringLiteral("感谢分享！"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict->isVisible(); }, 3'000));
    EXPECT_TRUE(verdict->text().contains(QStringLiteral("内容空泛")))
        << verdict->text().toStdString();

    const qsizetype before = server->requests().size();
    const auto answer = [](const QString& caption) {
        QTimer::singleShot(0, [caption] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->text().contains(QStringLiteral("内容空泛")));
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().startsWith(caption)) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << caption.toStdString();
        });
    };
    // Enter (after Ctrl+Enter in the field, or after the button) and Escape keep the comment
    // for a change: nothing is posted.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        comment->setFocus();
        QTest::keyClick(comment, Qt::Key_Return, Qt::ControlModifier);
        quillora::testing::pressOnQuestion(key, QStringLiteral("修改评论"));
        postButton()->click();
        quillora::testing::pressOnQuestion(key, QStringLiteral("修改评论"));
    }
    answer(QStringLiteral("修改评论"));
    postButton()->click();
    QTest::qWait(50);
    EXPECT_EQ(server->requests().size(), before);
    EXPECT_EQ(comment->text(), QStringLiteral("感谢分享！"));

    answer(QStringLiteral("仍然发表"));
    EXPECT_TRUE(post().startsWith(QStringLiteral("发表评论成功")));
    EXPECT_EQ(server->requests().size(), before + 1);

    // A comment of its own passes.
    open(QStringLiteral("第一个 <b>资源</b>"));
    comment->setText(quillora::testing::soundComment(9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict->isVisible(); }, 3'000));
    EXPECT_TRUE(verdict->text().contains(QStringLiteral("未发现")))
        << verdict->text().toStdString();
}

// A comment that would fit any resource is only in doubt: the line under the field warns of it
// (its "verdict" property picks the style sheet's colour), and the comment is posted without a
// question.
TEST_F(SingleCommentTest, ACommentInDoubtIsAWarningAndPostedWithoutAQuestion) {
    server->setCommentInterval(std::chrono::milliseconds(0));
    open(QStringLiteral("第三个"));
    auto* comment = find<QLineEdit>("commentEdit");
    auto* verdict = find<QLabel>("reviewVerdictLabel");
    comment->setText(QStringLiteral("资源和描述一致，结构清晰，节省了不少查资料的时间。"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict->isVisible(); }, 3'000));
    EXPECT_TRUE(verdict->text().startsWith(QStringLiteral("审核预检：存疑")))
        << verdict->text().toStdString();
    EXPECT_TRUE(verdict->text().contains(QStringLiteral("泛泛而谈")));
    EXPECT_EQ(verdict->property("verdict").toString(), QStringLiteral("doubt"));

    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第三个"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    open(QStringLiteral("第一个 <b>资源</b>"));
    comment->setText(QStringLiteral("感谢分享！"));
    // The style sheet draws each verdict in a colour of its own, by this property.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return verdict->property("verdict").toString() == QStringLiteral("fail"); }, 3'000));
}

// A click on a recent comment never costs what the member typed: it goes in at the cursor, and
// Ctrl+Z takes it out again. An editor holding nothing typed takes the clicked comment whole,
// and Ctrl+Z brings back what it held before.
TEST_F(SingleCommentTest, AClickOnARecentCommentKeepsWhatTheMemberTyped) {
    open(QStringLiteral("第一个 <b>资源</b>"));
    auto* comments = find<QTableView>("recentCommentList");
    auto* comment = find<QLineEdit>("commentEdit");
    const auto clickComment = [comments](int row) {
        const QRect cell = comments->visualRect(comments->model()->index(row, 3));
        QTest::mouseClick(comments->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const auto undo = [comment] {
        EXPECT_TRUE(comment->hasFocus());
        QTest::keyClick(comment, Qt::Key_Z, Qt::ControlModifier);
    };
    // Typed key by key, as a keyboard (or an input method's commit) gives the characters.
    const auto type = [comment](const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(comment, &press);
        }
    };
    const QString first = QStringLiteral("<b>好</b>资源");
    const QString second = QStringLiteral("It‘s fine");

    // Keys and focus need the window active (a loaded machine may not have activated it yet).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    comment->setFocus();
    type(QStringLiteral("示例很全，"));
    clickComment(0);
    EXPECT_EQ(comment->text(), QStringLiteral("示例很全，") + first);
    EXPECT_TRUE(messages()->text().contains(QStringLiteral("Ctrl+Z")));
    undo();
    EXPECT_EQ(comment->text(), QStringLiteral("示例很全，"));
    EXPECT_FALSE(comment->hasSelectedText()); // the next key does not replace what was typed

    // Typed in the middle: the click goes in at the cursor.
    comment->setCursorPosition(2);
    clickComment(1);
    EXPECT_EQ(comment->text(), QStringLiteral("示例") + second + QStringLiteral("很全，"));
    undo();
    EXPECT_EQ(comment->text(), QStringLiteral("示例很全，"));

    // Nothing typed: the click takes the field; a second click replaces the first one's text,
    // and undo brings it back.
    comment->selectAll();
    QTest::keyClick(comment, Qt::Key_Delete);
    clickComment(0);
    EXPECT_EQ(comment->text(), first);
    clickComment(1);
    EXPECT_EQ(comment->text(), second);
    undo();
    EXPECT_EQ(comment->text(), first);
    // Edited after the click, it is the member's: the next click goes in beside it.
    comment->end(false);
    type(QStringLiteral("！"));
    clickComment(1);
    EXPECT_EQ(comment->text(), first + QStringLiteral("！") + second);
}

// Another program clearing its comment holds the lock of the site's minute for a moment: the page
// sends nothing meanwhile and posts once it is free. A comment whose journal entry cannot be
// written is not sent, and the page and the window say why.
TEST_F(SingleCommentTest, APostWaitsForTheLockAndNeedsItsJournalEntry) {
    server->setCommentInterval(std::chrono::milliseconds(0));
    const QByteArray postPath = "/index.php/comment/post_comment";
    pages()->setCurrentIndex(1);
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(1));
    {
        QLockFile held(settings.lastCommentFile() + QStringLiteral(".lock"));
        ASSERT_TRUE(held.tryLock(0));
        postButton()->click();
        EXPECT_EQ(messages()->text(), QStringLiteral("正在发表评论……"));
        QTest::qWait(200); // the page looks again meanwhile, and the window stays live
        EXPECT_EQ(requestsFor(postPath), 0);
        EXPECT_EQ(member->journal()->entries().size(), 0);
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return messages()->text() != QStringLiteral("正在发表评论……"); }, 10'000));
    EXPECT_EQ(messages()->text(), QStringLiteral("发表评论成功：第三个"));
    EXPECT_EQ(requestsFor(postPath), 1);

    clock.advance(std::chrono::seconds(61));
    open(QStringLiteral("第一个 <b>资源</b>"));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(2));
    const QString other = QStringLiteral("another-program");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        database.setDatabaseName(member->journal()->path());
        ASSERT_TRUE(database.open());
        ASSERT_TRUE(QSqlQuery(database).exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 10'000));
        postButton()->click();
        database.close();
    }
    QSqlDatabase::removeDatabase(other);
    EXPECT_EQ(messages()->kind(), widgets::MessageBar::Kind::Error);
    EXPECT_TRUE(messages()->text().startsWith(QStringLiteral("评论未发表：无法写入评论记录")))
        << messages()->text().toStdString();
    EXPECT_TRUE(messages()->text().endsWith(QStringLiteral("文件正被另一个程序使用")));
    const auto* windowMessages = find<widgets::MessageBar>("windowMessages");
    EXPECT_TRUE(
        windowMessages->text().startsWith(QStringLiteral("评论未发表（第一个 <b>资源</b>）：")))
        << windowMessages->text().toStdString();
    EXPECT_EQ(requestsFor(postPath), 1);
    EXPECT_TRUE(member->poster().mayPostNow()); // no minute began
}

// The answer of a post the page did not make (the batch run's) tells the page nothing in its
// message bar, but the page shows what it changed: the resource rated, the minute begun.
TEST_F(SingleCommentTest, AnotherPostsAnswerOnlyChangesWhatThePageShows) {
    find<QRadioButton>("showPendingButton")->click();
    open(QStringLiteral("第三个"));
    messages()->hide();
    const auto& resource = server->data().resources[2];
    QSignalSpy answered(&member->poster(), &core::Poster::answered);
    ASSERT_TRUE(member->poster().post({resource.id, resource.link(), resource.title},
                                      quillora::testing::soundComment(1), QStringLiteral("4")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answered.isEmpty(); }, 10'000));
    EXPECT_EQ(answered.first().at(1).value<site::PostOutcome>(), site::PostOutcome::Posted);
    EXPECT_FALSE(messages()->isVisible());
    EXPECT_EQ(postButton()->text(), QStringLiteral("已评价"));
    EXPECT_FALSE(postButton()->isEnabled());

    // The page's own next post is its own again: its answer is told.
    server->setCommentInterval(std::chrono::milliseconds(0)); // the site's minute is the pacer's
    open(QStringLiteral("第一个 <b>资源</b>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return postButton()->isEnabled(); }, 10'000));
    find<QLineEdit>("commentEdit")->setText(quillora::testing::soundComment(0));
    EXPECT_EQ(post(), QStringLiteral("发表评论成功：第一个 <b>资源</b>"));
}
