#pragma once
// Appends to a record of calls that keeps only the recent past, so recorders
// that live through a whole run (device stand-ins) do not grow without bound.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

inline constexpr size_t kRecentLogLimit = 4096;

template <class T> void AppendRecent(std::vector<T>& log, std::type_identity_t<T> value)
{
    if (log.size() >= kRecentLogLimit) log.erase(log.begin(), log.begin() + kRecentLogLimit / 2);
    log.push_back(std::move(value));
}
