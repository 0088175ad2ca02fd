#pragma once
// The list of recently opened files, newest first, kept as a text file of one
// path a line (UTF-8). Reading takes only lines that are safe relative names
// (no absolute path, no "..", valid UTF-8) of at most kMaxLineBytes bytes;
// anything else in the file is passed over.
#include <cstdint>
#include <string>
#include <vector>

namespace ui
{

class RecentFiles
{
public:
    static constexpr size_t kMaxLineBytes = 1024;
    // The most a list keeps, whatever it is asked for (the commands 0xE110 to 0xE11F).
    static constexpr int32_t kMaxEntries = 16;

    // Empties the list and sets how many entries it keeps (clamped to 0..kMaxEntries).
    void SetCapacity(int32_t count);
    int32_t GetCapacity() const { return capacity_; }
    // Puts the path first (removing an equal entry, compared without regard to
    // ASCII case), dropping the oldest beyond the capacity. Unsafe names are ignored.
    void Add(const std::string& path);
    void Remove(size_t index);
    const std::vector<std::string>& GetEntries() const { return entries_; }

    // Replaces the entries with those of the file (none when it is missing).
    void Load(const std::string& file);
    // False when the file cannot be written.
    bool Save(const std::string& file) const;
    // The entries a file's text gives.
    void Parse(const std::string& text);

private:
    int32_t capacity_ = 0;
    std::vector<std::string> entries_;
};

} // namespace ui
