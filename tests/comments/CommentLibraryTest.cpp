/*
 * Checks how a comment library is found, decoded, counted and picked from. The parameterised tests
 * run the same expectations over fixtures in several encodings, so decoding must not change the
 * result. The others write small files and separate three outcomes: a missing file counts as zero,
 * an empty one is a library without comments, and a file that can't be decoded or has no section
 * throws from every read. The last test covers where a library is looked for and created.
 */
#include "comments/CommentLibrary.h"
#include "comments/CommentLibraryError.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace quillora::comments;
using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name) {
    return QString::fromUtf8(QUILLORA_TEST_DATA "/fixtures/") + QString::fromUtf8(name);
}

// Every fixture holds the same library: "1星" with two comments, "2星" empty, "3星" missing,
// "4星" with one, an unrelated section, "5星" with a quoted value and one of 3000 characters;
// comment lines and blank lines between them.
QSet<QString> expectedComments(int stars) {
    switch (stars) {
    case 1:
        return {u"一星：不太好用"_s, u"一星：下载后打不开"_s};
    case 4:
        return {u"四星：资源不错"_s};
    case 5:
        // 4 + 2043 = 2047 characters: the value described as 3000 long is expected back cut to
        // that length.
        return {u"五星：非常好"_s, u"五星：带引号"_s, u"五星长评"_s + QString(2043, u'好')};
    default:
        return {};
    }
}

// gtest builds a new object for each test and parameter, so no test sees a library another one has
// used. The parameter is the name of the fixture file.
class CommentLibraryFixture : public ::testing::TestWithParam<const char*> {
protected:
    CommentLibrary library{fixture(GetParam())};
};

TEST_P(CommentLibraryFixture, CountsTheCommentsOfEachSection) {
    // The counts run from one star to five, so the entry for a star count is at `stars - 1`.
    EXPECT_EQ(library.countComments(), (CommentLibrary::Counts{2, 0, 0, 1, 3}));
}

TEST_P(CommentLibraryFixture, PicksOnlyAndEveryCommentOfTheSection) {
    RandomSource random(7);
    for (const int stars : {1, 4, 5}) {
        const QSet<QString> expected = expectedComments(stars);
        QSet<QString> picked;
        // The check inside the loop shows that nothing foreign is picked, the one after it that
        // nothing is left out. With three comments and even picks, the chance of missing one in 60
        // draws is about 3 × (2/3)^60, less than one in a billion.
        for (int i = 0; i < 60; ++i) {
            const QString comment = library.pickComment(stars, random);
            ASSERT_TRUE(expected.contains(comment))
                << stars << ": " << comment.left(40).toStdString();
            picked.insert(comment);
        }
        EXPECT_EQ(picked, expected) << stars;
    }
}

TEST_P(CommentLibraryFixture, EmptyOrMissingSectionIsAClearError) {
    RandomSource random(1);
    for (const int stars : {2, 3}) {
        // Written out instead of EXPECT_THROW because the message is compared too. Without the
        // ADD_FAILURE a pick that throws nothing would pass unnoticed.
        try {
            library.pickComment(stars, random);
            ADD_FAILURE() << stars << " picked from a section without comments";
        } catch (const CommentLibraryError& error) {
            EXPECT_EQ(error.message(), QDir::toNativeSeparators(library.path()) + u" 的【"_s +
                                           QString::number(stars) + u"星】中没有评论"_s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, CommentLibraryFixture,
                         ::testing::Values("library-utf8.ini", "library-utf8-bom.ini",
                                           "library-utf16le.ini", "library-gbk-crlf.ini"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names may hold only letters, digits and underscores, so
                             // `library-utf8-bom.ini` becomes `libraryutf8bomini`. The names must
                             // stay distinct after that.
                             std::string name = param.param;
                             std::erase_if(name, [](char c) { return c == '-' || c == '.'; });
                             return name;
                         });

TEST(CommentLibrary, MissingFileCountsZeroAndCannotBePicked) {
    const CommentLibrary library(u"/nonexistent/评论列表.ini"_s);
    RandomSource random(1);
    EXPECT_FALSE(library.isPresent());
    // Counting a missing file gives zeros, while picking from it throws: a count can be zero, but
    // there is no comment to return.
    EXPECT_EQ(library.countComments(), (CommentLibrary::Counts{}));
    EXPECT_THROW(library.pickComment(5, random), CommentLibraryError);
}

TEST(CommentLibrary, EachPickReadsTheFileAfresh) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"评论列表.ini"_s);
    // The QFile is closed when the lambda ends, so the new text is on disk before the next pick. A
    // failed ASSERT in here leaves only the lambda, not the test.
    const auto write = [&](const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    // Made before the file exists and kept through both writes. Had it stored the content at
    // construction or at the first pick, the second pick would still give the old comment.
    const CommentLibrary library(path);
    RandomSource random(3);

    write("[3星]\n1=旧评论\n");
    EXPECT_EQ(library.pickComment(3, random), u"旧评论"_s);
    write("[3星]\n1=新评论\n");
    EXPECT_EQ(library.pickComment(3, random), u"新评论"_s);
}

TEST(CommentLibrary, AValueOfBlanksOnlyIsNoComment) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"评论列表.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[4星]\n1=   \n2=\t\n3=\xe3\x80\x80\n4=\"\"\n5=好评\n5=  \n[2星]\n1= \n");
    file.close();
    const CommentLibrary library(path);
    // Keys 1 to 4 hold only blanks or an empty quoted value and don't count. Key 5 is listed twice
    // and counts twice: its second line is blank, but the key is read by its first value, `好评`.
    // Hence 2 for four stars, and 0 for two stars, where the only value is blank.
    EXPECT_EQ(library.countComments(), (CommentLibrary::Counts{0, 0, 0, 2, 0}));
    RandomSource random(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(library.pickComment(4, random), u"好评"_s); // "5" repeated: first value
    }
    EXPECT_THROW(library.pickComment(2, random), CommentLibraryError);
}

// Encodes without a byte-order mark, which QStringEncoder writes only when asked. Cases that need
// a mark put it in front themselves, so the same text serves with and without one.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding) {
    return QStringEncoder(encoding)(text);
}

// A file that exists but is no library is said, never read as an empty one; an empty or
// comment-only file is an empty library.
TEST(CommentLibrary, AFileThatCannotBeReadAsALibraryIsSaid) {
    const QString text = u"[5星]\n1=五星好评\n"_s;
    QByteArray allBytes;
    // Every byte value once, the null included.
    for (int i = 0; i < 256; ++i) {
        allBytes.append(static_cast<char>(i));
    }
    // Each case is the whole content of the file. Unmarked UTF-16 is caught by its nulls, since
    // `[` is stored as 5B 00. In the half-character case the 12 characters take 24 bytes; with 2
    // for the mark and 1 extra that is 27, an odd number that can't be split into pairs.
    const struct {
        const char* what;
        QByteArray bytes;
        QString reason; // empty: a library, with `fiveStars` comments of 5 stars
        qsizetype fiveStars;
    } cases[] = {
        {"binary data", "\x89PNG\r\n\x1a\n" + QByteArray(3, '\0') + "\rIHDR[5星]\n1=x\n" + allBytes,
         u"含有空字节"_s, 0},
        {"UTF-16 without its byte-order mark", utf16(text, QStringConverter::Utf16LE),
         u"含有空字节"_s, 0},
        {"UTF-16 with a mark, cut in half a character",
         "\xFF\xFE" + utf16(text, QStringConverter::Utf16LE) + "\x0A", u"不是有效的 UTF-16"_s, 0},
        {"marked UTF-8 that is not", "\xEF\xBB\xBF[5星]\n1=\xC3\x28\n", u"不是 UTF-8"_s, 0},
        {"neither UTF-8 nor GBK", "[5\xD0\xC7]\n1=\x81\x20\x81\x7F\n", u"既不是 UTF-8 也不是 GBK"_s,
         0},
        {"text without a section", "一条评论\n另一条评论\n", u"没有任何一节"_s, 0},
        {"an empty file", "", {}, 0},
        {"comments and blank lines only", "; 评论列表\r\n\r\n# 还没有评论\n  \n", {}, 0},
        {"sections without comments", "[5星]\n[其他]\n1=不算\n", {}, 0},
        {"GBK", "[5\xD0\xC7]\n1=\xBA\xC3\xC6\xC0\n", {}, 1},
        {"UTF-16BE with its mark", "\xFE\xFF" + utf16(text, QStringConverter::Utf16BE), {}, 1},
        {"UTF-16LE with its mark", "\xFF\xFE" + utf16(text, QStringConverter::Utf16LE), {}, 1},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), {}, 1},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"评论列表.ini"_s);
    RandomSource random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile file(path);
        // All cases share one path, so Truncate is needed: the rest of a longer earlier case would
        // otherwise stay behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const CommentLibrary library(path);
        // No reason means a readable library: its count is checked and the error checks below are
        // skipped.
        if (c.reason.isEmpty()) {
            EXPECT_EQ(library.countComments(), (CommentLibrary::Counts{0, 0, 0, 0, c.fiveStars}));
            continue;
        }
        try {
            // Must throw and not return zeros, or a damaged file would look like an empty library.
            library.countComments();
            ADD_FAILURE() << "counted";
        } catch (const CommentLibraryError& error) {
            EXPECT_EQ(error.kind(), CommentLibraryError::Kind::Unreadable);
            EXPECT_TRUE(error.message().startsWith(u"评论列表无法读取："_s +
                                                   QDir::toNativeSeparators(path)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.reason)) << error.message().toStdString();
        }
        // The other ways of reading must refuse the file as well, so a caller can't get around the
        // error by not counting first. Their results don't matter here, only the kind of error.
        for (const auto& read : std::initializer_list<std::function<void()>>{
                 [&] { library.pickComment(5, random); }, [&] { library.comments(5); },
                 [&] {
                     library.readSections();
                 }}) {
            try {
                read();
                ADD_FAILURE() << "read";
            } catch (const CommentLibraryError& error) {
                EXPECT_EQ(error.kind(), CommentLibraryError::Kind::Unreadable);
            }
        }
    }
}

TEST(CommentLibrary, RejectsStarCountsOutsideOneToFive) {
    const CommentLibrary library(fixture("library-utf8.ini"));
    RandomSource random(1);
    for (const int stars : {0, 6, -1}) {
        // A star count out of range is a mistake of the caller, so it throws a standard exception
        // and not a `CommentLibraryError`. The fixture exists and is readable, which leaves the
        // number as the only cause.
        EXPECT_THROW(library.pickComment(stars, random), std::invalid_argument) << stars;
    }
}

} // namespace

TEST(CommentLibraryLocation, TheFirstExistingCandidateOrWhereANewOneGoes) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config/评论列表.ini"));
    const QString beside = dir.filePath(QStringLiteral("bin/评论列表.ini"));
    EXPECT_EQ(CommentLibrary::locate({config, beside}), config); // neither: a new one goes here

    // `create` returns a value only when it fails, so an empty result is success. Only the second
    // candidate exists after this, and `locate` must prefer it to the first one, which doesn't.
    ASSERT_FALSE(CommentLibrary(beside).create("[5星]\n1=旧的\n").has_value());
    EXPECT_EQ(CommentLibrary::locate({config, beside}), beside);

    ASSERT_FALSE(CommentLibrary(config).create("[5星]\n1=新的\n").has_value()); // folder made
    // With both files present the order of the candidates decides.
    EXPECT_EQ(CommentLibrary::locate({config, beside}), config);
    // Never replaces a library.
    EXPECT_TRUE(CommentLibrary(config).create("[5星]\n1=覆盖\n").has_value());
    // The refused `create` must also leave the content alone: still one comment of five stars, and
    // still `新的`.
    EXPECT_EQ(CommentLibrary(config).countComments()[4], 1);
    EXPECT_EQ(CommentLibrary(config).pickComment(5), QStringLiteral("新的"));
}
