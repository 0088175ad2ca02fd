/*
 * Sphere force field: reads its effect element, sizes its sphere and enters the physics scene
 * through link_, records each touching body's contacts in contacts_, and on each manual update
 * turns them into forces and damage. contacts_ is written by OnContact (under link_'s lock on a
 * threaded pass), cleared by OnGameReset and copied by GetContacts. OnManualUpdate swaps it into
 * gathered_ under that lock and works on gathered_ unlocked. lanes_ is scratch shared by
 * PushEveryBody and PushBody. The element must be read before OnSceneAdd, which takes the radius
 * from settings.maxRadius.
 */
#include "game/forcefields/krForceField.h"

#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/physics/world/krBody.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/base/views/krContactCar.h"
#include "game/fx/core/krDebugSphere.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

krForceField::krForceField(krRunningGame& game) : game_(game) {}

void krForceField::DeclareMessages(krMessageDeclarer<krForceField>& messages)
{
    messages.Handle<krSceneAdd, &krForceField::OnSceneAdd>();
    messages.Handle<krSceneDel, &krForceField::OnSceneDel>();
    messages.Handle<krGameReset, &krForceField::OnGameReset>();
    messages.Handle<krManualUpdate, &krForceField::OnManualUpdate>();
    messages.Handle<krRender, &krForceField::OnRender>();
    messages.Handle<krUpdateOrientation, &krForceField::OnUpdateOrientation>();
    messages.Handle<krUpdateEffectVar, &krForceField::OnUpdateEffectVar>();
    messages.Handle<krCollision, &krForceField::OnCollision>();
    messages.Handle<krContact, &krForceField::OnContact>();
}

// Pushes itself for every element, so nested elements come back here. Vector elements are tried
// first, Damage reads only Amount, and any other name but ForceField is accepted and ignored.
// Attributes are key/value pairs ending at a null key, and unknown keys go to the shared settings
// reader.
int32_t krForceField::OnStartElement(krXmlParseContext& context, const char* name, const char** attributes)
{
    context.Push(this);
    if (settings.ReadVectorElement(name, attributes)) return 1;
    if (StrEqualNoCase(name, "Damage"))
    {
        if (const char* amount = krXml::Find(attributes, "Amount")) ReadEffectFloat(amount, damageAmount);
        return 1;
    }
    if (!StrEqualNoCase(name, "ForceField")) return 1;
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (StrEqualNoCase(key, "CanHitOwner"))
            canHitOwner = krXml::Int(value) != 0;
        else if (StrEqualNoCase(key, "New"))
            fadingModel = krXml::Int(value) != 0;
        else
            settings.ReadFieldAttribute(key, value);
    }
    // Applied after all attributes, so link_ follows the flag as parsed, whichever order the
    // attributes came in.
    SetWorldCollision(settings.worldCollision);
    return 1;
}

// Copies the parsed values only: age, the gathered contacts and the sphere's radius and place
// start fresh, and OnSceneAdd sizes the sphere again.
std::unique_ptr<krMessageReceiver> krForceField::Clone()
{
    auto copy = std::make_unique<krForceField>(game_);
    copy->settings = settings;
    // Assigning settings alone leaves link_ unchanged, so the flag is pushed to it explicitly.
    copy->SetWorldCollision(settings.worldCollision);
    copy->damageAmount = damageAmount;
    copy->canHitOwner = canHitOwner;
    copy->fadingModel = fadingModel;
    return copy;
}

void krForceField::SetWorldCollision(bool on)
{
    settings.worldCollision = on;
    link_.SetWorldCollision(on);
}

void krForceField::OnSceneAdd()
{
    // A radius that is too small or no number would give the broad phase nothing to place.
    const float radius = settings.maxRadius;
    // Example: maxRadius 5 gives a radius of 5; 0, 0.0005 or NaN gives 0.001. The radius is set
    // before Enter, so the sphere enters the scene at its final size.
    sphere_.SetRadius(std::isfinite(radius) && radius >= kLeastRadius ? radius : kLeastRadius);
    link_.Enter(GetOwnerScene());
}

void krForceField::OnSceneDel()
{
    link_.Leave(GetOwnerScene());
}

void krForceField::OnGameReset()
{
    // Collision workers may be adding to contacts_ at the same time.
    os::SpinLockGuard hold(link_.Lock());
    contacts_.Clear();
}

void krForceField::OnUpdateOrientation(const krUpdateOrientationData& placement)
{
    link_.Place(placement, settings.posOffset);
}

void krForceField::OnUpdateEffectVar(const krUpdateEffectVarData& variable)
{
    link_.ReadOwner(variable);
}

void krForceField::OnCollision(krCollisionData& collision)
{
    link_.Veto(collision, canHitOwner);
}

// Not inline: the message map in the header names it from every unit that
// sends the field a contact.
void krForceField::OnContact(krContact& contact)
{
    // Both flags are cleared for every contact, including those dropped by the early return below.
    contact.createJoint = false;
    contact.keepOffering = false;
    const krGeometry* other = contact.otherGeometry;
    if (!other || (other->GetCategoryBits() & kUnrecordedCategory) != 0) return;
    // The pass names the other side's body in the record.
    krBody* body = contact.otherBody;
    // No body means bodiless damage; on a threaded pass the record takes the lock; otherwise the
    // main thread adds to contacts_ directly.
    if (!body)
        DamageBodiless(contact.otherReceiver);
    else if (link_.InThreadedPass()) [[unlikely]]
        RecordLocked(*body, contact.position);
    else
        contacts_.Add(body->GetHandle(), body, contact.position);
}

void krForceField::RecordLocked(krBody& body, const krVertex& point)
{
    os::SpinLockGuard hold(link_.Lock());
    contacts_.Add(body.GetHandle(), &body, point);
}

void krForceField::DamageBodiless(krMessageReceiver* target)
{
    // A null target is ignored, and so is the owner unless CanHitOwner was set.
    if (!target || (!canHitOwner && IsFieldOwner(target, link_.ownerId))) return;
    if (AsContactCar(target)) return;
    QueueFieldDamage(&sphere_, target, link_.ownerId, kFieldBodilessDamage);
}

void krForceField::OnManualUpdate(const krManualUpdateData& update)
{
    const float dt = update.stepTime;
    {
        os::SpinLockGuard hold(link_.Lock());
        // Swapping hands the workers the emptied container from the last update, so they never
        // wait while the contacts are pushed.
        std::swap(gathered_, contacts_);
    }
    // Age advances on every update, even a spent one. Example: timeToLive 2, dt 0.5: pushes at
    // ages 0.5, 1 and 1.5, and none from age 2.
    age += dt;
    // A spent field pushes nothing; what it gathers is dropped rather than kept
    // for an update that never comes.
    if (age < settings.timeToLive)
    {
        const krVertex centre = sphere_.GetPosition();
        const std::span<const ContactSum> sums = gathered_.Sum();
        // Only the first model without Impulse is batched; Impulse and the fading model push one
        // body at a time.
        if (!fadingModel && !settings.impulse)
            PushEveryBody(sums, centre);
        else
            for (const ContactSum& sum : sums)
            {
                // A body destroyed by an earlier push's damage is skipped.
                if (krBody* body = gathered_.BodyOf(sum)) PushBody(*body, sum, centre, dt);
            }
    }
    // Emptied so the next swap gives contacts_ an empty container while its storage is kept.
    gathered_.Clear();
}

krFieldBodyState krForceField::StateOf(const krBody& body)
{
    // A snapshot of what the lanes need from the body: position, mass, force scale and blend
    // offset.
    return {body.GetPosition(), body.GetMass(), body.forceScale, body.blendOffset};
}

krFieldPushFrame krForceField::PushFrame(const krVertex& centre) const
{
    return {centre,
            settings.relForce,
            settings.absForce,
            settings.minRadius,
            settings.maxRadius,
            settings.worldSpaceBlend};
}

void krForceField::PushEveryBody(std::span<const ContactSum> sums, const krVertex& centre)
{
    // Every body is read before any is pushed, so that the reads of many
    // bodies overlap instead of each waiting behind the last push.
    lanes_.Resize(sums.size());
    // Filled as one lane per summed body, in the order of sums.
    for (size_t i = 0; i < sums.size(); ++i)
        lanes_.Set(i, sums[i], StateOf(*sums[i].pointer));
    lanes_.Work(PushFrame(centre));
    for (size_t i = 0; i < sums.size(); ++i)
    {
        const krVertex force = lanes_.Force(i);
        // A force that fails IsFiniteFieldForce is skipped for that body only; the rest are still
        // pushed.
        if (IsFiniteFieldForce(force)) sums[i].pointer->AddForceAtPosition(force, lanes_.Point(i));
    }
}

void krForceField::PushBody(krBody& body, const ContactSum& contacts, const krVertex& centre, float dt)
{
    lanes_.Resize(1);
    lanes_.Set(0, contacts, StateOf(body));
    lanes_.Work(PushFrame(centre));
    // First model: one lane's force at its point, and with Impulse a hit record and the full
    // damageAmount.
    if (!fadingModel)
    {
        const krVertex force = lanes_.Force(0);
        if (IsFiniteFieldForce(force)) body.AddForceAtPosition(force, lanes_.Point(0));
        if (!settings.impulse) return;
        krMessageReceiver* receiver = BodyReceiver(body);
        // Listed first: the damage may destroy the body.
        link_.Hit(body);
        SendFieldDamage(receiver, link_.ownerId, damageAmount);
        return;
    }
    // The fading model uses the lane only for the mean contact point, direction and falloff, and
    // works out the force itself.
    const krVertex mean = lanes_.Mean(0);
    const krVertex direction = lanes_.Direction(0);
    const float falloff = lanes_.Falloff(0);
    const krVertex at = body.GetPosition();
    const float mass = body.GetMass();
    // Example: worldSpaceBlend 0.8 and blendOffset 0.3 give 0.5, so the force acts halfway between
    // the body's position and the mean contact.
    const float blend = std::clamp(settings.worldSpaceBlend - body.blendOffset, 0.0f, 1.0f);
    // The fraction of life left, for example 0.75 at age 1 of a 4 second life.
    const float left = 1.0f - age / settings.timeToLive;
    // Example: a mass of 1500 gives a share of 0.5.
    const float share = mass / 3000.0f;
    const krVertex force = ScaledPerAxis(direction, settings.relForce) * (left * share * falloff * falloff) +
                           settings.absForce * (left * share);
    const krVertex held = body.GetForce();
    const float heldSquared = Dot(held, held);
    const krVertex sum = held + force;
    // Applied only when the body's held force is small beside this one or the sum weakens it.
    // Example: held (10,0,0) and force (20,0,0): 100 ≤ 200, applied. Held (20,0,0) and force
    // (10,0,0): 400 > 50 and 900 > 400, skipped. Force (-10,0,0): 100 < 400, applied.
    if ((heldSquared <= 0.5f * Dot(force, force) || Dot(sum, sum) < heldSquared))
    {
        const krVertex scaled = force * body.forceScale;
        if (IsFiniteFieldForce(scaled)) body.AddForceAtPosition(scaled, at + (mean - at) * blend);
    }
    // Sent whether or not the force was applied; spread so the life's steps add up to
    // damageAmount. Example: 100 over 2 seconds with dt 0.5 gives 25 per step.
    SendFieldDamage(BodyReceiver(body), link_.ownerId, dt * damageAmount / settings.timeToLive);
}

void krForceField::OnRender(const krRenderContext& render)
{
    // Only the debug pass in style 0, and only while the ShowForceField setting is nonzero.
    if (render.pass != kDebugPass || render.style != 0) return;
    if (game_.GetSettings().Get(u"ShowForceField").GetInt(0) == 0) return;
    DrawDebugSphere(game_.GetVideo(), sphere_.GetPosition(), sphere_.GetRadius(), krColor::Red);
}

std::vector<krForceField::ContactSum> krForceField::GetContacts() const
{
    os::SpinLockGuard hold(link_.Lock());
    // Copied under the lock because workers may be adding contacts.
    return contacts_.Copy();
}

size_t krForceField::GetHitCount() const
{
    return link_.HitCount();
}
