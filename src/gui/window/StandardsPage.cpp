/*
 * Shows a fixed HTML text from the program's resources in a read-only browser that fills the page.
 */
#include "gui/window/StandardsPage.h"

#include "resources/WindowResources.h"

#include <QTextBrowser>
#include <QVBoxLayout>

namespace quillora::window {

StandardsPage::StandardsPage(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* standards = new QTextBrowser(this);
    standards->setObjectName(QStringLiteral("reviewStandardsView"));
    standards->setAccessibleName(QStringLiteral("评论审核标准"));
    standards->setContextMenuPolicy(Qt::NoContextMenu);
    // As no handler is connected for clicked links either, a click does nothing and the text stays
    // in place.
    standards->setOpenLinks(false);
    standards->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    standards->setHtml(resources::WindowResources::reviewStandardsHtml());
    layout->addWidget(standards);
}

} // namespace quillora::window
