/*
 * Drives one dump read. ReadDump checks size and magic, resets the per-read state and lets
 * ReadContents parse the header and the roots. ReadContents reads each root through ReadReference,
 * which makes each first-seen object through its class's factory, loads it into the scene under a
 * fresh id and sends it the reader, so its record pulls the fields that follow through the same
 * primitives. Once failed_ is set, every primitive gives 0 and reads nothing. On failure ReadDump
 * deletes everything created_ lists and empties roots.
 */
#include "game/missions/krSerializeLoad.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFieldReader.h"
#include "engine/core/io/krFile.h"
#include "engine/core/scene/krScene.h"
#include "game/missions/krSerializeFactory.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr int32_t kMinDumpSize = 10;
// Three magic bytes plus four int32 (a leading value, format, data version, root count): 3 + 16 =
// 19, the header the writer puts down.
constexpr int32_t kHeaderSize = 19;
constexpr int32_t kFormatVersion = 5;
} // namespace

krSerializeLoad::krSerializeLoad() = default;
krSerializeLoad::~krSerializeLoad() = default;

void krSerializeLoad::AddFactory(const krSerializeFactory& factory)
{
    // try_emplace leaves an existing entry alone, so a later factory with the same id is ignored.
    factories_.try_emplace(uint32_t(factory.classId), &factory);
}

std::vector<const krSerializeFactory*> krSerializeLoad::GetFactories() const
{
    std::vector<const krSerializeFactory*> factories;
    for (const auto& [classId, factory] : factories_)
        factories.push_back(factory);
    return factories;
}

void krSerializeLoad::ReadDump(const krString& name, std::vector<int32_t>& roots, uint8_t flag)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(name);
    ReadDump(*stream, roots, flag);
}

void krSerializeLoad::ReadDump(krReadStream& stream, std::vector<int32_t>& roots, uint8_t flag)
{
    KR_ASSERT_MAIN_THREAD();
    loadFlag = flag;
    if (stream.GetSize() < kMinDumpSize) return;
    for (const char magic : {'K', 'R', '2'})
        if (stream.ReadInt8() != magic) return;

    stream_ = &stream;
    fields_ = std::make_unique<krFieldReader>(stream);
    // Per-read state is reset only after the magic matched, so an ignored stream leaves the
    // previous read's objects map intact.
    objects.clear();
    created_.clear();
    nesting_ = 0;
    failed_ = false;
    ReadContents(roots);
    // A failure undoes the whole read: created objects leave the scene newest first, and no root
    // is reported.
    if (failed_)
    {
        RemoveCreated();
        roots.clear();
    }
    fields_.reset();
    stream_ = nullptr;
}

void krSerializeLoad::ReadContents(std::vector<int32_t>& roots)
{
    // A stream that holds the magic but not the whole header is damage at the current offset, not
    // a silent skip.
    if (stream_->GetSize() < kHeaderSize) return Fail(stream_->Tell());
    ReadInt32();
    const int32_t format = ReadInt32();
    dataVersion = ReadInt32();
    // A wrong format prints a line but sets no failure, so roots keep their old contents; nothing
    // was created yet.
    if (format != kFormatVersion)
    {
        krConsoleHub::Printf("%ls is not a serialisation dump", stream_->GetName());
        return;
    }
    // The pre-read takes the first root alone: a start node read with flag 0
    // leaves its base block unread, so nothing after it could be read.
    const int32_t count = ReadCount();
    // Example: a count of 3 gives one slot with loadFlag 0 and three with loadFlag 1; a count of 0
    // gives none. ReadCount has already turned a count the file cannot hold into damage.
    std::vector<int32_t> read(size_t(loadFlag == 0 ? std::min(count, 1) : count), 0);
    for (int32_t& root : read)
        if (!failed_) ReadReference(root);
    // Roots are only replaced by a finished read, so a failure partway through the list never
    // exposes a partial set.
    if (!failed_) roots = std::move(read);
}

void krSerializeLoad::Fail(int32_t offset)
{
    // Only the first failure prints, so one damaged spot yields one console line.
    if (failed_) return;
    failed_ = true;
    krConsoleHub::Printf("^1Reading error in %ls at offset %d", stream_->GetName(), offset);
}

void krSerializeLoad::Damage()
{
    if (fields_) fields_->Fail();
    if (stream_) Fail(stream_->Tell());
}

void krSerializeLoad::RemoveCreated()
{
    // Deletes in reverse order of creation, newest first.
    for (auto id = created_.rbegin(); id != created_.rend(); ++id)
        krScene::DeleteEntityById(scene, *id, true);
    created_.clear();
}

int32_t krSerializeLoad::ReadReference(int32_t& id)
{
    if (failed_ || !fields_) return 0;
    const int32_t at = fields_->Tell();
    const int32_t index = ReadInt32();
    if (failed_) return 0;
    const auto known = objects.find(index);
    // A repeated index resolves without a class id, because the writer writes the index alone for
    // repeats.
    if (known != objects.end()) return id = known->second;
    const int32_t classId = ReadInt32();
    if (failed_) return 0;
    // Class id 0 is a null. Its index is not recorded, which matches the writer: it gives each
    // null a fresh index.
    if (classId == 0) return id = 0;
    const auto factory = factories_.find(uint32_t(classId));
    if (factory == factories_.end())
    {
        krConsoleHub::Printf("Unknown ClassID: %d, while reading %ls", classId, stream_->GetName());
        // Set directly rather than through Fail, so the unknown-class line is the only message.
        failed_ = true;
        return 0;
    }
    if (!scene || nesting_ >= kMissionNestingCap)
    {
        Fail(at);
        return 0;
    }
    // Objects of a mission read into a running level skip the ids its
    // entities hold; peers with the same entities give the same ids.
    const int32_t newId = int32_t(scene->FreeId());
    // The index is mapped before the record is read, so a reference back to this object from
    // inside its own record resolves to newId instead of making a second object.
    objects[index] = newId;
    // An id of 0 from FreeId makes no object, and the read fails just below.
    std::unique_ptr<krMessageReceiver> made = newId ? factory->second->Create() : nullptr;
    krMessageReceiver* object = made.get();
    if (!made || !scene->LoadEntityWithId(std::move(made), newId))
    {
        Fail(at);
        return 0;
    }
    // Recorded before the record is read, so a failure inside it still removes this object.
    created_.push_back(newId);
    id = newId;
    ++nesting_;
    object->HandleMessage(krSerializeLoad::ClassId, this, int32_t(sizeof(*this)), 0, 0);
    --nesting_;
    // SceneAdd follows the record, so objects first referenced inside it were added before this
    // one; after a failure none is sent here.
    if (!failed_) scene->SendSceneAdd(object);
    return newId;
}

void krSerializeLoad::ReadReferenceList(std::vector<int32_t>& ids)
{
    // Filled with zeros first, so entries a failure leaves unread stay null.
    ids.assign(size_t(ReadCount()), 0);
    for (int32_t& id : ids)
        ReadReference(id);
}

int32_t krSerializeLoad::ReadInt8()
{
    if (failed_ || !fields_) return 0;
    const int32_t value = fields_->Int8();
    if (!fields_->Ok()) Fail(fields_->FailedAt());
    return value;
}

int32_t krSerializeLoad::ReadInt32()
{
    if (failed_ || !fields_) return 0;
    const int32_t value = fields_->Int32();
    if (!fields_->Ok()) Fail(fields_->FailedAt());
    return value;
}

float krSerializeLoad::ReadFloat()
{
    if (failed_ || !fields_) return 0.0f;
    const float value = fields_->Float();
    if (!fields_->Ok()) Fail(fields_->FailedAt());
    return value;
}

bool krSerializeLoad::ReadBytes(void* out, int32_t count)
{
    if (failed_ || !fields_) return false;
    if (fields_->Bytes(out, count)) return true;
    Fail(fields_->FailedAt());
    return false;
}

void krSerializeLoad::ReadString(krString& text)
{
    // Cleared first, so a failed or skipped read leaves an empty string.
    text = krString();
    if (failed_ || !fields_) return;
    krString read = fields_->String();
    if (!fields_->Ok()) return Fail(fields_->FailedAt());
    text = std::move(read);
}

int32_t krSerializeLoad::ReadCount(int32_t bytesPerEntry)
{
    if (failed_ || !fields_) return 0;
    const int32_t count = fields_->Count(bytesPerEntry);
    if (!fields_->Ok()) Fail(fields_->FailedAt());
    return count;
}
