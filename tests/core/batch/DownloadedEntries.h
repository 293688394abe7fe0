#pragma once

#include "site/DownloadEntry.h"

#include <QString>
#include <QStringView>

namespace quillora::testing {

// A zip download of 2019 in the member's history, with `status` and `link`.
inline site::DownloadEntry downloaded(const QString& name, QStringView status,
                                      const QString& link) {
    return {name,
            QStringLiteral("zip文件"),
            QStringLiteral("2019-05-01 10:00:00"),
            QStringLiteral("1"),
            QStringLiteral("3"),
            status.toString(),
            link};
}

} // namespace quillora::testing
