/*
 * Picks the successor of a path node that a choice number selects, stepping back to an earlier
 * choosable successor and finally to the first one.
 */
#include "game/base/krCarPath.h"

const krCarPathNode* GetNextNode(const krCarPathNode& node, const krCarPath& path, int32_t choice)
{
    const auto count = int64_t(node.successors.size());
    if (count == 0) return nullptr;
    // Wraps any choice into 0..count-1, negatives too: choice -1 with 3 successors gives (-1 + 3)
    // % 3 = 2.
    const int64_t picked = (int64_t(choice) % count + count) % count;
    int64_t taken = 0;
    for (int64_t j = picked; j > 0; --j)
    {
        const int32_t index = node.successors[size_t(j)];
        if (index >= 0 && size_t(index) < path.size() &&
            (path[size_t(index)].flags & krCarPathNode::kChoosable))
        {
            taken = j;
            break;
        }
    }
    // Successor 0 is never checked for the choosable flag; it is taken when none from the picked
    // one down to 1 qualifies.
    const int32_t index = node.successors[size_t(taken)];
    return index >= 0 && size_t(index) < path.size() ? &path[size_t(index)] : nullptr;
}
