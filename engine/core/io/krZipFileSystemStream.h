#pragma once
// One opened zip entry as a read stream. Seeking forward decodes and drops the
// bytes in between; seeking backward starts the entry again.
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krZipFileSystemEntry.h"

#include <memory>

class krZipReadStream : public krReadStream
{
public:
    krZipReadStream(const krString& name, std::unique_ptr<krZipEntryReader> reader);
    ~krZipReadStream() override;

    int32_t Tell() const override { return reader_->Tell(); }

protected:
    int32_t ReadBytes(void* buffer, int32_t count) override;
    bool SeekTo(int32_t position) override;

private:
    std::unique_ptr<krZipEntryReader> reader_;
};
