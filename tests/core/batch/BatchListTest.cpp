#include "core/batch/BatchList.h"
#include "core/batch/BatchRowAction.h"
#include "core/history/DownloadHistory.h"

#include "tests/core/batch/DownloadedEntries.h"
#include "tests/support/SoundComments.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

using namespace quillora;
using core::BatchEntry;
using core::BatchList;
using core::BatchState;
using Field = BatchList::Field;

using quillora::testing::downloaded;

namespace {

QList<BatchEntry> rowsOf(int count) {
    QList<BatchEntry> rows;
    for (int i = 0; i < count; ++i) {
        BatchEntry entry;
        entry.number = QString::number(i + 1);
        entry.name = QStringLiteral("资源%1").arg(i);
        entry.resourceId = QString::number(100 + i);
        entry.link = QStringLiteral("/download/owner/%1").arg(100 + i);
        rows.append(entry);
    }
    return rows;
}

// Every signal of a list, in the order it came, as text: "Comment 2", "review", "removed 1-2".
class Announcements {
public:
    explicit Announcements(BatchList& list) {
        const auto record = [this](QString text) {
            m_seen.append(std::move(text));
        };
        QObject::connect(&list, &BatchList::rowChanged, [record](int row, Field field) {
            static const char* const names[] = {"Score", "Comment", "Rating", "State",
                                                "Ungenerated"};
            record(QStringLiteral("%1 %2").arg(QLatin1String(names[int(field)])).arg(row));
        });
        QObject::connect(&list, &BatchList::reviewChanged,
                         [record] { record(QStringLiteral("review")); });
        const auto span = [](const char* what, int first, int last) {
            return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
        };
        // Before a change the list still holds its old rows; after it, the new ones.
        QObject::connect(
            &list, &BatchList::rowsAboutToBeInserted, [&list, record, span](int f, int l) {
                record(span("inserting", f, l) + QStringLiteral(" of %1").arg(list.count()));
            });
        QObject::connect(&list, &BatchList::rowsInserted, [&list, record, span](int f, int l) {
            record(span("inserted", f, l) + QStringLiteral(" of %1").arg(list.count()));
        });
        QObject::connect(
            &list, &BatchList::rowsAboutToBeRemoved, [&list, record, span](int f, int l) {
                record(span("removing", f, l) + QStringLiteral(" of %1").arg(list.count()));
            });
        QObject::connect(&list, &BatchList::rowsRemoved, [&list, record, span](int f, int l) {
            record(span("removed", f, l) + QStringLiteral(" of %1").arg(list.count()));
        });
        QObject::connect(&list, &BatchList::aboutToReset, [&list, record] {
            record(QStringLiteral("resetting %1").arg(list.count()));
        });
        QObject::connect(&list, &BatchList::reset,
                         [&list, record] { record(QStringLiteral("reset %1").arg(list.count())); });
    }

    QStringList take() { return std::exchange(m_seen, {}); }

private:
    QStringList m_seen;
};

// Texts as the announcements above read.
QStringList said(const std::vector<const char*>& texts) {
    QStringList list;
    for (const char* text : texts) {
        list.append(QString::fromUtf8(text));
    }
    return list;
}

} // namespace

TEST(BatchList, TakesThePendingRowsInTheOrderShownAndNumbersThem) {
    using namespace site::RatingStatus;
    const QList<site::DownloadEntry> shown = {
        downloaded(QStringLiteral("甲"), Pending, QStringLiteral("/detail/owner/4711")),
        downloaded(QStringLiteral("乙"), Rated, QStringLiteral("/detail/owner/4712")),
        downloaded(QStringLiteral("丙"), TooEarly, QStringLiteral("/detail/owner/4713")),
        downloaded(QStringLiteral("丁"), Deleted, QString()),
        downloaded(QStringLiteral("戊"), Pending, QStringLiteral("/detail/4714")),
        downloaded(QStringLiteral("己"), Pending, QStringLiteral("/detail")),
    };
    const QList<BatchEntry> entries = BatchList::entriesFrom(shown);
    ASSERT_EQ(entries.size(), 3);
    BatchEntry first;
    first.number = QStringLiteral("1");
    first.name = QStringLiteral("甲");
    first.link = QStringLiteral("/detail/owner/4711");
    first.resourceId = QStringLiteral("4711");
    EXPECT_EQ(entries[0], first);
    EXPECT_EQ(entries[1].number, QStringLiteral("2"));
    EXPECT_EQ(entries[1].resourceId, QStringLiteral("4714")); // no "/" after eight characters
    EXPECT_EQ(entries[2].number, QStringLiteral("3"));
    EXPECT_TRUE(entries[2].resourceId.isEmpty()); // eight characters or fewer
}

TEST(BatchList, IsCompleteWhenEveryRowHasACommentAndARating) {
    BatchList list;
    EXPECT_TRUE(list.isComplete());
    BatchEntry rated;
    rated.comment = QStringLiteral("好");
    rated.rating = 5;
    BatchEntry unrated;
    unrated.comment = QStringLiteral("好");
    list.setEntries({rated, unrated});
    EXPECT_FALSE(list.isComplete());
    list.setRating(1, 3);
    EXPECT_TRUE(list.isComplete());
    list.setComment(0, {});
    EXPECT_FALSE(list.isComplete());
}

// Each change is announced once, naming its row and field; a value set again announces nothing.
// A new comment is judged again (the review changes) and undoes the member's leaving it out.
TEST(BatchList, AnnouncesEachChangeOnceWithItsRowAndField) {
    struct Case {
        const char* name;
        std::function<void(BatchList&)> change;
        std::vector<const char*> announced;
    };
    const std::vector<Case> cases = {
        {"score", [](BatchList& l) { l.setScore(2, 4); }, {"Score 2"}},
        {"rating", [](BatchList& l) { l.setRating(1, 3); }, {"Rating 1"}},
        {"state", [](BatchList& l) { l.setState(3, BatchState::Posted); }, {"State 3"}},
        {"reason",
         [](BatchList& l) { l.setOutcome(0, BatchState::Failed, QStringLiteral("拒绝")); },
         {"State 0"}},
        {"why the generator left it empty",
         [](BatchList& l) {
             l.setUngenerated(2, {core::UngeneratedReason(core::UngeneratedCause::NoLibrary)});
         },
         {"Ungenerated 2"}},
        {"comment",
         [](BatchList& l) { l.setComment(1, QStringLiteral("新的")); },
         {"Comment 1", "review"}},
        {"comment of a row left out",
         [](BatchList& l) {
             l.setOutcome(2, BatchState::SkippedByMember, QStringLiteral("重复"));
             l.setComment(2, QStringLiteral("新的"));
         },
         {"State 2", "Comment 2", "State 2", "review"}},
        {"the same values again",
         [](BatchList& l) {
             l.setScore(0, 5);
             l.setComment(0, QStringLiteral("原来的"));
             l.setRating(0, 5);
             l.setOutcome(0, BatchState::Skipped, QStringLiteral("已评"));
         },
         {}},
        {"the thread of a row",
         [](BatchList& l) { l.setThread(3, QString()); },
         {"Score 3", "review"}},
        {"the journal", [](BatchList& l) { l.setJournal(nullptr); }, {"review"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchList list;
        QList<BatchEntry> rows = rowsOf(4);
        rows[0].score = 5;
        rows[0].comment = QStringLiteral("原来的");
        rows[0].rating = 5;
        rows[0].state = BatchState::Skipped;
        rows[0].reason = QStringLiteral("已评");
        list.setEntries(rows);
        Announcements announcements(list);
        c.change(list);
        EXPECT_EQ(announcements.take(), said(c.announced));
    }
}

// Rows added, removed or replaced are announced before (the old rows still there) and after.
TEST(BatchList, AnnouncesRowsAddedRemovedAndReplacedAroundTheChange) {
    BatchList list;
    Announcements announcements(list);
    list.setEntries(rowsOf(3));
    EXPECT_EQ(announcements.take(), said({"resetting 0", "reset 3"}));
    BatchEntry added = rowsOf(4).last();
    list.append(added);
    EXPECT_EQ(announcements.take(), said({"inserting 3-3 of 3", "inserted 3-3 of 4", "review"}));
    EXPECT_EQ(list.entry(3), added);
    EXPECT_TRUE(list.remove(1, 2));
    EXPECT_EQ(announcements.take(), said({"removing 1-2 of 4", "removed 1-2 of 2", "review"}));
    EXPECT_EQ(list.entry(1).resourceId, QStringLiteral("103"));
    for (const auto& [row, count] :
         std::array<std::pair<int, int>, 4>{{{-1, 1}, {1, 2}, {0, 0}, {2, 1}}}) {
        EXPECT_FALSE(list.remove(row, count)) << row << " " << count;
    }
    EXPECT_EQ(announcements.take(), QStringList());
    EXPECT_EQ(list.count(), 2);
}

TEST(BatchList, FindsTheFirstRowOfAResource) {
    BatchList list;
    QList<BatchEntry> rows = rowsOf(4);
    rows[3].resourceId = rows[1].resourceId;
    list.setEntries(rows);
    EXPECT_EQ(list.findResource(QStringLiteral("101")), 1);
    EXPECT_EQ(list.findResource(QStringLiteral("102")), 2);
    EXPECT_EQ(list.findResource(QStringLiteral("999")), std::nullopt);
}

// A comment the batch's earlier row already holds fails the pre-check; removing that row lets
// the later one pass again.
TEST(BatchList, JudgesEachCommentAgainstTheEarlierRows) {
    BatchList list;
    QList<BatchEntry> rows = rowsOf(3);
    for (int row = 0; row < 3; ++row) {
        rows[row].comment = quillora::testing::soundComment(row);
        rows[row].rating = 4;
    }
    rows[2].comment = rows[0].comment;
    list.setEntries(rows);
    ASSERT_TRUE(list.verdict(0).has_value());
    EXPECT_TRUE(list.verdict(0)->passes());
    EXPECT_FALSE(list.verdict(2)->passes());
    EXPECT_EQ(list.failingRows(), 1);
    EXPECT_TRUE(list.remove(0));
    EXPECT_TRUE(list.verdict(1)->passes());
    EXPECT_EQ(list.failingRows(), 0);
}

// A row's comment is judged with what the resource's page says of it once that is known: a
// comment naming its description or type is about it, not in doubt.
TEST(BatchList, JudgesACommentWithTheResourcesDescriptionAndType) {
    BatchList list;
    QList<BatchEntry> rows = rowsOf(1);
    rows[0].comment = QStringLiteral("内容清楚，对消抖和中断的讲解很实用。");
    rows[0].rating = 4;
    list.setEntries(rows);
    EXPECT_EQ(list.verdict(0)->level(), comments::ReviewLevel::Doubt);
    int changes = 0;
    QObject::connect(&list, &BatchList::reviewChanged, &list, [&] { ++changes; });
    list.setResourceAbout(rows[0].resourceId,
                          QStringLiteral("单片机课程的课件：中断例程、按键消抖与串口通信。"),
                          QStringLiteral("课件"));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(list.verdict(0)->level(), comments::ReviewLevel::Pass)
        << list.verdict(0)->summary().toStdString();
}

// A run that skips failing rows posts a row only in doubt: a doubt is a warning, not a failure.
TEST(BatchList, ASkippingRunPostsRowsOnlyInDoubt) {
    BatchList list;
    QList<BatchEntry> rows = rowsOf(3);
    rows[0].comment = quillora::testing::soundComment(0);
    rows[1].comment = QStringLiteral("资源和描述一致，结构清晰，节省了不少查资料的时间。");
    rows[2].comment = QStringLiteral("感谢分享！");
    for (BatchEntry& row : rows) {
        row.rating = 4;
    }
    list.setEntries(rows);
    EXPECT_EQ(list.verdict(1)->level(), comments::ReviewLevel::Doubt);
    EXPECT_EQ(list.verdict(2)->level(), comments::ReviewLevel::Fail);
    EXPECT_EQ(list.failingRows(), 1);
    const core::DownloadHistory history;
    const std::vector<bool> handled(3, false);
    using core::BatchRowAction;
    const core::BatchRowContext skipping{list, history, handled, true};
    EXPECT_EQ(core::batchRowAction(skipping, 0), BatchRowAction::Post);
    EXPECT_EQ(core::batchRowAction(skipping, 1), BatchRowAction::Post);
    EXPECT_EQ(core::batchRowAction(skipping, 2), BatchRowAction::FailsCheck);
    const core::BatchRowContext posting{list, history, handled, false};
    EXPECT_EQ(core::batchRowAction(posting, 2), BatchRowAction::Post);
}
