/*
 * Keeps the one table of mission node kinds behind the header's functions: a row per kind with its
 * name, a class id computed from that name and a factory, plus a flat list of the non-null
 * factories in row order for readers. The rows come from the constant kRows list. On the first
 * call of any public function, Fill copies each name, computes its id and calls its factory
 * function, which makes one static factory per kind. SetTriggerClassFactory later points a row at
 * another factory and rebuilds the flat list, so the list keeps following the rows.
 */
#include "game/missions/registry/krTriggerClasses.h"

#include "engine/core/base/krClassId.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/actions/krCreateFastLight.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krCreateTextMessage.h"
#include "game/missions/actions/krCutSceneBars.h"
#include "game/missions/actions/krDestroyAIDriver.h"
#include "game/missions/actions/krDestroyEntity.h"
#include "game/missions/actions/krDestroySound.h"
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krLightingSettings.h"
#include "game/missions/actions/krLoadSky.h"
#include "game/missions/actions/krPlayMusic.h"
#include "game/missions/actions/krScreenImage.h"
#include "game/missions/actions/krScriptClean.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/actions/krSpawnPedestrians.h"
#include "game/missions/actions/krSpawnTraffic.h"
#include "game/missions/actions/krTextNote.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/missions/events/krCreateHUD.h"
#include "game/missions/events/krEditorAddVariable.h"
#include "game/missions/events/krEntityEventNodes.h"
#include "game/missions/events/krScriptLink.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/logic/krCompareTrigger.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krDelayTrigger.h"
#include "game/missions/logic/krDisableTrigger.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krEnableTrigger.h"
#include "game/missions/logic/krEntityCache.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krRandomTrigger.h"
#include "game/missions/logic/krResetTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTimeTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"

#include <array>
#include <string_view>

namespace
{
// Each kind gets one factory object, made on the first call for that kind and kept for the
// program's life, so every call returns the same pointer.
template <class Kind> const krSerializeFactory* Factory()
{
    static const krTriggerClassFactory<Kind> factory;
    return &factory;
}

// One constant row; the order of kRows sets each kind's row index and its place in the factory
// list.
struct RowSource
{
    const char* name;
    // Null while the kind is not built; building a kind fills its row.
    const krSerializeFactory* (*factory)();
};

// The array's size comes from kTriggerClassRowCount, so a kind added here needs that count in the
// header raised to match (56 entries now).
constexpr std::array<RowSource, kTriggerClassRowCount> kRows = {{
    {"krCreateAIDriver", &Factory<krCreateAIDriver>},
    {"krCreateCamera", &Factory<krCreateCamera>},
    {"krCreateCar", &Factory<krCreateCar>},
    {"krCreateHumanDriver", &Factory<krCreateHumanDriver>},
    {"krCreateSound", &Factory<krCreateSound>},
    {"krDestroyAIDriver", &Factory<krDestroyAIDriver>},
    {"krDestroyEntity", &Factory<krDestroyEntity>},
    {"krResetTrigger", &Factory<krResetTrigger>},
    {"krEnableTrigger", &Factory<krEnableTrigger>},
    {"krDisableTrigger", &Factory<krDisableTrigger>},
    {"krCountTrigger", &Factory<krCountTrigger>},
    {"krDummyTrigger", &Factory<krDummyTrigger>},
    {"krKeyTrigger", &Factory<krKeyTrigger>},
    {"krVolumeTrigger", &Factory<krVolumeTrigger>},
    {"krRandomTrigger", &Factory<krRandomTrigger>},
    {"krDelayTrigger", &Factory<krDelayTrigger>},
    {"krTimeTrigger", &Factory<krTimeTrigger>},
    {"krCreateTextMessage", &Factory<krCreateTextMessage>},
    {"krEndGame", &Factory<krEndGame>},
    {"krDestroySound", &Factory<krDestroySound>},
    {"krStartTrigger", &Factory<krStartTrigger>},
    {"krEnterEvent", &Factory<krEnterEvent>},
    {"krLeaveEvent", &Factory<krLeaveEvent>},
    {"krEntityKilledEvent", &Factory<krEntityKilledEvent>},
    {"krCutSceneBars", &Factory<krCutSceneBars>},
    {"krScreenImage", &Factory<krScreenImage>},
    {"krTriggerTarget", &Factory<krTriggerTarget>},
    {"krGiveItem", &Factory<krGiveItem>},
    {"krControlItem", &Factory<krControlItem>},
    {"krHUDLink", &Factory<krHUDLink>},
    {"krShowModel", &Factory<krShowModel>},
    {"krScriptLink", &Factory<krScriptLink>},
    {"krScriptClean", &Factory<krScriptClean>},
    {"krHurtEntity", &Factory<krHurtEntity>},
    {"krTextNote", &Factory<krTextNote>},
    {"krCompareTrigger", &Factory<krCompareTrigger>},
    {"krSpawnTraffic", &Factory<krSpawnTraffic>},
    {"krSpawnPedestrians", &Factory<krSpawnPedestrians>},
    {"krTrafficManager", &Factory<krTrafficManager>},
    {"krPlayMusic", &Factory<krPlayMusic>},
    {"krLoadSky", &Factory<krLoadSky>},
    {"krEntityCache", &Factory<krEntityCache>},
    // The race nodes live above the missions and fill their rows at start-up.
    {"krCheckpoint", nullptr},
    {"krFinish", nullptr},
    {"krRushCreatePlayer", nullptr},
    {"krRushEndGame", nullptr},
    {"krRushStart", nullptr},
    {"krCreateChopper", &Factory<krCreateChopper>},
    {"krBuildingTrigger", &Factory<krBuildingTrigger>},
    {"krPlayerCarTrigger", &Factory<krPlayerCarTrigger>},
    {"krCreateFastLight", &Factory<krCreateFastLight>},
    {"krLightingSettings", &Factory<krLightingSettings>},
    {"krDamageTrigger", &Factory<krDamageTrigger>},
    {"krCreateHUD", &Factory<krCreateHUD>},
    {"krEditorAddVariable", &Factory<krEditorAddVariable>},
    // Not a run-time kind: the editor saves it, so missions naming it must read;
    // nothing sends what it waits for.
    {"krNearEvent", &Factory<krNearEvent>},
}};

struct Registry
{
    std::array<krTriggerClassRow, kTriggerClassRowCount> rows{};
    std::vector<const krSerializeFactory*> factories;
    bool filled = false;
};

// The registry is made on the first call, so it exists whenever a function here is first used,
// whatever the order of static initialisation.
Registry& TheRegistry()
{
    // Never destroyed: readers may run during static destruction.
    static Registry& registry = *new Registry;
    return registry;
}

// Fill appends to the factory list without clearing it, so it must run once, which the filled flag
// guards; rows whose kRows entry has no factory function get a null factory and stay out of the
// list.
void Fill(Registry& registry)
{
    for (size_t i = 0; i < kRows.size(); ++i)
    {
        krTriggerClassRow& row = registry.rows[i];
        row.name = kRows[i].name;
        // The id comes from the name alone, so a row keeps its id when its factory is swapped.
        row.classId = ComputeClassId(std::string_view(row.name));
        row.factory = kRows[i].factory ? kRows[i].factory() : nullptr;
        if (row.factory) registry.factories.push_back(row.factory);
    }
    registry.filled = true;
}
} // namespace

// Every public function goes through here, so no caller has to register first; later calls only
// test filled.
void RegisterTriggerClasses()
{
    Registry& registry = TheRegistry();
    if (!registry.filled) Fill(registry);
}

// The span views the registry's own array, which is never freed, so it stays valid and shows
// factories set later.
std::span<const krTriggerClassRow> GetTriggerClassRows()
{
    RegisterTriggerClasses();
    return TheRegistry().rows;
}

// SetTriggerClassFactory clears and refills this same vector, so readers should take their
// factories after the race kinds have filled their rows.
const std::vector<const krSerializeFactory*>& GetTriggerFactories()
{
    RegisterTriggerClasses();
    return TheRegistry().factories;
}

bool SetTriggerClassFactory(std::string_view name, const krSerializeFactory* factory)
{
    Registry& registry = TheRegistry();
    // Filling first matters: Fill writes every row, nulls included, so a factory set before it
    // would be wiped by the next call.
    RegisterTriggerClasses();
    bool found = false;
    // Every row with the name is set, not just the first; a null factory takes the kind out of the
    // list again.
    for (krTriggerClassRow& row : registry.rows)
        if (name == row.name)
        {
            row.factory = factory;
            found = true;
        }
    // The list is rebuilt from the rows rather than appended to, so a set factory lands in its
    // row's place, e.g. krCheckpoint's comes after krEntityCache's and before krCreateChopper's.
    // It is rebuilt even when no row matched, which leaves it unchanged.
    registry.factories.clear();
    for (const krTriggerClassRow& row : registry.rows)
        if (row.factory) registry.factories.push_back(row.factory);
    return found;
}
