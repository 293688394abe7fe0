/*
 * Checks how INI text and files become ordered sections of keys: lexical rules, lookup by name,
 * the length limit on values and the accepted encodings. The lexical cases go through parseUtf8
 * and are flattened by dump, so one string comparison covers names, values and their order. The
 * other tests call the lookups, decode and read directly, since a flattened string would not show
 * which step went wrong.
 */
#include "comments/IniFile.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using quillora::comments::IniFile;
using namespace Qt::StringLiterals;

namespace {

// "[section] name=value name=value [section] ..." in file order.
QString dump(const IniFile& ini) {
    QStringList words;
    for (const IniFile::Section& section : ini.sections()) {
        words.append(u'[' + section.name + u']');
        for (const IniFile::Key& key : section.keys) {
            // Nothing is escaped: the value "a=b ; c" under k prints as k=a=b ; c, and a section
            // without keys prints as its brackets alone.
            words.append(key.name + u'=' + key.value);
        }
    }
    return words.join(u' ');
}

IniFile parseUtf8(const char* text) {
    return IniFile::parse(QByteArray(text));
}

struct LexicalCase {
    const char* what;
    const char* text;
    const char* expected;
};

// The expected strings are in dump's format. Quotes go only as a matching outer pair: "x y" loses
// them, a lone or unclosed quote stays, and "p"q" keeps its inner one.
const LexicalCase lexicalCases[] = {
    {"blanks around names and values", " [ 5星 ] \n  k \t=  好 评 \t\n", "[5星] k=好 评"},
    {"comment lines", "[s]\n;a=1\n#b=2\n   ; c=3\nd=4", "[s] d=4"},
    {"lines without equals sign", "[s]\njust text\nk=v", "[s] k=v"},
    {"keys before the first section", "k=v\n[s]\nj=w", "[s] j=w"},
    {"repeated names in file order", "[s]\nk=1\nk=2\n[s]\nk=3", "[s] k=1 k=2 [s] k=3"},
    {"equals and semicolon inside a value", "[s]\nk=a=b ; c", "[s] k=a=b ; c"},
    {"empty value", "[s]\nk=", "[s] k="},
    {"empty name", "[s]\n=v\n  = w", "[s]"},
    {"quotes around a value", "[s]\na=\"x y\"\nb='z'\nc=\"u\nd=\"\ne=\"\"\nf=\"p\"q\"",
     "[s] a=x y b=z c=\"u d=\" e= f=p\"q"},
    {"CR LF and CR line ends", "[s]\r\nk=v\r\rj=w\r\n", "[s] k=v j=w"},
    {"text after the closing bracket", "[s] ; note\nk=v", "[s] k=v"},
    {"opening bracket alone", "[s]\n[t\nk=v", "[s] k=v"},
    {"empty file", "", ""},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LexicalCase.
void PrintTo(const LexicalCase& c, std::ostream* os) {
    *os << c.what;
}

class IniFileLexical : public ::testing::TestWithParam<LexicalCase> {};

TEST_P(IniFileLexical, ReadsAsWindowsDoes) {
    const LexicalCase& c = GetParam();
    EXPECT_EQ(dump(parseUtf8(c.text)), QString::fromUtf8(c.expected)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Rules, IniFileLexical, ::testing::ValuesIn(lexicalCases));

TEST(IniFile, LooksUpNamesCaseInsensitivelyAndTakesTheFirst) {
    // The section names differ only in case, and the lookups stop at the first: key=4 is neither
    // listed nor returned. Within that section keyNames keeps both spellings, Key and key, while
    // value gives the first, 1.
    const IniFile ini = parseUtf8("[Sec]\nKey=1\nkey=2\nother=3\n[sec]\nkey=4\n");
    EXPECT_EQ(ini.keyNames(u"SEC"), (QStringList{u"Key"_s, u"key"_s, u"other"_s}));
    EXPECT_EQ(ini.value(u"sec", u"KEY"), u"1"_s);
    EXPECT_EQ(ini.value(u"sec", u"missing", u"fallback"_s), u"fallback"_s);
    EXPECT_TRUE(ini.keyNames(u"absent").isEmpty());
    EXPECT_EQ(ini.value(u"absent", u"key", u"fallback"_s), u"fallback"_s);
}

TEST(IniFile, CutsValuesAt2047Characters) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // The limit counts UTF-16 units, not bytes. 2046 letters and an emoji make 2048 units; a cut
    // at 2047 would split the surrogate pair, so the whole emoji goes. After 2045 letters it just
    // fits, and only the b is lost.
    const struct {
        QString value;
        QString expected;
    } cases[] = {
        {QString(2047, u'a'), QString(2047, u'a')},
        {QString(3000, u'好'), QString(2047, u'好')},
        {QString(2046, u'a') + emoji, QString(2046, u'a')},
        {QString(2045, u'a') + emoji + u'b', QString(2045, u'a') + emoji},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::parse((u"[s]\nk="_s + c.value).toUtf8());
        EXPECT_EQ(ini.value(u"s", u"k"), c.expected) << c.value.size();
    }
}

TEST(IniFile, DecodesEveryAcceptedEncoding) {
    const QString text = u"[5星]\nk=资源很好，谢谢"_s;
    const auto encoded = [&](QStringConverter::Encoding encoding, const QByteArray& mark) {
        // The encoder writes no byte order mark by default, so the mark passed in is the only one.
        QStringEncoder encoder(encoding);
        return mark + QByteArray(encoder.encode(text));
    };
    // The GBK bytes are spelled out because QStringConverter::Encoding has no GBK.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", encoded(QStringConverter::Utf8, {})},
        {"UTF-8 with BOM", encoded(QStringConverter::Utf8, "\xEF\xBB\xBF")},
        {"UTF-16 LE", encoded(QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 BE", encoded(QStringConverter::Utf16BE, "\xFE\xFF")},
        {"GBK",
         QByteArray("[5\xD0\xC7]\nk=\xD7\xCA\xD4\xB4\xBA\xDC\xBA\xC3\xA3\xAC\xD0\xBB\xD0\xBB")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IniFile::decode(c.bytes), text) << c.what;
        EXPECT_EQ(IniFile::parse(c.bytes).value(u"5星", u"k"), u"资源很好，谢谢"_s) << c.what;
    }
}

TEST(IniFile, UnreadableFileReadsAsEmpty) {
    EXPECT_TRUE(IniFile::read(u"/nonexistent/评论列表.ini"_s).sections().isEmpty());
    // The test data path is a directory, so it exists but cannot be read as a file.
    EXPECT_TRUE(IniFile::read(QString::fromUtf8(QUILLORA_TEST_DATA)).sections().isEmpty());
}

} // namespace
