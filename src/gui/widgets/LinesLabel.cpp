/*
 * Wraps a text by hand into a bounded number of lines. A new text, a resize and a font change all
 * lead to fit(), which derives the shown lines from m_text and leaves m_text whole, so a label
 * that grows again gets its words back. The height hints come from line counts and font alone.
 */
#include "gui/widgets/LinesLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace quillora::widgets {

LinesLabel::LinesLabel(int lines, QWidget* parent)
    : LinesLabel(lines, lines, parent) {}

LinesLabel::LinesLabel(int lines, int fewest, QWidget* parent)
    : QLabel(parent)
    , m_lines(std::max(1, lines))
    , m_fewest(std::clamp(fewest, 1, m_lines)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false); // the lines are made here
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The width hint follows the text shown, so the layout has to ignore it. Maximum lets the
    // height shrink from sizeHint() to minimumSizeHint(); with equal bounds it is Fixed.
    setSizePolicy(QSizePolicy::Ignored,
                  m_fewest < m_lines ? QSizePolicy::Maximum : QSizePolicy::Fixed);
}

void LinesLabel::setFullText(const QString& text) {
    m_text = text;
    setToolTip(text);
    fit();
}

int LinesLabel::heightOf(int lines) const {
    const QMargins margins = contentsMargins();
    return fontMetrics().lineSpacing() * lines + margins.top() + margins.bottom();
}

QSize LinesLabel::sizeHint() const {
    return {QLabel::sizeHint().width(), heightOf(m_lines)};
}

QSize LinesLabel::minimumSizeHint() const {
    return {0, heightOf(m_fewest)};
}

void LinesLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void LinesLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The line spacing changed, so the layout must ask for both height hints again.
        updateGeometry();
        fit();
    }
}

void LinesLabel::fit() {
    const int width = contentsRect().width();
    // No room to wrap in yet: the text goes in uncut until a resize calls fit() again.
    if (width <= 0) {
        setText(m_text);
        return;
    }
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // As many lines as the height holds, within the bounds.
    const int spacing = std::max(1, fontMetrics().lineSpacing());
    // A height of 40 with spacing 16 holds 2 whole lines; with bounds 1 and 3 that stays 2, while
    // a height of 10 still gives 1.
    const int lines = std::clamp(contentsRect().height() / spacing, m_fewest, m_lines);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() + 1 == lines) {
            // The last line takes the rest, cut short to the width.
            shown.append(fontMetrics().elidedText(m_text.mid(line.textStart()).simplified(),
                                                  Qt::ElideRight, width));
            break;
        }
        shown.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    setText(shown.join(u'\n'));
}

} // namespace quillora::widgets
