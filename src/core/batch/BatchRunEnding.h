#pragma once

#include "core/batch/BatchEntry.h"

#include <QString>

namespace quillora::core {

// What ended a batch run.
enum class BatchRunEnding {
    Completed,
    Stopped,
    Cancelled,
    Interrupted,
    WaitedTooLong,
    LoginExpired
};

// What a run's rows came to.
struct BatchTally {
    int successes = 0;
    int failures = 0; // the site's: five of them end a run
    int notSent = 0;  // rows failed before any request (too long, a link of no resource)
    int unknown = 0;
    int failedRows() const { return failures + notSent; }
    // Counts a row the site's answer left in `state`: 成功, 结果未知 or 失败.
    void count(BatchState state);
};

// What may end a run. The first that holds, in this order, names the ending.
struct BatchRunEndCauses {
    bool interrupted = false; // something outside the site's answers (a file, the journal)
    bool loginExpired = false;
    bool tooManyFailures = false;
    bool stopRequested = false;
    bool gaveUpWaiting = false; // for rows that were not yet ratable
};
BatchRunEnding batchRunEnding(const BatchRunEndCauses& causes);

} // namespace quillora::core
