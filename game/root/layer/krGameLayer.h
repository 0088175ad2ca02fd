#pragma once
// The main-loop process that runs a loaded level: the hub between the session
// scene that holds the level's entities and the engine frame. It owns the
// world (also the fixed-step world clock) and the timed-event scheduler, keeps
// the listener lists through which the phase messages reach exactly the
// entities that handle them, and the local player slots. The game context
// builds and owns it. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krListenerList.h"
#include "engine/net/krSessionField.h"
#include "engine/runtime/krMLP.h"
#include "engine/vscript/framework/krScriptCameraHost.h"
#include "game/camera/krCameraOwner.h"
#include "game/roadnets/krLevelNets.h"
#include "game/world/krWorldScene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class krCarNet;
class krEngine;
class krEntityCamera;
class krLayerSession;
class krMessageReceiver;
class krMissionEditor;
class krNetScene;
class krPhysicsWorld;
class krScheduler;
class krScriptStage;
class krViewRay;
struct lua_State;

// One local player of the layer.
struct krPlayerSlot
{
    krEntityCamera* camera = nullptr;
    int32_t car = 0;
    int32_t driver = 0;
    // Written by the driver binding: a word of its own and the seat of the car
    // the player sits in.
    int32_t word = 0;
    int32_t seat = 0;
};

// Time-demo statistics.
struct krTimeDemoStats
{
    float shortest = 10000.0f;
    float longest = 0.0f;
    int32_t frameCount = 0;
    float totalTime = 0.0f;
    float windowTime = 0.0f;
};

// Its visual scripts' camera nodes move its player cameras (krScriptCameraHost).
class krGameLayer : public krMLP, public krCameraOwner, public krScriptCameraHost
{
public:
    // The world is built without rendering when the engine has no video device;
    // the fast-load flag only chooses how the context loads.
    krGameLayer(krLayerSession* context, const krString& worldFile, const krString& missionPath,
                bool fastLoad);
    // Clears the scene, leaves the engine's stack and, when current, leaves
    // the engine without a current process.
    ~krGameLayer() override;

    void Input(float dt) override;
    void Update(float dt) override;
    void Render() override;
    void Enter() override;
    void Leave() override;

    // Builds the level at once; the load progress, 1.
    float LoadStep();
    bool IsLoaded() const { return Loaded; }
    // Resets the level in place.
    void Restart();
    // Restart's body: the snapshots receive the reset and destroy listeners.
    void ResetWorld(std::vector<krMessageReceiver*>& resetSnapshot,
                    std::vector<krMessageReceiver*>& destroySnapshot);

    // Draws the world for the camera (none: the passes only).
    void RenderCamera(krEntityCamera* camera, const int32_t passRange[2]);
    void RenderWorld(krEntityCamera* camera);

    // Local player slots; an index out of range answers null or -1.
    bool IsPlayerCar(int32_t entityId) const;
    bool IsPlayerCarEntity(const krMessageReceiver* entity) const;
    bool IsPlayerCamera(const krEntityCamera* camera) const;
    krMessageReceiver* GetPlayerCar(int32_t slot) const;
    krMessageReceiver* GetPlayerDriver(int32_t slot) const;
    krEntityCamera* GetPlayerCamera(int32_t slot) const;
    int32_t FindPlayerByCar(int32_t entityId) const;
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const;
    int32_t GetPlayerSeat(int32_t slot) const;
    float DistanceToNearestPlayerCamera(const krVertex& point) const;

    // What its player cameras reach of it.
    krEngine& GetEngine() const override { return engine_; }
    krPropertyTable& GetSettings() const override;
    // Its session's services; the program's own without a session.
    const krEngineServices& Services() const;
    krPhysicsWorld* GetCameraPhysicsWorld() const override { return PhysicsWorld; }
    int32_t GetWorldStepCount() const override;
    bool HasActiveScriptCamera() const override;
    bool IsCameraEditOn() const override;
    // What the visual scripts' camera nodes reach: every slot's camera and
    // the session's slot of the node in charge.
    int32_t GetPlayerCameraCount() const override { return int32_t(PlayerSlots.size()); }
    void PlacePlayerCamera(int32_t slot, const krVertex& position, const krQuaternion& orientation,
                           float fieldOfView) override;
    const void* GetScriptedCamera() const override;
    void SetScriptedCamera(const void* node) override;
    // The first slot's camera and car; null when missing.
    krEntityCamera* FirstCamera() const { return GetPlayerCamera(0); }
    krMessageReceiver* FirstCar() const { return GetPlayerCar(0); }

    // The session that owns the layer.
    krLayerSession* Context;
    krString MissionName;
    krString WorldFile;
    std::vector<krString> LoadedMissions;
    bool Loaded = false;
    // The context's session scene; not owned. A counted field, as the Steam
    // layer keeps the game scene between changes: setting it counts, and so
    // do the layer's making and ending, which make and end the field.
    krSessionField<krNetScene*> Scene;
    krListenerList InputListeners;
    krListenerList UpdateListeners;
    krListenerList FinalUpdateListeners;
    krListenerList RenderListeners;
    krListenerList ResetListeners;
    krListenerList TriggerDestroyListeners;
    krListenerList PreCacheListeners;
    std::unique_ptr<krWorldScene> World;
    krShaderParams* WorldParams = nullptr;
    krPhysicsWorld* PhysicsWorld = nullptr;
    std::vector<krPlayerSlot> PlayerSlots;
    // Set when the driver figure is thrown from a car.
    bool DriverLaunched = false;
    std::unique_ptr<krLevelNets> LevelNets;
    bool Paused = false;
    float TimeMultiplier = 1.0f;
    std::unique_ptr<krScheduler> Scheduler;
    // The visual scripts started on the scheduler: they go first when the layer ends.
    std::unique_ptr<krScriptStage> ScriptStage;
    // The layer's ray query, made once its world is set up.
    std::unique_ptr<krViewRay> ViewRay;
    krTimeDemoStats TimeDemoStats;
    // Developer switches of the console commands.
    bool LensFlareEditMode = false;
    bool MissionEditorMode = false;
    bool CameraEditMode = false;
    bool ShowDFMode = false;
    std::vector<krString> SearchedTextures;
    // The mission editor the console command started on this layer, with the
    // scene it edits; null until then, destroyed with the layer.
    std::unique_ptr<krMissionEditor> MissionEditor;

private:
    // Time demo, fixed rate and cap: the frame time the world is given.
    float AdjustFrameTime(float dt);
    void RegisterCommands();
    // Input's developer parts.
    void EditCameraSettings(float dt, bool debug);
    void FlyFreeCamera(float dt);
    void PlaceSelection(float dt);
    void TurnSun(float dt);
    bool IsCovered() const;
    void DrawCameraEditLines(krEntityCamera* camera);

    krEngine& engine_;
};

// The layer the host's console commands reach: the most recently constructed
// layer that registered its commands there; null once that layer is gone.
krGameLayer* CommandLayer(lua_State* state);

// Test hook: hears "Update" (with its time step), "Step" (with the step length,
// where a world step's update is about to go out), "LoadStep" and "Restart"
// (with 0) of every layer. An empty watcher (the default) hears nothing.
using krGameLayerWatcher = std::function<void(std::string_view call, float dt)>;
void SetGameLayerWatcher(krGameLayerWatcher watcher);
