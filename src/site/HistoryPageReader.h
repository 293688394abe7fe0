#pragma once

#include "site/DownloadEntry.h"

#include <QString>

#include <optional>

namespace quillora::site {

// The pager of the first history page, as its two groups read (not yet converted).
struct PageCount {
    QString resources; // number of resources in the whole history
    QString pages;     // number of history pages
};

// What one history page holds.
struct HistoryPage {
    DownloadEntries entries;
    // The pager "共…个…共…页", searched only in what lies outside the resource blocks: a name,
    // type or description an uploader chose can never be taken for it.
    std::optional<PageCount> pager;
    qsizetype blocks = 0; // resource blocks found, the skipped ones included
};

// The longest resource block read, in characters: a real block is a few hundred.
inline constexpr qsizetype MaxHistoryBlockChars = 64 * 1024;

// Cuts every resource block out of one history page, in page order, and finds the pager in the
// rest. Blocks without a title link, deleted blocks without the share label and blocks showing
// no status word are skipped. Throws PageReadError when the blocks cannot be read to the end
// (the pattern's match limit, a block over MaxHistoryBlockChars) and when the page has a pager
// of resources but no block: such a page is never read as an empty one.
HistoryPage readHistoryPage(const QString& page);

// The pager of readHistoryPage(); throws as it does.
std::optional<PageCount> readPageCount(const QString& page);

// The entries of readHistoryPage(); throws as it does.
DownloadEntries readHistoryEntries(const QString& page);

} // namespace quillora::site
