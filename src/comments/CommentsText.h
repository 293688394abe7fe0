#pragma once

#include <QCoreApplication>

namespace quillora::comments {

// The context of the comment library's messages to the member. They are written in Chinese, the
// window's language, and shown as written; the command line shows them in English outside a
// Chinese locale (translations/quillora-comments_en.ts, ":/i18n/quillora-comments_en.qm").
class CommentsText {
    Q_DECLARE_TR_FUNCTIONS(QuilloraComments)
};

} // namespace quillora::comments
