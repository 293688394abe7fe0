/*
 * Shows message boxes that hold up their caller until they are answered, with the text shown
 * literally and not read as markup.
 */
#include "BatchDialogs.h"

namespace quillora::batch::BatchDialogs {

bool ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

void tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace quillora::batch::BatchDialogs
