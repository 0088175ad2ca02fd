// Healing a car: where the healing is sent in each kind of session, what a
// wrecked car takes, what another machine may ask, and the player's gearing.
#include "engine/net/krSteamLayer.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// The session as the test sets it.
class HealthSessionGame : public CarTestGame
{
public:
    // Each override returns its field below at the moment it is called, so a test can change a
    // flag between calls and the next GiveHealth sees it.
    bool IsSteamSession() const override { return steam; }
    bool OwnsGame() const override { return owns; }
    bool IsClient() const override { return client; }
    bool IsServer() const override { return server; }

    // The defaults describe a single-player game that owns itself, with no Steam, client or server
    // role.
    bool steam = false;
    bool owns = true;
    bool client = false;
    bool server = false;
};

class CarHealth : public ::testing::Test
{
protected:
    // Builds the car with the session attached, then puts its health at 500 of its 1000 so that
    // one heal can both raise it and reach the cap.
    CarHealth()
    {
        rig.PutCar(TestCar());
        rig.running = &session;
        car = rig.Build();
        krCarInternals::Condition(*car).health = 500.0f;
    }

    // HP is 1000.
    CarRig rig;
    HealthSessionGame session;
    std::unique_ptr<krNewCar> car;
    SteamSendRecorder steam;
    // An alias of the recorder's packet list; it is bound from steam, which is declared just above
    // and is therefore built first.
    std::vector<SteamSendRecorder::Packet>& sent = steam.packets;
};
} // namespace

TEST_F(CarHealth, HealingGoesWhereTheSessionSimulatesTheCar)
{
    ASSERT_FLOAT_EQ(car->Settings()->HP, 1000.0f);
    // Single player, Steam host, direct server: the car heals itself.
    for (auto [steam, owns, client, server] :
         {std::tuple{false, true, false, false}, {true, true, false, true}, {false, true, false, true}})
    {
        // Comma expressions set all four flags from the tuple; health and the gain timer are reset
        // so every pass starts from 500 with no gain pending.
        session.steam = steam, session.owns = owns, session.client = client, session.server = server;
        krCarInternals::Condition(*car).health = 500.0f;
        krCarInternals::Condition(*car).healthGainTimer = 0.0f;
        // The amount is a fraction of HP: 0.25 × 1000 adds 250, so 500 becomes 750, and the gain
        // timer is set to 1.
        car->GiveHealth(0.25f);
        EXPECT_FLOAT_EQ(car->Condition().Health(), 750.0f) << steam << server;
        EXPECT_FLOAT_EQ(car->Condition().HealthGainTimer(), 1.0f);
    }
    // None of the three self-healing sessions sent a packet.
    EXPECT_TRUE(sent.empty());

    // A Steam peer that is not the host asks the host.
    session.steam = true, session.owns = false, session.client = true, session.server = false;
    krCarInternals::Condition(*car).health = 500.0f;
    // On a Steam peer that does not own the game, the car keeps its 500 and sends one krRespawnCar
    // packet whose four bytes hold the amount in health points, 0.25 × 1000, not the fraction.
    car->GiveHealth(0.25f);
    EXPECT_FLOAT_EQ(car->Condition().Health(), 500.0f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].messageId, krRespawnCar::ClassId);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x00, 0x00, 0x7A, 0x43})); // 250.0f

    // A direct session's client does nothing.
    session.steam = false;
    // With the same flags but no Steam, nothing is sent and health stays; the timer still reads
    // the 1 left by the earlier heals.
    car->GiveHealth(0.25f);
    EXPECT_FLOAT_EQ(car->Condition().Health(), 500.0f);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(car->Condition().HealthGainTimer(), 1.0f);
}

TEST_F(CarHealth, AWreckedCarIsNotHealed)
{
    const struct
    {
        // Zero health, negative health, and a set destroyed flag with health left each mark a
        // wreck.
        float health;
        uint8_t destroyed;
    } wrecks[] = {{0.0f, 0}, {-5.0f, 0}, {300.0f, 1}};
    for (const auto& wreck : wrecks)
    {
        krCarInternals::Condition(*car).health = wreck.health;
        krCarInternals::Condition(*car).destroyed = wreck.destroyed;
        krCarInternals::Condition(*car).healthGainTimer = 0.0f;
        // Half of HP would add 500, yet health and the gain timer stay exactly as set and nothing
        // is sent.
        car->GiveHealth(0.5f);
        EXPECT_EQ(car->Condition().Health(), wreck.health);
        EXPECT_EQ(car->Condition().HealthGainTimer(), 0.0f);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(CarHealth, HealthAddsUpToTheMaximumAndLocallyAlsoDown)
{
    float amount = 800.0f;
    // Delivered locally, the message reports it was handled; 500 + 800 = 1300 is capped at HP,
    // 1000.
    EXPECT_EQ(krSendMessage<krRespawnCar>(*car, amount), 1);
    EXPECT_EQ(car->Condition().Health(), 1000.0f);
    amount = -1200.0f;
    // A negative amount passes locally with no floor: 1000 − 1200 = −200.
    krSendMessage<krRespawnCar>(*car, amount);
    EXPECT_EQ(car->Condition().Health(), -200.0f);
}

TEST_F(CarHealth, AnotherMachinesHealingIsTakenOnlyByTheAuthorityAndOnlyWhenSound)
{
    const struct
    {
        // Each case gives the Steam and server flags, the amount received and the health expected
        // after starting from 500.
        bool steam;
        bool server;
        float amount;
        float health;
    } cases[] = {
        {true, true, 100.0f, 600.0f},
        {true, true, 0.0f, 500.0f},
        {true, true, -5.0f, 500.0f},
        {true, true, std::numeric_limits<float>::quiet_NaN(), 500.0f},
        {true, true, std::numeric_limits<float>::infinity(), 500.0f},
        {true, false, 100.0f, 500.0f},
        // A direct server that has no connection (7, 1) does not know the sender.
        {false, true, 100.0f, 500.0f},
    };
    for (const auto& c : cases)
    {
        session.steam = c.steam;
        session.server = c.server;
        krCarInternals::Condition(*car).health = 500.0f;
        float amount = c.amount;
        // Only the Steam server with a positive finite amount moves health, 500 + 100 = 600; every
        // other row leaves 500.
        car->HandleMessage(krRespawnCar::ClassId, &amount, 4, 7, 1);
        EXPECT_EQ(car->Condition().Health(), c.health) << c.server << " " << c.amount;
    }
    // Across the seven rows the refusal line is logged three times.
    EXPECT_EQ(rig.console.Count(u"krRespawnCar for Test refused"), 3);
}

TEST_F(CarHealth, ThePlayersGearingDoesNotCompound)
{
    // With no player slot recorded, gearing leaves the 3.5 ratio as it is.
    krCarInternals::Fields(*car).settings->DiffRatio = 3.5f;
    car->ApplyPlayerGearing();
    EXPECT_EQ(car->Settings()->DiffRatio, 3.5f);
    // Once slot record 1 is set, each call yields 3.85, that is 3.5 × 1.1, however many times it
    // runs, so repeated calls never multiply the ratio again.
    krCarInternals::Crew(*car).playerSlotRecord[1] = 1;
    for (int binding = 0; binding < 3; ++binding)
    {
        car->ApplyPlayerGearing();
        EXPECT_NEAR(car->Settings()->DiffRatio, 3.85f, 1e-6f) << binding;
    }
}
