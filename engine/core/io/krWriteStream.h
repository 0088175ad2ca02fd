#pragma once
// Writes the engine's binary primitives, little-endian, field by field; the
// Swapped writers give big-endian copies of data files value by value.
#include "engine/core/io/krStream.h"

#include <cstdint>

class krWriteStream : public krStream
{
public:
    // Returns the bytes written. A short write marks the stream failed.
    int32_t Write(const void* buffer, int32_t count);
    int32_t WriteBlock(const void* buffer, int32_t count) { return Write(buffer, count); }

    // False when nothing behind the stream can take bytes (no file could be made).
    virtual bool IsOpen() const { return true; }
    // True when not open or when any byte was lost; callers check it before they
    // tell the user that something was saved.
    bool HasFailed() const { return failed_ || !IsOpen(); }
    // Flushes; a disk file also waits until its bytes are on the disk. 0 then.
    virtual int32_t Sync() { return Flush(); }
    // Why bytes were lost, in the system's words; empty when it gave none.
    virtual krString GetFailureReason() const { return krString(); }

    void WriteInt8(int32_t value);
    void WriteInt16(int32_t value);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteInt32Swapped(int32_t value);
    void WriteFloatSwapped(float value);
    // int32 count, then each character cut to its low 8 bits. A negative count
    // means the whole string; a larger one is cut to the string's length, so the
    // count always matches the bytes behind it.
    void WriteString(const krString& text, int32_t count = -1);
    // int32 count, then that many UTF-16 code units, least significant byte first.
    void WriteWideString(const krString& text, int32_t count = -1);

protected:
    krWriteStream() = default;

    virtual int32_t WriteBytes(const void* buffer, int32_t count) = 0;
    void MarkFailed() { failed_ = true; }

private:
    // The low byteCount bytes of value (at most 4).
    void WriteValue(uint32_t value, int32_t byteCount, bool bigEndian);

    bool failed_ = false;
};
