// Property text: the name/value lines of configuration files, with includes.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileDiskPath.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// The length of the chain of files open at once; the total number of files read is capped
// separately by kMaxIncludedFiles.
constexpr size_t kMaxIncludeDepth = 16;
constexpr char16_t kCarriageReturn = u'\r';
} // namespace

// What one text has included: a file that includes itself, or a few files that
// include each other many times over, would otherwise never finish.
struct krPropertyTable::Includes
{
    // The paths of the files being parsed, outermost first; a path already here means the file
    // includes itself.
    std::vector<krString> open;
    // Counts every file read in one top-level parse, so a file included many times over, even
    // without a cycle, still stops.
    int filesRead = 0;
    // Once set, every later include in this parse is skipped without another message.
    bool stopped = false;
};

krPropertyTable krPropertyTable::LoadFile(const krString& text, const krString& prefix)
{
    krPropertyTable table;
    table.EnsureBlock();
    table.ParseText(text, prefix);
    return table;
}

void krPropertyTable::ParseText(const krString& text, const krString& prefix)
{
    // Each top-level text starts fresh counts, so separate ParseText calls do not share the
    // limits.
    Includes includes;
    ParseTextAt(text, prefix, includes);
}

void krPropertyTable::ParseTextAt(const krString& text, const krString& prefix, Includes& includes)
{
    const std::u16string_view units = text.View();
    size_t position = 0;
    while (position < units.size())
    {
        // Lines end at CR; the character after it (the LF of CR LF) is skipped.
        const size_t end = std::min(units.find(kCarriageReturn, position), units.size());
        const std::u16string_view line = units.substr(position, end - position);
        // Skips the CR and the character after it. For "A 1\r\nB 2", the first line is "A 1" and
        // the next starts at "B". A trailing CR pushes position past the end, which ends the loop.
        position = end + 2;
        // Empty lines and lines starting with ';' are skipped.
        if (line.empty() || line.front() == u';') continue;

        // The name runs up to the first space and the value is the rest, inner spaces included.
        // "FILE sub.cfg" includes krJoinPath(prefix, "sub.cfg"), and a line with no space gets an
        // empty value.
        const size_t space = line.find(u' ');
        const krString name(line.substr(0, space));
        const krString value(space == line.npos ? std::u16string_view() : line.substr(space + 1));
        if (name.EqualsW(u"FILE"))
        {
            Include(krJoinPath(prefix, value), prefix, includes);
        }
        else
        {
            Set(name, value, false);
        }
    }
}

void krPropertyTable::Include(const krString& path, const krString& prefix, Includes& includes)
{
    if (includes.stopped) return;
    if (includes.filesRead >= kMaxIncludedFiles)
    {
        krConsoleHub::Printf("^1Script %ls not read: more than %d files included; no further includes read",
                             path, kMaxIncludedFiles);
        includes.stopped = true;
        return;
    }
    // Only the open chain is checked, so a file included twice one after the other is read twice
    // and counted twice.
    if (std::any_of(includes.open.begin(), includes.open.end(),
                    [&](const krString& open) { return open.Equals(path); }))
    {
        krConsoleHub::Printf("^1Script %ls not read: it includes itself", path);
        return;
    }
    if (includes.open.size() >= kMaxIncludeDepth)
    {
        krConsoleHub::Printf("^1Script %ls not read: includes nested more than %d deep", path,
                             uint64_t(kMaxIncludeDepth));
        return;
    }
    std::unique_ptr<krReadStream> file = OpenFileRead(path);
    const int32_t size = file->GetSize();
    // A negative size means no file lies behind the stream.
    if (size < 0)
    {
        krConsoleHub::Printf("Script %ls not found", path);
        return;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    file->Read(bytes.data(), size);
    // Closed before parsing, so that nested includes do not hold every file in the chain open.
    file.reset();
    ++includes.filesRead;
    // Pushed before the nested parse and popped after it, so a sibling include of the same file is
    // not taken for a cycle.
    includes.open.push_back(path);
    // The bytes are decoded as UTF-8.
    ParseTextAt(krString::FromUtf8Bytes(bytes.data(), bytes.size()), prefix, includes);
    includes.open.pop_back();
}
