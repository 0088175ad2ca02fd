#pragma once
// What the car asks of a character in one of its seats: whether it was thrown
// out, where its seat puts it, the throw itself, the extra jump and the weapon
// animation, where the thrown figure is and the camera settings that follow it,
// and for scripts its player's Steam user and its name; after a respawn it is
// seated again or, thrown out, stood at the car's place; a hit plays its
// reaction. A seated character also takes the human driver's input that the
// car passes on to it once it is out (krHumanInput).
// The characters implement it.
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

struct krCamMode;

class krCarOccupant
{
public:
    virtual ~krCarOccupant() = default;

    // The figure flies as a ragdoll, out of the car.
    virtual bool IsLaunched() const = 0;
    // The figure's transform in its seat.
    virtual krMatrix34 GetSeatTransform() const = 0;
    virtual void Launch(const krMatrix34& transform) = 0;
    // The figure's world transform and velocity, which a camera follows once
    // it is out.
    virtual krMatrix34 GetTransform() const = 0;
    virtual krVertex GetVelocity() const = 0;
    // The figure's own camera settings, edited in place by the camera editor.
    virtual krCamMode& GetCameraSettings() = 0;
    // Writes those settings to the figure's camera file.
    virtual void SaveCamera() = 0;
    // Marked as jumping and launched from its seat.
    virtual void ExtraJump() = 0;
    // The animation of the car's weapon entry index.
    virtual void PlayWeaponAnimation(int32_t index) = 0;
    // 0 for none.
    virtual uint64_t GetSteamId() const = 0;
    // The name its definition gives its selected variant.
    virtual krString GetCharacterName() const = 0;
    // Seconds the thrown figure has been nearly still.
    virtual float GetStillTime() const = 0;
    // Seats the figure in its car again.
    virtual void ReturnToSeat() = 0;
    // Stands the thrown figure at a place.
    virtual void Reposition(const krVertex& position, const krMatrix33& rotation) = 0;
    // Starts the hit animation unless one is running.
    virtual void PlayHitReaction() = 0;
};
