#pragma once
// The HUD as a level holds it, for tests: the engine with the test video and
// scripted input over menu files in memory, a game whose local player slots
// hold what the test puts there, the game's HUD, and a menu function
// ("krHudTestRecorder") that counts the frames reaching the HUD's menus.
#include "engine/core/config/krVariables.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krMenuFuncMessages.h"
#include "engine/menu/krMenuFunction.h"
#include "game/camera/krEntityCamera.h"
#include "game/hud/krGameHUD.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tests/support/krTestRunningGame.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// ASCII text for test messages.
inline std::string Narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end());
}

// A function's attributes, name and value.
inline krPropertyTable HudAttributes(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    krPropertyTable table;
    for (const auto& [name, value] : pairs)
        table.Set(krString(name), krString(value));
    return table;
}

class HudTestRecorder : public krMenuFunction
{
    KR_CLASS(HudTestRecorder, krMenuFunction)
public:
    static void DeclareMessages(krMessageDeclarer<HudTestRecorder>& messages)
    {
        messages.Handle<krMenuActivate, &HudTestRecorder::OnActivate>();
        messages.Handle<krGameMenuUpdate, &HudTestRecorder::OnUpdate>();
        messages.Handle<krMenuBeginRender, &HudTestRecorder::OnBeginRender>();
    }
    static constexpr char16_t kName[] = u"krHudTestRecorder";

    HudTestRecorder() { RegisterMenuFuncAs(this, krString(kName)); }
    ~HudTestRecorder() override { UnregisterMenuFuncByName(krString(kName)); }
    HudTestRecorder(const HudTestRecorder&) = delete;
    HudTestRecorder& operator=(const HudTestRecorder&) = delete;

    void OnActivate() { ++activations; }
    void OnUpdate() { ++updates; }
    void OnBeginRender(const krMenuRenderBracketData& record)
    {
        ++renders;
        drawn.emplace_back(record.properties.Get(u"Name").GetValue().View());
        if (duringRender) duringRender();
    }

    int32_t activations = 0;
    int32_t updates = 0;
    int32_t renders = 0;
    // The "Name" of each item drawn, in order.
    std::vector<std::u16string> drawn;
    // Runs inside each item's drawing.
    std::function<void()> duringRender;
};

// Local players by slot; a slot without a car answers none.
template <class Base> class HudTestGameOf : public Base
{
public:
    int32_t GetPlayerSlotCount() const override { return int32_t(cars.size()); }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override { return cars.at(size_t(slot)); }
    krMessageReceiver* GetPlayerDriver(int32_t slot) const override
    {
        return size_t(slot) < drivers.size() ? drivers[size_t(slot)] : nullptr;
    }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return size_t(slot) < cameras.size() ? cameras[size_t(slot)] : nullptr;
    }
    krLevelNets* GetLevelNets() const override { return nets; }

    std::vector<krMessageReceiver*> cars;
    std::vector<krMessageReceiver*> drivers;
    std::vector<krEntityCamera*> cameras;
    krLevelNets* nets = nullptr;
};
using HudTestGame = HudTestGameOf<TestRunningGame>;

struct HudRig
{
    // Menus draw into a renderer; the sprite renderer comes with the start.
    HudRig()
    {
        CreateTestRenderer(*krEngine::Global().GetVideo(), window, 320, 180);
        krEngine::Global().Start();
    }
    ~HudRig() { krVariables = saved; }

    // A menu of one dialog that names the recorder, drawn under the name.
    void PutMenu(const std::u16string& file, const std::string& name)
    {
        harness.Put(file,
                    "<krDialog><Activate Func=\"krHudTestRecorder\"/><RenderSetup Func=\"krHudTestRecorder\" "
                    "Name=\"" +
                        name + "\"/><Update Func=\"krHudTestRecorder\"/></krDialog>");
    }

    void Input()
    {
        krUserInputData input{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krUserInput>(hud, input);
    }
    void Step()
    {
        krStepData step{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krFinalUpdate>(hud, step);
    }
    void Render(int32_t pass = krGameHUD::kHudPass)
    {
        krRenderContext context{};
        context.pass = pass;
        krSendMessage<krRender>(hud, context);
    }

    krPropertyTable saved = krVariables;
    MenuHarness harness;
    TestVideoWindow window;
    HudTestRecorder recorder;
    HudTestGame game;
    krGameHUD hud{game};
};
