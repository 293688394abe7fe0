#pragma once

#include <QList>
#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace quillora::widgets {

// Installs Qt's own translations (message box buttons, context menus, dialogs) so that they
// speak the program's language: Chinese, in the member's variant when the system's language is
// Chinese, Simplified Chinese otherwise. Returns the translators installed (children of `app`);
// none when Qt's translation files are missing, and the buttons then stay in English.
QList<QTranslator*> installQtTranslations(QCoreApplication& app,
                                          const QLocale& system = QLocale::system());

// The locale whose translations installQtTranslations() loads for `system`.
QLocale programLocale(const QLocale& system);

} // namespace quillora::widgets
