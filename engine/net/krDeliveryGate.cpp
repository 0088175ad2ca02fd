#include "engine/net/krDeliveryGate.h"

#include <mutex>
#include <unordered_map>

namespace
{
std::mutex rulesLock;

// Node-based, so that a row found stays where it is when rows are added.
std::unordered_map<int32_t, krDeliveryRule>& Rules()
{
    static std::unordered_map<int32_t, krDeliveryRule> rules;
    return rules;
}
} // namespace

void DeclareDeliveryRules(std::span<const krDeliveryRule> rules)
{
    const std::lock_guard lock(rulesLock);
    for (const krDeliveryRule& rule : rules)
        Rules().insert_or_assign(rule.messageId, rule);
}

const krDeliveryRule* FindDeliveryRule(int32_t messageId)
{
    const std::lock_guard lock(rulesLock);
    const auto found = Rules().find(messageId);
    return found == Rules().end() ? nullptr : &found->second;
}
