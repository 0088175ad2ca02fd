#pragma once
// A game layer as its tests drive it: built by a game context with one local
// player whose camera and car live in the session scene, an input device and a
// window the test sets, a script host that records the layer's script calls,
// and the program-wide switches and variables back as they were afterwards.
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/devices/input/krInput.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptGame.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/layer/krGameLayerControls.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestEngineWindow.h"
#include "tests/support/krVideoTestRig.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A car that answers with its camera settings and its pose, and keeps the
// records it was sent. No car files exist for it, so the car it derives from is built
// empty.
class LayerTestCar : public krNewCar
{
    KR_CLASS(LayerTestCar, krNewCar)
public:
    LayerTestCar() : krNewCar(NoRunningGame(), krString(u"LayerTest"), 0, krString(u"PC.XML"), {}) {}

    static void DeclareMessages(krMessageDeclarer<LayerTestCar>& messages)
    {
        messages.Handle<krCamEdit, &LayerTestCar::OnCamEdit>();
        messages.Handle<krOrientation, &LayerTestCar::OnOrientation>();
        messages.Handle<krRespawnMessage, &LayerTestCar::OnRespawn>();
        messages.Handle<krDamageMessage, &LayerTestCar::OnDamage>();
        messages.Handle<krCamSave, &LayerTestCar::CountCamSave>();
    }

    void OnCamEdit(krCamEditData& edit) override
    {
        editedModes.push_back(edit.index);
        edit.settings = &settings;
    }
    void OnOrientation(krOrientationData& pose) override
    {
        pose.position = position;
        pose.orientation = orientation;
    }
    void OnRespawn(const krRespawnMessageData& record) { respawns.push_back(record); }
    void OnDamage(krDamageMessageData& record) override { damages.push_back(record); }
    void CountCamSave() { ++camSaves; }

    krCamMode settings;
    krVertex position;
    krQuaternion orientation;
    std::vector<int32_t> editedModes;
    std::vector<krRespawnMessageData> respawns;
    std::vector<krDamageMessageData> damages;
    int32_t camSaves = 0;
};

// Script lines the layer ran, through functions the rig defines: "MenuKeyDown
// 3 false true", "MenuInput 0.5", "OnUpdate 0.1".
class LayerRig
{
public:
    explicit LayerRig(bool debug = true, bool withSlot = true, bool withVideo = false)
    {
        krAppSettings::Global().debugMode = debug;
        scriptHost = &host;
        RegisterCarScriptType(host);
        host.RunUtf8(0, "calls = {} "
                        "function MenuKeyDown(i, p, d) calls[#calls + 1] = 'MenuKeyDown ' .. i .. ' ' .. "
                        "tostring(p) .. ' ' .. tostring(d) end "
                        "function MenuInput(t) calls[#calls + 1] = 'MenuInput ' .. t end "
                        "function OnUpdate(t) calls[#calls + 1] = 'OnUpdate ' .. t end");
        std::unique_ptr<D3D9Video> ownedVideo = withVideo ? MakeTestVideo() : nullptr;
        video = ownedVideo.get();
        engine.Init(std::move(ownedVideo), nullptr, &input);
        if (video)
        {
            CreateTestRenderer(*video, videoWindow, 640, 480);
            video->GetDevice()->GetRecorder().Clear();
        }
        context.CreateNetSessions();
        BindScriptGame(host.GetState(), &context.MissionContext());
        context.gameLayer = std::make_unique<krGameLayer>(&context, krString(u"Maps\\World.KRW"),
                                                          krString(u"Scripts\\Race.krScript"), false);
        layer = context.gameLayer.get();
        engine.PushMLP(layer, true);
        if (!withSlot) return;
        camera = krAddToScene(*layer->Scene, std::make_unique<krEntityCamera>(layer));
        auto carOwned = std::make_unique<LayerTestCar>();
        car = carOwned.get();
        krPlayerSlot slot;
        slot.camera = camera;
        slot.car = layer->Scene->AddEntity(std::move(carOwned));
        layer->PlayerSlots.push_back(slot);
    }
    ~LayerRig()
    {
        context.gameLayer.reset();
        scriptHost = previousHost_;
        krVariables = savedVariables_;
        krAppSettings::Global().debugMode = false;
    }
    LayerRig(const LayerRig&) = delete;
    LayerRig& operator=(const LayerRig&) = delete;

    void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }
    void Run(const char* line) { host.RunUtf8(0, line); }

    // The recorded script calls, oldest first; taken out of the script state.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        lua_State* state = host.GetState();
        lua_getglobal(state, "calls");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1))
            {
                lua_pop(state, 1);
                break;
            }
            calls.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        host.RunUtf8(0, "calls = {}");
        return calls;
    }

private:
    krPropertyTable savedVariables_ = krVariables;
    krLuaHost* previousHost_ = scriptHost;

public:
    // Before the device: it loads its line shader when it opens.
    ShaderTestMount shaders;
    ConsoleCapture console;
    krLuaHost host{size_t(4) << 20};
    HeldKeysInput input;
    TestVideoWindow videoWindow;
    D3D9Video* video = nullptr;
    krEngine engine;
    krGameContext context{engine};
    krGameLayer* layer = nullptr;
    krEntityCamera* camera = nullptr;
    LayerTestCar* car = nullptr;
};
