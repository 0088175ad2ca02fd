/*
 * Builds and draws the collision debug view. Render lets through only the player camera's
 * pre-alpha pass with either switch on, and it asks the collector for fresh records. Build keeps
 * enabled objects at the chosen depth level whose box is in view. Within those, it keeps each
 * triangle whose bounding sphere is not behind a frustum plane, and it appends the world-space
 * corners plus, for each switch, a normal colour or edge pairs. Draw sends these arrays to the
 * video device, and the script commands flip the game's switches.
 */
#include "game/world/krWorldGeometryView.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krGameLookups.h"
#include "game/base/krGameWorldAccess.h"
#include "game/base/krScriptGame.h"
#include "game/camera/krCamera.h"
#include "game/world/objects/krWorldObjectBase.h"

#include <algorithm>
#include <cmath>

namespace
{

// A value of -1 means every depth level, and it is also passed as the setting's fallback.
constexpr int32_t kAllLevels = -1;
constexpr int32_t kFrustumPlanes = 6;

// Culled when the bounding sphere lies wholly behind one frustum plane.
bool SphereVisible(const krCamera& camera, const krVertex& centre, float radius)
{
    for (int32_t i = 0; i < kFrustumPlanes; ++i)
    {
        const krFrustumPlane& plane = camera.planes[i];
        // This is the centre's signed distance from the plane. With a radius of 3, a distance of
        // -5 culls the sphere because all of it lies behind the plane, while -2 keeps it.
        if (Dot(plane.normal, centre) - plane.distance <= -radius) return false;
    }
    return true;
}

bool Kept(const krCamera& camera, const krWorldGeometryObject& object, int32_t depthLevel)
{
    // The flags are tested before the box, so disabled or empty objects skip the camera test.
    return object.hasGeometry && object.enabled &&
           (depthLevel == kAllLevels || depthLevel == object.spaceLevel) &&
           camera.IsBoxVisible(object.worldBox);
}

bool CornersInside(const krWorldGeometryObject& object, const krMeshTriangle& triangle)
{
    // Guards the vertex reads in AddObject: an index of -1 or of vertexCount rejects the triangle.
    return std::all_of(std::begin(triangle.index), std::end(triangle.index),
                       [&](int32_t i) { return i >= 0 && i < object.vertexCount; });
}

int ShowCollision(lua_State* state)
{
    // Returns 0 because the command pushes no Lua results.
    krWorldGeometryView::ToggleWireframe(ScriptGame(state));
    return 0;
}

int ShowCollisionFaces(lua_State* state)
{
    krWorldGeometryView::ToggleFaces(ScriptGame(state));
    return 0;
}

float Average(float sum, int64_t count)
{
    // Returns zero for an empty count, so an empty level prints 0.00 instead of dividing by zero.
    return count > 0 ? sum / float(count) : 0.0f;
}

} // namespace

krWorldGeometryView::krWorldGeometryView(krCollisionCollector collector) : collector_(std::move(collector)) {}

const std::vector<krWorldGeometryObject>& krWorldGeometryView::CollectObjects()
{
    objects_.clear();
    // An empty collector leaves the list empty, so nothing is built or counted.
    if (collector_) collector_(objects_);
    return objects_;
}

void krWorldGeometryView::RegisterCommands(krLuaHost& host)
{
    host.Register(&ShowCollision, "showcollision");
    host.Register(&ShowCollisionFaces, "showcollisionfaces");
}

void krWorldGeometryView::Render(const krRenderContext& render, bool playerCamera,
                                 const krDebugViewSwitches& switches, const krPropertyTable& settings,
                                 krVideo* video)
{
    if (!playerCamera || !render.camera) return;
    // The style id is looked up once, on the first call that gets past the camera check.
    static const int32_t preAlphaStyle = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    if (render.pass != kPass || render.style != preAlphaStyle) return;
    if (!switches.collisionFaces && !switches.collisionWireframe) return;
    // Records are collected fresh each frame, so the view never holds pointers from an earlier
    // frame.
    Build(*render.camera, CollectObjects(), settings.Get(u"ShowDepthLevel").GetInt(kAllLevels), switches);
    // Without a video device the arrays are still built.
    if (video) Draw(*video, switches);
}

void krWorldGeometryView::Build(const krCamera& camera, const std::vector<krWorldGeometryObject>& objects,
                                int32_t depthLevel, const krDebugViewSwitches& switches)
{
    positions.clear();
    colours.clear();
    lineIndices.clear();
    for (const krWorldGeometryObject& object : objects)
        if (Kept(camera, object, depthLevel)) AddObject(camera, object, switches);
}

void krWorldGeometryView::AddTriangle(const krVertex& a, const krVertex& b, const krVertex& c,
                                      const krDebugViewSwitches& switches)
{
    // This is the index of a, taken before the insert, for the edge pairs below.
    const uint32_t base = uint32_t(positions.size());
    positions.insert(positions.end(), {a, b, c});
    if (switches.collisionFaces)
    {
        const krVertex n = Cross(b - a, c - a).Normalized();
        // Each normal component in -1..1 maps to 0..1: an upward normal (0, 1, 0) gives (0.5, 1,
        // 0.5).
        const krColor colour{(n.x + 1.0f) * 0.5f, (n.y + 1.0f) * 0.5f, (n.z + 1.0f) * 0.5f, 1.0f};
        colours.insert(colours.end(), {colour, colour, colour});
    }
    if (switches.collisionWireframe)
        lineIndices.insert(lineIndices.end(), {base, base + 1, base + 1, base + 2, base + 2, base});
}

void krWorldGeometryView::AddObject(const krCamera& camera, const krWorldGeometryObject& object,
                                    const krDebugViewSwitches& switches)
{
    for (int32_t t = 0; t < object.triangleCount; ++t)
    {
        const krMeshTriangle& triangle = object.triangles[t];
        if (!CornersInside(object, triangle)) continue;
        const krVertex a = object.transform.TransformPoint(object.vertices[triangle.index[0]]);
        const krVertex b = object.transform.TransformPoint(object.vertices[triangle.index[1]]);
        const krVertex c = object.transform.TransformPoint(object.vertices[triangle.index[2]]);
        // This is the centroid, and the radius is the farthest corner's distance from it, so the
        // sphere holds the whole triangle. Corners (0,0,0), (3,0,0) and (0,3,0) give centre
        // (1,1,0) and radius sqrt(5).
        const krVertex centre = (a + b + c) * 0.33333334f;
        const krVertex da = a - centre, db = b - centre, dc = c - centre;
        const float radius =
            std::sqrt(std::max({da.LengthSquared(), db.LengthSquared(), dc.LengthSquared()}));
        if (SphereVisible(camera, centre, radius)) AddTriangle(a, b, c, switches);
    }
}

void krWorldGeometryView::Draw(krVideo& video, const krDebugViewSwitches& switches) const
{
    // Build and Draw must get the same switches, because colours are filled only with faces on and
    // line indices only with the wireframe on.
    const krRange vertices{0, int32_t(positions.size())};
    if (switches.collisionFaces)
        video.DrawUserColoured(positions.data(), colours.data(), vertices, krTriangleList);
    if (switches.collisionWireframe)
        video.DrawUserIndexed(lineIndices.data(), {0, int32_t(lineIndices.size())}, positions.data(),
                              vertices, krColor{1.0f, 1.0f, 1.0f, 1.0f}, krLineList);
}

void krWorldGeometryView::ToggleWireframe(const krGameWorldAccess& game)
{
    krGameLookups* lookups = game.GetLookups();
    if (lookups) lookups->debugViews.collisionWireframe = !lookups->debugViews.collisionWireframe;
}

void krWorldGeometryView::ToggleFaces(const krGameWorldAccess& game)
{
    krGameLookups* lookups = game.GetLookups();
    if (!lookups) return;
    lookups->debugViews.collisionFaces = !lookups->debugViews.collisionFaces;
    // Statistics print on every toggle, whether the faces are turned on or off.
    if (lookups->collisionView)
        PrintStatistics(lookups->collisionView->CollectObjects());
    else
        PrintStatistics({});
}

void krWorldGeometryView::PrintStatistics(const std::vector<krWorldGeometryObject>& objects)
{
    int64_t levelObjects[kDepthLevels] = {};
    int64_t levelTriangles[kDepthLevels] = {};
    int64_t vertexCount = 0, objectCount = 0, triangleCount = 0, levelSum = 0, weightedLevelSum = 0;
    for (const krWorldGeometryObject& object : objects)
    {
        if (!object.hasGeometry) continue;
        const int32_t level = object.spaceLevel;
        const int64_t triangles = object.triangleCount;
        // A level outside 0..15 still counts in the totals and averages, but it appears in no
        // per-level row.
        if (level >= 0 && level < kDepthLevels)
        {
            ++levelObjects[level];
            levelTriangles[level] += triangles;
        }
        levelSum += level;
        // Each triangle weighs its object's level. Objects at (level 2, 10 triangles) and (level
        // 4, 30 triangles) give (20 + 120) / 40 = 3.5 as the triangle average.
        weightedLevelSum += level * triangles;
        vertexCount += object.vertexCount;
        ++objectCount;
        triangleCount += triangles;
    }
    krConsoleHub::Printf("ObjectCount = %d", int32_t(objectCount));
    krConsoleHub::Printf("Avg object Tree depth = %.2f", Average(float(levelSum), objectCount));
    krConsoleHub::Printf("Avg triangle Tree depth = %.2f", Average(float(weightedLevelSum), triangleCount));
    for (int32_t level = 0; level < kDepthLevels; ++level)
        krConsoleHub::Printf("Depth level %d = %d objects - %d triangles", level,
                             int32_t(levelObjects[level]), int32_t(levelTriangles[level]));
    krConsoleHub::Printf("VertexCount = %d", int32_t(vertexCount));
    krConsoleHub::Printf("TriangleCount = %d", int32_t(triangleCount));
}

krWorldGeometryObject krCollisionRecordOf(const krWorldObjectBase& node)
{
    krWorldGeometryObject record;
    // A null transform keeps the identity.
    if (node.transform) record.transform = *node.transform;
    record.worldBox = node.GetWorldBox();
    const krTriMeshGeometry* geometry = &node.collisionGeometry;
    // With no geometry handle, the record keeps only its transform and box.
    if (!geometry->GetGeometryHandle()) return record;
    record.hasGeometry = true;
    record.enabled = geometry->IsEnabled();
    record.spaceLevel = geometry->GetSpaceLevel();
    const std::vector<krVertex>& vertices = geometry->GetVertices();
    const std::vector<krMeshTriangle>& triangles = geometry->GetIndices();
    // These are pointers into the geometry's own arrays, valid only while the geometry keeps those
    // arrays unchanged.
    record.vertices = vertices.data();
    record.vertexCount = int32_t(vertices.size());
    record.triangles = triangles.data();
    record.triangleCount = int32_t(triangles.size());
    return record;
}
