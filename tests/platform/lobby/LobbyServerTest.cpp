// The lobby service on scripted sockets: connections closed for bad frames
// are told in one line at most once a second, whatever their number.
#include "platform/lobbyservice/LobbyServer.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A frame of length 0: no frame the service takes.
const std::vector<uint8_t> kBadFrame{0, 0, 0, 0, 0, 0};
} // namespace

TEST(LobbyServer, ConnectionsClosedForBadFramesAreToldInOneLineASecond)
{
    net::ScriptedSockets sockets;
    std::vector<std::string> lines;
    double now = 100.0;
    {
        lobby::LobbyServer server(
            sockets, [&](std::string_view line) { lines.emplace_back(line); }, [&] { return now; });
        ASSERT_TRUE(server.Listen({}));
        // The scripted sockets number their sockets in order: Listen made the one before.
        const net::Handle listener = sockets.AddSocket() - 1;
        const auto flood = [&](int count)
        {
            for (int i = 0; i < count; ++i)
                sockets.QueueRead(sockets.QueueIncoming(listener, {}), kBadFrame);
            server.Pump();
        };
        flood(1);
        ASSERT_EQ(lines.size(), 1u) << "the first is told at once";
        EXPECT_NE(lines[0].find("sent a bad frame"), std::string::npos) << lines[0];
        flood(400);
        now += 0.5;
        flood(1);
        EXPECT_EQ(lines.size(), 1u) << "the rest of the second is counted";
        EXPECT_EQ(server.ConnectionCount(), 0u);
        now += 0.5;
        server.Pump();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].rfind(
                      "lobby service: 401 connections closed; the last: connection 402 sent a bad frame", 0),
                  0u)
            << lines[1];
        now += 5.0;
        server.Pump();
        EXPECT_EQ(lines.size(), 2u) << "nothing new, nothing told";
        flood(1);
        flood(1);
        EXPECT_EQ(lines.size(), 3u);
    }
    ASSERT_EQ(lines.size(), 4u) << "what was left untold goes with the server";
    EXPECT_NE(lines[3].find("connection 404 sent a bad frame"), std::string::npos) << lines[3];
}
