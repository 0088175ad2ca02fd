/*
 * Checks the default fields of the damage and target message records, and how SendBulletDamage
 * delivers one bullet hit to three kinds of receiver. The receivers below declare their handlers
 * in DeclareMessages: one takes only plain damage, one adds the extended form, and one takes
 * nothing. Each handler writes its answers into the record it is given, and the test reads them
 * back from the sender's own copy.
 */
#include "game/base/messages/krDamageMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(krDamageMessages, RecordsStartWithTheirDefaults)
{
    const krExtDamageMessageData hit;
    const krDamageMessageData& damage = hit.damage;
    EXPECT_EQ(damage.source, 0);
    EXPECT_EQ(damage.hitGeometry, nullptr);
    EXPECT_EQ(damage.unconditional, 0);
    EXPECT_EQ(damage.reserved, -1);
    EXPECT_EQ(damage.destroyed, 0);
    EXPECT_EQ(damage.healthFraction, 0.0f);
    // No contact attached: a null geometry, zero vectors, the surface values 100.
    EXPECT_EQ(damage.contact.geometry, nullptr);
    EXPECT_EQ(damage.contact.normal.y, 0.0f);
    EXPECT_EQ(damage.contact.depth, 0.0f);
    EXPECT_EQ(damage.contact.mu, 100.0f);
    EXPECT_EQ(damage.contact.mu2, 100.0f);
    EXPECT_EQ(damage.contact.bounce, 0.0f);
    EXPECT_EQ(hit.reserved, 0);

    const krTargetMessageData target;
    EXPECT_EQ(target.geometry, nullptr);
    EXPECT_EQ(target.orientation.x, 0.0f);
    EXPECT_EQ(target.orientation.w, 1.0f);
    EXPECT_EQ(target.health, 0.0f);
    EXPECT_EQ(target.alive, 0.0f);
    EXPECT_EQ(target.factor, 1.0f);
    EXPECT_EQ(target.team, 0);

    // The game layer's carkill sets its fields by name on these defaults.
    krDamageMessageData kill;
    kill.source = 5;
    // 1e13 has no exact float, so the literal rounds to the nearest float, 9999999827968, and that
    // is what amount holds.
    kill.amount = 1e13f;
    kill.kind = 1;
    kill.unconditional = 1;
    EXPECT_EQ(kill.amount, 9999999827968.0f);
    EXPECT_EQ(kill.reserved, -1);
}

// A car takes ordinary damage and answers targets; world geometry takes the
// extended form only.
class Victim : public krMessageReceiver
{
    KR_CLASS(Victim, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Victim>& messages)
    {
        messages.Handle<krDamageMessage, &Victim::OnDamage>();
    }
    // Logs the size and amount it was sent, then writes 12 and a destroyed flag back so the sender
    // can see the handler worked on its record.
    void OnDamage(krDamageMessageData* damage, int32_t size, int32_t, int32_t)
    {
        sizes.push_back(size);
        amounts.push_back(damage->amount);
        damage->amount = 12.0f;
        damage->destroyed = 1;
    }
    std::vector<int32_t> sizes;
    std::vector<float> amounts;
};

class Wall : public Victim
{
    KR_CLASS(Wall, Victim)
public:
    static void DeclareMessages(krMessageDeclarer<Wall>& messages)
    {
        messages.Handle<krExtDamageMessage, &Wall::OnHit>();
    }
    void OnHit(krExtDamageMessageData* hit) { normals.push_back(hit->hitNormal.y); }
    std::vector<float> normals;
};

class Bystander : public krMessageReceiver
{
    KR_CLASS(Bystander, krMessageReceiver)
};

TEST(krDamageMessages, BulletHitFallsBackToPlainDamageOnce)
{
    krExtDamageMessageData hit;
    hit.damage.amount = 40.0f;
    hit.hitNormal = krVertex::UnitY;

    Victim car;
    EXPECT_EQ(SendBulletDamage(car, hit), 1);
    // The fallback passes the plain record's size, and the amount is the 40 set in hit.damage.
    EXPECT_EQ(car.sizes, std::vector<int32_t>{int32_t(sizeof(krDamageMessageData))});
    EXPECT_EQ(car.amounts, std::vector<float>{40.0f});
    // The answers are in the sender's own record.
    EXPECT_EQ(hit.damage.amount, 12.0f);
    EXPECT_EQ(hit.damage.destroyed, 1);

    Wall wall;
    // The wall answers the extended form, so no plain fallback follows and its inherited OnDamage
    // logs nothing.
    EXPECT_EQ(SendBulletDamage(wall, hit), 1);
    EXPECT_EQ(wall.normals, std::vector<float>{1.0f});
    EXPECT_TRUE(wall.sizes.empty());

    Bystander nobody;
    // A receiver with no handler gets 0 for either message, and the target record keeps its
    // defaults.
    EXPECT_EQ(SendBulletDamage(nobody, hit), 0);
    krTargetMessageData target;
    EXPECT_EQ(krSendMessage<krTargetMessage>(nobody, target), 0);
    EXPECT_EQ(target.orientation.w, 1.0f);
    EXPECT_EQ(target.factor, 1.0f);
    EXPECT_EQ(nobody.HandlesMessage(krHitDamage::ClassId), 0);
}

} // namespace
