#pragma once
// The messages the direct session raises about its connections. Each goes to
// the session's own receiver (0 on the server's scene, 1 on a client's) as a
// local delivery; only krBogusMessage, the UDP hello and the session's own
// login and token travel between machines.
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"

#include <cstdint>

// What the server advertises in its discovery broadcast: the own receiver
// fills the information word, the name and the data on the server; a client
// gets the record rebuilt from a broadcast.
struct krServerInfo
{
    int32_t information = 0;
    int32_t firstWord = 0;
    krString address;
    int32_t secondWord = 0;
    krString name;
    uint8_t data[1024] = {};
};

// Asked of the own receiver for each accepted TCP connection: the peer's
// address as text; the connection is admitted only when a receiver sets allow.
struct krConnectionFilter
{
    krString address;
    bool allow = false;
};

KR_MESSAGE_CLASS(krServerMessage, krServerInfo)
KR_MESSAGE_CLASS(krFilterConnection, krConnectionFilter)
// The one-byte payloads below carry no meaning.
KR_MESSAGE_CLASS(krConnectMessage, void)
KR_MESSAGE_CLASS(krDisconnectMessage, void)
KR_MESSAGE_CLASS(krMPLogout, void)
// The message id of the client's 16-byte UDP hello.
KR_MESSAGE_CLASS(krUDPConnect, void)
// 32 bytes without content: the server's answer to an associated UDP hello.
KR_MESSAGE_CLASS(krBogusMessage, void)
// Never raised.
KR_MESSAGE_CLASS(krMPLogin, void)
// The first packet of a client's stream, to the server (target 0): the
// session's version as an int32. A connection takes a player's place only
// once it has said so; the session layer reads it, no receiver does.
KR_MESSAGE_CLASS(krDirectLogin, void)
// The server's answer on the stream (target 1): the 8 bytes of the token the
// client's UDP hello must carry. Read by the client's session layer alone.
KR_MESSAGE_CLASS(krDirectToken, void)

inline constexpr uint8_t kSessionEventByte = 0;
inline constexpr int32_t kBogusMessageSize = 32;
inline constexpr int32_t kDirectSessionVersion = 1;
inline constexpr int32_t kDirectLoginSize = 4;
inline constexpr int32_t kDirectTokenSize = 8;
