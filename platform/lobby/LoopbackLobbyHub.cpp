/*
 * Runs the shared state of the loopback platforms in one process. It keeps registered platforms in
 * a vector with an id index, lobby records in a map keyed by lobby id, and avatar images in a
 * vector. Lobby calls check that the lobby exists and that the caller is a member or the owner,
 * change the record, and hand events to platforms through Receive. Packets go into the receiver's
 * inbox stamped with a hub-wide sequence number. A platform's Depart takes it out of the lobbies
 * and tells the others.
 */
#include "platform/lobby/LoopbackLobbyHub.h"

#include "platform/lobby/LobbyIds.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"

#include <algorithm>

namespace lobby
{

void LoopbackLobbyHub::SetUnreliableDropRate(double rate, uint32_t seed)
{
    // A seed of 0 becomes 1 because xorshift state 0 stays 0 forever.
    dropRate_ = std::clamp(rate, 0.0, 1.0);
    dropState_ = seed == 0 ? 1 : seed;
}

uint64_t LoopbackLobbyHub::NextUserId()
{
    // The counter starts at 1 and only rises, so ids within one hub do not repeat.
    return UserIdFor(nextUser_++);
}

void LoopbackLobbyHub::Join(LoopbackLobbyPlatform& user)
{
    // A platform that joins twice is kept once.
    if (std::ranges::find(users_, &user) != users_.end()) return;
    users_.push_back(&user);
    Index(user);
}

void LoopbackLobbyHub::Depart(LoopbackLobbyPlatform& user)
{
    const uint64_t id = user.GetSteamID();
    const auto found = std::ranges::find(users_, &user);
    if (found != users_.end())
    {
        users_.erase(found);
        // The index is rebuilt rather than erased, so another platform sharing the departed id
        // gets that id indexed again.
        byId_.Clear();
        for (LoopbackLobbyPlatform* other : users_)
            Index(*other);
    }
    // Lobby ids are gathered first because LeaveLobby may erase the lobby from the map being
    // walked.
    std::vector<uint64_t> left;
    for (const auto& [lobbyId, lobby] : lobbies_)
        if (IsMember(lobby, id)) left.push_back(lobbyId);
    for (const uint64_t lobbyId : left)
        LeaveLobby(id, lobbyId, kMemberDisconnected);
    for (LoopbackLobbyPlatform* other : users_)
    {
        // Forget drops any cached pointer to the departing platform before each remaining user
        // sees the session fail with a timeout.
        other->Forget(user);
        other->Receive({.id = kP2PSessionConnectFail, .user = id, .result = kSessionErrorTimeout});
    }
}

void LoopbackLobbyHub::Index(LoopbackLobbyPlatform& user)
{
    // Of two users under one id the first found keeps it.
    if (!byId_.Find(user.GetSteamID())) byId_.Set(user.GetSteamID(), &user);
}

LoopbackLobbyPlatform* LoopbackLobbyHub::FindUser(uint64_t id) const
{
    LoopbackLobbyPlatform* const* found = byId_.Find(id);
    return found ? *found : nullptr;
}

bool LoopbackLobbyHub::DrawUnreliableDrop()
{
    // The 32-bit xorshift: enough spread for a share, and repeatable.
    dropState_ ^= dropState_ << 13;
    dropState_ ^= dropState_ >> 17;
    dropState_ ^= dropState_ << 5;
    // Dividing by 2^32 maps the state into [0, 1). At rate 0.25 about a quarter of the draws drop.
    return double(dropState_) / 4294967296.0 < dropRate_;
}

bool LoopbackLobbyHub::Send(uint64_t sender, uint64_t receiver, std::span<const uint8_t> bytes, SendType type)
{
    LoopbackLobbyPlatform* target = FindUser(receiver);
    if (!target) return false;
    // A dropped packet still reports success, as a real unreliable send would.
    if (type == SendType::UnreliableNoDelay && DropUnreliable()) return true;
    // On a sender's first packet the receiver meets it and gets a session request; a send to
    // oneself makes no request.
    if (!target->Knows(sender))
    {
        target->Meet(sender);
        if (sender != receiver) target->Receive({.id = kP2PSessionRequest, .user = sender});
    }
    // The sequence stamp lets a receiver's read pass leave out packets sent after the pass began.
    target->Inbox().Push(sequence_++, sender, bytes);
    return true;
}

LoopbackLobbyHub::Lobby* LoopbackLobbyHub::FindLobby(uint64_t id)
{
    const auto found = lobbies_.find(id);
    return found == lobbies_.end() ? nullptr : &found->second;
}

const LoopbackLobbyHub::Lobby* LoopbackLobbyHub::FindLobby(uint64_t id) const
{
    const auto found = lobbies_.find(id);
    return found == lobbies_.end() ? nullptr : &found->second;
}

bool LoopbackLobbyHub::IsMember(const Lobby& lobby, uint64_t user) const
{
    return lobby.IsMember(user);
}

void LoopbackLobbyHub::PostTo(uint64_t user, const Event& event)
{
    if (LoopbackLobbyPlatform* platform = FindUser(user)) platform->Receive(event);
}

void LoopbackLobbyHub::TellMembers(const Lobby& lobby, const Event& event, uint64_t except)
{
    for (const uint64_t member : lobby.members)
        if (member != except) PostTo(member, event);
}

void LoopbackLobbyHub::CreateLobby(uint64_t creator, int32_t type, int32_t maxMembers)
{
    // A limit under 1 fails creation, and no lobby id is used up.
    if (maxMembers < 1)
    {
        PostTo(creator, {.id = kLobbyCreated, .result = kResultFail});
        return;
    }
    const uint64_t id = LobbyIdFor(nextLobby_++);
    // The map entry is default-built, so the new lobby starts joinable with empty data.
    Lobby& lobby = lobbies_[id];
    lobby.type = type;
    lobby.limit = maxMembers;
    lobby.owner = creator;
    lobby.members.push_back(creator);
    // Created, then entered: the order scripts see.
    PostTo(creator, {.id = kLobbyCreated, .lobby = id, .result = kResultOk});
    PostTo(creator, {.id = kLobbyEnter, .lobby = id, .result = kEnterSuccess});
}

void LoopbackLobbyHub::JoinLobby(uint64_t user, uint64_t lobbyId)
{
    Lobby* lobby = FindLobby(lobbyId);
    // A user already in the lobby gets success again without the members being told.
    int32_t response = kEnterSuccess;
    if (!lobby)
        response = kEnterDoesNotExist;
    else if (IsMember(*lobby, user))
        response = kEnterSuccess;
    else if (!lobby->joinable)
        response = kEnterNotAllowed;
    else if (int32_t(lobby->members.size()) >= lobby->limit)
        response = kEnterFull;
    else
    {
        lobby->members.push_back(user);
        // The joiner is left out here and gets kLobbyEnter instead.
        TellMembers(
            *lobby,
            {.id = kLobbyChatUpdate, .lobby = lobbyId, .user = user, .other = user, .bits = kMemberEntered},
            user);
    }
    PostTo(user, {.id = kLobbyEnter, .lobby = lobbyId, .result = response});
}

void LoopbackLobbyHub::LeaveLobby(uint64_t user, uint64_t lobbyId, uint32_t bits)
{
    Lobby* lobby = FindLobby(lobbyId);
    if (!lobby || !IsMember(*lobby, user)) return;
    // Remove gives false when the last member left; the lobby is then erased and nobody is told.
    if (!lobby->Remove(user))
    {
        lobbies_.erase(lobbyId);
        return;
    }
    // The leaver is already out of members, so only those remaining get the update.
    TellMembers(*lobby,
                {.id = kLobbyChatUpdate, .lobby = lobbyId, .user = user, .other = user, .bits = bits});
}

bool LoopbackLobbyHub::SetLobbyData(uint64_t user, uint64_t lobbyId, std::string_view key,
                                    const std::string* value)
{
    Lobby* lobby = FindLobby(lobbyId);
    if (!lobby || lobby->owner != user) return false;
    // Only the owner may change data. Deleting a missing key gives false with no event.
    if (value)
        lobby->data[std::string(key)] = *value;
    else if (lobby->data.erase(std::string(key)) == 0)
        return false;
    // The lobby id in the user field marks a change to the lobby's own data rather than a
    // member's.
    TellMembers(*lobby, {.id = kLobbyDataUpdate, .lobby = lobbyId, .user = lobbyId, .result = 1});
    return true;
}

void LoopbackLobbyHub::SetMemberData(uint64_t user, uint64_t lobbyId, std::string_view key,
                                     std::string_view value)
{
    Lobby* lobby = FindLobby(lobbyId);
    if (!lobby || !IsMember(*lobby, user)) return;
    // The first write by a member creates that member's data map.
    lobby->memberData[user][std::string(key)] = std::string(value);
    TellMembers(*lobby, {.id = kLobbyDataUpdate, .lobby = lobbyId, .user = user, .result = 1});
}

bool LoopbackLobbyHub::SendChat(uint64_t user, uint64_t lobbyId, std::span<const uint8_t> bytes)
{
    Lobby* lobby = FindLobby(lobbyId);
    if (!lobby || !IsMember(*lobby, user)) return false;
    // Chat ids count from 1 in each lobby. The event carries the id so members can read that
    // entry.
    const int32_t id = lobby->nextChatId++;
    lobby->chat.Add({id, user, {bytes.begin(), bytes.end()}});
    // The sender is a member and hears its own message too.
    TellMembers(*lobby, {.id = kLobbyChatMsg, .lobby = lobbyId, .user = user, .result = id});
    return true;
}

bool LoopbackLobbyHub::Invite(uint64_t user, uint64_t lobbyId, uint64_t invitee)
{
    const Lobby* lobby = FindLobby(lobbyId);
    // The invitee must be on the hub. With autoAcceptInvites off, the call still succeeds but
    // nothing is posted.
    if (!lobby || !IsMember(*lobby, user) || !FindUser(invitee)) return false;
    if (autoAcceptInvites) PostTo(invitee, {.id = kGameLobbyJoinRequested, .lobby = lobbyId, .user = user});
    return true;
}

std::vector<uint64_t> LoopbackLobbyHub::ListLobbies() const
{
    std::vector<uint64_t> found;
    for (const auto& [id, lobby] : lobbies_)
        if (lobby.joinable && int32_t(lobby.members.size()) < lobby.limit) found.push_back(id);
    return found;
}

void LoopbackLobbyHub::SetGameServer(uint64_t user, uint64_t lobbyId, uint64_t server)
{
    const Lobby* lobby = FindLobby(lobbyId);
    if (!lobby || lobby->owner != user) return;
    // The server id travels in the event's other field.
    TellMembers(*lobby, {.id = kLobbyGameCreated, .lobby = lobbyId, .other = server});
}

void LoopbackLobbyHub::TellPersonaChange(uint64_t user)
{
    for (LoopbackLobbyPlatform* other : users_)
        if (other->GetSteamID() != user) other->Receive({.id = kPersonaStateChange, .user = user});
}

void LoopbackLobbyHub::SetAvatar(uint64_t user, uint32_t width, uint32_t height, std::vector<uint8_t> pixels)
{
    images_.push_back({width, height, std::move(pixels)});
    // Handles are the image's position plus one: the first image gets 1. Setting a user's avatar
    // again appends a new image and leaves the old one readable.
    avatars_[user] = int32_t(images_.size());
}

int32_t LoopbackLobbyHub::AvatarOf(uint64_t user) const
{
    const auto found = avatars_.find(user);
    return found == avatars_.end() ? 0 : found->second;
}

// Handles count from 1, as 0 means no picture.
const LoopbackLobbyHub::Image* LoopbackLobbyHub::FindImage(int32_t handle) const
{
    // Handles outside 1 through the image count, including 0, find nothing.
    if (handle < 1 || size_t(handle) > images_.size()) return nullptr;
    return &images_[size_t(handle) - 1];
}

} // namespace lobby
