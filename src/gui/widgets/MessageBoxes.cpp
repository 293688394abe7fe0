/*
 * Builds message boxes that are shown with open(), so the caller goes on at once and an answer
 * arrives later through the finished signal. The boxes delete themselves on closing, so a caller
 * that keeps the returned pointer needs a QPointer. Texts are set as plain text, so markup in them
 * is shown literally.
 */
#include "gui/widgets/MessageBoxes.h"

#include "gui/widgets/CommonTexts.h"

#include <QPushButton>

namespace quillora::widgets {

namespace {

void openBox(QWidget* owner, QMessageBox::Icon icon, const QString& text) {
    auto* box =
        new QMessageBox(icon, widgets::CommonTexts::NoticeTitle, text, QMessageBox::Ok, owner);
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

QMessageBox* askYesNo(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                      const QString& text, const QObject* context, std::function<void()> onYes,
                      std::function<void()> onNo) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    // With context as the receiver, its destruction drops the connection and neither function
    // runs. Anything but Yes, Esc included, counts as No. onYes is called unchecked and so must
    // not be empty, while onNo may be.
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

QMessageBox* askChoice(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                       const QString& text, const QObject* context, std::vector<Choice> choices,
                       std::size_t harmless) {
    Q_ASSERT(harmless < choices.size());
    auto* box = new QMessageBox(icon, title, text, QMessageBox::NoButton, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // One role for all keeps them in the order given.
        QPushButton* button = box->addButton(choices[i].caption, QMessageBox::AcceptRole);
        buttons.append(button);
        // The escape button has to be named: among several buttons of the same accepting role
        // QMessageBox finds none by itself, and Esc would then do nothing.
        if (i == harmless) {
            box->setDefaultButton(button);
            box->setEscapeButton(button);
        }
    }
    // The result code is ignored, as it does not give a position among custom buttons; the clicked
    // button is looked up in the list, whose order matches choices.
    QObject::connect(box, &QMessageBox::finished, context,
                     [box, buttons, harmless, choices = std::move(choices)](int) {
                         const qsizetype chosen = buttons.indexOf(box->clickedButton());
                         // No button found gives -1 and so the harmless answer: with three choices
                         // and harmless 2, -1 becomes 2, while a click on the first gives 0.
                         const std::size_t answer = chosen < 0 ? harmless : std::size_t(chosen);
                         // Also covers a harmless index out of range where Q_ASSERT is compiled
                         // out.
                         if (answer < choices.size() && choices[answer].action) {
                             choices[answer].action();
                         }
                     });
    box->open();
    return box;
}

} // namespace quillora::widgets
