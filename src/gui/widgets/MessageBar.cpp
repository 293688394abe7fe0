/*
 * Shows one message at a time in a bar that starts hidden and is reused. Both showMessage() forms
 * pass through the two-argument one, which clears the former action before it sets text, kind and
 * colour; the other form then adds its button. Closing only hides the bar, so text() and kind()
 * still give the last message.
 */
#include "gui/widgets/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVariant>

namespace quillora::widgets {

namespace {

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
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn about a kind added without a name.
    return "information";
}

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFocusPolicy(Qt::NoFocus);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_action = new QPushButton(this);
    m_action->setObjectName(QStringLiteral("messageActionButton"));
    m_action->hide();
    // Hiding comes first, so a message the action itself shows stays visible. The action runs from
    // a copy because such a message replaces m_onAction while it is still running.
    connect(m_action, &QPushButton::clicked, this, [this] {
        hide();
        if (const std::function<void()> action = m_onAction) {
            action();
        }
    });
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("messageCloseButton"));
    m_close->setAutoRaise(true);
    m_close->setText(QStringLiteral("×"));
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setAccessibleName(QStringLiteral("关闭消息"));
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, this, &QWidget::hide);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 3, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_action, 0, Qt::AlignVCenter);
    layout->addWidget(m_close, 0, Qt::AlignTop);
    hide();
}

void MessageBar::showMessage(Kind kind, const QString& text, const QString& actionCaption,
                             std::function<void()> action) {
    // Must come first: it empties m_onAction and hides the button, and would undo the lines below
    // if called after them.
    showMessage(kind, text);
    m_onAction = std::move(action);
    m_action->setText(actionCaption);
    // An empty caption leaves the button hidden, so the action cannot be reached.
    m_action->setVisible(!actionCaption.isEmpty());
}

void MessageBar::showMessage(Kind kind, const QString& text) {
    m_onAction = {};
    m_action->hide();
    m_kind = kind;
    m_text->setText(text);
    setAccessibleDescription(text);
    // The style sheet colours the bar by this property.
    setProperty("kind", QString::fromLatin1(kindName(kind)));
    // The style sheet looks at "kind" again only when the widget is polished anew; without this a
    // reused bar would keep its former colour.
    style()->unpolish(this);
    style()->polish(this);
    show();
}

QString MessageBar::text() const {
    return m_text->text();
}

} // namespace quillora::widgets
