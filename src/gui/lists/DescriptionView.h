#pragma once

#include <QTextBrowser>

namespace quillora::lists {

// Shows a resource's description, an HTML fragment from the site: nothing is loaded for it
// (no images, no style sheets, no other pages), no links are followed, no context menu.
class DescriptionView final : public QTextBrowser {
    Q_OBJECT
public:
    explicit DescriptionView(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};

} // namespace quillora::lists
