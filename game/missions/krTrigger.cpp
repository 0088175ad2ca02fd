/*
 * Gives mission nodes their base behaviour. DeclareMessages routes the six node messages to
 * private handlers, and those forward to the virtual operations, so kinds override Destroy,
 * Enable, Disable, IsEnabled, Read and Write rather than the handlers. The firing methods pass
 * this node's scene and id to krTriggerCommon.
 */
#include "game/missions/krTrigger.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/scene/krScene.h"
#include "game/missions/krNodeFields.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"

void krTrigger::DeclareMessages(krMessageDeclarer<krTrigger>& messages)
{
    messages.Handle<krTriggerDestroy, &krTrigger::OnTriggerDestroy>();
    messages.Handle<krTriggerEnable, &krTrigger::OnTriggerEnable>();
    messages.Handle<krTriggerDisable, &krTrigger::OnTriggerDisable>();
    messages.Handle<krTriggerEnabled, &krTrigger::OnTriggerEnabled>();
    messages.Handle<krSerializeLoad, &krTrigger::Read>();
    messages.Handle<krSerializeSave, &krTrigger::Write>();
}

krTrigger::krTrigger()
{
    KR_ASSERT_MAIN_THREAD();
    // Runs on every construction; the rule table itself is declared only once.
    DeclareTriggerDeliveryRules();
}

krTrigger::~krTrigger() = default;

void krTrigger::Destroy(void*)
{
    Release(true);
}

void krTrigger::Enable(void*)
{
    enabled = 1;
}

void krTrigger::Disable(void*)
{
    enabled = 0;
}

void krTrigger::IsEnabled(uint8_t* answer)
{
    *answer = enabled;
}

// One template lists the base block in both directions, so write order and read order cannot drift
// apart: editorRect, then links.
template <class Fields> void krTrigger::ListFields(Fields& fields)
{
    fields.Int32s(editorRect);
    fields.References(links);
}

void krTrigger::Write(krSerializeSave& writer)
{
    krNodeFieldWriter fields(writer);
    ListFields(fields);
}

void krTrigger::Read(krSerializeLoad& reader)
{
    // The context is copied from the reader before any field is read, so it is set even when the
    // read fails.
    context = reader.context;
    krNodeFieldReader fields(reader);
    ListFields(fields);
}

bool krTrigger::Fire(bool force)
{
    // Uses the node's own id as instigator. localFire forces only the normal links; FireList and
    // FireListFrom take force as given.
    return FireTriggerLinks(GetOwnerScene(), GetEntityId(), links, force || localFire, GetEntityId());
}

bool krTrigger::FireFrom(int32_t instigator, bool force)
{
    return FireTriggerLinks(GetOwnerScene(), instigator, links, force || localFire, GetEntityId());
}

bool krTrigger::FireList(const std::vector<int32_t>& ids, bool force)
{
    return FireTriggerLinks(GetOwnerScene(), GetEntityId(), ids, force, GetEntityId());
}

bool krTrigger::FireListFrom(int32_t instigator, const std::vector<int32_t>& ids, bool force)
{
    return FireTriggerLinks(GetOwnerScene(), instigator, ids, force, GetEntityId());
}

void krTrigger::FireAlternateListFrom(int32_t instigator, const std::vector<int32_t>& ids, bool force)
{
    // The alternate message is not forced by a client script, unlike the normal one.
    FireTriggerAlternateLinks(GetOwnerScene(), instigator, ids, force, GetEntityId());
}

void krTrigger::SendToLinks(int32_t messageId, void* payload, int32_t size)
{
    SendToTriggerList(GetOwnerScene(), links, messageId, payload, size, GetEntityId());
}

void krTrigger::OnTriggerDestroy()
{
    Destroy(nullptr);
}

void krTrigger::OnTriggerEnable()
{
    Enable(nullptr);
}

void krTrigger::OnTriggerDisable()
{
    Disable(nullptr);
}

void krTrigger::OnTriggerEnabled(uint8_t& answer)
{
    IsEnabled(&answer);
}
