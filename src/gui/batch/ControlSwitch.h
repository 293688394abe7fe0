#pragma once

#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace quillora::batch {

// Switches controls on or off while an operation runs, and the other way round when it ends,
// however it ends. The controls are switched in the order given, both times.
class ControlSwitch {
public:
    struct Control {
        std::function<void(bool)> setEnabled;
        bool enabledWhileRunning = false;
    };

    static Control of(QWidget* widget, bool enabledWhileRunning);
    static Control of(QAction* action, bool enabledWhileRunning);

    explicit ControlSwitch(std::vector<Control> controls);
    ~ControlSwitch();
    ControlSwitch(const ControlSwitch&) = delete;
    ControlSwitch& operator=(const ControlSwitch&) = delete;

private:
    void apply(bool running) const;

    std::vector<Control> m_controls;
};

} // namespace quillora::batch
