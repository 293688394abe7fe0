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

// A comment that is one phrase becomes each other phrase of its group, never itself.
TEST_F(SpinSynonymsTest, OnePhraseBecomesEveryOtherPhraseOfItsGroup) {
    const SynonymTable table = SynonymTable::builtIn();
    for (const QStringList& members : table.members()) {
        for (const QString& phrase : members) {
            QSet<QString> expected(members.begin(), members.end());
            expected.remove(phrase);
            EXPECT_EQ(keys(outcomes(phrase, 40 * int(members.size()), random)), expected)
                << phrase.toStdString();
        }
    }
}

// At each position the longest phrase of the table is replaced: the built-in table's only
// phrases inside longer ones are "很有用" in "很有用处" and "装不上" in "安装不上".
TEST_F(SpinSynonymsTest, ReplacesTheLongestPhraseAtEachPosition) {
    const struct {
        QString comment;
        QSet<QString> expected;
    } cases[] = {
        {u"很有用处"_s,
         {u"很实用"_s, u"很好用"_s, u"非常实用"_s, u"很有用"_s, u"很有帮助"_s, u"很不错"_s}},
        {u"安装不上"_s, {u"装不上"_s, u"装不了"_s}},
        {u"好像安装不上"_s, {u"貌似装不上"_s, u"貌似装不了"_s}},
        // The shorter phrase alone is still replaced, with a draw of its own.
        {u"装不上，安装不上"_s,
         {u"安装不上，装不上"_s, u"安装不上，装不了"_s, u"装不了，装不上"_s, u"装不了，装不了"_s}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keys(outcomes(c.comment, 400, random)), c.expected) << c.comment.toStdString();
    }
}

// Tables whose groups have two phrases each, so that every spin has one result.
TEST_F(SpinSynonymsTest, MatchesLeftToRightAndNeverReadsAReplacementAgain) {
    const struct {
        QString table;
        QString comment;
        QString expected;
    } cases[] = {
        {u"甲乙|丙\n甲|丁"_s, u"甲乙甲"_s, u"丙丁"_s},
        {u"甲|丁\n甲乙|丙"_s, u"甲乙甲"_s, u"丙丁"_s}, // table order does not matter
        // "甲乙" starts first, so "乙丙" is not seen; "丙" put in is not replaced again.
        {u"甲乙|丙\n乙丙|戊"_s, u"甲乙丙"_s, u"丙甲乙"_s},
        {u"乙|甲乙\n甲|乙"_s, u"甲乙乙乙"_s, u"乙甲乙甲乙"_s},
        // A longer phrase without another one in its group is kept whole.
        {u"甲乙|甲乙\n甲|丁"_s, u"甲乙甲"_s, u"甲乙丁"_s},
        // A phrase in two groups takes the first that holds another phrase.
        {u"甲|甲\n甲|丁\n甲|戊"_s, u"甲"_s, u"丁"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spinSynonyms(c.comment, SynonymTable(c.table), random), c.expected)
            << c.table.toStdString() << " / " << c.comment.toStdString();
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

// "但是" put in for "不过" is not replaced again; the comment's own "但是" draws for itself.
TEST_F(SpinSynonymsTest, AReplacementIsNeverReplacedAgain) {
    EXPECT_EQ(keys(outcomes(u"不过但是"_s, 200, random)),
              (QSet<QString>{u"但是不过"_s, u"但是可惜"_s, u"可惜不过"_s, u"可惜可惜"_s}));
}

// Only sentence punctuation between Chinese text turns Chinese; numbers, versions, Latin words
// and code keep their marks and blanks.
TEST_F(SpinSynonymsTest, TrimsThenTurnsPunctuationChinese) {
    const struct {
        QString comment;
        QString expected;
    } cases[] = {
        {u"文件 , 下载"_s, u"文件，下载"_s},
        {u"下载完毕."_s, u"下载完毕。"_s},
        {u"a.b,c d"_s, u"a.b,c d"_s},
        {u"Python 3.8 下运行正常，换成 3.10 要先升级 numpy。"_s,
         u"Python 3.8 下运行正常，换成 3.10 要先升级 numpy。"_s},
        {u"Spring Boot 入门合适"_s, u"Spring Boot 入门合适"_s},
        {u"README.md 里少了一步,照着做就行."_s, u"README.md 里少了一步，照着做就行。"_s},
        {u"文件下载 速度快"_s, u"文件下载，速度快"_s},
        {u"支持 Linux, 不支持 Windows"_s, u"支持 Linux，不支持 Windows"_s},
        {u"等了好久..."_s, u"等了好久……"_s},
        {u"第 3.5 节"_s, u"第 3.5 节"_s},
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
