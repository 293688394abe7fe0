#pragma once

#include <QMessageBox>
#include <QString>

namespace quillora::batch::BatchDialogs {

// A modal Yes/No question; true for Yes.
bool ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// A modal box with an OK button only.
void tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

} // namespace quillora::batch::BatchDialogs
