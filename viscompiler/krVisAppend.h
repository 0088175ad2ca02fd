#pragma once
// Appending to visibility lists that hold each item once: lists of a large
// level run to thousands, so membership goes through a set, not a scan.
#include <unordered_set>
#include <vector>

// The source's items the target does not hold yet, appended in the source's order.
template <class T> void AppendMissing(const std::vector<T*>& source, std::vector<T*>& target)
{
    std::unordered_set<const T*> held(target.begin(), target.end());
    for (T* item : source)
        if (held.insert(item).second) target.push_back(item);
}
