/*
 * Decides whether a record leaves this machine and by which link call, going by the session's link
 * kind and whether this machine runs the game. It also names who sent a received record. The link
 * is asked of the session afresh at each call, so every call sees the session as it is at that
 * moment.
 */
#include "engine/net/krReplication.h"

#include "engine/net/krPeerDelivery.h"

namespace
{
// A kind of None fails every case; a value outside the enum falls through to false.
bool TravelsOver(krOver over, krSessionKind kind)
{
    switch (over)
    {
    case krOver::AnySession:
        return kind != krSessionKind::None;
    case krOver::LobbyOnly:
        return kind == krSessionKind::Lobby;
    case krOver::DirectOnly:
        return kind == krSessionKind::Direct;
    }
    return false;
}
} // namespace

bool krReplication::Reaches(krAudience audience, krOver over) const
{
    const krReplicationLink* link = Link();
    if (!link || !TravelsOver(over, link->Kind())) return false;
    switch (audience)
    {
    case krAudience::Authority:
        // Only a client has an authority to reach; the machine that runs the game has none.
        return !session_.RunsTheGame();
    case krAudience::Clients:
        return session_.RunsTheGame();
    case krAudience::Session:
        return true;
    case krAudience::Own:
        return link->LoopsBack();
    }
    return false;
}

void krReplication::Send(int32_t target, int32_t messageId, std::span<const uint8_t> bytes,
                         krAudience audience, krReliability reliability, krOver over,
                         const krSender& except) const
{
    if (!Reaches(audience, over)) return;
    // Own goes back through the link; otherwise the machine's role picks the way, so Session on a
    // host goes to its clients and on a client to the authority.
    if (audience == krAudience::Own)
        Link()->ToSelf(target, messageId, bytes);
    else if (session_.RunsTheGame())
        Link()->ToClients(target, messageId, bytes, reliability, except);
    else
        Link()->ToAuthority(target, messageId, bytes, reliability);
}

void krReplication::SendTo(const krSender& peer, int32_t target, int32_t messageId,
                           std::span<const uint8_t> bytes, krReliability reliability) const
{
    krReplicationLink* link = Link();
    if (!link || !peer.IsPeer() || !link->Knows(peer.connection1, peer.connection2)) return;
    link->ToPeer(peer, target, messageId, bytes, reliability);
}

krSender krReplication::SenderOf(const void* record, int32_t connection1, int32_t connection2) const
{
    const bool zeroPair = connection1 == 0 && connection2 == 0;
    // A zero pair on a record not being delivered from a peer means this machine's own: the
    // default sender, Local.
    if (zeroPair && !IsPeerRecord(record)) return {};
    const krReplicationLink* link = Link();
    // An unknown sender keeps its pair, unlike the local one.
    if (!link || !link->Knows(connection1, connection2))
        return {krSender::Kind::Unknown, connection1, connection2};
    return krSender::Peer(connection1, connection2);
}
