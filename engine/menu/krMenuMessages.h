#pragma once
// Messages that menus send to the elements they show.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>
#include <vector>

class krGameMenuItem;

using krMenuElementStack = std::vector<krGameMenuItem*>;

// To each element about to be pushed; a handler raises counter to ask that the
// elements already shown be deactivated.
struct krMenuSwitchData
{
    krMenuElementStack* stack = nullptr;
    float factors[3] = {1.0f, 1.0f, 1.0f};
    int32_t counter = 0;
};
KR_MESSAGE_CLASS(krMenuSwitchMessage, krMenuSwitchData)

struct krMenuDeactivateData
{
    krPropertyTable properties;
    krMenuElementStack* stack = nullptr;
    krGameMenuItem* element = nullptr;
};
KR_MESSAGE_CLASS(krMenuDeactivate, krMenuDeactivateData)
