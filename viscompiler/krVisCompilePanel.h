#pragma once
// The compile's progress panel: a black square with seven white lines of
// counts, elapsed time and the estimates of file size and time left.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krEngine;

struct krVisCompileProgress
{
    int64_t entities = 0;
    int64_t visNodes = 0;
    int64_t trafficNodes = 0;
    float elapsed = 0.0f;
};

// The seven lines with the cursor at the node and count nodes in all.
std::vector<krString> VisCompilePanelLines(const krVisCompileProgress& progress, int32_t cursor, int32_t count);

// Draws and presents the panel in a scene of its own; nothing without a video
// device and sprite renderer.
void DrawVisCompilePanel(krEngine& engine, const krVisCompileProgress& progress, int32_t cursor, int32_t count);
