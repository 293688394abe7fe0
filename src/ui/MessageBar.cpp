/*
 * Shows one message at a time in a bar that starts hidden. showMessage() replaces the text and
 * kind and reveals the bar, and the close button merely hides it, so the same widget serves the
 * next message and text() still returns the last one.
 */
#include "ui/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace quillora::ui {

namespace {

// These names become the value of the "kind" property, so they must match the style sheet's
// selectors. A value outside the enumeration falls through to "information".
const char* kindName(MessageBar::Kind kind) {
    switch (kind) {
    case MessageBar::Kind::Positive:
        return "positive";
    case MessageBar::Kind::Information:
        return "information";
    case MessageBar::Kind::Warning:
        return "warning";
    case MessageBar::Kind::Error:
        return "error";
    }
    return "information";
}

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    // Plain text keeps markup characters in a message visible instead of letting the label
    // interpret them.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("messageCloseButton"));
    m_close->setAutoRaise(true);
    m_close->setText(QStringLiteral("×"));
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setAccessibleName(QStringLiteral("关闭消息"));
    // Clicking the button leaves the keyboard focus where it was.
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 3, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_close, 0, Qt::AlignTop);
    hide();
}

void MessageBar::showMessage(Kind kind, const QString& text) {
    m_kind = kind;
    m_text->setText(text);
    setAccessibleDescription(text);
    // The style sheet colours the bar by this property.
    setProperty("kind", QString::fromLatin1(kindName(kind)));
    // A style sheet is not applied again when a dynamic property changes, so without this pair the
    // bar would keep the colours of the previous kind.
    style()->unpolish(this);
    style()->polish(this);
    show();
}

QString MessageBar::text() const {
    return m_text->text();
}

} // namespace quillora::ui
