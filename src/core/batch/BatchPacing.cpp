#include "core/batch/BatchPacing.h"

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
    if (pacing.rest && (pacing.restEvery < RestEveryMin || pacing.restEvery > RestEveryMax)) {
        return PacingProblem::RestEveryOutOfRange;
    }
    if (pacing.rest && (pacing.restLength < RestLengthMin || pacing.restLength > RestLengthMax)) {
        return PacingProblem::RestLengthOutOfRange;
    }
    return std::nullopt;
}

} // namespace quillora::core
