#pragma once
// The game the traffic sees in tests, fuzz harnesses and benchmarks:
// a physics world with gravity and a space over a wide box, a traffic net
// made from positions and links, local player slots that each have a camera
// looking along a heading (a box of a view: 1 to 1500 ahead unless asked,
// 500 to each side and up and down) and, when given, a car; and whether this peer is a
// network client. Models for the traffic are boxes on empty meshes.
// Header-only.
#include "engine/mesh/krMesh.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krEntityCamera.h"
#include "game/traffic/krTrafficRecords.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <memory>
#include <utility>
#include <vector>

struct TrafficTestNode
{
    krVertex position;
    std::vector<int32_t> links;
};

inline std::unique_ptr<krCarNet> MakeTrafficTestNet(const std::vector<TrafficTestNode>& nodes)
{
    auto net = std::make_unique<krCarNet>(krBox{}, nullptr);
    net->Nodes.Resize(uint32_t(nodes.size()));
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        net->Nodes[uint32_t(i)].Position = nodes[i].position;
        for (int32_t link : nodes[i].links)
            net->Nodes[uint32_t(i)].Links.push_back(&net->Nodes[uint32_t(link)]);
    }
    return net;
}

// A model of one component on an empty mesh with a box of these half extents.
inline krTrafficModel TrafficTestModel(const krVertex& halfSize, float wheelCircumference = 0.0f)
{
    krTrafficModel model;
    model.parts.emplace_back().mesh = std::make_unique<krMesh>();
    model.halfSize = halfSize;
    model.wheelCircumference = wheelCircumference;
    return model;
}

inline std::vector<krTrafficModel> TrafficTestModels(const krVertex& halfSize = {2.0f, 1.5f, 5.0f},
                                                     float wheelCircumference = 0.0f)
{
    std::vector<krTrafficModel> models;
    models.push_back(TrafficTestModel(halfSize, wheelCircumference));
    return models;
}

class TrafficTestGame : public krNoRunningGame
{
public:
    explicit TrafficTestGame(const std::vector<TrafficTestNode>& trafficNet = {})
        : net(MakeTrafficTestNet(trafficNet))
    {
        const krVertex bounds[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {20000.0f, 0.0f, 20000.0f, 0.0f}};
        world.CreateSpace(bounds, 6);
        world.SetGravity({0.0f, -400.0f, 0.0f, 0.0f});
        nets.TrafficNet = net.get();
    }
    TrafficTestGame(const TrafficTestGame&) = delete;
    TrafficTestGame& operator=(const TrafficTestGame&) = delete;

    // A slot whose camera stands at eye looking along the unit horizontal
    // heading, seeing up to reach ahead; the slot's car is car (may be null).
    krEntityCamera& AddPlayer(const krVertex& eye, const krVertex& heading, krMessageReceiver* car = nullptr,
                              float reach = 1500.0f)
    {
        auto camera = std::make_unique<krEntityCamera>(nullptr);
        camera->position = eye;
        const krVertex side = Cross(krVertex::UnitY, heading);
        const auto plane = [&eye](const krVertex& normal, float reach) {
            return krFrustumPlane{normal, Dot(normal, eye) - reach, {}};
        };
        const auto back = [](const krVertex& v) { return krVertex{-v.x, -v.y, -v.z, 0.0f}; };
        camera->planes[0] = plane(heading, -1.0f);
        camera->planes[1] = plane(back(heading), reach);
        camera->planes[2] = plane(side, 500.0f);
        camera->planes[3] = plane(back(side), 500.0f);
        camera->planes[4] = plane(krVertex::UnitY, 500.0f);
        camera->planes[5] = plane(back(krVertex::UnitY), 500.0f);
        cameras.push_back(std::move(camera));
        cars.push_back(car);
        return *cameras.back();
    }

    int32_t GetPlayerSlotCount() const override { return int32_t(cameras.size()); }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < cameras.size() ? cameras[size_t(slot)].get() : nullptr;
    }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        return slot >= 0 && size_t(slot) < cars.size() ? cars[size_t(slot)] : nullptr;
    }
    krPhysicsWorld* GetPhysicsWorld() const override { return &world; }
    krLevelNets* GetLevelNets() const override { return &nets; }
    bool IsClient() const override { return client; }
    bool OwnsGame() const override { return !client; }

    // Declared first: the world outlives whatever the test makes in it.
    mutable krPhysicsWorld world;
    std::unique_ptr<krCarNet> net;
    mutable krLevelNets nets;
    std::vector<std::unique_ptr<krEntityCamera>> cameras;
    std::vector<krMessageReceiver*> cars;
    bool client = false;
};
