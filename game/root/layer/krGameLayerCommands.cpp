/*
 * Defines the layer's Lua console commands and how a command finds its layer. RegisterCommands
 * stores the layer's handle in the Lua registry under the address of kCommandLayerKey.
 * CommandLayer reads it back through krMLP::FromHandle, so a later layer overwrites the entry and
 * a destroyed layer resolves to null. Most commands act on the first player slot's camera or car,
 * or on cars found by class, by sending them messages. The debug table is registered only in debug
 * mode, the camera table always.
 */
#include "editor/krEditorGame.h"
#include "editor/shell/krMissionEditor.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/app/window/krWindow.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/base/krScriptGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krCarLookup.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krGameLayerControls.h"
#include "game/root/layer/krLayerSession.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

// Every command reads its arguments before it builds anything, since a failed
// argument check leaves the function at once.
namespace
{
// A destroying amount no car survives.
constexpr float kKillAmount = 1e13f;
// One spawn update of 0.1 seconds at 10 steps per second, given to a newly spawned driver before
// it is launched.
constexpr float kSpawnStep = 0.1f;
constexpr float kSpawnStepsPerSecond = 10.0f;
// SetCamIndex accepts modes 1 to 9 only.
constexpr int32_t kMaxChosenMode = 9;

// The registry key under which a host keeps its command layer's handle.
constexpr char kCommandLayerKey = 0;

krEntityCamera* Camera(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    return layer ? layer->FirstCamera() : nullptr;
}

krMessageReceiver* PlayerCar(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    return layer ? layer->FirstCar() : nullptr;
}

std::vector<krMessageReceiver*> Cars(lua_State* state)
{
    std::vector<krMessageReceiver*> cars;
    krGameLayer* layer = CommandLayer(state);
    // Empty when there is no layer or scene; the order is whatever the scene's class search
    // yields, and CarAt indexes into it.
    if (layer && layer->Scene) layer->Scene->FindAllEntitiesOfClass(cars, krNewCar::ClassId);
    return cars;
}

krMessageReceiver* CarAt(lua_State* state, lua_Integer index)
{
    const std::vector<krMessageReceiver*> cars = Cars(state);
    // Cars are searched afresh on every call; with three cars, indices 0 to 2 answer a car and 3
    // or -1 answer null.
    return index >= 0 && lua_Integer(cars.size()) > index ? cars[size_t(index)] : nullptr;
}

krRespawnMessageData RespawnAtCamera(const krEntityCamera& camera)
{
    krRespawnMessageData record;
    record.position = camera.position;
    record.orientation = camera.orientation.Conjugate();
    record.character = 1;
    return record;
}

int ShowDF(lua_State* state)
{
    if (krGameLayer* layer = CommandLayer(state)) layer->ShowDFMode = !layer->ShowDFMode;
    return 0;
}

// Without a window the editor runs none of the game's frames: a level behind
// its loading screen is loaded first, so that a mission that cannot be read
// ends the run as it does with a window. The layer may be replaced meanwhile:
// the one the command reaches then is returned, null once the run is ending.
krGameLayer* LoadedCommandLayer(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    // Returns at once when there is no layer, when the editor already exists, or when a window is
    // present, since then the game's own frames do the loading.
    if (!layer || layer->MissionEditor || layer->GetEngine().GetWindow()) return layer;
    krEngine& engine = layer->GetEngine();
    // Looked up anew each frame: a frame may replace the layer and its session.
    for (; engine.IsRunning(); engine.Frame())
    {
        layer = CommandLayer(state);
        // Stops once the level is no longer loading or the layer or its session is gone.
        if (!layer || !layer->Context || !layer->Context->IsLoadingLevel()) break;
    }
    // When the engine stopped during the loop, null is returned so the command does nothing on a
    // run that is ending.
    return engine.IsRunning() ? CommandLayer(state) : nullptr;
}

// The editor runs once per layer, on the layer that the command reaches.
int MissionEditor(lua_State* state)
{
    krGameLayer* layer = LoadedCommandLayer(state);
    if (!layer) return 0;
    // The mode flag toggles on every call, but the editor is created only on the first; later
    // calls just flip the flag.
    layer->MissionEditorMode = !layer->MissionEditorMode;
    if (layer->MissionEditor) return 0;
    krWindow* window = dynamic_cast<krWindow*>(layer->GetEngine().GetWindow());
    if (window)
    {
        os::GetWindowSystem().ShowCursor(true);
        // The cursor is shown for the editor, and the window procedure is bound only while
        // RunMissionEditor runs, then unbound after it returns.
        window->BindWindowProc();
    }
    layer->MissionEditor = std::make_unique<krMissionEditor>(layer->GetEngine());
    krMFCApp::SetCurrent(layer->MissionEditor.get());
    // Makes this layer's mission context the editor's current one; the layer's destructor clears
    // it again.
    if (layer->Context) SetCurrentGameLayer(&layer->Context->MissionContext());
    RunMissionEditor();
    if (window) window->UnbindWindowProc();
    return 0;
}

int EntityDump(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    if (layer && layer->Scene) layer->Scene->EntityDump();
    return 0;
}

int FindTexture(lua_State* state)
{
    const krString name = krString::FromUtf8(luaL_checkstring(state, 1));
    krGameLayer* layer = CommandLayer(state);
    if (!layer) return 0;
    std::vector<krString>& searched = layer->SearchedTextures;
    const auto found = std::find_if(searched.begin(), searched.end(),
                                    [&](const krString& entry) { return entry.Equals(name); });
    if (found != searched.end())
        searched.erase(found);
    else
        searched.push_back(name);
    return 0;
}

int LensFlare(lua_State* state)
{
    // Unlike the other mode commands, this sets the flag rather than toggling it.
    if (krGameLayer* layer = CommandLayer(state)) layer->LensFlareEditMode = true;
    if (krSky* sky = krSky::GetCurrent(ScriptGame(state))) sky->EnableFlare();
    return 0;
}

int FlareSave(lua_State* state)
{
    krSky* sky = krSky::GetCurrent(ScriptGame(state));
    if (!sky) return 0;
    // A sky without a folder saves beside the program's other files, not at the root.
    const krString path = sky->GetFolder().IsEmpty() ? krString(u"Flare.TKS")
                                                     : krString::Format(u"%ls\\Flare.TKS", sky->GetFolder());
    std::unique_ptr<krWriteStream> stream = OpenFileWrite(path, -1);
    if (!stream) return 0;
    // The file is a 3-byte tag, one 32-bit integer and the three floats of the flare direction;
    // the stream is destroyed on return.
    stream->Write("KR2", 3);
    stream->WriteInt32(0x10000000);
    stream->WriteFloat(sky->flareDirection.x);
    stream->WriteFloat(sky->flareDirection.y);
    stream->WriteFloat(sky->flareDirection.z);
    return 0;
}

int SetGravity(lua_State* state)
{
    const float g = float(luaL_checknumber(state, 1));
    krGameLayer* layer = CommandLayer(state);
    // A positive argument pulls along negative y: 9.8 gives (0, -9.8, 0).
    if (layer && layer->PhysicsWorld) layer->PhysicsWorld->SetGravity(krVertex{0.0f, -g, 0.0f, 0.0f});
    return 0;
}

int CamEdit(lua_State* state)
{
    if (krGameLayer* layer = CommandLayer(state)) layer->CameraEditMode = !layer->CameraEditMode;
    return 0;
}

int SaveCam(lua_State* state)
{
    krSignalData unused;
    if (krMessageReceiver* car = PlayerCar(state)) krSendMessage<krCamSave>(*car, unused);
    return 0;
}

int Teleport(lua_State* state)
{
    krEntityCamera* camera = Camera(state);
    krMessageReceiver* car = PlayerCar(state);
    if (!camera || !car) return 0;
    // Only the first player's car is moved, to the first camera's position.
    krRespawnMessageData record = RespawnAtCamera(*camera);
    krSendMessage<krRespawnMessage>(*car, record);
    return 0;
}

int CarTeleport(lua_State* state)
{
    const lua_Integer index = luaL_checkinteger(state, 1);
    krEntityCamera* camera = Camera(state);
    // Any car, chosen by its index in Cars, is moved to the first player's camera.
    krMessageReceiver* car = CarAt(state, index);
    if (!camera || !car) return 0;
    krRespawnMessageData record = RespawnAtCamera(*camera);
    krSendMessage<krRespawnMessage>(*car, record);
    return 0;
}

// The optional second value 1 spares a car whose set-up flag is clear.
int CarKill(lua_State* state)
{
    const lua_Integer index = luaL_checkinteger(state, 1);
    const lua_Integer guard = luaL_optinteger(state, 2, 0);
    krMessageReceiver* car = CarAt(state, index);
    if (!car) return 0;
    if (guard == 1 && !static_cast<krNewCar*>(car)->Crew().SetupFlag()) return 0;
    krDamageMessageData record;
    record.source = car->GetEntityId();
    record.amount = kKillAmount;
    record.kind = 1;
    record.unconditional = 1;
    krSendMessage<krDamageMessage>(*car, record);
    return 0;
}

int GetCar(lua_State* state)
{
    const lua_Integer index = luaL_checkinteger(state, 1);
    krMessageReceiver* car = CarAt(state, index);
    // Always pushes one car value; an index with no car yields carId 0, which SetCameraCar
    // ignores.
    NewScriptBlock<krCarScriptValue>(state, kCarScriptTypeName)->carId = car ? car->GetEntityId() : 0;
    return 1;
}

int SpawnDriver(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    krEntityCamera* camera = Camera(state);
    if (!layer || !layer->Scene || !layer->Context || !camera) return 0;
    auto driver = std::make_unique<krAnimatedDriver>(
        layer->Context->MissionContext(), krString(u"Characters\\Player01"), AsNewCar(layer->FirstCar()), 0);
    krAnimatedDriver& added = *driver;
    // The scene takes ownership; the reference kept before the move is used only when AddEntity
    // returned non-zero.
    if (layer->Scene->AddEntity(std::move(driver)) == 0) return 0;
    // One post-update is run before the launch, with the spawn step above.
    added.OnPostUpdate(krStepData{kSpawnStep, kSpawnStepsPerSecond, 1});
    krMatrix34 launch = krMatrix34::Identity;
    launch.m[0][3] = camera->position.x;
    launch.m[1][3] = camera->position.y;
    launch.m[2][3] = camera->position.z;
    // The launch matrix has no rotation, only the camera position as its translation column.
    added.Launch(launch);
    return 0;
}

int CamLoc(lua_State* state)
{
    krEntityCamera* camera = Camera(state);
    if (!camera) return 0;
    // Position and quaternion parts print to two decimals.
    krConsoleHub::Printf("Pos = %.2f, %.2f, %.2f", double(camera->position.x), double(camera->position.y),
                         double(camera->position.z));
    const krQuaternion& q = camera->orientation;
    krConsoleHub::Printf("Rot = %.2f, %.2f, %.2f, %.2f", double(q.x), double(q.y), double(q.z), double(q.w));
    return 0;
}

// The orientation looking the same way without roll.
krQuaternion WithoutRoll(const krQuaternion& q)
{
    krQuaternion level;
    // Only the forward row (row 2) of the rotation is kept, and an orientation is rebuilt from
    // that direction alone, which drops roll.
    level.FromMatrix(OrientationFromDirection(RotationRow(q, 2)));
    return level.Conjugate();
}

int CamFix(lua_State* state)
{
    krEntityCamera* camera = Camera(state);
    if (!camera) return 0;
    camera->orientation = WithoutRoll(camera->orientation);
    // Both the current orientation and the free orientation are levelled; the free position is
    // kept as it is.
    camera->SetFreePose(camera->freePosition, WithoutRoll(camera->freeOrientation));
    return 0;
}

int GameScreenshot(lua_State* state)
{
    krGameLayer* layer = CommandLayer(state);
    if (!layer || !layer->Scene) return 0;
    krMessageReceiver* found = layer->Scene->FindEntityOfClass(krNewLighting::ClassId);
    // Only the first lighting entity found is asked for a screenshot.
    if (found) static_cast<krNewLighting*>(found)->RequestScreenshot();
    return 0;
}

int SetCamIndex(lua_State* state)
{
    const int32_t mode = ScriptNumberToInt(luaL_checknumber(state, 1));
    krEntityCamera* camera = Camera(state);
    // A mode out of range, such as 0 or 10, is ignored without an error.
    if (camera && mode >= 1 && mode <= kMaxChosenMode) camera->SetMode(mode);
    return 0;
}

int SetCameraCar(lua_State* state)
{
    const int32_t carId = CheckScriptBlock<krCarScriptValue>(state, 1, kCarScriptTypeName)->carId;
    krEntityCamera* camera = Camera(state);
    if (camera && carId != 0) camera->SetTarget(carId);
    return 0;
}

constexpr krScriptCommand kDebugCommands[] = {
    {"showdf", &ShowDF},           {"missioneditor", &MissionEditor},
    {"entitydump", &EntityDump},   {"findtexture", &FindTexture},
    {"lensflare", &LensFlare},     {"flaresave", &FlareSave},
    {"setgravity", &SetGravity},   {"camedit", &CamEdit},
    {"savecam", &SaveCam},         {"teleport", &Teleport},
    {"carteleport", &CarTeleport}, {"carkill", &CarKill},
    {"killcar", &CarKill},         {"GetCar", &GetCar},
    {"SpawnDriver", &SpawnDriver}, {"camloc", &CamLoc},
    {"camfix", &CamFix},           {"gamescreenshot", &GameScreenshot},
};

constexpr krScriptCommand kCameraCommands[] = {
    {"SetCamIndex", &SetCamIndex},
    {"SetCameraCar", &SetCameraCar},
};
} // namespace

krGameLayer* CommandLayer(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kCommandLayerKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    // An unset key reads as integer 0, since lua_tointeger returns 0 for nil, and the dynamic_cast
    // yields null for anything that is not a game layer.
    const auto handle = krHandle(lua_tointeger(state, -1));
    lua_pop(state, 1);
    return dynamic_cast<krGameLayer*>(krMLP::FromHandle(handle));
}

void krGameLayer::RegisterCommands()
{
    krLuaHost* host = Services().ScriptHost();
    // Without a script host no commands are registered.
    if (!host) return;
    lua_State* state = host->GetState();
    lua_pushlightuserdata(state, const_cast<char*>(&kCommandLayerKey));
    lua_pushinteger(state, lua_Integer(GetHandle()));
    // Overwrites any handle an earlier layer stored, so commands reach the most recently
    // constructed layer.
    lua_rawset(state, LUA_REGISTRYINDEX);
    if (krAppSettings::Global().debugMode) RegisterScriptCommands(*host, kDebugCommands);
    RegisterScriptCommands(*host, kCameraCommands);
}
