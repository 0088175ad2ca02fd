#pragma once
// Race drivers on the real physics: a game with a generated flat level whose
// AI net is a ring, and the car-data writer's test car built at the world's
// scale, so that the drivers' speeds (units a second) are reachable. The
// game's world steps as the game layer steps it; the generator is seeded.
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameContext.h"
#include "game/root/context/krGameLayerAccess.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/krWorldStepper.h"
#include "game/roadnets/krCarNet.h"
#include "tests/game/car/krCarTestRig.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

// The world's units are a twentieth of the test car's metres.
inline constexpr float kWorldScale = 20.0f;

// The test car set up to race: its wheels' friction values are forces (the
// contacts use them as limits, not as coefficients), given here for its own
// metres and gravity (1500 kg, 3.7 kN on each wheel): rolling 200 N, side
// 1000 N, brakes 3 kN; at full throttle the wheels keep 0.8 of their side
// grip; and its mass centre 0.5 m lower, so that the race AI's tenfold side
// grip does not roll it over.
inline carfile::Car RacingTestCar()
{
    carfile::Car car = TestCar();
    std::vector<flatxml::Element>& elements = car.files["PC.XML"].elements;
    for (size_t i = 0; i < elements.size(); ++i)
    {
        flatxml::Element& element = elements[i];
        for (auto& [name, value] : element.attributes)
            if (element.name == "Friction")
                value = name == "Roll" ? "200" : "1000";
            else if (element.name == "Brake" && name == "Force")
                value = "3000";
            else if (element.name == "Chassis" && name == "CenterOfMassY")
                value = "0.5";
        if (element.name == "Friction")
            elements.insert(elements.begin() + std::ptrdiff_t(++i), {"Slip", {{"Accel", "0.8"}}});
    }
    return car;
}

// The racing test car with every length times scale: its model's boxes and
// places, the suspension's travel, the mass centre and the steering's speeds.
// The forces (its friction values, and through the torque scalar, which
// divides by the wheel radius, the drive) grow with the scale too, so that
// its accelerations stay the same in g under the world's gravity. Its mass
// stays.
inline carfile::Car ScaledTestCar(float scale)
{
    carfile::Car car = RacingTestCar();
    const auto scaled = [scale](meshfile::MeshLayout layout)
    {
        const auto times = [scale](krVertex& v) { v = {v.x * scale, v.y * scale, v.z * scale, v.w}; };
        for (meshfile::Geometry& geometry : layout.geometries)
        {
            times(geometry.centre);
            times(geometry.halfExtents);
        }
        for (meshfile::SubMesh& sub : layout.subMeshes)
            times(sub.position);
        for (meshfile::Helper& helper : layout.helpers)
        {
            times(helper.first);
            times(helper.second);
        }
        return carfile::MeshBytes(layout);
    };
    const std::string shader = "Shaders\\Utils\\krLine.KRS";
    car.archived["Vehicles\\Test\\Chassis1.KRM"] = scaled(carfile::ChassisModel(shader));
    car.archived["Vehicles\\Test\\Chassis1_LOD.KRM"] = scaled(carfile::LodModel(shader));
    const auto factor = [scale](const flatxml::Element& element, const std::string& name)
    {
        const auto is = [&](const char* kind, std::initializer_list<const char*> names)
        {
            if (element.name != kind) return false;
            for (const char* one : names)
                if (name == one) return true;
            return false;
        };
        if (is("Wheels", {"Min", "Max", "Center"}) || is("Steering", {"Vel0", "Vel1"}) ||
            is("Chassis", {"CenterOfMassY"}) || is("Friction", {"Roll", "Side"}) || is("Brake", {"Force"}))
            return scale;
        return is("Engine", {"TorqueScalar"}) ? scale * scale : 1.0f;
    };
    for (flatxml::Element& element : car.files["PC.XML"].elements)
        for (auto& [name, value] : element.attributes)
            if (const float by = factor(element, name); by != 1.0f)
                value = std::to_string(std::stof(value) * by);
    return car;
}

// A ring of nodes on a circle about the origin, each linked to the next
// (counter-clockwise seen from above: from +x towards +z).
inline std::vector<krLevelCarNode> RingNodes(int32_t count, float radius)
{
    std::vector<krLevelCarNode> nodes;
    for (int32_t i = 0; i < count; ++i)
    {
        const float angle = float(i) * 6.2831853f / float(count);
        krLevelCarNode node;
        node.number = i;
        node.position = {radius * std::cos(angle), 0.0f, radius * std::sin(angle), 0.0f};
        node.track = 1;
        node.enabled = 1;
        node.links = {(i + 1) % count};
        nodes.push_back(node);
    }
    return nodes;
}

// The car put down upright at the point, facing along the direction (x and z).
inline void PlaceFacing(krNewCar& car, const krVertex& at, const krVertex& facing)
{
    // Its forward is its -z axis.
    const krVertex z = krVertex{-facing.x, 0.0f, -facing.z, 0.0f}.Normalized();
    const krVertex x = Cross(krVertex::UnitY, z);
    krMatrix33 rotation;
    for (int32_t row = 0; row < 3; ++row)
    {
        rotation.m[row][0] = (&x.x)[row];
        rotation.m[row][1] = (&krVertex::UnitY.x)[row];
        rotation.m[row][2] = (&z.x)[row];
    }
    car.PlaceAt(krMatrix34::FromRotation(rotation, at));
}

// A game of its own running the level, with the car's files in front of every
// mount. gravity: "WorldGravity" while
// it lives, when given.
class LevelGame
{
public:
    LevelGame(const krLevelData& level, const carfile::Car& car, const char16_t* gravity = nullptr)
    {
        if (gravity) krVariables.Set(krString(u"WorldGravity"), krString(gravity));
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(level).bytes;
        cars_.files.Put(u"Maps\\Level.KRW", std::string(bytes.begin(), bytes.end()));
        cars_.PutCar(car);
        engine_.Init(nullptr, nullptr, nullptr);
        context_.CreateNetSessions();
        context_.gameLayer = std::make_unique<krGameLayer>(&context_, krString(u"Maps\\Level.KRW"),
                                                           krString(u"Scripts\\Level.krScript"), true);
        context_.gameLayer->LoadStep();
        game_ = MakeContextRunningGame(context_);
    }
    ~LevelGame() { context_.gameLayer.reset(); }
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    // A car of the test car's files standing at the point, facing along the
    // direction (x and z).
    krNewCar* AddCar(const krVertex& at, const krVertex& facing)
    {
        krNewCar* car = AddCar();
        PlaceFacing(*car, at, facing);
        return car;
    }
    // One left where it was made.
    krNewCar* AddCar()
    {
        auto carOwned = std::make_unique<krNewCar>(Game(), krString(u"Test"), 0, krString(u"PC.XML"),
                                                   std::vector<int32_t>{});
        auto* car = carOwned.get();
        GetScene()->AddEntity(std::move(carOwned));
        return car;
    }
    void Step()
    {
        krWorldScene& world = *context_.gameLayer->World;
        world.Advance(world.GetStepLength());
    }
    krNetScene* GetScene() { return context_.GetScene(); }
    krCarNet& Net() const { return *context_.gameLayer->LevelNets->CarNet; }
    krGameOptions& Options() { return context_.gameOptions; }
    krRunningGame& Game() { return *game_; }

private:
    CarRig cars_;
    krEngine engine_;
    krGameContext context_{engine_};
    std::unique_ptr<krRunningGame> game_;
};

// The ground (half size 4000) with a ring as the AI's net, and the racing
// test car at the world's scale; the generator seeded first.
inline krLevelData RingLevel(int32_t ringNodes, float ringRadius, uint32_t seed)
{
    SeedRandom(seed);
    krLevelData level = levelfile::GroundLevel(4000.0f);
    level.aiNet = RingNodes(ringNodes, ringRadius);
    level.trafficNet = level.aiNet;
    return level;
}

class RaceTrack : public LevelGame
{
public:
    RaceTrack(int32_t ringNodes, float ringRadius, uint32_t seed = 1)
        : LevelGame(RingLevel(ringNodes, ringRadius, seed), ScaledTestCar(kWorldScale))
    {
    }
};
