/*
 * Runs the lobby protocol for every connection. Receive feeds bytes to the connection's frame
 * splitter and passes each whole frame to Handle, which accepts only a Hello until Greet gives the
 * user an id. After that, Handle sends each message type to the lobby, data, owner or relay
 * handler. Handlers return false only for a malformed body, which makes Receive log and Close the
 * connection; requests that are merely not allowed return true and are ignored or answered with an
 * event. Replies are appended as frames to each recipient's out buffer, found from a user id
 * through connectionOf_ and users_.
 */
#include "platform/lobbyservice/LobbyService.h"

#include "platform/lobby/LobbyIds.h"
#include "platform/lobby/LobbyValues.h"

#include <algorithm>

namespace lobby
{

using wire::FrameReader;
using wire::FrameWriter;
using wire::MessageType;

LobbyService::LobbyService(LobbyLogSink log) : log_(LobbyLogOrDefault(std::move(log))) {}

LobbyService::Connection LobbyService::Open()
{
    // Connection numbers count up from 1 and are never handed out twice; the new entry has id 0,
    // so it is ungreeted.
    const Connection connection = nextConnection_++;
    users_[connection].connection = connection;
    return connection;
}

std::vector<uint8_t>* LobbyService::Outgoing(Connection connection)
{
    const auto found = users_.find(connection);
    // The pointer is into a std::map node, which does not move when other connections open; Close
    // erases it.
    return found == users_.end() ? nullptr : &found->second.out;
}

bool LobbyService::Receive(Connection connection, std::span<const uint8_t> bytes)
{
    const auto found = users_.find(connection);
    if (found == users_.end()) return false;
    User& user = found->second;
    // The bytes may hold part of a frame or several frames; the splitter keeps any remainder until
    // more arrives.
    user.frames.Append(bytes);
    for (;;)
    {
        uint16_t type = 0;
        std::span<const uint8_t> body;
        const wire::FrameSplitter::Result result = user.frames.Next(type, body);
        // Waiting means no whole frame is left, so everything received so far was handled.
        if (result == wire::FrameSplitter::Result::Waiting) return true;
        FrameReader reader(body);
        if (result == wire::FrameSplitter::Result::Bad || !Handle(user, type, reader))
        {
            log_("lobby service: connection " + std::to_string(connection) + " sent a bad frame (type " +
                 std::to_string(type) + "); closing it");
            // Close erases the user that `user` refers to, so the loop must return right away.
            Close(connection);
            return false;
        }
    }
}

void LobbyService::Close(Connection connection)
{
    const auto found = users_.find(connection);
    if (found == users_.end()) return;
    // The id is read before erase because `found` is invalid after it.
    const uint64_t id = found->second.id;
    users_.erase(found);
    // An ungreeted user is in no lobby and not in connectionOf_, so there is nothing else to undo.
    if (id == 0) return;
    connectionOf_.erase(id);
    // Lobby ids are collected first because Leave can erase a lobby, which would break iteration
    // over lobbies_.
    std::vector<uint64_t> left;
    for (const auto& [lobbyId, lobby] : lobbies_)
        if (lobby.IsMember(id)) left.push_back(lobbyId);
    for (const uint64_t lobbyId : left)
        Leave(id, lobbyId, kMemberDisconnected);
    // The closed user is already erased, so only the remaining greeted users are told.
    for (auto& [other, user] : users_)
        if (user.id != 0) FrameWriter(user.out, MessageType::UserGone).U64(id).Finish();
}

bool LobbyService::Handle(User& user, uint16_t type, FrameReader& reader)
{
    const auto message = MessageType(type);
    // Before greeting, anything but a well-formed Hello is a bad frame; after greeting, a second
    // Hello falls to default and is bad too.
    if (user.id == 0) return message == MessageType::Hello && Greet(user, reader);
    switch (message)
    {
    case MessageType::SetName:
    {
        const std::string_view name = reader.Text(wire::kMaxNameBytes);
        if (!reader.Done()) return false;
        // Unlike Greet, an empty name is stored as it is.
        user.name = name;
        // Only other greeted users hear of the new name, with changed set to 1; the sender gets no
        // echo.
        for (auto& [connection, other] : users_)
            if (other.id != 0 && other.id != user.id) SendPersona(other, user, true);
        return true;
    }
    case MessageType::CreateLobby:
    case MessageType::JoinLobby:
    case MessageType::LeaveLobby:
    case MessageType::Chat:
    case MessageType::Invite:
    case MessageType::ListLobbies:
        return HandleLobbyCall(user, message, reader);
    case MessageType::SetLobbyData:
    case MessageType::DeleteLobbyData:
    case MessageType::SetMemberData:
        return HandleDataCall(user, message, reader);
    case MessageType::SetGameServer:
    case MessageType::SetJoinable:
    case MessageType::SetLimit:
        return HandleOwnerCall(user, message, reader);
    case MessageType::SendPacket:
        return Relay(user, reader);
    default:
        return false; // a second greeting, a service's message or no message at all
    }
}

bool LobbyService::Greet(User& user, FrameReader& reader)
{
    user.version = reader.U32();
    const std::string_view name = reader.Text(wire::kMaxNameBytes);
    if (!reader.Done()) return false;
    // Ids come from the service's counter through UserIdFor, so a client never picks its own.
    user.id = UserIdFor(nextUser_++);
    user.name = name.empty() ? DefaultUserName(user.id) : std::string(name);
    // Registered before the personas go out so FindUser can reach this user from now on.
    connectionOf_[user.id] = user.connection;
    FrameWriter(user.out, MessageType::Welcome).U64(user.id).Finish();
    // Personas go both ways: the newcomer learns every greeted user, and each of them learns the
    // newcomer.
    for (auto& [connection, other] : users_)
    {
        if (other.id == 0 || other.id == user.id) continue;
        SendPersona(user, other, false);
        SendPersona(other, user, false);
    }
    return true;
}

bool LobbyService::HandleLobbyCall(User& user, MessageType type, FrameReader& reader)
{
    switch (type)
    {
    case MessageType::CreateLobby:
    {
        // Create checks the limit itself, so an out-of-range limit is answered with an event, not
        // treated as a bad frame.
        const int32_t lobbyType = reader.I32();
        const int32_t limit = reader.I32();
        if (!reader.Done()) return false;
        Create(user, lobbyType, limit);
        return true;
    }
    case MessageType::JoinLobby:
    case MessageType::LeaveLobby:
    {
        const uint64_t lobbyId = reader.U64();
        if (!reader.Done()) return false;
        if (type == MessageType::JoinLobby)
            Join(user, lobbyId);
        else
            Leave(user.id, lobbyId, kMemberLeft);
        return true;
    }
    case MessageType::Chat:
    {
        const uint64_t lobbyId = reader.U64();
        const std::span<const uint8_t> bytes = reader.Bytes(wire::kMaxChatBytes);
        if (!reader.Done()) return false;
        Chat(user, lobbyId, bytes);
        return true;
    }
    case MessageType::Invite:
    {
        const uint64_t lobbyId = reader.U64();
        const uint64_t invitee = reader.U64();
        if (!reader.Done()) return false;
        // Only a member may invite, and not themselves; the invitee need not share a lobby, and
        // PostTo drops the event if the invitee has no connection.
        if (MemberLobby(user.id, lobbyId) && invitee != user.id)
            PostTo(invitee, {.id = kGameLobbyJoinRequested, .lobby = lobbyId, .user = user.id});
        return true;
    }
    // Only ListLobbies reaches here, since Handle routes just six types to this method; its body
    // must be empty.
    default:
        if (!reader.Done()) return false;
        List(user);
        return true;
    }
}

bool LobbyService::HandleDataCall(User& user, MessageType type, FrameReader& reader)
{
    // All three messages start with lobby id and key; DeleteLobbyData carries no value, so the
    // empty value is only used for the parse.
    const uint64_t lobbyId = reader.U64();
    const std::string_view key = reader.Text(wire::kMaxKeyBytes);
    const std::string_view value =
        type == MessageType::DeleteLobbyData ? "" : reader.Text(wire::kMaxValueBytes);
    if (!reader.Done()) return false;
    Lobby* lobby = MemberLobby(user.id, lobbyId);
    // A caller outside the lobby is ignored, but the frame was well formed, so the connection
    // stays open.
    if (!lobby) return true;
    if (type == MessageType::SetMemberData)
    {
        // memberData[user.id] creates the member's map on first use; when StoreLobbyValue returns
        // false, nothing is sent.
        if (!StoreLobbyValue(lobby->memberData[user.id], key, value)) return true;
        for (const uint64_t member : lobby->members)
            if (User* to = FindUser(member))
                FrameWriter(to->out, MessageType::MemberData)
                    .U64(lobbyId)
                    .U64(user.id)
                    .Text(key)
                    .Text(value)
                    .Finish();
        // The event's user field names the member whose data changed.
        PostToMembers(*lobby, {.id = kLobbyDataUpdate, .lobby = lobbyId, .user = user.id, .result = 1});
        return true;
    }
    // Lobby data is the owner's alone.
    if (lobby->owner != user.id) return true;
    if (type == MessageType::SetLobbyData)
    {
        if (!StoreLobbyValue(lobby->data, key, value)) return true;
    }
    else
    {
        const auto found = lobby->data.find(key);
        // Deleting a key that is absent sends nothing.
        if (found == lobby->data.end()) return true;
        lobby->data.erase(found);
    }
    for (const uint64_t member : lobby->members)
    {
        User* to = FindUser(member);
        if (!to) continue;
        if (type == MessageType::SetLobbyData)
            FrameWriter(to->out, MessageType::LobbyData).U64(lobbyId).Text(key).Text(value).Finish();
        else
            FrameWriter(to->out, MessageType::LobbyDataGone).U64(lobbyId).Text(key).Finish();
    }
    // Here the user field carries the lobby id, which marks a lobby-data change rather than a
    // member's.
    PostToMembers(*lobby, {.id = kLobbyDataUpdate, .lobby = lobbyId, .user = lobbyId, .result = 1});
    return true;
}

bool LobbyService::HandleOwnerCall(User& user, MessageType type, FrameReader& reader)
{
    const uint64_t lobbyId = reader.U64();
    // Each type reads different fields: SetGameServer reads address U32, port U16 and server U64;
    // SetJoinable reads one byte; SetLimit reads an I32.
    uint64_t server = 0;
    uint32_t address = 0;
    uint16_t port = 0;
    int32_t number = 0;
    if (type == MessageType::SetGameServer)
    {
        address = reader.U32();
        port = reader.U16();
        server = reader.U64();
    }
    else if (type == MessageType::SetJoinable)
        number = reader.U8();
    else
        number = reader.I32();
    if (!reader.Done()) return false;
    Lobby* lobby = MemberLobby(user.id, lobbyId);
    // Only an owner who is still a member may change these; anyone else is ignored without
    // closing.
    if (!lobby || lobby->owner != user.id) return true;
    if (type == MessageType::SetGameServer)
    {
        lobby->gameServer = server;
        lobby->gameAddress = address;
        lobby->gamePort = port;
        // Only the server id goes out, as an event; the address and port are kept in the lobby and
        // are not sent here.
        PostToMembers(*lobby, {.id = kLobbyGameCreated, .lobby = lobbyId, .other = server});
        return true;
    }
    if (type == MessageType::SetJoinable)
        lobby->joinable = number != 0;
    else if (number >= 1 && size_t(number) <= wire::kMaxMembers)
        lobby->limit = number;
    else
        return true;
    // State is resent to every member so joinable and limit stay in step.
    SendStateToMembers(lobbyId, *lobby);
    return true;
}

bool LobbyService::Relay(User& user, FrameReader& reader)
{
    const uint64_t receiver = reader.U64();
    reader.U8(); // the send type: every packet goes the one ordered way
    // Reads up to a whole frame's length so an oversized packet still parses, and the frame stays
    // good.
    const std::span<const uint8_t> bytes = reader.Bytes(wire::kMaxFrameLength);
    if (!reader.Done()) return false;
    // Longer than any receiver's buffer: dropped whole, never cut.
    if (bytes.size() > wire::kMaxPacketBytes) return true;
    User* to = FindUser(receiver);
    // Sending to oneself counts as sharing a lobby.
    bool shareLobby = receiver == user.id;
    for (const auto& [id, lobby] : lobbies_)
        shareLobby = shareLobby || (lobby.IsMember(user.id) && lobby.IsMember(receiver));
    if (!to || !shareLobby)
    {
        // An unknown receiver, or one in no common lobby, is reported to the sender as a timed-out
        // session; the connection stays open.
        PostTo(user.id, {.id = kP2PSessionConnectFail, .user = receiver, .result = kSessionErrorTimeout});
        return true;
    }
    // The receiver gets the sender's id with the bytes.
    FrameWriter(to->out, MessageType::Packet).U64(user.id).Bytes(bytes).Finish();
    return true;
}

void LobbyService::Create(User& user, int32_t type, int32_t limit)
{
    // For example, a limit of 0 gets kLobbyCreated with kResultFail, and no lobby is made.
    if (limit < 1 || size_t(limit) > wire::kMaxMembers)
    {
        PostTo(user.id, {.id = kLobbyCreated, .result = kResultFail});
        return;
    }
    const uint64_t id = LobbyIdFor(nextLobby_++);
    Lobby& lobby = lobbies_[id];
    lobby.type = type;
    lobby.limit = limit;
    // The lobby takes the creator's version; Join and List only match it with users of the same
    // version.
    lobby.version = user.version;
    lobby.owner = user.id;
    lobby.members.push_back(user.id);
    // State goes out before the events so the client knows the lobby when they arrive.
    SendState(user, id, lobby, true);
    // Created, then entered: the order scripts see.
    PostTo(user.id, {.id = kLobbyCreated, .lobby = id, .result = kResultOk});
    PostTo(user.id, {.id = kLobbyEnter, .lobby = id, .result = kEnterSuccess});
}

void LobbyService::Join(User& user, uint64_t lobbyId)
{
    const auto found = lobbies_.find(lobbyId);
    // The checks run in order. A member who joins again gets success even if the lobby is now full
    // or closed, because the membership check comes first.
    int32_t response = kEnterSuccess;
    if (found == lobbies_.end())
        response = kEnterDoesNotExist;
    else if (found->second.IsMember(user.id))
        response = kEnterSuccess; // joining twice changes nothing
    else if (!found->second.joinable || found->second.version != user.version)
        response = kEnterNotAllowed;
    else if (found->second.IsFull())
        response = kEnterFull;
    else
    {
        Lobby& lobby = found->second;
        lobby.members.push_back(user.id);
        // After push_back, this resends state to all members, the newcomer included.
        SendStateToMembers(lobbyId, lobby);
        // The newcomer alone gets the lobby data and every member's data; existing members already
        // hold it.
        for (const auto& [key, value] : lobby.data)
            FrameWriter(user.out, MessageType::LobbyData).U64(lobbyId).Text(key).Text(value).Finish();
        for (const auto& [member, values] : lobby.memberData)
            for (const auto& [key, value] : values)
                FrameWriter(user.out, MessageType::MemberData)
                    .U64(lobbyId)
                    .U64(member)
                    .Text(key)
                    .Text(value)
                    .Finish();
        // Other members get an entered event; the newcomer's notice is the kLobbyEnter below.
        for (const uint64_t member : lobby.members)
            if (member != user.id)
                PostTo(member, {.id = kLobbyChatUpdate,
                                .lobby = lobbyId,
                                .user = user.id,
                                .other = user.id,
                                .bits = kMemberEntered});
    }
    // Every path ends with exactly one kLobbyEnter to the asker.
    PostTo(user.id, {.id = kLobbyEnter, .lobby = lobbyId, .result = response});
}

void LobbyService::Leave(uint64_t user, uint64_t lobbyId, uint32_t bits)
{
    Lobby* lobby = MemberLobby(user, lobbyId);
    if (!lobby) return;
    // When Remove returns false, the lobby is erased and no one is told.
    if (!lobby->Remove(user))
    {
        lobbies_.erase(lobbyId);
        return;
    }
    // Sent after removal, so only the remaining members get the state and event.
    SendStateToMembers(lobbyId, *lobby);
    PostToMembers(*lobby,
                  {.id = kLobbyChatUpdate, .lobby = lobbyId, .user = user, .other = user, .bits = bits});
}

void LobbyService::Chat(User& user, uint64_t lobbyId, std::span<const uint8_t> bytes)
{
    Lobby* lobby = MemberLobby(user.id, lobbyId);
    if (!lobby) return;
    // Chat ids are counted per lobby, starting from the lobby's nextChatId.
    const int32_t id = lobby->nextChatId++;
    lobby->chat.Add({id, user.id, {bytes.begin(), bytes.end()}});
    for (const uint64_t member : lobby->members)
        if (User* to = FindUser(member))
            FrameWriter(to->out, MessageType::ChatEntry)
                .U64(lobbyId)
                .I32(id)
                .U64(user.id)
                .Bytes(bytes)
                .Finish();
    // The event's result carries the chat id so it matches the ChatEntry frame.
    PostToMembers(*lobby, {.id = kLobbyChatMsg, .lobby = lobbyId, .user = user.id, .result = id});
}

// Joinable, not full, of the asker's version, in creation order; with each
// lobby's state and data first, so the list's lobbies can be read at once.
void LobbyService::List(User& user)
{
    std::vector<uint64_t> found;
    for (const auto& [id, lobby] : lobbies_)
    {
        if (!lobby.joinable || lobby.IsFull() || lobby.version != user.version) continue;
        // The scan stops once kMaxListedLobbies ids are gathered; later lobbies are not listed.
        if (found.size() == wire::kMaxListedLobbies) break;
        found.push_back(id);
        // A lobby the asker is in is listed, but its state and data are not resent, since members
        // already get those frames.
        if (lobby.IsMember(user.id)) continue;
        SendState(user, id, lobby, false);
        for (const auto& [key, value] : lobby.data)
            FrameWriter(user.out, MessageType::LobbyData).U64(id).Text(key).Text(value).Finish();
    }
    // The list frame comes after every state and data frame it refers to.
    FrameWriter list(user.out, MessageType::LobbyList);
    list.U32(uint32_t(found.size()));
    for (const uint64_t id : found)
        list.U64(id);
    list.Finish();
    PostTo(user.id, {.id = kLobbyMatchList, .result = int32_t(found.size())});
}

LobbyService::User* LobbyService::FindUser(uint64_t id)
{
    // Returns null both for an unknown id and for an id whose connection entry is gone.
    const auto connection = connectionOf_.find(id);
    if (connection == connectionOf_.end()) return nullptr;
    const auto found = users_.find(connection->second);
    return found == users_.end() ? nullptr : &found->second;
}

LobbyService::Lobby* LobbyService::MemberLobby(uint64_t user, uint64_t lobbyId)
{
    const auto found = lobbies_.find(lobbyId);
    // Null when the lobby does not exist or the user is not in it.
    return found != lobbies_.end() && found->second.IsMember(user) ? &found->second : nullptr;
}

void LobbyService::PostTo(uint64_t user, const Event& event)
{
    // Events for users without a connection are dropped.
    if (User* to = FindUser(user)) wire::WriteEvent(to->out, event);
}

void LobbyService::PostToMembers(const Lobby& lobby, const Event& event)
{
    for (const uint64_t member : lobby.members)
        PostTo(member, event);
}

void LobbyService::SendState(User& to, uint64_t lobbyId, const Lobby& lobby, bool member)
{
    FrameWriter state(to.out, MessageType::LobbyState);
    state.U64(lobbyId).U64(lobby.owner).I32(lobby.limit).U8(lobby.joinable ? 1 : 0).U8(member ? 1 : 0);
    state.U32(uint32_t(lobby.members.size()));
    for (const uint64_t id : lobby.members)
        state.U64(id);
    state.Finish();
}

void LobbyService::SendStateToMembers(uint64_t lobbyId, const Lobby& lobby)
{
    for (const uint64_t member : lobby.members)
        if (User* to = FindUser(member)) SendState(*to, lobbyId, lobby, true);
}

void LobbyService::SendPersona(User& to, const User& about, bool changed)
{
    FrameWriter(to.out, MessageType::Persona).U64(about.id).U8(changed ? 1 : 0).Text(about.name).Finish();
}

} // namespace lobby
