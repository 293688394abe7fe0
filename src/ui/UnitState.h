#pragma once

#include "site/DownloadEntry.h"

#include <QString>

namespace quillora::ui {

// The state that outlives one handler and that several parts of the window share. Created
// empty, false or zero; touched only on the user-interface thread.
struct UnitState {
    site::DownloadHistory downloadHistory; // every entry of the last history fetch

    bool stopFetching = false;          // stop reading further history pages; set at exit only
    bool stopGenerating = false;        // stop the comment generator
    bool stopBatch = false;             // stop the batch run
    bool commentLibraryPresent = false; // the comment library existed at start-up

    QString currentResourceId;   // the resource open on the single-comment page
    QString currentResourcePath; // its site-relative link
    QString trayProgressText;    // the batch run's progress line (tray hint)

    int commentCooldown = 0; // seconds until the single-comment page may post again
    int batchCountdown = 0;  // seconds left in the batch run's current wait

    // What closing the window and the tray's exit entry do first.
    void stopEverything() {
        stopGenerating = true;
        stopBatch = true;
        stopFetching = true;
    }
};

} // namespace quillora::ui
