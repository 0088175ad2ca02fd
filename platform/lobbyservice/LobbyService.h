#pragma once
// What the platform keeps for the lobbies of LAN instances: the users (one per
// connection, ids handed out here, so nobody can claim another's), their
// lobbies with data, member data, chat and game server, invitations, lobby
// lists, and the relay of packets between members of one lobby. It knows
// connections only by number and bytes: a driver moves the bytes between it
// and the sockets. Every frame is outside input; a bad one closes its
// connection with one line and touches nobody else. Not thread-safe.
#include "platform/lobby/LobbyLog.h"
#include "platform/lobby/LobbyPlatform.h"
#include "platform/lobby/LobbyRecord.h"
#include "platform/lobby/LobbyValues.h"
#include "platform/lobby/LobbyWire.h"

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace lobby
{

class LobbyService
{
public:
    using Connection = uint32_t;

    explicit LobbyService(LobbyLogSink log = {});

    // A new connection; its first frame must greet the service.
    Connection Open();
    // Takes bytes that came on the connection. False when they held a bad
    // frame: the connection is closed then (as by Close) and must be dropped.
    bool Receive(Connection connection, std::span<const uint8_t> bytes);
    // The connection went away: its user leaves every lobby as disconnected.
    void Close(Connection connection);
    // The bytes waiting to go out on the connection; null for none open.
    std::vector<uint8_t>* Outgoing(Connection connection);

    size_t UserCount() const { return users_.size(); }
    size_t LobbyCount() const { return lobbies_.size(); }

private:
    struct User
    {
        Connection connection = 0;
        uint64_t id = 0; // 0 until greeted
        uint32_t version = 0;
        std::string name;
        wire::FrameSplitter frames;
        std::vector<uint8_t> out;
    };
    struct Lobby : LobbyRecord
    {
        uint32_t version = 0;
        uint64_t gameServer = 0;
        uint32_t gameAddress = 0;
        uint16_t gamePort = 0;
    };

    bool Handle(User& user, uint16_t type, wire::FrameReader& reader);
    bool Greet(User& user, wire::FrameReader& reader);
    bool HandleLobbyCall(User& user, wire::MessageType type, wire::FrameReader& reader);
    bool HandleDataCall(User& user, wire::MessageType type, wire::FrameReader& reader);
    bool HandleOwnerCall(User& user, wire::MessageType type, wire::FrameReader& reader);
    bool Relay(User& user, wire::FrameReader& reader);
    void Create(User& user, int32_t type, int32_t limit);
    void Join(User& user, uint64_t lobbyId);
    void Leave(uint64_t user, uint64_t lobbyId, uint32_t bits);
    void Chat(User& user, uint64_t lobbyId, std::span<const uint8_t> bytes);
    void List(User& user);

    User* FindUser(uint64_t id);
    Lobby* MemberLobby(uint64_t user, uint64_t lobbyId);
    void PostTo(uint64_t user, const Event& event);
    void PostToMembers(const Lobby& lobby, const Event& event);
    void SendState(User& to, uint64_t lobbyId, const Lobby& lobby, bool member);
    void SendStateToMembers(uint64_t lobbyId, const Lobby& lobby);
    void SendPersona(User& to, const User& about, bool changed);

    LobbyLogSink log_;
    std::map<Connection, User> users_;
    std::map<uint64_t, Connection> connectionOf_;
    std::map<uint64_t, Lobby> lobbies_;
    Connection nextConnection_ = 1;
    uint32_t nextUser_ = 1;
    uint32_t nextLobby_ = 1;
};

} // namespace lobby
