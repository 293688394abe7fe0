#pragma once

#include <QString>

#include <stdexcept>

namespace quillora::site {

// An error of the site layer whose text is ready to be shown to the member.
class SiteError : public std::runtime_error {
public:
    explicit SiteError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text) {}

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// A failed exchange with the site: the text says what failed and why.
class RequestError : public SiteError {
public:
    using SiteError::SiteError;
};

// A site page that cannot be read to its end: the text says why.
class PageReadError : public SiteError {
public:
    using SiteError::SiteError;
};

// A number on a site page that does not read as a whole number.
class NumberFormatError : public SiteError {
public:
    using SiteError::SiteError;
};

} // namespace quillora::site
