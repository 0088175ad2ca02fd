/*
 * Keeps the shared table as a function-local static, created on first use. It turns a script's
 * absolute index into a step relative to the last seen selection.
 */
#include "engine/menu/krListUpdaterSelections.h"

#include "engine/runtime/krEngine.h"

#include <algorithm>
#include <limits>

std::map<krString, krListUpdaterSelection, krStringLess>& ListUpdaterSelections()
{
    static std::map<krString, krListUpdaterSelection, krStringLess> selections;
    return selections;
}

void RequestListSelection(const krString& name, int32_t index)
{
    krListUpdaterSelection& record = ListUpdaterSelections()[name];
    // The difference is widened to 64 bits so it cannot overflow before the clamp.
    const int64_t step = int64_t(index) - int64_t(record.selection);
    record.pendingStep = int32_t(
        std::clamp<int64_t>(step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    record.frameStamp = krEngine::Global().GetFrameCounter();
}
