#pragma once
// The developer's drawings of a car, each switched on by a configuration
// variable: dent lines ("ShowDeform"), health and speed labels ("ShowHP",
// "ShowVelocity") for every car; for a player's car the engine and wheel
// readout ("ShowText"), the collision shapes and wheel rays ("ShowLines"), the
// trunk mesh ("ShowTrunk") and the race track near the car ("ShowPath").
// Lines go to the video device in world space, texts to the sprite renderer
// in the default font. They draw only in the overlay pass.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/core/scene/krPhaseMessages.h"

#include <vector>

class krCamera;
class krNewCar;
struct krCarTrunkLines;

struct krCarDebugText
{
    krString text;
    float position[2] = {};
    krColor colour;
};

// Pass 28 with style 0.
bool IsCarOverlayPass(const krRenderContext& render);
// A switch is on when its variable exists and is a non-zero integer.
bool IsCarDebugSwitchOn(const char16_t* name);

// Before the car is drawn.
void DrawCarDebugLabels(const krNewCar& car, const krRenderContext& render);
// After it; the car keeps the lists the drawing fills.
void DrawCarDebugOverlays(const krNewCar& car, const krRenderContext& render, krCarTrunkLines& trunkLines);

// The labels of the switches that are on, at the chassis's screen point.
std::vector<krCarDebugText> CarLabelTexts(const krNewCar& car, const krCamera& camera);
// The "ShowText" readout.
std::vector<krCarDebugText> CarReadoutTexts(const krNewCar& car);
