/*
 * Writes a dump into memory first and only then hands the bytes to WriteWholeFile, so a graph that
 * nests too deep never reaches disk. WriteDumpTo writes the header, then each root through
 * WriteReference. WriteReference numbers every reference in order. For a mission node met the
 * first time, it writes the class id and sends the node the writer, so its record follows in
 * place.
 */
#include "game/missions/krSerializeSave.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/core/scene/krScene.h"
#include "game/missions/krSerializeLoad.h"

#include <string>

bool krSerializeSave::WriteDump(const krString& name, int32_t root)
{
    return WriteDumpList(name, std::vector<int32_t>{root});
}

bool krSerializeSave::WriteDumpList(const krString& name, const std::vector<int32_t>& roots)
{
    krMemoryWriteStream dump(name);
    if (!WriteDumpTo(dump, roots))
    {
        krConsoleHub::Printf("^1Cannot write %ls: the mission nests too deep", name);
        return false;
    }
    const std::vector<uint8_t>& bytes = dump.GetBytes();
    krString whyNot;
    if (!WriteWholeFile(name, bytes.data(), int32_t(bytes.size()), &whyNot))
    {
        krConsoleHub::Printf("^1Cannot write %ls: %ls", name, whyNot);
        return false;
    }
    return true;
}

bool krSerializeSave::WriteDumpTo(krWriteStream& stream, const std::vector<int32_t>& roots)
{
    KR_ASSERT_MAIN_THREAD();
    // Indices restart at 0 for each dump, matching the reader's per-dump objects map.
    indices_.clear();
    nextIndex_ = 0;
    nesting_ = 0;
    tooDeep_ = false;
    stream_ = &stream;
    // Header: magic, a zero int32, format 5, data version and root count, 3 + 4×4 = 19 bytes, the
    // reader's header size.
    stream.Write("KR2", 3);
    WriteInt32(0);
    WriteInt32(5);
    WriteInt32(dataVersion);
    WriteInt32(int32_t(roots.size()));
    for (const int32_t root : roots)
        WriteReference(root);
    stream_ = nullptr;
    // The stream pointer is dropped before returning, so GetStream gives null outside a dump.
    return !tooDeep_;
}

int32_t krSerializeSave::WriteReference(int32_t entityId)
{
    const auto written = indices_.find(uint32_t(entityId));
    if (written != indices_.end())
    {
        WriteInt32(written->second);
        return entityId;
    }
    // Every reference uses up an index, nulls included. The reader keys objects by index value, so
    // the gaps do no harm.
    WriteInt32(nextIndex_++);
    krMessageReceiver* entity = krScene::GetEntity(scene, entityId);
    // Only mission nodes write a record; anything else would leave its class id
    // without one and the file unreadable from there.
    if (!entity || !entity->HandlesMessage(krSerializeSave::ClassId) || nesting_ >= kMissionNestingCap)
    {
        // Only a real node refused for depth marks the dump as unusable; missing or non-node
        // entities are ordinary nulls.
        if (entity && nesting_ >= kMissionNestingCap) tooDeep_ = true;
        WriteInt32(0);
        return entityId;
    }
    // Stored before the record is written, so a cycle back to this entity writes the index alone
    // and ends.
    indices_[uint32_t(entityId)] = nextIndex_ - 1;
    WriteInt32(entity->GetClassId());
    ++nesting_;
    entity->HandleMessage(krSerializeSave::ClassId, this, int32_t(sizeof(*this)), 0, 0);
    --nesting_;
    return entityId;
}

void krSerializeSave::WriteReferenceList(const std::vector<int32_t>& ids)
{
    WriteInt32(int32_t(ids.size()));
    for (const int32_t id : ids)
        WriteReference(id);
}

void krSerializeSave::WriteInt8(int32_t value)
{
    stream_->WriteInt8(value);
}

void krSerializeSave::WriteInt32(int32_t value)
{
    if (swapBytes)
        stream_->WriteInt32Swapped(value);
    else
        stream_->WriteInt32(value);
}

void krSerializeSave::WriteFloat(float value)
{
    if (swapBytes)
        stream_->WriteFloatSwapped(value);
    else
        stream_->WriteFloat(value);
}

void krSerializeSave::WriteBytes(const void* bytes, int32_t count)
{
    if (count > 0) stream_->Write(bytes, count);
}

void krSerializeSave::WriteString(const krString& text)
{
    const std::u16string_view characters = text.View();
    WriteInt32(int32_t(characters.size()));
    // Characters above 0xFF keep only their low byte; the length counts characters, one byte each.
    std::string low(characters.size(), '\0');
    for (size_t i = 0; i < characters.size(); ++i)
        low[i] = char(uint8_t(characters[i]));
    WriteBytes(low.data(), int32_t(low.size()));
}
