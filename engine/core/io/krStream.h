#pragma once
// What read and write streams share: a name and one seek contract for every kind
// of stream (memory, disk folder, zip entry, packed archive entry).
#include "engine/core/base/krString.h"

#include <cstdint>

class krStream
{
public:
    enum SeekOrigin : int32_t
    {
        FromStart = 0,
        FromCurrent = 1,
        FromEnd = 2,
    };

    krStream() = default;
    krStream(const krStream&) = delete;
    krStream& operator=(const krStream&) = delete;
    virtual ~krStream() = default;

    // Moves to offset from the origin. Returns 0 on success; a target before the
    // start or past the end, or an unknown origin, returns -1 and leaves the
    // position where it was.
    int32_t Seek(int32_t offset, int32_t origin);
    int32_t Skip(int32_t count) { return Seek(count, FromCurrent); }

    virtual int32_t Tell() const = 0;
    // 3 for readers of files and memory, 1 for the empty reader, 0 for writers.
    virtual int32_t GetFlags() const { return 0; }
    virtual int32_t Flush() { return 0; }

    const krString& GetName() const { return name_; }

protected:
    // Bytes the stream holds now; Seek targets lie in [0, End()].
    virtual int32_t End() const = 0;
    // position is already checked against [0, End()].
    virtual bool SeekTo(int32_t position) = 0;

    void SetName(const krString& name) { name_ = name; }

private:
    krString name_;
};
