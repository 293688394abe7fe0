// The generator keeps what the pre-check found of each library comment between rows; these
// tests hold it to the picks of a generator that judges every candidate afresh for every row.
#include "comments/CommentIndex.h"
#include "comments/RandomSource.h"
#include "comments/ReviewCheck.h"
#include "core/batch/RowGeneration.h"
#include "core/batch/UngeneratedReason.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace quillora;
using core::RowGeneration;
using core::UngeneratedCause;

namespace {

// A comment is put together from one entry of each of these three lists. With eight entries apiece
// there are 8 × 8 × 8 = 512 texts, so one run meets both fresh comments and chance repeats.
const QStringList Subjects = {u"第一章的例子"_qs, u"附带的脚本"_qs, u"示例工程"_qs,
                              u"配套的数据集"_qs, u"接口文档"_qs,   u"安装说明"_qs,
                              u"习题答案"_qs,     u"源码注释"_qs};
const QStringList Verdicts = {u"讲得很清楚"_qs,   u"可以直接运行"_qs, u"比官方的更全"_qs,
                              u"少了两处说明"_qs, u"对初学者友好"_qs, u"写得比较细"_qs,
                              u"有一处小错误"_qs, u"排版很整齐"_qs};
const QStringList Uses = {u"毕业设计用上了"_qs, u"期末复习够用"_qs, u"做课设省了时间"_qs,
                          u"面试前看了一遍"_qs, u"项目里参考了"_qs, u"自学时很有用"_qs};
// Only four texts, drawn again and again for the library, the rows' own comments and the threads,
// so exact duplicates turn up within a section and between sections.
const QStringList Stock = {u"感谢分享"_qs, u"好资源，谢谢"_qs, u"不错不错不错"_qs,
                           u"加我QQ 12345678"_qs};

// Seeded data for one run: a library, a journal, the batch's rows and their threads, and the
// journal's changes while the run goes.
struct Scenario {
    // UTF-8 text of the library file. It is kept here and written to disk by the test, since
    // scenario() only passes the path on.
    QByteArray library;
    std::vector<std::pair<QString, QString>> journal; // comment, resource
    // What the generator is told of the whole batch at its start. Entry i is the same row as entry
    // i of toFill, which is handed over one row at a time.
    QList<core::BatchEntry> rows;
    std::vector<core::RowToFill> toFill;
    std::map<int, std::pair<QString, QString>> addedBefore; // row → comment, resource
    // The value is a position in `journal` above, not the number the index gave that entry; run()
    // translates it.
    std::map<int, int> removedBefore;                       // row → journal entry
    RowGeneration how;
};

// The list must not be empty: the position drawn is used as an index straight away.
QString pick(const QStringList& parts, comments::RandomSource& random) {
    return parts[random.position(parts.size())];
}

QString composed(comments::RandomSource& random) {
    return pick(Subjects, random) + pick(Verdicts, random) + u'，' + pick(Uses, random);
}

// Everything comes from one random source, so the order of the draws is part of the data: a draw
// added or taken out changes all that follows it for the same seed.
Scenario scenario(comments::RandomSource::Engine::result_type seed, const QString& libraryPath) {
    comments::RandomSource random(seed);
    Scenario s;
    const int rowCount = 80 + int(random.position(120));
    std::vector<QString> resources;
    for (int i = 0; i < rowCount; ++i) {
        // Some rows without a resource, some under the resource of a row before them.
        const qsizetype draw = random.position(12);
        // Row 5 with a draw of 2 takes the resource of one of rows 0 to 4, which may itself be
        // empty. Row 0 has no row before it, so a draw of 1 or 2 gives it "r0".
        resources.push_back(draw == 0           ? QString()
                            : draw < 3 && i > 0 ? resources[random.position(i)]
                                                : QStringLiteral("r%1").arg(i));
    }
    // One time in four no resource, two in four that of a row, so that journal entries and rows
    // meet on the same resource, and otherwise a "j" name, which no row has.
    const auto someResource = [&]() -> QString {
        switch (random.position(4)) {
        case 0:
            return {};
        case 1:
        case 2:
            return resources[random.position(qsizetype(resources.size()))];
        default:
            return QStringLiteral("j%1").arg(random.position(40));
        }
    };
    // Between 0 and 59 entries. An empty journal is a case of its own, and the draws from it
    // further down are guarded for that reason.
    for (int i = int(random.position(60)); i > 0; --i) {
        s.journal.emplace_back(composed(random), someResource());
    }
    QStringList written; // library comments so far, for near-copies
    // The heading is written even when the count drawn is 0, which leaves a section without
    // comments.
    for (int stars = 1; stars <= 5; ++stars) {
        s.library += QStringLiteral("[%1星]\n").arg(stars).toUtf8();
        for (int i = int(random.position(40)); i > 0; --i) {
            QString text;
            // Of six draws one gives a stock text, one a near-copy from the library, one a
            // near-copy from the journal and three a new text with a page number.
            switch (random.position(6)) {
            case 0:
                text = pick(Stock, random);
                break;
            case 1:
                // The list spans the sections already written, so a four-star comment may nearly
                // repeat a one-star one. A copy can be copied again and then ends in two marks.
                text = written.isEmpty() ? composed(random)
                                         : written[random.position(written.size())] + u'！';
                break;
            case 2:
                // A near-copy of an earlier comment of the member's.
                text = s.journal.empty()
                           ? composed(random)
                           : s.journal[random.position(qsizetype(s.journal.size()))].first + u'。';
                break;
            default:
                text = composed(random) + QStringLiteral("，第%1页").arg(random.position(9));
                break;
            }
            // Appended before the line is written, so the size is the entry's number: the first is
            // 1, and the count runs on from section to section.
            written.append(text);
            s.library += QStringLiteral("%1=%2\n").arg(written.size()).arg(text).toUtf8();
        }
    }
    for (int i = 0; i < rowCount; ++i) {
        core::BatchEntry row;
        row.resourceId = resources[std::size_t(i)];
        // Some titles say what a comment may say: a comment copying them fails for that row.
        row.name = random.position(6) == 0 ? pick(Subjects, random) + pick(Verdicts, random)
                                           : QStringLiteral("资源 %1").arg(i);
        if (random.position(10) == 0) {
            row.comment = random.position(2) ? composed(random) : pick(Stock, random);
        }
        if (random.position(5) == 0) {
            row.rating = 1 + int(random.position(5));
        }
        // Two rows in three have no thread at all, which is not the same to the generator as an
        // empty one.
        std::optional<QStringList> thread;
        if (random.position(3) == 0) {
            thread = QStringList{composed(random), pick(Stock, random)};
        }
        s.toFill.push_back(
            {row.resourceId, row.name, row.comment, row.rating, int(random.position(6)), thread});
        s.rows.append(row);
    }
    // Up to four additions. Two that draw the same row leave only the later one, as the map holds
    // one per row.
    for (int i = int(random.position(5)); i > 0; --i) {
        const QString text =
            written.isEmpty() ? composed(random) : written[random.position(written.size())] + u'～';
        s.addedBefore[int(random.position(rowCount))] = {text, someResource()};
    }
    // An empty journal offers no position to draw. The same entry may be drawn for two different
    // rows.
    if (!s.journal.empty()) {
        for (int i = int(random.position(8)); i > 0; --i) {
            s.removedBefore[int(random.position(rowCount))] =
                int(random.position(qsizetype(s.journal.size())));
        }
    }
    s.how.comments = random.position(2) ? RowGeneration::Comments::Library
                                        : RowGeneration::Comments::CopyAndSpin;
    s.how.rating = random.position(2) ? RowGeneration::Rating::RandomThreeToFive
                                      : RowGeneration::Rating::FromScore;
    s.how.overwrite = random.position(3) == 0;
    s.how.libraryPath = libraryPath;
    return s;
}

// Both modes must start alike, so each call builds its own journal and random source and leaves
// the scenario untouched. The source runs on from row to row: one draw more in either mode would
// shift the picks of the rows after it.
std::vector<core::GeneratedRow> run(const Scenario& s, bool keepVerdicts) {
    const comments::ReviewCheck check;
    comments::CommentIndex journal(check.forms());
    // Parallel to s.journal. An entry for which add() gave no number keeps its place as an empty
    // value, so later positions still fit.
    std::vector<std::optional<int>> numbers;
    for (const auto& [text, resource] : s.journal) {
        numbers.push_back(journal.add(text, resource, QStringLiteral("旧资源")));
    }
    comments::RandomSource random(99);
    core::RowGenerator generator(s.how, check, random, &journal, s.rows);
    if (!keepVerdicts) {
        generator.judgeEveryCandidateAfresh();
    }
    std::vector<core::GeneratedRow> made;
    for (int row = 0; row < int(s.toFill.size()); ++row) {
        // Changes come before the row is generated, the addition first. A verdict kept from
        // earlier rows must take them into account from this row on.
        if (const auto added = s.addedBefore.find(row); added != s.addedBefore.end()) {
            journal.add(added->second.first, added->second.second, QStringLiteral("新资源"));
        }
        if (const auto removed = s.removedBefore.find(row);
            removed != s.removedBefore.end() && numbers[std::size_t(removed->second)]) {
            journal.remove(*numbers[std::size_t(removed->second)]);
        }
        made.push_back(generator.generate(s.toFill[std::size_t(row)]));
    }
    return made;
}

// Same library, rows, journal and seed: the same comment for each row, the same rows left empty
// with the same reasons, whether the verdicts are kept between rows or not.
TEST(KeptVerdicts, PickWhatJudgingEveryCandidateAfreshPicks) {
    QTemporaryDir files;
    const QString library = files.filePath(QStringLiteral("library.ini"));
    std::map<UngeneratedCause, int> causes;
    int picked = 0;
    for (comments::RandomSource::Engine::result_type seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Scenario s = scenario(seed, library);
        QFile file(library);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(s.library);
        // Closed before either run, as text still in the file's buffer would be missing from what
        // the generators read.
        file.close();
        const std::vector<core::GeneratedRow> afresh = run(s, false);
        const std::vector<core::GeneratedRow> kept = run(s, true);
        ASSERT_EQ(kept.size(), afresh.size());
        for (std::size_t row = 0; row < kept.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(kept[row].comment, afresh[row].comment);
            EXPECT_EQ(kept[row].rating, afresh[row].rating);
            EXPECT_EQ(kept[row].ungenerated, afresh[row].ungenerated);
            // Counted on one side only, since the other has just been compared with it. Forty
            // seeds of at least 80 rows make 3200 rows or more, of which over 500 must get a
            // comment.
            picked += afresh[row].comment.has_value();
            for (const core::UngeneratedReason& reason : afresh[row].ungenerated) {
                ++causes[reason.cause];
            }
        }
    }
    // The data reach every way a library is found wanting.
    EXPECT_GT(picked, 500);
    // A cause that never came up is created here with 0 and fails the check. Without these checks
    // the two modes could agree merely because the data were too easy.
    EXPECT_GT(causes[UngeneratedCause::SectionUsedUp], 0);
    EXPECT_GT(causes[UngeneratedCause::SectionFails], 0);
    EXPECT_GT(causes[UngeneratedCause::SectionEmpty], 0);
}

} // namespace
