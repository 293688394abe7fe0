#pragma once

#include <QColor>
#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

namespace quillora::ui {

// The program's icon in the notification area: a picture from the tray's image list, or a
// short text drawn on a coloured 16×16 square; a hint; balloon notices.
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    static constexpr int BalloonMilliseconds = 10'000;

    explicit TrayIcon(QObject* parent = nullptr);

    // Whether the desktop has a notification area at all.
    static bool available();

    void setMenu(QMenu* menu);
    void setHint(const QString& hint);
    QString hint() const;
    // Icon `index` of the tray's image list; replaces a text picture.
    void setIconIndex(int index);
    int iconIndex() const { return m_iconIndex; }
    // Draws `text` on a 16×16 square of `background` as the picture.
    void setText(const QString& text, const QColor& background);
    QString text() const { return m_text; }
    QColor textBackground() const { return m_background; }
    void showBalloon(const QString& title, const QString& message);

    // The text picture as it is drawn (also for tests).
    static QIcon textIcon(const QString& text, const QColor& background);

Q_SIGNALS:
    void doubleClicked();

private:
    QSystemTrayIcon m_icon;
    int m_iconIndex = 0;
    QString m_text;
    QColor m_background = Qt::white;
};

} // namespace quillora::ui
