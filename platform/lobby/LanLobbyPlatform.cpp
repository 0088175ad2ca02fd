/*
 * Talks to a lobby service over one stream connection and keeps local mirrors of what it reports.
 * Start queues a Hello and polls until a Welcome gives a non-zero user id or a deadline passes;
 * CanSend holds other requests back until then. Poll reads a bounded amount, splits it into frames
 * and passes each to Handle. Handle updates the lobby mirrors, lobby list, friends, known peers
 * and packet queue, or posts events. Requests append frames to out_ for Flush, and any socket
 * error or bad frame goes to Lost, which drops all this state.
 */
#include "platform/lobby/LanLobbyPlatform.h"

#include "platform/lobby/LobbyIds.h"
#include "platform/lobby/LobbyServerAddress.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <array>

namespace lobby
{

using wire::FrameReader;
using wire::FrameWriter;
using wire::MessageType;

// An empty log sink is replaced by LobbyLogOrDefault, so log_ can be called without a check.
LanLobbyPlatform::LanLobbyPlatform(std::string server, net::Sockets& sockets, LobbyLogSink log)
    : server_(std::move(server)), net_(sockets), log_(LobbyLogOrDefault(std::move(log)))
{
}

LanLobbyPlatform::~LanLobbyPlatform()
{
    net_.Close(socket_);
}

bool LanLobbyPlatform::Start()
{
    // A repeated Start never reconnects: once connected it only reports whether the Welcome has
    // come, giving false at once while the service has not yet answered.
    if (Connected()) return id_ != 0;
    const std::optional<net::Address> address = ParseLobbyServerAddress(server_);
    // Port 0 is refused along with an unparsable address, before any socket is made.
    if (!address || address->port == 0)
    {
        log_("LobbyServer \"" + server_ + "\" is no address:port");
        return false;
    }
    socket_ = net_.BeginConnect(*address);
    if (!Connected())
    {
        log_("cannot reach the lobby service at " + server_);
        return false;
    }
    // The Hello waits in out_; the first Poll's Flush sends it. An empty name_ is filled in from
    // the id when the Welcome arrives.
    FrameWriter(out_, MessageType::Hello).U32(wire::kProtocolVersion).Text(name_).Finish();
    // Deadline in clock ticks: with a frequency of 10,000,000 per second, a 2000 ms wait adds
    // 20,000,000 ticks to now.
    const int64_t deadline = os::ClockTicks() + os::ClockFrequency() * kStartWaitMs / 1000;
    for (;;)
    {
        Poll();
        if (id_ != 0) return true;
        if (!Connected()) return false;
        if (os::ClockTicks() >= deadline) break;
        // An installed startStep_ runs between polls in place of the 1 ms sleep.
        if (startStep_)
            startStep_();
        else
            os::SleepMs(1);
    }
    log_("the lobby service at " + server_ + " does not answer");
    // The handle is reset to kInvalidHandle, so Connected() turns false and a later Start tries a
    // new connection.
    net_.Close(std::exchange(socket_, net::kInvalidHandle));
    return false;
}

void LanLobbyPlatform::Poll()
{
    Flush();
    std::array<uint8_t, 64 * 1024> buffer;
    // Each Poll stops after kReadBudget bytes or once kPacketQueueLimit packets wait, so a flood
    // neither stalls the caller nor grows packets_ without bound; unread data stays in the socket
    // for the next Poll.
    for (size_t taken = 0; Connected() && taken < kReadBudget && packets_.size() < kPacketQueueLimit;)
    {
        const net::IoResult read = net_.Receive(socket_, buffer);
        if (read.error == net::IoError::WouldBlock) break;
        // A read of 0 bytes without an error means the service closed the stream; the message
        // depends on whether the Welcome had come.
        if (read.error != net::IoError::None || read.bytes == 0)
        {
            Lost(id_ == 0 ? "cannot reach the lobby service at " + server_
                          : std::string("the lobby service closed the connection"));
            return;
        }
        taken += size_t(read.bytes);
        // Bytes are appended first and complete frames are then drained; a partial frame stays in
        // frames_ until the rest arrives.
        frames_.Append(std::span(buffer).first(size_t(read.bytes)));
        for (;;)
        {
            uint16_t type = 0;
            std::span<const uint8_t> body;
            const wire::FrameSplitter::Result result = frames_.Next(type, body);
            if (result == wire::FrameSplitter::Result::Waiting) break;
            FrameReader reader(body);
            // A frame the splitter rejects, or one whose handler fails, ends the connection
            // through Lost; the socket is then invalid, so Poll returns at once.
            if (result == wire::FrameSplitter::Result::Bad || !Handle(type, reader))
            {
                Lost("the lobby service sent a bad frame (type " + std::to_string(type) + ")");
                return;
            }
        }
    }
    // The second Flush sends whatever the handlers queued while reading.
    Flush();
}

void LanLobbyPlatform::Flush()
{
    // Sends from an offset and erases the sent prefix only once at the end. On WouldBlock the
    // unsent tail stays in out_ for the next Flush.
    size_t sent = 0;
    while (Connected() && sent < out_.size())
    {
        const net::IoResult result = net_.Send(socket_, std::span(out_).subspan(sent));
        if (result.error == net::IoError::WouldBlock) break;
        if (result.error != net::IoError::None)
        {
            Lost("the lobby service closed the connection");
            return;
        }
        sent += size_t(result.bytes);
    }
    out_.erase(out_.begin(), out_.begin() + std::ptrdiff_t(std::min(sent, out_.size())));
}

bool LanLobbyPlatform::CanSend() const
{
    // Besides a live, welcomed connection, out_ must be below kOutgoingLimit, so a stalled socket
    // makes requests fail instead of growing out_.
    return Connected() && id_ != 0 && out_.size() < kOutgoingLimit;
}

// Every lobby one was in is lost with everybody in it; every peer becomes
// unreachable.
void LanLobbyPlatform::Lost(std::string_view why)
{
    log_(std::string(why) + "; leaving its lobbies");
    // std::exchange leaves socket_ invalid, so Connected() is false for everything after this.
    net_.Close(std::exchange(socket_, net::kInvalidHandle));
    out_.clear();
    // Only lobbies one was a member of produce events: a disconnect update for each other member,
    // then a kick for the lobby itself.
    for (const auto& [lobby, mirror] : lobbies_)
    {
        if (!mirror.member) continue;
        for (const uint64_t member : mirror.members)
            if (member != id_)
                Post({.id = kLobbyChatUpdate,
                      .lobby = lobby,
                      .user = member,
                      .other = member,
                      .bits = kMemberDisconnected});
        Post({.id = kLobbyKicked, .lobby = lobby});
    }
    // Each known peer except oneself gets a timed-out session failure.
    for (const uint64_t peer : knownPeers_)
        if (peer != id_) Post({.id = kP2PSessionConnectFail, .user = peer, .result = kSessionErrorTimeout});
    lobbies_.clear();
    lobbyList_.clear();
    friends_.clear();
    knownPeers_.clear();
}

bool LanLobbyPlatform::Handle(uint16_t type, FrameReader& reader)
{
    const auto message = MessageType(type);
    // Before the Welcome, any other frame type is a bad frame. The Welcome must carry a non-zero
    // id and nothing after it.
    if (id_ == 0)
    {
        if (message != MessageType::Welcome) return false;
        id_ = reader.U64();
        if (name_.empty()) name_ = DefaultUserName(id_);
        return reader.Done() && id_ != 0;
    }
    switch (message)
    {
    case MessageType::Event:
    {
        // Events the service composes are passed on unchanged once they parse.
        Event event;
        if (!wire::ReadEvent(reader, event)) return false;
        Post(event);
        return true;
    }
    case MessageType::LobbyState:
        return HandleLobbyState(reader);
    case MessageType::LobbyData:
    case MessageType::LobbyDataGone:
    case MessageType::MemberData:
    case MessageType::ChatEntry:
        return HandleData(message, reader);
    case MessageType::LobbyList:
        return HandleList(reader);
    case MessageType::Packet:
        return HandlePacket(reader);
    case MessageType::Persona:
        return HandlePersona(reader);
    case MessageType::UserGone:
    {
        // A user leaving the service is dropped from friends and known peers and reported as a
        // failed session; lobby member lists wait for the next LobbyState.
        const uint64_t user = reader.U64();
        if (!reader.Done()) return false;
        std::erase_if(friends_, [user](const auto& entry) { return entry.first == user; });
        std::erase(knownPeers_, user);
        Post({.id = kP2PSessionConnectFail, .user = user, .result = kSessionErrorTimeout});
        return true;
    }
    default:
        return false;
    }
}

bool LanLobbyPlatform::HandleLobbyState(FrameReader& reader)
{
    const uint64_t lobby = reader.U64();
    Mirror state;
    state.owner = reader.U64();
    state.limit = reader.I32();
    state.joinable = reader.U8() != 0;
    state.member = reader.U8() != 0;
    // The count is checked against kMaxMembers before any member is read, and the loop stops as
    // soon as the reader fails, so a bogus count cannot drive a long loop.
    const uint32_t count = reader.U32();
    if (count > wire::kMaxMembers) return false;
    for (uint32_t i = 0; i < count && reader.Ok(); ++i)
        state.members.push_back(reader.U64());
    if (!reader.Done()) return false;
    // A member view of a lobby in left_ is ignored. It can arrive after LeaveLobby but before the
    // service saw the leave, and would otherwise recreate the mirror just erased.
    if (state.member && std::ranges::find(left_, lobby) != left_.end()) return true;
    // operator[] creates the mirror for a lobby not seen before.
    Mirror& mirror = lobbies_[lobby];
    // A list's view of a lobby never overwrites that of a member.
    if (mirror.member && !state.member) return true;
    mirror.member = state.member;
    mirror.owner = state.owner;
    mirror.limit = state.limit;
    mirror.joinable = state.joinable;
    mirror.members = std::move(state.members);
    // Member data of users no longer in the member list is dropped; the lobby data and chat are
    // kept across updates.
    std::erase_if(mirror.memberData, [&mirror](const auto& entry)
                  { return std::ranges::find(mirror.members, entry.first) == mirror.members.end(); });
    return true;
}

bool LanLobbyPlatform::HandleData(MessageType type, FrameReader& reader)
{
    const uint64_t lobby = reader.U64();
    const auto found = lobbies_.find(lobby);
    if (type == MessageType::ChatEntry)
    {
        const int32_t id = reader.I32();
        const uint64_t user = reader.U64();
        const std::span<const uint8_t> bytes = reader.Bytes(wire::kMaxChatBytes);
        if (!reader.Done()) return false;
        // Chat is kept only for lobbies one is a member of; for any other lobby the entry is
        // parsed and dropped without an error.
        if (found == lobbies_.end() || !found->second.member) return true;
        found->second.chat.Add({id, user, {bytes.begin(), bytes.end()}});
        return true;
    }
    // Only MemberData carries a member id, and LobbyDataGone carries no value.
    const uint64_t member = type == MessageType::MemberData ? reader.U64() : 0;
    const std::string_view key = reader.Text(wire::kMaxKeyBytes);
    const std::string_view value =
        type == MessageType::LobbyDataGone ? "" : reader.Text(wire::kMaxValueBytes);
    if (!reader.Done()) return false;
    // What comes for a lobby one has left meanwhile is no longer wanted.
    if (found == lobbies_.end()) return true;
    Mirror& mirror = found->second;
    if (type == MessageType::LobbyDataGone)
        mirror.data.erase(std::string(key));
    else if (type == MessageType::LobbyData)
        StoreLobbyValue(mirror.data, key, value);
    else if (std::ranges::find(mirror.members, member) != mirror.members.end())
        StoreLobbyValue(mirror.memberData[member], key, value);
    return true;
}

bool LanLobbyPlatform::HandleList(FrameReader& reader)
{
    const uint32_t count = reader.U32();
    // The count is bounded before reading, as in HandleLobbyState.
    if (count > wire::kMaxListedLobbies) return false;
    std::vector<uint64_t> list;
    for (uint32_t i = 0; i < count && reader.Ok(); ++i)
        list.push_back(reader.U64());
    if (!reader.Done()) return false;
    lobbyList_ = std::move(list);
    // Mirrors kept only because they were listed leave once a new list omits them; member mirrors
    // always stay.
    std::erase_if(
        lobbies_, [this](const auto& entry)
        { return !entry.second.member && std::ranges::find(lobbyList_, entry.first) == lobbyList_.end(); });
    return true;
}

bool LanLobbyPlatform::HandlePacket(FrameReader& reader)
{
    const uint64_t sender = reader.U64();
    const std::span<const uint8_t> bytes = reader.Bytes(wire::kMaxFrameLength);
    if (!reader.Done()) return false;
    // Longer than any reader's buffer: dropped whole, never cut.
    if (bytes.size() > wire::kMaxPacketBytes) return true;
    // The first packet from an unknown sender registers it and posts a session request; packets
    // from oneself never do.
    if (sender != id_ && std::ranges::find(knownPeers_, sender) == knownPeers_.end())
    {
        Meet(sender);
        Post({.id = kP2PSessionRequest, .user = sender});
    }
    // Queued for ReadP2PPacket; Poll stops reading once the queue reaches kPacketQueueLimit.
    packets_.push_back({sender, {bytes.begin(), bytes.end()}});
    return true;
}

bool LanLobbyPlatform::HandlePersona(FrameReader& reader)
{
    const uint64_t user = reader.U64();
    const bool changed = reader.U8() != 0;
    const std::string_view name = reader.Text(wire::kMaxNameBytes);
    if (!reader.Done()) return false;
    // One's own persona frame is ignored; name_ stays the local copy.
    if (user == id_) return true;
    const auto found = std::ranges::find(friends_, user, &std::pair<uint64_t, std::string>::first);
    if (found == friends_.end())
        friends_.emplace_back(user, name);
    else
        found->second = name;
    // A first sighting whose changed flag is 0 adds the friend without an event.
    if (changed) Post({.id = kPersonaStateChange, .user = user});
    return true;
}

void LanLobbyPlatform::SetPersonaName(std::string_view name)
{
    // The name is truncated to kMaxNameBytes bytes and kept even when it cannot be sent, so a
    // later Start's Hello carries it.
    name_ = name.substr(0, wire::kMaxNameBytes);
    if (!CanSend()) return;
    FrameWriter(out_, MessageType::SetName).Text(name_).Finish();
    Flush();
}

std::string LanLobbyPlatform::GetFriendPersonaName(uint64_t user) const
{
    if (user == id_) return name_;
    const auto found = std::ranges::find(friends_, user, &std::pair<uint64_t, std::string>::first);
    return found == friends_.end() ? std::string() : found->second;
}

// Every other user of the service is a regular friend.
int32_t LanLobbyPlatform::GetFriendCount(int32_t relationship) const
{
    return relationship == kRegularFriends ? int32_t(friends_.size()) : 0;
}

uint64_t LanLobbyPlatform::GetFriendByIndex(int32_t index, int32_t relationship) const
{
    // Any other relationship, or an index out of range, gives 0.
    if (relationship != kRegularFriends || index < 0 || size_t(index) >= friends_.size()) return 0;
    return friends_[size_t(index)].first;
}

void LanLobbyPlatform::CreateLobby(int32_t type, int32_t maxMembers)
{
    if (!CanSend())
    {
        // Creation completes later through an event, so failure is reported the same way.
        Post({.id = kLobbyCreated, .result = kResultNoConnection});
        return;
    }
    FrameWriter(out_, MessageType::CreateLobby).I32(type).I32(maxMembers).Finish();
    Flush();
}

void LanLobbyPlatform::JoinLobby(uint64_t lobby)
{
    if (!CanSend())
    {
        Post({.id = kLobbyEnter, .lobby = lobby, .result = kEnterDoesNotExist});
        return;
    }
    // Rejoining removes the lobby from left_, so the service's member state for it is accepted
    // again.
    std::erase(left_, lobby);
    FrameWriter(out_, MessageType::JoinLobby).U64(lobby).Finish();
    Flush();
}

void LanLobbyPlatform::LeaveLobby(uint64_t lobby)
{
    // Only a member lobby can be left. Its mirror is erased at once and noted in left_, even when
    // the leave frame cannot be sent.
    if (!MemberMirror(lobby)) return;
    lobbies_.erase(lobby);
    left_.push_back(lobby);
    if (!CanSend()) return;
    FrameWriter(out_, MessageType::LeaveLobby).U64(lobby).Finish();
    Flush();
}

const LanLobbyPlatform::Mirror* LanLobbyPlatform::MemberMirror(uint64_t lobby) const
{
    const auto found = lobbies_.find(lobby);
    return found != lobbies_.end() && found->second.member ? &found->second : nullptr;
}

LanLobbyPlatform::Mirror* LanLobbyPlatform::OwnedMirror(uint64_t lobby)
{
    const auto found = lobbies_.find(lobby);
    // Changes need membership, ownership by one's own id, and a connection that can send.
    if (found == lobbies_.end() || !found->second.member || found->second.owner != id_ || !CanSend())
        return nullptr;
    return &found->second;
}

bool LanLobbyPlatform::SetLobbyData(uint64_t lobby, std::string_view key, std::string_view value)
{
    Mirror* mirror = OwnedMirror(lobby);
    // The local copy is changed first; only if StoreLobbyValue accepts the value is the frame
    // sent.
    if (!mirror || !StoreLobbyValue(mirror->data, key, value)) return false;
    FrameWriter(out_, MessageType::SetLobbyData).U64(lobby).Text(key).Text(value).Finish();
    Flush();
    return true;
}

bool LanLobbyPlatform::DeleteLobbyData(uint64_t lobby, std::string_view key)
{
    Mirror* mirror = OwnedMirror(lobby);
    // erase returns 0 for a key that was not set, so nothing is sent and the call fails.
    if (!mirror || mirror->data.erase(std::string(key)) == 0) return false;
    FrameWriter(out_, MessageType::DeleteLobbyData).U64(lobby).Text(key).Finish();
    Flush();
    return true;
}

std::string LanLobbyPlatform::GetLobbyData(uint64_t lobby, std::string_view key) const
{
    const auto found = lobbies_.find(lobby);
    // Unlike member data, lobby data is also readable from mirrors that exist only because of the
    // lobby list.
    return found == lobbies_.end() ? std::string() : LookUpLobbyValue(found->second.data, key);
}

int32_t LanLobbyPlatform::GetNumLobbyMembers(uint64_t lobby) const
{
    const Mirror* mirror = MemberMirror(lobby);
    return mirror ? int32_t(mirror->members.size()) : 0;
}

uint64_t LanLobbyPlatform::GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const
{
    const Mirror* mirror = MemberMirror(lobby);
    if (!mirror || index < 0 || size_t(index) >= mirror->members.size()) return 0;
    return mirror->members[size_t(index)];
}

void LanLobbyPlatform::SetLobbyMemberData(uint64_t lobby, std::string_view key, std::string_view value)
{
    const auto found = lobbies_.find(lobby);
    if (found == lobbies_.end() || !found->second.member || !CanSend()) return;
    // One's own member data is stored under id_ before the service confirms it.
    if (!StoreLobbyValue(found->second.memberData[id_], key, value)) return;
    FrameWriter(out_, MessageType::SetMemberData).U64(lobby).Text(key).Text(value).Finish();
    Flush();
}

std::string LanLobbyPlatform::GetLobbyMemberData(uint64_t lobby, uint64_t user, std::string_view key) const
{
    const Mirror* mirror = MemberMirror(lobby);
    if (!mirror) return {};
    const auto member = mirror->memberData.find(user);
    return member == mirror->memberData.end() ? std::string() : LookUpLobbyValue(member->second, key);
}

bool LanLobbyPlatform::SendLobbyChatMsg(uint64_t lobby, std::span<const uint8_t> bytes)
{
    // Chat of more than kMaxChatBytes is refused here rather than sent.
    if (!MemberMirror(lobby) || bytes.size() > wire::kMaxChatBytes || !CanSend()) return false;
    FrameWriter(out_, MessageType::Chat).U64(lobby).Bytes(bytes).Finish();
    Flush();
    return true;
}

size_t LanLobbyPlatform::GetLobbyChatEntry(uint64_t lobby, int32_t entry, uint64_t& user,
                                           std::span<uint8_t> buffer) const
{
    // user is cleared first, so any failure leaves it 0.
    user = 0;
    const Mirror* mirror = MemberMirror(lobby);
    return mirror ? mirror->chat.Read(entry, user, buffer) : 0;
}

bool LanLobbyPlatform::InviteUserToLobby(uint64_t lobby, uint64_t user)
{
    // Only users known as friends with a non-empty name can be invited, and never oneself.
    if (!MemberMirror(lobby) || GetFriendPersonaName(user).empty() || user == id_ || !CanSend()) return false;
    FrameWriter(out_, MessageType::Invite).U64(lobby).U64(user).Finish();
    Flush();
    return true;
}

void LanLobbyPlatform::RequestLobbyList()
{
    if (!CanSend())
    {
        // Offline, the list becomes empty and the match-list event reports 0 lobbies, so a waiting
        // caller still gets its event.
        lobbyList_.clear();
        Post({.id = kLobbyMatchList, .result = 0});
        return;
    }
    FrameWriter(out_, MessageType::ListLobbies).Finish();
    Flush();
}

uint64_t LanLobbyPlatform::GetLobbyByIndex(int32_t index) const
{
    return index >= 0 && size_t(index) < lobbyList_.size() ? lobbyList_[size_t(index)] : 0;
}

void LanLobbyPlatform::SetLobbyGameServer(uint64_t lobby, uint32_t address, uint16_t port, uint64_t server)
{
    // The game server is not stored locally; only the owner's request is sent.
    if (!OwnedMirror(lobby)) return;
    FrameWriter(out_, MessageType::SetGameServer).U64(lobby).U32(address).U16(port).U64(server).Finish();
    Flush();
}

bool LanLobbyPlatform::SetLobbyJoinable(uint64_t lobby, bool joinable)
{
    Mirror* mirror = OwnedMirror(lobby);
    if (!mirror) return false;
    // The joinable flag changes locally before the service confirms it.
    mirror->joinable = joinable;
    FrameWriter(out_, MessageType::SetJoinable).U64(lobby).U8(joinable ? 1 : 0).Finish();
    Flush();
    return true;
}

uint64_t LanLobbyPlatform::GetLobbyOwner(uint64_t lobby) const
{
    const auto found = lobbies_.find(lobby);
    return found == lobbies_.end() ? 0 : found->second.owner;
}

bool LanLobbyPlatform::SetLobbyMemberLimit(uint64_t lobby, int32_t limit)
{
    Mirror* mirror = OwnedMirror(lobby);
    // The limit must lie in 1..kMaxMembers, the bound HandleLobbyState enforces on member counts.
    if (!mirror || limit < 1 || size_t(limit) > wire::kMaxMembers) return false;
    mirror->limit = limit;
    FrameWriter(out_, MessageType::SetLimit).U64(lobby).I32(limit).Finish();
    Flush();
    return true;
}

int32_t LanLobbyPlatform::GetLobbyMemberLimit(uint64_t lobby) const
{
    const auto found = lobbies_.find(lobby);
    // Like GetLobbyOwner, this reads any mirror, including a listed lobby one is not in.
    return found == lobbies_.end() ? 0 : found->second.limit;
}

bool LanLobbyPlatform::SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType type)
{
    if (bytes.size() > wire::kMaxPacketBytes || !CanSend()) return false;
    // The recipient becomes a known peer, so Lost reports it and its replies post no session
    // request.
    Meet(user);
    FrameWriter(out_, MessageType::SendPacket).U64(user).U8(uint8_t(type)).Bytes(bytes).Finish();
    Flush();
    return true;
}

bool LanLobbyPlatform::ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet)
{
    // A pass reads what had come when it began; what comes meanwhile waits.
    if (!passOpen_)
    {
        // Polling only at the start of a pass fixes passLeft_ to the packets present then; a
        // caller looping until false therefore ends even while packets keep arriving.
        Poll();
        passLeft_ = packets_.size();
        passOpen_ = true;
    }
    if (passLeft_ == 0 || packets_.empty())
    {
        // Closing the pass makes the next call poll again and start a new one.
        passOpen_ = false;
        return false;
    }
    --passLeft_;
    Packet& next = packets_.front();
    // length is the full packet length even when the buffer is shorter. A 100-byte packet read
    // into 64 bytes reports 100, copies 64, and is consumed anyway.
    packet.length = next.bytes.size();
    packet.sender = next.sender;
    std::copy_n(next.bytes.begin(), std::min(next.bytes.size(), buffer.size()), buffer.begin());
    packets_.pop_front();
    return true;
}

void LanLobbyPlatform::Meet(uint64_t peer)
{
    // Keeps knownPeers_ free of duplicates, so Lost posts one failure per peer.
    if (std::ranges::find(knownPeers_, peer) == knownPeers_.end()) knownPeers_.push_back(peer);
}

} // namespace lobby
