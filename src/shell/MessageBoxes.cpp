/*
 * Shows modal boxes that return once the user has answered. Their text is set to plain, as Qt
 * would otherwise guess the format from the content and could render a message holding tags as
 * markup.
 */
#include "MessageBoxes.h"

#include "ShellTexts.h"

namespace quillora::shell {

void showErrorBox(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, ShellTexts::NoticeTitle, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showNotice(const QString& text, QWidget* owner) {
    QMessageBox box(QMessageBox::NoIcon, ShellTexts::NoticeTitle, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setTextFormat(Qt::PlainText);
    // Closing the box with Escape counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace quillora::shell
