#include "game/missions/actions/krCreateChopper.h"

#include "engine/core/scene/krScene.h"
#include "game/helicopter/krChopperStandIn.h"
#include "game/missions/krNodeFields.h"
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
} // namespace

krCreateChopper::krCreateChopper()
{
    // What neither a mission file nor the editor has given a value yet.
    spawn.hitPoints = spawn.maxHitPoints = kNewNodeHitPoints;
    spawn.ammunition = {};
    spawn.reservedA = spawn.reservedB = 0;
}

krCreateChopper::~krCreateChopper() = default;

template <class Fields> void krCreateChopper::ListFields(Fields& fields)
{
    fields.String(spawn.name);
    fields.Int32(spawn.reservedA);
    fields.Float(spawn.hitPoints);
    fields.Float(spawn.maxHitPoints);
    fields.XYZW(spawn.position);
    fields.XYZW(spawn.orientation);
    // Versions kFirstWithoutAmmunition up to kFirstWithAmmunitionAgain went
    // without the ammunition and the second reserved word.
    const bool current = fields.Has(kFirstWithAmmunitionAgain);
    const bool beforeGap = !fields.Has(kFirstWithoutAmmunition);
    if (current || beforeGap) fields.Int32s(spawn.ammunition);
    if (current || (beforeGap && fields.Has(kFirstWithReservedB))) fields.Int32(spawn.reservedB);
}

void krCreateChopper::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateChopper::Read(krSerializeLoad& reader)
{
    krNodeFieldReader fields(reader);
    ListFields(fields);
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
