/*
 * Provides two MediaInput readers: one passes calls to an os::File, and one reads a caller's span
 * with its own position. OpenFileInput and OpenMemoryInput create them.
 */
#include "platform/media/MediaInput.h"

#include "platform/os/File.h"

#include <algorithm>
#include <cstring>

namespace media
{
namespace
{

class FileInput : public MediaInput
{
public:
    explicit FileInput(std::unique_ptr<os::File> file) : file_(std::move(file)) {}

    size_t Read(uint8_t* buffer, size_t count) override { return file_->Read(buffer, count); }
    bool Seek(int64_t position) override
    {
        // Negative positions are refused before reaching the file.
        return position >= 0 && file_->Seek(position, os::File::FromStart);
    }
    int64_t Tell() override { return file_->Tell(); }
    int64_t Size() override { return file_->Size(); }

private:
    std::unique_ptr<os::File> file_;
};

class MemoryInput : public MediaInput
{
public:
    explicit MemoryInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Read(uint8_t* buffer, size_t count) override
    {
        // Seek may go past the end; reads from there return 0.
        if (position_ >= bytes_.size()) return 0;
        const size_t taken = std::min(count, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, taken);
        position_ += taken;
        return taken;
    }
    bool Seek(int64_t position) override
    {
        if (position < 0) return false;
        // Any non-negative position is accepted; Read checks it against the size.
        position_ = size_t(position);
        return true;
    }
    int64_t Tell() override { return int64_t(position_); }
    int64_t Size() override { return int64_t(bytes_.size()); }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

} // namespace

std::unique_ptr<MediaInput> OpenFileInput(const std::string& path)
{
    std::unique_ptr<os::File> file = os::File::OpenRead(path);
    // A file that cannot be opened yields null instead of a FileInput around nothing.
    if (!file) return nullptr;
    return std::make_unique<FileInput>(std::move(file));
}

std::unique_ptr<MediaInput> OpenMemoryInput(std::span<const uint8_t> bytes)
{
    return std::make_unique<MemoryInput>(bytes);
}

} // namespace media
