/*
 * Implements the list updater around the shared selections table, keyed by list name. Click and
 * activate handlers write a step stamped with the current engine frame. The list's Update applies
 * a step only when its stamp equals the current frame, then stores the resulting selection and
 * entry count. The enabled and colour handlers read those stored values back to tell whether an
 * arrow stands at its end. After stepping, Update scrolls the list towards an offset that grows
 * with the selection index.
 */
#include "engine/menu/krListUpdater.h"

#include "engine/menu/krListUpdaterSelections.h"
#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMultiList.h"
#include "engine/runtime/krEngine.h"

namespace
{

int32_t CurrentFrame()
{
    return krEngine::Global().GetFrameCounter();
}

// "Name", else the fallback.
krString ListName(const krPropertyTable& properties, const krString& fallback)
{
    const krProperty& name = properties.Get(u"Name");
    return name.IsPresent() ? name.GetValue() : fallback;
}

bool Forward(const krPropertyTable& properties)
{
    // Any other "Action", or none, means a step backwards.
    return properties.Get(u"Action").GetValue().EqualsW(u"Next");
}

float Number(const krPropertyTable& properties, const char16_t* name, float fallback)
{
    return properties.Get(name).GetFloat(fallback);
}

void RequestStep(const krPropertyTable& properties, const krString& name)
{
    krListUpdaterSelection& entry = ListUpdaterSelections()[name];
    // The step is overwritten, not added, so two clicks in one frame still move one entry.
    entry.pendingStep = Forward(properties) ? 1 : -1;
    entry.frameStamp = CurrentFrame();
}

// Whether the selection stands at the button's end; an unknown list never does.
bool AtEnd(const krPropertyTable& properties)
{
    const auto& table = ListUpdaterSelections();
    const auto found = table.find(ListName(properties, krString()));
    if (found == table.end()) return false;
    // With count 5 the forward end is 4 and the backward end is 0.
    const int32_t end = Forward(properties) ? found->second.count - 1 : 0;
    return found->second.selection == end;
}

} // namespace

void krListUpdater::Update(krGameMenuUpdateData& record)
{
    // Anything but a multi-choice list with a property table is ignored.
    if (record.item == nullptr || !record.item->IsKindOf(krMultiList::ClassId) ||
        record.properties == nullptr)
        return;
    auto& list = static_cast<krMultiList&>(*record.item);
    const krPropertyTable& properties = *record.properties;
    // Without "Name" the key is the list's internal name, so its buttons must name that same list.
    const krString key = ListName(properties, list.GetIntName());
    // "Wrap" defaults to on; any nonzero value wraps.
    const bool wrap = properties.Get(u"Wrap").GetInt(1) != 0;

    auto& table = ListUpdaterSelections();
    auto found = table.find(key);
    if (found == table.end())
    {
        // On first sight the record gets a zero step, so the stored selection reflects the list
        // before any request arrives.
        found = table.emplace(key, krListUpdaterSelection{}).first;
        found->second.frameStamp = CurrentFrame();
        list.MoveSelection(record.stack, 0, wrap);
    }
    else if (found->second.frameStamp == CurrentFrame())
    {
        // The step is cleared before moving, so a second Update in the same frame does not repeat
        // it. A stamp from an earlier frame leaves the old step unapplied.
        const int32_t steps = found->second.pendingStep;
        found->second.pendingStep = 0;
        list.MoveSelection(record.stack, steps, wrap);
    }
    // The selection function may have touched the table; look the entry up again.
    krListUpdaterSelection& entry = table[key];
    entry.selection = list.GetSelectionIndex();
    entry.count = list.ItemCount();

    const float index = float(list.GetSelectionIndex());
    const float target[2] = {Number(properties, u"InitialOffsetX", 0.0f),
                             Number(properties, u"InitialOffsetY", 0.0f)};
    // With OffsetY 20, Offset 5 and selection 3, the vertical offset is 75.
    const float offset[2] = {Number(properties, u"OffsetX", 0.0f) * index,
                             (Number(properties, u"OffsetY", 0.0f) + Number(properties, u"Offset", 0.0f)) *
                                 index};
    const float dt = record.dt;
    // The interpolation rate, "Min" (default 10) and "Max" (default 1000000) are all scaled by the
    // frame's dt.
    list.ScrollTowards(target, offset, properties.Get(u"Interpolator").GetValue(),
                       Number(properties, u"InterpolatorMult", 0.0f) * dt,
                       Number(properties, u"Min", 10.0f) * dt, Number(properties, u"Max", 1000000.0f) * dt);
}

void krListUpdater::OnClicked(krMenuCallData& record)
{
    const krString fallback = record.item != nullptr ? record.item->GetIntName() : krString();
    // The name falls back to the clicked item's internal name, or to the empty name when there is
    // no item.
    RequestStep(record.properties, ListName(record.properties, fallback));
}

void krListUpdater::OnActivate(krMenuCallData& record)
{
    RequestStep(record.properties, ListName(record.properties, krString()));
}

void krListUpdater::OnEnabled(krMenuEnabledData& record)
{
    // This only ever turns the button off; it never turns it back on.
    if (AtEnd(record.properties)) record.enabled = false;
}

void krListUpdater::OnColor(krMenuColorData& record)
{
    // A factor of 1 replaces every component the "DisabledColor" text reaches.
    if (AtEnd(record.properties))
        BlendMenuColor(record, record.properties.Get(u"DisabledColor").GetValue(), 1.0f);
}
