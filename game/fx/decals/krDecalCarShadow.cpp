/*
 * Builds the probe ray and box, which report their contacts back to this entity, along with the
 * shader, vertex format and buffer it draws with. While in a scene the ray sits in the physics
 * world of the scene's owner. Each render draws every record, and the frame's end clears the
 * records, the gathered triangles and the ray hit. Contact handlers run on collision workers, so
 * the hit is kept under a lock and triangles go into the guarded list.
 */
#include "game/fx/decals/krDecalCarShadow.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krScene.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/base/krRunningGame.h"
#include "game/fx/decals/krDecalVertices.h"

namespace
{
// The owner of the shadow's scene puts the geometry into its physics world or
// takes it out; nothing happens outside a scene.
void DecalShadowSendGeometry(krScene* scene, int32_t messageId, krGeometry* geometry)
{
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    krGeometryMessageData payload{geometry};
    // The payload is sent by address along with its size, and only when the scene has an owner.
    if (owner) owner->HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0);
}
} // namespace

krDecalCarShadow::krDecalCarShadow(krRunningGame* session) : session(session)
{
    box.SetStatic();
    box.SetCategoryBits(kProbeCategory);
    box.SetCollideBits(kProbeCollide);
    // Both probes name this entity as their receiver, so their contacts arrive in OnContact and
    // OnTriangleContact.
    box.receiver = this;
    ray.receiver = this;
    ray.SetLength(kRayLength);
    ray.SetCategoryBits(kProbeCategory);
    ray.SetCollideBits(kProbeCollide);
    // The ray is made disabled.
    ray.Disable();
    ray.SetStatic();
    krShaderParams* world = WorldParams();
    // The shadow's parameters hang under the world's; at 585 the shader's parameters hang under
    // these.
    params.SetParent(world);
    krVideo* video = (session ? *session : NoRunningGame()).GetVideo();
    // Without a video device, no format, buffer, texture parameter or shader is made.
    if (!video) return;
    vertexFormat_.reset(video->CreateVertexFormat(ShadowVertexElements()));
    // Room for kVertexCount (768) vertices of krShadowVertex size.
    vertexBuffer_.reset(video->CreateVertexBuffer(int32_t(sizeof(krShadowVertex)), kVertexCount, true, true));
    if (world)
        decalTextureParam = world->AddParam(krString(u"DecalTexture"), krShaderParamTexture, false, false);
    shader.reset(video->LoadShader(krString(u"krWiiDecal_Mod.KRS"), krPropertyTable()));
    if (shader) shader->SetParent(&params);
}

krDecalCarShadow::~krDecalCarShadow() = default;

krShaderParams* krDecalCarShadow::WorldParams() const
{
    return session ? session->GetWorldParams() : nullptr;
}

void krDecalCarShadow::OnSceneAdd()
{
    // Only the ray is handed to the physics world here; the box is not.
    DecalShadowSendGeometry(GetOwnerScene(), krGeometryAdd::ClassId, &ray);
}

void krDecalCarShadow::OnSceneDel()
{
    DecalShadowSendGeometry(GetOwnerScene(), krGeometryDel::ClassId, &ray);
}

void krDecalCarShadow::OnGameReset()
{
    // A reset empties the records and rewinds the vertex cursor to the buffer's start.
    vertexCursor = 0;
    drawRecords.clear();
}

void krDecalCarShadow::OnRender(const krRenderContext& render)
{
    krVideo* video = BindDecalPass((session ? *session : NoRunningGame()).GetVideo(), render, shader.get(),
                                   vertexFormat_.get(), vertexBuffer_.get(), true);
    if (!video) return;
    krShaderParams* world = WorldParams();
    for (const krShadowDrawRecord& record : drawRecords)
    {
        // Each record rebinds the world's DecalTexture before its range is drawn.
        if (world) world->SetTexture(decalTextureParam, record.texture);
        video->DrawRange({record.firstVertex, record.vertexCount}, krTriangleList);
    }
}

void krDecalCarShadow::OnPostRender()
{
    drawRecords.clear();
    groundTriangles.Clear();
    const std::lock_guard<std::mutex> hold(hitLock_);
    // The hit returns to the maximum distance, so any finite contact depth wins in the next frame.
    hit_ = Hit{};
}

krDecalCarShadow::Hit krDecalCarShadow::GetHit() const
{
    const std::lock_guard<std::mutex> hold(hitLock_);
    return hit_;
}

void krDecalCarShadow::OnContact(krContact& contact)
{
    if (contact.geometry != &ray) return;
    const std::lock_guard<std::mutex> hold(hitLock_);
    // The new contact is kept only when it is nearer than the stored one. Hits at 30, then 12,
    // then 40 leave 12. A NaN depth is never stored.
    if (!(hit_.distance > contact.depth)) return;
    hit_.position = contact.position;
    hit_.distance = contact.depth;
}

void krDecalCarShadow::OnTriangleContact(krTriangleContactData& contact)
{
    if (contact.geometry != &box)
    {
        // A contact from any other geometry only sets the flag.
        rayTouchedMesh = true;
        return;
    }
    // Box contacts never collide physically; the box only gathers triangles.
    contact.collide = false;
    krTriangleCorners corners;
    // Geometry that is not a triangle mesh gives no triangle to gather.
    if (!FetchContactTriangle(contact.otherGeometry, contact.triangle, corners)) return;
    const std::optional<krVertex> n = DecalTriangleNormal(corners);
    // A normal with y 0.5 is gathered, while a wall with y 0 or a degenerate triangle is not.
    if (n && n->y > kMinUpFacing) groundTriangles.Add(corners);
}
