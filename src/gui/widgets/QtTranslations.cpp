/*
 * Chooses a Chinese locale and installs Qt's catalogues for it. A system locale that is already
 * Chinese is kept with its script and territory; another, such as German, becomes Chinese for
 * China.
 */
#include "gui/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace quillora::widgets {

QLocale programLocale(const QLocale& system) {
    return system.language() == QLocale::Chinese ? system
                                                 : QLocale(QLocale::Chinese, QLocale::China);
}

QList<QTranslator*> installQtTranslations(QCoreApplication& app, const QLocale& system) {
    const QLocale locale = programLocale(system);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QList<QTranslator*> installed;
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        auto translator = std::make_unique<QTranslator>();
        // A catalogue that fails to load is skipped and its translator destroyed by the
        // unique_ptr; a loaded one gets app as parent, which owns it alone after release().
        if (translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
            translator->setParent(&app);
            QCoreApplication::installTranslator(translator.get());
            installed.append(translator.release());
        }
    }
    return installed;
}

} // namespace quillora::widgets
