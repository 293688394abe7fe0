#include "gui/batch/BatchRunControls.h"
#include "gui/batch/BatchSettings.h"
#include "gui/batch/BatchTexts.h"
#include "gui/batch/WholeNumberField.h"
#include "tests/gui/batch/BatchFixture.h"
#include "tests/support/Questions.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace quillora;
using batch::BatchRunEnding;
using core::BatchState;
using States = QList<BatchState>;

// One wait of a run, and what the tray showed when it began.
struct Wait {
    int seconds = 0;
    bool rest = false;
    QString trayText;
    QColor trayColour;
    bool held = false; // the pacer holds the next post back
};

struct Ending {
    BatchRunEnding ending = BatchRunEnding::Completed;
    int successes = 0;
    QString notice;
};

class BatchRunControlsTest : public BatchFixture {
protected:
    void open(int rows) {
        BatchFixture::open(siteOf(rows));
        ASSERT_EQ(fillFromSite(), rows);
        completeRows();
        connect();
    }

    void connect() {
        QObject::connect(&page->run(), &batch::BatchRunControls::waitStarted,
                         [this](int s, bool rest) {
                             waits.append({s, rest, tray.text(), tray.textBackground(),
                                           member->pacer().holding()});
                             if (onWait) {
                                 onWait();
                             }
                         });
        QObject::connect(&page->run(), &batch::BatchRunControls::ended,
                         [this](BatchRunEnding e, int successes, const QString& notice) {
                             ended = Ending{e, successes, notice};
                             events.append(QStringLiteral("ended"));
                         });
    }

    void setField(const char* name, int value) {
        find<batch::WholeNumberField>(name)->setValue(value);
    }

    QString blog() const { return QStringLiteral("https://blog.example/"); }

    // Presses "开始评价" and, if a run began, waits until it has ended; the questions it asks
    // are answered by a MessageBoxAnswers of the test.
    void startRun() {
        click("startRatingButton");
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return !page->run().running() && !page->run().preparing() &&
                       QApplication::activeModalWidget() == nullptr;
            },
            20'000));
    }

    // The controls of an idle page, as a run leaves them.
    void expectIdle() {
        EXPECT_TRUE(find("startRatingButton")->isEnabled());
        EXPECT_FALSE(find("stopRatingButton")->isEnabled());
        EXPECT_FALSE(stopEntry.isEnabled());
        for (const char* name : {"previousRowButton", "nextRowButton", "saveRowButton",
                                 "generateButton", "shortestIntervalField", "longestIntervalField",
                                 "shortestIntervalLabel", "longestIntervalLabel"}) {
            EXPECT_TRUE(find(name)->isEnabled()) << name;
        }
        EXPECT_TRUE(batchButton.isEmpty() || batchButton.last());
        EXPECT_EQ(tray.hint(), QStringLiteral("Quillora"));
        EXPECT_EQ(tray.iconIndex(), 0);
        EXPECT_TRUE(tray.text().isEmpty());
        EXPECT_FALSE(member->pacer().holding());
        EXPECT_TRUE(page->run().stopRequested());
    }

    QList<Wait> waits;
    std::function<void()> onWait;
    std::optional<Ending> ended;
    QStringList events;
};

TEST_F(BatchRunControlsTest, FiveRowsWithRestsEveryTwoRestAfterRowsTwoAndFourOnly) {
    open(5);
    find<QCheckBox>("restCheckBox")->setChecked(true);
    setField("restEveryField", 2);
    setField("restLengthField", 90);
    bool controlsDuringRun = false;
    onWait = [&] {
        controlsDuringRun =
            !find("startRatingButton")->isEnabled() && find("stopRatingButton")->isEnabled() &&
            stopEntry.isEnabled() && !find("previousRowButton")->isEnabled() &&
            !find("generateButton")->isEnabled() && !find("shortestIntervalField")->isEnabled() &&
            !find("longestIntervalLabel")->isEnabled() && find("restEveryField")->isEnabled() &&
            batchButton == QList<bool>{false};
    };

    startRun();

    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->ending, BatchRunEnding::Completed);
    EXPECT_EQ(ended->notice, batch::BatchTexts::completed(5, blog()));
    EXPECT_TRUE(controlsDuringRun);
    EXPECT_EQ(states(), States(5, BatchState::Posted));
    ASSERT_EQ(posted.size(), 5);
    EXPECT_EQ(posted.first(), server->data().resources.first().link());
    EXPECT_EQ(requestsFor(PostPath), 5);

    // After rows 1 to 4 an interval wait; after rows 2 and 4 a rest; after row 5 nothing.
    const QList<bool> kinds = {false, false, true, false, false, true};
    ASSERT_EQ(waits.size(), kinds.size());
    for (qsizetype i = 0; i < waits.size(); ++i) {
        EXPECT_EQ(waits[i].rest, kinds[i]) << i;
        EXPECT_EQ(waits[i].trayText, QString::number(waits[i].seconds));
        EXPECT_TRUE(waits[i].held);
        if (waits[i].rest) {
            EXPECT_EQ(waits[i].seconds, 90);
            EXPECT_EQ(waits[i].trayColour, QColor(255, 255, 0));
        } else {
            EXPECT_EQ(waits[i].trayColour, QColor(255, 255, 255));
        }
    }
    EXPECT_EQ(page->run().progressText(), QStringLiteral("进度 5/5，成功 5 个"));
    EXPECT_EQ(batchButton, (QList<bool>{false, true}));
    expectIdle();
}

TEST_F(BatchRunControlsTest, EveryWaitIsAWholeNumberOfSecondsWithinTheBounds) {
    struct Bounds {
        int shortest;
        int longest;
    };
    for (const Bounds bounds : {Bounds{70, 120}, Bounds{200, 250}}) {
        SCOPED_TRACE(bounds.shortest);
        open(16);
        setField("shortestIntervalField", bounds.shortest);
        setField("longestIntervalField", bounds.longest);
        startRun();
        ASSERT_EQ(waits.size(), 15);
        for (const Wait& wait : waits) {
            EXPECT_GE(wait.seconds, bounds.shortest);
            EXPECT_LE(wait.seconds, bounds.longest);
            EXPECT_FALSE(wait.rest);
        }
        waits.clear();
    }
}

TEST_F(BatchRunControlsTest, RowsWithoutCommentOrRatingAreSkippedAndPostedRowsNotPostedAgain) {
    open(4);
    EXPECT_EQ(find<QLabel>("postableCountLabel")->text(), QStringLiteral("待发表 4 条"));
    batchList().setComment(1, {});
    batchList().setRating(2, 0);
    EXPECT_EQ(find<QLabel>("postableCountLabel")->text(), QStringLiteral("待发表 2 条"));
    MessageBoxAnswers answers(QMessageBox::Yes);

    startRun();
    EXPECT_EQ(answers.texts(), QStringList{batch::BatchTexts::IncompleteQuestion});
    EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::Skipped, BatchState::Skipped,
                                BatchState::Posted}));
    EXPECT_EQ(requestsFor(PostPath), 2);
    EXPECT_EQ(waits.size(), 1); // after row 1 only: skipped rows and the last row do not wait
    EXPECT_EQ(find<QLabel>("postableCountLabel")->text(), QStringLiteral("待发表 0 条"));

    // Rows posted before keep their state, so a third start never posts them again.
    batchList().setComment(1, QStringLiteral("补上的评论：第二节的示例要先装依赖"));
    startRun();
    EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::Posted, BatchState::Skipped,
                                BatchState::Posted}));
    EXPECT_EQ(requestsFor(PostPath), 3);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->notice, batch::BatchTexts::completed(1, blog()));
    startRun();
    EXPECT_EQ(requestsFor(PostPath), 3);
}

TEST_F(BatchRunControlsTest, AListOfSkippedRowsPostsNothingAndReportsNone) {
    open(3);
    for (int row = 0; row < 3; ++row) {
        batchList().setRating(row, 0);
    }
    MessageBoxAnswers answers(QMessageBox::Yes);
    startRun();
    EXPECT_EQ(states(), States(3, BatchState::Skipped));
    EXPECT_EQ(requestsFor(PostPath), 0);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(page->run().progressText().isEmpty());
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->notice, batch::BatchTexts::completed(0, blog()));
}

// No ends the start; Yes to the interval question corrects the longest interval and starts, as
// the question says.
TEST_F(BatchRunControlsTest, StartQuestionsEndTheStartOrCorrectAndStart) {
    struct Case {
        const char* name;
        bool incomplete;
        int shortest;
        int longest;
        QMessageBox::StandardButton answer;
        QStringList questions;
        int longestAfter;
        int posts;
    };
    const QString incomplete = batch::BatchTexts::IncompleteQuestion;
    const QString span = batch::BatchTexts::SpanQuestion;
    const Case cases[] = {
        {"incomplete, no", true, 70, 120, QMessageBox::No, {incomplete}, 120, 0},
        {"span 20, corrected and started", false, 600, 620, QMessageBox::Yes, {span}, 650, 2},
        {"span 49, left", false, 71, 120, QMessageBox::No, {span}, 120, 0},
        {"both, yes", true, 100, 120, QMessageBox::Yes, {incomplete, span}, 150, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended.reset();
        open(2);
        if (c.incomplete) {
            batchList().setComment(0, {});
        }
        setField("shortestIntervalField", c.shortest);
        setField("longestIntervalField", c.longest);
        MessageBoxAnswers answers(c.answer);
        startRun();
        EXPECT_EQ(answers.texts(), c.questions);
        EXPECT_EQ(find<batch::WholeNumberField>("longestIntervalField")->value(), c.longestAfter);
        EXPECT_EQ(ended.has_value(), c.posts > 0);
        EXPECT_EQ(requestsFor(PostPath), c.posts);
        if (c.posts == 0) {
            EXPECT_EQ(states(), States(2, BatchState::None));
        }
    }
}

TEST_F(BatchRunControlsTest, FiveRefusedPostsCancelTheRunAtOnce) {
    open(7);
    server->setCommentInterval(std::chrono::hours(1)); // every post after the first is too soon
    startRun();

    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->ending, BatchRunEnding::Cancelled);
    EXPECT_EQ(ended->notice, batch::BatchTexts::cancelled(blog()));
    States expected(5, BatchState::Failed);
    expected.prepend(BatchState::Posted);
    expected.append(BatchState::None);
    EXPECT_EQ(states(), expected);
    EXPECT_EQ(page->run().progressText(), QStringLiteral("进度 6/7，成功 1 个"));
    EXPECT_EQ(waits.size(), 5); // no wait after the fifth failure
    EXPECT_EQ(posted.size(), 1);
    expectIdle();
}

TEST_F(BatchRunControlsTest, AStopDuringAWaitEndsTheRunAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"停止评价 on the page",
         [this] {
             click("stopRatingButton");
         }},
        {"停止评价 in the tray menu",
         [this] {
             stopEntry.trigger();
         }},
        {"closing the window",
         [this] {
             host->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        setField("shortestIntervalField", 600);
        setField("longestIntervalField",
                 1000); // ten minutes even when shortened: only a stop ends it
        onWait = [&] {
            QTimer::singleShot(0, host.get(), [&] { c.stop(); });
        };
        startRun();

        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->ending, BatchRunEnding::Stopped);
        EXPECT_EQ(ended->notice, batch::BatchTexts::stopped(1, blog()));
        EXPECT_EQ(waits.size(), 1);
        EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::None, BatchState::None}));
        expectIdle();
        ended.reset();
        waits.clear();
    }
}

TEST_F(BatchRunControlsTest, AStopDuringAPostEndsTheRunAtOnce) {
    open(3);
    server->setFault(QString::fromLatin1(PostPath.toByteArray()), sandbox::Fault::Stall);
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (requestsFor(PostPath) > 0) {
            watch.stop();
            click("stopRatingButton");
        }
    });
    watch.start();
    startRun();

    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->ending, BatchRunEnding::Stopped);
    EXPECT_EQ(ended->successes, 0);
    // The post may have reached the site: its row is no failure.
    EXPECT_EQ(states(), (States{BatchState::OutcomeUnknown, BatchState::None, BatchState::None}));
    EXPECT_TRUE(waits.isEmpty());
    expectIdle();
    // The next run finds it on the site (the stand-in stored it before it stalled): 成功, and
    // not posted again.
    server->clearFaults();
    const qsizetype posts = requestsFor(PostPath);
    startRun();
    EXPECT_EQ(states(), States(3, BatchState::Posted));
    EXPECT_EQ(requestsFor(PostPath), posts + 2);
}

TEST_F(BatchRunControlsTest, AModalBoxLeftOpenDoesNotHoldTheRun) {
    open(2);
    bool boxShown = false;
    qsizetype postsWhileBoxOpen = 0;
    QObject::connect(&page->run(), &batch::BatchRunControls::waitStarted, page, [&] {
        QTimer::singleShot(0, page, [&] {
            QMessageBox box(QMessageBox::Information, QStringLiteral("提示"),
                            QStringLiteral("一个久开的对话框"), QMessageBox::Ok, host.get());
            QTimer::singleShot(500, &box, [&] {
                postsWhileBoxOpen = requestsFor(PostPath);
                box.accept();
            });
            boxShown = true;
            box.exec();
        });
    });
    startRun();
    ASSERT_TRUE(QTest::qWaitFor([&] { return postsWhileBoxOpen > 0; }, 5'000));
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(postsWhileBoxOpen, 2); // the second post went out while the box stood open
}

// A row whose link names no resource of the site is never requested: it fails alone with the
// reason and the run goes on; a server error after the post went out may hide a stored comment:
// that row is 结果未知, no failure, and the run goes on.
TEST_F(BatchRunControlsTest, AFailedPostInterruptsTheRunAndAServerErrorLeavesItsRowUnknown) {
    struct Case {
        const char* name;
        std::function<void()> secondRowFails;
        BatchRunEnding ending;
        States states;
        QString tooltip; // of the second row's state
    };
    const auto secondLink = [this](const char* link) {
        return [this, link] {
            auto rows = batchList().entries();
            rows[1].link = QString::fromLatin1(link);
            batchList().setEntries(rows);
        };
    };
    const Case cases[] = {
        {"a javascript: link",
         secondLink("javascript:alert(1)"),
         BatchRunEnding::Completed,
         {BatchState::Posted, BatchState::Failed, BatchState::Posted},
         QStringLiteral("资源链接无法识别：“javascript:alert(1)”")},
        {"a link to another host",
         secondLink("http://elsewhere.example/x/3"),
         BatchRunEnding::Completed,
         {BatchState::Posted, BatchState::Failed, BatchState::Posted},
         QStringLiteral("资源链接无法识别")},
        {"a link without an id",
         secondLink("/detail/h/abc"),
         BatchRunEnding::Completed,
         {BatchState::Posted, BatchState::Failed, BatchState::Posted},
         QStringLiteral("资源链接无法识别")},
        {"the site answers the second post with HTTP 500",
         [this] {
             QObject::connect(
                 &page->run(), &batch::BatchRunControls::waitStarted, page,
                 [this] {
                     server->setFault(QString::fromLatin1(PostPath.toByteArray()),
                                      sandbox::Fault::ServerError);
                     QObject::connect(
                         &page->run(), &batch::BatchRunControls::waitStarted, page,
                         [this] { server->clearFaults(); }, Qt::SingleShotConnection);
                 },
                 Qt::SingleShotConnection);
         },
         BatchRunEnding::Completed,
         {BatchState::Posted, BatchState::OutcomeUnknown, BatchState::Posted},
         QStringLiteral("HTTP 500")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(3);
        c.secondRowFails();
        QString error;
        QObject::connect(&page->run(), &batch::BatchRunControls::ended, page,
                         [&](BatchRunEnding, int, const QString&, const QString& e) { error = e; });
        startRun();

        ASSERT_TRUE(ended);
        EXPECT_EQ(ended->ending, c.ending);
        EXPECT_EQ(states(), c.states);
        // No box waits for an answer: the reason goes with the row (and the end).
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const QString tooltip =
            tableModel().index(1, batch::BatchListModel::State).data(Qt::ToolTipRole).toString();
        EXPECT_TRUE(tooltip.contains(c.tooltip)) << tooltip.toStdString();
        if (c.ending == BatchRunEnding::Interrupted) {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(ended->notice, batch::BatchTexts::interrupted(1, blog()));
        }
        EXPECT_EQ(batchList().entry(1).comment, quillora::testing::soundComment(1));
        expectIdle();
        server->clearFaults();
        ended.reset();
        waits.clear();
        host.reset();
    }
}

// While a run waits, the tray counts the pacer's seconds down, with the progress in its hint;
// a stop leaves it idle.
TEST_F(BatchRunControlsTest, TheTrayCountsThePacersSecondsDown) {
    open(2);
    QStringList texts;
    QStringList hints;
    onWait = [this] {
        clock.setSpeed(20);
    }; // the wait lasts a few seconds in real time
    QObject::connect(&member->pacer(), &core::CommentPacer::countdownChanged, page, [&](int s) {
        if (s > 0 && page->run().progress().phase == batch::BatchRunControls::Phase::Waiting) {
            texts.append(tray.text());
            hints.append(tray.hint());
            if (texts.size() == 3) {
                click("stopRatingButton");
            }
        }
    });
    startRun();
    ASSERT_EQ(texts.size(), 3);
    const int last = texts.last().toInt();
    EXPECT_GT(texts.first().toInt(), last);
    EXPECT_EQ(hints.last(), QStringLiteral("进度 1/2，成功 1 个，距下一条评论 %1 秒").arg(last));
    EXPECT_EQ(tray.textBackground(), QColor(255, 255, 255));
    expectIdle();
}

// The status line as a member reads it along a run: posting, waiting with the countdown and the
// estimate (rows left at the mean interval), and the end.
TEST_F(BatchRunControlsTest, TheStatusLineFollowsTheRun) {
    open(3);
    setField("shortestIntervalField", 70);
    setField("longestIntervalField", 130); // a mean of 100 seconds
    QStringList lines;
    QObject::connect(&page->run(), &batch::BatchRunControls::progressChanged,
                     [&] { lines.append(page->run().statusText()); });
    startRun();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(
        lines.first(),
        QStringLiteral("批量评价：正在发表第 1 条，共 3 条；成功 0，失败 0；预计还需约 4 分钟"));
    ASSERT_FALSE(waits.isEmpty());
    const int wait = waits.first().seconds;
    const QString waiting =
        QStringLiteral("批量评价：已发表第 1 条，共 3 条；成功 1，失败 0；下一条 %1 秒后；预计还需")
            .arg(wait) +
        batch::BatchTexts::aboutMinutes(wait + 100);
    EXPECT_TRUE(lines.contains(waiting)) << waiting.toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("批量评价已完成：成功 3 条，失败 0 条"));
}

// Downloads too early to rate join the run: once the ratable rows are done, the run reads the
// history again (at most once a minute) and posts each row as soon as the site lets it, then
// gives up on the rest after its cap, with a summary.
TEST_F(BatchRunControlsTest, TooEarlyRowsArePostedOnceTheyBecomeRatable) {
    sandbox::SandboxData data = siteOf(4);
    // Rows 3 and 4 are too early: row 3 for 0.5 s of the stand-in's time, row 4 for good.
    data.resources[2].kind = sandbox::BlockKind::TooEarly;
    data.resources[2].ratableAfter = std::chrono::milliseconds(500);
    data.resources[3].kind = sandbox::BlockKind::TooEarly;
    data.resources[3].minutesToWait = 7;
    BatchFixture::open(std::move(data));
    QList<site::DownloadEntry> shown;
    for (const auto& r : server->data().resources) {
        site::DownloadEntry entry{r.title,
                                  r.type,
                                  r.time,
                                  r.count,
                                  r.points,
                                  r.kind == sandbox::BlockKind::TooEarly
                                      ? site::RatingStatus::TooEarly.toString()
                                      : site::RatingStatus::Pending.toString(),
                                  r.link()};
        shown.append(entry);
    }
    ASSERT_EQ(page->fillFromDownloadList(shown), 2); // the original flow: pending rows only
    ASSERT_EQ(page->fillFromDownloadList(shown, true), 4);
    EXPECT_EQ(batchList().entry(2).state, core::BatchState::AwaitingRatable);
    completeRows();
    connect();
    page->run().setAwaitCap(std::chrono::minutes(40)); // 1.2 s at the fixture's time scale
    QStringList lines;
    QObject::connect(&page->run(), &batch::BatchRunControls::progressChanged,
                     [&] { lines.append(page->run().statusText()); });
    QElapsedTimer took;
    took.start();
    startRun();

    EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::Posted, BatchState::Posted,
                                BatchState::AwaitingRatable}));
    EXPECT_EQ(requestsFor(PostPath), 3); // never a post for a row not yet ratable
    EXPECT_GE(took.elapsed(), 500);      // row 3 went out once the site allowed it
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->ending, BatchRunEnding::WaitedTooLong);
    EXPECT_TRUE(lines.contains(
        QStringLiteral("批量评价：等待 2 个资源可以评价，约 7 分钟；成功 2，失败 0")))
        << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.last(),
              QStringLiteral("批量评价已结束（等待资源可评价超时）：成功 3 条，失败 0 条"));
}

// 开始评价 says how many comments fail the review pre-check and lets the member skip them or
// post them all; nothing is left out without the member's say.
TEST_F(BatchRunControlsTest, FailingCommentsAreSkippedOrPostedAsTheMemberSays) {
    struct Case {
        const char* choice;
        int posts;
        States states;
    };
    const Case cases[] = {
        {"跳过这 2 条", 2,
         States{BatchState::Posted, BatchState::SkippedByMember, BatchState::Posted,
                BatchState::SkippedByMember}},
        {"全部发表", 4, States(4, BatchState::Posted)},
        {"取消", 0, States(4, BatchState::None)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        open(4);
        batchList().setComment(1, QStringLiteral("感谢分享！"));
        batchList().setComment(3, batchList().entry(0).comment);
        MessageBoxAnswers answers;
        answers.setChoice(QString::fromUtf8(c.choice));
        startRun();
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().first().startsWith(QStringLiteral("有 2 条评论未通过审核预检")))
            << answers.texts().first().toStdString();
        EXPECT_EQ(states(), c.states);
        EXPECT_EQ(requestsFor(PostPath), c.posts);
        if (c.posts == 2) {
            EXPECT_TRUE(batchList().entry(1).reason.contains(QStringLiteral("内容空泛")))
                << batchList().entry(1).reason.toStdString();
            EXPECT_EQ(waits.size(), 1); // no wait after the last row posted
        }
    }
}

// Rows not judged yet when 开始评价 is pressed are judged in slices, the window answering
// meanwhile: the click returns without judging them, the status line and the disabled button say
// so, and the question then counts the comments as they are by then, a comment changed during the
// wait included.
TEST_F(BatchRunControlsTest, TheQuestionWaitsForRowsNotJudgedYetWithoutHoldingTheWindow) {
    open(4);
    page->run().setJudgeBudget(std::chrono::milliseconds(0));
    batchList().setComment(1, QStringLiteral("感谢分享！"));
    const int judgedBefore = batchList().judgedRows();
    ASSERT_LT(judgedBefore, batchList().count());
    MessageBoxAnswers answers;
    answers.setChoice(QStringLiteral("跳过这 2 条"));
    click("startRatingButton");
    EXPECT_TRUE(page->run().preparing());
    EXPECT_EQ(batchList().judgedRows(), judgedBefore);
    EXPECT_FALSE(find("startRatingButton")->isEnabled());
    EXPECT_TRUE(page->run().statusText().startsWith(QStringLiteral("审核预检中")))
        << page->run().statusText().toStdString();
    EXPECT_TRUE(answers.textsNow().isEmpty());
    batchList().setComment(3, batchList().entry(0).comment); // while the rows are judged
    startRun();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().first().startsWith(QStringLiteral("有 2 条评论未通过审核预检")))
        << answers.texts().first().toStdString();
    EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::SkippedByMember, BatchState::Posted,
                                BatchState::SkippedByMember}));
    EXPECT_EQ(requestsFor(PostPath), 2);
}

// Enter and Escape on the question about failing comments start nothing: the harmless answer
// is 取消.
TEST_F(BatchRunControlsTest, EnterOrEscapeOnTheFailingCommentsQuestionPostsNothing) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        open(3);
        batchList().setComment(1, QStringLiteral("感谢分享！"));
        click("startRatingButton");
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        QTest::qWait(50);
        EXPECT_FALSE(page->run().running());
        EXPECT_EQ(states(), States(3, BatchState::None));
        EXPECT_EQ(requestsFor(PostPath), 0);
    }
}

// "跳过这 N 条" marks the rows 跳过 before anything is posted, with the reasons in the state's
// tooltip; the counts, the status line and the time left leave them out; a second start does
// not ask about them again; a new comment puts a row back.
TEST_F(BatchRunControlsTest, SkippedRowsAreMarkedAtOnceAndLeftOutOfTheCounts) {
    open(5);
    setField("shortestIntervalField", 70);
    setField("longestIntervalField", 130); // a mean of 100 seconds
    batchList().setComment(1, QStringLiteral("感谢分享！"));
    batchList().setComment(3, batchList().entry(0).comment);
    auto* postable = find<QLabel>("postableCountLabel");
    EXPECT_EQ(postable->text(), QStringLiteral("待发表 5 条"));
    QStringList atStart;
    QObject::connect(&page->run(), &batch::BatchRunControls::started, [&] {
        atStart = {postable->text(), batch::batchStateText(batchList().entry(1).state),
                   tableModel()
                       .data(tableModel().index(1, batch::BatchListModel::State), Qt::ToolTipRole)
                       .toString(),
                   page->run().statusText()};
    });
    QStringList lines;
    QObject::connect(&page->run(), &batch::BatchRunControls::progressChanged,
                     [&] { lines.append(page->run().statusText()); });
    MessageBoxAnswers answers;
    answers.setChoice(QStringLiteral("跳过这 2 条"));
    startRun();

    ASSERT_EQ(answers.texts().size(), 1);
    ASSERT_EQ(atStart.size(), 4);
    EXPECT_EQ(atStart[0], QStringLiteral("待发表 3 条"));
    EXPECT_EQ(atStart[1], QStringLiteral("跳过"));
    EXPECT_TRUE(atStart[2].contains(QStringLiteral("内容空泛"))) << atStart[2].toStdString();
    // Two rows after the first at the mean interval; the skipped ones count for nothing.
    EXPECT_EQ(
        atStart[3],
        QStringLiteral("批量评价：正在发表第 1 条，共 3 条；成功 0，失败 0；预计还需约 4 分钟"));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("批量评价：正在发表第 3 条，共 3 条；成功 2，失败 0；预计还需不到 1 分钟")))
        << lines.join(u'\n').toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("共 5 条"))) << line.toStdString();
    }
    EXPECT_EQ(tray.hint(), QStringLiteral("Quillora"));
    EXPECT_EQ(page->run().progressText(), QStringLiteral("进度 3/3，成功 3 个"));
    EXPECT_EQ(states(), (States{BatchState::Posted, BatchState::SkippedByMember, BatchState::Posted,
                                BatchState::SkippedByMember, BatchState::Posted}));
    EXPECT_EQ(requestsFor(PostPath), 3);
    EXPECT_EQ(postable->text(), QStringLiteral("待发表 0 条"));

    // Started again: the skipped rows are decided, nothing is asked or posted.
    startRun();
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(requestsFor(PostPath), 3);
    EXPECT_EQ(batchList().entry(1).state, BatchState::SkippedByMember);

    // A new comment is judged anew: the row is to be posted again, the other stays skipped.
    batchList().setComment(1, quillora::testing::soundComment(11));
    EXPECT_EQ(batchList().entry(1).state, BatchState::None);
    EXPECT_EQ(postable->text(), QStringLiteral("待发表 1 条"));
    startRun();
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(requestsFor(PostPath), 4);
    EXPECT_EQ(batchList().entry(1).state, BatchState::Posted);
    EXPECT_EQ(batchList().entry(3).state, BatchState::SkippedByMember);
}

// "全部发表" is the member's say too: a stop and a new start do not ask about those rows again.
TEST_F(BatchRunControlsTest, RowsPostedAllTheSameAreNotAskedAboutAgain) {
    open(3);
    batchList().setComment(2, QStringLiteral("感谢分享！"));
    onWait = [this] {
        page->run().stop();
    }; // after the first post
    MessageBoxAnswers answers;
    answers.setChoice(QStringLiteral("全部发表"));
    startRun();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(requestsFor(PostPath), 1);
    onWait = nullptr;
    startRun();
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(requestsFor(PostPath), 3);
    EXPECT_EQ(states(), States(3, BatchState::Posted));
}

// The status line names a row as posted only once its answer came: while the site's minute
// holds the first post back, it says the row waits.
TEST_F(BatchRunControlsTest, TheStatusNamesARowPostedOnlyAfterItsAnswer) {
    open(2);
    QStringList lines;
    QObject::connect(&page->run(), &batch::BatchRunControls::progressChanged, [&] {
        const QString line = page->run().statusText();
        lines.append(line);
        if (line.contains(QStringLiteral("已发表第 1 条"))) {
            EXPECT_EQ(batchList().entry(0).state, BatchState::Posted) << line.toStdString();
        }
    });
    member->pacer().recordPost(); // a comment just now: the first post waits the minute
    startRun();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(QStringLiteral("批量评价：等待发表第 1 条，共 2 条"));
    })) << lines.join(u'\n').toStdString();
    EXPECT_EQ(requestsFor(PostPath), 2);
}
