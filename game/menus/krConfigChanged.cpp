#include "game/menus/krConfigChanged.h"

namespace
{
krConfigChanged* tracker = nullptr;
} // namespace

krConfigChanged* ConfigChangeTracker()
{
    return tracker;
}

void SetConfigChangeTracker(krConfigChanged* newTracker)
{
    tracker = newTracker;
}

void NoteConfigChange()
{
    if (tracker != nullptr) tracker->Note();
}

void krConfigChanged::Note()
{
    if (tracking) changesPending = true;
}

void krConfigChanged::OnMenuColor(krMenuColorData* record)
{
    const bool inverted = record->properties.Get(u"Not").GetInt(0) != 0;
    if (changesPending == inverted) record->colour[3] = 0.0f;
}

void krConfigChanged::OnMenuEnabled(krMenuEnabledData* record)
{
    record->enabled = changesPending;
}

void krConfigChanged::OnMenuClicked(krMenuCallData*) {}
