#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace quillora::widgets {

// Both boxes are titled "提示", modal to `owner`'s window and return at once: whatever runs
// goes on while the box is open, and the box deletes itself when closed.

// An error's text, with a warning icon.
void showErrorBox(QWidget* owner, const QString& text);

// A notice of the program's own: no icon, an OK button only.
void showNotice(QWidget* owner, const QString& text);

// A Yes/No question, modal to `owner`'s window, that returns at once: `onYes` (or `onNo`) is
// called with the answer, unless `context` is gone by then. Returns the box while it is open.
// Enter gives Yes: only for questions whose Yes loses nothing (otherwise askChoice).
QMessageBox* askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                      const QString& text, const QObject* context, std::function<void()> onYes,
                      std::function<void()> onNo = {});

// One answer of a question: its button's caption (with a mnemonic) and what it does.
struct Choice {
    QString caption;
    std::function<void()> action; // may be empty: the answer only closes the box
};

// A question with its own answers, left to right as given. Enter, Esc and the title bar's close
// button give the one at `harmless`: the answer that posts, deletes, discards and forgets
// nothing. Modal to `owner`'s window, returns at once; the chosen action runs unless `context`
// is gone by then.
QMessageBox* askChoice(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                       const QString& text, const QObject* context, std::vector<Choice> choices,
                       std::size_t harmless);

// A box kept in a QPointer is open: neither closed nor gone (a closed box is deleted later).
inline bool isOpen(const QPointer<QMessageBox>& box) {
    return box != nullptr && box->isVisible();
}

} // namespace quillora::widgets
