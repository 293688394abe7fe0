#include "core/batch/BatchList.h"

#include "comments/CommentIndex.h"
#include "tests/support/SoundComments.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace quillora;
using core::BatchEntry;
using core::BatchList;

namespace {

// What one row's verdict reads, to compare.
QString verdictText(const std::optional<comments::ReviewVerdict>& verdict) {
    return verdict ? verdict->ruleIds().join(u',') + u'|' + verdict->reasons().join(u'|')
                   : QStringLiteral("none");
}

} // namespace

// On seeded random edits — comments written (many of them near-repeats of each other), rows
// added and removed, threads and pages read, the journal growing and losing comments — the list
// that follows change by change judges every row as a list built afresh does, and it announces
// every row whose verdict changed.
TEST(BatchReview, FollowingTheChangesJudgesAsAFreshList) {
    std::mt19937 random(1219);
    const auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    // Comments of a few kinds, each with a number: the same kind and number is a repeat, and
    // a few are stock praise or empty.
    const QStringList kinds = {
        QStringLiteral("第 %1 章的示例在 Qt 6.5 下可以直接编译运行"),
        QStringLiteral("习题答案齐全，第 %1 章的例子在 VS2019 下能跑"),
        QStringLiteral("缺少 lib%1 目录下的 jar 包，补上以后 Maven 构建通过"),
        QStringLiteral("适合刚学单片机的同学，第 %1 节中断讲得清楚"),
        QStringLiteral("内容清楚，对消抖和中断的讲解很实用。")};
    QStringList pool;
    for (const QString& kind : kinds) {
        for (int number = 1; number <= 3; ++number) {
            pool.append(kind.arg(number));
        }
    }
    pool.append(QStringLiteral("第 1 章的示例在 Qt 6.5 下可以直接编译运行，很好"));
    pool.append(QStringLiteral("感谢分享！"));
    pool.append(QString());
    const comments::ReviewCheck check;
    comments::CommentIndex journal(check.forms());
    QHash<QString, QStringList> threads;
    QHash<QString, QPair<QString, QString>> about;

    BatchList list;
    list.setJournal(&journal);
    QList<BatchEntry> rows;
    for (int i = 0; i < 12; ++i) {
        BatchEntry entry;
        entry.name = QStringLiteral("资源%1").arg(i);
        entry.resourceId = QString::number(100 + pick(0, 6)); // some rows share a resource
        entry.comment = pool.at(pick(0, int(pool.size()) - 1));
        rows.append(entry);
    }
    list.setEntries(rows);
    QSet<int> announced;
    QObject::connect(&list, &BatchList::reviewChanged, &list, [&](const QList<int>& changed) {
        for (const int row : changed) {
            announced.insert(row);
        }
    });

    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        QStringList before;
        for (int row = 0; row < list.count(); ++row) {
            before.append(verdictText(list.verdict(row)));
        }
        announced.clear();
        int removedAt = -1;
        const int count = list.count();
        const QString resource = QString::number(100 + pick(0, 6));
        switch (pick(0, 9)) {
        case 0:
            if (count > 1) {
                removedAt = pick(0, count - 1);
                list.remove(removedAt);
            }
            break;
        case 1: {
            BatchEntry entry;
            entry.name = QStringLiteral("新资源%1").arg(step);
            entry.resourceId = resource;
            entry.comment = pool.at(pick(0, int(pool.size()) - 1));
            list.append(entry);
            break;
        }
        case 2:
            threads[resource] = {pool.at(pick(0, int(pool.size()) - 2))};
            list.setThreadComments(resource, threads[resource]);
            break;
        case 3:
            about[resource] = {QStringLiteral("单片机课程：消抖与中断"), QStringLiteral("课件")};
            list.setResourceAbout(resource, about[resource].first, about[resource].second);
            break;
        case 4:
            if (const int how = pick(0, 5); how < 4 || journal.isEmpty()) {
                journal.add(pool.at(pick(0, int(pool.size()) - 2)), QString::number(900 + step));
            } else if (how == 4) {
                journal.remove(pick(0, int(journal.entries().size()) - 1));
            } else {
                // Read anew (another account's, or the same again), larger than before.
                const std::size_t had = journal.entries().size();
                journal.clear();
                while (journal.entries().size() <= had) {
                    journal.add(pool.at(pick(0, int(pool.size()) - 2)),
                                QString::number(900 + pick(0, step)));
                }
            }
            list.setJournal(&journal);
            break;
        default:
            if (count > 0) {
                list.setComment(pick(0, count - 1), pool.at(pick(0, int(pool.size()) - 1)));
            }
            break;
        }

        BatchList fresh;
        fresh.setJournal(&journal);
        fresh.setEntries(list.entries());
        for (auto it = threads.cbegin(); it != threads.cend(); ++it) {
            fresh.setThreadComments(it.key(), it.value());
        }
        for (auto it = about.cbegin(); it != about.cend(); ++it) {
            fresh.setResourceAbout(it.key(), it.value().first, it.value().second);
        }
        for (int row = 0; row < list.count(); ++row) {
            const QString now = verdictText(list.verdict(row));
            ASSERT_EQ(now, verdictText(fresh.verdict(row))) << "row " << row;
            // The row it was before the change, if it was there.
            const int was = removedAt >= 0 && row >= removedAt ? row + 1 : row;
            if (was < before.size() && before.at(was) != now) {
                EXPECT_TRUE(announced.contains(row)) << "row " << row << " changed unannounced";
            }
        }
        // A draft judged in a row's place reads as that comment written there would.
        if (list.count() > 0) {
            const int row = pick(0, list.count() - 1);
            const QString draft = pool.at(pick(0, int(pool.size()) - 1));
            QList<BatchEntry> written = list.entries();
            written[row].comment = draft;
            fresh.setEntries(written);
            ASSERT_EQ(verdictText(list.verdictOf(row, draft)), verdictText(fresh.verdict(row)));
        }
    }
}

// While the event loop is idle the list judges its rows ahead, a few at a time: the question
// before a run finds every verdict made. A change leaves only the rows it touched to judge again.
TEST(BatchReview, RowsAreJudgedAheadWhileIdle) {
    BatchList list;
    QList<BatchEntry> rows;
    for (int i = 0; i < 320; ++i) {
        BatchEntry entry;
        entry.name = QStringLiteral("资源%1").arg(i);
        entry.resourceId = QString::number(100 + i);
        entry.comment = quillora::testing::soundComment(i); // every 16th row repeats
        rows.append(entry);
    }
    list.setEntries(rows);
    EXPECT_LT(list.judgedRows(), 320);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.judgedRows() == 320; }, 10'000));
    EXPECT_TRUE(list.verdict(21)->breaks(comments::ReviewRule::Repeated));
    list.setComment(5, QStringLiteral("缺少 lib 目录下的 jar 包，补上以后 Maven 构建通过"));
    // Row 5, and the later rows that repeated its comment before (rows 21, 37, ...).
    EXPECT_EQ(list.judgedRows(), 320 - 20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.judgedRows() == 320; }, 10'000));
    EXPECT_TRUE(list.verdict(5)->passes());
    EXPECT_TRUE(list.verdict(37)->breaks(comments::ReviewRule::Repeated)); // of row 21 now
}
