#pragma once

#include <QCoreApplication>

namespace quillora::site {

// The context of the site layer's messages to the member. They are written in Chinese, the
// window's language, and shown as written; the command line shows them in English outside a
// Chinese locale (translations/quillora-site_en.ts, ":/i18n/quillora-site_en.qm").
class SiteText {
    Q_DECLARE_TR_FUNCTIONS(QuilloraSite)
};

} // namespace quillora::site
