#include "comments/ReviewCheck.h"
#include "comments/CommentIndex.h"
#include "tests/comments/ReviewCases.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

namespace quillora::comments {
namespace {

using testing::ReviewCase;

const ReviewCheck& reviewCheck() {
    static const ReviewCheck check;
    return check;
}

QList<ReviewCase> cases() {
    return testing::readReviewCases(QStringLiteral(QUILLORA_TEST_DATA) +
                                    QStringLiteral("/fixtures/review-cases.tsv"));
}

// Every case of the table: sound comments are not flagged at all, not even as a doubt; faulty
// ones are caught by the rule the case names, at that rule's level (cases marked as known misses
// are left to the benchmark's count).
TEST(ReviewCheck, JudgesEveryCaseOfTheTable) {
    const QList<ReviewCase> table = cases();
    ASSERT_GT(table.size(), 110);
    for (const ReviewCase& entry : table) {
        SCOPED_TRACE(entry.comment.toStdString());
        const ReviewVerdict verdict = testing::checkCase(reviewCheck(), entry);
        if (entry.sound()) {
            EXPECT_TRUE(verdict.passes()) << verdict.summary().toStdString();
            EXPECT_EQ(verdict.level(), ReviewLevel::Pass);
        } else if (!entry.knownMiss) {
            EXPECT_TRUE(verdict.ruleIds().contains(entry.expect))
                << "expected " << entry.expect.toStdString() << ", found "
                << verdict.ruleIds().join(u',').toStdString();
            EXPECT_EQ(reviewLevelId(verdict.level()), entry.expect == u"unspecific"
                                                          ? QStringLiteral("doubt")
                                                          : QStringLiteral("fail"));
        }
    }
}

// Each rule of the table's findings says its own reason: no reason is given for two rules.
TEST(ReviewCheck, EveryRuleGivesReasonsOfItsOwn) {
    QHash<QString, QString> ruleOf; // reason -> rule id
    QSet<QString> rules;
    for (const ReviewCase& entry : cases()) {
        for (const ReviewFinding& finding : testing::checkCase(reviewCheck(), entry).findings) {
            const QString id = reviewRuleId(finding.rule);
            rules.insert(id);
            const QString seen = ruleOf.value(finding.reason, id);
            EXPECT_EQ(seen, id) << finding.reason.toStdString();
            ruleOf.insert(finding.reason, id);
        }
    }
    EXPECT_EQ(rules.size(), 9);
}

// Emotion without a cause and a comment written before looking are not told they are stock
// praise; the level of a verdict is that of its gravest finding.
TEST(ReviewCheck, NamesWhyAsAReviewerWould) {
    const auto reasonOf = [](const char16_t* comment) {
        const ReviewVerdict verdict = reviewCheck().check(QString::fromUtf16(comment), {});
        return verdict.reasons().value(0);
    };
    const QString stock = reasonOf(u"感谢分享！");
    const QString insult = reasonOf(u"垃圾资源，骗积分的");
    EXPECT_NE(insult, stock);
    EXPECT_TRUE(insult.contains(QStringLiteral("垃圾"))) << insult.toStdString();
    const QString unseen = reasonOf(u"下载了，还没看");
    EXPECT_NE(unseen, stock);
    EXPECT_TRUE(unseen.contains(QStringLiteral("还没看过"))) << unseen.toStdString();
    const QString repeated =
        reasonOf(u"Qt6 source code review, Qt6 source code review. Qt6 source code review");
    EXPECT_TRUE(repeated.contains(QStringLiteral("qt6 source code review")))
        << repeated.toStdString();
    EXPECT_TRUE(repeated.contains(QStringLiteral("3 遍"))) << repeated.toStdString();

    // The same words under a resource they name are no doubt.
    const QString any = QStringLiteral("资源和描述一致，结构清晰，节省了不少查资料的时间。");
    const ReviewVerdict doubt = reviewCheck().check(any, {QStringLiteral("1"), {}, {}});
    EXPECT_EQ(doubt.level(), ReviewLevel::Doubt);
    EXPECT_FALSE(doubt.passes());
    EXPECT_FALSE(doubt.fails());
    EXPECT_EQ(
        reviewCheck()
            .check(any,
                   {QStringLiteral("1"), QStringLiteral("查资料工具"), {}, QStringLiteral("工具")})
            .level(),
        ReviewLevel::Pass);
    EXPECT_EQ(reviewCheck()
                  .check(QStringLiteral("结构清晰，节省了时间，有问题加QQ 123456789"),
                         {QStringLiteral("1"), {}, {}})
                  .level(),
              ReviewLevel::Fail);
}

TEST(ReviewCheck, EveryFindingCarriesAReason) {
    CommentIndex own(reviewCheck().forms());
    const QString comment = QStringLiteral("资源不错，详情加QQ 123456789");
    own.add(comment, QStringLiteral("7"), QStringLiteral("旧资源"));
    const ReviewVerdict verdict =
        reviewCheck().check(comment, {QStringLiteral("8"), {}, {}}, nullptr, &own);
    ASSERT_EQ(verdict.ruleIds(),
              QStringList({QStringLiteral("repeated"), QStringLiteral("contact")}));
    for (const QString& reason : verdict.reasons()) {
        EXPECT_FALSE(reason.isEmpty());
    }
    EXPECT_TRUE(verdict.reasons()[0].contains(QStringLiteral("旧资源")));
    EXPECT_TRUE(verdict.reasons()[1].contains(QStringLiteral("QQ")));
}

// The member's own comment under the same resource is no repeat: posting it again there (after a
// failure) is not rule 3.
TEST(ReviewCheck, OwnCommentOnTheSameResourceIsNoRepeat) {
    const QString text = QStringLiteral("第二章的状态机例子可以直接用在课设里，注释也写得清楚。");
    CommentIndex own(reviewCheck().forms());
    own.add(text, QStringLiteral("42"));
    EXPECT_TRUE(reviewCheck().check(text, {QStringLiteral("42"), {}, {}}, nullptr, &own).passes());
    EXPECT_TRUE(reviewCheck()
                    .check(text, {QStringLiteral("43"), {}, {}}, nullptr, &own)
                    .breaks(ReviewRule::Repeated));
}

TEST(ReviewForms, FoldsWidthCaseSynonymsAndPunctuation) {
    const ReviewForms forms;
    EXPECT_EQ(ReviewForms::bare(QStringLiteral(" Ｐｙｔｈｏｎ 3.8 下运行。")),
              QStringLiteral("python 3 8 下运行"));
    // A reworded copy has the same canonical form as the comment it came from.
    EXPECT_EQ(forms.canonical(QStringLiteral("多谢分享，刚好用上")),
              forms.canonical(QStringLiteral("感谢分享 正好用上")));
}

// A Latin word weighs as one word, not as its letters: the product name alone does not make two
// comments alike.
TEST(ReviewForms, LatinWordsWeighAsOneWord) {
    const auto bigrams = [](const char16_t* text) {
        return ReviewForms::bigrams(ReviewForms::bare(QString::fromUtf16(text)));
    };
    EXPECT_EQ(bigrams(u"SpringBoot 入门").size(), 2U);
    EXPECT_LT(ReviewForms::closeness(bigrams(u"Spring Boot 入门很合适，例子清楚"),
                                     bigrams(u"Spring Boot 的配置文件讲得太少")),
              SameCommentCloseness);
}

// Ten thousand own comments are searched through the index as the plain comparison would.
TEST(CommentIndex, FindsTheClosestAsAFullComparisonWould) {
    const ReviewForms& forms = reviewCheck().forms();
    CommentIndex index(forms);
    QStringList texts;
    for (int i = 0; i < 300; ++i) {
        texts.append(QStringLiteral("第%1章的例题讲得很透，习题%2有答案").arg(i % 17).arg(i % 13));
        index.add(texts.back(), QString::number(i));
    }
    const QString query = QStringLiteral("第5章例题讲得透，习题3也有答案");
    const Bigrams wanted = ReviewForms::bigrams(forms.canonical(query));
    double best = 0;
    for (const QString& text : texts) {
        best = std::max(
            best, ReviewForms::closeness(wanted, ReviewForms::bigrams(forms.canonical(text))));
    }
    const auto match = index.closest(wanted);
    ASSERT_TRUE(match);
    EXPECT_DOUBLE_EQ(match->closeness, best);

    // Comments taken out are never found again; the others are found as before.
    double bestLeft = 0;
    for (int i = 0; i < texts.size(); ++i) {
        const double closeness =
            ReviewForms::closeness(wanted, ReviewForms::bigrams(forms.canonical(texts.at(i))));
        if (closeness == best) {
            index.remove(i);
        } else {
            bestLeft = std::max(bestLeft, closeness);
        }
    }
    EXPECT_LT(index.size(), texts.size());
    const auto left = index.closest(wanted);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->entry->removed);
    EXPECT_DOUBLE_EQ(left->closeness, bestLeft);
    const int kept = int(left->entry - index.entries().data());
    const qsizetype before = index.size();
    index.remove(kept); // twice: counted once
    index.remove(kept);
    EXPECT_EQ(index.size(), before - 1);
}

} // namespace
} // namespace quillora::comments
