#pragma once

#include "cli/Commands.h"
#include "core/MemberSession.h"
#include "core/account/LoginProbe.h"
#include "site/DownloadEntry.h"
#include "site/ThreadReadJob.h"

#include <QString>

#include <memory>
#include <optional>

namespace quillora::site {
class SiteSession;
}

namespace quillora::cli {

// "quillora-cli: MESSAGE" on standard error; the exit code of a usage error.
int usage(CliIo& io, const QString& message);
// The output format named on the command line ("json", "table"), or none for another word.
std::optional<OutputFormat> outputFormatNamed(const QString& name);
// Takes "--format NAME" or "--format=NAME" out of a command's `args` into `format`; returns the
// usage error when NAME is missing or unknown.
std::optional<QString> takeFormatOption(QStringList& args, OutputFormat& format);

// The same for a failed request or operation.
int failed(CliIo& io, const QString& message);

// The session the global options describe, or none after a message: a usage error when they are
// unusable, a failure when the window's kept login (--profile) cannot be read.
struct OpenedSession {
    std::unique_ptr<site::SiteSession> session;
    int exitCode = ExitOk; // without a session: the program's exit code
    // What the login probe found, once a step of the command asked for it.
    std::optional<core::LoginProbeResult> probed = std::nullopt;
};
OpenedSession openSession(const GlobalOptions& options, CliIo& io);

// What the member's personal page says: the login probe runs once per command, the first call
// waiting for it in a local event loop.
const core::LoginProbeResult& probedLogin(OpenedSession& opened);

// Why the session is not logged in, judged by the login probe; empty when the personal page is
// the member's own. No request goes out when no cookie would go with it. Throws RequestError
// when the page cannot be read.
std::optional<QString> notLoggedInReason(OpenedSession& opened, const GlobalOptions& options);

// Tells `account` the member the login probe found logged in, if it found one: their name
// tells their comments apart in a resource's thread and chooses their journal.
void recogniseProbedMember(OpenedSession& opened, core::Account& account);

// The member's session of a command that posts: the time of the last comment kept where the
// window keeps it, each account's comment journal in the program's data folder.
core::MemberSession::Options memberOptions(const site::SiteSession& session,
                                           const GlobalOptions& options);

// Reads the whole download history into `entries` (what was read, also after a failure) and
// returns the error that ended the read, if any. Waits in a local event loop: no window here.
std::optional<QString> readHistory(site::SiteSession& session, site::DownloadEntries& entries);

// Reads the comment thread of the resource `resourceId`, waiting in a local event loop.
site::ThreadRead readThread(site::SiteSession& session, const QString& resourceId);

} // namespace quillora::cli
