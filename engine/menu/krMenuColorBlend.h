#pragma once
// Colours that menu functions answer: moving the asked colour towards a colour
// given as text.
#include "engine/menu/krMenuFuncMessages.h"

// Moves the record's colour towards up to four comma-separated numbers of text
// by factor, clamped to [0, 1]; components the text does not reach stay.
void BlendMenuColor(krMenuColorData& record, const krString& text, float factor);
