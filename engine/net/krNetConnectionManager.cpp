/*
 * Runs the server side of a direct session from one Poll per frame. It broadcasts discovery,
 * accepts streams into waiting_, admits a stream once its whole login has arrived, associates a
 * UDP path when a hello carries the token the stream was given, and removes records that stay
 * silent too long. ReceiveAll reads every open stream in one call, then lets each record take its
 * read. FlushAll sends each record's reliable bytes and gathers the datagrams for the shared UDP
 * socket into one send. Records forgotten mid-pass are moved into retired_ and freed only when the
 * next pass clears it.
 */
#include "engine/net/krNetConnectionManager.h"

#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "platform/net/SessionToken.h"

#include <algorithm>
#include <array>

krNetConnectionManager::krNetConnectionManager(net::Sockets& sockets, const krNetServerSetup& setup)
    : sockets_(sockets), listener_(setup.listener), datagram_(setup.datagram), broadcast_(setup.broadcast),
      log_(setup.log), restrictedDelivery_(setup.restrictedDelivery), broadcastTo_(setup.broadcastTo),
      firstWord_(setup.firstWord), secondWord_(setup.secondWord),
      broadcastCountdown_(setup.broadcastCountdown), nextConnectionId_(int32_t(krScene::kFirstLocalId))
{
}

krNetConnectionManager::~krNetConnectionManager()
{
    // The UDP socket in datagram_ is shared by every associated record and is closed only here or
    // in DisconnectAll, never through a record.
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->IsOpen()) connection->Disconnect();
    for (const WaitingLogin& waiting : waiting_)
        sockets_.Close(waiting.socket);
    for (const net::Handle socket : {listener_, datagram_, broadcast_})
        if (socket != net::kInvalidHandle) sockets_.Close(socket);
}

krNetConnection& krNetConnectionManager::AddConnection(net::Handle tcpSocket, const net::Address& peer,
                                                       int32_t id)
{
    // emplace_back hands back the new unique_ptr. The record lives on the heap, so the reference
    // returned stays valid when connections_ later reallocates.
    krNetConnection& connection = *connections_.emplace_back(std::make_unique<krNetConnection>());
    connection.manager = this;
    connection.tcpSocket = tcpSocket;
    connection.tcpPeer = peer;
    // pair[1] stays 0, which TakeHello requires of any record it associates.
    connection.pair[0] = id;
    connection.addressText = NetAddressText(peer);
    return connection;
}

void krNetConnectionManager::Broadcast(float dt)
{
    if (broadcast_ == net::kInvalidHandle) return;
    // The countdown is reset, not topped up. At 0.2 s left and dt 0.5 it reaches -0.3, a datagram
    // leaves, and the next one waits a full interval, so the 0.3 overshoot is dropped.
    broadcastCountdown_ -= dt;
    if (broadcastCountdown_ > 0.0f) return;
    broadcastCountdown_ = kBroadcastInterval;
    krServerInfo info;
    // The bound scene fills info through a krServerMessage to target 0. Without a scene the
    // datagram carries info as it was default-constructed.
    if (scene_) scene_->DeliverMessage(0, krServerMessage::ClassId, &info, int32_t(sizeof info), 0, 0);
    const std::array<uint8_t, kDiscoveryDatagramSize> datagram =
        WriteDiscoveryDatagram(info, firstWord_, secondWord_);
    if (sockets_.SendTo(broadcast_, datagram, broadcastTo_).error == net::IoError::None)
        krConsoleHub::Printf("Sending broadcast");
}

void krNetConnectionManager::Accept()
{
    // At most one stream is accepted per Poll, and only when FindReadable saw the listener
    // readable.
    if (listener_ == net::kInvalidHandle) return;
    net::Address peer;
    const net::Handle accepted = sockets_.Accept(listener_, &peer);
    if (accepted == net::kInvalidHandle) return;
    // Over the limit the stream is closed at once and counted, so a flood of connects cannot grow
    // waiting_ past kWaitingLoginLimit.
    if (waiting_.size() >= kWaitingLoginLimit)
    {
        Log("Blocking incoming connection from %ls at TCP port %d: too many waiting", NetAddressText(peer),
            int32_t(peer.port));
        ++refusedConnections_;
        sockets_.Close(accepted);
        return;
    }
    waiting_.push_back({accepted, peer});
}

void krNetConnectionManager::TakeLogins(float dt)
{
    // Admitted once the list is settled: the session object may change what the manager holds.
    std::vector<WaitingLogin> loggedIn;
    // Admit delivers to the scene, and a receiver may call DisconnectAll, which clears waiting_
    // and closes its sockets. Doing that inside erase_if would change the list under it, so
    // logged-in streams are copied out and admitted afterwards. Their entries are already gone
    // from waiting_, so DisconnectAll cannot close them; Admit closes them itself when listener_
    // is invalid.
    std::erase_if(waiting_,
                  [&](WaitingLogin& waiting)
                  {
                      const LoginState state = TakeLogin(waiting, dt);
                      if (state == LoginState::LoggedIn) loggedIn.push_back(waiting);
                      // Both a login and a refusal leave the list; only Waiting keeps the stream.
                      return state != LoginState::Waiting;
                  });
    for (const WaitingLogin& waiting : loggedIn)
        Admit(waiting);
}

krNetConnectionManager::LoginState krNetConnectionManager::TakeLogin(WaitingLogin& waiting, float dt)
{
    // waited grows on every poll, with or without data, so a stream that never sends still reaches
    // the window.
    waiting.waited += dt;
    // Only the login's own bytes: whatever the client sends after it is the
    // admitted connection's to read.
    const net::IoResult read =
        sockets_.Receive(waiting.socket, std::span(waiting.bytes).subspan(waiting.fill));
    const char* refusal = nullptr;
    if (read.error == net::IoError::None && read.bytes > 0)
    {
        // Each read is checked as a prefix of the expected login, so a wrong first byte is refused
        // without waiting for the rest. With an N-byte login arriving as 5 bytes and then N-5, the
        // first read stays Waiting and the second reaches fill == N and returns LoggedIn. The span
        // above never asks for more than N-fill bytes.
        waiting.fill += size_t(read.bytes);
        const std::array<uint8_t, kDirectLoginPacketSize> login = WriteDirectLogin();
        if (!std::equal(waiting.bytes.begin(), waiting.bytes.begin() + std::ptrdiff_t(waiting.fill),
                        login.begin()))
            refusal = "no login";
        else if (waiting.fill == login.size())
            return LoginState::LoggedIn;
    }
    else if (read.error == net::IoError::None)
        refusal = "closed before its login";
    else if (read.error != net::IoError::WouldBlock)
        refusal = "lost before its login";
    // A complete login has already returned above, so it is admitted even after kLoginWindow. A
    // partial or absent login at 5.01 s is refused here.
    if (!refusal && waiting.waited > kLoginWindow) refusal = "no login in time";
    if (!refusal) return LoginState::Waiting;
    Log("Blocking incoming connection from %ls at TCP port %d: %S", NetAddressText(waiting.peer),
        int32_t(waiting.peer.port), refusal);
    ++refusedConnections_;
    sockets_.Close(waiting.socket);
    return LoginState::Closed;
}

void krNetConnectionManager::Admit(const WaitingLogin& waiting)
{
    // Everything was disconnected meanwhile: admission has stopped.
    if (listener_ == net::kInvalidHandle)
    {
        sockets_.Close(waiting.socket);
        return;
    }
    const net::Address& peer = waiting.peer;
    // allow starts false and only a receiver of krFilterConnection can set it, so with no bound
    // scene every stream is refused.
    krConnectionFilter filter{NetAddressText(peer), false};
    if (scene_) scene_->DeliverMessage(0, krFilterConnection::ClassId, &filter, int32_t(sizeof filter), 0, 0);
    if (!filter.allow)
    {
        Log("Blocking incoming connection from %ls at TCP port %d", filter.address, int32_t(peer.port));
        ++refusedConnections_;
        sockets_.Close(waiting.socket);
        return;
    }
    // Ids wrap before the end of the local range. When the id just handed out is kEndLocalId - 2,
    // the next one would be kEndLocalId - 1 and is reset to kFirstLocalId, so kEndLocalId - 1 is
    // never given.
    const int32_t id = nextConnectionId_++;
    if (nextConnectionId_ == int32_t(krScene::kEndLocalId - 1))
        nextConnectionId_ = int32_t(krScene::kFirstLocalId);
    krNetConnection& connection = AddConnection(waiting.socket, peer, id);
    Log("%ls connected at TCP port %d", connection.addressText, int32_t(peer.port));
    // The token goes first, ahead of anything the session object sends.
    connection.token = net::UnpredictableToken();
    // The record is new and its reliable buffer empty, so this packet always fits.
    connection.Queue(1, krDirectToken::ClassId, WriteDirectToken(connection.token), true);
    uint8_t event = kSessionEventByte;
    // The connect event names the pair (id, 0), the same pair the client's later UDP hello must
    // match.
    if (scene_) scene_->DeliverMessage(0, krConnectMessage::ClassId, &event, 1, id, 0);
}

void krNetConnectionManager::Associate()
{
    // Larger datagrams are cut to the buffer and then fail the hello's form.
    std::array<uint8_t, 1024> buffer;
    // The loop re-checks datagram_ on each turn and stops at the first error, a would-block
    // included, so at most kDatagramsPerPoll datagrams are read in one poll.
    for (int32_t i = 0; i < kDatagramsPerPoll && datagram_ != net::kInvalidHandle; ++i)
    {
        net::Address from;
        const net::IoResult received = sockets_.ReceiveFrom(datagram_, buffer, &from);
        if (received.error != net::IoError::None) return;
        TakeHello({buffer.data(), size_t(received.bytes)}, from);
    }
}

void krNetConnectionManager::TakeHello(std::span<const uint8_t> datagram, const net::Address& from)
{
    // Anything else is dropped before a lookup, so that a flood costs little.
    const std::optional<krUdpHello> hello = ReadUdpHello(datagram);
    if (!hello)
    {
        ++refusedDatagrams_;
        return;
    }
    const int32_t id = hello->connectionId;
    // A record is associated only if every test holds: same id with pair[1] 0, the token from its
    // stream, not yet associated, still open, the same IP as its TCP peer (the port may differ),
    // and a hello within kHelloWindow of admission. The first such record wins.
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
    {
        // The id is no secret; the token only the connection's stream carried.
        if (connection->pair[0] != id || connection->pair[1] != 0 || connection->token != hello->token ||
            connection->IsAssociated() || !connection->IsOpen() || connection->tcpPeer.ip != from.ip ||
            connection->sinceAdmission > kHelloWindow)
            continue;
        Log("%ls connected at UDP port %d", connection->addressText, int32_t(from.port));
        // The record borrows the shared socket, and udpPeer keeps the sender's port for every
        // later datagram.
        connection->udpSocket = datagram_;
        connection->udpPeer = from;
        const std::array<uint8_t, kBogusMessageSize> confirmation{};
        // The empty confirmation is queued unreliably to the pair (id, 0) and leaves from the
        // shared socket at the next FlushAll.
        SendUnreliable(1, krBogusMessage::ClassId, confirmation, id, 0);
        return;
    }
    Log("Blocking incoming connection from %ls at UDP port %d", NetAddressText(from), int32_t(from.port));
    ++refusedDatagrams_;
}

void krNetConnectionManager::ReportRefusals(float dt)
{
    refusalReportTimer_ += dt;
    if (refusalReportTimer_ < kRefusalReportInterval) return;
    refusalReportTimer_ = 0.0f;
    // The counters are cleared only when a line is printed; a quiet interval resets the timer and
    // prints nothing.
    if (refusedDatagrams_ == 0 && refusedConnections_ == 0) return;
    krConsoleHub::Printf("Refused %d datagrams and %d connections", refusedDatagrams_, refusedConnections_);
    refusedDatagrams_ = 0;
    refusedConnections_ = 0;
}

void krNetConnectionManager::Poll(float dt, bool receiveAndFlush)
{
    // Records retired during the previous frame are freed here, before any pass can point into
    // them again.
    retired_.clear();
    Broadcast(dt);
    // Accepts and reads only what is waiting: one look at both sockets
    // costs less than a call on each that finds nothing.
    const net::Handle watched[2] = {listener_, datagram_};
    uint8_t waiting[2] = {};
    // FindReadable sets one flag per watched handle. TakeLogins runs whatever the flags say, so
    // waiting streams age and time out even when nothing arrives.
    sockets_.FindReadable(watched, waiting);
    if (waiting[0]) Accept();
    TakeLogins(dt);
    if (waiting[1]) Associate();
    ReportRefusals(dt);
    for (size_t i = 0; i < connections_.size();)
    {
        krNetConnection& connection = *connections_[i];
        connection.silence += dt;
        // Disconnect sets silence to kRemovalMark, so a closed record is removed here on the next
        // poll and the scene still gets its krDisconnectMessage.
        if (connection.silence > kSilenceLimit)
        {
            // i is not advanced, because an erase moves the next record into slot i.
            Remove(i);
            continue;
        }
        // sinceAdmission stops growing once the UDP path is associated, so TakeHello's window
        // counts only the time before that.
        if (connection.IsAssociated())
            connection.unreliableFailure += dt;
        else
            connection.sinceAdmission += dt;
        ++i;
    }
    if (!receiveAndFlush) return;
    ReceiveAll();
    FlushAll();
}

void krNetConnectionManager::Remove(size_t index)
{
    krNetConnection* connection = connections_[index].get();
    Log("Disconnecting %ls at TCP port %d, UDP port %d. Reason: Timeout reached", connection->addressText,
        int32_t(connection->tcpPeer.port), int32_t(connection->udpPeer.port));
    Log("Terminating connection (Terminate) on frontend-request");
    uint8_t event = kSessionEventByte;
    // The event goes out before the erase, so a receiver can still find the record by its pair.
    if (scene_)
        scene_->DeliverMessage(0, krDisconnectMessage::ClassId, &event, 1, connection->pair[0],
                               connection->pair[1]);
    // The receiver may have forgotten every connection meanwhile.
    if (index >= connections_.size() || connections_[index].get() != connection) return;
    if (connection->IsOpen()) connection->Disconnect();
    connections_.erase(connections_.begin() + std::ptrdiff_t(index));
}

void krNetConnectionManager::ReceiveAll()
{
    retired_.clear();
    // The open streams are read together (the sockets spare the calls on
    // those with nothing), then each record takes its read in array order.
    reading_.clear();
    reads_.clear();
    for (const std::unique_ptr<krNetConnection>& record : connections_)
    {
        krNetConnection& connection = *record;
        if (!connection.IsOpen()) continue;
        reading_.push_back(&connection);
        // Each read targets the free tail of the record's receive buffer. The spans stay valid
        // because no record is freed before TakeReceived runs.
        reads_.push_back({connection.tcpSocket, connection.ReceiveSpace()});
    }
    readResults_.resize(reads_.size());
    // readResults_[i] answers reads_[i], which belongs to reading_[i].
    sockets_.ReceiveEach(reads_, readResults_);
    // A receiver may forget every connection while a packet is handed on:
    // the records stay alive among the retired ones until the next pass.
    for (size_t i = 0; i < reading_.size(); ++i)
    {
        krNetConnection& connection = *reading_[i];
        // A result of -1 means the peer closed. The record is not erased here; Disconnect marks
        // it, and the next Poll removes it. The record may already be closed, hence the IsOpen
        // check.
        if (connection.TakeReceived(readResults_[i]) != -1) continue;
        Log("%s at TCP port %d closed remotely", connection.addressText, int32_t(connection.tcpPeer.port));
        if (connection.IsOpen()) connection.Disconnect();
    }
}

void krNetConnectionManager::FlushAll()
{
    // The streams one by one; then the datagrams of every associated
    // connection leave the shared socket together.
    outgoing_.clear();
    datagramSenders_.clear();
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
    {
        connection->FlushReliable();
        // Only records on the current shared socket are gathered. A record that is not associated,
        // has nothing queued, or holds another socket goes through FlushUnreliable on its own.
        if (connection->HasDatagramToSend() && connection->udpSocket == datagram_)
        {
            outgoing_.push_back({connection->UnreliableBytes(), connection->udpPeer});
            datagramSenders_.push_back(connection.get());
        }
        else
            connection->FlushUnreliable();
    }
    if (outgoing_.empty()) return;
    sent_.resize(outgoing_.size());
    sockets_.SendEach(datagram_, outgoing_, sent_);
    // sent_[i] reports the datagram of datagramSenders_[i], and each record is handed its own
    // result.
    for (size_t i = 0; i < datagramSenders_.size(); ++i)
        datagramSenders_[i]->TakeUnreliableSend(sent_[i]);
}

void krNetConnectionManager::SendReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                          int32_t connection1, int32_t connection2)
{
    Send(target, messageId, payload, connection1, connection2, true);
}

void krNetConnectionManager::SendUnreliable(int32_t target, int32_t messageId,
                                            std::span<const uint8_t> payload, int32_t connection1,
                                            int32_t connection2)
{
    Send(target, messageId, payload, connection1, connection2, false);
}

void krNetConnectionManager::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                  int32_t connection1, int32_t connection2, bool reliable)
{
    // The pair (0, 0) reaches every record, open or not. Any other pair queues on the first
    // matching record and stops, so a pair held by two records reaches only the earlier one.
    const bool everyone = connection1 == 0 && connection2 == 0;
    for (size_t i = 0; i < connections_.size(); ++i)
    {
        krNetConnection& connection = *connections_[i];
        if (!everyone && (connection.pair[0] != connection1 || connection.pair[1] != connection2)) continue;
        connection.Queue(target, messageId, payload, reliable);
        if (!everyone) return;
    }
}

krNetConnection& krNetConnectionManager::FindConnection(int32_t connection1, int32_t connection2)
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->pair[0] == connection1 && connection->pair[1] == connection2) return *connection;
    // This is a function-local static bound to a heap record that is never deleted, so it outlives
    // static destruction. Every miss returns this same record, whose sockets are invalid, so it is
    // never open.
    static krNetConnection& empty = *new krNetConnection();
    return empty;
}

void krNetConnectionManager::DisconnectAll()
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->IsOpen()) connection->Disconnect();
    // The records are moved into retired_, not destroyed, because DisconnectAll may run inside a
    // receiver while Remove or ReceiveAll still holds a pointer into one of them.
    for (std::unique_ptr<krNetConnection>& connection : connections_)
        retired_.push_back(std::move(connection));
    connections_.clear();
    for (const WaitingLogin& waiting : waiting_)
        sockets_.Close(waiting.socket);
    waiting_.clear();
    // Each closed handle is set invalid, which stops Accept, Associate and Admit.
    for (net::Handle* socket : {&listener_, &datagram_})
    {
        if (*socket != net::kInvalidHandle) sockets_.Close(*socket);
        *socket = net::kInvalidHandle;
    }
}
