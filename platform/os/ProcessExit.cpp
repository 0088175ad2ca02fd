/*
 * Ends the process through std::_Exit, which skips exit handlers and stream flushes.
 */
#include "platform/os/ProcessExit.h"

#include <cstdlib>

namespace os
{

void ExitProcessNow(int code)
{
    std::_Exit(code);
}

} // namespace os
