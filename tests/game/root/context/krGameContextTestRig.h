#pragma once
// A game context as the level-load tests drive it: its own engine, missions and
// settings files in memory in front of every mount, the missions written as
// the test asks, the console recorded and the configuration variables back as
// they were when the rig goes.
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krLoadScreen.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/MissionWriter.h"

#include <map>
#include <string>

// In-memory files that the mounts' existence test sees, as it sees files on disk,
// with the helicopter type "Chopper1" that the missions' helicopter nodes name.
class GameFiles : public MemoryFileSystem
{
public:
    GameFiles()
    {
        ClearChopperList();
        Put(u"Choppers\\Chopper1", "");
        Put(u"Choppers\\Chopper1\\Properties.XML", "<Chopper/>");
    }
    ~GameFiles() { ClearChopperList(); }
    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
};

// The mission most tests load.
inline const std::u16string kRaceMission = u"Scripts\\Race01.krScript";

// Of a std::vector<krString> or a krStringArray.
template <class Strings> std::vector<std::u16string> Texts(const Strings& strings)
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
    // shared: the engine to run on (the program's global one, whose video
    // device the renderers draw with) in place of one of the rig's own.
    explicit ContextRig(krEngine* shared = nullptr) : engine(shared ? *shared : ownEngine_)
    {
        context.CreateNetSessions();
    }
    ~ContextRig() { krVariables = savedVariables_; }
    ContextRig(const ContextRig&) = delete;
    ContextRig& operator=(const ContextRig&) = delete;

    // A mission file with its start node's values as the first root, then
    // helicopter nodes, then key triggers (mission::LevelMission).
    void AddMission(const std::u16string& path, const mission::LevelStart& start = {}, int32_t choppers = 0,
                    int32_t keyTriggers = 0)
    {
        files.Put(path, mission::AsText(mission::LevelMission(start, choppers, keyTriggers)));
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
    // How often the helicopter node of that id was fired (one helicopter a
    // firing); -1 when there is no such node.
    int32_t Firings(int32_t nodeId)
    {
        auto* node = dynamic_cast<krCreateChopper*>(Scene()->GetEntity(nodeId));
        return node ? int32_t(node->created.size()) : -1;
    }

private:
    krPropertyTable savedVariables_ = krVariables;
    krEngine ownEngine_;

public:
    ConsoleCapture console;
    GameFiles files;
    krEngine& engine;
    krGameContext context{engine};
};
