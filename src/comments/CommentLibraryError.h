#pragma once

#include <QString>

#include <stdexcept>

namespace quillora::comments {

// A pick from the comment library that cannot be made; what() is the UTF-8 text shown to
// the member.
class CommentLibraryError : public std::runtime_error {
public:
    enum class Kind {
        NoComment,  // the section holds no comment
        Unreadable, // the file cannot be read as a library
    };

    explicit CommentLibraryError(const QString& message, Kind kind = Kind::NoComment);

    QString message() const { return QString::fromUtf8(what()); }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

} // namespace quillora::comments
