/*
 * Builds the error: toStdString() stores UTF-8, which message() decodes back with fromUtf8().
 */
#include "comments/CommentLibraryError.h"

namespace quillora::comments {

CommentLibraryError::CommentLibraryError(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString())
    , m_kind(kind) {}

} // namespace quillora::comments
