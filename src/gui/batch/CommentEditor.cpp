/*
 * A plain-text field that turns Enter into signals instead of line breaks and flattens pasted text
 * to one line. Changes reach the owner through edited(), which is held back while load() fills the
 * field, so showing another row does not look like typing. Its height is worked out from the font,
 * between a least and a preferred number of lines.
 */
#include "gui/batch/CommentEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <utility>

namespace quillora::batch {

CommentEditor::CommentEditor(QWidget* parent)
    : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setAccessibleName(QStringLiteral("评论内容"));
    // Hints at what a reviewer accepts; never text of the member's own.
    setPlaceholderText(QStringLiteral("写下这个资源本身的情况，例如：适合……的同学；在……环境下……；"
                                      "缺少／补充……（Enter 保存，Ctrl+Enter 保存并转到下一条没有"
                                      "评论的行）"));
    // Maximum makes the height hint a ceiling: the field may shrink from three lines to two but
    // does not take spare height.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading) {
            Q_EMIT edited();
        }
    });
}

void CommentEditor::load(const QString& text) {
    // setPlainText() emits textChanged before it returns, so the flag must be set first. Putting
    // back the earlier value, not plain false, keeps an outer load() silent if one is nested
    // inside it.
    const bool wasLoading = std::exchange(m_loading, true);
    setPlainText(text);
    moveCursor(QTextCursor::Start);
    m_loading = wasLoading;
}

int CommentEditor::heightFor(int lines) const {
    const QMargins margins = contentsMargins();
    // With a line spacing of 16, a document margin of 4 and contents margins of 1, three lines
    // need 48 + 8 + 1 + 1 + 2 = 60 pixels.
    return fontMetrics().lineSpacing() * lines +
           static_cast<int>(document()->documentMargin() * 2) + margins.top() + margins.bottom() +
           2;
}

QSize CommentEditor::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(), heightFor(ShownLines)};
}

QSize CommentEditor::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), heightFor(LeastLines)};
}

void CommentEditor::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the keypad's key. Neither key reaches the base class, even with Shift, so
    // typing them inserts no line break.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers().testFlag(Qt::ControlModifier)) {
            Q_EMIT keepAndNextEmptyRequested();
        } else {
            Q_EMIT keepRequested();
        }
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CommentEditor::insertFromMimeData(const QMimeData* source) {
    // A pasted text's line breaks become spaces: the comment stays one line.
    if (source->hasText()) {
        QString text = source->text();
        // The pair is replaced first, or "a\r\nb" would end up with two spaces.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ').replace(u'\r', u' ');
        insertPlainText(text);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace quillora::batch
