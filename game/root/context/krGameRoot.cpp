/*
 * Sets up the game root's session side: script functions that ask which session mode runs, the
 * routing of physics relays and session messages to the root's handlers, and the delivery rules
 * for the session records. The constructor declares the rules, registers the script functions,
 * stores the connections, creates the net sessions and registers the root as the program's Steam
 * session. Each frame, ProcessPendingLoad runs the context's pending load. A loaded client then
 * sends a ping about once a second, and a server broadcasts the players' mean load progress about
 * four times a second.
 */
#include "game/root/context/krGameRoot.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/program/krEngineServices.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "engine/net/krReplication.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/layer/krGameLayer.h"

namespace
{
// The host sends its aggregate four times a second, a client pings once a second.
constexpr float kProgressInterval = 0.25f;
constexpr float kPingInterval = 1.0f;

// A session record is its bytes at one size; another size is dropped with a line.
template <int32_t N, const char* Name> struct krSessionBytes
{
    using Record = std::array<uint8_t, N>;
    static const Record& Encode(const Record& record) { return record; }
    static std::optional<Record> Decode(std::span<const uint8_t> bytes)
    {
        std::optional<Record> record = krBytesCodec<N>::Decode(bytes);
        if (!record)
            krConsoleHub::PrintfLevel1("^1%S of %d bytes dropped (%d expected)^7", Name,
                                       int32_t(bytes.size()), N);
        return record;
    }
};
// These are named arrays with static storage, since a string literal cannot itself be a template
// argument of type const char*.
constexpr char kConfirmName[] = "krConfirmMessage";
constexpr char kProgressName[] = "krProgressMessage";
constexpr char kPingName[] = "krPingMessage";
constexpr char kAddPlayerName[] = "krAddPlayerMessage";

// Without a root the game is a single-player one.
template <auto Query, bool kWithoutRoot> int AskRoot(lua_State* state)
{
    krGameRoot* root = krGameHouse::RootOf(state);
    // Query is a member-function pointer called on the root. With no root, SPGame and SPOrServer
    // report true and the other four report false, as the table's second template arguments set.
    lua_pushboolean(state, root ? (root->*Query)() : kWithoutRoot);
    return 1;
}

int ResetMPConnection(lua_State* state)
{
    // Without a root the call does nothing; the function returns no values to the script.
    if (krGameRoot* root = krGameHouse::RootOf(state)) root->ResetMPConnection();
    return 0;
}

constexpr krScriptCommand kRootFunctions[] = {
    {"MPServer", &AskRoot<&krGameContext::IsServer, false>},
    {"MPClient", &AskRoot<&krGameRoot::IsMPClient, false>},
    {"SPGame", &AskRoot<&krGameRoot::IsSPGame, true>},
    {"MPGame", &AskRoot<&krGameRoot::IsMPGame, false>},
    {"SPOrServer", &AskRoot<&krGameRoot::IsSPOrServer, true>},
    {"SteamMP", &AskRoot<&krGameRoot::IsSteamMP, false>},
    {"ResetMPConnection", &ResetMPConnection},
};
} // namespace

// Replicated records go through TakeReplicated with the codec of their own size, so each handler
// receives a fixed-size array. The Steam message reaches its handler as raw bytes, and connect and
// disconnect events arrive through TakeConnectionEvent.
void krGameRoot::DeclareMessages(krMessageDeclarer<krGameRoot>& messages)
{
    messages.Handle<krGeometryAdd, &krGameRoot::OnGeometryAdd>();
    messages.Handle<krGeometryDel, &krGameRoot::OnGeometryDel>();
    messages.Handle<krBodyInit, &krGameRoot::OnBodyInit>();
    messages.Handle<krDisconnectMessage, &krGameRoot::TakeConnectionEvent<&krGameRoot::OnDisconnect>>();
    messages
        .Handle<krConfirmMessage, &krGameRoot::TakeReplicated<krConfirmMessage, &krGameRoot::OnConfirm,
                                                              krSessionBytes<kConfirmSize, kConfirmName>>>();
    messages.Handle<krProgressMessage,
                    &krGameRoot::TakeReplicated<krProgressMessage, &krGameRoot::OnProgress,
                                                krSessionBytes<kProgressSize, kProgressName>>>();
    messages.Handle<krPingMessage, &krGameRoot::TakeReplicated<krPingMessage, &krGameRoot::OnPing,
                                                               krSessionBytes<kPingSize, kPingName>>>();
    messages.Handle<krAddPlayerMessage,
                    &krGameRoot::TakeReplicated<krAddPlayerMessage, &krGameRoot::OnAddPlayer,
                                                krSessionBytes<kAddPlayerSize, kAddPlayerName>>>();
    messages.Handle<krSteamMessage, &krGameRoot::TakeBytes<&krGameRoot::OnSteamMessage>>();
    messages.Handle<krServerMessage, &krGameRoot::OnServerInfo>();
    messages.Handle<krFilterConnection, &krGameRoot::OnFilterConnection>();
    messages.Handle<krConnectMessage, &krGameRoot::TakeConnectionEvent<&krGameRoot::OnConnect>>();
}

krGameRoot::krGameRoot(std::unique_ptr<krNetConnectionManager> server,
                       std::unique_ptr<krNetClientConnection> client)
    : krGameRoot(std::move(server), std::move(client), ProgramServices().Engine())
{
}

krGameRoot::krGameRoot(std::unique_ptr<krNetConnectionManager> server,
                       std::unique_ptr<krNetClientConnection> client, krEngine& engine)
    : krGameContext(engine)
{
    // The static flag inside makes this a one-time declaration, however many roots are built.
    DeclareGameRootDeliveryRules();
    if (krLuaHost* host = Services().ScriptHost()) RegisterGameRootScript(*host);
    udpServer = std::move(server);
    udpClient = std::move(client);
    CreateNetSessions();
    // Its ids are counted fields of the context.
    CountIdChanges();
    // The destructor clears this registration only while it still points here, so a newer root's
    // registration survives.
    SetProgramSteamSession(this);
}

krGameRoot::~krGameRoot()
{
    if (GetProgramSteamSession() == this) SetProgramSteamSession(nullptr);
}

krScene* krGameRoot::GetGameScene()
{
    return gameLayer ? gameLayer->Scene.Get() : nullptr;
}

void krGameRoot::ResetMPConnection()
{
    // A timer of 1.0 already exceeds the 0.25-second interval, so a server broadcasts on its next
    // update.
    progressTimer = 1.0f;
    hostId = 0;
    loadProgress = 0.0f;
}

uint8_t krGameRoot::ProgressByte() const
{
    // No records gives 0 rather than a division by zero.
    if (playerSetups.empty()) return 0;
    float sum = 0.0f;
    for (const krPlayerSetup& setup : playerSetups)
        sum += 0.99f * setup.loadProgress;
    // Two players at 1.0 and 0.5: the sum is 0.99 + 0.495 = 1.485, the mean is 0.7425, times
    // 252.45 that is 187.4, sent as 187; all players at 1.0 give 249.
    const float value = (sum / float(playerSetups.size())) * 252.45f;
    // The periodic value never reaches 255, which only the finished load sends.
    return uint8_t(int32_t(value) & 0xFF);
}

void krGameRoot::ProcessPendingLoad(float dt)
{
    krGameContext::ProcessPendingLoad(dt);
    if (activeSteamLayer) localPlayerId = GetLocalSteamID();
    if (IsClient() && gameLayer && gameLayer->IsLoaded())
    {
        pingTimer += dt;
        if (pingTimer > kPingInterval)
        {
            pingClock_.Start();
            SendPing();
            pingTimer = 0.0f;
        }
    }
    if (IsServer())
    {
        // A negative timer set to kParkedProgressTimer stays below the interval after adding dt,
        // which keeps the broadcast parked.
        progressTimer += dt;
        if (progressTimer > kProgressInterval)
        {
            BroadcastProgress(ProgressByte());
            progressTimer = 0.0f;
        }
    }
}

void krGameRoot::ReleaseReplay()
{
    krGameContext::ReleaseReplay();
    // The ping waits a full interval again, while progress goes out on the server's next update.
    pingTimer = 0.0f;
    progressTimer = 1.0f;
}

void krGameRoot::SendPing()
{
    // The ping carries no data; its kPingSize bytes are zero, and only their count has to meet the
    // delivery rule.
    const uint8_t ping[kPingSize] = {0};
    MissionContext().Replication().Send(kHostTarget, krPingMessage::ClassId, ping, krAudience::Authority,
                                        krReliability::Reliable);
}

void krGameRoot::BroadcastProgress(uint8_t progress)
{
    // The progress value is the first byte; the rest are zero.
    const uint8_t payload[kProgressSize] = {progress};
    MissionContext().Replication().Send(kRootTarget, krProgressMessage::ClassId, payload, krAudience::Clients,
                                        krReliability::Reliable);
}

void RegisterGameRootScript(krLuaHost& host)
{
    RegisterScriptCommands(host, kRootFunctions);
}

void DeclareGameRootDeliveryRules()
{
    // A function-local static is initialised once, so the rules are declared once per program.
    static const bool declared = []
    {
        constexpr uint8_t both = krDeliveryClientToHost | krDeliveryHostToClient;
        // Each row gives the class, the least and greatest payload size and the directions
        // allowed; the confirmation and the player records travel only from host to client.
        const krDeliveryRule rules[] = {
            {krPingMessage::ClassId, kPingSize, kPingSize, both, true},
            {krProgressMessage::ClassId, kProgressSize, kProgressSize, both, true},
            {krSteamMessage::ClassId, 1, kSteamMessageMaxSize, both, true},
            {krConfirmMessage::ClassId, kConfirmSize, kConfirmSize, krDeliveryHostToClient, false},
            {krAddPlayerMessage::ClassId, kAddPlayerSize, kAddPlayerSize, krDeliveryHostToClient, true},
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}
