#include "site/HistoryPageReader.h"

#include "site/HtmlText.h"
#include "site/SitePatterns.h"

namespace quillora::site {

std::optional<PageCount> readPageCount(const QString& page) {
    const QRegularExpressionMatch match = SitePatterns::pageCount().match(page);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return PageCount{match.captured(1), match.captured(3)};
}

namespace {

// Characters of code 32 and below removed from both ends.
QString trimControlAndBlank(QStringView text) {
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

std::optional<DownloadEntry> readBlock(const QRegularExpressionMatch& block) {
    DownloadEntry entry;
    const QStringView head = block.capturedView(1);
    if (const auto type = SitePatterns::entryType().match(block.capturedView(7)); type.hasMatch()) {
        entry.type = decodeHtmlEntities(type.capturedView(1));
    }
    if (block.capturedView(3).contains(u"已删除")) {
        const auto title = SitePatterns::deletedTitle().match(head);
        if (!title.hasMatch()) {
            return std::nullopt;
        }
        entry.name = decodeHtmlEntities(trimControlAndBlank(title.capturedView(2)));
        entry.status = RatingStatus::Deleted.toString();
    } else {
        const auto title = SitePatterns::entryTitle().match(head);
        if (!title.hasMatch()) {
            return std::nullopt;
        }
        entry.link = title.captured(2);
        entry.name = decodeHtmlEntities(title.capturedView(3));
        if (head.contains(u"立即评价")) {
            entry.status = RatingStatus::Pending.toString();
        } else if (head.contains(u"已评价")) {
            entry.status = RatingStatus::Rated.toString();
        } else if (head.contains(u"分钟后可评论")) {
            entry.status = RatingStatus::TooEarly.toString();
            if (const auto wait = SitePatterns::minutesToWait().match(head); wait.hasMatch()) {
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

DownloadEntries readHistoryEntries(const QString& page) {
    DownloadEntries entries;
    QRegularExpressionMatchIterator blocks = SitePatterns::historyEntry().globalMatch(page);
    while (blocks.hasNext()) {
        if (auto entry = readBlock(blocks.next())) {
            entries.append(std::move(*entry));
        }
    }
    return entries;
}

} // namespace quillora::site
