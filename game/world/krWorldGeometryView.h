#pragma once
// The debug view of the level's static collision and its statistics: shaded
// faces (command showcollisionfaces, which also prints the statistics) and a
// white wireframe (command showcollision), drawn in the fourth pre-alpha pass
// of the player views, optionally only for one quad-tree depth
// ("ShowDepthLevel"). The switches are program-wide and start off.
//
// The view reads the level through a collector that the world geometry of the
// loaded level installs: it lists one record per node object in node-table
// order, fresh on every use. The scratch arrays keep their capacity, so steady
// frames allocate nothing. Main thread only.
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "game/world/krWorldGeometryData.h"

#include <cstdint>
#include <functional>
#include <vector>

class krCamera;
class krLuaHost;
class krVideo;
class krWorldObjectBase;
struct krRenderContext;

using krCollisionCollector = std::function<void(std::vector<krWorldGeometryObject>& objects)>;

class krWorldGeometryView
{
public:
    static constexpr int32_t kPass = 3;
    static constexpr int32_t kDepthLevels = 16;

    // The current level's collector; empty when no level is loaded.
    static void SetCollector(krCollisionCollector collector);
    // Every construction of the world geometry: showcollision, showcollisionfaces.
    static void RegisterCommands(krLuaHost& host);

    // The krRender handler's body; playerCamera tells whether the pass's
    // camera is that of a local player slot. Draws on the video device when
    // there is one.
    static void Render(const krRenderContext& render, bool playerCamera, krVideo* video);
    // Steps of the view: the positions (and colours or line indices, by
    // switch) of the triangles of the kept objects that the camera may see.
    static void Build(const krCamera& camera, const std::vector<krWorldGeometryObject>& objects,
                      int32_t depthLevel);
    static void Draw(krVideo& video);

    // The command bodies.
    static void ToggleWireframe();
    static void ToggleFaces();
    static void PrintStatistics(const std::vector<krWorldGeometryObject>& objects);

    static bool faces;
    static bool wireframe;
    static std::vector<krVertex> positions;
    static std::vector<krColor> colours;
    static std::vector<uint32_t> lineIndices;
};

// The record of a node object, from its collision geometry when it has one.
krWorldGeometryObject krCollisionRecordOf(const krWorldObjectBase& node);
