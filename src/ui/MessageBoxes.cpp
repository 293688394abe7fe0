#include "ui/MessageBoxes.h"

#include "ui/CommonTexts.h"

namespace quillora::ui {

void showErrorBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, ui::CommonTexts::NoticeTitle, text, QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showNotice(const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::NoIcon, ui::CommonTexts::NoticeTitle, text, QMessageBox::Ok,
                    owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quillora::ui
