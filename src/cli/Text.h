#pragma once

#include <QCoreApplication>

namespace quillora::cli {

// The context of the command line's human-readable texts: English in the code, translated by the
// member's locale (translations/quillora-cli_*.ts). JSON stays as it is.
class Text {
    Q_DECLARE_TR_FUNCTIONS(QuilloraCli)
};

// Installs the translations of the system's locale: the command line's own and Qt's in Chinese
// under a Chinese locale (zh_*), the messages of the site, the core and the comment library in
// English under any other.
void installTranslation(QCoreApplication& app);

} // namespace quillora::cli
