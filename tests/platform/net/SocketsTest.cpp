// The system sockets on 127.0.0.1 against what the direct session relies on:
// nothing blocks, an empty socket would block, the peer's close reads as 0,
// a send to a reset peer is an error and not the end of the process, and a
// datagram comes with its source. Then the scripted sockets' steps.
#include "platform/net/Sockets.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace net;

namespace
{
// Reads until some bytes arrive or a few thousand tries pass (loopback is quick).
IoResult ReceiveSoon(Sockets& sockets, Handle socket, std::span<uint8_t> into)
{
    // Starting from WouldBlock makes the loop try at least once; any other answer, an error
    // included, ends it at once, and after 100000 tries WouldBlock comes back.
    IoResult result{0, IoError::WouldBlock};
    for (int i = 0; i < 100000 && result.error == IoError::WouldBlock; ++i)
        result = sockets.Receive(socket, into);
    return result;
}

IoResult ReceiveFromSoon(Sockets& sockets, Handle socket, std::span<uint8_t> into, Address* from)
{
    IoResult result{0, IoError::WouldBlock};
    for (int i = 0; i < 100000 && result.error == IoError::WouldBlock; ++i)
        result = sockets.ReceiveFrom(socket, into, from);
    return result;
}

Handle AcceptSoon(Sockets& sockets, Handle listener, Address* peer)
{
    // kInvalidHandle means no connection was waiting yet.
    Handle accepted = kInvalidHandle;
    for (int i = 0; i < 100000 && accepted == kInvalidHandle; ++i)
        accepted = sockets.Accept(listener, peer);
    return accepted;
}
} // namespace

TEST(SystemSockets, StreamOnLoopbackNeverBlocksAndToldResetApart)
{
    Sockets& sockets = SystemSockets();
    // Port 0 lets the system pick a free port, which LocalAddress then reports.
    const Handle listener = sockets.Listen({kLoopbackIp, 0});
    ASSERT_NE(listener, kInvalidHandle);
    const Address bound = sockets.LocalAddress(listener);
    ASSERT_NE(bound.port, 0);
    Address peer;
    // With no connection pending, Accept must return at once with an invalid handle.
    EXPECT_EQ(sockets.Accept(listener, &peer), kInvalidHandle) << "the listener blocked or invented a peer";

    const Handle client = sockets.Connect(bound);
    ASSERT_NE(client, kInvalidHandle);
    const Handle server = AcceptSoon(sockets, listener, &peer);
    ASSERT_NE(server, kInvalidHandle);
    EXPECT_EQ(peer.ip, kLoopbackIp);
    // The accepted peer's port is the client's own local port.
    EXPECT_EQ(peer.port, sockets.LocalAddress(client).port);

    std::array<uint8_t, 16> buffer{};
    // An idle stream answers WouldBlock, never 0 bytes, since 0 bytes is kept for a closed peer.
    EXPECT_EQ(sockets.Receive(server, buffer).error, IoError::WouldBlock);
    const std::array<uint8_t, 3> hello{1, 2, 3};
    EXPECT_EQ(sockets.Send(client, hello).bytes, 3);
    const IoResult got = ReceiveSoon(sockets, server, buffer);
    EXPECT_EQ(got.bytes, 3);
    EXPECT_EQ(buffer[2], 3);

    sockets.Close(client);
    const IoResult closed = ReceiveSoon(sockets, server, buffer);
    // A close by the peer reads as success with 0 bytes.
    EXPECT_EQ(closed.error, IoError::None);
    EXPECT_EQ(closed.bytes, 0);
    // The first send may still be taken; the ones after the peer's reset fail as a reset.
    IoResult sent{};
    for (int i = 0; i < 100 && sent.error == IoError::None; ++i)
        sent = sockets.Send(server, hello);
    EXPECT_EQ(sent.error, IoError::Reset);
    sockets.Close(server);
    sockets.Close(listener);
}

TEST(SystemSockets, DatagramsCarryTheirSource)
{
    Sockets& sockets = SystemSockets();
    const Handle a = sockets.OpenDatagram({kLoopbackIp, 0});
    const Handle b = sockets.OpenDatagram({kLoopbackIp, 0});
    ASSERT_NE(a, kInvalidHandle);
    ASSERT_NE(b, kInvalidHandle);
    std::array<uint8_t, 8> buffer{};
    Address from;
    // Nothing has been sent yet, so the read would block.
    EXPECT_EQ(sockets.ReceiveFrom(b, buffer, &from).error, IoError::WouldBlock);
    const std::array<uint8_t, 2> bytes{7, 8};
    EXPECT_EQ(sockets.SendTo(a, bytes, sockets.LocalAddress(b)).bytes, 2);
    EXPECT_EQ(ReceiveFromSoon(sockets, b, buffer, &from).bytes, 2);
    // The reported source is the sending socket's bound address.
    EXPECT_EQ(from, sockets.LocalAddress(a));
    sockets.Close(a);
    sockets.Close(b);
}

// Datagrams sent together leave in order, each with its own answer; one that
// cannot leave (port 0) keeps neither those before it nor those after it.
TEST(SystemSockets, DatagramsSentTogetherAnswerEachOnItsOwn)
{
    Sockets& sockets = SystemSockets();
    const Handle from = sockets.OpenDatagram({kLoopbackIp, 0});
    const Handle b = sockets.OpenDatagram({kLoopbackIp, 0});
    const Handle c = sockets.OpenDatagram({kLoopbackIp, 0});
    ASSERT_NE(c, kInvalidHandle);
    const std::array<uint8_t, 2> first{1, 2};
    const std::array<uint8_t, 3> second{3, 4, 5};
    const std::array<uint8_t, 1> third{6};
    // The second datagram goes to port 0 and cannot leave, while the one after it still must.
    const OutgoingDatagram datagrams[] = {{first, sockets.LocalAddress(b)},
                                          {second, {kLoopbackIp, 0}},
                                          {third, sockets.LocalAddress(c)},
                                          {second, sockets.LocalAddress(b)}};
    // One result per datagram, in the same order.
    std::vector<IoResult> results(4);
    sockets.SendEach(from, datagrams, results);
    EXPECT_EQ(results[0].bytes, 2);
    // Only the error is checked for the datagram that cannot leave.
    EXPECT_NE(results[1].error, IoError::None);
    EXPECT_EQ(results[2].bytes, 1);
    EXPECT_EQ(results[3].bytes, 3);
    std::array<uint8_t, 8> buffer{};
    Address source;
    const auto receive = [&](Handle socket)
    { return ReceiveFromSoon(sockets, socket, buffer, &source).bytes; };
    // b receives the first and the fourth datagrams in the order they were sent; nothing from the
    // failed one arrives.
    EXPECT_EQ(receive(b), 2);
    EXPECT_EQ(receive(b), 3);
    EXPECT_EQ(receive(c), 1);
    // The source checked here is that of the last receive, c's one byte, and it is the sending
    // socket.
    EXPECT_EQ(source, sockets.LocalAddress(from));
    for (const Handle socket : {from, b, c})
        sockets.Close(socket);
}

// One look tells which sockets have something: a waiting connection, data,
// a datagram, a close; an idle or invalid socket has nothing.
TEST(SystemSockets, OneLookFindsWhatIsWaiting)
{
    Sockets& sockets = SystemSockets();
    const Handle listener = sockets.Listen({kLoopbackIp, 0});
    const Handle datagrams = sockets.OpenDatagram({kLoopbackIp, 0});
    ASSERT_NE(listener, kInvalidHandle);
    ASSERT_NE(datagrams, kInvalidHandle);
    const auto look = [&](std::vector<Handle> watched)
    {
        // Prefilled with 7, so an entry that FindReadable leaves unwritten shows up as neither 0
        // nor 1.
        std::vector<uint8_t> readable(watched.size(), 7);
        sockets.FindReadable(watched, readable);
        return readable;
    };
    // Loopback is quick, but not instant: look again until the answer comes.
    const auto soon = [&](std::vector<Handle> watched, std::vector<uint8_t> expected)
    {
        std::vector<uint8_t> readable;
        for (int i = 0; i < 100000 && readable != expected; ++i)
            readable = look(watched);
        return readable;
    };
    // An invalid handle in the list reads as 0, not as an error.
    EXPECT_EQ(look({listener, datagrams, kInvalidHandle}), (std::vector<uint8_t>{0, 0, 0}));

    const Handle client = sockets.Connect(sockets.LocalAddress(listener));
    ASSERT_NE(client, kInvalidHandle);
    // A pending connection makes the listener readable, while the idle datagram socket stays 0.
    EXPECT_EQ(soon({listener, datagrams}, {1, 0}), (std::vector<uint8_t>{1, 0}));
    Address peer;
    const Handle server = AcceptSoon(sockets, listener, &peer);
    ASSERT_NE(server, kInvalidHandle);
    // Accepting empties the listener's queue, and the fresh stream has no data yet.
    EXPECT_EQ(look({listener, server}), (std::vector<uint8_t>{0, 0}));

    const std::array<uint8_t, 2> bytes{7, 8};
    // The datagram socket sends to itself, so it has something waiting.
    EXPECT_EQ(sockets.SendTo(datagrams, bytes, sockets.LocalAddress(datagrams)).bytes, 2);
    EXPECT_EQ(sockets.Send(client, bytes).bytes, 2);
    EXPECT_EQ(soon({server, datagrams, listener}, {1, 1, 0}), (std::vector<uint8_t>{1, 1, 0}));
    std::array<uint8_t, 8> buffer{};
    EXPECT_EQ(sockets.Receive(server, buffer).bytes, 2);
    // Once its bytes are read, the stream is no longer readable.
    EXPECT_EQ(look({server}), (std::vector<uint8_t>{0}));
    sockets.Close(client);
    EXPECT_EQ(soon({server}, {1}), (std::vector<uint8_t>{1})) << "a close is something to read";
    for (const Handle socket : {server, listener, datagrams})
        sockets.Close(socket);
}

// Reads made together answer each on its own, as one read each would: the
// bytes of each stream, "would block" for an idle one, 0 for a closed peer;
// over seventy, more than one batch.
TEST(SystemSockets, ReadsMadeTogetherAnswerEachOnItsOwn)
{
    Sockets& sockets = SystemSockets();
    const Handle listener = sockets.Listen({kLoopbackIp, 0});
    ASSERT_NE(listener, kInvalidHandle);
    constexpr size_t kStreams = 70;
    std::vector<Handle> clients;
    std::vector<Handle> servers;
    for (size_t i = 0; i < kStreams; ++i)
    {
        // Each connection is accepted before the next one is made, so servers[i] pairs with
        // clients[i].
        clients.push_back(sockets.Connect(sockets.LocalAddress(listener)));
        Address peer;
        servers.push_back(AcceptSoon(sockets, listener, &peer));
        ASSERT_NE(clients.back(), kInvalidHandle);
        ASSERT_NE(servers.back(), kInvalidHandle);
    }
    // Every third stream idle, stream 4 closed by its peer, the others with i + 1 bytes of i.
    const auto idle = [](size_t i) { return i % 3 == 2; };
    for (size_t i = 0; i < kStreams; ++i)
    {
        if (i == 4)
            sockets.Close(clients[i]);
        else if (!idle(i))
        {
            // Stream i gets i + 1 bytes, each of value i; for example, stream 3 gets four 3s.
            EXPECT_EQ(sockets.Send(clients[i], std::vector<uint8_t>(i + 1, uint8_t(i))).bytes,
                      int32_t(i + 1));
        }
    }
    std::vector<uint8_t> expected(kStreams);
    for (size_t i = 0; i < kStreams; ++i)
        expected[i] = idle(i) ? 0 : 1;
    std::vector<uint8_t> readable;
    // Looks again until every stream's data or close has arrived, up to 100000 times.
    for (int i = 0; i < 100000 && readable != expected; ++i)
    {
        readable.assign(kStreams, 0);
        sockets.FindReadable(servers, readable);
    }
    ASSERT_EQ(readable, expected) << "loopback never delivered";

    // Each buffer is filled with 0xEE, so any byte written past a read's length shows.
    std::vector<std::vector<uint8_t>> buffers(kStreams, std::vector<uint8_t>(128, 0xEE));
    std::vector<IncomingRead> reads;
    for (size_t i = 0; i < kStreams; ++i)
        reads.push_back({servers[i], buffers[i]});
    // Prefilled with -5 and Failed, so a result that ReceiveEach never writes fails every branch
    // below.
    std::vector<IoResult> results(reads.size(), IoResult{-5, IoError::Failed});
    sockets.ReceiveEach(reads, results);
    for (size_t i = 0; i < kStreams; ++i)
    {
        SCOPED_TRACE(i);
        if (i == 4)
        {
            EXPECT_EQ(results[i].error, IoError::None);
            EXPECT_EQ(results[i].bytes, 0);
        }
        else if (idle(i))
            EXPECT_EQ(results[i].error, IoError::WouldBlock);
        else
        {
            ASSERT_EQ(results[i].error, IoError::None);
            ASSERT_EQ(results[i].bytes, int32_t(i + 1));
            // The last byte received, at index i, is the stream's value, and the byte after it is
            // untouched.
            EXPECT_EQ(buffers[i][i], uint8_t(i));
            EXPECT_EQ(buffers[i][i + 1], 0xEE) << "a read wrote past what it took";
        }
    }
    // What was taken is gone from the streams.
    std::vector<IoResult> again(kStreams, IoResult{-5, IoError::Failed});
    // A second batch finds the data streams empty, while the closed stream still reads as a close.
    sockets.ReceiveEach(reads, again);
    for (size_t i = 0; i < kStreams; ++i)
        EXPECT_EQ(again[i].error, i == 4 ? IoError::None : IoError::WouldBlock) << i;
    for (size_t i = 0; i < kStreams; ++i)
    {
        sockets.Close(servers[i]);
        // Client 4 was closed already.
        if (i != 4) sockets.Close(clients[i]);
    }
    sockets.Close(listener);
}

// Reads come in queued order; a queued read larger than the buffer is split across reads; a queued
// error or close is returned once, and then an empty queue answers WouldBlock.
TEST(ScriptedSockets, StepsComeInOrder)
{
    ScriptedSockets sockets;
    const Handle stream = sockets.AddSocket();
    sockets.QueueRead(stream, {1, 2, 3, 4, 5});
    sockets.QueueReadError(stream, IoError::Reset);
    sockets.QueueClose(stream);
    std::array<uint8_t, 3> buffer{};
    EXPECT_EQ(sockets.Receive(stream, buffer).bytes, 3);
    EXPECT_EQ(sockets.Receive(stream, buffer).bytes, 2) << "the rest of a step comes with the next read";
    EXPECT_EQ(sockets.Receive(stream, buffer).error, IoError::Reset);
    const IoResult closed = sockets.Receive(stream, buffer);
    EXPECT_EQ(closed.error, IoError::None);
    EXPECT_EQ(closed.bytes, 0);
    EXPECT_EQ(sockets.Receive(stream, buffer).error, IoError::WouldBlock);

    const std::array<uint8_t, 4> bytes{9, 8, 7, 6};
    // Queued send steps come first, a cap of 0 reads as WouldBlock and then the queued Reset; the
    // standing cap of 1 applies after that, and Sent holds only the bytes actually taken.
    sockets.QueueSendCap(stream, 0);
    sockets.QueueSendError(stream, IoError::Reset);
    sockets.SetSendCap(stream, 1);
    EXPECT_EQ(sockets.Send(stream, bytes).error, IoError::WouldBlock);
    EXPECT_EQ(sockets.Send(stream, bytes).error, IoError::Reset);
    EXPECT_EQ(sockets.Send(stream, bytes).bytes, 1);
    EXPECT_EQ(sockets.Sent(stream), std::vector<uint8_t>{9});
    sockets.Close(stream);
    // Sending on a closed socket fails instead of blocking.
    EXPECT_EQ(sockets.Send(stream, bytes).error, IoError::Failed);
}
