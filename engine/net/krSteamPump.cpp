#include "engine/core/base/krClass.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krPeerDelivery.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamSession.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace
{
int32_t ReadPacketWord(const uint8_t* bytes)
{
    int32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

bool IsSteamPlayer(std::span<const uint64_t> players, uint64_t steamId)
{
    for (const uint64_t player : players)
        if (player == steamId) return true;
    return false;
}

// Why the gate refuses the message (of the row given, null for none) from this
// sender; null when it passes. A client hears its host alone; the host hears
// its players, and only itself addresses its own root as target 1.
const char* SteamGateRefusal(const krSteamLayer::GateSides& sides, uint64_t sender, int32_t target,
                             const krDeliveryRule* rule, size_t payloadSize)
{
    const bool fromHost = sender == sides.host;
    if (!sides.onHost)
    {
        if (!fromHost) return "from a peer other than the host";
    }
    else
    {
        if (!IsSteamPlayer(sides.players, sender)) return "from a user who is no player";
        // The aggregate a host sends its own root looks local; nobody else may.
        if (target == 1 && !fromHost) return "for the host's own address";
    }
    if (!rule || !rule->overSteam) return "of a message that does not travel between machines";
    if (payloadSize < size_t(rule->minSize) || payloadSize > size_t(rule->maxSize)) return "of a wrong size";
    const uint8_t direction = fromHost ? krDeliveryHostToClient : krDeliveryClientToHost;
    if ((rule->directions & direction) == 0) return "travelling the wrong way";
    return nullptr;
}
} // namespace

void krSteamLayer::PumpP2PPackets()
{
    if (!platform_) return;
    // Records are handed on where the platform keeps them, valid until its next
    // read: a handler's pass would read over them, so it waits for this one.
    if (pumping_) return;
    pumping_ = true;
    droppedThisPass_ = 0;
    // Taken a batch at a time, which all stay where they are meanwhile.
    std::span<lobby::PacketInPlace> batch = batch_;
    for (size_t count = 0, taken = 1; count < size_t(kPacketsPerPass) && taken > 0; count += taken)
    {
        const size_t room = std::min(batch.size(), size_t(kPacketsPerPass) - count);
        taken = platform_->ReadP2PPacketsInPlace(receive_, batch.first(room));
        for (size_t i = 0; i < taken; ++i)
            Deliver(batch[i].length, batch[i].sender, batch[i].bytes);
    }
    pumping_ = false;
    if (droppedThisPass_ > 1)
        krConsoleHub::PrintfLevel1("^1%d peer-to-peer packets dropped in this pass^7", droppedThisPass_);
}

const krDeliveryRule* krSteamLayer::RuleOf(int32_t messageId)
{
    // Packets in a row mostly carry the same message: one row kept saves the search.
    const uint32_t version = DeliveryRulesVersion();
    if (messageId != keptRuleId_ || version != keptRulesVersion_ || !keptRule_)
    {
        keptRule_ = FindDeliveryRule(messageId);
        keptRuleId_ = messageId;
        keptRulesVersion_ = version;
        // The bounds compared as sizes, as the gate's reasons compare them.
        const bool travels =
            keptRule_ && keptRule_->overSteam && size_t(keptRule_->minSize) <= size_t(keptRule_->maxSize);
        keptMinSize_ = travels ? size_t(keptRule_->minSize) : 0;
        keptSizeSpan_ = travels ? size_t(keptRule_->maxSize) - keptMinSize_ : 0;
        keptDirections_ = travels ? keptRule_->directions : 0;
    }
    return keptRule_;
}

void krSteamLayer::DropMisfit(uint64_t sender, size_t length)
{
    Drop(length > kPacketLimit ? "longer than the receive buffer" : "shorter than its header", sender, 0,
         length);
}

void krSteamLayer::DropRefused(const GateSides& sides, uint64_t sender, int32_t target, int32_t messageId,
                               size_t length)
{
    // Called right after the row was kept for this message.
    const char* refusal = SteamGateRefusal(sides, sender, target, keptRule_, length - kHeaderSize);
    Drop(refusal ? refusal : "by the gate", sender, messageId, length);
}

void krSteamLayer::Drop(const char* reason, uint64_t sender, int32_t messageId, size_t length)
{
    ++droppedPackets_;
    // One line a pass, so that a flood cannot flood the console too.
    if (droppedThisPass_++ == 0)
        krConsoleHub::PrintfLevel1("^1Packet of %d bytes (message %d) from %u:%u dropped: %S^7",
                                   int32_t(length), messageId, uint32_t(sender >> 32), uint32_t(sender),
                                   reason);
}

void krSteamLayer::Deliver(size_t length, uint64_t sender, std::span<uint8_t> bytes)
{
    krSteamSession* session = Session();
    if (!session) return;
    const SessionIds& ids = IdsOf(*session);
    // Outside a Steam session packets are taken off the queue and forgotten.
    if (ids.sides.host == 0) return;
    // One test for both bounds: a length short of the header wraps round.
    if (length - kHeaderSize > kPayloadLimit) return DropMisfit(sender, length);
    const int32_t target = ReadPacketWord(bytes.data());
    const int32_t messageId = ReadPacketWord(bytes.data() + 4);
    const size_t payloadSize = length - kHeaderSize;
    const krDeliveryRule* rule = RuleOf(messageId);
    // The gate as one test for the usual packet; the reason of a refusal is
    // found again out of the way.
    const bool fromHost = sender == ids.sides.host;
    const bool fromPeer =
        ids.sides.onHost ? IsSteamPlayer(ids.sides.players, sender) && (target != 1 || fromHost) : fromHost;
    const uint8_t direction = fromHost ? krDeliveryHostToClient : krDeliveryClientToHost;
    if (!fromPeer || payloadSize - keptMinSize_ > keptSizeSpan_ || (keptDirections_ & direction) == 0)
        return DropRefused(ids.sides, sender, target, messageId, length);
    // The host's receivers learn who sent it; the aggregate to target 1 looks
    // local. A client hears only its host, and every pair there is zero.
    const uint64_t told = ids.sides.onHost && target != 1 ? sender : 0;
    const int32_t pair[2] = {int32_t(uint32_t(told)), int32_t(uint32_t(told >> 32))};
    krMessageReceiver* receiver = nullptr;
    if (target == 0 || target == 1)
        receiver = session->GetSessionRoot();
    else if (ids.gameScene)
        receiver = ids.gameScene->GetEntity(target);
    // What the platform keeps is handed on where it lies; the receive buffer,
    // which has no room past its longest packet, is copied from.
    const std::span<uint8_t> payload = bytes.subspan(kHeaderSize);
    if (bytes.data() == receive_.data())
        DeliverCheckedFromPeer(receiver, *rule, payload, pair[0], pair[1]);
    else
        DeliverInPlaceFromPeer(receiver, *rule, payload, pair[0], pair[1]);
}
