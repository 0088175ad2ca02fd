// The developer tools among the game-start commands: the lighting printout
// and the scripted cameras' visibility bake.
#include "engine/app/lua/krLua.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krNetScene.h"
#include "game/fx/krFastLighting.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/krSerializeSave.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/start/krGameStartCommands.h"

#include <vector>

namespace
{
constexpr int32_t kMissionRootId = 0x10000;

krGameLayer* LayerFor(lua_State* state, const char* command)
{
    krGameRoot* root = krGameHouse::RootOf(state);
    krGameLayer* layer = root ? root->gameLayer.get() : nullptr;
    // Both commands print this line when there is no root or no layer.
    if (!layer) krConsoleHub::PrintfLevel1("^1%S: no game layer is running^7", command);
    return layer;
}

void PrintLighting(const krFastLighting& lighting)
{
    krConsoleHub::Printf("AMBIENTR %f", lighting.ambientColor.r);
    krConsoleHub::Printf("AMBIENTG %f", lighting.ambientColor.g);
    krConsoleHub::Printf("AMBIENTB %f", lighting.ambientColor.b);
    krConsoleHub::Printf("AMBIENTA %f", lighting.ambientColor.a);
    // The index counts every light, so the numbers skip non-directional ones: a point light at 0
    // and a directional one at 1 print DIRX1.
    for (size_t i = 0; i < lighting.lights.size(); ++i)
    {
        const krFastLight& light = *lighting.lights[i];
        if (light.type != krFastLight::Directional) continue;
        const int32_t n = int32_t(i);
        const krVertex direction = light.GetBeamDirection();
        krConsoleHub::Printf("DIRX%d %f", n, direction.x);
        krConsoleHub::Printf("DIRY%d %f", n, direction.y);
        krConsoleHub::Printf("DIRZ%d %f", n, direction.z);
        krConsoleHub::Printf("COLORR%d %f", n, light.diffuse.r);
        krConsoleHub::Printf("COLORG%d %f", n, light.diffuse.g);
        krConsoleHub::Printf("COLORB%d %f", n, light.diffuse.b);
        krConsoleHub::Printf("COLORA%d %f", n, light.diffuse.a);
    }
}
} // namespace

int PrintWiiLight(lua_State* state)
{
    krGameLayer* layer = LayerFor(state, "printwiilight");
    if (!layer) return 0;
    // The world file and mission name head the printout.
    krConsoleHub::Printf("Wii Lights: %ls, %ls", layer->WorldFile, layer->MissionName);
    krMessageReceiver* found =
        layer->Scene ? layer->Scene->FindEntityOfClass(krFastLighting::ClassId) : nullptr;
    // The cast rests on the search by krFastLighting's class id.
    if (found) PrintLighting(*static_cast<krFastLighting*>(found));
    return 0;
}

int VisCams(lua_State* state)
{
    krGameLayer* layer = LayerFor(state, "viscams");
    // Without a scene nothing is printed.
    if (!layer || !layer->Scene) return 0;
    if (layer->LoadedMissions.empty())
    {
        krConsoleHub::PrintfLevel1("^1viscams: no mission is loaded^7");
        return 0;
    }
    std::vector<krMessageReceiver*> cameras;
    layer->Scene->FindAllEntitiesOfClass(cameras, krCreateCamera::ClassId);
    for (krMessageReceiver* camera : cameras)
        static_cast<krCreateCamera*>(camera)->BuildKeyFrames();
    // The dump is named after the last loaded mission.
    const krString& mission = layer->LoadedMissions.back();
    // Two dumps: the native one, and a byte-swapped one named with WII appended, so mission "m1"
    // also gives "m1WII".
    for (const bool swapped : {false, true})
    {
        krSerializeSave writer;
        writer.scene = layer->Scene;
        writer.swapBytes = swapped;
        writer.WriteDump(swapped ? krString::Format(u"%lsWII", mission) : mission, kMissionRootId);
    }
    return 0;
}
