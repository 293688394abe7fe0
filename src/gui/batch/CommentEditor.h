#pragma once

#include <QPlainTextEdit>

namespace quillora::batch {

// The batch row's comment over several lines, as plain text on one line (the site takes no line
// breaks): Enter keeps it, Ctrl+Enter keeps it and goes on to the next row without a comment,
// Tab leaves the field. The placeholder hints at the kinds of comment the review accepts.
class CommentEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    // How many lines it shows where there is room, and at least.
    static constexpr int ShownLines = 3;
    static constexpr int LeastLines = 2;

    explicit CommentEditor(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Shows `text` as the row's, the cursor at its start, without counting as an edit.
    void load(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The member changed the text (a load does not count).
    void edited();
    void keepRequested();
    void keepAndNextEmptyRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int heightFor(int lines) const;

    bool m_loading = false;
};

} // namespace quillora::batch
