/*
 * A text browser without link opening, context menu or frame, which answers each resource request
 * with an empty value.
 */
#include "gui/lists/DescriptionView.h"

namespace quillora::lists {

DescriptionView::DescriptionView(QWidget* parent)
    : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFrameShape(QFrame::NoFrame);
}

QVariant DescriptionView::loadResource(int, const QUrl&) {
    return {};
}

} // namespace quillora::lists
