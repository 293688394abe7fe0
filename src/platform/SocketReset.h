#pragma once

#include <QtGlobal>

namespace quillora::platform {

// Makes the next close of the connected socket `descriptor` send a reset instead of the orderly
// end (SO_LINGER with a zero time-out). False where the system refused.
bool resetOnClose(qintptr descriptor);

} // namespace quillora::platform
