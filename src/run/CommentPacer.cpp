/*
 * Measures the wait before the next comment as the interval less the timer's run and the age the
 * last comment already had when the timer started.
 */
#include "run/CommentPacer.h"

#include <algorithm>

namespace quillora::run {

CommentPacer::CommentPacer(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_interval(interval) {}

std::chrono::milliseconds CommentPacer::remaining() const {
    if (!m_sinceLastPost.isValid()) {
        return std::chrono::milliseconds(0);
    }
    // With an interval of 60 s, a restored age of 20 s and 15 s on the timer, 25 s remain; once
    // the interval has passed the difference turns negative and becomes zero.
    const auto passed = std::chrono::milliseconds(m_sinceLastPost.elapsed()) + m_ageAtStart;
    return std::max(std::chrono::milliseconds(0), m_interval - passed);
}

void CommentPacer::restore(std::chrono::milliseconds age) {
    if (age.count() < 0 || age >= m_interval) {
        return; // long ago, or a clock that went back: nothing to wait for
    }
    m_sinceLastPost.start();
    m_ageAtStart = age;
}

void CommentPacer::recordPost() {
    m_sinceLastPost.start();
    m_ageAtStart = std::chrono::milliseconds(0);
    Q_EMIT postRecorded();
}

} // namespace quillora::run
