#pragma once

namespace quillora::platform {

// Whether this process runs as the POSIX superuser (root), where the browser engine will not
// start with its sandbox. False on Windows, which has no such user.
bool runsAsRoot();

} // namespace quillora::platform
