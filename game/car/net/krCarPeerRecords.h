#pragma once
// Records of the authority's decisions about a car (a respawn, a wreck, the end
// of a stunt) as they reach the car from another machine: they count only on a
// client (as the car's session says), and only when their bytes decode at the
// record's exact size. Anything else is dropped with one console line.
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krReplication.h"
#include "game/base/krGameSession.h"
#include "game/base/messages/krPlayMessages.h"

#include <cstdint>
#include <optional>
#include <span>

// Whether the record a handler was handed came from another machine, as the
// session's replication tells it for every transport (a client's host sends
// with a zero pair).
inline bool IsFromPeer(const krGameSession& session, const void* record, int32_t connection1,
                       int32_t connection2)
{
    return session.Replication().SenderOf(record, connection1, connection2).IsRemote();
}

template <class Record>
std::optional<Record> TakeHostRecord(const krGameSession& session, int32_t carId, const char16_t* name,
                                     const void* bytes, int32_t size,
                                     std::optional<Record> (*decode)(std::span<const uint8_t>))
{
    if (!session.IsClient())
    {
        krConsoleHub::Printf("^1Car %d: %ls from another player dropped: only the host decides it", carId,
                             name);
        return std::nullopt;
    }
    std::optional<Record> decoded =
        size < 0 ? std::nullopt : decode({static_cast<const uint8_t*>(bytes), size_t(size)});
    if (!decoded) krConsoleHub::Printf("^1Car %d: %ls of %d bytes not taken", carId, name, size);
    return decoded;
}

// A respawn record with finite numbers and a rotation.
std::optional<krRespawnMessageData> DecodeCarRespawn(std::span<const uint8_t> bytes);
// The one byte of the end of a stunt.
std::optional<uint8_t> DecodeStuntFinished(std::span<const uint8_t> bytes);
