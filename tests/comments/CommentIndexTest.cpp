#include "comments/CommentIndex.h"
#include "comments/ReviewCheck.h"

#include <gtest/gtest.h>

#include <random>

using namespace quillora::comments;

namespace {

// Every entry compared, one by one: the closest at least `atLeast` close, of equally close ones
// the one ranked first, of equal ranks the first added.
std::optional<CommentIndex::Match> closestByScan(const CommentIndex& index, const Bigrams& wanted,
                                                 const QString& otherThan,
                                                 std::optional<qsizetype> limit, double atLeast,
                                                 const std::vector<qint64>& ranks) {
    std::optional<CommentIndex::Match> best;
    qint64 bestRank = 0;
    for (std::size_t i = 0; i < index.entries().size(); ++i) {
        const CommentIndex::Entry& entry = index.entries()[i];
        if (entry.removed || (limit && ranks[i] >= *limit) ||
            (!otherThan.isEmpty() && entry.resourceId == otherThan)) {
            continue;
        }
        const double closeness = ReviewForms::closeness(wanted, entry.bigrams);
        if (closeness > 0 && closeness >= atLeast &&
            (!best || closeness > best->closeness ||
             (closeness == best->closeness && ranks[i] < bestRank))) {
            best = CommentIndex::Match{&entry, closeness};
            bestRank = ranks[i];
        }
    }
    return best;
}

} // namespace

// On seeded random journals — comments drawn from a small vocabulary, queries that are edited
// copies of entries or new — the search that reads only the rarest postings finds the entry the
// whole scan finds whenever it is close enough, and nothing otherwise; also with entries taken
// out, a resource left out and only the first entries looked at (by the order they were added,
// or by ranks given in another order).
TEST(CommentIndex, TheBoundedSearchFindsWhatTheWholeScanFinds) {
    const ReviewCheck check;
    const ReviewForms& forms = check.forms();
    std::mt19937 random(20261219);
    const QStringList words = {
        QStringLiteral("第一章"), QStringLiteral("例题"),   QStringLiteral("讲得"),
        QStringLiteral("很透"),   QStringLiteral("习题"),   QStringLiteral("答案"),
        QStringLiteral("Python"), QStringLiteral("3.10"),   QStringLiteral("编译"),
        QStringLiteral("通过"),   QStringLiteral("缺少"),   QStringLiteral("jar"),
        QStringLiteral("目录"),   QStringLiteral("适合"),   QStringLiteral("入门"),
        QStringLiteral("同学"),   QStringLiteral("注释"),   QStringLiteral("详细"),
        QStringLiteral("接口"),   QStringLiteral("清楚"),   QStringLiteral("数据"),
        QStringLiteral("脚本"),   QStringLiteral("VS2019"), QStringLiteral("报错")};
    const auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const auto sentence = [&] {
        QString text;
        for (int n = pick(1, 9); n > 0; --n) {
            text += words.at(pick(0, int(words.size()) - 1)) + u' ';
        }
        return text;
    };
    int found = 0;
    for (int round = 0; round < 20; ++round) {
        CommentIndex index(forms);
        QStringList texts;
        std::vector<qint64> ranks;
        const bool ranked = round % 2 == 1;
        for (int i = pick(50, 400); i > 0; --i) {
            texts.append(sentence());
            const qint64 rank = ranked ? pick(0, 500) : qint64(ranks.size());
            if (index.add(texts.back(), QString::number(pick(0, 30)), {},
                          ranked ? std::optional<qint64>(rank) : std::nullopt)) {
                ranks.push_back(rank);
            }
        }
        for (int i = pick(0, 20); i > 0; --i) {
            index.remove(pick(0, int(index.entries().size()) - 1));
        }
        for (int query = 0; query < 100; ++query) {
            QString text = pick(0, 1) == 0 ? sentence() : texts.at(pick(0, int(texts.size()) - 1));
            if (pick(0, 1) == 0) {
                text += words.at(pick(0, int(words.size()) - 1)); // an edited copy
            }
            const Bigrams wanted = ReviewForms::bigrams(forms.canonical(text));
            const QString otherThan = pick(0, 3) == 0 ? QString::number(pick(0, 30)) : QString();
            const std::optional<qsizetype> limit =
                pick(0, 3) == 0 ? std::optional<qsizetype>(pick(0, int(texts.size())))
                                : std::nullopt;
            for (const double atLeast : {0.0, SameCommentCloseness, 0.3, 0.9, 1.0}) {
                const auto bounded = index.closest(wanted, otherThan, limit, atLeast);
                const auto scanned = closestByScan(index, wanted, otherThan, limit, atLeast, ranks);
                ASSERT_EQ(bounded.has_value(), scanned.has_value())
                    << text.toStdString() << " at " << atLeast;
                if (bounded) {
                    ++found;
                    EXPECT_EQ(bounded->entry, scanned->entry) << text.toStdString();
                    EXPECT_EQ(bounded->closeness, scanned->closeness);
                }
            }
        }
    }
    EXPECT_GT(found, 1000); // the queries do meet close entries
}
