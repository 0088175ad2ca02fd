#pragma once
// The rush mode's node that turns one player of the game (a player set-up
// record, found by name through the HUD script) into a car. It does not build
// the car: fired, it chooses the player's car and writes the choice into the
// car creation nodes it links to (krRushCreatePlayer1), fires them, then
// writes the player's details into the car they built and back into the
// player records (krRushCreatePlayer2). Each message is handled here first and
// sent on from the host, so every peer fills its car nodes, builds the car and
// then applies the details in that order. Main thread only.
#include "game/missions/krTrigger.h"
#include "game/modes/krRushMessages.h"

#include <cstdint>
#include <span>
#include <vector>

struct krPlayerSetup;

class krRushCreatePlayer : public krTrigger
{
    KR_CLASS(krRushCreatePlayer, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<krRushCreatePlayer>& messages);

    krRushCreatePlayer();
    ~krRushCreatePlayer() override;

    void Write(krSerializeSave& writer) override;
    void Read(krSerializeLoad& reader) override;

    // The car the node last wrote details into; nothing before.
    virtual void AnswerTarget(krTriggerTargets& targets);
    virtual void Reset() {}
    virtual void OnTrigger(int32_t instigator);
    virtual void OnPlayerDetails(const krRushPlayerDetails& details);
    virtual void OnCarChoice(const krRushCarChoice& choice);

    // The car OnPlayerDetails wrote into; 0 until then.
    int32_t targetId = 0;
    // The player as the HUD script knows it.
    krString name{u"Player 1"};
    // Saved and read; the game does not use them.
    uint8_t allowAI = 1;
    uint8_t allowCarselect = 1;
    int32_t aiName = 0;

private:
    template <class Fields> void ListFields(Fields& fields);

    // The game's player records, empty without a game.
    std::vector<krPlayerSetup>* PlayerSetups() const;
    // The message to this node, then to its copies on the other peers.
    void Announce(int32_t messageId, void* payload, int32_t size, std::span<const uint8_t> bytes);
    krRushCarChoice BuildCarChoice(const krPlayerSetup& player, const krPlayerSetup* controller) const;
    krRushPlayerDetails BuildPlayerDetails(const krPlayerSetup& player) const;
    // Writes the choice into one car node.
    void FillCarNode(krMessageReceiver& carNode, int32_t player, const krRushCarChoice& choice,
                     const krString& folder) const;
    // The newest car the links answer with; 0 when none.
    int32_t AskLinksForCar();

    // Payloads of another size are dropped.
    void OnCarChoiceMessage(const krRushCarChoiceBytes& payload, int32_t size, int32_t connection1,
                            int32_t connection2);
    void OnPlayerDetailsMessage(const krRushPlayerDetailsBytes& payload, int32_t size, int32_t connection1,
                                int32_t connection2);
};
