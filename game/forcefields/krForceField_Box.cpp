/*
 * Box force field: reads its ForceField_Box element and half extents, enters the physics scene
 * through link_, records one handle and point per body contact, and on each manual update pushes
 * the body of each point. contacts_ is filled by OnContact and swapped out under link_'s lock by
 * OnManualUpdate. The life is counted down in settings.timeToLive itself, so Clone copies whatever
 * time is left.
 */
#include "game/forcefields/krForceField_Box.h"

#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/physics/world/krBody.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoTypes.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <array>
#include <cmath>

krForceField_Box::krForceField_Box(krRunningGame& game) : game_(game) {}

// Same element walk as the sphere field, without the Damage, CanHitOwner and New keys.
int32_t krForceField_Box::OnStartElement(krXmlParseContext& context, const char* name,
                                         const char** attributes)
{
    context.Push(this);
    if (settings.ReadVectorElement(name, attributes)) return 1;
    if (StrEqualNoCase(name, "Size"))
    {
        krVertex half;
        // Components the element leaves out keep half's default.
        ReadFieldComponents(attributes, half);
        box_.SetHalfExtents(half);
        return 1;
    }
    if (!StrEqualNoCase(name, "ForceField_Box")) return 1;
    for (; attributes[0]; attributes += 2)
        settings.ReadFieldAttribute(attributes[0], attributes[1]);
    SetWorldCollision(settings.worldCollision);
    return 1;
}

// Copies settings and half extents; the contacts and the box's place start fresh.
std::unique_ptr<krMessageReceiver> krForceField_Box::Clone()
{
    auto copy = std::make_unique<krForceField_Box>(game_);
    copy->settings = settings;
    copy->SetWorldCollision(settings.worldCollision);
    copy->box_.SetHalfExtents(box_.GetHalfExtents());
    return copy;
}

void krForceField_Box::SetWorldCollision(bool on)
{
    settings.worldCollision = on;
    link_.SetWorldCollision(on);
}

void krForceField_Box::OnSceneAdd()
{
    // Unlike the sphere, the box is not resized here; it keeps the half extents it was read or
    // cloned with.
    link_.Enter(GetOwnerScene());
}

void krForceField_Box::OnSceneDel()
{
    link_.Leave(GetOwnerScene());
}

void krForceField_Box::OnGameReset()
{
    os::SpinLockGuard hold(link_.Lock());
    contacts_.clear();
}

void krForceField_Box::OnUpdateOrientation(const krUpdateOrientationData& placement)
{
    link_.Place(placement, settings.posOffset);
}

void krForceField_Box::OnUpdateEffectVar(const krUpdateEffectVarData& variable)
{
    link_.ReadOwner(variable);
}

void krForceField_Box::OnCollision(krCollisionData& collision)
{
    // False: the owner is never touched by the box.
    link_.Veto(collision, false);
}

void krForceField_Box::OnContact(krContact& contact)
{
    contact.createJoint = false;
    contact.keepOffering = false;
    const krGeometry* other = contact.otherGeometry;
    if (!other) return;
    if (const krBody* body = contact.otherBody)
    {
        const krFieldLink::PassGuard hold(link_);
        // Each contact point is kept on its own, so a body touching at several points is pushed
        // once per point.
        contacts_.push_back({body->GetHandle(), contact.position});
        return;
    }
    krMessageReceiver* target = contact.otherReceiver;
    if (!target || IsFieldOwner(target, link_.ownerId)) return;
    // Queued under the field's own entity id, not the owner id.
    QueueFieldDamage(&box_, target, GetEntityId(), kFieldBodilessDamage);
}

void krForceField_Box::OnManualUpdate(const krManualUpdateData& update)
{
    std::vector<ContactPoint> gathered;
    {
        os::SpinLockGuard hold(link_.Lock());
        // The local vector takes the contacts and leaves contacts_ empty for the workers.
        gathered.swap(contacts_);
    }
    settings.timeToLive -= update.stepTime;
    // A spent field drops what it gathers rather than keeping it for good.
    if (!(settings.timeToLive > 0.0f)) return;
    const krVertex centre = box_.GetPosition();
    for (const ContactPoint& point : gathered)
    {
        krBody* body = krBody::FromHandle(point.body);
        // The handle no longer resolves once its body is gone; that point is skipped.
        if (!body) continue;
        PushBody(*body, point.position, centre);
        // Marked after the push, once per contact point.
        if (settings.impulse) link_.Hit(*body);
    }
}

void krForceField_Box::PushBody(krBody& body, const krVertex& point, const krVertex& centre)
{
    const krVertex offset = point - centre;
    const float distance = std::sqrt(Dot(offset, offset));
    // Falloff is measured from the box's centre, whatever its half extents.
    const float falloff = FieldFalloff(distance, settings.minRadius, settings.maxRadius);
    const krVertex direction =
        distance == 0.0f ? krVertex{0.0f, 0.0f, -1.0f, 0.0f}
                         : krVertex{offset.x / distance, offset.y / distance, offset.z / distance, 0.0f};
    const krVertex weighted =
        (ScaledPerAxis(direction, settings.relForce) + settings.absForce) * falloff * body.GetMass();
    // Example: mass 1500 and falloff 1 give exactly the per-axis relative force plus the absolute
    // force.
    const krVertex force{weighted.x / 1500.0f, weighted.y / 1500.0f, weighted.z / 1500.0f, 0.0f};
    const float blend = std::clamp(settings.worldSpaceBlend, 0.0f, 1.0f);
    const krVertex at = body.GetPosition();
    // The blend moves the point towards the box's centre, not towards the contact.
    if (IsFiniteFieldForce(force)) body.AddForceAtPosition(force, at + (centre - at) * blend);
}

void krForceField_Box::OnRender(const krRenderContext& render)
{
    if (render.pass != kDebugPass || render.style != 0) return;
    if (game_.GetSettings().Get(u"ShowForceField").GetInt(0) == 0) return;
    krVideo* video = game_.GetVideo();
    if (!video) return;
    std::array<krVertex, 8> corners;
    std::array<int32_t, 24> edges{};
    // Eight corners and twelve edges as 24 corner indices, converted below to the unsigned indices
    // the draw call takes.
    box_.GetCorners(corners, edges);
    std::array<uint32_t, 24> list{};
    for (size_t i = 0; i < edges.size(); ++i)
        list[i] = uint32_t(edges[i]);
    video->DrawIndexedColored(list.data(), {0, int32_t(list.size())}, corners.data(),
                              {0, int32_t(corners.size())}, krColor::Red, krLineList);
}

std::vector<krForceField_Box::ContactPoint> krForceField_Box::GetContacts() const
{
    os::SpinLockGuard hold(link_.Lock());
    // Copied under the lock because workers may be adding contacts.
    return contacts_;
}
