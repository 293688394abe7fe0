#pragma once

#include <QCoreApplication>

namespace quillora::core {

// The context of the core's messages to the member. They are written in Chinese, the window's
// language, and shown as written; the command line shows them in English outside a Chinese
// locale (translations/quillora-core_en.ts, ":/i18n/quillora-core_en.qm").
class CoreText {
    Q_DECLARE_TR_FUNCTIONS(QuilloraCore)
};

} // namespace quillora::core
