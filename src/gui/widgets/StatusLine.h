#pragma once

#include <QHash>
#include <QList>
#include <QStaticText>
#include <QString>
#include <QWidget>

namespace quillora::widgets {

// One line of plain text, as a label shows it, whose size does not follow its text: a line that
// changes every second (a countdown in the status bar) is redrawn in place, without the window
// being laid out again around it. The line is laid out in single digits and the runs of text
// between them, each laid out once and kept for a while: a countdown's next number lays out
// nothing new, and a change redraws only the runs that changed or moved. It takes the width
// its layout gives and cuts a longer text.
class StatusLine final : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    // Redraws the line only when `text` differs from what it shows.
    void setText(const QString& text);
    void clear() { setText(QString()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Part {
        QString text;
        QStaticText laidOut;
        qreal x = 0; // from the text's start
        qreal width = 0;
    };
    // The run laid out, from the runs kept when it was seen lately.
    const QStaticText& laidOut(const QString& run);

    QString m_text;
    QList<Part> m_parts;
    QHash<QString, QStaticText> m_runs; // laid out lately
};

} // namespace quillora::widgets
