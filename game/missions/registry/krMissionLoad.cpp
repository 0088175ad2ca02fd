#include "game/missions/registry/krMissionLoad.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/io/krFile.h"
#include "engine/net/krNetScene.h"
#include "game/base/krGameMission.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/registry/krTriggerClasses.h"

#include <vector>

namespace
{
// What the pre-read's nodes ask: nothing but where the start node publishes.
class krPreReadGame final : public krNoRunningGame
{
public:
    explicit krPreReadGame(krLevelSettings& settings) : settings_(settings) {}
    krLevelSettings* GetLevelSettings() const override { return &settings_; }

private:
    krLevelSettings& settings_;
};
} // namespace

bool LoadMissionScript(const krString& path, krLevelSettings& settings)
{
    KR_ASSERT_MAIN_THREAD();
    RegisterTriggerClasses();
    return PreReadMission(path, GetTriggerFactories(), settings);
}

bool PreReadMission(const krString& path, std::span<const krSerializeFactory* const> factories,
                    krLevelSettings& settings)
{
    if (!FileExists(path)) return false;
    // Before the scene: its nodes may ask their game as they go.
    krPreReadGame game(settings);
    krNetScene scene;
    std::vector<int32_t> roots;
    {
        krSerializeLoad reader;
        reader.scene = &scene;
        reader.context = &game;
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
