/*
 * Picks a record's successor by a choice, stepping back to earlier successors that are choosable.
 */
#include "game/base/records/krCarPath.h"

namespace
{
// A negative or too-large index gives null instead of reading outside the path.
const krCarPathNode* RecordAt(const krCarPath& path, int32_t index)
{
    return index >= 0 && size_t(index) < path.size() ? &path[size_t(index)] : nullptr;
}
} // namespace

const krCarPathNode* krCarPath::GetNextNode(const krCarPathNode& record, const krCarPath& path,
                                            int32_t choice)
{
    const std::vector<int32_t>& successors = record.successors;
    if (successors.empty()) return nullptr;
    // For example, choice 5 with 3 successors starts at index 2. If that one is missing or not
    // choosable, index 1 is tried. Index 0 is returned without a check.
    size_t taken = size_t(choice < 0 ? 0 : choice) % successors.size();
    while (taken > 0)
    {
        const krCarPathNode* next = RecordAt(path, successors[taken]);
        if (next && (next->flags & krCarPathNode::kChoosable)) break;
        --taken;
    }
    return RecordAt(path, successors[taken]);
}
