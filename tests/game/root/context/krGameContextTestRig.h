#pragma once
// A game context as the level-load tests drive it: its own engine, missions and
// settings files in memory in front of every mount, the missions' contents as
// the test gives them, the console recorded and the configuration variables
// back as they were when the rig goes.
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetSessionStandIn.h"
#include "engine/runtime/krEngine.h"
#include "game/missions/krMissionStandIn.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/start/krLoadScreen.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/MissionWriter.h"

#include <map>
#include <string>

// In-memory files that the mounts' existence test sees, as it sees files on disk.
class GameFiles : public MemoryFileSystem
{
public:
    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
};

// The mission most tests load.
inline const std::u16string kRaceMission = u"Scripts\\Race01.krScript";

inline std::vector<std::u16string> Texts(const std::vector<krString>& strings)
{
    std::vector<std::u16string> texts;
    for (const krString& text : strings)
        texts.emplace_back(text.View());
    return texts;
}

// Updates the screen at half a second a frame until it has made another
// process current.
inline void FinishLoadScreen(krEngine& engine, krLoadScreen& screen)
{
    for (int32_t i = 0; i < 100 && engine.GetCurrentMLP() == &screen; ++i)
        screen.Update(0.5f);
}

class ContextRig
{
public:
    ContextRig()
    {
        SetMissionStandInSource(
            [this](const krString& path)
            {
                const auto found = missions_.find(std::u16string(path.View()));
                return found == missions_.end() ? krMissionStandInContent{} : found->second;
            });
        context.CreateNetSessions();
    }
    ~ContextRig()
    {
        SetMissionStandInSource(nullptr);
        krVariables = savedVariables_;
    }
    ContextRig(const ContextRig&) = delete;
    ContextRig& operator=(const ContextRig&) = delete;

    // A mission file that exists, with its start node's values and its roots:
    // mission objects, then key triggers.
    void AddMission(const std::u16string& path, krMissionStandInContent content = {}, int32_t objects = 1,
                    int32_t keyTriggers = 0)
    {
        files.Put(path, mission::AsText(mission::StandInMission(objects, keyTriggers)));
        missions_[path] = std::move(content);
    }
    void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }

    krGameLayer* Layer() const { return context.gameLayer.get(); }
    krNetScene* Scene() { return context.GetScene(); }
    // Entities of exactly that class in the session scene.
    size_t CountOf(int32_t classId)
    {
        std::vector<krMessageReceiver*> found;
        Scene()->FindAllEntitiesOfClass(found, classId);
        return found.size();
    }

private:
    krPropertyTable savedVariables_ = krVariables;

public:
    ConsoleCapture console;
    GameFiles files;
    krEngine engine;
    krGameContext context{engine};

private:
    std::map<std::u16string, krMissionStandInContent> missions_;
};
