#include "core/batch/BatchEntry.h"

#include <algorithm>
#include <array>

namespace quillora::core {

namespace {

struct StateKeys {
    BatchState state;
    QStringView key; // as files keep it
    // As lists of the first format kept it (the words the list showed then): fixed, whatever the
    // shown words become.
    QStringView firstFormatWord;
};

constexpr std::array<StateKeys, 8> stateKeys = {{
    {BatchState::None, u"", u""},
    {BatchState::Posted, u"posted", u"成功"},
    {BatchState::Failed, u"failed", u"失败"},
    {BatchState::Skipped, u"skipped", u"跳过"},
    {BatchState::OutcomeUnknown, u"unknown", u"结果未知"},
    {BatchState::Sending, u"sending", u"发表中"},
    {BatchState::AwaitingRatable, u"awaiting", u"等待可评价"},
    // Newer than the first format: its own key stands for the word.
    {BatchState::SkippedByMember, u"skipped-by-member", u"skipped-by-member"},
}};

} // namespace

QString batchStateKey(BatchState state) {
    return stateKeys[static_cast<std::size_t>(state)].key.toString();
}

std::optional<BatchState> batchStateFromKey(QStringView key) {
    for (const StateKeys& keys : stateKeys) {
        if (key == keys.key || key == keys.firstFormatWord) {
            return keys.state;
        }
    }
    return std::nullopt;
}

QString ratingText(const BatchEntry& entry) {
    return entry.rating == 0 ? QString() : QString::number(entry.rating);
}

QString scoreText(const BatchEntry& entry) {
    return entry.score ? QString::number(*entry.score) : QString();
}

bool isPostable(const BatchEntry& entry) {
    return !entry.comment.isEmpty() && entry.rating != 0 && entry.state != BatchState::Posted &&
           entry.state != BatchState::OutcomeUnknown && entry.state != BatchState::SkippedByMember;
}

int postableRows(const QList<BatchEntry>& rows, int first) {
    return static_cast<int>(std::count_if(
        rows.cbegin() + std::clamp<qsizetype>(first, 0, rows.size()), rows.cend(), isPostable));
}

bool holdsWork(const BatchEntry& entry) {
    return !entry.comment.isEmpty() || entry.rating != 0 || entry.state != BatchState::None;
}

} // namespace quillora::core
