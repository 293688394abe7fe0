#pragma once

#include "run/CommentPacer.h"
#include "run/DownloadHistory.h"

#include <QString>

namespace quillora::ui {

// The state that outlives one handler and that several parts of the window share. Created
// empty, false or zero; touched only on the user-interface thread.
struct UnitState {
    run::DownloadHistory downloadHistory; // every entry of the last history fetch
    run::CommentPacer pacer;              // when the next comment may go out

    bool commentLibraryPresent = false; // the comment library existed at start-up

    QString currentResourceId;   // the resource open on the single-comment page
    QString currentResourcePath; // its site-relative link
    QString trayProgressText;    // the batch run's progress line (tray hint)

    int commentCooldown = 0; // seconds until the single-comment page may post again
    int batchCountdown = 0;  // seconds left in the batch run's current wait
};

} // namespace quillora::ui
