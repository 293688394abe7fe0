// The review pre-check: how much of the case table it judges right, and the time of one check
// against a resource's thread and the member's journal.

#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"
#include "tests/comments/ReviewCases.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace quillora::comments;

// Sorts the cases by what they expect: a sound comment should pass, and any rule that fires on it
// is a false alarm; a faulty one should be flagged by the very rule its case names.
void reportCaseTable() {
    const ReviewCheck check;
    // QUILLORA_REVIEW_CASES comes from the build and must expand to a quoted string literal, or
    // this does not compile.
    const QList<testing::ReviewCase> cases =
        testing::readReviewCases(QStringLiteral(QUILLORA_REVIEW_CASES));
    int sound = 0;
    int falseAlarms = 0;
    int faulty = 0;
    int caught = 0;
    int caughtOtherRule = 0;
    for (const testing::ReviewCase& entry : cases) {
        const ReviewVerdict verdict = testing::checkCase(check, entry);
        if (entry.sound()) {
            ++sound;
            if (!verdict.passes()) {
                ++falseAlarms;
                std::printf("false alarm: %s (%s)\n", qPrintable(entry.comment),
                            qPrintable(verdict.ruleIds().join(u',')));
            }
            continue;
        }
        ++faulty;
        // It is enough that the expected rule is among those that fired; further rules do not
        // count against the case.
        if (verdict.ruleIds().contains(entry.expect)) {
            ++caught;
        } else {
            if (!verdict.passes()) {
                // These cases are still printed as missed, so this count is a part of the missed
                // ones. With 50 faulty, 45 caught and 3 flagged by another rule, 2 passed the
                // check unnoticed.
                ++caughtOtherRule;
            }
            std::printf("missed (%s): %s -> %s\n", qPrintable(entry.expect),
                        qPrintable(entry.comment), qPrintable(verdict.ruleIds().join(u',')));
        }
    }
    std::printf("sound comments: %d, false alarms: %d\n", sound, falseAlarms);
    // The factor 100.0 comes first to make the division a floating one: 45 of 50 gives 90.0, where
    // integers would give 0.
    std::printf("faulty comments: %d, caught with the right rule: %d (%.1f %%), "
                "flagged by another rule: %d\n\n",
                faulty, caught, 100.0 * caught / faulty, caughtOtherRule);
}

// Builds the same text for the same number, so runs are comparable. For i = 10 the first part is
// parts[4] and the second parts[10 / 7 % 6] = parts[1], both with the number 10. The pair of
// numbers repeats only after 97 · 89 = 8 633 comments.
QString journalComment(int i) {
    static const QStringList parts = {QStringLiteral("第%1章的例题讲得很透"),
                                      QStringLiteral("在 VS20%1 下编译通过"),
                                      QStringLiteral("缺少 lib%1 目录下的 jar 包"),
                                      QStringLiteral("习题%1的答案有误"),
                                      QStringLiteral("适合刚入门的同学，第%1节可以跳过"),
                                      QStringLiteral("注释很详细，接口%1写得清楚")};
    // Each part receives its number before the two are joined; both use %1, so a single arg() on
    // the joined text would fill both with the same number.
    return parts[i % parts.size()].arg(i % 97) + QStringLiteral("，") +
           parts[(i / 7) % parts.size()].arg(i % 89) + QStringLiteral("。");
}

// One check of a new comment against a 100-comment thread (indexed for this check, as the
// generator does per resource) and a 10 000-comment journal (indexed once per session).
void BM_CheckAgainstThreadAndJournal(benchmark::State& state) {
    const ReviewCheck check;
    CommentIndex journal(check.forms());
    for (int i = 0; i < 10000; ++i) {
        journal.add(journalComment(i), QString::number(i), QStringLiteral("资源%1").arg(i));
    }
    QStringList threadTexts;
    for (int i = 0; i < 100; ++i) {
        // The numbers run from 5 to 99 · 31 + 5 = 3 074, all below 10 000, so each comment of the
        // thread also stands in the journal.
        threadTexts.append(journalComment(i * 31 + 5));
    }
    // Makes sure the index kept every comment it was given; a smaller one would make the time look
    // better than it is.
    if (journal.size() != 10000) {
        state.SkipWithError("the journal does not hold 10 000 comments");
        return;
    }
    const QString comment =
        QStringLiteral("在 Python 3.10 下运行报错，提示 numpy 版本太旧，升级到 1.24 后解决");
    const ReviewSubject subject{QStringLiteral("new"), QStringLiteral("Python 数据分析脚本合集"),
                                QStringLiteral("常用的数据清洗与可视化脚本，附示例数据。")};
    for (auto _ : state) {
        // The thread's index is built inside the timed loop on purpose, so its cost is part of the
        // figure, while the journal's index is not.
        CommentIndex thread(check.forms());
        for (const QString& text : threadTexts) {
            thread.add(text, subject.resourceId);
        }
        benchmark::DoNotOptimize(check.check(comment, subject, &thread, &journal));
    }
}
BENCHMARK(BM_CheckAgainstThreadAndJournal)->Unit(benchmark::kMillisecond);

// One check against a journal of state.range(0) comments, with the bounded search the check uses
// and, for reference, the whole scan of every entry sharing a bigram.
void checkAgainstJournal(benchmark::State& state, int how) {
    const ReviewCheck check;
    CommentIndex journal(check.forms());
    const auto size = int(state.range(0));
    for (int i = 0; i < size; ++i) {
        journal.add(journalComment(i), QString::number(i), QStringLiteral("资源%1").arg(i));
    }
    if (journal.size() != size) {
        state.SkipWithError("the journal is not the size asked for");
        return;
    }
    // Three kinds of comment: one unlike the journal's, one that is an entry from its middle with
    // a few characters added, and one joined from two of the journal's phrases. The loop takes
    // them in turn, so the reported time is a mix of the three.
    const QStringList comments = {
        QStringLiteral("在 Python 3.10 下运行报错，提示 numpy 版本太旧，升级到 1.24 后解决"),
        journalComment(size / 2) + QStringLiteral("很实用"), // a near copy of an own comment
        QStringLiteral("第3章的例题讲得很透，在 VS2019 下编译通过。")};
    std::size_t at = 0;
    for (auto _ : state) {
        const QString& comment = comments.at(at++ % comments.size());
        // `how` picks what is timed: 0 the complete check, 1 the search with a bound of 0.0, 2 the
        // search bounded by SameCommentCloseness. In the last two, preparing the bigrams is timed
        // as well.
        if (how > 0) {
            // The bigrams are taken from the canonical form, made by the same forms object that
            // the index was given, so that both sides are compared alike.
            const Bigrams wanted = ReviewForms::bigrams(check.forms().canonical(comment));
            benchmark::DoNotOptimize(journal.closest(wanted, QStringLiteral("new"), std::nullopt,
                                                     how == 2 ? SameCommentCloseness : 0.0));
        } else {
            // Without a thread, only the journal is searched for similar comments. The id "new"
            // equals none of the journal's, which are numbers.
            benchmark::DoNotOptimize(
                check.check(comment, {QStringLiteral("new"), {}, {}}, nullptr, &journal));
        }
    }
}
void BM_CheckAgainstJournal(benchmark::State& state) {
    checkAgainstJournal(state, 0);
}
void BM_WholeScanOfJournal(benchmark::State& state) {
    checkAgainstJournal(state, 1);
}
void BM_BoundedSearchOfJournal(benchmark::State& state) {
    checkAgainstJournal(state, 2);
}
BENCHMARK(BM_BoundedSearchOfJournal)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAgainstJournal)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeScanOfJournal)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Indexing a 10 000-comment journal, once per session.
void BM_IndexJournal(benchmark::State& state) {
    const ReviewCheck check;
    // The texts are made beforehand, so that the loop times the indexing and not the putting
    // together of strings.
    QStringList texts;
    for (int i = 0; i < 10000; ++i) {
        texts.append(journalComment(i));
    }
    for (auto _ : state) {
        CommentIndex journal(check.forms());
        for (const QString& text : texts) {
            journal.add(text);
        }
        if (journal.size() != 10000) {
            state.SkipWithError("the journal does not hold 10 000 comments");
            return;
        }
    }
}
BENCHMARK(BM_IndexJournal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Runs before the benchmark library reads its arguments, so the case table is printed at every
    // start, even when a filter selects a single benchmark.
    reportCaseTable();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
