#pragma once

#include <chrono>
#include <optional>

namespace quillora::core {

// How a batch run paces its posts, in seconds; read when each wait begins.
struct BatchPacing {
    int shortest = 70;
    int longest = 120;
    bool rest = false;
    int restEvery = 2;
    int restLength = 60;
};

// The one rule for a run's pacing, for the window and the command line alike. The waits are
// the member's own, on top of the site's minute, which the pacer keeps whatever they are.
namespace PacingLimits {
inline constexpr int ShortestMin = 70;
inline constexpr int ShortestMax = 600;
inline constexpr int LongestMin = 120;
inline constexpr int LongestMax = 1000;
inline constexpr int MinimumSpan = 50; // seconds between the shortest and the longest wait
inline constexpr int RestEveryMin = 2;
inline constexpr int RestEveryMax = 30;
inline constexpr int RestLengthMin = 60;
inline constexpr int RestLengthMax = 600;
} // namespace PacingLimits

enum class PacingProblem {
    ShortestOutOfRange,
    LongestOutOfRange,
    SpanTooShort,
    RestEveryOutOfRange,
    RestLengthOutOfRange
};

// What breaks the rule, the first one found; nothing when the pacing keeps it.
std::optional<PacingProblem> pacingProblem(const BatchPacing& pacing);

// The member's own wait of `seconds`, lasting `timeScale` of its time (the site's minute is the
// pacer's and never scaled).
std::chrono::milliseconds scaledWait(int seconds, double timeScale);
// Estimate: the seconds until `rows` more rows are posted. The first of them goes when the wait
// under way ends, `secondsToNext` from now (none: no wait is under way, it comes a mean interval
// after the post under way); each further one a mean interval later, with the rests.
int secondsToPost(const BatchPacing& pacing, int rows, std::optional<int> secondsToNext);

} // namespace quillora::core
