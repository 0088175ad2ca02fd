#pragma once
// The fill pairs the node kinds share: the logic kinds' orange and the
// actions' blue, each as selected and normal.
#include "editor/krEditNode.h"

namespace node_colours
{
constexpr krColorRef kLogicSelected = krRGB(255, 155, 0);
constexpr krColorRef kLogicFill = krRGB(255, 155, 155);
constexpr krColorRef kActionSelected = krRGB(0, 155, 255);
constexpr krColorRef kActionFill = krRGB(155, 155, 255);
} // namespace node_colours
