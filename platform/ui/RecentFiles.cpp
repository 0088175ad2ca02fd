/*
 * Keeps a capped, newest-first list of paths and moves it to and from a text file of one path per
 * line. Add and Parse apply the same filter (length and IsSafeRelativeName) and reject duplicates
 * with a compare that ignores ASCII case only. Load reads at most 64 KiB and hands the text to
 * Parse, which stops at the capacity, so SetCapacity must come before Load.
 */
#include "platform/ui/RecentFiles.h"

#include "platform/os/File.h"
#include "platform/ui/Backend.h"

#include <algorithm>

namespace ui
{
namespace
{

// A list file is a few lines; more than this is not one.
constexpr int64_t kMaxFileBytes = int64_t(1) << 16;

bool SameName(const std::string& a, const std::string& b)
{
    // Only A to Z are folded, by adding 32; every other byte, UTF-8 included, must match exactly,
    // and names of different lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y)
                      { return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y); });
}

} // namespace

void RecentFiles::SetCapacity(int32_t count)
{
    capacity_ = std::clamp(count, 0, kMaxEntries);
    // Changing the capacity drops every entry.
    entries_.clear();
}

void RecentFiles::Add(const std::string& path)
{
    if (capacity_ == 0 || path.size() > kMaxLineBytes || !IsSafeRelativeName(path)) return;
    // Removing the equal entry before inserting moves a reopened path to the top rather than
    // listing it twice; with capacity 4 and entries a, b, c, d, adding "C" gives C, a, b, d.
    std::erase_if(entries_, [&path](const std::string& entry) { return SameName(entry, path); });
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > size_t(capacity_)) entries_.resize(size_t(capacity_));
}

void RecentFiles::Remove(size_t index)
{
    if (index < entries_.size()) entries_.erase(entries_.begin() + std::ptrdiff_t(index));
}

void RecentFiles::Parse(const std::string& text)
{
    entries_.clear();
    size_t start = 0;
    while (start < text.size() && entries_.size() < size_t(capacity_))
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Up to kMaxLineBytes + 2 bytes are kept, leaving room for a '\r', so a line over the
        // limit still measures too long and is rejected rather than cut to fit.
        std::string line = text.substr(start, std::min(end - start, kMaxLineBytes + 2));
        start = end + 1;
        // Lines ending in CRLF are accepted.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool known = std::any_of(entries_.begin(), entries_.end(),
                                       [&line](const std::string& entry) { return SameName(entry, line); });
        if (line.size() <= kMaxLineBytes && IsSafeRelativeName(line) && !known) entries_.push_back(line);
    }
}

void RecentFiles::Load(const std::string& file)
{
    entries_.clear();
    std::unique_ptr<os::File> in = os::File::OpenRead(file);
    if (!in) return;
    // The clamp keeps a negative or huge size from reading more than 64 KiB, and the text shrinks
    // to what Read actually returned.
    std::string text(size_t(std::clamp<int64_t>(in->Size(), 0, kMaxFileBytes)), '\0');
    text.resize(in->Read(text.data(), text.size()));
    Parse(text);
}

bool RecentFiles::Save(const std::string& file) const
{
    std::string text;
    for (const std::string& entry : entries_)
        text += entry + "\n";
    std::unique_ptr<os::File> out = os::File::OpenWrite(file);
    // A missing file, a short write or a failed flush all give false.
    return out && out->Write(text.data(), text.size()) == text.size() && out->Flush();
}

} // namespace ui
