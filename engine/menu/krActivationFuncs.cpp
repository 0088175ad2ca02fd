/*
 * Forwards a click to the record's item, calling its Activate or Deactivate with the record's
 * stack; a record without an item does nothing.
 */
#include "engine/menu/krActivationFuncs.h"

#include "engine/menu/krGameMenuItem.h"

void krActivateFunc::OnClicked(krMenuCallData& record)
{
    if (record.item != nullptr) record.item->Activate(record.stack);
}

void krDeactivateFunc::OnClicked(krMenuCallData& record)
{
    if (record.item != nullptr) record.item->Deactivate(record.stack);
}
