/*
 * Writes log entries into a stream that the caller owns. VPrintf formats the line, WriteText turns
 * it into UTF-8, and Write adds the local-time stamp when stamps are on, writes the bytes and may
 * echo the text to a hub.
 */
#include "engine/core/io/krConsoleLogFile.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krWriteStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

std::string FormatLogLine(const os::LocalTime& time, std::string_view text)
{
    char stamp[64];
    const int length =
        std::snprintf(stamp, sizeof stamp, "%d-%02d-%02d %02d:%02d:%02d.%03d - ", time.year, time.month,
                      time.day, time.hour, time.minute, time.second, time.millisecond);
    std::string line(stamp, size_t(length));
    line.append(text);
    line.append("\r\n");
    return line;
}

krLogFile::krLogFile(krWriteStream& file, bool timestamp, bool echo, krConsoleHub* hub)
    : file_(file), timestamp_(timestamp), echo_(echo), hub_(hub ? hub : krConsoleHub::Global())
{
}

void krLogFile::VPrintf(const char* format, krFormatArgs args)
{
    WriteText(krFormatConsoleLine(format, args));
}

void krLogFile::WriteText(const krString& text)
{
    Write(text.ToUtf8().c_str());
}

void krLogFile::Write(const char* text)
{
    // Lines are short; a failed write shows in the stream's failed state.
    const std::string bytes = timestamp_ ? FormatLogLine(os::GetLocalTime(), text) : std::string(text);
    file_.Write(bytes.data(), int32_t(std::min<size_t>(bytes.size(), INT32_MAX)));
    // The echo gets the unstamped text at level 0, so the console shows no timestamp or CR LF.
    if (echo_) hub_->Print(0, krString::FromUtf8(text));
}
