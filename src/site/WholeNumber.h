#pragma once

#include <QString>

#include <stdexcept>

namespace quillora::site {

// A number on a site page that does not read as a whole number.
class NumberFormatError : public std::runtime_error {
public:
    explicit NumberFormatError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text) {}

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// Reads a decimal whole number (an optional sign, digits, blanks around them allowed);
// throws NumberFormatError otherwise.
qint64 parseWholeNumber(QStringView text);

} // namespace quillora::site
