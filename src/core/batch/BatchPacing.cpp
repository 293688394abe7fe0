/*
 * Checks a run's pacing against the limits, turns a wait into milliseconds and estimates how long
 * the remaining rows take.
 */
#include "core/batch/BatchPacing.h"

#include <algorithm>
#include <cmath>

namespace quillora::core {

std::optional<PacingProblem> pacingProblem(const BatchPacing& pacing) {
    using namespace PacingLimits;
    if (pacing.shortest < ShortestMin || pacing.shortest > ShortestMax) {
        return PacingProblem::ShortestOutOfRange;
    }
    if (pacing.longest < LongestMin || pacing.longest > LongestMax) {
        return PacingProblem::LongestOutOfRange;
    }
    if (pacing.longest - pacing.shortest < MinimumSpan) {
        return PacingProblem::SpanTooShort;
    }
    // The rest values are checked only while rests are on, so unusable ones do no harm when off.
    if (pacing.rest && (pacing.restEvery < RestEveryMin || pacing.restEvery > RestEveryMax)) {
        return PacingProblem::RestEveryOutOfRange;
    }
    if (pacing.rest && (pacing.restLength < RestLengthMin || pacing.restLength > RestLengthMax)) {
        return PacingProblem::RestLengthOutOfRange;
    }
    return std::nullopt;
}

std::chrono::milliseconds scaledWait(int seconds, double timeScale) {
    return std::chrono::milliseconds(
        std::llround(static_cast<double>(seconds) * 1000.0 * timeScale));
}

// With waits of 70 to 120 the mean is 95. Five rows, the next in 30 seconds, give 30 + 4 * 95 =
// 410; rests of 60 after every 2 rows add 5 / 2 * 60 = 120, as the division drops the remainder.
int secondsToPost(const BatchPacing& pacing, int rows, std::optional<int> secondsToNext) {
    const int meanInterval = (pacing.shortest + pacing.longest) / 2;
    int seconds =
        secondsToNext ? *secondsToNext + std::max(rows - 1, 0) * meanInterval : rows * meanInterval;
    if (pacing.rest && pacing.restEvery > 0) {
        seconds += rows / pacing.restEvery * pacing.restLength;
    }
    return seconds;
}

} // namespace quillora::core
