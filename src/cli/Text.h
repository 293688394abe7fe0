#pragma once

#include <QCoreApplication>

namespace quillora::cli {

// The context of the command line's human-readable texts: English in the code, translated by the
// member's locale (translations/quillora-cli_*.ts). JSON stays as it is.
class Text {
    Q_DECLARE_TR_FUNCTIONS(QuilloraCli)
};

// Installs the translation that fits the system's locale, if there is one.
void installTranslation(QCoreApplication& app);

} // namespace quillora::cli
