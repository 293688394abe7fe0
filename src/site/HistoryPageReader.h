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

// Finds the pager text "共…个…共…页" on a history page.
std::optional<PageCount> readPageCount(const QString& page);

// Cuts every resource block out of one history page, in page order. Blocks without a title
// link, deleted blocks without the share label and blocks showing no status word are skipped.
DownloadEntries readHistoryEntries(const QString& page);

} // namespace quillora::site
