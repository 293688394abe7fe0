#pragma once

// Readable gtest output for the Qt and domain types the tests compare.

#include "site/DownloadEntry.h"

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace quillora::site {

inline void PrintTo(const DownloadEntry& e, std::ostream* os) {
    *os << '{' << e.name.toStdString() << " | " << e.type.toStdString() << " | "
        << e.time.toStdString() << " | " << e.count.toStdString() << " | " << e.points.toStdString()
        << " | " << e.status.toStdString() << " | " << e.link.toStdString() << '}';
}

} // namespace quillora::site
