/*
 * Checks what a row generator hands back for a single row: a comment with no reasons, or no
 * comment with the reasons in order. The generator tests write a small library into a temporary
 * folder where they need one, build a generator without a journal and ask it for one row. Tables
 * of cases vary the source, the library and the comments already in the batch. The last test needs
 * no generator: it goes through the table of causes and checks their keys and the sentences made
 * from them.
 */
#include "core/batch/RowGeneration.h"

#include "comments/RandomSource.h"
#include "core/batch/BatchList.h"
#include "core/batch/UngeneratedReason.h"
#include "tests/support/SoundComments.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace quillora;
using core::RowGeneration;
using core::UngeneratedCause;
using core::UngeneratedReason;

namespace {

using Reasons = QList<UngeneratedReason>;

// Every way a row's comment stays empty, and the reasons it then gives.
TEST(RowGeneration, ARowLeftEmptySaysWhyForEachWayItCanStayEmpty) {
    QTemporaryDir files;
    const QString library = files.filePath(QStringLiteral("library.ini"));
    // This file is never created, so the path is set but leads nowhere, unlike the empty path of
    // the cases without a library.
    const QString missing = files.filePath(QStringLiteral("missing.ini"));
    const QString sound = quillora::testing::soundComment(1);
    struct Case {
        const char* name;
        RowGeneration::Comments source;
        QString libraryPath;
        QByteArray libraryText; // written when the path is the library's
        // No value stands for a link that names no resource, an empty list for a resource nobody
        // has commented on. They give different reasons when comments are copied.
        std::optional<QStringList> thread;
        QStringList otherRows; // comments the batch holds already
        // The order counts: the reason of the thread comes first, that of the library after it.
        // The number is a count of comments for failed copies and the stars of the section for the
        // library's sections.
        Reasons expected;
    };
    // The rating is fixed at 5, so only the five-star section matters: a sound comment under [3星]
    // or [4星] still gives SectionEmpty with 5. Two failing thread comments give SpunCopiesFail
    // with 2. The last two cases differ in what remains once the sound comment is taken by another
    // row: nothing gives SectionUsedUp, while two unused comments that fail give SectionFails.
    const Case cases[] = {
        {"a link that names no resource",
         RowGeneration::Comments::CopyAndSpin,
         {},
         {},
         std::nullopt,
         {},
         Reasons{{UngeneratedCause::NoResource}, {UngeneratedCause::NoLibrary}}},
        {"a resource without comments",
         RowGeneration::Comments::CopyAndSpin,
         {},
         {},
         QStringList{},
         {},
         Reasons{{UngeneratedCause::NoThreadComments}, {UngeneratedCause::NoLibrary}}},
        {"only markup in its comments",
         RowGeneration::Comments::CopyAndSpin,
         missing,
         {},
         QStringList{QStringLiteral("<br>")},
         {},
         Reasons{{UngeneratedCause::NoThreadComments},
                 {UngeneratedCause::LibraryMissing, 0, QDir::toNativeSeparators(missing)}}},
        {"copies that all fail",
         RowGeneration::Comments::CopyAndSpin,
         {},
         {},
         QStringList{QStringLiteral("好资源"), QStringLiteral("感谢分享！")},
         {},
         Reasons{{UngeneratedCause::SpunCopiesFail, 2}, {UngeneratedCause::NoLibrary}}},
        {"copies failing, the library's section empty",
         RowGeneration::Comments::CopyAndSpin,
         library,
         "[3星]\n1=" + sound.toUtf8() + "\n",
         QStringList{QStringLiteral("好资源")},
         {},
         Reasons{{UngeneratedCause::SpunCopiesFail, 1}, {UngeneratedCause::SectionEmpty, 5}}},
        {"no library",
         RowGeneration::Comments::Library,
         {},
         {},
         QStringList{},
         {},
         Reasons{{UngeneratedCause::NoLibrary}}},
        {"a missing library",
         RowGeneration::Comments::Library,
         missing,
         {},
         QStringList{},
         {},
         Reasons{{UngeneratedCause::LibraryMissing, 0, QDir::toNativeSeparators(missing)}}},
        {"an empty section",
         RowGeneration::Comments::Library,
         library,
         "[4星]\n1=" + sound.toUtf8() + "\n",
         QStringList{},
         {},
         Reasons{{UngeneratedCause::SectionEmpty, 5}}},
        {"a section used up",
         RowGeneration::Comments::Library,
         library,
         "[5星]\n1=" + sound.toUtf8() + "\n",
         QStringList{},
         {sound},
         Reasons{{UngeneratedCause::SectionUsedUp, 5}}},
        {"a section whose unused comments fail",
         RowGeneration::Comments::Library,
         library,
         "[5星]\n1=" + sound.toUtf8() + "\n2=好\n3=感谢分享\n",
         QStringList{},
         {sound},
         Reasons{{UngeneratedCause::SectionFails, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves no library from the case before; the file exists only for cases that name it.
        QFile::remove(library);
        if (c.libraryPath == library) {
            // The file lives only in this block, so it is closed and its text written out before
            // the generator is built.
            QFile file(library);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.libraryText);
        }
        core::BatchList list;
        QList<core::BatchEntry> rows;
        for (const QString& comment : c.otherRows) {
            core::BatchEntry row;
            row.comment = comment;
            // Another resource than the row's own 101: a comment counts as used wherever in the
            // batch it stands.
            row.resourceId = QStringLiteral("900");
            rows.append(row);
        }
        comments::RandomSource random(5);
        RowGeneration how;
        how.comments = c.source;
        how.rating = RowGeneration::Rating::Fixed;
        how.fixedRating = 5;
        how.libraryPath = c.libraryPath;
        // With no journal, the rows passed here are the only comments already taken. The batch
        // list serves just to supply the check.
        core::RowGenerator generator(how, list.reviewCheck(), random, nullptr, rows);
        // The row has an id even in the case of a link without a resource; it is the absent thread
        // that leads to that reason. Its own comment is empty and its rating 0, so both are left
        // to the generator.
        const core::GeneratedRow made =
            generator.generate({QStringLiteral("101"), QStringLiteral("资源"), {}, 0, 5, c.thread});
        EXPECT_EQ(made.comment, std::nullopt) << made.comment.value_or(QString()).toStdString();
        EXPECT_EQ(made.ungenerated, c.expected)
            << core::ungeneratedWords(made.ungenerated).toStdString();
        EXPECT_EQ(made.rating, 5); // the rating is made all the same
    }
}

// A comment made says nothing of why another could not be: the library standing in for a
// resource without comments leaves no reason behind.
TEST(RowGeneration, ACommentMadeLeavesNoReason) {
    QTemporaryDir files;
    const QString library = files.filePath(QStringLiteral("library.ini"));
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[5星]\n1=" + quillora::testing::soundComment(2).toUtf8() + "\n");
    // Unlike in the test above, the file object lives to the end of the test, so it must be closed
    // by hand before the library is read.
    file.close();
    core::BatchList list;
    comments::RandomSource random(5);
    // The rating setting keeps its default, which has to lead to five stars for this row, as no
    // other section is written.
    RowGeneration how;
    how.comments = RowGeneration::Comments::CopyAndSpin;
    how.libraryPath = library;
    core::RowGenerator generator(how, list.reviewCheck(), random, nullptr, {});
    const core::GeneratedRow made =
        generator.generate({QStringLiteral("101"), QStringLiteral("资源"), {}, 0, 5, {}});
    // The section has one entry, so the seed has no say. The text must come back unchanged: a
    // library comment is not reworded even when copying is the chosen source.
    EXPECT_EQ(made.comment, quillora::testing::soundComment(2));
    EXPECT_TRUE(made.ungenerated.isEmpty());
}

// A candidate in doubt (it names nothing of the resource) is a warning, not a failure: it is
// taken when no candidate passes, never before one that does.
TEST(RowGeneration, ACommentInDoubtIsTakenOnlyWhenNoneOtherPasses) {
    const QString doubtful = QStringLiteral("资源和描述一致，结构清晰，节省了不少查资料的时间。");
    const QString sound = quillora::testing::soundComment(2);
    struct Case {
        const char* name;
        QStringList section;
        QString expected;
    };
    // In the first case the other candidate fails outright, so the doubtful one is the best there
    // is. In the second the sound comment stands between two doubtful ones, so taking simply the
    // first or the last entry would be caught.
    const Case cases[] = {
        {"only one in doubt", {doubtful, QStringLiteral("好")}, doubtful},
        {"one passes beside it", {doubtful, sound, doubtful + QStringLiteral("！")}, sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir files;
        const QString library = files.filePath(QStringLiteral("library.ini"));
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[5星]\n");
        // Entries are numbered from 1: the second case writes 1=, 2= and 3=, with the sound
        // comment as number 2.
        for (qsizetype i = 0; i < c.section.size(); ++i) {
            file.write(QByteArray::number(i + 1) + '=' + c.section[i].toUtf8() + '\n');
        }
        file.close();
        core::BatchList list;
        // Source and generator are new for each seed, so a comment picked under one seed is not
        // used up for the next.
        for (const int seed : {1, 2, 3, 4, 5}) { // whatever order the candidates come in
            comments::RandomSource random(seed);
            RowGeneration how;
            how.comments = RowGeneration::Comments::Library;
            how.rating = RowGeneration::Rating::Fixed;
            how.fixedRating = 5;
            how.libraryPath = library;
            core::RowGenerator generator(how, list.reviewCheck(), random, nullptr, {});
            const core::GeneratedRow made =
                generator.generate({QStringLiteral("101"), QStringLiteral("资源"), {}, 0, 5, {}});
            EXPECT_EQ(made.comment, c.expected) << seed;
        }
    }
}

// Each cause has a key of its own, plain ASCII, read back as the same cause, and words for the
// window and the command line that name what the reason carries.
TEST(RowGeneration, EachCauseHasAStableKeyAndWords) {
    // Gathers the keys over the whole loop, so that two causes sharing a key are noticed at the
    // second.
    QSet<QString> keys;
    for (const core::UngeneratedCauseInfo& info : core::ungeneratedCauses()) {
        const QString key = info.key.toString();
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(key.isEmpty());
        for (const QChar c : key) {
            // A capital, digit, space or underscore fails here.
            EXPECT_TRUE(c.isLower() || c == u'-') << key.toStdString();
        }
        // Must come before the insertion, or each key would find itself.
        EXPECT_FALSE(keys.contains(key));
        keys.insert(key);
        EXPECT_EQ(core::ungeneratedCauseFromKey(key), info.cause);
        // Compares addresses: the lookup has to return the entry of the table itself. This works
        // only while the loop takes `info` by reference, as a copy would have an address of its
        // own.
        EXPECT_EQ(&core::ungeneratedCauseInfo(info.cause), &info);
        EXPECT_FALSE(info.words.isEmpty());
        EXPECT_NE(*info.line, '\0');
        // Both wordings must have the same places to fill in; otherwise the window or the command
        // line would leave out a number or name that the other one shows.
        EXPECT_EQ(info.words.contains(u"%1"), QByteArrayView(info.line).contains("%1"));
        EXPECT_EQ(info.words.contains(u"%2"), QByteArrayView(info.line).contains("%2"));
    }
    // A key that is not in the table gives no value, not some default cause.
    EXPECT_EQ(core::ungeneratedCauseFromKey(u"unknown-cause"), std::nullopt);

    // The library's reason after the source's says the library could not stand in.
    EXPECT_EQ(
        core::ungeneratedWords(
            {{UngeneratedCause::SpunCopiesFail, 3}, {UngeneratedCause::SectionUsedUp, 4}}),
        QStringLiteral("这份资源已有的 3 条评论改写后都通不过预检（过于空泛或与已有评论重复）"
                       "；评论库也不能代替：评论库中“4星”一节的评论都已用过，再用就是重复评论"));
    // Standing alone, the library's reason comes without the words that join it to a reason before
    // it. The path appears as given, and the 0 beside it does not show.
    EXPECT_EQ(
        core::ungeneratedWords({{UngeneratedCause::LibraryMissing, 0, u"D:\\评论列表.ini"_qs}}),
        QStringLiteral("找不到评论库 D:\\评论列表.ini"));
}

} // namespace
