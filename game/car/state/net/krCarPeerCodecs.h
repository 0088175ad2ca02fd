#pragma once
// The car's records of the authority's decisions (a respawn, a wreck, the end
// of a stunt) and the heal it is asked for, with the wire codecs the
// replication service writes and reads them by. A decision from another
// machine counts only on a client, as the car's session says; anything else
// is dropped with one console line.
#include "engine/net/krReplicationLink.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class krGameSession;

// A respawn record with finite numbers and a rotation, made a unit one.
std::optional<krRespawnMessageData> DecodeCarRespawn(std::span<const uint8_t> bytes);
// The same record with its rotation as it came: this machine's own respawns
// are taken as they are, another machine's made unit where they are taken.
std::optional<krRespawnMessageData> DecodeRespawnAsSent(std::span<const uint8_t> bytes);

// Whether the car takes a record of the host's decision: its own machine's
// always, another machine's only on a client.
bool TakesHostRecord(const krGameSession& session, int32_t carId, const char16_t* name,
                     const krSender& sender);

// The health a respawn adds, read as it is: this machine's own may take
// health away; another machine's is checked where it is taken.
std::optional<float> DecodeRespawnAmount(std::span<const uint8_t> bytes);

using krCarRespawnCodec = krCodecOf<krRespawnMessageData, &EncodeRespawnMessage, &DecodeRespawnAsSent>;
using krCarDestroyCodec = krCodecOf<krCarDestroyRecord, &EncodeCarDestroy, &DecodeCarDestroy>;
using krStuntFinishedCodec = krByteCodec;
static_assert(kStuntFinishedWireSize == 1);
using krRespawnCarCodec = krCodecOf<float, &EncodeRespawnCar, &DecodeRespawnAmount>;
