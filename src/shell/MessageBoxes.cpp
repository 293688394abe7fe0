#include "MessageBoxes.h"

#include "ShellTexts.h"

#include <QMessageBox>

namespace quillora::shell {

void showErrorBox(QWidget* owner, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, ShellTexts::NoticeTitle, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void showNotice(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ShellTexts::NoticeTitle, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace quillora::shell
