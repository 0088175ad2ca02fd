// What follows a kill move: while it runs the music sinks to half the chosen
// volume and a local player's picture turns cyan; in the second and a half
// after it the music, the picture and, in a single-player game, the world's
// speed come back.
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krGameSession.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/fx/lighting/krNewLighting.h"

#include <algorithm>

namespace
{
constexpr float kRecovery = 1.5f;
constexpr float kMusicRate = 4.0f;

void Tint(krScene* scene, float red)
{
    krMessageReceiver* found = scene ? scene->FindEntityOfClass(krNewLighting::ClassId) : nullptr;
    if (!found) return;
    static_cast<krNewLighting*>(found)->SetOverlayColor(red, 1.0f, 1.0f, 1.0f);
}
} // namespace

void krNewCar::UpdateKillMoveEffects(float dt)
{
    float& clock = killMoveTime;
    if (!(clock < kRecovery)) return;
    const float full = CarVariable(Game().GetSettings(), u"MusicVolume", 0.0f);
    const float half = 0.5f * full;
    krVolumeGroup& music = MusicVolumeGroup();
    // The driving player's own picture; none for other cars.
    const bool local = crew.playerIndex >= 0;
    if (clock < 0.0f)
    {
        music.SetVolume(Approach(music.GetVolume(), half, kMusicRate * dt));
        clock += dt;
        if (local) Tint(GetOwnerScene(), 0.0f);
        return;
    }
    clock += dt;
    const float f = std::clamp(clock / kRecovery, 0.0f, 1.0f);
    if (Game().IsSinglePlayer()) Game().GetEngine().SetTimeFactor(std::min(clock / 3.0f + 0.5f, 1.0f));
    music.SetVolume(half + (full - half) * f);
    if (local) Tint(GetOwnerScene(), f);
}
