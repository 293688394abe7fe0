#include "core/posting/PostOutcomes.h"

#include <array>

namespace quillora::core {

namespace {

using site::PostOutcome;

constexpr std::array<PostOutcomeInfo, 8> table{{
    {PostOutcome::Posted, u"posted", true, true},
    {PostOutcome::AlreadyCommented, u"already-commented", false, true},
    {PostOutcome::TooSoon, u"too-soon", true, false},
    {PostOutcome::Unrecognised, u"unrecognised", true, false},
    {PostOutcome::Unknown, u"unknown", true, false},
    {PostOutcome::NotLoggedIn, u"not-logged-in", false, false},
    {PostOutcome::Rejected, u"rejected", false, false},
    {PostOutcome::Failed, u"failed", false, false},
}};

} // namespace

std::span<const PostOutcomeInfo> postOutcomes() {
    return table;
}

const PostOutcomeInfo& postOutcomeInfo(site::PostOutcome outcome) {
    return table.at(static_cast<std::size_t>(outcome));
}

std::optional<site::PostOutcome> postOutcomeFromKey(QStringView key) {
    for (const PostOutcomeInfo& info : table) {
        if (info.key == key) {
            return info.outcome;
        }
    }
    return std::nullopt;
}

} // namespace quillora::core
