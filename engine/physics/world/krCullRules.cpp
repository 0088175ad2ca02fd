/*
 * Decides whether a candidate pair is collided in two stages. The flags alone settle most pairs;
 * only NeedsBodies asks about the bodies.
 */
#include "engine/physics/world/krCullRules.h"

#include "engine/physics/world/krGeometry.h"

namespace
{

// A Query flag takes precedence over Quiet in KindOf.
enum class Kind
{
    Query,
    Quiet,
    Plain,
};

Kind KindOf(uint8_t flags)
{
    if (flags & krGeometry::Query) return Kind::Query;
    if (flags & krGeometry::Quiet) return Kind::Quiet;
    return Kind::Plain;
}

bool BodyCounts(const krCullSide& side, const krCullSide& other)
{
    // A side counts when it has a body that is enabled, or any body at all against a Query.
    return side.hasBody && ((other.flags & krGeometry::Query) != 0 || side.bodyEnabled);
}

} // namespace

krCullByFlags CullByFlags(uint8_t first, uint8_t second)
{
    if ((first | second) & krGeometry::AlwaysCollide) return krCullByFlags::Passes;
    const Kind a = KindOf(first);
    const Kind b = KindOf(second);
    if (a == Kind::Quiet && b == Kind::Quiet) return krCullByFlags::Dropped;
    // Query against Quiet is not passed here and falls to the body test.
    if ((a == Kind::Query && b != Kind::Quiet) || (b == Kind::Query && a != Kind::Quiet))
        return krCullByFlags::Passes;
    return krCullByFlags::NeedsBodies;
}

bool BodiesPassCullRules(const krCullSide& first, const krCullSide& second)
{
    // One counting side is enough; two disabled bodies, neither facing a Query, are culled.
    return BodyCounts(first, second) || BodyCounts(second, first);
}

bool PairPassesCullRules(const krCullSide& first, const krCullSide& second)
{
    const krCullByFlags verdict = CullByFlags(first.flags, second.flags);
    return verdict == krCullByFlags::Passes ||
           (verdict == krCullByFlags::NeedsBodies && BodiesPassCullRules(first, second));
}
