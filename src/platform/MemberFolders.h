#pragma once

#include <QString>

namespace quillora::platform {

// Where the member's own settings files go (the comment library): ~/.config/<organisation>/
// <program> on Linux; on Windows the roaming %APPDATA%\<organisation>\<program>, beside the
// member's other files (Qt's configuration folder there is the machine's local one).
QString memberSettingsFolder();

// The path of another of this package's programs, in this program's folder ("quillora-login"
// is quillora-login.exe on Windows).
QString programBesideThis(const QString& name);

} // namespace quillora::platform
