#include "cli/Text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace quillora::cli {

namespace {

// Installs the catalogue `name` of `locale` from `folder`, parented to the application: it lives
// as long as the texts it translates. False when there is none.
bool install(QCoreApplication& app, const QLocale& locale, const QString& name,
             const QString& folder) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder)) {
        return false;
    }
    translator->setParent(&app);
    QCoreApplication::installTranslator(translator.release());
    return true;
}

} // namespace

void installTranslation(QCoreApplication& app) {
    const QLocale system = QLocale::system();
    const QString builtIn = QStringLiteral(":/i18n");
    // The language the member reads first (LC_ALL, LC_MESSAGES, LANG; on Windows the user's).
    const QLocale reading(system.uiLanguages().value(0, system.name()));
    if (reading.language() == QLocale::Chinese &&
        install(app, QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("quillora-cli"),
                builtIn)) {
        // The messages of the site, the core and the comment library are written in Chinese;
        // Qt's own texts (those not mapped, as a TLS error's detail) in Chinese where Qt's
        // catalogue is installed.
        install(app, system, QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return;
    }
    for (const char* name : {"quillora-site", "quillora-core", "quillora-comments"}) {
        install(app, QLocale(QLocale::English), QString::fromLatin1(name), builtIn);
    }
}

} // namespace quillora::cli
