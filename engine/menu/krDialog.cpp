/*
 * Implements the dialog: it reads its flags from the menu file and handles frames recursively down
 * the dialog stack. Below finds the entry just under this dialog, and each message reaches that
 * entry before this dialog serves itself. The update carries overlap, block and modal counters.
 * Each dialog raises them only while the dialogs below it run and then restores them, so its own
 * decisions see only the dialogs above it.
 */
#include "engine/menu/krDialog.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/menu/krMenuReader.h"

#include <algorithm>

krDialog::krDialog()
{
    hoverActivation = false;
}

krDialog::~krDialog()
{
    krConsoleHub::Printf("Deleting %ls", fileName);
}

bool krDialog::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    // Taken on every property read, so the path of the last reader that passed one is kept.
    if (reader != nullptr) fileName = reader->GetPath();
    if (StrEqualNoCase(name, "Overlapping"))
        overlapping = true;
    else if (StrEqualNoCase(name, "Modal"))
        modal = true;
    else if (StrEqualNoCase(name, "UpdateBlock"))
        updateBlock = true;
    else if (StrEqualNoCase(name, "Fullscreen"))
        fullscreen = true;
    else if (StrEqualNoCase(name, "NoAudioOverlap"))
        audioOverlap = 0.0f;
    else if (StrEqualNoCase(name, "CausesPause"))
        causesPause = true;
    else
        return krPanel::ReadProperty(reader, name, attributes);
    return true;
}

krGameMenuItem* krDialog::Below(const krMenuElementStack* stack) const
{
    if (stack == nullptr) return nullptr;
    const auto found = std::find(stack->begin(), stack->end(), this);
    // Null when this dialog is not on the stack or is its first entry, the bottom.
    return found == stack->end() || found == stack->begin() ? nullptr : *(found - 1);
}

void krDialog::OnUpdate(krGameMenuUpdateData& record)
{
    if (krGameMenuItem* below = Below(record.stack))
    {
        const int32_t overlap = overlapping ? 1 : 0;
        // Overlapping also blocks, so dialogs below an Overlapping one skip their panel update.
        const int32_t block = overlapping || updateBlock ? 1 : 0;
        const int32_t modality = modal ? 1 : 0;
        record.overlapCount += overlap;
        record.blockCount += block;
        record.modalCount += modality;
        krSendMessage<krGameMenuUpdate>(*below, record);
        record.overlapCount -= overlap;
        record.blockCount -= block;
        record.modalCount -= modality;
    }
    // Active only while no dialog above is Modal.
    if (record.modalCount == 0)
        Activate(record.stack);
    else
        Deactivate(record.stack);
    // For example, with two Overlapping dialogs stacked, the bottom one gets 0 and the top one 1.
    visibility = record.overlapCount == 0 ? 1.0f : 0.0f;
    if (record.blockCount <= 0) krPanel::OnUpdate(record);
}

void krDialog::HandleInput(krGameMenuInputData& record)
{
    if (!modal)
        if (krGameMenuItem* below = Below(record.stack)) krSendMessage<krGameMenuInput>(*below, record);
    if (IsEnabled()) krPanel::HandleInput(record);
}

void krDialog::Render(krGameMenuRenderData& record)
{
    if (krGameMenuItem* below = Below(record.stack)) krSendMessage<krGameMenuRender>(*below, record);
    if (record.colour[3] != 0.0f && visibility != 0.0f) krPanel::Render(record);
}

void krDialog::OnMenuSwitch(krMenuSwitchData& record)
{
    if (!active) visibility = record.factors[0];
    if (overlapping) ++record.overlapCount;
}

bool MenuStackHidesWorld(const krMenuElementStack& stack)
{
    // Walks from the top down, skipping null entries and items that are not dialogs.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    {
        if (*it == nullptr || !(*it)->IsKindOf(krDialog::ClassId)) continue;
        const auto& dialog = static_cast<const krDialog&>(**it);
        // For example, an Overlapping top dialog above a Fullscreen one gives false, since the top
        // one decides first.
        if (dialog.fullscreen || dialog.overlapping) return dialog.fullscreen;
    }
    return false;
}
