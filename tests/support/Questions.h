#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

namespace quillora::testing {

// The question open now (a modal message box), or null.
inline QMessageBox* openQuestion() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The button of `box` whose caption starts with `caption`, or null.
inline QAbstractButton* answerButton(QMessageBox* box, const QString& caption) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text().startsWith(caption)) {
            return button;
        }
    }
    return nullptr;
}

// Answers the open question by the button whose caption starts with `caption`.
inline void answerQuestion(const QString& caption) {
    QMessageBox* box = openQuestion();
    ASSERT_NE(box, nullptr) << "no question open for " << caption.toStdString();
    QAbstractButton* button = answerButton(box, caption);
    ASSERT_NE(button, nullptr) << "no answer " << caption.toStdString();
    button->click();
}

// Presses `key` (Enter, Escape) on the open question as the member would, and checks that the
// key took the answer `harmless`.
inline void pressOnQuestion(Qt::Key key, const QString& harmless) {
    QMessageBox* box = openQuestion();
    ASSERT_NE(box, nullptr) << "no question open";
    QAbstractButton* expected = answerButton(box, harmless);
    ASSERT_NE(expected, nullptr) << "no answer " << harmless.toStdString();
    EXPECT_EQ(box->defaultButton(), expected);
    // Entered at the widget that has the focus, as a keyboard does.
    QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QTest::keyClick(target, key);
    EXPECT_EQ(box->clickedButton(), expected) << "the key gave another answer";
}

} // namespace quillora::testing
