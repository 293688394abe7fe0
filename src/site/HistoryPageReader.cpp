/*
 * Turns the HTML of one history page into entries and, if present, the pager's counts.
 * readHistoryPage() walks the entry blocks, lets readBlock() interpret each, and gathers the text
 * between them to search for the pager. Blocks without a recognised title or status are skipped,
 * but a page that can't be searched to its end throws, so a partial read isn't taken for a
 * complete one.
 */
#include "site/HistoryPageReader.h"

#include "site/HtmlText.h"
#include "site/SiteError.h"
#include "site/SitePatterns.h"
#include "site/SiteText.h"

namespace quillora::site {

namespace {

// The first match of `pattern` in `text`; throws when the search ended on the pattern's match
// limit instead of an answer.
QRegularExpressionMatch firstMatch(const QRegularExpression& pattern, QStringView text) {
    QRegularExpressionMatch match = pattern.match(text);
    if (!match.isValid()) {
        throw PageReadError(SiteText::tr("页面太复杂，超出了正则表达式的匹配上限"));
    }
    return match;
}

// Characters of code 32 and below removed from both ends.
QString trimControlAndBlank(QStringView text) {
    // A text of blanks alone ends with begin equal to end and gives an empty string. A no-break
    // space (code 160) is kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= 32) {
        --end;
    }
    return text.sliced(begin, end - begin).toString();
}

// Gives no entry when the title or a known status is missing. A missing type is tolerated and
// leaves that field empty.
std::optional<DownloadEntry> readBlock(const QRegularExpressionMatch& block) {
    DownloadEntry entry;
    const QStringView head = block.capturedView(1);
    if (const auto type = firstMatch(SitePatterns::entryType(), block.capturedView(7));
        type.hasMatch()) {
        entry.type = decodeHtmlEntities(type.capturedView(1));
    }
    // Tested first because a deleted resource has its own title pattern and no link. The link
    // stays empty, which exempts the entry from the duplicate check in HistoryFetchJob.
    if (block.capturedView(3).contains(u"已删除")) {
        const auto title = firstMatch(SitePatterns::deletedTitle(), head);
        if (!title.hasMatch()) {
            return std::nullopt;
        }
        entry.name = decodeHtmlEntities(trimControlAndBlank(title.capturedView(2)));
        entry.status = RatingStatus::Deleted.toString();
    } else {
        const auto title = firstMatch(SitePatterns::entryTitle(), head);
        if (!title.hasMatch()) {
            return std::nullopt;
        }
        entry.link = title.captured(2);
        entry.name = decodeHtmlEntities(title.capturedView(3));
        // The first wording found in the head decides the status, so the order of these tests
        // matters when more than one is present.
        if (head.contains(u"立即评价")) {
            entry.status = RatingStatus::Pending.toString();
        } else if (head.contains(u"已评价")) {
            entry.status = RatingStatus::Rated.toString();
        } else if (head.contains(u"分钟后可评论")) {
            entry.status = RatingStatus::TooEarly.toString();
            if (const auto wait = firstMatch(SitePatterns::minutesToWait(), head);
                wait.hasMatch()) {
                // toInt() gives 0 when the number doesn't fit an int, the same value as when no
                // wait was found.
                entry.minutesToWait = wait.capturedView(1).toInt();
            }
        } else {
            return std::nullopt;
        }
    }
    entry.time = block.captured(4);
    entry.count = block.captured(6);
    entry.points = block.captured(2);
    return entry;
}

} // namespace

HistoryPage readHistoryPage(const QString& page) {
    HistoryPage read;
    QString outside; // the page with its blocks cut out
    qsizetype end = 0;
    QRegularExpressionMatchIterator blocks = SitePatterns::historyEntry().globalMatch(page);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch block = blocks.next();
        // Counted before the block is interpreted, so the number in an error message includes
        // blocks that gave no entry.
        ++read.blocks;
        if (block.capturedLength(0) > MaxHistoryBlockChars) {
            throw PageReadError(SiteText::tr("第 %1 条下载记录有 %2 个字符，超过了上限 %3")
                                    .arg(read.blocks)
                                    .arg(block.capturedLength(0))
                                    .arg(MaxHistoryBlockChars));
        }
        // With blocks at 100 to 300 and 350 to 500 in a page of 600 characters, the pieces kept
        // are 0 to 100, 300 to 350 and, after the loop, 500 to 600. Pager-like text inside an
        // entry therefore can't be taken for the pager.
        outside += QStringView(page).sliced(end, block.capturedStart(0) - end);
        outside += u'\n'; // the pager stands on one line: no match spans a cut
        end = block.capturedEnd(0);
        if (auto entry = readBlock(block)) {
            read.entries.append(std::move(*entry));
        }
    }
    // The iterator turns invalid when a search ended on the match limit rather than an answer.
    if (!blocks.isValid()) {
        throw PageReadError(
            SiteText::tr("第 %1 条下载记录之后的内容超出了正则表达式的匹配上限，无法读完")
                .arg(read.blocks));
    }
    outside += QStringView(page).sliced(end);
    if (const auto pager = firstMatch(SitePatterns::pageCount(), outside); pager.hasMatch()) {
        read.pager = PageCount{pager.captured(1), pager.captured(3)};
    }
    // A pager that counts resources beside no blocks at all means the entries weren't recognised,
    // and returning an empty list would hide that. A count of 0 is a valid empty history.
    if (read.pager && read.blocks == 0 && read.pager->resources.trimmed() != u"0") {
        throw PageReadError(SiteText::tr("页面有翻页栏（共%1个资源）却没有一条下载记录")
                                .arg(read.pager->resources));
    }
    return read;
}

// Parses the whole page, entries included, so it throws on the same pages as readHistoryPage().
// Calling this and readHistoryEntries() on one page does the work twice.
std::optional<PageCount> readPageCount(const QString& page) {
    return readHistoryPage(page).pager;
}

DownloadEntries readHistoryEntries(const QString& page) {
    return readHistoryPage(page).entries;
}

} // namespace quillora::site
