#include "ui/StatusLine.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillora::ui {

namespace {

constexpr int Margin = 1;     // above, below and before the text, as a label in a status bar
constexpr int RunsKept = 512; // laid-out runs kept for the texts to come

// `text` cut into its digits, one by one, and the runs of the rest between them.
QStringList runsOf(const QString& text) {
    QStringList runs;
    qsizetype from = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isDigit()) {
            if (at > from) {
                runs.append(text.mid(from, at - from));
            }
            runs.append(text.mid(at, 1));
            from = at + 1;
        }
    }
    if (from < text.size()) {
        runs.append(text.mid(from));
    }
    return runs;
}

} // namespace

StatusLine::StatusLine(QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Draws its own background: a change redraws the line alone, not the bar behind it.
    setAutoFillBackground(true);
}

const QStaticText& StatusLine::laidOut(const QString& run) {
    if (const auto kept = m_runs.constFind(run); kept != m_runs.cend()) {
        return *kept;
    }
    if (m_runs.size() >= RunsKept) {
        m_runs.clear();
    }
    QStaticText text(run);
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), font());
    return *m_runs.insert(run, text);
}

qreal StatusLine::textWidth() const {
    return m_parts.isEmpty() ? 0 : m_parts.constLast().x + m_parts.constLast().width;
}

void StatusLine::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    const qreal widthBefore = textWidth();
    m_text = text;
    setAccessibleName(text);
    const QStringList runs = runsOf(text);
    qsizetype same = 0; // the leading runs that stay where they are
    while (same < runs.size() && same < m_parts.size() && runs[same] == m_parts[same].text) {
        ++same;
    }
    m_parts.resize(same);
    qreal x = textWidth();
    const qreal changedFrom = x;
    for (qsizetype i = same; i < runs.size(); ++i) {
        const QStaticText& run = laidOut(runs[i]);
        m_parts.append({runs[i], run, x, run.size().width()});
        x += m_parts.constLast().width;
    }
    const int left = Margin + static_cast<int>(std::floor(changedFrom));
    update(QRect(left, 0, Margin + static_cast<int>(std::ceil(std::max(widthBefore, x))) - left + 1,
                 height()));
}

QSize StatusLine::sizeHint() const {
    return {0, fontMetrics().height() + 2 * Margin};
}

QSize StatusLine::minimumSizeHint() const {
    return sizeHint();
}

void StatusLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        const QString text = std::exchange(m_text, QString());
        m_parts.clear();
        m_runs.clear();
        setText(text); // laid out again in the new font
    }
    QWidget::changeEvent(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
    if (m_parts.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const int top = (height() - fontMetrics().height()) / 2;
    const QRect dirty = event->rect();
    for (const Part& part : std::as_const(m_parts)) {
        const qreal left = Margin + part.x;
        if (left > dirty.right() + 1 || left >= width()) {
            break;
        }
        if (left + part.width >= dirty.left()) {
            painter.drawStaticText(QPointF(left, top), part.laidOut);
        }
    }
}

} // namespace quillora::ui
