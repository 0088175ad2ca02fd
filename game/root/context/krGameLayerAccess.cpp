#include "game/root/context/krGameLayerAccess.h"

#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/replay/krReplayRecorder.h"
#include "game/root/settings/krGameSettings.h"

#include <cmath>
#include <memory>

namespace
{
krGameLayer* RootLayer()
{
    return GameRoot ? GameRoot->gameLayer.get() : nullptr;
}

class CurrentLayerAccess : public krGameAccess
{
public:
    krShaderParams* GetShaderParams() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->WorldParams : nullptr;
    }
    krScheduler* GetScheduler() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->Scheduler.get() : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() override
    {
        krGameLayer* layer = RootLayer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
};
} // namespace

krGameAccess& GameLayerAccess()
{
    static CurrentLayerAccess access;
    return access;
}

namespace
{
// The running game as one game context answers it; without a context every
// answer is that of no game.
class ContextGame : public krRunningGame
{
public:
    bool IsPlayerCar(int32_t entityId) const override
    {
        const krGameLayer* layer = Layer();
        return layer && layer->IsPlayerCar(entityId);
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->GetPlayerCar(slot) : nullptr;
    }
    krMessageReceiver* GetPlayerDriver(int32_t slot) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->GetPlayerDriver(slot) : nullptr;
    }
    bool HasGameLayer() const override { return Layer() != nullptr; }
    int32_t GetPlayerSlotCount() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? int32_t(layer->PlayerSlots.size()) : 0;
    }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->GetPlayerCamera(slot) : nullptr;
    }
    int32_t FindPlayerByCar(int32_t entityId) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->FindPlayerByCar(entityId) : -1;
    }
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->FindPlayerByCamera(camera) : -1;
    }
    int32_t GetPlayerSeat(int32_t slot) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->GetPlayerSeat(slot) : -1;
    }
    bool BindPlayerSlot(int32_t slot, int32_t car, int32_t seat, int32_t driver) override
    {
        krGameLayer* layer = Layer();
        if (!layer || slot < 0 || size_t(slot) >= layer->PlayerSlots.size()) return false;
        krPlayerSlot& bound = layer->PlayerSlots[size_t(slot)];
        bound.car = car;
        bound.seat = seat;
        bound.driver = driver;
        return true;
    }
    bool SetPlayerSlotCar(int32_t slot, int32_t car) override
    {
        krGameLayer* layer = Layer();
        if (!layer || slot < 0 || size_t(slot) >= layer->PlayerSlots.size()) return false;
        layer->PlayerSlots[size_t(slot)].car = car;
        return true;
    }
    std::vector<krPlayerSetup>* GetPlayerSetups() const override
    {
        return Context() ? &Context()->playerSetups.Edit() : nullptr;
    }
    uint64_t GetLocalSteamId() const override { return Context() ? Context()->localPlayerId.Get() : 0; }
    uint64_t GetOwnPlayerId() const override { return Context() ? Context()->OwnPlayerId() : 0; }
    uint64_t GetHostSteamId() const override { return Context() ? Context()->hostId.Get() : 0; }
    const std::array<int32_t, 16>* GetPlayerSettings(int32_t player) const override
    {
        if (!Context() || player < 0 || size_t(player) >= Context()->playerSettings.size()) return nullptr;
        return &Context()->playerSettings[size_t(player)];
    }
    std::vector<int32_t> GetPlayerRecordCars() const override
    {
        std::vector<int32_t> cars;
        if (Context())
            for (const krPlayerSetup& record : Context()->playerSetups)
                cars.push_back(record.carEntityId);
        return cars;
    }
    int32_t GetPathRandomizer() const override
    {
        return Context() ? Context()->gameSettings.pathRandomizer : krGameSettings().pathRandomizer;
    }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->DistanceToNearestPlayerCamera(point) : std::sqrt(kNoCameraDistanceSquared);
    }
    krPhysicsWorld* GetPhysicsWorld() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->PhysicsWorld : nullptr;
    }
    krShaderParams* GetWorldParams() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->WorldParams : nullptr;
    }
    krLevelNets* GetLevelNets() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->LevelNets.get() : nullptr;
    }
    krNetScene* GetScene() const override { return Context() ? Context()->GetScene() : nullptr; }
    krGameOptions* GetGameOptions() const override { return Context() ? &Context()->gameOptions : nullptr; }
    bool IsSinglePlayer() const override { return Context() && Context()->IsSinglePlayer(); }
    bool OwnsGame() const override { return Context() && Context()->OwnsGame(); }
    bool IsClient() const override { return Context() && Context()->IsClient(); }
    bool IsServer() const override { return Context() && Context()->IsServer(); }
    bool IsSteamSession() const override { return Context() && Context()->hostId != 0; }
    bool IsPlayingReplay() const override { return Context() && Context()->replayPlayer != nullptr; }
    krNetConnectionManager* GetNetServer() const override
    {
        return Context() ? Context()->udpServer.get() : nullptr;
    }
    void SetMenuEnabled(bool enabled) override
    {
        if (Context()) Context()->menusEnabled = enabled;
    }
    krFiringRecorder* GetReplayRecorder() const override
    {
        return Context() ? Context()->replayRecorder : nullptr;
    }
    int32_t GetClientScriptDepth() const override { return Context() ? Context()->clientScriptDepth : 0; }
    void SetClientScriptDepth(int32_t depth) override
    {
        if (Context()) Context()->clientScriptDepth = depth;
    }
    krInput* GetInput() const override { return Context() ? Context()->GetEngine().GetInput() : nullptr; }
    krViewRay* GetViewRay() const override { return Layer() ? Layer()->ViewRay.get() : nullptr; }
    void StartLevel(const krString& missionPath, bool restart, bool rename, bool rebuild) override
    {
        if (Context()) Context()->StartLevel(missionPath, restart, rename, rebuild);
    }
    krString GetMissionPath() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->MissionName : krString();
    }
    void RequestMission(const krString& missionPath) override
    {
        krGameContext* context = Context();
        if (!context) return;
        *context->pendingFlag = 1;
        context->pendingMission = missionPath;
        context->pendingRestart = true;
    }
    const std::vector<krPlayerVar>& GetPlayerVars() const override
    {
        return Context() ? Context()->gameSettings.playerVars : krRunningGame::GetPlayerVars();
    }
    krWorldStepper* GetWorld() const override
    {
        const krGameLayer* layer = Layer();
        return layer ? layer->World.get() : nullptr;
    }
    krCreateCamera* GetScriptedCamera() const override
    {
        return Context() ? Context()->scriptedCamera : nullptr;
    }
    void SetScriptedCamera(krCreateCamera* camera) override
    {
        if (Context()) Context()->scriptedCamera = camera;
    }
    bool GetDefaultCarLights() const override
    {
        return Context() && Context()->gameSettings.defaultCarLights;
    }

protected:
    virtual krGameContext* Context() const = 0;

private:
    krGameLayer* Layer() const { return Context() ? Context()->gameLayer.get() : nullptr; }
};

// Whichever game is the root now.
class RootGame : public ContextGame
{
protected:
    krGameContext* Context() const override { return GameRoot; }
};

class OneContextGame : public ContextGame
{
public:
    explicit OneContextGame(krGameContext& context) : context_(context) {}

protected:
    krGameContext* Context() const override { return &context_; }

private:
    krGameContext& context_;
};
} // namespace

krRunningGame& RootRunningGame()
{
    static RootGame game;
    return game;
}

std::unique_ptr<krRunningGame> MakeContextRunningGame(krGameContext& context)
{
    return std::make_unique<OneContextGame>(context);
}
