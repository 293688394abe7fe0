#pragma once

#include <QString>

class QWidget;

namespace quillora::shell {

// An error's text in a box titled "提示", owned by `owner` (no owner: nullptr).
void showErrorBox(QWidget* owner, const QString& text);

// A notice of the program's own: no owner window, title "提示", no icon, an OK button only.
void showNotice(const QString& text);

}  // namespace quillora::shell
