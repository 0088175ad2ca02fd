#include "engine/physics/world/krCullRules.h"

#include "engine/physics/world/krGeometry.h"

namespace
{

enum class Kind
{
    Query,
    Quiet,
    Plain,
};

Kind KindOf(const krCullSide& side)
{
    if (side.flags & krGeometry::Query) return Kind::Query;
    if (side.flags & krGeometry::Quiet) return Kind::Quiet;
    return Kind::Plain;
}

bool BodyCounts(const krCullSide& side, const krCullSide& other)
{
    return side.hasBody && ((other.flags & krGeometry::Query) != 0 || side.bodyEnabled);
}

} // namespace

bool PairPassesCullRules(const krCullSide& first, const krCullSide& second)
{
    if ((first.flags | second.flags) & krGeometry::AlwaysCollide) return true;
    const Kind a = KindOf(first);
    const Kind b = KindOf(second);
    if (a == Kind::Quiet && b == Kind::Quiet) return false;
    if ((a == Kind::Query && b != Kind::Quiet) || (b == Kind::Query && a != Kind::Quiet)) return true;
    return BodyCounts(first, second) || BodyCounts(second, first);
}
