#pragma once
// One entry of a packed archive as a read stream: a window of the archive file,
// read through the archive's block cache. The stream keeps the cache alive, so
// it stays safe to use after its file system is unmounted.
#include "engine/core/io/krPackedFileSystemCache.h"
#include "engine/core/io/krReadStream.h"

#include <memory>

class krFastTableReadStream : public krReadStream
{
public:
    // start and size lie within the archive file.
    krFastTableReadStream(std::shared_ptr<krFastTableCache> cache, int32_t start, int32_t size);

    int32_t Tell() const override { return position_; }

protected:
    int32_t ReadBytes(void* buffer, int32_t count) override;
    bool SeekTo(int32_t position) override;

private:
    std::shared_ptr<krFastTableCache> cache_;
    int32_t start_;
    int32_t position_ = 0;
    // Where the last read ended: a read that starts there reads straight on.
    int32_t readEnd_ = 0;
};
