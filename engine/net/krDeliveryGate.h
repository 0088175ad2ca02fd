#pragma once
// The rows of the delivery gate: for each message class that may arrive from
// another machine, the payload sizes accepted and the directions it may travel.
// Receivers declare their rows once; the transports look a message up before
// handing it on and drop what has no row or a size outside it.
#include <cstdint>
#include <span>

enum krDeliveryDirection : uint8_t
{
    krDeliveryClientToHost = 1,
    krDeliveryHostToClient = 2,
};

struct krDeliveryRule
{
    int32_t messageId;
    int32_t minSize;
    int32_t maxSize;
    uint8_t directions;
    // Over Steam as well as over the direct connections.
    bool overSteam;
    // Only entities of this class (or derived from it) take it; 0: any.
    int32_t receiverClassId = 0;
};

// A later row for the same message replaces the earlier one.
void DeclareDeliveryRules(std::span<const krDeliveryRule> rules);
// Null when the message may not arrive from another machine.
const krDeliveryRule* FindDeliveryRule(int32_t messageId);
// Changes with every declaration: a row found stays the message's row while
// this gives the same number.
uint32_t DeliveryRulesVersion();
