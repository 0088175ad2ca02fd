// The car drawn for one viewer and pass: the skip word and the shadow rules,
// the visibility flags on the model's nodes, the weapons' show objects, the
// dents scaled by the damage, and the developer's drawings.
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "game/camera/krCamera.h"
#include "game/car/looks/krCarDebugOverlay.h"
#include "game/roadnets/krNetNode.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krRecordingLines.h"
#include "tests/support/krShaderParamValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The fixture puts a RecordingLines device into the global engine before making the DrivingRig,
// and drops the rig before releasing the devices, so every line and mesh a car draws is kept for
// inspection. Tests set global switches with SetSwitch and change the car's state through
// krCarInternals. Each test then does one of three things: sends a krRender message and counts
// what was recorded, calls PrepareModelForViewer and reads node flags and shown dents, or asks
// CarReadoutTexts and CarLabelTexts for their texts. OverlayPass gives the one pass and style in
// which the developer's drawings appear.
const krVertex kRenderAt{0.0f, 5.0f, 0.0f, 0.0f};

// The developer's pass.
krRenderContext OverlayPass()
{
    krRenderContext render;
    render.pass = 28;
    // passBit is kept in step with pass, one bit per pass index.
    render.passBit = 1u << 28;
    return render;
}

void SetSwitch(const char16_t* name, const char16_t* value)
{
    krVariables.Set(krString(name), krString(value));
}

size_t Count(const std::vector<RecordingLines::Line>& lines, const krColor& colour)
{
    size_t count = 0;
    // Only red, green and blue are compared, so a recorded line's alpha does not matter.
    for (const RecordingLines::Line& line : lines)
        count += line.colour.r == colour.r && line.colour.g == colour.g && line.colour.b == colour.b;
    return count;
}
} // namespace

class CarRender : public ::testing::Test
{
protected:
    CarRender()
    {
        auto owned = std::make_unique<RecordingLines>();
        // Taken as a raw view before the unique_ptr moves into the engine, which then owns the
        // device.
        video = owned.get();
        krEngine::Global().Init(std::move(owned), nullptr, nullptr);
        rig = std::make_unique<DrivingRig>();
    }
    ~CarRender() override
    {
        rig.reset();
        krEngine::Global().ReleaseDevices();
    }
    // One dent pushing two units up at the chassis origin.
    static void Dent(krNewCar& car)
    {
        krCarInternals::Looks(car).deformCount = 1;
        krCarInternals::Looks(car).dents[0] = {{0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 2.0f, 0.0f}, 1.0f};
    }
    size_t DrawnLines(krNewCar& car, krRenderContext render)
    {
        // Clears the record first, so the count covers just the lines of this one render.
        video->lines.clear();
        krSendMessage<krRender>(car, render);
        return video->lines.size();
    }

    RecordingLines* video = nullptr;
    std::unique_ptr<DrivingRig> rig;
};

// The word after the sub-item list is the view owner: any non-zero one skips
// the car. AI cars cast shadows only with "ShadowQuality" and not beyond 819.
TEST_F(CarRender, TheViewOwnerWordSkipsTheCarAndAICarsShadowsFollowTheQuality)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    Dent(car);
    SetSwitch(u"ShowDeform", u"1");
    const struct
    {
        int32_t viewOwner;
        int32_t shadowTag;
        uint8_t ai;
        const char16_t* quality;
        size_t lines;
    } cases[] = {
        {0, 0, 0, u"0", 1},   {7, 0, 0, u"0", 0},   {0, 5, 1, u"0", 0},   {0, 5, 1, u"1", 1},
        {0, 819, 1, u"1", 1}, {0, 820, 1, u"1", 0}, {0, 820, 0, u"0", 1}, {0, 0, 1, u"0", 1},
    };
    // Only the dent line, switched on by "ShowDeform", can be drawn, so 1 means drawn and 0 means
    // skipped. View owner 7 skips the car. An AI car with shadow tag 5 needs quality 1, and tag
    // 819 still draws while 820 does not. A player's car draws at 820 with quality 0, and tag 0
    // draws an AI car with quality 0.
    for (const auto& c : cases)
    {
        SetSwitch(u"ShadowQuality", c.quality);
        krCarInternals::Inputs(car).aiHandling = c.ai;
        krRenderContext render = OverlayPass();
        render.viewOwnerId = c.viewOwner;
        render.shadowTag = c.shadowTag;
        EXPECT_EQ(DrawnLines(car, render), c.lines) << &c - cases;
    }
    // Pins the context's size to a pointer, four 4-byte words, one vector and two more 4-byte
    // words, with no padding left over.
    EXPECT_EQ(sizeof(krRenderContext), sizeof(void*) + 4 * 4 + sizeof(std::vector<uint32_t>) + 2 * 4);
}

TEST_F(CarRender, DentsScaleWithTheDamageAndAWreckShowsThemFull)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    Dent(car);
    const float hp = car.Settings()->HP;
    krCarInternals::Fields(car).settings->DeformMult = 3.0f;
    const struct
    {
        float health;
        uint8_t wreck;
        const char16_t* deform;
        float push;
    } cases[] = {
        {hp, 0, u"1", 0.0f}, {0.9f * hp, 0, u"1", 0.6f}, {0.5f * hp, 0, u"1", 2.0f},
        {hp, 1, u"1", 2.0f}, {hp, 1, u"0.5", 1.0f},      {0.5f * hp, 0, u"0", 0.0f},
    };
    // Traced with a push of 2: full health gives 0. At 0.9 * HP the car has lost 0.1, times
    // DeformMult 3 is 0.3, so the push is 0.6. At 0.5 * HP the 1.5 is held at 1, giving the full
    // 2. A wreck shows the full 2 at any health, and "Deform" scales the result: 0.5 halves it to
    // 1 and 0 removes it.
    for (const auto& c : cases)
    {
        krCarInternals::Condition(car).health = c.health;
        krCarInternals::Condition(car).wreck = c.wreck;
        SetSwitch(u"Deform", c.deform);
        car.PrepareModelForViewer(OverlayPass());
        EXPECT_NEAR(car.Looks().ShownDents()[0].push[1], c.push, 1e-5f) << &c - cases;
        // The car's own dents stay as they are.
        EXPECT_EQ(car.Looks().Dents()[0].push[1], 2.0f);
    }
    // With one dent set, DeformCount passes 1 to the shader.
    EXPECT_EQ(ShaderParamValue(car.Model()->GetParams(), u"DeformCount"), std::vector<float>{1.0f});

    // With "Deform" 0 the dent lines still show the whole push.
    SetSwitch(u"ShowDeform", u"1");
    ASSERT_EQ(DrawnLines(car, OverlayPass()), 1u);
    const RecordingLines::Line& line = video->lines[0];
    EXPECT_NEAR(line.to.y - line.from.y, 2.0f, 1e-4f);

    // Without a maximum health: no dents, no wobble, nothing that is not a number.
    krCarInternals::Fields(car).settings->HP = 0.0f;
    krCarInternals::Condition(car).wreck = 1;
    car.PrepareModelForViewer(OverlayPass());
    EXPECT_EQ(car.Looks().ShownDents()[0].push[1], 0.0f);
    krStepData still{0.0f, 0.0f, 1};
    car.OnPostUpdate(still);
    // Each value of each node matrix is checked, so one NaN or infinity anywhere fails the test.
    for (const krMatrix34& node : krCarInternals::Fields(car).nodeMatrices)
        for (const auto& row : node.m)
            for (float value : row)
                EXPECT_TRUE(std::isfinite(value));
}

TEST_F(CarRender, TheViewersFlagsReachTheNodesAndAFreePartBeyondTheListIsHidden)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    krDamageObjectState& bumper = krCarInternals::Fields(car).damageObjects[0];
    krCarInternals::Fields(car).aliveTime = 10.0f;
    bumper.Break(car, 0);
    ASSERT_TRUE(bumper.IsFlying());
    ASSERT_NE(bumper.subMesh, nullptr);
    // Sub-mesh 0 stands for the body and must differ from the bumper's, so the two flags below can
    // be told apart.
    krSubMesh* body = &krCarInternals::Fields(car).chassisMesh->GetSubMeshes()[0];
    ASSERT_NE(body, bumper.subMesh);
    const struct
    {
        std::vector<uint32_t> flags;
        bool body;
        bool part;
    } cases[] = {{{1}, true, false}, {{0, 1}, false, true}, {{1, 0}, true, false}, {{}, true, false}};
    // Flag 0 governs the body and flag 1 the free bumper. {1} and {1, 0} show the body only, and
    // {0, 1} shows the bumper only. With an empty list the body stays enabled, while the bumper,
    // beyond the list, is disabled.
    for (const auto& c : cases)
    {
        krRenderContext render;
        render.subItems = c.flags;
        car.PrepareModelForViewer(render);
        EXPECT_EQ(body->enabled, c.body) << &c - cases;
        EXPECT_EQ(bumper.subMesh->enabled, c.part) << &c - cases;
    }

    // A weapon's show objects are hidden; a damage object without a box is not drawn.
    krSubMesh* other = &krCarInternals::Fields(car).chassisMesh->GetSubMeshes()[1];
    krCarInternals::Fields(car).settings->Weapons.resize(2);
    krCarInternals::Fields(car).settings->Weapons[0].ShowObject = krString(u"Gun");
    // Weapon 0 names "Gun" and its list holds the body. Weapon 1 has no show object, so the
    // sub-mesh in its list, shown beforehand, stays shown.
    krCarInternals::Fields(car).weaponShowLists = {{body}, {other}};
    other->hidden = false;
    krRenderContext render;
    render.subItems = {1};
    car.PrepareModelForViewer(render);
    EXPECT_TRUE(body->hidden);
    EXPECT_FALSE(other->hidden);
    const auto unplaced = rig->Build();
    unplaced->PrepareModelForViewer(render);
    EXPECT_FALSE(unplaced->DamageObjects()[0].subMesh->enabled);
}

TEST_F(CarRender, TheOverlaysDrawOnlyInTheirPassForPlayersCars)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    SetSwitch(u"ShowLines", u"1");
    const size_t lines = DrawnLines(car, OverlayPass());
    // The box with its twelve edges, four lines per wheel, the bumper's box.
    EXPECT_EQ(lines, 1 + 12 * 3 + 4 * car.Wheels().size() + 12);
    // One of each wheel's four lines is cyan, and the twelve magenta lines are the only ones of
    // that colour.
    EXPECT_EQ(Count(video->lines, krColor::Cyan), car.Wheels().size());
    EXPECT_EQ(Count(video->lines, krColor::Magenta), 12u);

    krRenderContext otherPass = OverlayPass();
    otherPass.pass = 27;
    krRenderContext otherStyle = OverlayPass();
    otherStyle.style = 1;
    // Pass 27 or style 1 draws nothing, and neither does the right pass once the car is an AI car.
    EXPECT_EQ(DrawnLines(car, otherPass), 0u);
    EXPECT_EQ(DrawnLines(car, otherStyle), 0u);
    krCarInternals::Inputs(car).aiHandling = 1;
    EXPECT_EQ(DrawnLines(car, OverlayPass()), 0u);
}

TEST_F(CarRender, TheReadoutAndLabelsSayWhatTheyShow)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    krCarInternals::Fields(car).forwardSpeed = 100.0f;
    krCarInternals::Inputs(car).controls.Gear = 3;
    const std::vector<krCarDebugText> readout = CarReadoutTexts(car);
    // Four general lines, then seven starting with RPM0, then one per wheel, so readout[11], right
    // after 4 + 7, is wheel 0.
    ASSERT_EQ(readout.size(), 4 + 7 + car.Wheels().size());
    EXPECT_EQ(readout[0].text.View(), u"Speed = 27.00KM/h");
    EXPECT_EQ(readout[1].text.View(), u"HP = 1000.00");
    EXPECT_TRUE(readout[2].text.StartsWithW(u"RPM = "));
    EXPECT_EQ(readout[3].text.View(), u"Gear = 3");
    EXPECT_TRUE(readout[4].text.StartsWithW(u"RPM0 = "));
    EXPECT_EQ(readout[11].text.View(),
              u"WheelT0 = " +
                  std::u16string(krString::Format(u"%.2f", double(car.Wheels()[0].compression)).View()));
    const float ys[] = {12.0f, 32.0f, 52.0f, 72.0f, 92.0f};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(readout[i].position[1], ys[i]);
    EXPECT_EQ(readout[11].position[1], 232.0f);
    EXPECT_EQ(readout[0].position[0], 12.0f);

    krCamera camera;
    // With no label switch set there are no labels at all.
    EXPECT_TRUE(CarLabelTexts(car, camera).empty());
    SetSwitch(u"ShowHP", u"1");
    SetSwitch(u"ShowVelocity", u"1");
    krCarInternals::Condition(car).invulnerable = 1;
    const std::vector<krCarDebugText> labels = CarLabelTexts(car, camera);
    ASSERT_EQ(labels.size(), 2u);
    // The label shows HP without decimals, unlike the readout's 1000.00. An invulnerable car's HP
    // label has red 1 and green 0.
    EXPECT_EQ(labels[0].text.View(), u"HP: 1000");
    EXPECT_EQ(labels[0].colour.r, 1.0f);
    EXPECT_EQ(labels[0].colour.g, 0.0f);
    EXPECT_EQ(labels[1].text.View(), u"Velocity: 0");
}

TEST_F(CarRender, TheTrunkAndThePathDrawWhatIsNearTheView)
{
    krNewCar& car = rig->AddCar(kRenderAt);
    auto* data = new krTriMeshData();
    data->GetVertices() = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    data->GetIndices() = {{{0, 1, 2}}, {{0, 2, 3}}};
    data->Build();
    krCarInternals::Fields(car).trunkGeometry = std::make_unique<krTriMeshGeometry>(data);
    --data->referenceCount;
    krCarInternals::Fields(car).hasTrunk = 1;
    SetSwitch(u"ShowTrunk", u"1");
    krCamera all;
    krCamera none;
    for (int i = 0; i < 6; ++i)
    {
        all.planes[i].normal = none.planes[i].normal = krVertex::UnitY;
        all.planes[i].distance = -1e9f;
        none.planes[i].distance = 1e9f;
    }
    krRenderContext render = OverlayPass();
    render.camera = &all;
    krSendMessage<krRender>(car, render);
    ASSERT_EQ(video->meshes.size(), 1u);
    EXPECT_EQ(video->meshes[0].indices.size(), 12u);
    EXPECT_EQ(video->meshes[0].code, 2);
    render.camera = &none;
    krSendMessage<krRender>(car, render);
    // The mesh record is not cleared between renders, so a size still of 1 means the camera that
    // sees nothing drew no trunk.
    EXPECT_EQ(video->meshes.size(), 1u);
    SetSwitch(u"ShowTrunk", u"0");

    // A line of six nodes offers one pair; the nearest leads to node 3.
    std::vector<krNetNode> nodes(6);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        // Nodes stand 10 apart along x from 0, so node 3 is at x = 30.
        nodes[i].Position = {float(i) * 10.0f, 0.0f, 0.0f, 0.0f};
        nodes[i].Enabled = true;
    }
    auto track = std::make_shared<krCarTrackLines>(1);
    for (const krNetNode& node : nodes)
        (*track)[0].push_back(&node);
    krCarInternals::Race(car).offRouteTrack = track;
    SetSwitch(u"ShowPath", u"1");
    DrawnLines(car, OverlayPass());
    // One white, one blue and one red line are drawn. The loop below picks the line with blue 1
    // and green 0 and checks that it ends at node 3.
    EXPECT_EQ(Count(video->lines, krColor::White), 1u);
    ASSERT_EQ(Count(video->lines, krColor::Blue), 1u);
    EXPECT_EQ(Count(video->lines, krColor::Red), 1u);
    for (const RecordingLines::Line& line : video->lines)
        if (line.colour.b == 1.0f && line.colour.g == 0.0f)
        {
            EXPECT_EQ(line.to.x, 30.0f);
        }
}
