#include "comments/SpinSynonyms.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

using namespace quillora::comments;
using namespace Qt::StringLiterals;

namespace {

// Results of `runs` spins of one comment, with how often each came out.
QMap<QString, int> outcomes(const QString& comment, int runs, RandomSource& random) {
    const SynonymTable table = SynonymTable::builtIn();
    QMap<QString, int> seen;
    for (int i = 0; i < runs; ++i) {
        ++seen[spinSynonyms(comment, table, random)];
    }
    return seen;
}

QSet<QString> keys(const QMap<QString, int>& map) {
    const QList<QString> list = map.keys();
    return {list.begin(), list.end()};
}

class SpinSynonymsTest : public ::testing::Test {
protected:
    RandomSource random{2024};
};

// A comment that is one phrase becomes each other phrase of its group, never itself. (The two
// phrases that hold a shorter phrase of their group are the next test's.)
TEST_F(SpinSynonymsTest, OnePhraseBecomesEveryOtherPhraseOfItsGroup) {
    const SynonymTable table = SynonymTable::builtIn();
    for (const QString& group : table.groups()) {
        const QStringList members = group.split(u'|');
        for (const QString& phrase : members) {
            if (phrase == u"很有用处"_s || phrase == u"安装不上"_s) {
                continue;
            }
            QSet<QString> expected(members.begin(), members.end());
            expected.remove(phrase);
            EXPECT_EQ(keys(outcomes(phrase, 40 * int(members.size()), random)), expected)
                << phrase.toStdString();
        }
    }
}

TEST_F(SpinSynonymsTest, PhraseHoldingAShorterOneIsReplacedAroundTheRest) {
    const struct {
        QString comment;
        QSet<QString> expected;
    } cases[] = {
        // "很有用" goes first and leaves "处"; when it drew "很有用处" itself, that is replaced
        // in turn, which can bring back the input.
        {u"很有用处"_s,
         {u"很实用处"_s, u"很好用处"_s, u"非常实用处"_s, u"很有用处"_s, u"很有帮助处"_s,
          u"很不错处"_s}},
        {u"安装不上"_s, {u"安装不上"_s, u"安装不了"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(outcomes(c.comment, 600, random)), c.expected) << c.comment.toStdString();
    }
}

TEST_F(SpinSynonymsTest, DrawsTheOtherPhrasesEquallyOften) {
    const QMap<QString, int> seen = outcomes(u"谢谢分享"_s, 6000, random);
    ASSERT_EQ(seen.size(), 5);
    EXPECT_FALSE(seen.contains(u"谢谢分享"_s));
    for (auto it = seen.begin(); it != seen.end(); ++it) {
        EXPECT_NEAR(it.value(), 1200, 200) << it.key().toStdString();
    }
}

TEST_F(SpinSynonymsTest, EveryOccurrenceGetsTheSameDraw) {
    EXPECT_EQ(keys(outcomes(u"不过今天不过"_s, 100, random)),
              (QSet<QString>{u"但是今天但是"_s, u"可惜今天可惜"_s}));
}

// Presence is tested on the comment as given: "但是" put in for "不过" is replaced again only
// because the comment held "但是"; "可惜" put in is never replaced.
TEST_F(SpinSynonymsTest, PresenceIsTestedOnTheUnchangedComment) {
    EXPECT_EQ(keys(outcomes(u"不过但是"_s, 200, random)),
              (QSet<QString>{u"不过不过"_s, u"可惜可惜"_s, u"可惜不过"_s}));
}

TEST_F(SpinSynonymsTest, TrimsThenTurnsPunctuationChinese) {
    const struct {
        QString comment;
        QString expected;
    } cases[] = {
        {u"文件 , 下载"_s, u"文件，，，下载"_s},
        {u"下载完毕."_s, u"下载完毕。"_s},
        {u"a.b,c d"_s, u"a。b，c，d"_s},
        {u" \t\r\n文件 下载\r\n "_s, u"文件，下载"_s},
        {u"\x01文件\x1f"_s, u"文件"_s},
        {u"\u3000文件\x7f"_s, u"\u3000文件\x7f"_s}, // only codes 0 to 32 are trimmed
        {u"    "_s, QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spinSynonyms(c.comment, random), c.expected) << c.comment.toStdString();
    }
}

TEST_F(SpinSynonymsTest, GroupWithoutAnotherPhraseLeavesThePhrase) {
    const SynonymTable table(u"甲|甲\n乙|丙"_s);
    EXPECT_EQ(spinSynonyms(u"甲乙"_s, table, random), u"甲丙"_s);
}

} // namespace
