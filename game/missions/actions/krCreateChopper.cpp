#include "game/missions/actions/krCreateChopper.h"

#include "engine/core/scene/krScene.h"
#include "game/helicopter/krChopperStandIn.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// Dumps of these versions have no ammunition and no second reserved word.
constexpr int32_t kFirstWithoutAmmunition = 60;
constexpr int32_t kFirstWithAmmunitionAgain = 65;
// The second reserved word came with this version and went with the ammunition.
constexpr int32_t kFirstWithReservedB = 51;
// A new node's helicopter, as a new car node's car.
constexpr float kNewNodeHitPoints = 1000.0f;

void WriteChopperVector(krSerializeSave& writer, const float (&values)[4])
{
    for (const float value : values)
        writer.WriteFloat(value);
}

void ReadChopperVector(krSerializeLoad& reader, float (&values)[4])
{
    for (float& value : values)
        value = reader.ReadFloat();
}
} // namespace

krCreateChopper::krCreateChopper()
{
    // What neither a mission file nor the editor has given a value yet.
    spawn.hitPoints = spawn.maxHitPoints = kNewNodeHitPoints;
    spawn.ammunition = {};
    spawn.reservedA = spawn.reservedB = 0;
}

krCreateChopper::~krCreateChopper() = default;

void krCreateChopper::Write(krSerializeSave& writer)
{
    writer.WriteString(spawn.name);
    writer.WriteInt32(spawn.reservedA);
    writer.WriteFloat(spawn.hitPoints);
    writer.WriteFloat(spawn.maxHitPoints);
    const krVertex& p = spawn.position;
    WriteChopperVector(writer, {p.x, p.y, p.z, p.w});
    const krQuaternion& q = spawn.orientation;
    WriteChopperVector(writer, {q.x, q.y, q.z, q.w});
    for (const int32_t count : spawn.ammunition)
        writer.WriteInt32(count);
    writer.WriteInt32(spawn.reservedB);
    krTrigger::Write(writer);
}

void krCreateChopper::Read(krSerializeLoad& reader)
{
    reader.ReadString(spawn.name);
    spawn.reservedA = reader.ReadInt32();
    spawn.hitPoints = reader.ReadFloat();
    spawn.maxHitPoints = reader.ReadFloat();
    float p[4], q[4];
    ReadChopperVector(reader, p);
    ReadChopperVector(reader, q);
    spawn.position = {p[0], p[1], p[2], p[3]};
    spawn.orientation = {q[0], q[1], q[2], q[3]};
    const int32_t version = reader.dataVersion;
    const bool current = version >= kFirstWithAmmunitionAgain;
    if (current || version < kFirstWithoutAmmunition)
        for (int32_t& count : spawn.ammunition)
            count = reader.ReadInt32();
    if (current || (version >= kFirstWithReservedB && version < kFirstWithoutAmmunition))
        spawn.reservedB = reader.ReadInt32();
    krTrigger::Read(reader);
}

void krCreateChopper::OnTriggerMessage(int32_t)
{
    std::unique_ptr<krChopper> chopper(krChopper::Load(context, spawn));
    krScene* scene = GetOwnerScene();
    // A scene that refuses the helicopter leaves it ours to delete.
    if (const int32_t id = chopper && scene ? scene->AddEntity(chopper.get()) : 0)
    {
        (void)chopper.release();
        created.push_back(id);
    }
    Fire(false);
}

void krCreateChopper::OnTriggerPreCache()
{
    precached.reset(krChopper::Load(context, spawn));
}
