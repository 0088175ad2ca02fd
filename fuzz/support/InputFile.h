#pragma once
// For readers that take a path, not bytes: the input written to a file of the
// harness's own, in a folder of this process that goes when the harness ends.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace fuzz
{

class InputFile
{
public:
    // name: the file's name in the folder ("Data.bin").
    explicit InputFile(std::string_view name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Replaces the file's bytes; aborts when they cannot be written.
    void Write(std::span<const uint8_t> bytes) const;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

} // namespace fuzz
