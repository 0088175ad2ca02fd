#pragma once
// krLogFile writes lines, optionally stamped with the local time, into a file
// that its owner has opened, and can echo each line to the console hub.
#include "engine/core/base/krFormat.h"
#include "engine/core/base/krString.h"
#include "platform/os/LocalTime.h"

#include <string>
#include <string_view>

class krConsoleHub;
class krWriteStream;

// "2012-03-04 05:06:07.089 - text" and CR LF: the year unpadded, the rest zero-padded.
std::string FormatLogLine(const os::LocalTime& time, std::string_view text);

class krLogFile
{
public:
    // The file stays its owner's and must outlive the log; echoes go to the
    // program's hub unless another is given.
    krLogFile(krWriteStream& file, bool timestamp, bool echo, krConsoleHub* hub = nullptr);

    template <class... Args> static void Printf(krLogFile& log, const char* format, const Args&... args)
    {
        log.VPrintf(format, krMakeFormatArgs(args...));
    }
    // A UTF-8 format with the wide-text conventions of krFormat.h.
    void VPrintf(const char* format, krFormatArgs args);
    // The text as UTF-8.
    void WriteText(const krString& text);
    // One entry: a stamped line, or the text as it stands when stamps are off.
    void Write(const char* text);

    void SetTimestamp(bool on) { timestamp_ = on; }
    void SetEcho(bool on) { echo_ = on; }

private:
    krWriteStream& file_;
    bool timestamp_;
    bool echo_;
    krConsoleHub* hub_;
};
