#pragma once
// "Create Chopper" (299): the helicopter creation node's values. The
// "Velocity " box is bound to nothing.
#include "editor/dialogs/krFormDialog.h"

#include <cstdint>
#include <string>

class krCreateChopperDialog : public krFormDialog<krCreateChopperDialog>
{
public:
    static constexpr int32_t kResource = 299;

    krCreateChopperDialog();

    std::string Type;
    float HP = 0.0f;
    float MaxHP = 0.0f;
    int32_t Ammo1 = 0;
    int32_t Ammo2 = 0;
    int32_t Ammo3 = 0;
};
