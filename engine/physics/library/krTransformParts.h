#pragma once
// A transform taken apart into its rotation and translation, and put together.
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"

krMatrix34 MakeTransform(const krMatrix33& rotation, const krVertex& translation);
krMatrix33 RotationPart(const krMatrix34& transform);
krVertex TranslationPart(const krMatrix34& transform);
