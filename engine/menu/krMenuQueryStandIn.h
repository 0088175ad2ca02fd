#pragma once
// Stand-in for the menu system's query and click records until the menu system
// is built: what a menu element asks its menu function (its value, colour, image)
// and tells it (a click), with the fields the functions read and fill. Delete
// with krMenuQueryStandIn.cpp when the menu system's records land.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krPropertyTable.h"

class krTexture;

// The element asks for its value (a slider or bar turns it into its position).
struct krMenuValueData
{
    krPropertyTable properties; // the asking element's
    float value = 0.0f;         // filled by the function
};
KR_MESSAGE_CLASS(krMenuValue, krMenuValueData)

// The element was clicked; the record is not read.
struct krMenuClickedData
{
    krPropertyTable properties;
};
KR_MESSAGE_CLASS(krMenuClicked, krMenuClickedData)

// The element asks for its colour; it multiplies its own colour by the answer.
struct krMenuColorData
{
    krPropertyTable properties;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha
};
KR_MESSAGE_CLASS(krMenuColor, krMenuColorData)

// The element asks for its image; the function writes a texture it keeps.
struct krMenuImageData
{
    krPropertyTable properties;
    krTexture* texture = nullptr;
};
KR_MESSAGE_CLASS(krMenuImage, krMenuImageData)

// Moves the record's colour towards up to four comma-separated numbers of text
// by factor, clamped to [0, 1]; components the text does not reach stay.
void BlendMenuColor(krMenuColorData& record, const krString& text, float factor);
