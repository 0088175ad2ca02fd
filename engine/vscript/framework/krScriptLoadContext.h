#pragma once
// What a node's Load works with: the file's stream and the script's records,
// their node addresses (record 0 is the script itself) and types (null for a
// class the registry does not know). References are checked against both.
#include "engine/core/io/krReadStream.h"
#include "engine/vscript/framework/krScriptPins.h"

#include <cstdint>
#include <span>

struct krScriptNodeType;

struct krScriptLoadContext
{
    krReadStream& stream;
    std::span<void* const> objects;
    std::span<const krScriptNodeType* const> types;
    // Where the record being read ends in the stream.
    int32_t payloadEnd = 0;
    // Set when a reference was refused; the loader reports it once a file.
    bool refusedReference = false;

    int32_t BytesLeft() const { return payloadEnd - stream.Tell(); }

    // The call pin in or data pin out that (record, pin) names; false, the
    // result untouched and the refusal noted when there is none.
    bool FindCallIn(int32_t record, int32_t pin, krScheduledEvent& result);
    bool FindDataOut(int32_t record, int32_t pin, krScriptDataLink& result);

private:
    const krScriptNodeType* RecordType(int32_t record) const;
};
