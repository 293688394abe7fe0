#pragma once

#include <QLabel>
#include <QString>

namespace quillora::widgets {

// Plain text wrapped in at most a given number of lines, the last one cut short with "…" when
// the text needs more; the whole text is the tooltip. Its height is that of those lines whatever
// the text, so a longer or shorter text never moves what lies below it; where the layout is short
// of room it gives up lines down to `fewest`, as the window's size (never the text) decides.
class LinesLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinesLabel(int lines, QWidget* parent = nullptr);
    LinesLabel(int lines, int fewest, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    int heightOf(int lines) const;

    int m_lines;
    int m_fewest;
    QString m_text;
};

} // namespace quillora::widgets
