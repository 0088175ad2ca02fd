#include "game/missions/actions/krCreateChopper.h"

#include "engine/core/scene/krScene.h"
#include "game/helicopter/krChopper.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

namespace
{
// A new node's helicopter, as a new car node's car.
constexpr float kNewNodeHitPoints = 1000.0f;
} // namespace

krCreateChopper::krCreateChopper()
{
    // What neither a mission file nor the editor has given a value yet.
    spawn.hp = spawn.maxHp = kNewNodeHitPoints;
}

krCreateChopper::~krCreateChopper() = default;

void krCreateChopper::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    spawn.ListFields(fields);
    krTrigger::Write(writer);
}

void krCreateChopper::Read(krSerializeLoad& reader)
{
    // What the file's version lacks reads as 0.
    spawn = krChopperSpawnInfo();
    krNodeFieldReader fields(reader);
    spawn.ListFields(fields);
    krTrigger::Read(reader);
}

void krCreateChopper::OnTriggerMessage(int32_t)
{
    std::unique_ptr<krChopper> chopper = krChopper::Create(context, spawn);
    krScene* scene = GetOwnerScene();
    if (const int32_t id = chopper && scene ? scene->AddEntity(std::move(chopper)) : 0) created.push_back(id);
    Fire(false);
}

void krCreateChopper::OnTriggerPreCache()
{
    precached = krChopper::Create(context, spawn);
}

void krCreateChopper::OnTriggerRender(const krTriggerRenderData&)
{
    spawn.Preview();
}
