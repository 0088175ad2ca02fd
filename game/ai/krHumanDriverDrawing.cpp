// The human driver's debug drawings: the trail its car leaves ("CarPath").
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/krNewCar.h"

namespace
{
// A new trail point once the car is more than 10 units from the last.
constexpr float kTrailSpacingSquared = 100.0f;
constexpr int32_t kLineStrip = 3;

bool Switched(const char16_t* variable)
{
    return krVariables.Get(variable).GetInt(0) != 0;
}
} // namespace

void krHumanDriver::OnRender(krRenderContext* render)
{
    if (render->pass == kTrailPass && Switched(u"CarPath"))
        if (const krNewCar* car = GetNewCar()) DrawTrail(car->chassisBody.GetPosition());
}

void krHumanDriver::DrawTrail(const krVertex& position)
{
    if (carPathTrail.empty() || DistanceSquared(carPathTrail.back(), position) > kTrailSpacingSquared)
        carPathTrail.push_back(position);
    if (krVideo* video = krEngine::Global().GetVideo())
        video->DrawUser(carPathTrail.data(), {0, int32_t(carPathTrail.size())}, krColor::White, kLineStrip);
}
