/*
 * Implements the base menu item. It keeps the global internal-name registry and has helpers that
 * turn menu-file attribute text into hashes, numbers and properties. It reads Ref, RenderSetup,
 * Enabled, Update, Activate and Deactivate elements into function entries. At run time the item
 * sends itself messages whose handlers walk those entry lists. Each entry's function is resolved
 * by its hashed class name and cached per function generation. Each entry's properties inherit
 * from the item's template properties, which the item may own.
 */
#include "engine/menu/krGameMenuItem.h"

#include "engine/core/base/krClassId.h"
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

using krMenuItemNameMap = std::map<krString, krGameMenuItem*, krStringLess>;

// Never destroyed, so that items torn down at exit still find it.
krMenuItemNameMap& MenuItemsByIntName()
{
    static auto& items = *new krMenuItemNameMap;
    return items;
}

// Only the item filed under the name takes it out of the map, so an item that
// lost its name to another one leaves the other findable.
void UnfileMenuItem(krGameMenuItem* item, const krString& name)
{
    if (name.IsEmpty()) return;
    const auto found = MenuItemsByIntName().find(name);
    if (found != MenuItemsByIntName().end() && found->second == item) MenuItemsByIntName().erase(found);
}

} // namespace

void PlayMenuSound(const krString& sound)
{
    // An empty name or no audio device plays nothing.
    if (sound.IsEmpty()) return;
    krEngine& engine = krEngine::Global();
    if (krAudio* audio = engine.GetAudio())
        audio->PlayTempSound(sound, engine.GetVolumeGroup().GetVolume(), nullptr);
}

uint32_t MenuAttributeHash(const char* value)
{
    // Hashes the whole text by its length, the way a Func value names a class.
    return uint32_t(ComputeClassId(value, std::strlen(value)));
}

float MenuAttributeFloat(const char* value)
{
    return krString::FromUtf8(value).ToFloat();
}

int32_t MenuAttributeInt(const char* value)
{
    const float number = MenuAttributeFloat(value);
    // Non-finite numbers give 0; others are clamped to ±2e9 to keep the cast in int32 range. For
    // example, "3.7" gives 3 and "5e12" gives 2000000000.
    return std::isfinite(number) ? int32_t(std::clamp(number, -2e9f, 2e9f)) : 0;
}

void SetMenuAttribute(krPropertyTable& table, const char* name, const char* value)
{
    table.Set(krString::FromUtf8(name), krString::FromUtf8(value));
}

krMessageReceiver* krMenuFuncEntry::Resolve() const
{
    // A set function pointer skips the lookup.
    if (function != nullptr) return function;
    const uint32_t generation = GetMenuFuncGeneration();
    // The cached result is reused until the menu function generation changes or classId is edited.
    // An entry read before its function existed finds it once the generation has moved on.
    if (foundInGeneration != generation || foundForClassId != classId)
    {
        found = FindMenuFunc(classId);
        foundForClassId = classId;
        foundInGeneration = generation;
    }
    return found;
}

krGameMenuItem::~krGameMenuItem()
{
    // An owned template table is freed here; a borrowed one is left to its owner.
    if (ownsTemplateProps_) delete templateProps_;
    UnfileMenuItem(this, intName_);
}

template <class M> typename M::Payload krGameMenuItem::SendToSelf()
{
    EnterMessageNameOnce<M>();
    typename M::Payload record;
    record.item = this;
    krSendMessage<M>(*this, record);
    return record;
}

template <class M> void krGameMenuItem::SendCallToSelf(krMenuElementStack* stack)
{
    EnterMessageNameOnce<M>();
    krMenuCallData record;
    record.stack = stack;
    record.item = this;
    krSendMessage<M>(*this, record);
}

void krGameMenuItem::SendItemInit(const krMenuFuncList& list)
{
    EnterMessageNameOnce<krMenuItemInit>();
    krMenuItemInitData record;
    record.item = this;
    // By index and length read anew: a function may change the lists.
    for (size_t i = 0; i < list.size(); ++i)
        SendToEntry<krMenuItemInit>(list[i], record);
}

void krGameMenuItem::InitFunctions()
{
    SendItemInit(activateFuncs);
    SendItemInit(deactivateFuncs);
}

void krGameMenuItem::Activate(krMenuElementStack* stack)
{
    SendCallToSelf<krMenuActivate>(stack);
}

void krGameMenuItem::Deactivate(krMenuElementStack* stack)
{
    SendCallToSelf<krMenuDeactivate>(stack);
}

krMenuRect krGameMenuItem::GetRect(int32_t) const
{
    return {};
}

void krGameMenuItem::OnActivate(krMenuCallData& record)
{
    // Repeat activations are ignored, so the functions and the sound run once per change from
    // inactive to active.
    if (active) return;
    active = true;
    // Whoever sent it, the functions hear of this item.
    record.item = this;
    for (size_t i = 0; i < activateFuncs.size(); ++i)
        SendToEntry<krMenuActivate>(activateFuncs[i], record);
    PlayMenuSound(activateSound);
}

void krGameMenuItem::OnDeactivate(krMenuCallData& record)
{
    if (!active) return;
    active = false;
    record.item = this;
    for (size_t i = 0; i < deactivateFuncs.size(); ++i)
        SendToEntry<krMenuDeactivate>(deactivateFuncs[i], record);
    PlayMenuSound(deactivateSound);
}

void krGameMenuItem::OnEnabled(krMenuEnabledData& record)
{
    // Enabled unless a function answers otherwise; the loop stops at the first disabled answer.
    record.enabled = true;
    for (size_t i = 0; i < enabledFuncs.size() && record.enabled; ++i)
    {
        // When SendToEntry reports false, Not is not applied for that entry.
        if (!SendToEntry<krMenuEnabled>(enabledFuncs[i], record)) continue;
        // The template properties' "Not" counts too.
        const krProperty& invert = record.properties.Get(u"Not");
        if (invert.IsPresent() && invert.GetInt(0) == 1) record.enabled = !record.enabled;
    }
}

void krGameMenuItem::OnUpdate(krGameMenuUpdateData& record)
{
    record.item = this;
    record.updatedItem = this;
    for (size_t i = 0; i < updateFuncs.size(); ++i)
    {
        const krMenuFuncEntry& entry = updateFuncs[i];
        // Each update function sees its own entry's properties through the record.
        record.properties = &entry.properties;
        if (krMessageReceiver* function = entry.Resolve()) krSendMessage<krGameMenuUpdate>(*function, record);
    }
    // Cleared so the record stops pointing at this item once its update is done.
    record.item = nullptr;
    record.updatedItem = nullptr;
}

void krGameMenuItem::OnBeginRender(krMenuRenderBracketData& record)
{
    SendToEntry<krMenuBeginRender>(renderSetupFunc, record);
}

void krGameMenuItem::OnEndRender(krMenuRenderBracketData& record)
{
    SendToEntry<krMenuEndRender>(renderSetupFunc, record);
}

void krGameMenuItem::AdoptTemplateProps(krPropertyTable& properties) const
{
    // A table without a block of its own would not ask its parents.
    properties.EnsureBlock();
    properties.AddParent(templateProps_);
}

void krGameMenuItem::ReadActions(const char** attributes, krMenuFuncList& list, krString* sound)
{
    // Attributes build up in scratch in order, so each Func entry is made from scratch as it
    // stands when that Func is read, and the last Sound wins.
    krPropertyTable scratch;
    AdoptTemplateProps(scratch);
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
    {
        SetMenuAttribute(scratch, pair[0], pair[1]);
        if (StrEqualNoCase(pair[0], "Func"))
            list.push_back({nullptr, MenuAttributeHash(pair[1]), scratch});
        else if (sound != nullptr && StrEqualNoCase(pair[0], "Sound"))
            *sound = krString::FromUtf8(pair[1]);
    }
}

krMenuFuncEntry& krGameMenuItem::ReadCondition(const char** attributes, krMenuFuncList& list)
{
    // One entry per element; attributes other than Func and Total become its properties.
    krMenuFuncEntry& entry = list.emplace_back();
    AdoptTemplateProps(entry.properties);
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (StrEqualNoCase(pair[0], "Func"))
            entry.classId = MenuAttributeHash(pair[1]);
        else if (&list == &enabledFuncs && StrEqualNoCase(pair[0], "Total"))
            total = krString::FromUtf8(pair[1]).ToInt() != 0;
        else
            SetMenuAttribute(entry.properties, pair[0], pair[1]);
    return entry;
}

bool krGameMenuItem::ReadProperty(krMenuReader*, const char* name, const char** attributes)
{
    // Ref and RenderSetup fill one fixed entry each instead of adding to a list, so a repeated
    // element adds to the same entry.
    if (StrEqualNoCase(name, "Ref") || StrEqualNoCase(name, "RenderSetup"))
    {
        const bool ref = StrEqualNoCase(name, "Ref");
        krMenuFuncEntry& entry = ref ? refFunc : renderSetupFunc;
        AdoptTemplateProps(entry.properties);
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (ref && StrEqualNoCase(pair[0], "IntName"))
                RegisterIntName(krString::FromUtf8(pair[1]));
            else if (StrEqualNoCase(pair[0], "Func"))
                entry.classId = MenuAttributeHash(pair[1]);
            else
                SetMenuAttribute(entry.properties, pair[0], pair[1]);
        return true;
    }
    if (StrEqualNoCase(name, "Enabled"))
        ReadCondition(attributes, enabledFuncs);
    else if (StrEqualNoCase(name, "Update"))
        ReadCondition(attributes, updateFuncs);
    else if (StrEqualNoCase(name, "Activate"))
        ReadActions(attributes, activateFuncs, &activateSound);
    else if (StrEqualNoCase(name, "Deactivate"))
        ReadActions(attributes, deactivateFuncs, &deactivateSound);
    else
        return false;
    return true;
}

int32_t krGameMenuItem::EndElement(krMenuReader*, const char*)
{
    return 0;
}

bool krGameMenuItem::IsEnabled()
{
    return SendToSelf<krMenuEnabled>().enabled;
}

bool krGameMenuItem::IsSelectable()
{
    const krMenuEnabledData record = SendToSelf<krMenuEnabled>();
    return record.enabled && record.selectable;
}

void krGameMenuItem::SendBeginRender()
{
    SendToSelf<krMenuBeginRender>();
}

void krGameMenuItem::SendEndRender()
{
    SendToSelf<krMenuEndRender>();
}

void krGameMenuItem::RegisterIntName(const krString& name)
{
    // The old name is dropped only if this item still holds it; a name another item holds is taken
    // over.
    UnfileMenuItem(this, intName_);
    intName_ = name;
    if (!name.IsEmpty()) MenuItemsByIntName()[name] = this;
}

krGameMenuItem* krGameMenuItem::FindByIntName(const krString& name)
{
    const auto found = MenuItemsByIntName().find(name);
    return found == MenuItemsByIntName().end() ? nullptr : found->second;
}

void krGameMenuItem::SetTemplateProps(krPropertyTable* properties, bool owned)
{
    // An owned old table is freed before the new one is kept.
    if (ownsTemplateProps_) delete templateProps_;
    templateProps_ = properties;
    ownsTemplateProps_ = owned;
}

krGameMenuItem* AppendMenuItem(krMenuItemList& list, krGameMenuItem* owner,
                               std::unique_ptr<krGameMenuItem> item)
{
    // The parent is set before the list takes ownership; the returned pointer is the item now held
    // by the list.
    item->parent = owner;
    list.push_back(std::move(item));
    return list.back().get();
}
