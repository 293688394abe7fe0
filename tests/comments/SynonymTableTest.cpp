/*
 * Checks the synonym table in two ways: the built-in text against fixed figures and rules on its
 * groups, and a small table that shows how text is split into groups and phrases.
 */
#include "comments/SynonymTable.h"
#include "platform/LegacyText.h"

#include <QSet>

#include <gtest/gtest.h>

using quillora::comments::SynonymTable;
using namespace Qt::StringLiterals;

namespace {

TEST(SynonymTable, BuiltInTableHasItsKnownFigures) {
    const QString text = SynonymTable::builtInText();
    const SynonymTable table(text);

    ASSERT_EQ(table.groups().size(), 63);
    EXPECT_EQ(table.phrases().size(), 171);
    // The set drops duplicates, so an equal count means no phrase occurs twice.
    EXPECT_EQ(QSet<QString>(table.phrases().begin(), table.phrases().end()).size(), 171);
    EXPECT_EQ(text, table.groups().join(u'\n')); // no BOM, no CR, no final line break
    EXPECT_EQ(table.groups().front(), u"不过|但是|可惜"_s);
    EXPECT_EQ(table.groups()[2], u"很实用|很好用|非常实用|很有用|很有帮助|很有用处|很不错"_s);
    EXPECT_EQ(table.groups().back(), u"……|！！！|~~~"_s);

    // The table as the Windows tool stored it: GBK, lines separated by CR LF.
    const std::optional<QByteArray> stored =
        quillora::platform::encodeLegacy("GBK", table.groups().join(u"\r\n"));
    // Stops here if the text cannot be encoded, as the next line dereferences the optional.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 1426);
}

TEST(SynonymTable, EveryPhraseBelongsToItsOwnGroupOnly) {
    const SynonymTable table = SynonymTable::builtIn();
    for (const QString& group : table.groups()) {
        const QStringList members = group.split(u'|');
        EXPECT_GE(members.size(), 2) << group.toStdString();
        EXPECT_LE(members.size(), 7) << group.toStdString();
        EXPECT_FALSE(group.contains(u' ') || group.contains(u'"')) << group.toStdString();
        for (const QString& phrase : members) {
            EXPECT_FALSE(phrase.isEmpty()) << group.toStdString();
            for (const QString& other : table.groups()) {
                // Compared by address, not by text, so a group entered twice would still be
                // caught.
                if (&other != &group) {
                    // This searches the other group's whole text, so a phrase inside a longer one
                    // fails too. Within its own group that is allowed, as with 很有用 and 很有用处.
                    EXPECT_FALSE(other.contains(phrase))
                        << phrase.toStdString() << " also in " << other.toStdString();
                }
            }
        }
    }
}

TEST(SynonymTable, SplitsGroupsAtAnyLineBreakAndPhrasesAtBars) {
    // The blank line makes no group. 丙||丁 stays as written in groups, but its empty phrase appears
    // in neither phrases nor members.
    const SynonymTable table(u"甲|乙\r\n丙||丁\n\n戊|己"_s);
    EXPECT_EQ(table.groups(), (QStringList{u"甲|乙"_s, u"丙||丁"_s, u"戊|己"_s}));
    EXPECT_EQ(table.phrases(), (QStringList{u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s, u"戊"_s, u"己"_s}));
    EXPECT_EQ(table.members(),
              (QList<QStringList>{{u"甲"_s, u"乙"_s}, {u"丙"_s, u"丁"_s}, {u"戊"_s, u"己"_s}}));
}

} // namespace
