#include "game/roadnets/krNetNode.h"

#include "engine/core/math/krRandom.h"

#include <cmath>

namespace
{
// Random draws before the links are scanned in order.
constexpr int kRandomLinkTries = 10;
} // namespace

krNetNode* krNetNode::GetLinkTowards(const krVertex& direction) const
{
    if (Links.empty()) return nullptr;
    float best = -2.0f;
    size_t chosen = 0;
    for (size_t i = 0; i < Links.size(); ++i)
    {
        const krVertex d = Links[i]->Position - Position;
        if (d.LengthSquared() < 1.0f) continue;
        const float h = std::sqrt(d.x * d.x + d.z * d.z);
        // A link straight above or below has no horizontal direction: it counts as pointing to -z.
        const float across = h == 0.0f ? 0.0f : d.x / h;
        const float along = h == 0.0f ? -1.0f : d.z / h;
        const float score = direction.x * across + direction.z * along;
        if (score > best)
        {
            best = score;
            chosen = i;
        }
    }
    return Links[chosen];
}

krNetNode* krNetNode::PickRandomLinkExcept(const krNetNode* excluded)
{
    const size_t n = Links.size();
    if (n == 0) return this;
    if (n == 1) return Links[0];
    for (int tries = 0; tries < kRandomLinkTries; ++tries)
    {
        krNetNode* link = Links[size_t(RandomInt()) % n];
        if (link != excluded) return link;
    }
    for (krNetNode* link : Links)
        if (link != excluded) return link;
    return Links[0];
}
