// Fuzzes the readers of the site's pages and answers with one text (UTF-8 decoded), checking
// what their results must satisfy whatever the markup.

#include "site/CommentThreadReader.h"
#include "site/HistoryPageReader.h"
#include "site/ResourcePageReader.h"
#include "site/SiteError.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quillora::site;

namespace {

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void checkHistoryPage(const QString& page) {
    HistoryPage read;
    try {
        read = readHistoryPage(page);
    } catch (const SiteError& error) {
        require(!error.text().isEmpty()); // a page not read to its end is said, never empty
        return;
    }
    if (read.pager) {
        require(page.contains(read.pager->resources) && page.contains(read.pager->pages));
        require(read.blocks > 0 || read.pager->resources.trimmed() == u"0");
    }
    require(read.entries.size() <= read.blocks);
    for (const DownloadEntry& entry : read.entries) {
        require(entry.status == RatingStatus::Pending || entry.status == RatingStatus::Rated ||
                entry.status == RatingStatus::TooEarly || entry.status == RatingStatus::Deleted);
        require(entry.status != RatingStatus::Deleted || entry.link.isEmpty());
        // Every other field is cut out of the page as it stands (the deleted name trimmed).
        for (const QString* field :
             {&entry.name, &entry.type, &entry.time, &entry.count, &entry.points, &entry.link}) {
            require(page.contains(*field));
        }
    }
}

void checkResourcePage(const QString& page) {
    if (const auto resource = readResourcePage(page)) {
        require(page.contains(resource->typeWord) && page.contains(resource->title));
        require(resource->iconIndex == typeIconIndex(resource->typeWord));
        require(resource->iconIndex >= 0 && resource->iconIndex <= 9);
        if (resource->descriptionDocument) {
            require(resource->descriptionDocument->startsWith(u"<head><style type=\"text/css\">"));
            require(resource->descriptionDocument->endsWith(u"</body>"));
        }
    }
    // The id is a run of at most MaxResourceIdDigits ASCII digits of the link, or none, and
    // only a link without one has a reason.
    const QString id = resourceIdFromLink(page);
    require(id.size() <= MaxResourceIdDigits && page.contains(id));
    for (const QChar c : id) {
        require(c >= u'0' && c <= u'9');
    }
    require(id.isEmpty() != unrecognisedLinkReason(page).isEmpty());
}

void checkCommentThread(const QString& thread) {
    const int score = resourceScore(thread);
    require(score >= 0 && score <= thread.count(u"<dfn class=\"star_full\">"));
    const QList<SiteComment> comments = readSiteComments(thread);
    require(comments.size() <= thread.count(u"<dt><span class=\"fr\">"));
    for (const SiteComment& comment : comments) {
        require(thread.contains(comment.time) && thread.contains(comment.user) &&
                thread.contains(comment.content));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkHistoryPage(text);
    checkResourcePage(text);
    checkCommentThread(text);
    return 0;
}
