#pragma once
// Messages between menu items and the menu functions attached to them. Most
// records begin with the properties of the function served, which the item
// copies in before each send; fields marked out start at the sender's default
// and hold the function's answer afterwards.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/menu/krMenuMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class krFont;
class krTexture;

// An item (or a widget that clicks) calls its functions; stack is the value the
// sender passes on, the dialog stack of the frame that caused the call.
struct krMenuCallData
{
    krPropertyTable properties;
    krMenuElementStack* stack = nullptr;
    krGameMenuItem* item = nullptr;
};
KR_MESSAGE_CLASS(krMenuActivate, krMenuCallData)
KR_MESSAGE_CLASS(krMenuDeactivate, krMenuCallData)
KR_MESSAGE_CLASS(krMenuClicked, krMenuCallData)
using krMenuActivateData = krMenuCallData;
using krMenuDeactivateData = krMenuCallData;
using krMenuClickedData = krMenuCallData;

// Hover activation needs both answers; everything else only enabled.
struct krMenuEnabledData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    bool enabled = true;    // out
    bool selectable = true; // out
};
KR_MESSAGE_CLASS(krMenuEnabled, krMenuEnabledData)

struct krMenuItemInitData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
};
KR_MESSAGE_CLASS(krMenuItemInit, krMenuItemInitData)

struct krMenuColorData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    bool highlighted = false;
    // In and out: the colour the item computed (red, green, blue, alpha).
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
KR_MESSAGE_CLASS(krMenuColor, krMenuColorData)

// A list widget asks its items function to fill its entries: the children of
// container, held in list.
struct krMenuItemUpdateItemsData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    std::vector<std::unique_ptr<krGameMenuItem>>* list = nullptr;
    // The parent of new entries; may be null.
    krGameMenuItem* container = nullptr;
};
KR_MESSAGE_CLASS(krMenuItemUpdateItems, krMenuItemUpdateItemsData)

struct krMenuItemSelectionChangedData
{
    krPropertyTable properties;
    krMenuElementStack* stack = nullptr; // the causing click's value
    krGameMenuItem* item = nullptr;      // the list widget
    krGameMenuItem* entry = nullptr;     // the entry now selected
};
KR_MESSAGE_CLASS(krMenuItemSelectionChanged, krMenuItemSelectionChangedData)

struct krMenuItemInitSelectionData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    krString selection; // out: the name of the entry to select first
};
KR_MESSAGE_CLASS(krMenuItemInitSelection, krMenuItemInitSelectionData)

struct krMenuItemValueChangedData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    float value = 0.0f;
};
KR_MESSAGE_CLASS(krMenuItemValueChanged, krMenuItemValueChangedData)

struct krSliderPercRangeData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    float minimum = 0.0f; // in and out
    float maximum = 0.0f; // in and out
};
KR_MESSAGE_CLASS(krSliderPercRangeMessage, krSliderPercRangeData)

struct krSliderPrecisionData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    float precision = 0.0f; // in and out
};
KR_MESSAGE_CLASS(krSliderPrecisionMessage, krSliderPrecisionData)

struct krMenuTextData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    krString key;  // the item's language key
    krString text; // in and out: what is shown
    krFont* font = nullptr;
    // Set while the text button refreshes during its own update or drawing.
    bool refresh = false;
};
KR_MESSAGE_CLASS(krMenuText, krMenuTextData)

struct krMenuFontData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    bool highlighted = false;
    krFont* font = nullptr; // in and out
};
KR_MESSAGE_CLASS(krMenuFont, krMenuFontData)

struct krMenuImageData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    krTexture* texture = nullptr; // out: the image for the current state
    // out: {left, top, right, bottom} in image pixels in place of the item's
    // own part of the image; all 0 keeps it.
    float source[4] = {};
    int32_t reserved[2] = {};
    // 0 normal, 1 highlighted, 2 disabled, or the item's fixed image index.
    int32_t state = 0;
    // out: the drawn width and height in place of the item's size; 0, 0 keeps it.
    float destinationSize[2] = {};
    bool fromImageButton = false; // else a panel asks
};
KR_MESSAGE_CLASS(krMenuImage, krMenuImageData)

// The one record that begins with the item.
struct krMenuPosData
{
    krGameMenuItem* item = nullptr;
    krPropertyTable properties;
    float x = 0.0f; // in and out
    float y = 0.0f; // in and out
    // A panel's size, for the function to read; 0 from other items.
    float width = 0.0f;
    float height = 0.0f;
};
KR_MESSAGE_CLASS(krMenuPos, krMenuPosData)

struct krMenuValueData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
    float value = 0.0f; // out
};
KR_MESSAGE_CLASS(krMenuValue, krMenuValueData)

// Around an item's drawing, to its RenderSetup function.
struct krMenuRenderBracketData
{
    krPropertyTable properties;
    krGameMenuItem* item = nullptr;
};
KR_MESSAGE_CLASS(krMenuBeginRender, krMenuRenderBracketData)
KR_MESSAGE_CLASS(krMenuEndRender, krMenuRenderBracketData)

// A text field submitted its line.
struct krTextChangedData
{
    krPropertyTable properties;
    krString text;
};
KR_MESSAGE_CLASS(krTextChanged, krTextChangedData)
