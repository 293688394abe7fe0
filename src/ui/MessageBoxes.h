#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

namespace quillora::ui {

// Both boxes are titled "提示", modal to `owner`'s window and return at once: whatever runs
// goes on while the box is open, and the box deletes itself when closed.

// An error's text, with a warning icon.
void showErrorBox(QWidget* owner, const QString& text);

// A notice of the program's own: no icon, an OK button only.
void showNotice(QWidget* owner, const QString& text);

// A Yes/No question, modal to `owner`'s window, that returns at once: `onYes` (or `onNo`) is
// called with the answer, unless `context` is gone by then. Returns the box while it is open.
QMessageBox* askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                      const QString& text, const QObject* context, std::function<void()> onYes,
                      std::function<void()> onNo = {});

// A box kept in a QPointer is open: neither closed nor gone (a closed box is deleted later).
inline bool isOpen(const QPointer<QMessageBox>& box) {
    return box != nullptr && box->isVisible();
}

} // namespace quillora::ui
