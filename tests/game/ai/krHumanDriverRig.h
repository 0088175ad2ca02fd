#pragma once
// A human driver as the rush start or a mission node makes one: an AI rig with
// local player slots and their cameras, an input device with a joystick whose
// spring effects record what they are told, and a script host whose HUD
// functions and "ActiveMenu" the test reads and sets.
#include "engine/app/lua/krLuaHost.h"
#include "engine/devices/input/krForceEffect.h"
#include "game/ai/krHumanDriver.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/camera/krCameraTestRig.h"
#include "tests/support/krHeldKeysInput.h"
#include "tests/support/krTestKeys.h"

#include <lua5.1/lua.hpp>

#include <memory>
#include <string>
#include <vector>

// What the spring effects were told, in order: "offset -0.025", "gain 0.85".
struct SpringLog
{
    std::vector<std::string> files;
    std::vector<std::pair<std::string, float>> calls;
    int enables = 0;
};

class RecordingSpring : public krForceEffect
{
public:
    explicit RecordingSpring(SpringLog& log) : log_(log) {}
    void Enable() override { ++log_.enables; }
    void Disable() override {}
    void SetOffset(float offset, bool apply) override
    {
        log_.calls.push_back({apply ? "offset" : "-", offset});
    }
    void SetGain(float gain, bool apply) override { log_.calls.push_back({apply ? "gain" : "-", gain}); }

private:
    SpringLog& log_;
};

class WheelInput : public HeldKeysInput
{
public:
    int32_t GetJoystickCount() override { return joysticks; }
    std::unique_ptr<krForceEffect> CreateForceEffect(int32_t joystick, const krString& file) override
    {
        if (joystick >= joysticks) return nullptr;
        log.files.push_back(file.ToUtf8());
        return std::make_unique<RecordingSpring>(log);
    }

    int32_t joysticks = 1;
    SpringLog log;
};

// Hears the messages a driver sends its car when the car is no krNewCar.
class InputStub : public krMessageReceiver
{
    KR_CLASS(InputStub, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<InputStub>& messages)
    {
        messages.Handle<krHumanInput, &InputStub::OnHumanInput>();
    }
    std::vector<krHumanInputData> steps;

private:
    void OnHumanInput(const krHumanInputData& step) { steps.push_back(step); }
};

class HumanRig : public AIRig
{
public:
    explicit HumanRig(int32_t slotCount = 1)
    {
        game.input = &input;
        for (int32_t i = 0; i < slotCount; ++i)
        {
            cameras.push_back(std::make_unique<krEntityCamera>(&cameraOwner));
            game.slots.push_back({cameras.back().get()});
        }
        previousHost_ = scriptHost;
        scriptHost = &host;
        host.RunUtf8(0, "heard = {} "
                        "function HUD_CameraChanged(mode) heard[#heard + 1] = 'camera ' .. mode end "
                        "function HUD_UpdateKillMove(car, meter) heard[#heard + 1] = 'meter ' .. meter end");
        RegisterCarKeys();
        ReleaseCarKeys();
    }
    ~HumanRig()
    {
        ReleaseCarKeys();
        scriptHost = previousHost_;
    }
    // The player's change-camera key goes down for one input step.
    void PressChangeCamera(krHumanDriver& driver, int32_t player = 0)
    {
        CarKey(u"ChangeCameraKey", player).pressed = true;
        Input(driver);
        CarKey(u"ChangeCameraKey", player).pressed = false;
    }

    // A driver of the rig's car (or of the entity given) in the scene, bound.
    krHumanDriver* AddHuman(int32_t player = 0, int32_t seat = 0, int32_t car = -1)
    {
        auto driverOwned = std::make_unique<krHumanDriver>(game, player, seat);
        auto* driver = driverOwned.get();
        driver->carId = car < 0 ? this->car->GetEntityId() : car;
        scene->AddEntity(std::move(driverOwned));
        driver->BindPlayerSlot();
        return driver;
    }
    // The script lines heard since the last call.
    std::vector<std::string> Heard()
    {
        lua_State* state = host.GetState();
        std::vector<std::string> lines;
        lua_getglobal(state, "heard");
        for (int i = 1;; ++i)
        {
            lua_rawgeti(state, -1, i);
            if (lua_isnil(state, -1)) break;
            lines.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_settop(state, 0);
        host.RunUtf8(0, "heard = {}");
        return lines;
    }
    void Input(krHumanDriver& driver)
    {
        krUserInputData step{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krUserInput>(driver, step);
    }
    void Update(krHumanDriver& driver, float dt)
    {
        krUpdateData step{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(driver, step);
    }

    WheelInput input;
    CameraTestOwner cameraOwner;
    std::vector<std::unique_ptr<krEntityCamera>> cameras;
    krLuaHost host{size_t(8) << 20};

private:
    krLuaHost* previousHost_ = nullptr;
};
