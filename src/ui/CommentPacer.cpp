/*
 * Measures the wait between posts from the latest recordPost(); before the first one there is no
 * wait.
 */
#include "ui/CommentPacer.h"

#include <algorithm>

namespace quillora::ui {

CommentPacer::CommentPacer(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_interval(interval) {}

std::chrono::milliseconds CommentPacer::remaining() const {
    if (!m_sinceLastPost.isValid()) {
        return std::chrono::milliseconds(0);
    }
    const auto passed = std::chrono::milliseconds(m_sinceLastPost.elapsed());
    // Once the interval is over the difference is negative: 70 s less 80 s passed gives 0, not -10
    // s.
    return std::max(std::chrono::milliseconds(0), m_interval - passed);
}

void CommentPacer::recordPost() {
    m_sinceLastPost.start();
    Q_EMIT postRecorded();
}

} // namespace quillora::ui
