// The smart race driver's debug views: "ShowAIPath" draws the line to its
// steer target and the probe box, "ShowDriver" writes the car's controls
// beside the car.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/camera/krCamera.h"
#include "game/car/krNewCar.h"

#include <array>

namespace
{
// The controls are written from 50 units in front of the car (-z), a line
// every 20 pixels.
constexpr float kLabelOffset = 50.0f;
constexpr float kLabelSpacing = 20.0f;

bool DriverViewOn(const krGameServices& game, const char16_t* variable)
{
    return game.GetSettings().Get(variable).GetInt(0) != 0;
}
} // namespace

void krSmartRaceDriver::OnRender(const krRenderContext& render)
{
    if (render.pass != kDrawPass) return;
    const krNewCar* car = GetNewCar();
    krEngine& engine = game_.GetEngine();
    krVideo* video = engine.GetVideo();
    if (!car || !video) return;
    const krVertex position = car->Body().GetPosition();
    if (DriverViewOn(game_, u"ShowAIPath"))
    {
        video->DrawLine(position, steerTarget, krColor::Blue);
        std::array<krVertex, 8> corners;
        std::array<int32_t, 24> edges;
        probe.box.GetCorners(corners, edges);
        const krColor& colour = probe.contact ? krColor::Red : krColor::White;
        for (size_t i = 0; i < edges.size(); i += 2)
            video->DrawLine(corners[size_t(edges[i])], corners[size_t(edges[i + 1])], colour);
    }
    krSpriteRenderer* sprites = engine.GetSpriteRenderer();
    if (!DriverViewOn(game_, u"ShowDriver") || !render.camera || !sprites) return;
    float at[2];
    render.camera->ProjectToScreen(at, {position.x, position.y, position.z - kLabelOffset, 0.0f});
    const krCarControls& controls = car->Inputs().Controls();
    const krString lines[3] = {krString::Format(u"Accel: %.2f", double(controls.Throttle)),
                               krString::Format(u"Steer: %.2f", double(controls.Steering)),
                               krString::Format(u"Brake: %.2f", double(controls.Brake))};
    for (const krString& line : lines)
    {
        sprites->DrawText(line, engine.GetDefaultFont(), at, krColor::Blue, GetSpriteAlphaShader());
        at[1] += kLabelSpacing;
    }
}
