#include "engine/net/krDeliveryGate.h"

#include "engine/core/console/krConsoleHub.h"

#include <array>
#include <atomic>
#include <deque>
#include <mutex>

namespace
{
// Open addressing over the message ids: a look-up takes no lock and no
// allocation. Far more slots than the program has rows, so probes stay short.
constexpr size_t kGateSlotBits = 10;
constexpr size_t kGateSlots = size_t(1) << kGateSlotBits;
constexpr size_t kGateRowLimit = kGateSlots / 2;

std::mutex rulesLock;
// The id beside its row, so that a probe reads one line of the table. A slot's
// row is published before its id and never taken away.
struct GateSlot
{
    std::atomic<int32_t> messageId{0};
    std::atomic<const krDeliveryRule*> rule{nullptr};
};
std::array<GateSlot, kGateSlots> ruleSlots;
size_t ruleCount = 0;
std::atomic<uint32_t> rulesVersion{0};

// Every row ever declared stays where it is, so that a row found stays valid
// when a later declaration replaces it.
std::deque<krDeliveryRule>& StoredRules()
{
    static std::deque<krDeliveryRule> rules;
    return rules;
}

size_t FirstSlotOf(int32_t messageId)
{
    return size_t((uint32_t(messageId) * 2654435761u) >> (32 - kGateSlotBits));
}

bool SameRule(const krDeliveryRule& a, const krDeliveryRule& b)
{
    return a.messageId == b.messageId && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           a.directions == b.directions && a.overSteam == b.overSteam &&
           a.receiverClassId == b.receiverClassId;
}

void StoreRule(const krDeliveryRule& rule)
{
    for (size_t slot = FirstSlotOf(rule.messageId);; slot = (slot + 1) % kGateSlots)
    {
        const krDeliveryRule* held = ruleSlots[slot].rule.load(std::memory_order_relaxed);
        if (held && held->messageId != rule.messageId) continue;
        if (held && SameRule(*held, rule)) return;
        if (!held && ruleCount >= kGateRowLimit)
        {
            krConsoleHub::Printf("^1Delivery gate full: message %d gets no row^7", rule.messageId);
            return;
        }
        if (!held) ++ruleCount;
        ruleSlots[slot].rule.store(&StoredRules().emplace_back(rule), std::memory_order_release);
        ruleSlots[slot].messageId.store(rule.messageId, std::memory_order_release);
        return;
    }
}
} // namespace

void DeclareDeliveryRules(std::span<const krDeliveryRule> rules)
{
    const std::lock_guard lock(rulesLock);
    for (const krDeliveryRule& rule : rules)
        StoreRule(rule);
    rulesVersion.fetch_add(1, std::memory_order_release);
}

uint32_t DeliveryRulesVersion()
{
    return rulesVersion.load(std::memory_order_acquire);
}

const krDeliveryRule* FindDeliveryRule(int32_t messageId)
{
    for (size_t slot = FirstSlotOf(messageId);; slot = (slot + 1) % kGateSlots)
    {
        const GateSlot& held = ruleSlots[slot];
        const bool sameId = held.messageId.load(std::memory_order_acquire) == messageId;
        const krDeliveryRule* rule = held.rule.load(std::memory_order_acquire);
        if (!rule) return nullptr;
        // A slot being filled shows its row before its id.
        if (sameId && rule->messageId == messageId) return rule;
    }
}
