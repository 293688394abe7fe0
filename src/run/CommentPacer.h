#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <chrono>

namespace quillora::run {

// The site accepts one comment per minute from a member. The pacer holds when the last comment
// was accepted, for the single-comment page and the batch run alike, and says how long the next
// one has to wait.
class CommentPacer final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds SiteInterval{60'000};

    explicit CommentPacer(std::chrono::milliseconds interval = SiteInterval,
                          QObject* parent = nullptr);

    // The time until a comment may go out; zero when it may go now.
    std::chrono::milliseconds remaining() const;
    void setInterval(std::chrono::milliseconds interval) { m_interval = interval; }

    // The site has just accepted a comment.
    void recordPost();
    // The last comment was accepted `age` ago (kept from an earlier run of the program).
    void restore(std::chrono::milliseconds age);

Q_SIGNALS:
    // A comment was accepted: the wait for the next one begins.
    void postRecorded();

private:
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceLastPost;             // invalid before the first accepted comment
    std::chrono::milliseconds m_ageAtStart{0}; // how old the last comment was when restored
};

} // namespace quillora::run
