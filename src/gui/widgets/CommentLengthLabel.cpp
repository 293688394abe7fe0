/*
 * Keeps a label in step with an editor: each constructor fills it once and then on every
 * textChanged, and update() alone changes the count, tooltip, style property and signal. The count
 * is QString::size(), so UTF-16 units: an emoji outside the basic plane counts as two.
 */
#include "gui/widgets/CommentLengthLabel.h"

#include "site/CommentPost.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

namespace quillora::widgets {

CommentLengthLabel::CommentLengthLabel(QLineEdit& edit, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("评论字数"));
    connect(&edit, &QLineEdit::textChanged, this, &CommentLengthLabel::update);
    // A text already too long here emits tooLongChanged before a caller can connect, so the
    // starting state has to be asked from tooLong().
    update(edit.text());
}

CommentLengthLabel::CommentLengthLabel(QPlainTextEdit& edit, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAccessibleName(QStringLiteral("评论字数"));
    connect(&edit, &QPlainTextEdit::textChanged, this,
            [this, &edit] { update(edit.toPlainText()); });
    update(edit.toPlainText());
}

bool CommentLengthLabel::tooLong() const {
    return m_length > site::MaxCommentLength;
}

QString CommentLengthLabel::problem() const {
    return tooLong() ? QStringLiteral("评论有 %1 字，站点最多接受 %2 字：请删去 %3 字")
                           .arg(m_length)
                           .arg(site::MaxCommentLength)
                           .arg(m_length - site::MaxCommentLength)
                     : QString();
}

void CommentLengthLabel::update(const QString& text) {
    // Read before m_length changes, since tooLong() compares m_length; the signal then marks only
    // a crossing of the limit, not each keystroke.
    const bool wasTooLong = tooLong();
    m_length = text.size();
    setText(QStringLiteral("%1/%2").arg(m_length).arg(site::MaxCommentLength));
    setToolTip(tooLong() ? problem()
                         : QStringLiteral("站点最多接受 %1 字").arg(site::MaxCommentLength));
    // The style sheet colours it by this property.
    setProperty("tooLong", tooLong());
    // Changing a property does not restyle a shown widget; polishing again makes the style sheet's
    // property selectors match anew.
    style()->unpolish(this);
    style()->polish(this);
    if (wasTooLong != tooLong()) {
        Q_EMIT tooLongChanged(tooLong());
    }
}

} // namespace quillora::widgets
