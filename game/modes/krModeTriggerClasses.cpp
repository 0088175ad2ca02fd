/*
 * Builds the mode trigger factories once and installs them on the registry rows whose class ids
 * match, together with the checkpoint goal lookup. A one-time static guards the installation, so
 * repeated calls do nothing.
 */
#include "game/modes/krModeTriggerClasses.h"

#include "game/ai/krCheckpointGoals.h"
#include "game/missions/krSerializeFactory.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "game/modes/krRushCreatePlayer.h"
#include "game/modes/krRushEndGame.h"
#include "game/modes/krRushStart.h"

const std::vector<const krSerializeFactory*>& ModeTriggerFactories()
{
    // The factories are function statics, built on first use and kept for the rest of the program,
    // so the returned pointers stay valid.
    static const krTriggerClassFactory<krCheckpoint> checkpoint;
    static const krTriggerClassFactory<krFinish> finish;
    static const krTriggerClassFactory<krRushCreatePlayer> createPlayer;
    static const krTriggerClassFactory<krRushEndGame> endGame;
    static const krTriggerClassFactory<krRushStart> start;
    static const std::vector<const krSerializeFactory*> factories{&checkpoint, &finish, &createPlayer,
                                                                  &endGame, &start};
    return factories;
}

const std::vector<krNetNode*>* CheckpointGoals(const krMessageReceiver& entity)
{
    // IsKindOf also accepts classes derived from krCheckpoint. The pointer is to the entity's own
    // list, so it lives only as long as the entity.
    return entity.IsKindOf(krCheckpoint::ClassId) ? &static_cast<const krCheckpoint&>(entity).gateNodes
                                                  : nullptr;
}

void RegisterModeTriggerClasses()
{
    static const bool registered = []
    {
        SetCheckpointGoalLookup(&CheckpointGoals);
        // A factory whose class id has no registry row is not installed. A row with no matching
        // factory keeps what it had.
        for (const krSerializeFactory* factory : ModeTriggerFactories())
            for (const krTriggerClassRow& row : GetTriggerClassRows())
                if (row.classId == factory->classId) SetTriggerClassFactory(row.name, factory);
        return true;
    }();
    (void)registered;
}

