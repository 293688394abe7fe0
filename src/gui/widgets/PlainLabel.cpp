/*
 * Creates a label fixed to plain text, since QLabel's default format would render text that looks
 * like markup.
 */
#include "gui/widgets/PlainLabel.h"

#include <QLabel>

namespace quillora::widgets {

QLabel* plainLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace quillora::widgets
