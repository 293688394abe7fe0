/*
 * Opens message boxes without a nested event loop: open() returns at once, and an answer arrives
 * later through the finished signal. WA_DeleteOnClose frees each box, so a caller that keeps the
 * pointer needs a QPointer.
 */
#include "ui/MessageBoxes.h"

#include "ui/CommonTexts.h"

namespace quillora::ui {

namespace {

void openBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    auto* box = new QMessageBox(icon, ui::CommonTexts::NoticeTitle, text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Set explicitly because the default format would render text that looks like HTML as rich
    // text.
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

QMessageBox* askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                      const QString& text, const QObject* context, std::function<void()> onYes,
                      std::function<void()> onNo) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    // With context as the receiver, Qt drops the connection when that object is destroyed, so the
    // callbacks cannot run after it.
    QObject::connect(box, &QMessageBox::finished, context,
                     [onYes = std::move(onYes), onNo = std::move(onNo)](int answer) {
                         if (answer == QMessageBox::Yes) {
                             onYes();
                         } else if (onNo) {
                             onNo();
                         }
                     });
    box->open();
    return box;
}

} // namespace quillora::ui
