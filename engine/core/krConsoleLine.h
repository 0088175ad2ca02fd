#pragma once
// Formatting of console and log lines. Unlike krString::Format these keep long
// text: only beyond kMaxConsoleLineLength is a line cut, with a visible marker.
// A format whose arguments do not match prints as it stands, marked, so the
// line is never lost.
#include "engine/core/krFormat.h"
#include "engine/core/krString.h"

constexpr size_t kMaxConsoleLineLength = size_t(1) << 20;

// The format is UTF-8 text, widened before it is formatted.
krString krFormatConsoleLine(const char* utf8Format, krFormatArgs args);
