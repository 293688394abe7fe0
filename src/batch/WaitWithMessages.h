#pragma once

#include <chrono>

namespace quillora::batch {

// Waits while the window goes on handling its events: a local event loop that ends when the
// time is up, or as soon as a handler has set the stop flag. The thread sleeps in between, so
// a wait of minutes costs no processor time.
class WaitWithMessages {
public:
    // `timeScale` shortens (below 1) every wait; 1 is real time.
    explicit WaitWithMessages(const bool& stop, double timeScale = 1.0);

    // Returns false when the stop flag ended the wait or was set before it.
    bool operator()(std::chrono::milliseconds duration) const;

    // How long `duration` really lasts at this scale.
    std::chrono::milliseconds scaled(std::chrono::milliseconds duration) const;

private:
    const bool& m_stop;
    double m_timeScale;
};

} // namespace quillora::batch
