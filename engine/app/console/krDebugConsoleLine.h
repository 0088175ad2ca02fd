#pragma once
// How the terminal debug console shows a console line.
#include "engine/core/base/krString.h"

#include <string>

// The line as UTF-8 with its LF. Colour codes follow the plain log's rule ("^^"
// one caret, a caret at the end kept, a NUL ends the text); with colours they
// become the terminal's colour sequences ("^7" the normal colour), otherwise
// they are removed. Control characters other than tab and LF show as '?', so a
// line cannot move the cursor or change the terminal's settings.
std::string BuildDebugConsoleLine(const krString& text, bool colours);
