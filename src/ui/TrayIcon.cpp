/*
 * Wraps the system tray icon and lets its picture be either a stock image or a drawn text.
 * setIconIndex() and setText() replace each other's picture, so the last call decides what is
 * shown. An empty text() after setIconIndex() tells that no text picture is in use.
 */
#include "ui/TrayIcon.h"

#include "resources/WindowResources.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace quillora::ui {

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent) {
    setHint(QStringLiteral("Quillora"));
    setIconIndex(0);
    // Only a double click is passed on; other activations are ignored here.
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    Q_EMIT doubleClicked();
                }
            });
    // Shown last, when the picture and the hint are already in place.
    m_icon.show();
}

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setMenu(QMenu* menu) {
    // The system tray icon does not take ownership, so the caller must keep the menu alive.
    m_icon.setContextMenu(menu);
}

void TrayIcon::setHint(const QString& hint) {
    m_icon.setToolTip(hint);
}

QString TrayIcon::hint() const {
    return m_icon.toolTip();
}

void TrayIcon::setIconIndex(int index) {
    m_iconIndex = index;
    m_text.clear();
    m_icon.setIcon(resources::WindowResources::trayIcon(index));
}

// The index is left alone, so iconIndex() still gives the last stock picture while a text is
// displayed.
void TrayIcon::setText(const QString& text, const QColor& background) {
    m_text = text;
    m_background = background;
    m_icon.setIcon(textIcon(text, background));
}

QIcon TrayIcon::textIcon(const QString& text, const QColor& background) {
    QPixmap square(16, 16);
    square.fill(background);
    QPainter painter(&square);
    QFont font = QApplication::font();
    // Sized in pixels rather than points, so the screen's resolution does not change how the text
    // fits the 16-pixel square.
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.drawText(square.rect(), Qt::AlignCenter, text);
    return QIcon(square);
}

void TrayIcon::showBalloon(const QString& title, const QString& message) {
    m_icon.showMessage(title, message, QSystemTrayIcon::Information, BalloonMilliseconds);
}

} // namespace quillora::ui
