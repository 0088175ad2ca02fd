#include "game/missions/registry/krMissionLoad.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetScene.h"
#include "game/base/krGameMission.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/registry/krTriggerClasses.h"

#include <vector>

bool LoadMissionScript(const krString& path)
{
    KR_ASSERT_MAIN_THREAD();
    RegisterTriggerClasses();
    return PreReadMission(path, GetTriggerFactories());
}

bool PreReadMission(const krString& path, std::span<const krSerializeFactory* const> factories)
{
    if (!FileExists(path)) return false;
    krNetScene scene;
    std::vector<int32_t> roots;
    {
        krSerializeLoad reader;
        reader.scene = &scene;
        for (const krSerializeFactory* factory : factories)
            reader.AddFactory(*factory);
        reader.ReadDump(path, roots, 0);
        // The reader has said so, naming the file; no level is loaded for it.
        if (reader.Failed()) return false;
    }
    for (const int32_t id : roots)
    {
        krMessageReceiver* root = scene.GetEntity(id);
        if (!root || !root->IsKindOf(krStartTrigger::ClassId)) continue;
        int32_t instigator = 0;
        root->HandleMessage(krTriggerMessage::ClassId, &instigator, int32_t(sizeof(instigator)), 0, 0);
    }
    return true;
}

void StartLevelFromEditor(krGameMission& game, const krString& path, bool restart)
{
    game.StartLevel(path, restart, true, true);
}
