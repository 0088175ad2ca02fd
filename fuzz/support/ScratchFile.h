#pragma once
// A file on disk for readers that only open files by their path: each run
// writes its input there. One per harness process, removed when it ends.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz
{

class ScratchFile
{
public:
    // A new file in the temporary folder whose name holds stem and the process id.
    explicit ScratchFile(std::string_view stem);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's bytes; aborts when they cannot be written.
    void Write(std::span<const uint8_t> bytes) const;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace fuzz
