/*
 * Fills one krVisTest record from the pass and sends it to each entity in turn. Each entity is
 * then sorted by its visible and render answers and by any part flags it left in the record.
 */
#include "game/root/krVisTestExchange.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"

void RunVisTestExchange(const krVisPass& pass, std::span<krMessageReceiver* const> entities,
                        krVisResults& results, bool collectVisible)
{
    krVisTest test;
    test.camera = pass.camera;
    test.passValues[0] = pass.passValues[0];
    test.passValues[1] = pass.passValues[1];
    test.visibility = pass.visibility;
    test.passKey = pass.passKey;
    test.marking = pass.marking;
    const bool print = krVariables.Get(u"PrintVis").GetInt(0) != 0;

    for (krMessageReceiver* entity : entities)
    {
        if (!entity) continue;
        // The record is reused across entities, so the answer fields are reset before each send.
        test.visible = 0;
        test.render = 1;
        test.reserved2 = 0;
        entity->HandleMessage(krVisTest::ClassId, &test, int32_t(sizeof(test)), 0, 0);
        if (print)
            krConsoleHub::Printf("Posting Vis to %ls. Visible = %d, Render = %d", entity->GetClassName(),
                                 int32_t(test.visible), int32_t(test.render));
        if (!test.visible) continue;
        if (collectVisible) results.visible.push_back(entity);
        if (!test.render) continue;
        if (test.partFlags.empty())
            results.draw.push_back(entity);
        else
        {
            results.drawParts.push_back({entity, test.partFlags});
            // Clearing after the copy keeps one entity's part flags from carrying over to the next
            // entity.
            test.partFlags.clear();
        }
    }
}
