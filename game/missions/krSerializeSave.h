#pragma once
// The mission writer: stores the graph of nodes reachable from root entities
// as a serialisation dump ("KR2", format 5, data version, roots). Each object is
// written at its first reference, class id and record in place; later
// references are its index alone, so cycles end. Objects write their records
// through the primitives below when they receive the message krSerializeSave,
// whose payload is the writer. Entities that are missing, or that are not
// mission nodes, are written as null references. One writer per dump; each
// dump numbers its objects afresh. Main thread only.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>
#include <vector>

class krScene;
class krWriteStream;

class krSerializeSave
{
public:
    using Payload = krSerializeSave;
    KR_CLASS_IDENTITY(krSerializeSave)

    // The layout every kind's Write produces, which the header always names.
    static constexpr int32_t kDataVersion = 86;

    krSerializeSave() = default;
    krSerializeSave(const krSerializeSave&) = delete;
    krSerializeSave& operator=(const krSerializeSave&) = delete;

    // Writes the file whole or not at all: under a temporary name, renamed over
    // the old file once every byte is written. Otherwise one console line, the
    // old file stays, and the result is false.
    bool WriteDump(const krString& name, int32_t root);
    bool WriteDumpList(const krString& name, const std::vector<int32_t>& roots);
    // The dump into a stream; false when a graph nests too deep to be read back.
    bool WriteDumpTo(krWriteStream& stream, const std::vector<int32_t>& roots);

    // After a dump: the entity got a record in it.
    bool HasWritten(int32_t entityId) const { return indices_.count(uint32_t(entityId)) != 0; }

    // One object reference; returns the id it was given.
    int32_t WriteReference(int32_t entityId);
    // A count, then one reference per entry.
    void WriteReferenceList(const std::vector<int32_t>& ids);
    void WriteInt8(int32_t value);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    void WriteBytes(const void* bytes, int32_t count);
    // int32 length in characters, then the low byte of each character.
    void WriteString(const krString& text);
    // The dump's stream while a dump is written (null otherwise), for records
    // that embed another format's writer.
    krWriteStream* GetStream() const { return stream_; }

    // Where referenced entities are looked up; not owned.
    krScene* scene = nullptr;
    const int32_t dataVersion = kDataVersion;
    // Every 4-byte value big-endian: the copy that is saved with "WII" appended.
    uint8_t swapBytes = 0;

private:
    std::map<uint32_t, int32_t> indices_;
    int32_t nextIndex_ = 0;
    krWriteStream* stream_ = nullptr;
    int32_t nesting_ = 0;
    bool tooDeep_ = false;
};
