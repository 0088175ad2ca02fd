// Healing a car: where the healing is sent in each kind of session, what a
// wrecked car takes, what another machine may ask, and the player's gearing.
#include "engine/net/krSteamLayer.h"
#include "tests/game/car/krCarDrivingRig.h"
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
    bool IsSteamSession() const override { return steam; }
    bool OwnsGame() const override { return owns; }
    bool IsClient() const override { return client; }
    bool IsServer() const override { return server; }

    bool steam = false;
    bool owns = true;
    bool client = false;
    bool server = false;
};

class CarHealth : public ::testing::Test
{
protected:
    CarHealth()
    {
        rig.PutCar(TestCar());
        rig.running = &session;
        car = rig.Build();
        car->condition.health = 500.0f;
    }

    // HP is 1000.
    CarRig rig;
    HealthSessionGame session;
    std::unique_ptr<krNewCar> car;
    SteamSendRecorder steam;
    std::vector<SteamSendRecorder::Packet>& sent = steam.packets;
};
} // namespace

TEST_F(CarHealth, HealingGoesWhereTheSessionSimulatesTheCar)
{
    ASSERT_FLOAT_EQ(car->settings->HP, 1000.0f);
    // Single player, Steam host, direct server: the car heals itself.
    for (auto [steam, owns, client, server] :
         {std::tuple{false, true, false, false}, {true, true, false, true}, {false, true, false, true}})
    {
        session.steam = steam, session.owns = owns, session.client = client, session.server = server;
        car->condition.health = 500.0f;
        car->condition.healthGainTimer = 0.0f;
        car->GiveHealth(0.25f);
        EXPECT_FLOAT_EQ(car->condition.health, 750.0f) << steam << server;
        EXPECT_FLOAT_EQ(car->condition.healthGainTimer, 1.0f);
    }
    EXPECT_TRUE(sent.empty());

    // A Steam peer that is not the host asks the host.
    session.steam = true, session.owns = false, session.client = true, session.server = false;
    car->condition.health = 500.0f;
    car->GiveHealth(0.25f);
    EXPECT_FLOAT_EQ(car->condition.health, 500.0f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].messageId, krRespawnCar::ClassId);
    EXPECT_EQ(sent[0].payload, std::vector<uint8_t>({0x00, 0x00, 0x7A, 0x43})); // 250.0f

    // A direct session's client does nothing.
    session.steam = false;
    car->GiveHealth(0.25f);
    EXPECT_FLOAT_EQ(car->condition.health, 500.0f);
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(car->condition.healthGainTimer, 1.0f);
}

TEST_F(CarHealth, AWreckedCarIsNotHealed)
{
    const struct
    {
        float health;
        uint8_t destroyed;
    } wrecks[] = {{0.0f, 0}, {-5.0f, 0}, {300.0f, 1}};
    for (const auto& wreck : wrecks)
    {
        car->condition.health = wreck.health;
        car->condition.destroyed = wreck.destroyed;
        car->condition.healthGainTimer = 0.0f;
        car->GiveHealth(0.5f);
        EXPECT_EQ(car->condition.health, wreck.health);
        EXPECT_EQ(car->condition.healthGainTimer, 0.0f);
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(CarHealth, HealthAddsUpToTheMaximumAndLocallyAlsoDown)
{
    float amount = 800.0f;
    EXPECT_EQ(krSendMessage<krRespawnCar>(*car, amount), 1);
    EXPECT_EQ(car->condition.health, 1000.0f);
    amount = -1200.0f;
    krSendMessage<krRespawnCar>(*car, amount);
    EXPECT_EQ(car->condition.health, -200.0f);
}

TEST_F(CarHealth, AnotherMachinesHealingIsTakenOnlyByTheAuthorityAndOnlyWhenSound)
{
    const struct
    {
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
        car->condition.health = 500.0f;
        float amount = c.amount;
        car->HandleMessage(krRespawnCar::ClassId, &amount, 4, 7, 1);
        EXPECT_EQ(car->condition.health, c.health) << c.server << " " << c.amount;
    }
    EXPECT_EQ(rig.console.Count(u"krRespawnCar for Test refused"), 3);
}

TEST_F(CarHealth, ThePlayersGearingDoesNotCompound)
{
    car->settings->DiffRatio = 3.5f;
    car->ApplyPlayerGearing();
    EXPECT_EQ(car->settings->DiffRatio, 3.5f);
    car->crew.playerSlotRecord[1] = 1;
    for (int binding = 0; binding < 3; ++binding)
    {
        car->ApplyPlayerGearing();
        EXPECT_NEAR(car->settings->DiffRatio, 3.85f, 1e-6f) << binding;
    }
}
