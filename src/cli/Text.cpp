#include "cli/Text.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <utility>

namespace quillora::cli {

namespace {

// Installs `translator` when it `loaded` its catalogue, parented to the application: it lives as
// long as the texts it translates.
bool install(QCoreApplication& app, std::unique_ptr<QTranslator> translator, bool loaded) {
    if (!loaded) {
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
    auto own = std::make_unique<QTranslator>();
    const bool chinese =
        own->load(system, QStringLiteral("quillora-cli"), QStringLiteral("_"), builtIn);
    if (install(app, std::move(own), chinese)) {
        // Chinese: the site layer's messages are written so; Qt's own texts (the ones that are
        // not mapped, as a TLS error's detail) in Chinese where Qt's catalogue is installed.
        auto qt = std::make_unique<QTranslator>();
        const bool loaded = qt->load(system, QStringLiteral("qtbase"), QStringLiteral("_"),
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        install(app, std::move(qt), loaded);
        return;
    }
    auto site = std::make_unique<QTranslator>();
    const bool loaded = site->load(QStringLiteral("quillora-site_en"), builtIn);
    install(app, std::move(site), loaded);
}

} // namespace quillora::cli
