#include "core/batch/BatchList.h"
#include "core/history/ResourceDetails.h"
#include "gui/batch/BatchListView.h"
#include "tests/gui/batch/BatchFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace quillora;
using State = core::ResourceDetail::State;

namespace {

// Types text as the keyboard would (also Chinese, which QTest's key clicks do not take).
void typeInto(QWidget* widget, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

} // namespace

// Writing on the batch page: the selected row's resource beside its comment, the comment judged
// as it is typed, Ctrl+Enter on to the next row still to write.
class BatchWritingTest : public BatchFixture {
protected:
    void open(int rows) {
        quillora::sandbox::SandboxData data = siteOf(rows);
        for (int i = 0; i < rows; ++i) {
            auto& r = data.resources[i];
            r.description = QStringLiteral("<p>第 %1 份资料：<b>CMake</b> 的构建示例</p>"
                                           "<img src=\"http://127.0.0.1:1/x.png\">")
                                .arg(i + 1);
            r.comments.append({QStringLiteral("2024-03-01 09:00"),
                               QStringLiteral("reader%1").arg(i),
                               QStringLiteral("第 %1 个的示例在 Windows 下能编译").arg(i + 1)});
        }
        BatchFixture::open(std::move(data));
        ASSERT_EQ(fillFromSite(), rows);
        view = find<batch::BatchListView>("batchList");
    }

    QString summary() const { return find<QLabel>("resourceSummaryLabel")->text(); }
    QString shownText(const char* name) const { return find<QPlainTextEdit>(name)->toPlainText(); }
    core::ResourceDetails& details() const { return member->resourceDetails(); }
    bool read(int row) const {
        const auto* detail = details().detail(batchList().entry(row).link);
        return detail != nullptr && detail->state == State::Read;
    }
    QPlainTextEdit* editor() const { return find<QPlainTextEdit>("batchCommentEdit"); }

    batch::BatchListView* view = nullptr;
};

TEST_F(BatchWritingTest, SelectingARowShowsItsResourceAndItsComments) {
    open(3);
    EXPECT_EQ(requestsFor(ThreadPath), 0); // nothing is read before a row is selected
    view->selectOnly(1);
    EXPECT_TRUE(summary().contains(QStringLiteral("正在读取")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return read(1); }, 10'000));
    EXPECT_TRUE(summary().contains(QStringLiteral("zip文件"))) << summary().toStdString();
    EXPECT_TRUE(summary().contains(QStringLiteral("3 星"))) << summary().toStdString();
    // The description as text: no markup, nothing of the image loaded.
    EXPECT_EQ(shownText("resourceDescriptionView").trimmed(),
              QStringLiteral("第 2 份资料：CMake 的构建示例"));
    EXPECT_TRUE(shownText("recentCommentsView")
                    .contains(QStringLiteral("第 2 个的示例在 Windows 下能编译")));
    EXPECT_TRUE(shownText("recentCommentsView").contains(QStringLiteral("reader1")));
    EXPECT_EQ(requestsFor(ThreadPath), 1);

    // Back to a row read before: from what the session kept, at once.
    view->selectOnly(0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return read(0); }, 10'000));
    view->selectOnly(1);
    EXPECT_TRUE(shownText("recentCommentsView").contains(QStringLiteral("第 2 个")));
    EXPECT_EQ(requestsFor(ThreadPath), 2);

    // The thread read counts for the pre-check: a copy of a comment on it fails.
    view->selectOnly(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return read(2); }, 10'000));
    typeInto(editor(), QStringLiteral("第 3 个的示例在 Windows 下能编译"));
    const QString verdict = find<QLabel>("batchVerdictLabel")->text();
    EXPECT_TRUE(verdict.startsWith(QStringLiteral("预检：不通过"))) << verdict.toStdString();
}

// Walking quickly through many rows: never more than four reads at once, each resource read
// once.
TEST_F(BatchWritingTest, AtMostFourReadsGoAtOnce) {
    open(9);
    int most = 0;
    QObject::connect(&details(), &core::ResourceDetails::changed, page,
                     [this, &most] { most = std::max(most, details().readsInFlight()); });
    for (int row = 0; row < 9; ++row) {
        view->selectOnly(row);
    }
    EXPECT_EQ(details().readsInFlight(), core::ResourceDetails::MaxInFlight);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            for (int row = 0; row < 9; ++row) {
                if (!read(row)) {
                    return false;
                }
            }
            return true;
        },
        10'000));
    EXPECT_EQ(most, core::ResourceDetails::MaxInFlight);
    EXPECT_EQ(requestsFor(ThreadPath), 9);
    for (int row = 8; row >= 0; --row) {
        view->selectOnly(row);
    }
    EXPECT_EQ(requestsFor(ThreadPath), 9);
}

TEST_F(BatchWritingTest, AFailedReadSaysSoAndCanBeTriedAgain) {
    open(2);
    const QString link = batchList().entry(0).link;
    server->setFault(link, quillora::sandbox::Fault::ServerError);
    view->selectOnly(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [this, link] { return details().detail(link)->state == State::Failed; }, 10'000));
    EXPECT_TRUE(summary().startsWith(QStringLiteral("资源信息读取失败：")))
        << summary().toStdString();
    auto* retry = find<QPushButton>("retryResourceReadButton");
    EXPECT_TRUE(retry->isVisible());
    server->setFault(link, quillora::sandbox::Fault::None);
    retry->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return read(0); }, 10'000));
    EXPECT_FALSE(retry->isVisible());
    EXPECT_TRUE(summary().contains(QStringLiteral("zip文件")));
}

// Ctrl+Enter keeps the comment and goes on to the next shown row without one, round to the top;
// the hints stay a placeholder, never a comment.
TEST_F(BatchWritingTest, CtrlEnterKeepsTheCommentAndMovesToTheNextEmptyRow) {
    open(5);
    batchList().setComment(1, QStringLiteral("第二行已写"));
    batchList().setComment(3, QStringLiteral("第四行已写"));
    EXPECT_TRUE(editor()->placeholderText().contains(QStringLiteral("适合……的同学")));
    EXPECT_TRUE(editor()->placeholderText().contains(QStringLiteral("在……环境下……")));
    EXPECT_TRUE(editor()->placeholderText().contains(QStringLiteral("缺少／补充……")));
    view->selectOnly(0);
    EXPECT_TRUE(editor()->toPlainText().isEmpty());
    const QString written = QStringLiteral("第一章的例子在 Qt 6.4 下能编译");
    typeInto(editor(), written);
    EXPECT_EQ(find<QLabel>("batchCommentLengthLabel")->text().section(u'/', 0, 0),
              QString::number(written.size()));
    QTest::keyClick(editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(batchList().entry(0).comment, QStringLiteral("第一章的例子在 Qt 6.4 下能编译"));
    EXPECT_EQ(batchList().entry(0).rating, 5);
    EXPECT_EQ(view->selectedRow(), 2);
    EXPECT_TRUE(editor()->toPlainText().isEmpty());

    view->setRowHidden(4, true); // the search hides it
    typeInto(editor(), QStringLiteral("缺少第三章的数据文件"));
    MessageBoxAnswers answers(QMessageBox::Ok);
    QTest::keyClick(editor(), Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_EQ(batchList().entry(2).comment, QStringLiteral("缺少第三章的数据文件"));
    EXPECT_EQ(view->selectedRow(), 2); // no other empty row is shown: it stays
    EXPECT_EQ(answers.textsNow(), QStringList{QStringLiteral("列表中没有其他未写评论的行")});
    // Plain Enter keeps it too, and breaks no line.
    typeInto(editor(), QStringLiteral("，"));
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_FALSE(batchList().entry(2).comment.contains(u'\n'));
}
