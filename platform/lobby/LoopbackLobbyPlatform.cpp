/*
 * Acts as one simulated user's platform on a shared hub. Lobby calls forward to the hub under this
 * user's id, while lobby reads look straight at the hub's records. Events come in through Receive.
 * Start must succeed before packets can be sent. The platform also caches the receivers that
 * already know it, so later sends and fan-outs skip the hub's lookup and meeting steps. Stats and
 * achievements are kept locally. The destructor takes a started platform off the hub, which
 * removes it from its lobbies and drops other platforms' cached pointers to it.
 */
#include "platform/lobby/LoopbackLobbyPlatform.h"

#include "platform/lobby/LobbyValues.h"
#include "platform/lobby/LoopbackLobbyHub.h"

#include <algorithm>

namespace lobby
{

LoopbackLobbyPlatform::LoopbackLobbyPlatform(LoopbackLobbyHub& hub, uint64_t id)
    : hub_(hub), id_(id != 0 ? id : hub.NextUserId()), name_("User " + std::to_string(id_ & 0xFFFFFFFFu))
{
}

LoopbackLobbyPlatform::~LoopbackLobbyPlatform()
{
    // Only a started platform was joined to the hub, so only such a platform departs.
    if (started_) hub_.Depart(*this);
}

bool LoopbackLobbyPlatform::Start()
{
    // With refuseStart set, the platform never joins and stays unable to send packets.
    if (hub_.refuseStart) return false;
    hub_.Join(*this);
    started_ = true;
    return true;
}

void LoopbackLobbyPlatform::SetPersonaName(std::string_view name)
{
    name_ = name;
    hub_.TellPersonaChange(id_);
}

std::string LoopbackLobbyPlatform::GetFriendPersonaName(uint64_t user) const
{
    const LoopbackLobbyPlatform* other = hub_.FindUser(user);
    // A user not on the hub has an empty name.
    return other ? other->GetPersonaName() : std::string();
}

// Every other user of the hub is a regular friend.
int32_t LoopbackLobbyPlatform::GetFriendCount(int32_t relationship) const
{
    if (relationship != kRegularFriends) return 0;
    return int32_t(std::ranges::count_if(hub_.Users(),
                                         [this](const LoopbackLobbyPlatform* user) { return user != this; }));
}

uint64_t LoopbackLobbyPlatform::GetFriendByIndex(int32_t index, int32_t relationship) const
{
    if (relationship != kRegularFriends || index < 0) return 0;
    for (const LoopbackLobbyPlatform* user : hub_.Users())
        if (user != this && index-- == 0) return user->GetSteamID();
    return 0;
}

int32_t LoopbackLobbyPlatform::GetSmallFriendAvatar(uint64_t user) const
{
    return hub_.AvatarOf(user);
}

bool LoopbackLobbyPlatform::GetImageSize(int32_t image, uint32_t& width, uint32_t& height) const
{
    const LoopbackLobbyHub::Image* found = hub_.FindImage(image);
    if (!found) return false;
    width = found->width;
    height = found->height;
    return true;
}

// The buffer must hold the whole image, as the platform's copy asks.
bool LoopbackLobbyPlatform::GetImageRGBA(int32_t image, std::span<uint8_t> pixels) const
{
    const LoopbackLobbyHub::Image* found = hub_.FindImage(image);
    // The buffer must hold every pixel; with 2x2 RGBA that means at least 16 bytes.
    if (!found || pixels.size() < found->pixels.size()) return false;
    std::ranges::copy(found->pixels, pixels.begin());
    return true;
}

void LoopbackLobbyPlatform::CreateLobby(int32_t type, int32_t maxMembers)
{
    hub_.CreateLobby(id_, type, maxMembers);
}

void LoopbackLobbyPlatform::JoinLobby(uint64_t lobby)
{
    hub_.JoinLobby(id_, lobby);
}

void LoopbackLobbyPlatform::LeaveLobby(uint64_t lobby)
{
    hub_.LeaveLobby(id_, lobby, kMemberLeft);
}

bool LoopbackLobbyPlatform::SetLobbyData(uint64_t lobby, std::string_view key, std::string_view value)
{
    const std::string text(value);
    return hub_.SetLobbyData(id_, lobby, key, &text);
}

bool LoopbackLobbyPlatform::DeleteLobbyData(uint64_t lobby, std::string_view key)
{
    return hub_.SetLobbyData(id_, lobby, key, nullptr);
}

std::string LoopbackLobbyPlatform::GetLobbyData(uint64_t lobby, std::string_view key) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    return found ? LookUpLobbyValue(found->data, key) : std::string();
}

int32_t LoopbackLobbyPlatform::GetNumLobbyMembers(uint64_t lobby) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    // A lobby the caller is not in reports no members, as does a missing lobby.
    return found && hub_.IsMember(*found, id_) ? int32_t(found->members.size()) : 0;
}

uint64_t LoopbackLobbyPlatform::GetLobbyMemberByIndex(uint64_t lobby, int32_t index) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    // Out-of-range indexes and non-members get id 0.
    if (!found || !hub_.IsMember(*found, id_) || index < 0 || size_t(index) >= found->members.size())
        return 0;
    return found->members[size_t(index)];
}

void LoopbackLobbyPlatform::SetLobbyMemberData(uint64_t lobby, std::string_view key, std::string_view value)
{
    hub_.SetMemberData(id_, lobby, key, value);
}

std::string LoopbackLobbyPlatform::GetLobbyMemberData(uint64_t lobby, uint64_t user,
                                                      std::string_view key) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    if (!found) return {};
    const auto member = found->memberData.find(user);
    // Member data is readable without being in the lobby; a missing member or key gives "".
    return member == found->memberData.end() ? std::string() : LookUpLobbyValue(member->second, key);
}

bool LoopbackLobbyPlatform::SendLobbyChatMsg(uint64_t lobby, std::span<const uint8_t> bytes)
{
    return hub_.SendChat(id_, lobby, bytes);
}

size_t LoopbackLobbyPlatform::GetLobbyChatEntry(uint64_t lobby, int32_t entry, uint64_t& user,
                                                std::span<uint8_t> buffer) const
{
    // The user is cleared first so it reads 0 when the lobby is missing.
    user = 0;
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    return found ? found->chat.Read(entry, user, buffer) : 0;
}

bool LoopbackLobbyPlatform::InviteUserToLobby(uint64_t lobby, uint64_t user)
{
    return hub_.Invite(id_, lobby, user);
}

void LoopbackLobbyPlatform::RequestLobbyList()
{
    // The list is kept as a snapshot for GetLobbyByIndex, and the match count is posted to this
    // platform itself.
    lobbyList_ = hub_.ListLobbies();
    Receive({.id = kLobbyMatchList, .result = int32_t(lobbyList_.size())});
}

uint64_t LoopbackLobbyPlatform::GetLobbyByIndex(int32_t index) const
{
    return index >= 0 && size_t(index) < lobbyList_.size() ? lobbyList_[size_t(index)] : 0;
}

// The address and port are not passed on; only the server id reaches the members.
void LoopbackLobbyPlatform::SetLobbyGameServer(uint64_t lobby, uint32_t, uint16_t, uint64_t server)
{
    hub_.SetGameServer(id_, lobby, server);
}

bool LoopbackLobbyPlatform::SetLobbyJoinable(uint64_t lobby, bool joinable)
{
    LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    // Only the owner may change joinability. The members hear nothing of it.
    if (!found || found->owner != id_) return false;
    found->joinable = joinable;
    return true;
}

uint64_t LoopbackLobbyPlatform::GetLobbyOwner(uint64_t lobby) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    return found ? found->owner : 0;
}

bool LoopbackLobbyPlatform::SetLobbyMemberLimit(uint64_t lobby, int32_t limit)
{
    LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    // A limit below the current member count is allowed; new joins then get kEnterFull.
    if (!found || found->owner != id_ || limit < 1) return false;
    found->limit = limit;
    return true;
}

int32_t LoopbackLobbyPlatform::GetLobbyMemberLimit(uint64_t lobby) const
{
    const LoopbackLobbyHub::Lobby* found = hub_.FindLobby(lobby);
    return found ? found->limit : 0;
}

bool LoopbackLobbyPlatform::SendP2PPacket(uint64_t user, std::span<const uint8_t> bytes, SendType type)
{
    if (!started_) return false;
    // A cached receiver already knows this user, so the hub's lookup and meeting step are skipped.
    if (LoopbackLobbyPlatform* receiver = reached_.Find(user))
    {
        hub_.SendKnown(id_, *receiver, bytes, type);
        return true;
    }
    // This user meets the receiver before sending, so a reply raises no session request here. The
    // meeting stands even if the send fails.
    Meet(user);
    if (!hub_.Send(id_, user, bytes, type)) return false;
    // Met and known stay so; the receiver's leaving takes it out.
    LoopbackLobbyPlatform* receiver = hub_.FindUser(user);
    // A dropped unreliable packet returns before the receiver meets the sender. The receiver is
    // cached only once it does know this user.
    if (receiver && receiver->Knows(id_)) reached_.Set(user, receiver);
    return true;
}

void LoopbackLobbyPlatform::SendP2PPacketToEach(std::span<const uint64_t> users,
                                                std::span<const uint8_t> bytes, SendType type)
{
    if (!started_) return;
    // When the kept fan-out gives one receiver per user, all go out without lookups.
    const std::span<LoopbackLobbyPlatform* const> kept = reached_.KeptFanOut(users);
    if (kept.size() == users.size())
    {
        for (LoopbackLobbyPlatform* receiver : kept)
            hub_.SendKnown(id_, *receiver, bytes, type);
        return;
    }
    // Sending to a known receiver changes no receiver, so when all were known
    // they are this fan-out's, to be kept for the next.
    fanOutFound_.clear();
    for (const uint64_t user : users)
        if (LoopbackLobbyPlatform* receiver = reached_.Find(user))
        {
            fanOutFound_.push_back(receiver);
            hub_.SendKnown(id_, *receiver, bytes, type);
        }
        else
            SendP2PPacket(user, bytes, type);
    // The fan-out is kept only when every user was already known before this call.
    if (fanOutFound_.size() == users.size()) reached_.KeepFanOut(users, fanOutFound_);
}

bool LoopbackLobbyPlatform::ReadP2PPacket(std::span<uint8_t> buffer, ReceivedPacket& packet)
{
    PacketInPlace read;
    // One packet is read through the in-place path. packet.length stays the full length even when
    // the buffer is smaller and the copy is cut short.
    if (ReadP2PPacketsInPlace(buffer, {&read, 1}) == 0) return false;
    packet = {read.length, read.sender};
    std::copy_n(read.bytes.begin(), std::min(read.bytes.size(), buffer.size()), buffer.begin());
    return true;
}

size_t LoopbackLobbyPlatform::ReadP2PPacketsInPlace(std::span<uint8_t>, std::span<PacketInPlace> packets)
{
    // A pass reads what was sent before it began; what its handlers send waits.
    if (!passOpen_)
    {
        // The horizon is fixed when a pass opens. The pass closes when nothing more is taken, so
        // the next call starts a new pass with a later horizon.
        horizon_ = hub_.Sequence();
        passOpen_ = true;
    }
    const std::span<const LoopbackPacketQueue::Packet> taken = inbox_.Take(horizon_, packets.size());
    if (taken.empty())
    {
        passOpen_ = false;
        return 0;
    }
    uint8_t* const storage = inbox_.ReadStorage();
    for (size_t i = 0; i < taken.size(); ++i)
        packets[i] = {taken[i].length, taken[i].sender, {storage + taken[i].offset, taken[i].length}};
    return taken.size();
}

bool LoopbackLobbyPlatform::GetStat(std::string_view name, float& value) const
{
    const auto found = stats_.find(name);
    if (found == stats_.end()) return false;
    value = found->second;
    return true;
}

bool LoopbackLobbyPlatform::SetStat(std::string_view name, float value)
{
    // Setting a stat always succeeds and replaces any earlier value.
    stats_[std::string(name)] = value;
    return true;
}

bool LoopbackLobbyPlatform::SetAchievement(std::string_view name)
{
    // Achievements are appended, so repeats are kept.
    achievements_.emplace_back(name);
    return true;
}

bool LoopbackLobbyPlatform::ResetAllStats(bool achievementsToo)
{
    stats_.clear();
    if (achievementsToo) achievements_.clear();
    return true;
}

bool LoopbackLobbyPlatform::Knows(uint64_t peer) const
{
    return knownPeers_.Find(peer) != nullptr;
}

void LoopbackLobbyPlatform::Meet(uint64_t peer)
{
    if (!Knows(peer)) knownPeers_.Set(peer, true);
}

void LoopbackLobbyPlatform::Forget(const LoopbackLobbyPlatform& user)
{
    // The entry is erased only when it points at this very platform, so a different platform
    // cached under the same id stays.
    if (reached_.Find(user.GetSteamID()) == &user) reached_.Erase(user.GetSteamID());
}

} // namespace lobby
