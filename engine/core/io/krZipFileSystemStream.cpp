/*
 * Adapts a krZipEntryReader to krReadStream. Reads pass straight through to the reader, and the
 * stream's size is taken from the reader once, at construction.
 */
#include "engine/core/io/krZipFileSystemStream.h"

krZipReadStream::krZipReadStream(const krString& name, std::unique_ptr<krZipEntryReader> reader)
    : reader_(std::move(reader))
{
    SetName(name);
    SetSize(reader_->GetSize());
}

krZipReadStream::~krZipReadStream() = default;

int32_t krZipReadStream::ReadBytes(void* buffer, int32_t count)
{
    return reader_->Read(static_cast<uint8_t*>(buffer), count);
}

bool krZipReadStream::SeekTo(int32_t position)
{
    // A backward seek restarts the entry at byte 0, then skips forward to position.
    if (position < reader_->Tell() && !reader_->Restart()) return false;
    return reader_->Skip(position - reader_->Tell());
}
