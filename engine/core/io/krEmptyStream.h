#pragma once
// What opening gives for a file that no mount has (reader, size -1) or that no
// mount can create (writer, not open): never null, and harmless to use.
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"

class krEmptyReadStream : public krReadStream
{
public:
    explicit krEmptyReadStream(const krString& name)
    {
        SetName(name);
        SetSize(-1);
    }

    int32_t Tell() const override { return 0; }
    int32_t GetFlags() const override { return 1; }

protected:
    int32_t ReadBytes(void*, int32_t) override { return 0; }
    bool SeekTo(int32_t) override { return true; }
};

class krEmptyWriteStream : public krWriteStream
{
public:
    explicit krEmptyWriteStream(const krString& name) { SetName(name); }

    int32_t Tell() const override { return 0; }
    bool IsOpen() const override { return false; }

protected:
    int32_t WriteBytes(const void*, int32_t) override { return 0; }
    int32_t End() const override { return 0; }
    bool SeekTo(int32_t) override { return true; }
};
