/*
 * The handlers only print a fixed word on the console and ignore the call data.
 */
#include "engine/menu/krDialogFunc.h"

#include "engine/core/console/krConsoleHub.h"

void krDialogFunc::OnActivate(krMenuCallData&)
{
    krConsoleHub::Printf("Activate");
}

void krDialogFunc::OnDeactivate(krMenuCallData&)
{
    krConsoleHub::Printf("Deactivate");
}
