#pragma once

#include <chrono>

class QEventLoop;

namespace quillora::batch {

// Waits while the window goes on handling its events: a local event loop that ends when the
// time is up, or as soon as a handler calls cancel(). The thread sleeps in between, so a wait
// of minutes costs no processor time.
class WaitWithMessages {
public:
    // `timeScale` shortens (below 1) every wait; 1 is real time.
    explicit WaitWithMessages(double timeScale = 1.0);
    WaitWithMessages(const WaitWithMessages&) = delete;
    WaitWithMessages& operator=(const WaitWithMessages&) = delete;

    // Returns false when cancel() ended the wait or came before it.
    bool operator()(std::chrono::milliseconds duration);
    // Ends the running wait at once, and every later one until reset().
    void cancel();
    void reset() { m_cancelled = false; }
    bool cancelled() const { return m_cancelled; }

    // How long `duration` really lasts at this scale.
    std::chrono::milliseconds scaled(std::chrono::milliseconds duration) const;

private:
    double m_timeScale;
    bool m_cancelled = false;
    QEventLoop* m_loop = nullptr; // the running wait's loop
};

} // namespace quillora::batch
