/*
 * Builds a driver-and-damage mission through the project's scene and writer, and writes the
 * computer-driver node's settings by hand for any data version. DriverMission adds every node
 * first, so each id is known, then wires the links by id and saves with the start node and the
 * relay as roots. AIDriverSettings appends fields to the DumpBuilder it is given in the order a
 * reader takes them, each gated field only once the data version reaches the krCreateAIDriver
 * constant for it.
 */
#include "tools/mission/DriverMission.h"

#include "engine/net/krNetScene.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "tools/mission/MissionWriter.h"

namespace mission
{

std::vector<uint8_t> DriverMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    // Each id is filled in by AddNode below; links are set only after all nodes exist, since they
    // name these ids.
    int32_t root = 0, playerCar = 0, botCar = 0, human = 0, bot = 0, goal = 0, hurt = 0;
    int32_t cleanUp = 0, destroyDriver = 0, destroy = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    krCreateCar* first = AddNode<krCreateCar>(*scene, playerCar);
    krCreateCar* second = AddNode<krCreateCar>(*scene, botCar);
    AddNode<krCreateHumanDriver>(*scene, human);
    krCreateAIDriver* computer = AddNode<krCreateAIDriver>(*scene, bot);
    krTriggerTarget* target = AddNode<krTriggerTarget>(*scene, goal);
    krHurtEntity* damage = AddNode<krHurtEntity>(*scene, hurt);
    krDummyTrigger* relay = AddNode<krDummyTrigger>(*scene, cleanUp);
    krDestroyAIDriver* unseat = AddNode<krDestroyAIDriver>(*scene, destroyDriver);
    krDestroyEntity* remove = AddNode<krDestroyEntity>(*scene, destroy);
    start->links = {playerCar, botCar};
    first->carName = krString(u"SkarOne");
    first->links = {human};
    second->carName = krString(u"SkarOne");
    second->position = {10.0f, 0.0f, 0.0f, 0.0f};
    second->links = {bot};
    computer->targetLinks = {botCar};
    computer->pathLinks = {goal};
    computer->lightsOn = 1;
    computer->links = {hurt};
    target->name = krString(u"Goal");
    target->position = {0.0f, 0.0f, 100.0f, 0.0f};
    damage->targetLinks = {bot};
    damage->sourceLink = human;
    damage->damageType = krHurtEntity::kHitDamage;
    damage->damage = 12.5f;
    relay->links = {destroyDriver, destroy};
    unseat->keepCar = 1;
    unseat->links = {bot};
    remove->links = {playerCar};
    // Nothing links to the relay, so it is handed to the writer as a root of its own.
    return SaveMission(*scene, {root, cleanUp});
}

DumpBuilder& AIDriverSettings(DumpBuilder& dump, int32_t dataVersion)
{
    dump.Int32(2).Int8(1).Int8(1).Int8(1).Int8(1).String(u"Start");
    if (dataVersion >= krCreateAIDriver::kSettingsVersion)
        dump.Int8(1).Int8(1).Int8(1).Float(50.0f).Float(0.5f);
    // The path link count is written in every version, between the gated speed fields and the
    // gated control bytes.
    dump.Int32(0);
    if (dataVersion >= krCreateAIDriver::kControlsVersion) dump.Int8(0).Int8(0);
    // The gates run in write order, not version order: a version at or past kDriverNameVersion but
    // below kCrushTrafficVersion gets the driver name with no crush byte before it.
    if (dataVersion >= krCreateAIDriver::kCrushTrafficVersion) dump.Int8(1);
    if (dataVersion >= krCreateAIDriver::kDriverNameVersion) dump.String(u"Bot");
    if (dataVersion >= krCreateAIDriver::kPriorityVersion) dump.Float(0.25f);
    return dump;
}

} // namespace mission
