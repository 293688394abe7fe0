#pragma once

#include <QPalette>

namespace quillora::widgets {

// The window's light colours, those of its style sheet, for every role a style draws with: check
// boxes, radio buttons, scroll bars and the rest stay readable whatever palette the desktop's
// theme (a dark one) hands the program.
QPalette windowPalette();

// The window's whole look for the application: the Fusion style, windowPalette(), the style sheet.
void applyWindowLook();

} // namespace quillora::widgets
