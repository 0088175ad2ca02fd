#pragma once
// A node of a car net (the AI's net or the traffic net): a position with y up,
// directed links into its own net's node array, a tag the level gives and two
// flags: whether the node counts for the net's box and track image, and whether
// it may be driven to.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krMessageReceiver;

struct krNetNode
{
    // The linked node whose horizontal direction from this node is closest to
    // the given one (x and z only, any length). Links less than a unit away
    // are passed over while another is left; ties keep the earlier link. Null
    // for a node without links.
    krNetNode* GetLinkTowards(const krVertex& direction) const;
    // A random link other than excluded. A node without links answers itself;
    // one with a single link answers that link, excluded or not; when every
    // link is the excluded node, the first link.
    krNetNode* PickRandomLinkExcept(const krNetNode* excluded);

    krVertex Position;
    std::vector<krNetNode*> Links;
    int32_t Tag = 0;
    bool InBounds = false;
    bool Enabled = false;

    // Where a checkpoint growing its racing path claimed the node: the
    // checkpoint, the engine frame of the claim and the index of the node's
    // record in that checkpoint's path. Loading leaves them clear.
    const krMessageReceiver* markOwner = nullptr;
    int32_t markFrame = 0;
    int32_t markIndex = 0;
};
