#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quillora::widgets {

// A label that shows `text` as plain text, found by `objectName`.
QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent);

} // namespace quillora::widgets
