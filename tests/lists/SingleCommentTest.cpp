/*
 * Drives the download list and the comment page through the window, against a sandbox server with
 * four resources. SetUp() fetches the download history, so each test starts on the list (tab 1);
 * open() double-clicks a row, which leads to the comment page (tab 2). The tests then post through
 * the button and compare three things: the widgets, the window's state and the requests the server
 * received. Results of a post arrive in modal message boxes, so such clicks go through
 * closeNextMessageBox().
 */
#include "tests/lists/SiteResources.h"
#include "tests/shell/ShellFixture.h"

#include "lists/DownloadListPage.h"
#include "lists/SingleCommentPage.h"
#include "site/CommentPost.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>

using namespace quillora;
using sandbox::BlockKind;

namespace {

// The order matters: tests address the history by position, so entries()[2] is resource 3 and
// entries()[3] is resource 4.
sandbox::SandboxData standIn() {
    sandbox::SandboxData data;
    data.member = {QStringLiteral("tester"), QStringLiteral("10")};
    data.resources = {standInResource("1", "第一个 <b>资源</b>", "3", BlockKind::Pending),
                      standInResource("2", "评过的", "1", BlockKind::Rated),
                      standInResource("3", "第三个", "2", BlockKind::Pending),
                      standInResource("4", "已评论过", "1", BlockKind::Pending)};
    // The author is the logged-in member, so the site refuses another comment on resource 4
    // although the list still shows it as pending.
    data.resources[3].comments.append(
        {QStringLiteral("2019-02-01"), QStringLiteral("tester"), QStringLiteral("评过")});
    return data;
}

} // namespace

class SingleCommentTest : public ShellFixture {
protected:
    void SetUp() override {
        startSite(standIn());
        openWindow(true);
        // A click() on a disabled button does nothing, so the test has to wait until the button
        // can be used.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<QPushButton>("fetchHistoryButton")->isEnabled(); }, 10'000));
        find<QPushButton>("fetchHistoryButton")->click();
        // The window switches to the list by itself after the fetch; rows looked up before that
        // might not be there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pages()->currentIndex() == 1; }, 10'000));
        // Shortens the countdown's steps to 5 ms, so its 60 steps take about 0.3 s instead of a
        // minute.
        window->downloadList().setCountdownTick(std::chrono::milliseconds(5));
    }

    QTabWidget* pages() const { return find<QTabWidget>("pages"); }
    QTableView* list() const { return find<QTableView>("downloadList"); }
    QPushButton* postButton() const { return find<QPushButton>("postCommentButton"); }

    // Double-clicks the list row showing `name`; waits until the page has opened it, if asked.
    void open(const QString& name, bool wait = true) {
        auto* page = window->findChild<lists::SingleCommentPage*>();
        // Must exist before the double click, or the signal could be missed. wait() only sees
        // signals that arrive after it is called, so this relies on opened coming later through
        // the event loop.
        QSignalSpy opened(page, &lists::SingleCommentPage::opened);
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            if (list()->model()->index(row, 1).data().toString() == name) {
                const QModelIndex index = list()->model()->index(row, 1);
                // Emitting doubleClicked by hand selects nothing, so the row is selected first, as
                // a real double click would do.
                list()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
                Q_EMIT list()->doubleClicked(index);
                if (wait) {
                    EXPECT_TRUE(opened.wait(5'000)) << name.toStdString();
                }
                return;
            }
        }
        // Not fatal: the calling test goes on with whatever page was open before.
        ADD_FAILURE() << "no row " << name.toStdString();
    }
};

TEST_F(SingleCommentTest, OpeningAPendingEntryFillsThePage) {
    // No wait here, since a rated entry is not expected to open; the comment tab stays disabled.
    open(QStringLiteral("评过的"), false);
    EXPECT_FALSE(pages()->isTabEnabled(2));

    open(QStringLiteral("第一个 <b>资源</b>"));
    ASSERT_EQ(pages()->currentIndex(), 2);
    EXPECT_EQ(find<QLabel>("resourceTitleLabel")->text(), QStringLiteral("第一个 <b>资源</b>"));
    // The title holds markup characters; plain text format keeps the label from rendering them as
    // bold.
    EXPECT_EQ(find<QLabel>("resourceTitleLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(find<QLabel>("resourceScoreLabel")->text(), QStringLiteral("4星"));
    EXPECT_FALSE(find<QLabel>("resourceTypeIcon")->pixmap().isNull());
    EXPECT_TRUE(
        find<QTextBrowser>("descriptionView")->toPlainText().contains(QStringLiteral("简介")));
    auto* comments = find<QTableView>("recentCommentList");
    ASSERT_EQ(comments->model()->rowCount(), 3);
    EXPECT_EQ(comments->model()->index(2, 0).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(comments->model()->index(1, 3).data().toString(), QStringLiteral("It‘s fine"));
    EXPECT_EQ(window->state().currentResourceId, QStringLiteral("1"));
    EXPECT_EQ(window->state().currentResourcePath, QStringLiteral("/detail/someone/1"));
    EXPECT_EQ(postButton()->text(), QStringLiteral("评论"));
    EXPECT_TRUE(postButton()->isEnabled());

    // A click on a comment copies it as the page shows it: the site escaped the markup the
    // commenter typed, so that is what the field gets, and what a post would send back.
    EXPECT_EQ(comments->model()->index(0, 3).data().toString(), QStringLiteral("<b>好</b>资源"));
    // The click lands in column 1 while the copied text stands in column 3, so a click beside the
    // text works too.
    Q_EMIT comments->clicked(comments->model()->index(0, 1));
    EXPECT_EQ(find<QLineEdit>("commentEdit")->text(), QStringLiteral("<b>好</b>资源"));
}

TEST_F(SingleCommentTest, APostMarksTheEntryAndRunsTheCountdown) {
    // With only pending entries listed, the row must vanish once it is rated.
    find<QRadioButton>("showPendingButton")->click();
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(QStringLiteral("资源很好"));
    // Index 2 is the third choice and is sent as rating=3: the rating is the index plus one.
    find<QComboBox>("starBox")->setCurrentIndex(2);

    QStringList captions;
    QObject::connect(&window->downloadList(), &lists::DownloadListPage::postButtonChanged,
                     [&](const QString& caption, bool) { captions.append(caption); });
    EXPECT_EQ(closeNextMessageBox([&] { postButton()->click(); }), QStringLiteral("发表评论成功"));
    EXPECT_TRUE(server->requests().last().target.contains("&rating=3&"));

    // The entry is rated, gone from the pending list, and its points left the total.
    EXPECT_EQ(window->state().downloadHistory.entries()[2].status, QStringLiteral("已评价"));
    for (int row = 0; row < list()->model()->rowCount(); ++row) {
        EXPECT_NE(list()->model()->index(row, 1).data().toString(), QStringLiteral("第三个"));
    }
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(find<QLabel>("obtainablePointsLabel")->text(),
              QStringLiteral("可获得积分【评价全部通过审核】: 6"));

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return postButton()->text() == QStringLiteral("评价"); }, 10'000));
    EXPECT_TRUE(postButton()->isEnabled());
    // Sixty captions count from 60 down to 1, so captions[n] shows 60 - n seconds and captions[59]
    // shows 1; the 61st is the caption that ends the countdown.
    ASSERT_EQ(captions.size(), 61);
    EXPECT_EQ(captions.first(), QStringLiteral("60秒"));
    EXPECT_EQ(captions[59], QStringLiteral("1秒"));
    EXPECT_EQ(find<QLabel>("ratingStateLabel")->text(), QStringLiteral("可评价"));
}

TEST_F(SingleCommentTest, TheIntervalGateRefusesPostsDuringTheCountdown) {
    // Slow steps keep the countdown running for the rest of the test; at 5 ms it could end before
    // the second post.
    window->downloadList().setCountdownTick(std::chrono::milliseconds(2000));
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(QStringLiteral("第一次"));
    EXPECT_EQ(closeNextMessageBox([&] { postButton()->click(); }), QStringLiteral("发表评论成功"));
    // Counted after the first post, so only what follows shows up as a difference.
    const qsizetype requests = server->requests().size();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QLabel>("ratingStateLabel")->text().startsWith(u"还剩"); }, 5'000));

    open(QStringLiteral("第一个 <b>资源</b>"));
    find<QLineEdit>("commentEdit")->setText(QStringLiteral("第二次"));
    // Opening another resource enables the button again in mid-countdown, so the refusal has to
    // come from the check made at the click.
    ASSERT_TRUE(postButton()->isEnabled());
    const QString refusal = closeNextMessageBox([&] { postButton()->click(); });
    // The seconds left depend on timing, so only the text around the number is compared.
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("两次评论需要间隔60秒，还剩")))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QStringLiteral("秒可评价")));
    EXPECT_EQ(server->requests().size(), requests + 2); // the opening's two reads, no post

    // An empty comment sends nothing and says nothing.
    find<QLineEdit>("commentEdit")->clear();
    // Clicked without closeNextMessageBox(): no box is expected, and nothing here would close one.
    postButton()->click();
    EXPECT_EQ(server->requests().size(), requests + 2);
}

TEST_F(SingleCommentTest, TheSitesRefusalsFailThePost) {
    open(QStringLiteral("已评论过"));
    find<QLineEdit>("commentEdit")->setText(QStringLiteral("再评一次"));
    EXPECT_EQ(closeNextMessageBox([&] { postButton()->click(); }),
              QStringLiteral("您已经发表过评论"));
    EXPECT_EQ(postButton()->text(), QStringLiteral("失败"));
    EXPECT_FALSE(postButton()->isEnabled());
    // A refused post must leave the entry pending, unlike a successful one, which marks it as
    // rated.
    EXPECT_EQ(window->state().downloadHistory.entries()[3].status, QStringLiteral("待评价"));

    // Another client's post a moment ago: the site refuses this one as too soon.
    site::BlockingRequest other = session->blockingRequest();
    // Posts past the window, so the page starts no countdown for it. It goes to resource 1, not to
    // resource 3 opened next, so the coming refusal is about the interval and not about a second
    // comment.
    ASSERT_EQ(site::postComment(other, session->addresses(), QStringLiteral("1"),
                                QStringLiteral("/detail/someone/1"), QStringLiteral("别处"),
                                QStringLiteral("5")),
              site::PostOutcome::Posted);
    open(QStringLiteral("第三个"));
    find<QLineEdit>("commentEdit")->setText(QStringLiteral("太快"));
    EXPECT_EQ(closeNextMessageBox([&] { postButton()->click(); }),
              QStringLiteral("两次评论需要间隔60秒，还剩0秒可评价"));
    EXPECT_EQ(postButton()->text(), QStringLiteral("失败"));
}

TEST_F(SingleCommentTest, OpeningAResourceIsAllOrNothing) {
    const QString first = QStringLiteral("第一个 <b>资源</b>");
    // Opening takes two reads, the resource page and its comments. The third case fails only the
    // second read, and the page already received must not be shown either.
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
        // Opens a good resource first, so that there is a title and an enabled button for the
        // failed opening to clear. The faults of the previous round must be gone by then.
        open(QStringLiteral("第三个"));
        ASSERT_EQ(find<QLabel>("resourceTitleLabel")->text(), QStringLiteral("第三个"));
        ASSERT_TRUE(postButton()->isEnabled());

        server->setFault(QString::fromLatin1(c.path), c.fault);
        pages()->setCurrentIndex(1);
        // Runs the opening from the event loop, once closeNextMessageBox() below is waiting with
        // its timer started. The captured references stay valid, as that call returns only within
        // this round.
        QTimer::singleShot(0, [&] {
            if (c.fault != sandbox::Fault::None) {
                open(first, false);
                return;
            }
            // No row links to such a page, so a copy of the first entry gets the other link and is
            // sent by signal. It keeps its title, which the error must name.
            site::DownloadEntry unmatched = window->state().downloadHistory.entries()[0];
            unmatched.link = QString::fromLatin1(c.path); // a page that reads as no resource
            Q_EMIT window->downloadList().openResourceRequested(unmatched);
        });
        const QString error = closeNextMessageBox();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        EXPECT_TRUE(error.contains(first)) << error.toStdString();

        // The page says so and shows no resource; nothing can be posted to the one before.
        EXPECT_EQ(pages()->currentIndex(), 2);
        EXPECT_TRUE(find<QLabel>("resourceTitleLabel")->text().isEmpty());
        EXPECT_TRUE(find<QTextBrowser>("descriptionView")
                        ->toPlainText()
                        .contains(QString::fromUtf8(c.reason)));
        EXPECT_TRUE(window->state().currentResourceId.isEmpty());
        EXPECT_FALSE(postButton()->isEnabled());
    }
}

TEST_F(SingleCommentTest, ThePostButtonNamesWhatItRates) {
    open(QStringLiteral("第三个"));
    // Checked right after opening, with no comment entered: the opening alone sets the tooltip.
    EXPECT_TRUE(postButton()->toolTip().contains(QStringLiteral("第三个")));
}
