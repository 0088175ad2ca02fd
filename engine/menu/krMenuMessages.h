#pragma once
// The frame messages that menus pass down their dialog stacks and into their
// containers, and the messages of menu switching and function attaching. Each
// record is built by its sender for one send; handlers keep no pointer into it.
#include "engine/core/base/krClass.h"
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>
#include <vector>

class krGameMenuItem;

// A menu's dialogs, bottom first.
using krMenuElementStack = std::vector<krGameMenuItem*>;

// The frame's input, sent to the top of the stack while the menu is active.
struct krGameMenuInputData
{
    krMenuElementStack* stack = nullptr;
    // Relative to the receiving container: containers move it into their own
    // coordinates for their children and put it back afterwards.
    float cursorX = 0.0f;
    float cursorY = 0.0f;
    // In the menu's target; no container changes it.
    float absoluteX = 0.0f;
    float absoluteY = 0.0f;
    float time = 0.0f; // engine time, seconds
    // 1 from the menu; a container lowers it while the cursor is outside it. Only
    // an element that sees exactly 1 reacts to hovering and clicks.
    int32_t depth = 1;
    // Null from the menu; the console's input line passes its item on here.
    krGameMenuItem* item = nullptr;
};
KR_MESSAGE_CLASS(krGameMenuInput, krGameMenuInputData)

// The frame's update, sent to the top of the stack and by each item on to its
// Update functions.
struct krGameMenuUpdateData
{
    krMenuElementStack* stack = nullptr;
    // Set while an item passes the update to its functions.
    krGameMenuItem* item = nullptr;
    float dt = 0.0f; // frame time over the engine's slow motion
    uint32_t frame = 0;
    // Dialogs above the receiver: Overlapping ones, Modal ones (1 more while the
    // menu is inactive) and those that block updates (Overlapping or UpdateBlock).
    int32_t overlapCount = 0;
    int32_t modalCount = 0;
    int32_t blockCount = 0;
    // Set and cleared with item.
    krGameMenuItem* updatedItem = nullptr;
    // The served function's properties while an item passes the update on.
    const krPropertyTable* properties = nullptr;
};
KR_MESSAGE_CLASS(krGameMenuUpdate, krGameMenuUpdateData)

// The frame's drawing; a dialog draws itself only while colour alpha is not 0.
struct krGameMenuRenderData
{
    krMenuElementStack* stack = nullptr;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float originX = 0.0f;
    float originY = 0.0f;
    // The item that draws a rectangle of highlightColour over itself (none from the menu).
    const krGameMenuItem* highlightItem = nullptr;
    float highlightColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The item whose function list the drawing is passed along (none from the
    // menu and the containers).
    krGameMenuItem* item = nullptr;
};
KR_MESSAGE_CLASS(krGameMenuRender, krGameMenuRenderData)

// To each dialog about to be pushed; a dialog that overlaps raises
// overlapCount, which has the dialogs already shown deactivated.
struct krMenuSwitchData
{
    krMenuElementStack* stack = nullptr;
    // An inactive dialog takes the first as its visibility.
    float factors[3] = {1.0f, 1.0f, 1.0f};
    int32_t overlapCount = 0;
};
KR_MESSAGE_CLASS(krMenuSwitchMessage, krMenuSwitchData)

// Attaches a function to an item's list of that name; buttons take "Clicked".
struct krAddMenuFuncData
{
    krString listName;
    krMessageReceiver* function = nullptr;
};
KR_MESSAGE_CLASS(krAddMenuFunc, krAddMenuFuncData)

// The record of krAddMenuFunc; nothing acts on it.
KR_MESSAGE_CLASS(krDelMenuFunc, krAddMenuFuncData)
// Sent with no record, and no class acts on it.
KR_MESSAGE_CLASS(krMenuSize, void)
