#pragma once
// Stand-in for the "Create Chopper" dialog (resource 299) until the editor
// shell brings its window: the values it exchanges with the helicopter node,
// opened with the node's values, and the button that closed it. Until then an
// answerer plays the user: it may change the values and gives the button.
// Without one the dialog is cancelled. Delete when the editor shell lands.
#include "engine/core/base/krString.h"

#include <array>
#include <cstdint>
#include <functional>

inline constexpr int32_t kDialogOk = 1;
inline constexpr int32_t kDialogCancel = 2;

// "Type", "HP", "Max HP", "Ammo 1" to "Ammo 3"; the dialog's "Velocity " is
// not exchanged.
struct krCreateChopperValues
{
    krString type;
    float hitPoints = 0.0f;
    float maxHitPoints = 0.0f;
    std::array<int32_t, 3> ammunition{};
};

class krCreateChopperDialog
{
public:
    static constexpr int32_t kResource = 299;

    explicit krCreateChopperDialog(const krCreateChopperValues& values) : values(values) {}
    // kDialogOk or kDialogCancel.
    int32_t DoModal();

    krCreateChopperValues values;
};

using krCreateChopperDialogAnswerer = std::function<int32_t(krCreateChopperValues& values)>;
void SetCreateChopperDialogAnswerer(krCreateChopperDialogAnswerer answerer);
