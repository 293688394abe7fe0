#pragma once

#include <QCache>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QStaticText>
#include <QSystemTrayIcon>

class QMenu;

namespace quillora::widgets {

// The program's icon in the notification area: a picture from the tray's image list, or a
// short text drawn on a coloured 16×16 square; a hint; balloon notices. The picture and the hint
// are handed to the notification area only when they change, and each text picture is drawn
// once: a countdown that ticks every second costs one small picture per number.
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
    QIcon icon() const { return m_icon.icon(); }
    // How many times the picture and the hint were handed to the notification area (tests).
    int pictureChanges() const { return m_pictureChanges; }
    int hintChanges() const { return m_hintChanges; }

Q_SIGNALS:
    void doubleClicked();

private:
    // Draws `text` centred on `canvas`, each character from `characters` (laid out once).
    static QIcon drawTextIcon(QImage& canvas, const QString& text, const QColor& background,
                              const QFont& font, QHash<QChar, QStaticText>& characters);

    QSystemTrayIcon m_icon;
    int m_iconIndex = -1; // none yet
    QString m_text;
    QColor m_background = Qt::white;
    QFont m_textFont;
    QImage m_canvas{16, 16, QImage::Format_ARGB32_Premultiplied}; // keeps its paint engine
    QHash<QChar, QStaticText> m_characters;                       // in m_textFont
    QCache<QString, QIcon> m_textIcons{256}; // by colour and text: a long countdown's numbers
    int m_pictureChanges = 0;
    int m_hintChanges = 0;
};

} // namespace quillora::widgets
