#pragma once
// Numbers a peer cannot guess: the system's random source, never the game's
// seeded generator, so that a repeatable run hands out tokens nobody repeats.
#include <cstdint>

namespace net
{

// 64 unpredictable bits; never 0.
uint64_t UnpredictableToken();

} // namespace net
