/*
 * Implements the helpers both force field kinds share. They read the effect file's child elements
 * and attributes, matching names without regard to case. They also place the geometry and send it
 * to the scene's owner, read the owner id, and build damage and either send it or queue it. The
 * hit list is kept by body handle.
 */
#include "game/forcefields/krFieldRules.h"

#include "engine/core/base/krString.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/fx/core/krEffectFileNumbers.h"
#include "game/world/objects/krContactWork.h"

#include <cmath>

void ReadFieldComponents(const char** attributes, krVertex& vector)
{
    // The array alternates name and value and ends at a null name. Unknown names are skipped, and
    // a component not given keeps its earlier value.
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "x"))
            ReadEffectFloat(attributes[1], vector.x);
        else if (StrEqualNoCase(attributes[0], "y"))
            ReadEffectFloat(attributes[1], vector.y);
        else if (StrEqualNoCase(attributes[0], "z"))
            ReadEffectFloat(attributes[1], vector.z);
    }
}

krVertex ScaledPerAxis(const krVertex& a, const krVertex& factors)
{
    return {a.x * factors.x, a.y * factors.y, a.z * factors.z, 0.0f};
}

bool IsFiniteFieldForce(const krVertex& force)
{
    return std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z);
}

bool krFieldSettings::ReadVectorElement(const char* name, const char** attributes)
{
    krVertex* target = StrEqualNoCase(name, "AbsForce")    ? &absForce
                       : StrEqualNoCase(name, "RelForce")  ? &relForce
                       : StrEqualNoCase(name, "PosOffset") ? &posOffset
                                                           : nullptr;
    // False for any other name, so the caller can treat the element some other way.
    if (!target) return false;
    ReadFieldComponents(attributes, *target);
    return true;
}

void krFieldSettings::ReadFieldAttribute(const char* key, const char* value)
{
    // Unknown keys are ignored. WorldCollision and Impulse are read as integers where any nonzero
    // value is true, e.g. "2".
    if (StrEqualNoCase(key, "TTL"))
        ReadEffectFloat(value, timeToLive);
    else if (StrEqualNoCase(key, "MinRadius"))
        ReadEffectFloat(value, minRadius);
    else if (StrEqualNoCase(key, "MaxRadius"))
        ReadEffectFloat(value, maxRadius);
    else if (StrEqualNoCase(key, "WorldCollision"))
        worldCollision = krXml::Int(value) != 0;
    else if (StrEqualNoCase(key, "Impulse"))
        impulse = krXml::Int(value) != 0;
    else if (StrEqualNoCase(key, "WorldSpaceBlend"))
        ReadEffectFloat(value, worldSpaceBlend);
}

krMatrix34 FieldPlacement(const krMatrix34& transform, const krVertex& posOffset)
{
    // The offset is multiplied on the right, so it is taken in the field's own frame: with a
    // 90-degree turn about z, an offset (1,0,0) lands along world y from the field.
    return transform * krMatrix34::FromRotation(krMatrix33::Identity, posOffset);
}

void SendFieldGeometry(krScene* scene, int32_t messageId, krGeometry* geometry)
{
    krMessageReceiver* owner = scene ? scene->GetSceneReceiver() : nullptr;
    krGeometryMessageData payload{geometry};
    // The payload goes by address together with its size; with no scene or no scene receiver
    // nothing is sent.
    if (owner) owner->HandleMessage(messageId, &payload, int32_t(sizeof(payload)), 0, 0);
}

void ReadFieldOwner(int32_t variableId, const char16_t* value, int32_t& ownerId)
{
    if (variableId == EffectVarOwnerId()) ownerId = WStrToInt(value ? value : u"");
}

krDamageMessageData FieldDamage(int32_t attacker, float amount)
{
    krDamageMessageData damage;
    damage.source = attacker;
    damage.amount = amount;
    damage.kind = 1;
    return damage;
}

void SendFieldDamage(krMessageReceiver* target, int32_t attacker, float amount)
{
    // std::isfinite turns away infinities as well as values that are no number.
    if (!target || !std::isfinite(amount)) return;
    krDamageMessageData damage = FieldDamage(attacker, amount);
    krSendMessage<krDamageMessage>(*target, damage);
}

void QueueFieldDamage(const krGeometry* fieldGeometry, krMessageReceiver* target, int32_t attacker,
                      float amount)
{
    // The amount is checked before queuing, so a hit whose amount would be dropped queues nothing.
    if (!target || !std::isfinite(amount)) return;
    const krQueuedEntity queued(target);
    // The lambda keeps the queued entity, not the raw pointer, and looks the receiver up again
    // when it runs.
    RunAfterContact(fieldGeometry, [queued, attacker, amount]
                    { SendFieldDamage(queued.Get<krMessageReceiver>(), attacker, amount); });
}

krMessageReceiver* BodyReceiver(const krBody& body)
{
    krGeometry* geometry = body.GetGeometry();
    return geometry ? geometry->GetReceiver(0) : nullptr;
}

bool IsFieldOwner(const krMessageReceiver* receiver, int32_t ownerId)
{
    // A null receiver is never the owner.
    return receiver && receiver->GetEntityId() == ownerId;
}

bool krFieldHitList::Contains(const krBody* body) const
{
    // A null body is never contained, and Add ignores one.
    return body && hits_.contains(body->GetHandle());
}

void krFieldHitList::Add(const krBody* body)
{
    if (body) hits_.insert(body->GetHandle());
}
