/*
 * Checks the table returned by GameMessageClasses and the defaults of several game message
 * records. The first test walks the table in order and requires each entry's id to equal
 * ComputeClassId of its UTF-8 name, to be positive, and to differ from every other id. The second
 * builds records by default and reads the fields that start set.
 */
#include "game/base/messages/krEntityMessages.h"
#include "game/base/messages/krGameMessageClasses.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/base/messages/krVisibilityMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

TEST(krGameMessages, RegisteredInOrderWithDistinctIdsFromTheirNames)
{
    // The whole sequence is compared, so adding or moving a class means editing this list at the
    // same position.
    const std::vector<std::string> expected = {
        "krTurretOrientation",   "krEntityKilled",      "krEntityDamaged",    "krRemoveEntityMessage",
        "krHideEntityMessage",   "krEntityHit",         "krGetCamera",        "krGetGeometry",
        "krAddEntityListener",   "krDelEntityListener", "krCamEdit",          "krCamSave",
        "krVolumeEnter",         "krVolumeLeave",       "krVolumeNear",       "krGameReset",
        "krMPActionMessage",     "krGetName",           "krAddCheckpoint",    "krDelCheckpoint",
        "krGetCheckpoint",       "krAddTarget",         "krDelTarget",        "krHumanInput",
        "krHumanRender",         "krRespawnMessage",    "krAITarget",         "krGetOrientation",
        "krSetOrientation",      "krVisTest",           "krBoxVisTest",       "krOcclusionData",
        "krOcclusionAutoRender", "krOcclusionRender",   "krVisRender",        "krComputeShadow",
        "krGetHUDData",          "krActionMessage",     "krActionHitMessage", "krDamageMessage",
        "krExtDamageMessage",    "krHitDamage",         "krTargetMessage"};
    std::vector<std::string> names;
    std::set<int32_t> ids;
    for (const krMessageClassInfo& info : GameMessageClasses())
    {
        const std::string name = info.name().ToUtf8();
        names.push_back(name);
        EXPECT_EQ(info.id, ComputeClassId(name)) << name;
        EXPECT_GT(info.id, 0) << name;
        ids.insert(info.id);
    }
    EXPECT_EQ(names, expected);
    // A set drops duplicates, so equal sizes mean no two names share an id.
    EXPECT_EQ(ids.size(), names.size());
    // Worked values of the class-id rule.
    EXPECT_EQ(krGameReset::ClassId, 562794858);
    EXPECT_EQ(krRespawnMessage::ClassId, 1994020185);
    EXPECT_EQ(krVisTest::ClassId, 629391431);
    EXPECT_EQ(krCamEdit::ClassId, 216371687);
}

TEST(krGameMessages, RecordsStartWithTheirDefaults)
{
    const krHUDMarkerData marker;
    EXPECT_EQ(marker.texture, nullptr);
    EXPECT_EQ(marker.colour.r, 1.0f);
    EXPECT_EQ(marker.colour.a, 1.0f);
    EXPECT_EQ(marker.position.x, 0.0f);
    EXPECT_EQ(marker.orientation.w, 1.0f);
    EXPECT_EQ(marker.playerIndex, 0);

    const krRespawnMessageData respawn;
    EXPECT_EQ(respawn.orientation.w, 1.0f);
    EXPECT_EQ(respawn.character, 0);
    EXPECT_EQ(respawn.padding[2], 0);

    const krVisTest test;
    EXPECT_EQ(test.visible, 0);
    // render is the flag here that starts at 1, and partFlags starts empty.
    EXPECT_EQ(test.render, 1);
    EXPECT_TRUE(test.partFlags.empty());

    const krCamEditData edit;
    EXPECT_EQ(edit.settings, nullptr);
    EXPECT_EQ(krGetGeometryData().geometry, nullptr);
    EXPECT_EQ(krHumanInputData().input, nullptr);
}

} // namespace
