/*
 * Counts the rows' outcomes and reduces the causes that held when a run ended to a single ending.
 */
#include "core/batch/BatchRunEnding.h"

namespace quillora::core {

void BatchTally::count(BatchState state) {
    switch (state) {
    case BatchState::Posted:
        ++successes;
        break;
    case BatchState::OutcomeUnknown:
        ++unknown;
        break;
    case BatchState::Failed:
        ++failures;
        break;
    // Other states, such as Skipped, leave the tally as it is.
    default:
        break;
    }
}

// Several causes can hold at once: loginExpired with stopRequested gives LoginExpired, not
// Stopped.
BatchRunEnding batchRunEnding(const BatchRunEndCauses& causes) {
    if (causes.interrupted) {
        return BatchRunEnding::Interrupted;
    }
    if (causes.loginExpired) {
        return BatchRunEnding::LoginExpired;
    }
    if (causes.tooManyFailures) {
        return BatchRunEnding::Cancelled;
    }
    if (causes.stopRequested) {
        return BatchRunEnding::Stopped;
    }
    if (causes.gaveUpWaiting) {
        return BatchRunEnding::WaitedTooLong;
    }
    return BatchRunEnding::Completed;
}

} // namespace quillora::core
