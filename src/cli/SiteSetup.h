#pragma once

#include "cli/Commands.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillora::site {
class SiteSession;
}

namespace quillora::cli {

// "quillora-cli: MESSAGE" on standard error; the exit code of a usage error.
int usage(CliIo& io, const QString& message);
// The same for a failed request or operation.
int failed(CliIo& io, const QString& message);

// The session the global options describe; null (after a message) when they are unusable.
std::unique_ptr<site::SiteSession> openSession(const GlobalOptions& options, CliIo& io);

// Why the session is not logged in, judged by the personal page ("/my"); empty when that page
// is the member's own. No request goes out when no cookie would go with it. Throws RequestError
// when the page cannot be read.
std::optional<QString> notLoggedInReason(site::SiteSession& session, const GlobalOptions& options);

} // namespace quillora::cli
