#include "engine/net/krDeliveryGate.h"

#include <mutex>
#include <vector>

namespace
{
std::mutex rulesLock;

std::vector<krDeliveryRule>& Rules()
{
    static std::vector<krDeliveryRule> rules;
    return rules;
}
} // namespace

void DeclareDeliveryRules(std::span<const krDeliveryRule> rules)
{
    const std::lock_guard lock(rulesLock);
    for (const krDeliveryRule& rule : rules)
    {
        bool replaced = false;
        for (krDeliveryRule& existing : Rules())
            if (existing.messageId == rule.messageId) existing = rule, replaced = true;
        if (!replaced) Rules().push_back(rule);
    }
}

const krDeliveryRule* FindDeliveryRule(int32_t messageId)
{
    const std::lock_guard lock(rulesLock);
    for (const krDeliveryRule& rule : Rules())
        if (rule.messageId == messageId) return &rule;
    return nullptr;
}
