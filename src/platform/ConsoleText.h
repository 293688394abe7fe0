#pragma once

namespace quillora::platform {

// Makes the standard output and error take the program's UTF-8 bytes as they are: on Windows the
// console shows them as UTF-8 (not the legacy code page) and no line end becomes CR LF, so a
// pipe receives the same bytes on every system. Nothing to do elsewhere.
void useUtf8StandardStreams();

} // namespace quillora::platform
