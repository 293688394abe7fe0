#pragma once

#include "sandbox/SandboxData.h"

#include <QString>

namespace quillora::sandbox {

// The markup of the stand-in's pages, shaped like the download site's.
namespace SandboxPages {

QString personalPage(const SandboxMember& member, const QString& personalSpace);
QString historyPage(const SandboxData& data, int page);
QString resourcePage(const SandboxResource& resource);
QString loginPage(const QString& from, const QString& memberName, bool submitsItself = false);
QString notFoundPage();
QString serverErrorPage();

// The comment thread's HTML, and the JSONP answer carrying it escaped as the site escapes it.
QString threadHtml(const SandboxResource& resource, const QString& personalSpace);
QString jsonpAnswer(const QString& callback, const QString& json);
// A JSON string literal with every non-ASCII character, slash and quote escaped.
QString jsonString(const QString& text);

} // namespace SandboxPages

} // namespace quillora::sandbox
