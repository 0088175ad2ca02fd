/*
 * Collects the ClassId of each menu message type, from activation and clicks through input, update
 * and render to the begin- and end-render messages, into one constant array.
 */
#pragma once
// The menu messages in the order the menu system registers them.
#include "engine/menu/krMenuFuncMessages.h"

#include <array>

// The 26 in the type must match the entries: more initialisers would not compile and fewer would
// leave trailing ids of 0.
inline constexpr std::array<int32_t, 26> kMenuMessageIds = {
    krMenuActivate::ClassId,
    krMenuDeactivate::ClassId,
    krMenuEnabled::ClassId,
    krMenuItemInit::ClassId,
    krMenuColor::ClassId,
    krMenuClicked::ClassId,
    krMenuItemUpdateItems::ClassId,
    krMenuItemSelectionChanged::ClassId,
    krMenuItemInitSelection::ClassId,
    krMenuItemValueChanged::ClassId,
    krSliderPercRangeMessage::ClassId,
    krSliderPrecisionMessage::ClassId,
    krMenuText::ClassId,
    krMenuFont::ClassId,
    krMenuImage::ClassId,
    krGameMenuInput::ClassId,
    krGameMenuUpdate::ClassId,
    krGameMenuRender::ClassId,
    krMenuSwitchMessage::ClassId,
    krAddMenuFunc::ClassId,
    krDelMenuFunc::ClassId,
    krMenuPos::ClassId,
    krMenuSize::ClassId,
    krMenuValue::ClassId,
    krMenuBeginRender::ClassId,
    krMenuEndRender::ClassId,
};
