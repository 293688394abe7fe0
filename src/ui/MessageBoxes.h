#pragma once

#include <QMessageBox>
#include <QString>

namespace quillora::ui {

// An error's text in a box titled "提示", owned by `owner` (no owner: nullptr).
void showErrorBox(QWidget* owner, const QString& text);

// A notice of the program's own: title "提示", no icon, an OK button only; no owner window
// unless one is given.
void showNotice(const QString& text, QWidget* owner = nullptr);

// A Yes/No question; true for Yes.
bool askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);

} // namespace quillora::ui
