#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace quillora::widgets {

// A notice inside the window, above the page it concerns: one line of plain text with a close
// button, coloured by its kind. It never takes the focus or waits for an answer; a new message
// replaces the one shown.
class MessageBar final : public QFrame {
    Q_OBJECT
public:
    enum class Kind { Positive, Information, Warning, Error };
    Q_ENUM(Kind)

    explicit MessageBar(QWidget* parent = nullptr);

    void showMessage(Kind kind, const QString& text);
    // The same, with a button that does `action` and closes the bar (e.g. "重新登录").
    void showMessage(Kind kind, const QString& text, const QString& actionCaption,
                     std::function<void()> action);
    QString text() const;
    Kind kind() const { return m_kind; }

private:
    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    std::function<void()> m_onAction;
    QToolButton* m_close = nullptr;
    Kind m_kind = Kind::Information;
};

} // namespace quillora::widgets
