#pragma once
// Values a world node's dialog shows converted (fields of view in degrees,
// colours out of 255): an OK that gives a value back as it was shown keeps
// the stored bits, which the conversion there and back could round or, for
// a value that is no number, lose.
#include "engine/core/math/krColor.h"

#include <bit>
#include <cstdint>

// The field from what the dialog gives back, through back, unless that is
// exactly what it was shown.
template <class Back> void TakeShown(float& field, float shown, float taken, Back back)
{
    if (std::bit_cast<uint32_t>(shown) != std::bit_cast<uint32_t>(taken)) field = back(taken);
}

// A colour's four channels times 255 in the dialog's four colour members, and
// back divided by 255, neither rounded nor clamped.
template <class Dialog> void ShowColour(Dialog& dialog, const krColor& color)
{
    dialog.ColorR = color.r * 255.0f;
    dialog.ColorG = color.g * 255.0f;
    dialog.ColorB = color.b * 255.0f;
    dialog.ColorA = color.a * 255.0f;
}

template <class Dialog> void TakeColour(const Dialog& dialog, krColor& color)
{
    const auto take = [](float& channel, float taken)
    { TakeShown(channel, channel * 255.0f, taken, [](float value) { return value / 255.0f; }); };
    take(color.r, dialog.ColorR);
    take(color.g, dialog.ColorG);
    take(color.b, dialog.ColorB);
    take(color.a, dialog.ColorA);
}
