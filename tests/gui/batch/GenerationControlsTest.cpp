#include "gui/batch/GenerationControls.h"
#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"
#include "gui/batch/BatchTexts.h"
#include "gui/batch/LibraryCountsGroup.h"
#include "gui/widgets/StarBox.h"
#include "tests/gui/batch/BatchFixture.h"
#include "tests/support/Questions.h"

#include <QTest>

#include <QAbstractItemView>
#include <QBrush>
#include <QImage>
#include <QPainter>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

#include <cstdlib>

using namespace quillora;

class GenerationControlsTest : public BatchFixture {
protected:
    // Resources with 4 stars and two comments, 0 stars and none, 2 stars and none; every row
    // holds a comment the member typed.
    void open() {
        sandbox::SandboxData data = siteOf(0);
        data.resources = {resource(0, 4, {Alpha, Beta}), resource(1, 0), resource(2, 2)};
        BatchFixture::open(std::move(data));
        ASSERT_EQ(fillFromSite(), 3);
        for (int row = 0; row < 3; ++row) {
            batchList().setComment(row, QStringLiteral("keep"));
        }
        QFile::remove(libraryPath); // none until a test writes one
    }

    static inline const QString Alpha = QStringLiteral("第二章的例子能直接编译，改两处路径就好");
    static inline const QString Beta = QStringLiteral("附带的数据库脚本导入后，登录页面打不开");

    // Presses "生成" and waits until the run has ended; asked whether to overwrite what rows
    // hold, answers with the button whose caption begins with `choice`, and asked about copies,
    // with the one beginning with `copies`.
    QStringList runGenerator(const QString& choice = QStringLiteral("覆盖"),
                             const QString& copies = QStringLiteral("仍然复制")) {
        MessageBoxAnswers answers;
        answers.setChoice(choice);
        answers.addChoice(copies);
        click("generateButton");
        answers.textsNow();
        // Until the run has ended and 生成 asks nothing more (an error the run ends with is left to
        // the test).
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                const QMessageBox* open = quillora::testing::openQuestion();
                return !page->generator().running() &&
                       (open == nullptr || open->windowTitle() != QStringLiteral("生成"));
            },
            10'000));
        return answers.texts();
    }

    // One comment a section, each passing the pre-check.
    static QString sectionComment(int stars) { return quillora::testing::soundComment(stars); }

    void writeFullLibrary(int comments = 1) {
        QString text;
        for (int stars = 1; stars <= 5; ++stars) {
            text += QStringLiteral("[%1星]\n").arg(stars);
            for (int i = 0; i < comments; ++i) {
                text += QStringLiteral("%1=%2\n").arg(i + 1).arg(sectionComment(stars + 5 * i));
            }
        }
        writeLibrary(text.toUtf8());
    }

    // "自动生成评论内容" on (the disclaimer accepted), with the source at `position`.
    void generateComments(int position) {
        MessageBoxAnswers answers(QMessageBox::Yes);
        find<QCheckBox>("generateCommentsCheckBox")->click();
        EXPECT_EQ(answers.textsNow().size(), 1);
        choose("commentSourceChoices", position);
    }

    // "自动生成评分" on, with the source at `position`.
    void generateRatings(int position) {
        find<QCheckBox>("generateRatingsCheckBox")->click();
        choose("ratingSourceChoices", position);
    }

    void choose(const char* group, int position) {
        find(group)->findChildren<QRadioButton*>().at(position)->click();
    }

    // The text of one field of every row (the stars as files keep them).
    QStringList column(const std::function<QString(const core::BatchEntry&)>& field) const {
        QStringList cells;
        for (const auto& entry : batchList().entries()) {
            cells.append(field(entry));
        }
        return cells;
    }

    static bool isThreeToFive(const QString& rating) {
        return rating == u"3" || rating == u"4" || rating == u"5";
    }
};

TEST_F(GenerationControlsTest, WithBothPartsOffEveryRowTakesTheBoxsRatingWithoutARequest) {
    open();
    find<widgets::StarBox>("fixedStarBox")->setRating(4);
    runGenerator();
    EXPECT_EQ(column(core::ratingText), QStringList(3, QStringLiteral("4")));
    EXPECT_EQ(column(&core::BatchEntry::comment), QStringList(3, QStringLiteral("keep")));
    EXPECT_EQ(column(core::scoreText), QStringList(3, QString()));
    EXPECT_EQ(requestsFor(ThreadPath), 0);
    EXPECT_TRUE(page->generator().stopRequested());
}

TEST_F(GenerationControlsTest, ScoreModeRatesByTheResourcesStarsAndDrawsForNone) {
    open();
    generateRatings(0);
    runGenerator();
    EXPECT_EQ(column(core::scoreText),
              (QStringList{QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("2")}));
    const QStringList ratings = column(core::ratingText);
    EXPECT_EQ(ratings[0], QStringLiteral("4"));
    EXPECT_TRUE(isThreeToFive(ratings[1])) << ratings[1].toStdString();
    EXPECT_EQ(ratings[2], QStringLiteral("2"));
    EXPECT_EQ(requestsFor(ThreadPath), 3);
    EXPECT_EQ(column(&core::BatchEntry::comment), QStringList(3, QStringLiteral("keep")));

    // With the scores known, a second run asks the site nothing.
    runGenerator();
    EXPECT_EQ(requestsFor(ThreadPath), 3);
    EXPECT_EQ(batchList().entry(0).rating, 4);
}

TEST_F(GenerationControlsTest, RandomRatingsAreThreeToFiveWithoutARequest) {
    open();
    generateRatings(1);
    runGenerator();
    for (const QString& rating : column(core::ratingText)) {
        EXPECT_TRUE(isThreeToFive(rating)) << rating.toStdString();
    }
    EXPECT_EQ(requestsFor(ThreadPath), 0);
}

TEST_F(GenerationControlsTest, CopyModeTakesOneOfTheThreadsCommentsOrFallsBackToTheLibrary) {
    struct Case {
        const char* name;
        bool library;
        QStringList second; // what the row with 0 stars and no comments may get
        QString third;      // the row with 2 stars and no comments
    };
    const Case cases[] = {
        {"with a library",
         true,
         {sectionComment(3), sectionComment(4), sectionComment(5)},
         sectionComment(2)},
        {"without a library", false, {QStringLiteral("keep")}, QStringLiteral("keep")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.library) {
            writeFullLibrary();
        }
        generateComments(0);
        generateRatings(0);
        runGenerator();
        const QStringList comments = column(&core::BatchEntry::comment);
        EXPECT_TRUE(comments[0] == Alpha || comments[0] == Beta) << comments[0].toStdString();
        EXPECT_TRUE(c.second.contains(comments[1])) << comments[1].toStdString();
        EXPECT_EQ(comments[2], c.third);
        EXPECT_EQ(column(core::scoreText),
                  (QStringList{QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("2")}));
        // Without a comment to take, the row keeps the member's and says why.
        EXPECT_EQ(batchList().entry(2).ungenerated.isEmpty(), c.library);
    }
}

// Before copying from the resources' comments, 生成 says the copies fail the pre-check as
// 照搬他人评论 and offers the library, saying what it holds; each answer does what it says. The
// question comes only for that source.
TEST_F(GenerationControlsTest, BeforeCopyingItSaysCopiesFailAndOffersTheLibrary) {
    const QString copied = QStringLiteral("照搬他人评论");
    struct Case {
        const char* name;
        QString answer;
        bool library;
    };
    const Case cases[] = {
        {"the library", QStringLiteral("改用评论库"), true},
        {"copies all the same", QStringLiteral("仍然复制"), true},
        {"cancelled", QStringLiteral("取消"), true},
        {"cancelled, no library", QStringLiteral("取消"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        if (c.library) {
            writeFullLibrary();
        }
        generateComments(0);
        generateRatings(0);
        const QStringList asked = runGenerator(QStringLiteral("覆盖"), c.answer);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.first().contains(copied)) << asked.first().toStdString();
        EXPECT_TRUE(asked.first().contains(c.library ? QStringLiteral("评论库中有 5 条评论")
                                                     : QStringLiteral("评论库还不存在")))
            << asked.first().toStdString();
        const QList<QRadioButton*> sources =
            find("commentSourceChoices")->findChildren<QRadioButton*>();
        EXPECT_EQ(sources.at(1)->isChecked(), c.answer == u"改用评论库");
        const QStringList comments = column(&core::BatchEntry::comment);
        if (c.answer == u"取消") {
            EXPECT_EQ(asked.size(), 1);
            EXPECT_EQ(comments, QStringList(3, QStringLiteral("keep")));
            EXPECT_EQ(requestsFor(ThreadPath), 0);
        } else if (c.answer == u"改用评论库") {
            EXPECT_EQ(comments[0], sectionComment(4));
            EXPECT_EQ(comments[2], sectionComment(2));
        } else {
            // The copy is what the question said it would be.
            EXPECT_TRUE(comments[0] == Alpha || comments[0] == Beta) << comments[0].toStdString();
            EXPECT_EQ(
                tableModel().data(tableModel().index(0, batch::BatchListModel::Review)).toString(),
                QStringLiteral("不通过：") + copied);
        }
    }

    // An empty library is said as such; from the library, or with comments off, nothing is asked
    // about copies.
    open();
    writeLibrary("");
    generateComments(0);
    QStringList asked = runGenerator(QStringLiteral("取消"), QStringLiteral("取消"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QStringLiteral("评论库现在是空的")))
        << asked.first().toStdString();
    choose("commentSourceChoices", 1);
    asked = runGenerator(QStringLiteral("取消"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.first().contains(copied));
    choose("commentSourceChoices", 0);
    find<QCheckBox>("generateCommentsCheckBox")->click();
    asked = runGenerator(QStringLiteral("取消"));
    EXPECT_TRUE(asked.filter(copied).isEmpty()) << asked.join(u'|').toStdString();
}

// What the member filled in stays unless they say to overwrite it.
TEST_F(GenerationControlsTest, AsksBeforeOverwritingFilledRowsAndCanFillTheEmptyOnes) {
    open();
    batchList().setComment(1, QString());
    generateComments(0);
    const QStringList asked = runGenerator(QStringLiteral("只填空白的"));
    ASSERT_EQ(asked.size(), 2); // the copies, then what rows hold
    EXPECT_TRUE(asked.last().contains(QStringLiteral("覆盖已填写的 2 条？")))
        << asked.last().toStdString();
    EXPECT_EQ(batchList().entry(0).comment, QStringLiteral("keep"));
    EXPECT_EQ(batchList().entry(2).comment, QStringLiteral("keep"));
    EXPECT_TRUE(batchList().entry(1).comment.isEmpty()); // no comments and no library
    EXPECT_FALSE(batchList().entry(1).ungenerated.isEmpty());
    EXPECT_EQ(tableModel().data(tableModel().index(1, batch::BatchListModel::Review)).toString(),
              QStringLiteral("未生成评论"));

    // 取消, Enter and Escape leave everything as it was.
    runGenerator(QStringLiteral("取消"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        click("generateButton");
        quillora::testing::answerQuestion(QStringLiteral("仍然复制"));
        quillora::testing::pressOnQuestion(key, QStringLiteral("取消"));
        QTest::qWait(50);
        EXPECT_FALSE(page->generator().running());
    }
    EXPECT_EQ(requestsFor(ThreadPath), 3);
    EXPECT_EQ(batchList().entry(0).comment, QStringLiteral("keep"));
}

// Markup in a thread comment is not copied, and perfunctory comments are passed over for one
// that says something.
TEST_F(GenerationControlsTest, CopiesNoMarkupAndPrefersCommentsThatPassTheCheck) {
    sandbox::SandboxData data = siteOf(0);
    data.resources = {resource(0, 5,
                               {QStringLiteral("好资源"), QStringLiteral("感谢分享！"),
                                QStringLiteral("<b>第三章</b>的例题讲得透，习题有答案")})};
    BatchFixture::open(std::move(data));
    ASSERT_EQ(fillFromSite(), 1);
    generateComments(0);
    for (int i = 0; i < 5; ++i) {
        runGenerator();
        EXPECT_EQ(batchList().entry(0).comment, QStringLiteral("第三章的例题讲得透，习题有答案"));
    }
}

TEST_F(GenerationControlsTest, CopiedCommentsAreReworded) {
    sandbox::SandboxData data = siteOf(0);
    data.resources = {resource(0, 5, {QStringLiteral(" 很实用, 值得学习. ")})};
    BatchFixture::open(std::move(data));
    ASSERT_EQ(fillFromSite(), 1);
    generateComments(0);
    runGenerator();
    const QString comment = batchList().entry(0).comment;
    EXPECT_FALSE(comment.contains(u"很实用")) << comment.toStdString();
    EXPECT_FALSE(comment.contains(u"值得学习")) << comment.toStdString();
    EXPECT_FALSE(comment.startsWith(u' ') || comment.contains(u','));
}

// A library comment comes from the section of the stars the row gets, whatever the source of
// the rating.
TEST_F(GenerationControlsTest, FileModePicksByTheRowsRating) {
    for (const int ratingSource : {0, 1, -1}) {
        SCOPED_TRACE(ratingSource);
        open();
        writeFullLibrary(3); // enough for three rows of the same stars
        generateComments(1);
        if (ratingSource >= 0) {
            generateRatings(ratingSource);
        } else {
            find<widgets::StarBox>("fixedStarBox")->setRating(3);
        }
        runGenerator();
        const auto ofSection = [this](const core::BatchEntry& entry) {
            const QStringList section =
                comments::CommentLibrary(libraryPath).comments(entry.rating);
            return section.contains(entry.comment);
        };
        for (const core::BatchEntry& entry : batchList().entries()) {
            EXPECT_TRUE(ofSection(entry)) << entry.rating << " " << entry.comment.toStdString();
        }
        if (ratingSource == 0) {
            EXPECT_EQ(batchList().entry(0).rating, 4);
            EXPECT_EQ(batchList().entry(2).rating, 2);
        }
    }
}

// A library comment used already (in this batch, or another row's) is taken again only when the
// section has no other.
TEST_F(GenerationControlsTest, LibraryCommentsAreNotReusedWhileOthersRemain) {
    open();
    writeLibrary("[5星]\n1=第一章的例子很完整，照着做就能跑通\n2=接口文档写得清楚，参数都有说明\n"
                 "3=附带的测试数据很全，省了自己造数据\n");
    generateComments(1);
    runGenerator();
    QSet<QString> used;
    for (const core::BatchEntry& entry : batchList().entries()) {
        used.insert(entry.comment);
    }
    EXPECT_EQ(used.size(), 3);
}

TEST_F(GenerationControlsTest, FileModeWithoutALibraryLeavesCommentsButWritesScoresAndRatings) {
    open();
    generateComments(1);
    runGenerator();
    EXPECT_EQ(column(&core::BatchEntry::comment), QStringList(3, QStringLiteral("keep")));
    EXPECT_EQ(batchList().entry(0).score, 4);
    EXPECT_EQ(batchList().entry(2).rating, 5);
    EXPECT_EQ(
        batchList().entry(2).ungenerated,
        QList<core::UngeneratedReason>{core::UngeneratedReason(
            core::UngeneratedCause::LibraryMissing, 0, QDir::toNativeSeparators(libraryPath))});
}

// A section without comments leaves that row empty and says so; the run goes on.
TEST_F(GenerationControlsTest, AnEmptyLibrarySectionLeavesItsRowsEmptyWithANote) {
    open();
    for (int row = 0; row < 3; ++row) {
        batchList().setComment(row, QString());
    }
    writeLibrary(QStringLiteral("[3星]\n1=%1\n[4星]\n1=%2\n[5星]\n1=%3\n")
                     .arg(sectionComment(3), sectionComment(4), sectionComment(5))
                     .toUtf8());
    generateComments(1);
    generateRatings(0);
    EXPECT_TRUE(runGenerator().isEmpty()); // nothing to overwrite, no error
    EXPECT_EQ(batchList().entry(0).comment, sectionComment(4));
    EXPECT_FALSE(batchList().entry(1).comment.isEmpty());
    EXPECT_EQ(batchList().entry(2).rating, 2);
    EXPECT_TRUE(batchList().entry(2).comment.isEmpty());
    EXPECT_EQ(batchList().entry(2).ungenerated,
              QList<core::UngeneratedReason>{
                  core::UngeneratedReason(core::UngeneratedCause::SectionEmpty, 2)});
    EXPECT_TRUE(find("generateButton")->isEnabled());
    EXPECT_FALSE(find("stopGeneratingButton")->isEnabled());
    EXPECT_TRUE(page->generator().stopRequested());
}

// A row the generator left empty says "未生成评论" in a neutral grey, never in the green of 通过
// (nor the red of a failing comment), and why in its tooltip.
TEST_F(GenerationControlsTest, ARowLeftEmptyIsNotDrawnAsPassing) {
    open();
    batchList().setComment(2, QString());
    writeLibrary((QStringLiteral("[4星]\n1=") + quillora::testing::soundComment(3)).toUtf8());
    generateComments(1);
    generateRatings(0);
    runGenerator();
    const QModelIndex passing = tableModel().index(0, batch::BatchListModel::Review);
    const QModelIndex empty = tableModel().index(2, batch::BatchListModel::Review);
    ASSERT_EQ(passing.data().toString(), QStringLiteral("通过"));
    ASSERT_EQ(empty.data().toString(), QStringLiteral("未生成评论"));
    EXPECT_FALSE(empty.data(batch::BatchListModel::ReviewFailsRole).isValid());
    // Its colour is a neutral one, and its tooltip says why: no comment for its stars.
    const QColor neutral = empty.data(Qt::ForegroundRole).value<QBrush>().color();
    ASSERT_TRUE(neutral.isValid());
    EXPECT_LT(std::abs(neutral.red() - neutral.green()), 24) << neutral.name().toStdString();
    EXPECT_LT(std::abs(neutral.green() - neutral.blue()), 24) << neutral.name().toStdString();
    EXPECT_FALSE(passing.data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(empty.data(Qt::ToolTipRole).toString(),
              QStringLiteral("<p>评论库中“2星”一节没有评论</p>"));

    auto* view = find<QAbstractItemView>("batchList");
    QAbstractItemDelegate* delegate = view->itemDelegateForColumn(batch::BatchListModel::Review);
    ASSERT_NE(delegate, nullptr);
    // The share of green among the cell's drawn pixels.
    const auto greenPixels = [&](const QModelIndex& index) {
        QImage image(240, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = image.rect();
        option.state &= ~QStyle::State_Selected;
        delegate->paint(&painter, option, index);
        painter.end();
        int green = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                green += c.green() > c.red() + 40 && c.green() > c.blue() + 20 ? 1 : 0;
            }
        }
        return green;
    };
    EXPECT_GT(greenPixels(passing), 0); // the measure sees the green of 通过
    EXPECT_EQ(greenPixels(empty), 0);
}

// A library that exists but cannot be read is said in place of the counts, and "生成" says so
// instead of marking rows; mended, the counts are back.
TEST_F(GenerationControlsTest, ALibraryThatCannotBeReadIsSaidAndNoRowIsMarked) {
    open();
    writeLibrary(QByteArray("[4星]\n1=one\n") + QByteArray(32, '\0'));
    auto& counts = page->libraryCounts();
    counts.refresh();
    const auto* problem = find<QLabel>("libraryProblemLabel");
    EXPECT_TRUE(problem->text().startsWith(QStringLiteral("评论列表无法读取：")))
        << problem->text().toStdString();
    EXPECT_TRUE(problem->isVisibleTo(&counts));
    EXPECT_EQ(counts.problem(), problem->text());
    for (int stars = 1; stars <= 5; ++stars) {
        EXPECT_FALSE(find<QLabel>(QStringLiteral("starLabel%1").arg(stars).toLatin1().constData())
                         ->isVisibleTo(&counts));
    }

    for (const int source : {1, 0}) { // from the file; copied, the library standing in
        SCOPED_TRACE(source);
        if (source == 1) {
            generateComments(source);
        } else {
            choose("commentSourceChoices", source);
        }
        MessageBoxAnswers answers(QMessageBox::Ok);
        QStringList texts = runGenerator(); // the question to overwrite; the error may be here
        EXPECT_TRUE(
            QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5'000));
        texts += answers.texts();
        EXPECT_EQ(texts.filter(QStringLiteral("评论列表无法读取：")).size(), 1)
            << texts.join(u'|').toStdString();
        EXPECT_EQ(column(&core::BatchEntry::comment), QStringList(3, QStringLiteral("keep")));
        EXPECT_EQ(column(core::ratingText), QStringList(3, QString()));
        EXPECT_EQ(column([](const core::BatchEntry& entry) {
                      return core::ungeneratedWords(entry.ungenerated);
                  }),
                  QStringList(3, QString()));
        EXPECT_EQ(requestsFor(ThreadPath), 0);
        EXPECT_TRUE(find("generateButton")->isEnabled());
    }

    // An empty file is an empty library.
    writeLibrary("");
    counts.refresh();
    EXPECT_TRUE(counts.problem().isEmpty());
    EXPECT_FALSE(problem->isVisibleTo(&counts));
    EXPECT_TRUE(find<QLabel>("starLabel4")->isVisibleTo(&counts));
    EXPECT_EQ(find<QLabel>("starLabel4")->text(), QStringLiteral("4星评论数量：0"));
}

TEST_F(GenerationControlsTest, StopEndsTheRunBeforeTheNextRow) {
    open();
    generateRatings(1);
    bool buttonsDuringRun = false;
    QObject::connect(&tableModel(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& index) {
                         if (index.row() == 0 && index.column() == batch::BatchListModel::Rating) {
                             buttonsDuringRun = !find("generateButton")->isEnabled() &&
                                                find("stopGeneratingButton")->isEnabled() &&
                                                !find("startRatingButton")->isEnabled() &&
                                                !find("previousRowButton")->isEnabled() &&
                                                batchButton == QList<bool>{false};
                             QTimer::singleShot(0, page, [this] {
                                 click("stopGeneratingButton");
                                 EXPECT_TRUE(find("generateButton")->isEnabled());
                                 EXPECT_FALSE(find("stopGeneratingButton")->isEnabled());
                             });
                         }
                     });
    runGenerator();
    EXPECT_TRUE(buttonsDuringRun);
    EXPECT_NE(batchList().entry(0).rating, 0);
    EXPECT_EQ(batchList().entry(1).rating, 0);
    EXPECT_EQ(batchList().entry(2).rating, 0);
    EXPECT_EQ(batchButton, (QList<bool>{false, true}));
    EXPECT_TRUE(find("saveRowButton")->isEnabled());
}

TEST_F(GenerationControlsTest, AnEmptyListChangesNothing) {
    BatchFixture::open(siteOf(0));
    runGenerator();
    EXPECT_TRUE(batchButton.isEmpty());
    EXPECT_TRUE(find("generateButton")->isEnabled());
    EXPECT_FALSE(find("stopGeneratingButton")->isEnabled());
    EXPECT_TRUE(page->generator().stopRequested()); // as before: nothing ran
}

TEST_F(GenerationControlsTest, TheDisclaimerDecidesWhetherCommentsAreGenerated) {
    open();
    auto* box = find<QCheckBox>("generateCommentsCheckBox");
    QWidget* sources = find("commentSourceChoices");
    EXPECT_FALSE(sources->isEnabled());
    {
        MessageBoxAnswers answers(QMessageBox::No);
        box->click();
        EXPECT_FALSE(box->isChecked()); // not before the disclaimer is accepted
        EXPECT_EQ(answers.textsNow(), QStringList{batch::BatchTexts::Disclaimer});
    }
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(sources->isEnabled());
    {
        MessageBoxAnswers answers(QMessageBox::Yes);
        box->click();
        EXPECT_EQ(answers.textsNow().size(), 1);
    }
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(sources->isEnabled());
    box->click();
    EXPECT_FALSE(sources->isEnabled());
}

TEST_F(GenerationControlsTest, TheRatingSwitchChoosesBetweenItsSourcesAndTheBox) {
    open();
    auto* ratings = find<QCheckBox>("generateRatingsCheckBox");
    for (const bool on : {true, false}) {
        ratings->click();
        EXPECT_EQ(find("ratingSourceChoices")->isEnabled(), on);
        EXPECT_EQ(find("fixedStarBox")->isEnabled(), !on);
    }
}

// 编辑评论列表 with no library creates it from the template, says where, and opens it; the
// counts follow the file as it changes.
TEST_F(GenerationControlsTest, EditingAMissingLibraryCreatesItAndTheCountsFollowTheFile) {
    open();
    auto& counts = page->libraryCounts();
    QList<QUrl> opened;
    counts.setOpener([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    EXPECT_FALSE(counts.libraryPresent());
    EXPECT_EQ(find<QLabel>("starLabel4")->text(), QStringLiteral("4星评论数量：0"));

    MessageBoxAnswers answers(QMessageBox::Ok);
    click("editLibraryButton");
    ASSERT_EQ(answers.textsNow().size(), 1);
    EXPECT_TRUE(answers.texts().first().contains(QDir::toNativeSeparators(libraryPath)));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(libraryPath)});
    EXPECT_TRUE(counts.libraryPresent());
    const auto templateCounts = comments::CommentLibrary(libraryPath).countComments();
    for (const qsizetype count : templateCounts) {
        EXPECT_GE(count, 10);
    }
    EXPECT_EQ(find<QLabel>("starLabel4")->text(), QStringLiteral("4星评论数量：10"));

    // An edit in the member's editor (saved by replacing the file) shows without a restart.
    writeLibrary("[4星]\n1=one\n2=two\n3=three\n4=four\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return find<QLabel>("starLabel4")->text() == QStringLiteral("4星评论数量：4"); },
        5'000));
    EXPECT_EQ(find<QLabel>("starLabel1")->text(), QStringLiteral("1星评论数量：0"));

    // An existing library is opened as it is; no program to open it is said, with the path.
    counts.setOpener([](const QUrl&) { return false; });
    click("editLibraryButton");
    ASSERT_EQ(answers.textsNow().size(), 2);
    EXPECT_TRUE(answers.texts().last().contains(QStringLiteral("没有可以打开它的程序")));
    EXPECT_EQ(comments::CommentLibrary(libraryPath).countComments()[3], 4);
}

// The second row's thread cannot be read: the first row is filled, the rows from the second on
// are not, whatever arrived for them.
TEST_F(GenerationControlsTest, ARequestErrorEndsTheRunWithItsTextAndKeepsWhatWasWritten) {
    open();
    generateRatings(0);
    server->setFault(QString::fromLatin1(ThreadPath.toByteArray()) + QStringLiteral("/5002/"),
                     sandbox::Fault::Drop);
    MessageBoxAnswers answers(QMessageBox::Ok);
    runGenerator();
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_FALSE(answers.texts().first().isEmpty());
    EXPECT_EQ(batchList().entry(0).rating, 4);
    for (const int row : {1, 2}) {
        EXPECT_EQ(batchList().entry(row).score, std::nullopt) << row;
        EXPECT_EQ(batchList().entry(row).rating, 0) << row;
    }
    EXPECT_TRUE(find("generateButton")->isEnabled());
    EXPECT_FALSE(find("stopGeneratingButton")->isEnabled());
    EXPECT_EQ(batchButton, (QList<bool>{false, true}));
    EXPECT_TRUE(page->generator().stopRequested());
}

// The run and the generator hold 开始评价 back while they go; when they end, the button is what
// the session allows, not simply on again.
TEST_F(GenerationControlsTest, TheEndOfARunLeavesStartAsTheSessionAllows) {
    open();
    const QString lost = QStringLiteral("登录已失效：请先重新登录");
    QWidget* start = find("startRatingButton");
    member->account().expire();
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->toolTip(), lost);
    generateRatings(1);
    runGenerator();
    EXPECT_NE(batchList().entry(0).rating, 0);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->toolTip(), lost);
    EXPECT_TRUE(find("generateButton")->isEnabled());
    member->account().recognise(server->data().member.name, server->data().member.points);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(start->toolTip().isEmpty());
}
