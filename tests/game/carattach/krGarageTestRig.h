#pragma once
// What the garage tests share: the recording video device in the engine with
// keys the test holds, car and character files in memory, the game the
// garages are made for (with a player camera and a directory of the mission's
// trigger targets, which a test may end first), and a script host with the
// garage type.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/carattach/krLuaGarage.h"
#include "game/carattach/krLuaGarageScript.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krTriggerTargetDirectory.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krHeldKeysInput.h"
#include "tools/skeleton/SkeletonFixtures.h"

#include <optional>
#include <string>
#include <utility>

class GarageRunningGame : public krNoRunningGame
{
public:
    krEntityCamera* GetPlayerCamera(int32_t slot) const override { return slot == 0 ? camera : nullptr; }
    krShaderParams* GetWorldParams() const override { return worldParams; }
    krTargetDirectory* GetTargetDirectory() const override { return targets.get(); }

    krEntityCamera* camera = nullptr;
    krShaderParams* worldParams = nullptr;
    std::unique_ptr<krTriggerTargetDirectory> targets = std::make_unique<krTriggerTargetDirectory>();
};

struct GarageNode
{
    std::string name;
    krVertex position;
    // The node's own box.
    krVertex half{0.5f, 0.5f, 0.5f, 0.0f};
};

// A car model of boxes: one geometry per node.
inline meshfile::MeshLayout GarageCarModel(const std::vector<GarageNode>& nodes)
{
    meshfile::MeshLayout layout = meshfile::BoxMesh({1.0f, 1.0f, 1.0f}, "Car.KRS");
    const meshfile::Geometry box = layout.geometries[0];
    layout.geometries.clear();
    layout.subMeshes.clear();
    for (const GarageNode& node : nodes)
    {
        meshfile::Geometry geometry = box;
        geometry.halfExtents = node.half;
        layout.geometries.push_back(geometry);
        meshfile::SubMesh sub;
        sub.name = node.name;
        sub.position = node.position;
        sub.geometry = int32_t(layout.geometries.size() - 1);
        layout.subMeshes.push_back(sub);
    }
    return layout;
}

class GarageTest : public ::testing::Test
{
protected:
    GarageTest() : savedHost_(std::exchange(scriptHost, &host))
    {
        auto device = std::make_unique<MeshTestVideo>();
        video = device.get();
        krEngine::Global().Init(std::move(device), nullptr, &keys);
        game.camera = &camera;
        game.worldParams = &worldParams;
        RegisterGarageScriptType(host.GetState(), game);
        krVariables.Set(krString(u"GarageCamRotateSpeed"), krString());
        krVariables.Set(krString(u"CharacterScale"), krString());
    }
    ~GarageTest() override
    {
        // Garages the scripts still hold end before the device.
        host.RunUtf8(0, "for k, v in pairs(_G) do if type(v) == 'userdata' then _G[k] = nil end end "
                        "collectgarbage('collect')");
        krEngine::Global().ReleaseDevices();
        krEngine::Global().Init(nullptr, nullptr, nullptr);
        scriptHost = savedHost_;
    }

    // "Vehicles\<car>\Skins.xml" when skins is given, and the chassis model.
    void PutCar(const std::u16string& car, std::optional<std::string> skins,
                const std::vector<GarageNode>& nodes = {{"Body", {}, {1.0f, 0.6f, 2.25f, 0.0f}}})
    {
        const std::u16string folder = u"Vehicles\\" + car + u"\\";
        if (skins) files.Put(folder + u"Skins.xml", *skins);
        files.PutMesh(folder + u"Chassis1.KRM", meshfile::WriteMesh(GarageCarModel(nodes)));
    }

    // "<folder>\Body.KRSK" with a root bone whose head is at y rootY, and
    // "<folder>\Body.KRM", a box of half height 0.9.
    void PutCharacter(const std::u16string& folder, float rootY)
    {
        skeleton::SkeletonLayout layout = skeleton::TreeSkeleton(3);
        layout.bones[0].children[0].head.y = rootY;
        files.PutMesh(folder + u"\\Body.KRSK", skeleton::WriteSkeleton(layout));
        files.PutMesh(folder + u"\\Body.KRM", meshfile::WriteMesh(meshfile::BoxMesh({0.4f, 0.9f, 0.3f}, "Body.KRS")));
        files.PutMesh(folder + u"\\Walk.KRA",
                      skeleton::WriteAnimation(skeleton::SwingAnimation(layout, 4, false, 0.5f)));
    }

    krTriggerTarget* Target(const char16_t* name, const krVertex& position = {})
    {
        auto* target = rig.Add<krTriggerTarget>();
        target->EnterGame(&game);
        target->name = krString(name);
        target->position = position;
        return target;
    }

    // The garage of the script global of that name.
    krLuaGarage* Global(const char* name)
    {
        lua_getglobal(host.GetState(), name);
        krLuaGarage* garage = ToLuaGarage(host.GetState(), -1);
        lua_pop(host.GetState(), 1);
        return garage;
    }

    // Files first: everything else ends before they are unmounted.
    MeshTestFiles files;
    HeldKeysInput keys;
    MeshTestVideo* video = nullptr;
    GarageRunningGame game;
    krEntityCamera camera{nullptr};
    krShaderParams worldParams;
    krLuaHost host{size_t(8) << 20};
    MissionRig rig;

private:
    krLuaHost* savedHost_;
};
