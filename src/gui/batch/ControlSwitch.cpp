/*
 * Ties the enabled state of a set of controls to an object's lifetime: construction applies the
 * running state and destruction the opposite one.
 */
#include "gui/batch/ControlSwitch.h"

#include <QAction>
#include <QWidget>

#include <utility>

namespace quillora::batch {

ControlSwitch::Control ControlSwitch::of(QWidget* widget, bool enabledWhileRunning) {
    // The QPointer turns null when the widget is destroyed, so a switch that outlives it skips it.
    return {[control = QPointer<QWidget>(widget)](bool enabled) {
                if (control) {
                    control->setEnabled(enabled);
                }
            },
            enabledWhileRunning};
}

ControlSwitch::Control ControlSwitch::of(QAction* action, bool enabledWhileRunning) {
    return {[control = QPointer<QAction>(action)](bool enabled) {
                if (control) {
                    control->setEnabled(enabled);
                }
            },
            enabledWhileRunning};
}

ControlSwitch::ControlSwitch(std::vector<Control> controls)
    : m_controls(std::move(controls)) {
    apply(true);
}

ControlSwitch::~ControlSwitch() {
    apply(false);
}

void ControlSwitch::apply(bool running) const {
    for (const Control& control : m_controls) {
        // A control with enabledWhileRunning false gets true == false, disabled, at the start and
        // false == false, enabled, at the end. Its state from before the run is not remembered.
        control.setEnabled(running == control.enabledWhileRunning);
    }
}

} // namespace quillora::batch
