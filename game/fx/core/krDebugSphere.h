#pragma once
// The debug pass's sphere of an effect component: an icosphere of depth 1
// scaled to the radius around the centre, drawn in one colour on the engine's
// video device (nothing without one).
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"

class krVideo;

void DrawDebugSphere(krVideo* video, const krVertex& centre, float radius, const krColor& colour);
