#include "gui/widgets/StatusLine.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace quillora::widgets {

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

void StatusLine::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    const QList<Part> before = std::exchange(m_parts, {});
    QRegion changed; // where the line now differs from before
    const auto span = [this](const Part& part) {
        const auto left = static_cast<int>(std::floor(Margin + part.x));
        return QRect(left, 0, static_cast<int>(std::ceil(Margin + part.x + part.width)) - left + 1,
                     height());
    };
    qreal x = 0;
    for (const QString& run : runsOf(text)) {
        const QStaticText& laidOut = this->laidOut(run);
        m_parts.append({run, laidOut, x, laidOut.size().width()});
        const Part& now = m_parts.constLast();
        const qsizetype i = m_parts.size() - 1;
        if (i >= before.size() || before[i].text != run || before[i].x != x) {
            changed += span(now);
            if (i < before.size()) {
                changed += span(before[i]);
            }
        }
        x += now.width;
    }
    for (qsizetype i = m_parts.size(); i < before.size(); ++i) {
        changed += span(before[i]);
    }
    repaint(changed); // at once: the tick that changed it wakes the program once, not twice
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

} // namespace quillora::widgets
