/*
 * Shows a listed picture or a drawn text in the notification area and passes over requests that
 * match what is already there. setIconIndex() and setText() replace each other's picture, and a
 * non-empty m_text marks that a text is up. A drawn text goes through two stores: finished icons
 * by colour and text, and below them the laid-out characters.
 */
#include "gui/widgets/TrayIcon.h"

#include "resources/WindowResources.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

namespace quillora::widgets {

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
    , m_textFont(QApplication::font()) {
    // Neither store has the font in its key: changing m_textFont after the first text means
    // clearing m_characters and m_textIcons too.
    m_textFont.setPixelSize(9);
    setHint(QStringLiteral("Quillora"));
    // m_iconIndex starts at -1, so index 0 counts as a change and the icon has its picture before
    // show().
    setIconIndex(0);
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    Q_EMIT doubleClicked();
                }
            });
    m_icon.show();
}

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setMenu(QMenu* menu) {
    m_icon.setContextMenu(menu);
}

void TrayIcon::setHint(const QString& hint) {
    if (hint == m_icon.toolTip()) {
        return;
    }
    m_icon.setToolTip(hint);
    ++m_hintChanges;
}

QString TrayIcon::hint() const {
    return m_icon.toolTip();
}

void TrayIcon::setIconIndex(int index) {
    if (index == m_iconIndex && m_text.isEmpty()) {
        return;
    }
    m_iconIndex = index;
    // With the text forgotten, the next setText() hands its picture over again even if text and
    // colour are the same as before.
    m_text.clear();
    m_icon.setIcon(resources::WindowResources::trayIcon(index));
    ++m_pictureChanges;
}

void TrayIcon::setText(const QString& text, const QColor& background) {
    if (text == m_text && background == m_background && !text.isEmpty()) {
        return;
    }
    m_text = text;
    m_background = background;
    // The colour name has a fixed length, so colour and text cannot run into each other: "59" on
    // white is "#ffffff59".
    const QString key = background.name() + text;
    if (const QIcon* drawn = m_textIcons.object(key)) {
        m_icon.setIcon(*drawn);
    } else {
        const QIcon icon = drawTextIcon(m_canvas, text, background, m_textFont, m_characters);
        // The cache owns its copy and may drop it at any insertion; the local icon stays usable
        // either way.
        m_textIcons.insert(key, new QIcon(icon));
        m_icon.setIcon(icon);
    }
    ++m_pictureChanges;
}

// Works on a canvas and characters of its own, so it needs no TrayIcon, only the QApplication for
// the font and the palette.
QIcon TrayIcon::textIcon(const QString& text, const QColor& background) {
    QFont font = QApplication::font();
    font.setPixelSize(9);
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QHash<QChar, QStaticText> characters;
    return drawTextIcon(canvas, text, background, font, characters);
}

QIcon TrayIcon::drawTextIcon(QImage& canvas, const QString& text, const QColor& background,
                             const QFont& font, QHash<QChar, QStaticText>& characters) {
    qreal width = 0;
    qreal height = 0;
    QList<QStaticText> glyphs; // copies: an insertion may move what the table holds
    for (const QChar c : text) {
        auto laidOut = characters.find(c);
        if (laidOut == characters.end()) {
            QStaticText character{QString(c)};
            character.setTextFormat(Qt::PlainText);
            character.prepare(QTransform(), font);
            laidOut = characters.insert(c, character);
        }
        glyphs.append(*laidOut);
        width += laidOut->size().width();
        height = std::max(height, laidOut->size().height());
    }
    canvas.fill(background);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(QApplication::palette().color(QPalette::WindowText));
        // A text 10 pixels wide starts at (16 − 10) / 2 = 3; one 20 pixels wide starts at -2 and
        // loses 2 pixels on each side.
        QPointF at((canvas.width() - width) / 2, (canvas.height() - height) / 2);
        for (const QStaticText& glyph : std::as_const(glyphs)) {
            painter.drawStaticText(at, glyph);
            at.rx() += glyph.size().width();
        }
    }
    return QIcon(QPixmap::fromImage(canvas.copy())); // the canvas stays unshared
}

void TrayIcon::showBalloon(const QString& title, const QString& message) {
    m_icon.showMessage(title, message, QSystemTrayIcon::Information, BalloonMilliseconds);
}

} // namespace quillora::widgets
