// The node set-up of a new car's model: which transform each sub-mesh follows,
// the boost sub-meshes, the damage objects' sub-meshes, the low-detail pairs
// and the weapons' show lists.
#include "engine/mesh/krMesh.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarTestRig.h"

#include <gtest/gtest.h>

namespace
{
// Each test writes a settings file and a box-mesh chassis, and sometimes a low-detail model,
// through NodesRig::Build. Build stores them under the "Nodes" vehicle and builds the car through
// CarRig. The tests then check the sub-meshes of chassisMesh and lodMesh and the node lists kept
// in krCarInternals::Fields. SubMeshNamed reports a missing sub-mesh as a test failure and hands
// back a shared empty one so the test can go on. Expected instance indices follow one numbering: 0
// for sub-meshes no other node claims, 1 for the interior, then the wheels, the fake wheels and
// the damage objects in settings order.
struct Box
{
    std::string name;
    krVertex position;
};

// A chassis of these boxes (half extents 0.5) around a CAR box centred on the
// origin, so that nothing is moved by the binding.
std::string Model(const std::vector<Box>& boxes, bool withCarBox = true)
{
    // Passing withCarBox as false leaves out the CAR box, as the low-detail models below do.
    meshfile::MeshLayout layout = carfile::BoxParts("Car.KRS");
    if (withCarBox) carfile::AddBoxPart(layout, "CAR_Box", {}, {}, {1.0f, 1.0f, 2.0f, 0.0f});
    for (const Box& box : boxes)
        carfile::AddBoxPart(layout, box.name, box.position, {}, {0.5f, 0.5f, 0.5f, 0.0f});
    return carfile::MeshBytes(layout);
}

// Settings with a skin and the elements added to them.
carfile::SettingsFile Settings()
{
    carfile::SettingsFile file;
    // Every car here gets one damage model and a maximum health of 1000, so each test adds only
    // the elements it checks.
    file.Add("DamageModel", {{"Count", "1"}, {"HP", "1000"}});
    file.Add("Skin", {{"Name", "Plain"}});
    return file;
}

class NodesRig : public CarRig
{
public:
    // An empty lod writes no "Chassis1_LOD.KRM", and variations goes on to CarRig::Build as the
    // part variation selections.
    std::unique_ptr<krNewCar> Build(const carfile::SettingsFile& settings, const std::string& chassis,
                                    const std::string& lod = {}, const std::vector<int32_t>& variations = {})
    {
        files.Put(u"Vehicles\\Nodes\\PC.XML", settings.Text());
        files.Put(u"Vehicles\\Nodes\\Chassis1.KRM", chassis);
        if (!lod.empty()) files.Put(u"Vehicles\\Nodes\\Chassis1_LOD.KRM", lod);
        return CarRig::Build(u"Nodes", 0, variations);
    }
};

krSubMesh& SubMeshNamed(krMesh* mesh, const char16_t* name)
{
    // A null mesh counts as not found, so the lookup never dereferences it.
    krSubMesh* sub = mesh ? mesh->FindSubMesh(krString(name)) : nullptr;
    EXPECT_NE(sub, nullptr) << std::string(name, name + std::char_traits<char16_t>::length(name));
    // Returned for any missing sub-mesh so callers still get a reference; every failed lookup
    // shares it, so writes to it carry over.
    static krSubMesh none;
    return sub ? *sub : none;
}

bool IsBoost(const krNewCar& car, const krSubMesh& sub)
{
    return std::find(krCarInternals::Fields(car).boostNodes.begin(),
                     krCarInternals::Fields(car).boostNodes.end(),
                     &sub) != krCarInternals::Fields(car).boostNodes.end();
}

void ExpectAt(const krVertex& v, float x, float y, float z, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

// A part of two variations, each showing one sub-mesh.
void AddPart(carfile::SettingsFile& file, const std::string& first, const std::string& second)
{
    // The part is named "Look". Each of its two variations is named after its one sub-mesh and
    // shows only that sub-mesh, so selection 0 shows first and hides second.
    file.Add("Part", {{"Name", "Look"}});
    for (const std::string& node : {first, second})
    {
        file.Add("PartVariation", {{"Name", node}});
        file.Add("PartElement", {{"Ref", node}});
    }
}
} // namespace

TEST(CarModelNodes, EachPartFollowsItsNode)
{
    NodesRig rig;
    carfile::SettingsFile settings = Settings();
    for (const char* name : {"Wheel_1", "Wheel_2", "Wheel_3", "Wheel_4"})
        settings.Add("Wheel", {{"Name", name}});
    settings.Add("FakeWheel", {{"Name", "Fake_1"}, {"Ref", "0"}});
    settings.Add("FakeWheel", {{"Name", "Fake_2"}, {"Ref", "1"}});
    for (const char* name : {"Part_A", "Part_B", "Part_C"})
        settings.Add("DamageObject", {{"Name", name}});
    settings.Add("Deform", {{"WheelDeform", "0.25"}});
    std::vector<Box> boxes = {{"Hood", {}}, {"RealInterior", {}}};
    for (const char* name : {"Wheel_1", "Wheel_2", "Wheel_3", "Wheel_4", "Fake_1", "Fake_2"})
        boxes.push_back({name, {1.0f, 0.3f, 2.0f, 0.0f}});
    for (const char* name : {"Part_A", "Part_B", "Part_C"})
        boxes.push_back({name, {}});
    const auto car = rig.Build(settings, Model(boxes));
    krMesh* mesh = krCarInternals::Fields(*car).chassisMesh;
    // Hood takes the unclaimed 0 and the interior 1. The four wheels take 2 to 5, the fake wheels
    // 6 and 7, and the damage objects 8 to 10 in settings order.
    const std::pair<const char16_t*, int32_t> nodes[] = {
        {u"Hood", 0},   {u"RealInterior", 1}, {u"Wheel_1", 2}, {u"Wheel_4", 5},
        {u"Fake_1", 6}, {u"Fake_2", 7},       {u"Part_A", 8},  {u"Part_C", 10}};
    for (const auto& [name, node] : nodes)
        EXPECT_EQ(SubMeshNamed(mesh, name).instanceIndex, node);
    // Moving parts sit at their node's origin; wheels take the wheel deform.
    const krSubMesh& wheel = SubMeshNamed(mesh, u"Wheel_2");
    // Wheel_2 was placed at (1, 0.3, 2) in the model but ends at its node's origin with no
    // rotation.
    ExpectAt(wheel.position, 0.0f, 0.0f, 0.0f, "wheel");
    EXPECT_EQ(wheel.rotation.w, 1.0f);
    EXPECT_EQ(wheel.deform, 0.25f);
    ExpectAt(SubMeshNamed(mesh, u"Fake_2").position, 0.0f, 0.0f, 0.0f, "fake wheel");
    // A sub-mesh that is no wheel keeps the full deform of 1; only wheels take WheelDeform 0.25.
    EXPECT_EQ(SubMeshNamed(mesh, u"Hood").deform, 1.0f);
    EXPECT_EQ(car->DamageObjects()[1].subMesh, &SubMeshNamed(mesh, u"Part_B"));
}

TEST(CarModelNodes, NamesArePrefixesWithoutRegardToCase)
{
    NodesRig rig;
    carfile::SettingsFile settings = Settings();
    settings.Add("Wheel", {{"Name", "Wheel_1"}});
    settings.Add("Wheel", {{"Name", "Wheel_10"}});
    settings.Add("DamageObject", {{"Name", "Wheel_1_Door"}});
    settings.Add("Deform", {{"WheelDeform", "0.25"}});
    AddPart(settings, "Boost_Shown", "Boost_Hidden");
    const auto car = rig.Build(settings, Model({{"Boost_Flame", {}},
                                                {"boostpipe", {}},
                                                {"RealInterior", {}},
                                                {"RealBoost", {}},
                                                {"Wheel_10_Rim", {}},
                                                {"Wheel_1_Door", {}},
                                                {"Boost_Shown", {}},
                                                {"Boost_Hidden", {}}}));
    krMesh* mesh = krCarInternals::Fields(*car).chassisMesh;
    // "Boost_Flame" and "boostpipe" are both boost nodes whatever their case, and Boost_Flame
    // stays on the unclaimed node 0.
    EXPECT_TRUE(IsBoost(*car, SubMeshNamed(mesh, u"Boost_Flame")));
    EXPECT_EQ(SubMeshNamed(mesh, u"Boost_Flame").instanceIndex, 0);
    EXPECT_TRUE(IsBoost(*car, SubMeshNamed(mesh, u"boostpipe")));
    // "RealBoost" goes to the interior's node 1, as "RealInterior" does, and is not taken as a
    // boost node.
    EXPECT_EQ(SubMeshNamed(mesh, u"RealBoost").instanceIndex, 1);
    EXPECT_FALSE(IsBoost(*car, SubMeshNamed(mesh, u"RealBoost")));
    EXPECT_EQ(SubMeshNamed(mesh, u"RealInterior").instanceIndex, 1);
    // The first wheel whose name begins the sub-mesh's wins.
    EXPECT_EQ(SubMeshNamed(mesh, u"Wheel_10_Rim").instanceIndex, 2);
    // A wheel's and a damage object's: the damage object's node, the wheel's deform.
    const krSubMesh& door = SubMeshNamed(mesh, u"Wheel_1_Door");
    // Wheel_1 is listed before Wheel_10 and "Wheel_1" begins "Wheel_10_Rim", so the rim takes node
    // 2, not 3. With two wheels on 2 and 3, the only damage object gets 4.
    EXPECT_EQ(door.instanceIndex, 4);
    EXPECT_EQ(door.deform, 0.25f);
    EXPECT_EQ(car->DamageObjects()[0].subMesh, &door);
    // A sub-mesh hidden by the part variations is skipped entirely.
    EXPECT_TRUE(IsBoost(*car, SubMeshNamed(mesh, u"Boost_Shown")));
    // Boost_Hidden is left out of the boost list although its name begins with "Boost".
    EXPECT_TRUE(SubMeshNamed(mesh, u"Boost_Hidden").hidden);
    EXPECT_FALSE(IsBoost(*car, SubMeshNamed(mesh, u"Boost_Hidden")));
}

TEST(CarModelNodes, ADamageObjectsSubMeshesArePlacedFromItsPivot)
{
    NodesRig rig;
    carfile::SettingsFile settings = Settings();
    settings.Add("DamageObject", {{"Name", "Door_L"}});
    const auto car = rig.Build(settings, Model({{"Door_L", {1.2f, 0.7f, -2.5f, 0.0f}},
                                                {"Door_L_Handle", {1.0f, 0.5f, -2.0f, 0.0f}}}));
    // Both sub-meshes begin with "Door_L", and the pivot is the handle's position, not that of the
    // sub-mesh named exactly "Door_L".
    ExpectAt(car->Settings()->DamageObjects[0].Position, 1.0f, 0.5f, -2.0f, "pivot");
    // Each sub-mesh is moved by minus the pivot: (1.2, 0.7, -2.5) - (1.0, 0.5, -2.0) = (0.2, 0.2,
    // -0.5), and the handle lands on 0.
    ExpectAt(SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Door_L").position, 0.2f, 0.2f, -0.5f,
             "door");
    ExpectAt(SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Door_L_Handle").position, 0.0f, 0.0f,
             0.0f, "handle");
    // The settings have no wheels, so the damage object's node is 2, straight after the body's 0
    // and the interior's 1.
    EXPECT_EQ(SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Door_L").instanceIndex, 2);
    EXPECT_EQ(car->DamageObjects()[0].subMesh,
              &SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Door_L_Handle"));
}

TEST(CarModelNodes, TheLowDetailModelIsPairedAndAligned)
{
    NodesRig rig;
    carfile::SettingsFile settings = Settings();
    AddPart(settings, "Wheel_2", "Wheel_3");
    const std::string chassis = Model({{"Chassis", {0.0f, 0.5f, 0.0f, 0.0f}},
                                       {"Wheel_1", {1.0f, 0.3f, 2.0f, 0.0f}},
                                       {"Wheel_2", {-1.0f, 0.3f, 2.0f, 0.0f}},
                                       {"Wheel_3", {1.0f, 0.3f, -2.0f, 0.0f}},
                                       {"Wheel_4", {-1.0f, 0.3f, -2.0f, 0.0f}}});
    // No "Wheel_3" in the low-detail model.
    const std::string lod = Model({{"Chassis", {0.0f, 0.3f, 0.0f, 0.0f}},
                                   {"Wheel_1", {1.0f, 0.3f, 2.0f, 0.0f}},
                                   {"Wheel_2", {-1.0f, 0.3f, 2.0f, 0.0f}},
                                   {"Wheel_4", {-1.0f, 0.3f, -2.0f, 0.0f}},
                                   {"Character", {0.0f, 1.0f, -0.5f, 0.0f}}},
                                  false);
    // Variation 0 shows "Wheel_2" and hides "Wheel_3"; selection 1 swaps them.
    auto car = rig.Build(settings, chassis, lod, {1});
    krMesh* low = krCarInternals::Fields(*car).lodMesh.get();
    ASSERT_NE(low, nullptr);
    // The two models share four names, Chassis, Wheel_1, Wheel_2 and Wheel_4, which matches the
    // four pairs; Chassis comes first.
    ASSERT_EQ(krCarInternals::Fields(*car).lodPairs.size(), 4u);
    EXPECT_EQ(krCarInternals::Fields(*car).lodPairs[0],
              krCarLodPair(&SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Chassis"),
                           &SubMeshNamed(low, u"Chassis")));
    // The low model is shifted to line up the two chassis. Its Chassis goes from 0.3 to 0.5, and
    // the same 0.2 takes the character from 1.0 to 1.2.
    ExpectAt(SubMeshNamed(low, u"Chassis").position, 0.0f, 0.5f, 0.0f, "low chassis");
    ExpectAt(SubMeshNamed(low, u"Character").position, 0.0f, 1.2f, -0.5f, "character");
    EXPECT_EQ(krCarInternals::Fields(*car).lodCharacter, &SubMeshNamed(low, u"Character"));
    EXPECT_TRUE(krCarInternals::Fields(*car).lodCharacter->hidden);
    EXPECT_EQ(SubMeshNamed(low, u"Wheel_1").instanceIndex, 1);
    EXPECT_EQ(SubMeshNamed(low, u"Wheel_4").instanceIndex, 4);
    // As in the full model, a low-detail wheel is set to its node's origin.
    ExpectAt(SubMeshNamed(low, u"Wheel_4").position, 0.0f, 0.0f, 0.0f, "low wheel");
    EXPECT_TRUE(SubMeshNamed(low, u"Wheel_1").hidden);
    // The chassis's hidden "Wheel_2" shows again, as the classification left it.
    const krSubMesh& shown = SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Wheel_2");
    EXPECT_FALSE(shown.hidden);
    EXPECT_EQ(shown.instanceIndex, 0);
    ExpectAt(shown.position, -1.0f, 0.3f, 2.0f, "shown wheel");
    // Without a low-detail pair "Wheel_3" keeps its flag.
    EXPECT_FALSE(SubMeshNamed(krCarInternals::Fields(*car).chassisMesh, u"Wheel_3").hidden);

    // Without a low-detail "Chassis" the character keeps its place. (Meshes of
    // one file share what was read while one lives.)
    car.reset();
    NodesRig second;
    const auto other =
        second.Build(Settings(), chassis, Model({{"Character", {0.0f, 1.0f, -0.5f, 0.0f}}}, false));
    // With no low-detail "Chassis" the character stays at its written (0, 1, -0.5), and no pairs
    // are made.
    ExpectAt(krCarInternals::Fields(*other).lodCharacter->position, 0.0f, 1.0f, -0.5f, "unmoved character");
    EXPECT_TRUE(krCarInternals::Fields(*other).lodPairs.empty());
}

TEST(CarModelNodes, WeaponsShowTheirSubMeshes)
{
    NodesRig rig;
    carfile::SettingsFile settings = Settings();
    settings.Add("Weapon", {{"ShowObject", "Gun"}});
    settings.Add("Weapon", {});
    AddPart(settings, "Shield", "Gun");
    // The first weapon names "Gun" and the second has no show object. The model holds two
    // sub-meshes named "Gun", and AddPart's selection 0 shows "Shield" and hides "Gun".
    const auto car = rig.Build(settings, Model({{"Gun", {}}, {"Gun", {}}, {"Shield", {}}}));
    ASSERT_EQ(krCarInternals::Fields(*car).weaponShowLists.size(), 2u);
    // Both guns, the one the part variation hid too.
    EXPECT_EQ(krCarInternals::Fields(*car).weaponShowLists[0].size(), 2u);
    EXPECT_TRUE(krCarInternals::Fields(*car).weaponShowLists[0][0]->hidden);
    // A weapon without ShowObject still gets a list, an empty one, so there is one list per
    // weapon.
    EXPECT_TRUE(krCarInternals::Fields(*car).weaponShowLists[1].empty());
}
