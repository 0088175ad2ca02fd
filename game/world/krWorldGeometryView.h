#pragma once
// The debug view of the level's static collision and its statistics: shaded
// faces (command showcollisionfaces, which also prints the statistics) and a
// white wireframe (command showcollision), drawn in the fourth pre-alpha pass
// of the player views, optionally only for one quad-tree depth
// ("ShowDepthLevel"). The switches are the game's (krDebugViewSwitches).
//
// The level's world geometry owns the view and enters it in its game's lookups
// while it lives. The view reads the level through a collector that lists one
// record per node object in node-table order, fresh on every use. The scratch
// arrays keep their capacity, so steady frames allocate nothing. Main thread
// only.
#include "engine/core/math/krColor.h"
#include "engine/core/math/krVertex.h"
#include "game/world/krWorldGeometryData.h"

#include <cstdint>
#include <functional>
#include <vector>

class krCamera;
class krGameWorldAccess;
class krLuaHost;
class krPropertyTable;
class krVideo;
class krWorldObjectBase;
struct krDebugViewSwitches;
struct krRenderContext;

using krCollisionCollector = std::function<void(std::vector<krWorldGeometryObject>& objects)>;

class krWorldGeometryView
{
public:
    static constexpr int32_t kPass = 3;
    static constexpr int32_t kDepthLevels = 16;

    // An empty collector lists nothing.
    explicit krWorldGeometryView(krCollisionCollector collector);
    krWorldGeometryView(const krWorldGeometryView&) = delete;
    krWorldGeometryView& operator=(const krWorldGeometryView&) = delete;

    // Every construction of the world geometry: showcollision and
    // showcollisionfaces, acting on the game bound with the script state.
    static void RegisterCommands(krLuaHost& host);

    // The command bodies. Without a game they do nothing; the statistics are
    // those of the game's level, all zero without one.
    static void ToggleWireframe(const krGameWorldAccess& game);
    static void ToggleFaces(const krGameWorldAccess& game);
    static void PrintStatistics(const std::vector<krWorldGeometryObject>& objects);

    // The krRender handler's body; playerCamera tells whether the pass's
    // camera is that of a local player slot; the depth level shown is the
    // settings' "ShowDepthLevel". Draws on the video device when there is one.
    void Render(const krRenderContext& render, bool playerCamera, const krDebugViewSwitches& switches,
                const krPropertyTable& settings, krVideo* video);
    // Steps of the view: the positions (and colours or line indices, by
    // switch) of the triangles of the kept objects that the camera may see.
    void Build(const krCamera& camera, const std::vector<krWorldGeometryObject>& objects, int32_t depthLevel,
               const krDebugViewSwitches& switches);
    void Draw(krVideo& video, const krDebugViewSwitches& switches) const;
    // The level's records, in storage that keeps its capacity.
    const std::vector<krWorldGeometryObject>& CollectObjects();

    std::vector<krVertex> positions;
    std::vector<krColor> colours;
    std::vector<uint32_t> lineIndices;

private:
    void AddObject(const krCamera& camera, const krWorldGeometryObject& object,
                   const krDebugViewSwitches& switches);
    void AddTriangle(const krVertex& a, const krVertex& b, const krVertex& c,
                     const krDebugViewSwitches& switches);

    krCollisionCollector collector_;
    std::vector<krWorldGeometryObject> objects_;
};

// The record of a node object, from its collision geometry when it has one.
krWorldGeometryObject krCollisionRecordOf(const krWorldObjectBase& node);
