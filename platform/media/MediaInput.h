#pragma once
// The bytes a movie is read from: a file on disk, or memory (tests, fuzzing).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace media
{

class MediaInput
{
public:
    virtual ~MediaInput() = default;
    // Bytes read; 0 at the end or on an error.
    virtual size_t Read(uint8_t* buffer, size_t count) = 0;
    // To a position from the start; positions past the end read nothing.
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Tell() = 0;
    // -1 when unknown.
    virtual int64_t Size() = 0;
};

// Null when the path is not a regular file that can be read.
std::unique_ptr<MediaInput> OpenFileInput(const std::string& path);
// Reads the caller's bytes, which must outlive the input.
std::unique_ptr<MediaInput> OpenMemoryInput(std::span<const uint8_t> bytes);

} // namespace media
