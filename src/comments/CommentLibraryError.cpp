#include "comments/CommentLibraryError.h"

namespace quillora::comments {

CommentLibraryError::CommentLibraryError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

} // namespace quillora::comments
