#pragma once
// Where a script file that does not compile stops being sound.
#include <cstddef>
#include <string_view>

// The bytes of the script's complete lines before the line that the compiler's
// message names ("...:<line>: ..."), lines counted as the compiler counts them
// (LF, CR, CR LF and LF CR each end one); 0 when the message names no line or
// the fault is on the first.
size_t ScriptBytesBeforeFaultLine(std::string_view script, std::string_view message);
