#pragma once
// Style ids: every style name ("Default", "RenderWorld", the Style elements of
// description files ...) turned once into a small dense number, so that tables
// indexed by style replace name lookups while drawing. Ids are handed out in
// order of first request and never reused; "Default" is always 0. Names are
// told apart by their case-sensitive byte hash, so two names with one hash
// share an id. Main thread only.
#include "engine/core/base/krString.h"

#include <cstdint>

inline constexpr int32_t kDefaultShaderStyleId = 0;

// The id of the name, registering it when it is new.
int32_t GetShaderStyleId(const krString& name);
