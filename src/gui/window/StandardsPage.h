#pragma once

#include <QWidget>

namespace quillora::window {

// "评论审核标准": the site's rules for a comment that passes its review, read only.
class StandardsPage final : public QWidget {
    Q_OBJECT
public:
    explicit StandardsPage(QWidget* parent = nullptr);
};

} // namespace quillora::window
