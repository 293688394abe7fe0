#include "cli/Text.h"

#include <QLocale>
#include <QTranslator>

namespace quillora::cli {

void installTranslation(QCoreApplication& app) {
    // Parented to the application: it lives as long as the texts it translates.
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale::system(), QStringLiteral("quillora-cli"), QStringLiteral("_"),
                         QStringLiteral(":/i18n"))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

} // namespace quillora::cli
