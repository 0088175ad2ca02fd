/*
 * Builds a racing scene that looks up every outside service through the rig. Its links lambdas
 * capture this, so the traffic net, car nets, camera, probe and world resolve to the rig's
 * members. The rig must therefore stay at one address for as long as the scene lives. Tests first
 * set groundY, ceilingY, wallAt, the nets and the markers, then call placement functions on scene.
 * AddNode renumbers the nodes after every insertion.
 */
#pragma once
// A racing scene for the placement and command tests: its probe ray sees a
// height field (ground at groundY(x, z), a ceiling at ceilingY, walls where
// wallAt says a horizontal ray stops), its car nets and its world scene with
// markers and bounds are the rig's own.
#include "game/camera/krCamera.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldScene.h"
#include "tests/game/world/vis/krVisTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

struct VisPlacementRig
{
    VisPlacementRig()
    {
        world.worldBounds[4] = world.worldBounds[5] = world.worldBounds[6] = 1000.0f;
        krRacingSceneLinks links;
        links.trafficNet = [this] { return nets[0].get(); };
        // The index goes straight into nets, so only 0 and 1 are valid.
        links.carNet = [this](int32_t which) { return nets[size_t(which)].get(); };
        links.playerCamera = [this]() -> const krCamera* { return camera.get(); };
        links.probe = [this](const krVertex& s, const krVertex& d, float length, krVisRayHit& hit)
        { return Cast(s, d, length, hit); };
        links.world = &world;
        scene = std::make_unique<krRacingScene>(nullptr, links);
    }

    bool Cast(const krVertex& start, const krVertex& direction, float length, krVisRayHit& hit) const
    {
        // A mostly downward ray hits the ground straight below at a distance of start.y minus the
        // ground height. For example, from y 10 over ground 0 with length 5, the distance is 10
        // and the cast misses.
        if (direction.y < -0.5f)
        {
            const float ground = groundY(start.x, start.z);
            hit = {{start.x, ground, start.z, 0.0f}, krVertex::UnitY, start.y - ground};
            return start.y >= ground && start.y - ground <= length;
        }
        // With the default infinite ceiling, the distance is infinite and an upward cast never
        // hits.
        if (direction.y > 0.5f)
        {
            hit = {{start.x, ceilingY, start.z, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, ceilingY - start.y};
            return ceilingY - start.y <= length;
        }
        // Sideways rays hit only when wallAt is set and reports a hit.
        return wallAt && wallAt(start, direction, length, hit);
    }

    void SetNet(size_t which, std::vector<krVertex> positions, std::vector<bool> track = {})
    {
        // An empty track marks every node in bounds; otherwise track needs an entry per position.
        nets[which] = MakeVisTrafficNet(positions);
        for (size_t i = 0; i < positions.size(); ++i)
            nets[which]->Nodes[i].InBounds = track.empty() || track[i];
    }

    void AddMarker(const char16_t* name, const krVertex& position)
    {
        world.markers.push_back({krString(name), position, position, krVertex::UnitZ});
    }

    krVisSampleNode& AddNode(const krVertex& position, float radius, uint8_t active)
    {
        scene->visNodes.push_back(std::make_unique<krVisSampleNode>());
        krVisSampleNode& node = *scene->visNodes.back();
        node.position = position;
        node.radius = radius;
        node.active = active;
        // The returned reference stays valid while the scene keeps the node in its unique_ptr,
        // even after renumbering.
        scene->RenumberVisNodes();
        return node;
    }

    size_t Count() const { return scene->visNodes.size(); }

    std::function<float(float x, float z)> groundY = [](float, float) { return 0.0f; };
    float ceilingY = std::numeric_limits<float>::infinity();
    std::function<bool(const krVertex&, const krVertex&, float, krVisRayHit&)> wallAt;
    std::unique_ptr<krCarNet> nets[2];
    std::unique_ptr<krCamera> camera;
    krWorldScene world{NoRunningGame(), nullptr, true};
    std::unique_ptr<krRacingScene> scene;
};
