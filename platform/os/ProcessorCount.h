#pragma once
// How many processors the program may run on.
#include <cstdint>

namespace os
{

// The processors this process may use (its affinity), at least 1.
int32_t ProcessorCount();

} // namespace os
