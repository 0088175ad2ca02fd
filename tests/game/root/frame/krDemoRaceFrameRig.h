#pragma once
// One frame of the demo race, ready to be drawn lit on the OpenGL backend
// (llvmpipe without a GPU): the demo mission of two cars on the demo's built
// data with the random seed 7, stepped until the race starts and a fixed
// number of world steps more, the first camera placed at a fixed point behind
// and above the first car, looking at it unrolled (the follow camera's shake
// is random). For the golden frame and the benchmarks that draw the demo.
#include "engine/core/math/krRandom.h"
#include "game/camera/krCameraMessages.h"
#include "game/camera/krEntityCamera.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "tests/game/modes/krDemoRaceRig.h"
#include "tests/game/root/frame/krDrawnDemoRace.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drawndemo
{

// The camera at from, its -z towards at, without roll.
inline void LookAt(krCamera& camera, const krVertex& from, const krVertex& at)
{
    const krVertex d = at - from;
    const float yaw = std::atan2(-d.x, -d.z);
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z));
    const krQuaternion turn{0.0f, std::sin(0.5f * yaw), 0.0f, std::cos(0.5f * yaw)};
    const krQuaternion tilt{std::sin(0.5f * pitch), 0.0f, 0.0f, std::cos(0.5f * pitch)};
    camera.position = from;
    // The camera keeps the rotation from the world into its view.
    camera.orientation = (turn * tilt).Conjugate();
    camera.krCamera::Update();
}

inline krNewLighting* SceneLighting(krNetScene& scene)
{
    std::vector<krMessageReceiver*> found;
    scene.FindAllEntitiesOfClass(found, krNewLighting::ClassId);
    return found.size() == 1 ? static_cast<krNewLighting*>(found[0]) : nullptr;
}

class DemoRaceFrame
{
public:
    using Setting = std::pair<const char16_t*, const char16_t*>;
    static constexpr int kStepsAfterStart = 120;

    // The variables are set before the mission starts, then prepare sees the
    // race's rig (for the registrations a HUD script's calls need).
    DemoRaceFrame(int32_t width, int32_t height, const std::vector<Setting>& settings,
                  const std::string& hudScript = demorace::kHudScript,
                  const std::function<void(demorace::DemoRaceRig&)>& prepare = {})
        : gl(width, height), demo(mission::DemoMission(), hudScript, 2, &krEngine::Global())
    {
        demo.host.RunUtf8(0, demorace::kRunStart);
        for (const auto& [name, value] : settings)
            demo.rig.Set(name, value);
        if (prepare) prepare(demo);
        AppendSinglePlayerSetups(demo.rig.context.playerSetups);
        SeedRandom(7);
        demo.Start();
        layer = demo.rig.Layer();
        lighting = layer ? SceneLighting(*demo.rig.Scene()) : nullptr;
        if (!layer || !lighting)
        {
            failure = "the demo race has no game layer or no lighting";
            return;
        }
        // The race starts when the shot over the start ends.
        constexpr int kStartStepLimit = 60 * 20;
        constexpr std::u16string_view kShotEnded = u"the scripted camera's shot over the start ended";
        int step = 0;
        for (; step < kStartStepLimit && demo.rig.console.Count(kShotEnded) == 0; ++step)
            layer->Update(1.0f / 60.0f);
        if (step == kStartStepLimit)
        {
            failure = "the race did not start";
            return;
        }
        for (step = 0; step < kStepsAfterStart; ++step)
            layer->Update(1.0f / 60.0f);
        const std::vector<krNewCar*> cars = demo.Cars();
        krEntityCamera* camera = layer->FirstCamera();
        if (cars.empty() || !camera)
        {
            failure = "the race has no car or no camera";
            return;
        }
        krOrientationData pose{};
        krSendMessage<krOrientation>(*cars.front(), pose);
        const krVertex offset{0.0f, 40.0f, 90.0f, 0.0f};
        LookAt(*camera, pose.position + offset, pose.position);
    }

    void Draw() { DrawFrame(*gl.video, *layer); }

    const DemoDataFolders data;
    GlobalGlVideo gl;
    demorace::DemoRaceRig demo;
    krGameLayer* layer = nullptr;
    krNewLighting* lighting = nullptr;
    // Empty when the frame is ready to be drawn.
    std::string failure;
};

} // namespace drawndemo
