// A HUD menu read onto the HUD of a game whose first local player drives a
// test car (the second slot has none), with the gear names and formats in the
// language table, then one frame: input, the world step, the HUD pass.
// Whatever the menu names and whatever texts it gives as formats, the frame
// runs and the menu goes with the HUD.
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderParams.h"
#include "fuzz/support/FuzzFiles.h"
#include "game/car/krNewCar.h"
#include "game/hud/krGameHUD.h"
#include "game/hud/krRacingHudFunctions.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/car/CarWriter.h"
#include "tools/krl/KrlWriter.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{

class FuzzHudGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &world; }
    krShaderParams* GetWorldParams() const override { return &params; }
    int32_t GetPlayerSlotCount() const override { return 2; }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override { return slot == 0 ? car : nullptr; }

    mutable krPhysicsWorld world;
    mutable krShaderParams params;
    krMessageReceiver* car = nullptr;
};

// Built once: the engine, the functions, the language table and the car.
struct FuzzHud
{
    FuzzHud()
    {
        krEngine::Global().Init(std::make_unique<D3D9Video>(gfx::raster::CreateFactory()), nullptr, nullptr);
        krEngine::Global().Start();
        RegisterRacingHudFunctions();
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        std::string language;
        krl::WriteLanguageFile({{u"80010", u"R"},
                                {u"80011", u"N"},
                                {u"80012", u"1"},
                                {u"Steer", u"%.2f"},
                                {u"Bonus", u"%d"},
                                {u"Bad", u"%s%n"}},
                               language);
        files.Put(u"Misc\\Fuzz.KRL", language);
        krEngine::Global().GetLanguageTable().Load(krString(u"Misc\\Fuzz.KRL"));
        carfile::Car demo = carfile::DemoCar(carfile::kMetreScale);
        demo.name = "Test";
        demo.modelFile.clear();
        for (const auto& [name, bytes] : demo.archived)
            files.Put(u"Vehicles\\Test\\" +
                          std::u16string(name.begin() + std::ptrdiff_t(name.rfind('\\') + 1), name.end()),
                      bytes);
        demo.archived.clear();
        for (auto& [name, bytes] : carfile::WriteCar(demo))
            files.Put(name, bytes);
        car = std::make_unique<krNewCar>(game, krString(u"Test"), 0, krString(u"PC.XML"),
                                         std::vector<int32_t>{});
        krCarInternals::Body(*car).SetLinearVelocity({27.0f, 0.0f, 0.0f, 0.0f});
        krCarInternals::Inputs(*car).controls.Gear = 1;
        game.car = car.get();
    }

    MemoryFileSystem files;
    FuzzHudGame game;
    std::unique_ptr<krNewCar> car;
    krGameHUD hud{game};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzHud& rig = *new FuzzHud;
    fuzz::FuzzFiles files;
    files.Put(u"Menu\\Fuzz.krMenu", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        krMenu menu(krString(u"Fuzz.krMenu"), false, false);
        rig.hud.PushElement(&menu);
        krUserInputData input{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krUserInput>(rig.hud, input);
        krStepData step{1.0f / 60.0f, 60.0f, 1};
        krSendMessage<krFinalUpdate>(rig.hud, step);
        krRenderContext render{};
        render.pass = krGameHUD::kHudPass;
        krSendMessage<krRender>(rig.hud, render);
        rig.hud.RemoveElement(&menu);
    }
    ClearMenuCache();
    // The video's buffer pools, made by the first frame, end before the
    // engine at exit: the devices go first.
    static const bool released = []
    { return std::atexit([] { krEngine::Global().ReleaseDevices(); }) == 0; }();
    (void)released;
    return 0;
}
