/*
 * Tests the HUD map item. It covers how the item names its texture after the level file, turns a
 * camera quaternion into a ground heading, places and turns the map image through the sprite
 * renderer's transform, projects world places to marker pixels, and builds one menu child per
 * tracked entity from a template. MapRig puts a 128 x 128 texture over a car net box of half size
 * 100, so MapWidth is 96 and a world unit spans 0.48 pixels: 50 units along +x land 24 pixels
 * right of the place (200, 100). The krPlayerMap tests find the player map by name and check that
 * it reads the HUD map of the same level.
 */
#include "game/hud/krHUDMap.h"

#include "engine/menu/krImageButton.h"
#include "engine/menu/krMenuFile.h"
#include "engine/net/krNetScene.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/base/messages/krPlayMessages.h"
#include "game/hud/krPlayerMap.h"
#include "game/hud/krRacingHudFunctions.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/hud/krHudTestRig.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/krt/KrtWriter.h"
#include "tools/level/DemoMapImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

// The yaw about the up axis that looks along (-sin a, cos a) on the ground.
krQuaternion Yaw(float a)
{
    // A unit quaternion stores the sine and cosine of half the turn, hence a * 0.5; the heading
    // test checks that Yaw(pi / 2) gives the heading (-1, 0).
    return {0.0f, std::sin(a * 0.5f), 0.0f, std::cos(a * 0.5f)};
}

// An entity that shows itself on the map with the image at its place.
class MarkedEntity : public krMessageReceiver
{
    KR_CLASS(MarkedEntity, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<MarkedEntity>& messages)
    {
        // Routes the map's krGetHUDData query to OnHUDData.
        messages.Handle<krGetHUDData, &MarkedEntity::OnHUDData>();
    }
    // Answers the map's marker query by recording which player asked and filling in texture, green
    // colour and place. While image stays null the map gets no texture, and the item test shows
    // that such an entity makes no marker.
    void OnHUDData(krHUDMarkerData& record)
    {
        askedBy = record.playerIndex;
        record.texture = image;
        record.colour = {0.0f, 1.0f, 0.0f, 1.0f};
        record.position = position;
    }
    krTexture* image = nullptr;
    krVertex position;
    // Stays -1 until the map asks, so a test can tell whether the query reached the entity and
    // with which player index.
    int32_t askedBy = -1;
};

// Takes the entity of the id out of its scene when asked for its marker.
class RemovingEntity : public krMessageReceiver
{
    KR_CLASS(RemovingEntity, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<RemovingEntity>& messages)
    {
        messages.Handle<krGetHUDData, &RemovingEntity::OnHUDData>();
    }
    // Leaves the record untouched, so this entity gives no texture. It also deletes another
    // tracked entity while the map is still walking its list of ids.
    void OnHUDData() { GetOwnerScene()->DeleteEntityById(victim, false); }
    int32_t victim = 0;
};

// The map of the level "Levels\Map.KRW" with its 128 x 128 texture, over a
// car net box centred at the origin with half extents of 100, for local
// player 0 whose camera looks along -z from the centre.
struct MapRig : HudRig
{
    MapRig()
    {
        // Loaders must be in place before the map is built at the end of this constructor.
        RegisterTextureLoaders();
        // The demo level's map texture, as the level writer draws it.
        const std::vector<uint8_t> bytes = levelfile::DemoMapTexture();
        // Stored under the .KRT name that MapTextureName derives from "Levels\\Map.KRW".
        harness.files.Put(u"Levels\\Map.KRT", std::string(bytes.begin(), bytes.end()));
        // A template of one image button; the item test casts the children it makes to
        // krImageButton.
        harness.Put(u"Marker.krMenu", "<krImageButton/>");
        // The box passed at construction is replaced here; the map reads Centre and HalfSize, so
        // its box spans 200 units in x and z.
        net.Centre = {0.0f, 0.0f, 0.0f, 0.0f};
        net.HalfSize = {100.0f, 10.0f, 100.0f, 0.0f};
        nets.CarNet = &net;
        game.nets = &nets;
        // A half turn about y, heading (0, -1); the transform checks show that this heading leaves
        // the map unturned.
        camera.orientation = {0.0f, 1.0f, 0.0f, 0.0f};
        // Slot 0 exists but holds no car, so GetPlayerCar(0) answers null instead of throwing from
        // at().
        game.cars = {nullptr};
        game.cameras = {&camera};
        map = krAddToScene(scene, std::make_unique<krHUDMap>(game, krString(u"Levels\\Map.KRW")));
    }

    // Draws the map item at ("PosX", "PosY") = (200, 100), storing its frame.
    void Draw(krPropertyTable properties = {})
    {
        krMenuRenderBracketData record;
        record.properties = std::move(properties);
        // Set after the move, so these two override any PosX or PosY in the caller's table.
        record.properties.Set(krString(u"PosX"), krString(u"200"));
        record.properties.Set(krString(u"PosY"), krString(u"100"));
        krSendMessage<krMenuBeginRender>(*map, record);
    }
    // Read as two rows of a 3 x 4 matrix: m[3] and m[7] are the x and y translations, the way the
    // apply lambda in the turning test uses them.
    std::array<float, 12> Transform() const { return krEngine::Global().GetSpriteRenderer()->GetTransform(); }

    std::optional<krHUDMapMarker> Project(float x, float z, krHUDMapPlacing placing = {})
    {
        // The place is taken at height 0 with an identity orientation, so only x and z reach the
        // projection.
        return map->ProjectMarker(camera, {x, 0.0f, z, 0.0f}, krQuaternion::Identity, placing);
    }

    krCarNet net{krBox{{0.0f, 0.0f, 0.0f, 0.0f}, {400.0f, 50.0f, 400.0f, 0.0f}}, nullptr};
    krLevelNets nets;
    krEntityCamera camera{nullptr};
    krNetScene scene;
    krHUDMap* map = nullptr;
};

// MapTextureName drops the last four characters and appends ".KRT". "abcde" keeps "a", while names
// of four characters or fewer keep nothing, so "abc", "abcd" and "" all give ".KRT".
TEST(krHUDMap, TheMapTextureIsNamedAfterTheLevelFile)
{
    struct Case
    {
        const char16_t* level;
        const char16_t* texture;
    };
    for (const Case c : {Case{u"Levels\\Demo.KRW", u"Levels\\Demo.KRT"}, Case{u"abc", u".KRT"},
                         Case{u"abcd", u".KRT"}, Case{u"abcde", u"a.KRT"}, Case{u"", u".KRT"}})
        EXPECT_EQ(krHUDMap::MapTextureName(krString(c.level)).View(), c.texture) << Narrow(c.level);
}

TEST(krHUDMap, HeadingsOfCameraOrientations)
{
    struct Case
    {
        krQuaternion q;
        float dx, dz;
    };
    // Identity looks along +z and a yaw of pi along -z. Both a half turn and a quarter turn about
    // x also give (0, -1).
    for (const Case c :
         {Case{{0, 1, 0, 0}, 0, -1}, Case{krQuaternion::Identity, 0, 1}, Case{Yaw(kPi / 2), -1, 0},
          Case{{1, 0, 0, 0}, 0, -1}, Case{{0.7071068f, 0, 0, 0.7071068f}, 0, -1}})
    {
        const krHudHeading heading = HeadingOf(c.q);
        EXPECT_NEAR(heading.dx, c.dx, 1e-6f);
        EXPECT_NEAR(heading.dz, c.dz, 1e-6f);
    }
}

TEST(krHUDMap, TheMapImageIsCentredOnItsPlaceAndTurnsWithTheCamera)
{
    MapRig rig;
    rig.Draw();
    // 128 less 32 pixels of margin; the 8 x 8 map in the hostile test gives 8 - 32 = -24.
    EXPECT_EQ(rig.map->MapWidth, 96.0f);
    // A translation of 200 - 64 puts texel (64, 64), the texture's centre, on the place (200,
    // 100).
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 200 - 64, 0, 1, 0, 100 - 64, 0, 0, 1, 0}));
    // Beyond the +x and -z edges the pivot stays on the margin line.
    rig.camera.position = {500.0f, 0.0f, -500.0f, 0.0f};
    // The camera lies past the box, so the pivot stops at texel (112, 112), which is 64 plus half
    // of MapWidth 96.
    rig.Draw();
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 200 - 112, 0, 1, 0, 100 - 112, 0, 0, 1, 0}));
    // Turned to (1, 0): the pivot goes to the place, a point 24 pixels right of it 24 below.
    rig.camera.position = {};
    // Yaw(-pi / 2) gives the heading (1, 0).
    rig.camera.orientation = Yaw(-kPi / 2);
    rig.Draw();
    const std::array<float, 12> m = rig.Transform();
    // Maps a texel (u, v) through the first two rows of the transform to a screen pixel.
    const auto apply = [&m](float u, float v) {
        return std::array<float, 2>{m[0] * u + m[1] * v + m[3], m[4] * u + m[5] * v + m[7]};
    };
    EXPECT_NEAR(apply(64, 64)[0], 200.0f, 1e-3f);
    EXPECT_NEAR(apply(64, 64)[1], 100.0f, 1e-3f);
    // A texel 24 to the right of the centre ends up 24 below the place, so the image has turned a
    // quarter.
    EXPECT_NEAR(apply(88, 64)[0], 200.0f, 1e-3f);
    EXPECT_NEAR(apply(88, 64)[1], 124.0f, 1e-3f);
    // Fixed: not turned, centred on the net's centre wherever the camera is.
    rig.camera.position = {50.0f, 0.0f, 50.0f, 0.0f};
    // With "FixedPos" the translation stays at 200 - 64 even though the camera sits at (50, 50).
    rig.Draw(HudAttributes({{u"FixedPos", u"1"}}));
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 200 - 64, 0, 1, 0, 100 - 64, 0, 0, 1, 0}));
    krMenuRenderBracketData end;
    // EndRender puts the identity back, so sprites drawn after the map are not moved by its frame.
    krSendMessage<krMenuEndRender>(*rig.map, end);
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST(krHUDMap, MarkersLieWhereTheirPlacesAreRelativeToTheCamera)
{
    MapRig rig;
    rig.Draw();
    struct Case
    {
        krQuaternion camera;
        float x, z;
        int32_t px, py;
        krHUDMapPlacing placing;
    };
    for (const Case c : {
             // Under heading (0, -1), +x by 50 lands 24 pixels right and +z by 50 lands 24 pixels
             // up; under heading (1, 0), +x by 50 lands 24 pixels down.
             Case{{0, 1, 0, 0}, 50, 0, 224, 100, {}},
             Case{{0, 1, 0, 0}, 0, 50, 200, 76, {}},
             Case{Yaw(-kPi / 2), 50, 0, 200, 124, {}},
             // A radar of 20: (60, 80) pixels away becomes (12, 16).
             Case{{0, 1, 0, 0}, 125, -500.0f / 3.0f, 212, 116, {false, false, 20.0f}},
             Case{{0, 1, 0, 0}, 125, -500.0f / 3.0f, 200, 100, {false, false, 0.0f}},
             Case{{0, 1, 0, 0}, 125, -500.0f / 3.0f, 200, 100, {false, false, -1.0f}},
             Case{{0, 1, 0, 0}, 125, -500.0f / 3.0f, 260, 180, {false, false, std::nanf("")}},
             // The default radius clamps only the far beyond.
             Case{{0, 1, 0, 0}, 1e30f, 0, 200 + 100000000, 100, {}},
         })
    {
        rig.camera.orientation = c.camera;
        const std::optional<krHUDMapMarker> marker = rig.Project(c.x, c.z, c.placing);
        ASSERT_TRUE(marker) << c.x << " " << c.z;
        EXPECT_EQ(marker->x, c.px) << c.x << " " << c.z << " " << c.placing.radar;
        EXPECT_EQ(marker->y, c.py) << c.x << " " << c.z << " " << c.placing.radar;
    }
    // A box without extent, or a place that is no number, gives none.
    EXPECT_FALSE(rig.Project(std::nanf(""), 0));
    rig.net.HalfSize.x = 0.0f;
    EXPECT_FALSE(rig.Project(50, 0));
}

TEST(krHUDMap, MarkerAnglesFollowTheHeading)
{
    struct Case
    {
        float dx, dz, angle;
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 0, -kPi / 2}, Case{-1, 0, kPi / 2},
                         Case{0.6f, 0.8f, -0.6435011f}, Case{0.6f, -0.8f, -2.4980915f}})
    {
        EXPECT_NEAR(MarkerAngle({c.dx, c.dz}, krQuaternion::Identity), c.angle, 2e-3f) << c.dx << " " << c.dz;
        // Checks each case against atan2(-dx, dz), e.g. (0.6, 0.8) gives atan2(-0.6, 0.8) =
        // -0.6435.
        EXPECT_NEAR(MarkerAngle({c.dx, c.dz}, krQuaternion::Identity), std::atan2(-c.dx, c.dz), 2e-3f);
    }
    // (0, -1) falls on the cut between pi and -pi, so only the magnitude is checked.
    EXPECT_NEAR(std::abs(MarkerAngle({0, -1}, krQuaternion::Identity)), kPi, 2e-3f);
}

TEST(krHUDMap, OnItemsMakesOneChildPerMarkerFromTheTemplate)
{
    MapRig rig;
    // Drawn first so that the krMenuImage query answers with the loaded map texture, which the
    // entities below then use as their marker image.
    rig.Draw();
    krMenuImageData image;
    krSendMessage<krMenuImage>(*rig.map, image);
    ASSERT_NE(image.texture, nullptr);
    std::vector<MarkedEntity*> entities;
    for (float x : {50.0f, 0.0f, -50.0f})
    {
        auto* entity = krAddToScene(rig.scene, std::make_unique<MarkedEntity>());
        entity->image = image.texture;
        entity->position = {x, 0.0f, 0.0f, 0.0f};
        // Each id is tracked once; the three entities at x = 50, 0 and -50 should give three
        // markers.
        rig.map->AddOnce(entity->GetEntityId());
        entities.push_back(entity);
    }
    // One id that names nobody, one entity without an image.
    rig.map->AddOnce(9999);
    rig.map->AddOnce(krAddToScene(rig.scene, std::make_unique<MarkedEntity>())->GetEntityId());
    // Lists that start with 5, 1 and 3 items all end with exactly 3, one child per marker, so the
    // update both trims and grows the list.
    for (const size_t before : {size_t(5), size_t(1), size_t(3)})
    {
        std::vector<std::unique_ptr<krGameMenuItem>> children;
        for (size_t i = 0; i < before; ++i)
            children.push_back(std::make_unique<krImageButton>());
        krMenuItemUpdateItemsData record;
        record.properties = HudAttributes({{u"Template", u"Marker.krMenu"}, {u"PlayerIndex", u"0"}});
        record.list = &children;
        krSendMessage<krMenuItemUpdateItems>(*rig.map, record);
        ASSERT_EQ(children.size(), 3u) << before;
        // x = 224 and x = 176 are the places of x = 50 and x = -50, so children follow the order
        // in which the entities were added.
        EXPECT_EQ(children[0]->x, 224.0f);
        EXPECT_EQ(children[2]->x, 176.0f);
        auto* button = dynamic_cast<krImageButton*>(children[1].get());
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->images[0].Get(), nullptr);
        EXPECT_NE(button->images[0].Get(), image.texture) << "the child holds a handle of its own";
    }
    // The "PlayerIndex" of 0 reaches each entity as the player that asked.
    EXPECT_EQ(entities[0]->askedBy, 0);
    // A template that gives nothing adds no children.
    for (const char* name : {"Missing.krMenu", "Empty.krMenu"})
    {
        // "Empty.krMenu" is an empty file, while "Missing.krMenu" is never put.
        rig.harness.Put(u"Empty.krMenu", "");
        std::vector<std::unique_ptr<krGameMenuItem>> children;
        krMenuItemUpdateItemsData record;
        record.properties = HudAttributes({{u"Template", krString::FromUtf8(name).CStr()}});
        record.list = &children;
        krSendMessage<krMenuItemUpdateItems>(*rig.map, record);
        EXPECT_TRUE(children.empty()) << name;
        // The markers are still computed when the template gives nothing.
        EXPECT_EQ(rig.map->GetMarkers().size(), 3u);
    }
    krSignalData reset{};
    krSendMessage<krGameReset>(*rig.map, reset);
    // All five ids stay tracked after a reset, including the unknown id and the entity without an
    // image.
    EXPECT_EQ(rig.map->GetShownIds().size(), 5u) << "a reset keeps the tracked entities";
}

TEST(krHUDMap, AResetForgetsTheMapLinksThatFired)
{
    MapRig rig;
    krHUDLink first, second;
    // Both links are recorded; the reset must clear the list and set each link's onMap back to
    // null.
    rig.map->AddLink(&first);
    rig.map->AddLink(&second);
    krSignalData reset{};
    krSendMessage<krGameReset>(*rig.map, reset);
    EXPECT_TRUE(rig.map->GetLinks().empty());
    EXPECT_EQ(first.onMap, nullptr);
    EXPECT_EQ(second.onMap, nullptr);
}

TEST(krHUDMap, WithoutACameraOrTextureNothingIsPlaced)
{
    MapRig rig;
    for (const char16_t* index : {u"-1", u"1", u"abc"})
    {
        krSpriteRenderer& sprites = *krEngine::Global().GetSpriteRenderer();
        // A scale of 2 marks the transform, so a draw that replaces it shows up as 1 in m[0].
        const float marked[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
        sprites.SetTransform(marked);
        rig.Draw(HudAttributes({{u"PlayerIndex", index}}));
        // Slots -1 and 1 have no camera, so the marked transform survives, while "abc" does
        // replace it.
        EXPECT_EQ(rig.Transform()[0], std::u16string_view(index) == u"abc" ? 1.0f : 2.0f) << Narrow(index);
    }
    HudTestGame empty;
    // A game with no slots and a level file that is never put.
    krHUDMap bare(empty, krString(u"Levels\\None.KRW"));
    // A missing file gives the video's stand-in texture; without a camera no marker either way.
    std::vector<std::unique_ptr<krGameMenuItem>> children;
    krMenuItemUpdateItemsData record;
    record.list = &children;
    // An update with no template and no camera leaves the marker list empty.
    krSendMessage<krMenuItemUpdateItems>(bare, record);
    EXPECT_TRUE(bare.GetMarkers().empty());
}

TEST(krHUDMap, HostileTexturesTemplatesAndTargetsAreHarmless)
{
    MapRig rig;
    // An 8 x 8 map leaves less than its margins.
    krt::File small;
    // A single 8 x 8 frame, smaller than the 32 pixels of margin.
    small.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 2, 0xFF000000u, 0xFFFFFFFFu), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(small);
    rig.harness.files.Put(u"Levels\\Small.KRT", std::string(bytes.begin(), bytes.end()));
    krHUDMap tiny(rig.game, krString(u"Levels\\Small.KRW"));
    krMenuRenderBracketData draw;
    krSendMessage<krMenuBeginRender>(tiny, draw);
    EXPECT_EQ(tiny.MapWidth, -24.0f);
    // A marker is still given with a negative MapWidth.
    EXPECT_TRUE(tiny.ProjectMarker(rig.camera, {50.0f, 0.0f, 50.0f, 0.0f}, krQuaternion::Identity, {}));

    // A tracked entity that removes the next one while it is asked, then
    // 10,000 more entities, shown through a template naming the map's own menu.
    rig.Draw();
    krMenuImageData image;
    krSendMessage<krMenuImage>(*rig.map, image);
    auto* remover = krAddToScene(rig.scene, std::make_unique<RemovingEntity>());
    rig.map->AddOnce(remover->GetEntityId());
    for (int32_t i = 0; i < 10000; ++i)
    {
        auto* entity = krAddToScene(rig.scene, std::make_unique<MarkedEntity>());
        entity->image = image.texture;
        entity->position = {float(i % 100), 0.0f, float(i / 100), 0.0f};
        rig.map->AddOnce(entity->GetEntityId());
        // The remover is asked first and deletes the first MarkedEntity before the map reaches it.
        if (i == 0) remover->victim = entity->GetEntityId();
    }
    // The template names the map's own function, so building children reaches the map from inside
    // its own update.
    rig.harness.Put(u"MapOwn.krMenu", "<krDialog><krPanel><RenderSetup Func=\"krHUDMap\" "
                                      "Template=\"MapOwn.krMenu\"/></krPanel></krDialog>");
    std::vector<std::unique_ptr<krGameMenuItem>> children;
    krMenuItemUpdateItemsData record;
    record.properties = HudAttributes({{u"Template", u"MapOwn.krMenu"}});
    record.list = &children;
    krSendMessage<krMenuItemUpdateItems>(*rig.map, record);
    // 10,001 ids, less the remover, which gives no texture, and less its victim, which is deleted
    // during the query, leaves 9999.
    EXPECT_EQ(rig.map->GetMarkers().size(), 9999u);
    EXPECT_EQ(children.size(), 9999u);
}

TEST(krHUDMap, EachLevelFindsItsOwnMapWhenTheOldOneGoesLater)
{
    MapRig rig;
    // Adding the map to a scene registers it under "krHUDMap".
    EXPECT_EQ(FindMenuFuncByName(krString(u"krHUDMap")), rig.map);
    krNetScene second;
    auto* next = krAddToScene(second, std::make_unique<krHUDMap>(rig.game, krString(u"Levels\\Map.KRW")));
    // The map added later replaces the first one under that name.
    EXPECT_EQ(FindMenuFuncByName(krString(u"krHUDMap")), next);
    // Deleting the older map must not unregister the newer one.
    rig.scene.DeleteEntity(rig.map, false);
    rig.map = nullptr;
    EXPECT_EQ(FindMenuFuncByName(krString(u"krHUDMap")), next)
        << "the first level's end leaves the second's map";
}

// The registered player map in the rig's level: its map image is the HUD map's.
krPlayerMap& PlayerMap()
{
    // Registration makes "krPlayerMap" findable by name, and the static_cast relies on that.
    RegisterRacingHudFunctions();
    return static_cast<krPlayerMap&>(*FindMenuFuncByName(krString(u"krPlayerMap")));
}

TEST(krPlayerMap, TheMapTakesTheHUDMapsImageAndTurnsAroundThePlayer)
{
    MapRig rig;
    krPlayerMap& map = PlayerMap();
    krMenuRenderBracketData begin;
    begin.properties = HudAttributes({{u"PosX", u"200"}, {u"PosY", u"100"}});
    krSendMessage<krMenuBeginRender>(map, begin);
    // The player map computes the same frame as the HUD map: MapWidth 96, with the texture's
    // centre at (200, 100).
    EXPECT_EQ(map.MapWidth, 96.0f);
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 200 - 64, 0, 1, 0, 100 - 64, 0, 0, 1, 0}));
    krMenuImageData image;
    krSendMessage<krMenuImage>(map, image);
    // The very same texture pointer as the HUD map's, not a copy.
    EXPECT_EQ(image.texture, rig.map->GetMapTexture());
    // Without a HUD map in the level there is no image and no transform.
    rig.scene.DeleteEntity(rig.map, false);
    rig.map = nullptr;
    const float marked[12] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0};
    // The marked transform shows that BeginRender leaves the transform alone when the level has no
    // HUD map.
    krEngine::Global().GetSpriteRenderer()->SetTransform(marked);
    krSendMessage<krMenuBeginRender>(map, begin);
    EXPECT_EQ(rig.Transform()[0], 2.0f);
}

// A marker stands for the car of the player slot "MarkerPlayerIndex" names and
// shows that car's HUD map marker, placed relative to the player's camera.
TEST(krPlayerMap, MarkersAreThePlayerSlotsCars)
{
    MapRig rig;
    krPlayerMap& map = PlayerMap();
    krMenuRenderBracketData begin;
    begin.properties = HudAttributes({{u"PosX", u"200"}, {u"PosY", u"100"}});
    krSendMessage<krMenuBeginRender>(map, begin);
    MarkedEntity own;
    MarkedEntity other;
    other.image = rig.map->GetMapTexture();
    other.position = {50.0f, 0.0f, 0.0f, 0.0f};
    // Slot 0 holds the viewer's own car and slot 1 the car that is marked.
    rig.game.cars = {&own, &other};

    krMenuPosData pos;
    pos.properties = HudAttributes({{u"PlayerIndex", u"0"}, {u"MarkerPlayerIndex", u"1"}});
    // Slot 1's car at x = 50 is placed relative to slot 0's camera: (224, 100), as in the HUD map
    // tests.
    krSendMessage<krMenuPos>(map, pos);
    EXPECT_EQ(pos.x, 224.0f);
    EXPECT_EQ(pos.y, 100.0f);
    other.position = {0.0f, 0.0f, 50.0f, 0.0f};
    // Moved to z = 50, the car lands 24 pixels above the place.
    krSendMessage<krMenuPos>(map, pos);
    EXPECT_EQ(pos.x, 200.0f);
    EXPECT_EQ(pos.y, 76.0f);
    krMenuImageData image;
    image.properties = pos.properties;
    krSendMessage<krMenuImage>(map, image);
    EXPECT_EQ(image.texture, other.image);
    // The marked car was asked on behalf of player 0, the viewer.
    EXPECT_EQ(other.askedBy, 0);
    // A marker without an entity keeps its place.
    krMenuPosData unmarked;
    unmarked.x = 5.0f;
    unmarked.properties = HudAttributes({{u"MarkerPlayerIndex", u"7"}});
    // Slot 7 lies beyond the two cars, so the position handler leaves x at 5.
    krSendMessage<krMenuPos>(map, unmarked);
    EXPECT_EQ(unmarked.x, 5.0f);

    struct Case
    {
        std::vector<krMessageReceiver*> cars;
        const char16_t* marker; // "MarkerPlayerIndex", none when null
        std::vector<float> colour;
    };
    const std::vector<float> hidden{0, 0, 0, 0};
    const std::vector<float> red{1, 0, 0, 1};
    // The result is red for slot 1, for slot 7 beyond the cars, or with no marker while slot 0 has
    // a car. It is hidden when the marker names slot 0 itself, or when there is neither a marker
    // nor a car in slot 0.
    for (const Case& c : {Case{{&own, &other}, u"1", red}, Case{{&own, &other}, u"0", hidden},
                          Case{{&own, &other}, nullptr, red}, Case{{&own, &other}, u"7", red},
                          Case{{nullptr, &other}, nullptr, hidden}, Case{{nullptr, &other}, u"1", red}})
    {
        rig.game.cars = c.cars;
        krMenuColorData colour;
        colour.properties = HudAttributes({{u"PlayerIndex", u"0"}});
        if (c.marker) colour.properties.Set(krString(u"MarkerPlayerIndex"), krString(c.marker));
        krSendMessage<krMenuColor>(map, colour);
        // Compares all four channels, so the alpha of 0 in the hidden colour counts too.
        EXPECT_EQ(std::vector<float>(colour.colour, colour.colour + 4), c.colour)
            << (c.marker ? Narrow(c.marker) : "no marker") << (c.cars[0] ? " with" : " without") << " a car";
    }
}

// An image button with the player map, as a race's HUD menu holds it: it
// draws the level's map turned about the player.
TEST(krPlayerMap, AMenuItemWithThePlayerMapDrawsTheLevelsMap)
{
    MapRig rig;
    krPlayerMap& map = PlayerMap();
    rig.harness.Put(u"PlayerMap.krMenu",
                    "<krDialog><Size x=\"800\" y=\"600\"/><krImageButton><Ref IntName=\"PlayerMap\"/>"
                    "<Size x=\"128\" y=\"128\"/><Image Func=\"krPlayerMap\"/>"
                    "<RenderSetup Func=\"krPlayerMap\" PlayerIndex=\"0\" PosX=\"200\" PosY=\"100\"/>"
                    "</krImageButton></krDialog>");
    rig.harness.Open(u"PlayerMap.krMenu");
    // Zeroed so that the values checked after Frame can only come from this frame's draw.
    map.MapWidth = map.MapPosX = 0.0f;
    rig.harness.Frame(0.0f, 0, 0);
    auto& item = rig.harness.Find<krImageButton>(u"PlayerMap");
    ASSERT_NE(item.images[0].Get(), nullptr) << "the item has the map to draw";
    // Compared by width, so the check does not depend on which handle the item holds.
    EXPECT_EQ(item.images[0].Get()->GetImageWidth(), rig.map->GetMapTexture()->GetImageWidth());
    EXPECT_EQ(map.MapWidth, 96.0f) << "its drawing was placed by the map's frame";
    EXPECT_EQ(map.MapPosX, 200.0f);
    // After the frame the transform is the identity again, so the map's frame ended with its item.
    EXPECT_EQ(rig.Transform(), (std::array<float, 12>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));
    // The level without its map: the item has nothing to draw.
    rig.scene.DeleteEntity(rig.map, false);
    rig.map = nullptr;
    rig.harness.Frame(0.1f, 0, 0);
    // The next frame clears the item's image once the level's HUD map is gone.
    EXPECT_EQ(item.images[0].Get(), nullptr);
}

} // namespace
