#pragma once

#include <QString>

#include <stdexcept>

namespace quillora::comments {

// A pick from the comment library that cannot be made; what() is the UTF-8 text shown to
// the member.
class CommentLibraryError : public std::runtime_error {
public:
    explicit CommentLibraryError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace quillora::comments
