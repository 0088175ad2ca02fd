/*
 * Formats a UTF-8 format string into one console line. The line is marked when it was cut at
 * kMaxConsoleLineLength, or when the format did not match its arguments.
 */
#include "engine/core/krConsoleLine.h"

#include "platform/os/TextCodec.h"

#include <cstring>

krString krFormatConsoleLine(const char* utf8Format, krFormatArgs args)
{
    // A null format is treated as empty text.
    const std::u16string format = os::Utf8ToUtf16(utf8Format ? utf8Format : "");
    std::u16string text;
    switch (krFormatAppend(text, format, args, kMaxConsoleLineLength))
    {
    case krFormatResult::Ok:
        break;
    case krFormatResult::TooLong:
        text += u" [line cut]";
        break;
    case krFormatResult::BadFormat:
        // Any partly formatted text is dropped, and the raw format is shown in its place.
        text = format + u" [format does not match its arguments]";
        break;
    }
    return krString(std::u16string_view(text));
}
