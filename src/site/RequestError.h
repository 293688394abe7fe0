#pragma once

#include <QString>

#include <stdexcept>

namespace quillora::site {

// A failed exchange with the site: the text says what failed and why, ready to be shown.
class RequestError : public std::runtime_error {
public:
    explicit RequestError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text) {}

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

} // namespace quillora::site
