#pragma once
// Ending the process without running anything more of it.

namespace os
{

// Ends the process at once with the exit code (its low 8 bits: -1 reads as 255).
// No destructors, exit handlers or buffer flushes run.
[[noreturn]] void ExitProcessNow(int code);

} // namespace os
