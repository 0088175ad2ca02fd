#include "thing.h"

inline void Thing::Hidden() {}

[[gnu::always_inline]] inline void Thing::Declared() {}

[[gnu::always_inline]] inline int Thing::Fast(int value)
{
    return value;
}

void Thing::Plain()
{
    // inline void Thing::Hidden() in a comment is no definition.
    Hidden();
    Declared();
}

namespace
{
struct Local
{
    void Step();
};
} // namespace

// Only this file can name a class it defines.
inline void Local::Step() {}
