/*
 * Builds one light palette and gives it to the whole application together with the Fusion style
 * and the style sheet.
 */
#include "gui/widgets/WindowLook.h"

#include "resources/WindowResources.h"

#include <QApplication>
#include <QColor>
#include <QStyleFactory>

namespace quillora::widgets {

QPalette windowPalette() {
    const QColor text(0x2b, 0x30, 0x38);
    const QColor window(0xf4, 0xf6, 0xf9);
    const QColor button(0xee, 0xf1, 0xf5);
    const QColor pale(0xa0, 0xa7, 0xb1);
    // This constructor derives the roles not set below, such as the light and dark edges of
    // frames, from the button and window colours.
    QPalette palette(button, window);
    // Both groups get the same colours, so a window looks the same with and without the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::AlternateBase, QColor(0xf7, 0xf9, 0xfc));
        palette.setColor(group, QPalette::Highlight, QColor(0x2f, 0x6f, 0xde));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xfd, 0xf3));
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, QColor(0x8a, 0x93, 0xa0));
        palette.setColor(group, QPalette::Link, QColor(0x1d, 0x4f, 0xb0));
        palette.setColor(group, QPalette::BrightText, Qt::white);
    }
    // Disabled controls differ by paler text and slightly greyer fields and buttons; their other
    // roles keep what the constructor derived.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
        palette.setColor(QPalette::Disabled, role, pale);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf1, 0xf3, 0xf6));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(0xf0, 0xf2, 0xf5));
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    return palette;
}

// Needs a running QApplication, as qApp is dereferenced. The application takes ownership of the
// created style.
void applyWindowLook() {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(windowPalette());
    qApp->setStyleSheet(resources::WindowResources::styleSheet());
}

} // namespace quillora::widgets
