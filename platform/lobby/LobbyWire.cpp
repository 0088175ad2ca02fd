/*
 * Builds and parses lobby protocol frames. FrameWriter appends little-endian fields after a
 * placeholder length, and Finish fills that length in. FrameSplitter buffers stream bytes and
 * hands out each whole frame's type and body. FrameReader then reads that body's fields with a
 * sticky failure flag. WriteEvent and ReadEvent pack an Event's fields in one fixed order through
 * these.
 */
#include "platform/lobby/LobbyWire.h"

#include <cstring>

namespace lobby::wire
{

FrameWriter::FrameWriter(std::vector<uint8_t>& out, MessageType type) : out_(out), start_(out.size())
{
    // A zero placeholder for the length, which Finish overwrites once every field is in. The type
    // follows it directly.
    U32(0);
    U16(uint16_t(type));
}

FrameWriter& FrameWriter::U8(uint8_t value)
{
    out_.push_back(value);
    return *this;
}

FrameWriter& FrameWriter::U16(uint16_t value)
{
    // The low byte is written first; the wider writers compose the same way, giving little-endian
    // throughout.
    return U8(uint8_t(value)).U8(uint8_t(value >> 8));
}

FrameWriter& FrameWriter::U32(uint32_t value)
{
    return U16(uint16_t(value)).U16(uint16_t(value >> 16));
}

FrameWriter& FrameWriter::U64(uint64_t value)
{
    return U32(uint32_t(value)).U32(uint32_t(value >> 32));
}

FrameWriter& FrameWriter::Bytes(std::span<const uint8_t> bytes)
{
    U32(uint32_t(bytes.size()));
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    return *this;
}

FrameWriter& FrameWriter::Text(std::string_view text)
{
    return Bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void FrameWriter::Finish()
{
    // The length covers the type and fields but not itself: a frame with no fields gets length 2.
    const uint32_t length = uint32_t(out_.size() - start_ - kLengthBytes);
    for (size_t i = 0; i < kLengthBytes; ++i)
        out_[start_ + i] = uint8_t(length >> (8 * i));
}

bool FrameReader::Take(size_t count)
{
    // The subtraction cannot underflow because at_ never passes the size. Comparing this way also
    // avoids overflow in at_ + count.
    if (!ok_ || body_.size() - at_ < count)
    {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t FrameReader::U8()
{
    if (!Take(1)) return 0;
    return body_[at_++];
}

uint16_t FrameReader::U16()
{
    const uint16_t low = U8();
    // The low byte is read in its own statement so the byte order does not rest on operand
    // evaluation order.
    return uint16_t(low | (U8() << 8));
}

uint32_t FrameReader::U32()
{
    const uint32_t low = U16();
    return low | (uint32_t(U16()) << 16);
}

uint64_t FrameReader::U64()
{
    const uint64_t low = U32();
    return low | (uint64_t(U32()) << 32);
}

std::span<const uint8_t> FrameReader::Bytes(size_t cap)
{
    const uint32_t count = U32();
    // An oversized count fails the reader, so the Take below also fails and an empty span comes
    // back.
    if (count > cap) ok_ = false;
    if (!Take(count)) return {};
    const std::span<const uint8_t> bytes = body_.subspan(at_, count);
    at_ += count;
    return bytes;
}

std::string_view FrameReader::Text(size_t cap)
{
    const std::span<const uint8_t> bytes = Bytes(cap);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void FrameSplitter::Append(std::span<const uint8_t> bytes)
{
    // What was read before goes first, so the buffer holds at most one
    // frame's worth beyond what just came.
    if (read_ > 0)
    {
        // Dropping consumed bytes moves the buffer, which invalidates any body span handed out
        // earlier.
        buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(read_));
        read_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

FrameSplitter::Result FrameSplitter::Next(uint16_t& type, std::span<const uint8_t>& body)
{
    const size_t waiting = buffer_.size() - read_;
    if (waiting < kLengthBytes) return Result::Waiting;
    const uint8_t* head = buffer_.data() + read_;
    const uint32_t length =
        uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    // A length under 2 cannot hold the type. A length over the cap is refused before any wait for
    // its bytes.
    if (length < kTypeBytes || length > kMaxFrameLength) return Result::Bad;
    // The length is valid but the body has not all arrived yet.
    if (waiting - kLengthBytes < length) return Result::Waiting;
    type = uint16_t(head[4] | head[5] << 8);
    body = {head + kLengthBytes + kTypeBytes, length - kTypeBytes};
    // For length 6 this consumes 10 bytes: the 4-byte length plus the type and 4 field bytes.
    read_ += kLengthBytes + length;
    return Result::Frame;
}

void WriteEvent(std::vector<uint8_t>& out, const Event& event)
{
    FrameWriter(out, MessageType::Event)
        .I32(event.id)
        .U64(event.lobby)
        .U64(event.user)
        .U64(event.other)
        .I32(event.result)
        .U32(event.bits)
        .Finish();
}

bool ReadEvent(FrameReader& reader, Event& event)
{
    // All fields are read before the id is checked, so Done can also reject a body with missing or
    // extra bytes.
    const int32_t id = reader.I32();
    event.lobby = reader.U64();
    event.user = reader.U64();
    event.other = reader.U64();
    event.result = reader.I32();
    event.bits = reader.U32();
    switch (id)
    {
    case kPersonaStateChange:
    case kGameLobbyJoinRequested:
    case kLobbyEnter:
    case kLobbyDataUpdate:
    case kLobbyChatUpdate:
    case kLobbyChatMsg:
    case kLobbyGameCreated:
    case kLobbyMatchList:
    case kLobbyKicked:
    case kLobbyCreated:
    case kP2PSessionRequest:
    case kP2PSessionConnectFail:
        event.id = EventId(id);
        return reader.Done();
    // Unknown ids give false, but the fields other than id are already overwritten.
    default:
        return false;
    }
}

} // namespace lobby::wire
