#include "ui/MessageBoxes.h"

#include "ui/CommonTexts.h"

namespace quillora::ui {

namespace {

void openBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    auto* box = new QMessageBox(icon, ui::CommonTexts::NoticeTitle, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->open();
}

} // namespace

void showErrorBox(QWidget* owner, const QString& text) {
    openBox(owner, QMessageBox::Warning, text);
}

void showNotice(QWidget* owner, const QString& text) {
    openBox(owner, QMessageBox::NoIcon, text);
}

bool askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Yes;
}

} // namespace quillora::ui
