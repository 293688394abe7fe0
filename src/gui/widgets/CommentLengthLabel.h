#pragma once

#include <QLabel>

class QLineEdit;
class QPlainTextEdit;

namespace quillora::widgets {

// The length of the comment being typed against what the site takes: "12/500", in warning
// colours with the excess said once it is too long.
class CommentLengthLabel final : public QLabel {
    Q_OBJECT
public:
    explicit CommentLengthLabel(QLineEdit& edit, QWidget* parent = nullptr);
    explicit CommentLengthLabel(QPlainTextEdit& edit, QWidget* parent = nullptr);

    bool tooLong() const;
    // Why the comment cannot be posted; empty when it can.
    QString problem() const;

Q_SIGNALS:
    // The comment became too long, or short enough again.
    void tooLongChanged(bool tooLong);

private:
    void update(const QString& text);

    qsizetype m_length = 0;
};

} // namespace quillora::widgets
