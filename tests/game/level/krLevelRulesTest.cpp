/*
 * Tests the level rules that need no file. These are: which route node lists are accepted against
 * a net size, the letter a route index is named by, how a marker's name picks its kind, how an
 * ambient sound name is cut from a marker name and checked, and how a node's box is carried
 * through a 3×4 transform.
 */
#include "game/level/krLevelRules.h"

#include <gtest/gtest.h>

namespace
{

// Builds a route whose first field is 0, holding the given node list.
krLevelRoute Route(std::vector<int32_t> nodes)
{
    return {0, std::move(nodes)};
}

TEST(krLevelRules, RoutesMustStayInsideTheDecorationNet)
{
    using Check = krLevelRouteCheck;
    // With a net of 20000, index 10000 passes and 10001 fails, so the limit is not the net size
    // alone. With a net of 4, index 3 is the last one accepted.
    EXPECT_EQ(krCheckLevelRoute(Route({0, 5, 10000}), 20000), Check::Accepted);
    EXPECT_EQ(krCheckLevelRoute(Route({0, 5, 10001}), 20000), Check::Broken);
    EXPECT_EQ(krCheckLevelRoute(Route({0, -1, 2}), 20000), Check::Broken);
    EXPECT_EQ(krCheckLevelRoute(Route({0, 1, 4}), 4), Check::Broken);
    EXPECT_EQ(krCheckLevelRoute(Route({0, 1, 3}), 4), Check::Accepted);
    // Two nodes fail as too short, while three valid nodes pass.
    EXPECT_EQ(krCheckLevelRoute(Route({0, 1}), 4), Check::TooShort);
    // Names count from A, so 2 gives C, and 26 runs one past Z to the next character, [.
    EXPECT_EQ(krLevelRouteName(2).View(), u"C");
    EXPECT_EQ(krLevelRouteName(26).View(), u"[");
}

TEST(krLevelRules, MarkerKindsAndAmbientNames)
{
    using Kind = krLevelMarkerKind;
    EXPECT_EQ(krLevelMarkerKindOf(krString(u"sound_x")), Kind::Sound);
    // Matching is by prefix and ignores case: SOUNDTRACK is a sound and Tram is a tram track.
    EXPECT_EQ(krLevelMarkerKindOf(krString(u"SOUNDTRACK")), Kind::Sound);
    EXPECT_EQ(krLevelMarkerKindOf(krString(u"TRAMSTOP")), Kind::TramTrack);
    EXPECT_EQ(krLevelMarkerKindOf(krString(u"Tram")), Kind::TramTrack);
    EXPECT_EQ(krLevelMarkerKindOf(krString(u"CAM1")), Kind::Marker);
    EXPECT_EQ(krLevelAmbientName(krString(u"SOUND_Birds")).View(), u"Birds");
    // The first six characters are dropped whatever they are, so SOUNDTRACK yields RACK and SOUND_
    // yields nothing.
    EXPECT_EQ(krLevelAmbientName(krString(u"SOUNDTRACK")).View(), u"RACK");
    EXPECT_TRUE(krLevelAmbientName(krString(u"SOUND_")).IsEmpty());
    EXPECT_TRUE(krIsSafeAmbientName(krString(u"Birds")));
    // Parent references, either slash, a drive colon and wildcards are each refused. The failure
    // message prints the name's length to tell the cases apart.
    for (const char16_t* name : {u"..", u"..\\Music", u"a/b", u"C:x", u"Bird*", u"Bird?"})
        EXPECT_FALSE(krIsSafeAmbientName(krString(name))) << std::u16string(name).size();
}

TEST(krLevelRules, NodeBoxFollowsTheTransform)
{
    // A quarter turn about y, moved by (10, 0, 0).
    krMatrix34 turn{};
    turn.m[0][2] = 1.0f;
    turn.m[1][1] = 1.0f;
    turn.m[2][0] = -1.0f;
    turn.m[0][3] = 10.0f;
    // Trace: the centre (1, 0, 0) goes to x = 1·z + 10 = 10 and z = -1·x = -1. The half extents
    // (1, 2, 3) swap x and z to give (3, 2, 1), and both fourth components come out 0 although
    // they were given as 5.
    const krBox box = krLevelNodeBox(krBox{{1.0f, 0.0f, 0.0f, 5.0f}, {1.0f, 2.0f, 3.0f, 5.0f}}, turn);
    EXPECT_EQ(box.center.x, 10.0f);
    EXPECT_EQ(box.center.z, -1.0f);
    EXPECT_EQ(box.center.w, 0.0f);
    EXPECT_EQ(box.halfExtents.x, 3.0f);
    EXPECT_EQ(box.halfExtents.y, 2.0f);
    EXPECT_EQ(box.halfExtents.z, 1.0f);
    EXPECT_EQ(box.halfExtents.w, 0.0f);
}

} // namespace
