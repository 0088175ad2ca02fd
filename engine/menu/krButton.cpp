// What the button's subclasses rely on: its position and alignments, its
// clicks, its colour query and its hit test.
#include "engine/menu/krMenuWidgetsStandIn.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/runtime/krEngine.h"

namespace
{

// "Min" 0, "Center" 1, "Max" 2; any other word leaves the code as it was.
void ReadAlignmentCode(const char* value, int32_t& code)
{
    if (StrEqualNoCase(value, "Min"))
        code = 0;
    else if (StrEqualNoCase(value, "Center"))
        code = 1;
    else if (StrEqualNoCase(value, "Max"))
        code = 2;
}

void ReadAlignmentPair(const char** attributes, int32_t& codeX, int32_t& codeY)
{
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (StrEqualNoCase(pair[0], "x"))
            ReadAlignmentCode(pair[1], codeX);
        else if (StrEqualNoCase(pair[0], "y"))
            ReadAlignmentCode(pair[1], codeY);
}

} // namespace

bool krButton::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Pos"))
    {
        AdoptTemplateProps(posFunc.properties);
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
        {
            SetMenuAttribute(posFunc.properties, pair[0], pair[1]);
            if (StrEqualNoCase(pair[0], "x"))
                x = krString::FromUtf8(pair[1]).ToFloat();
            else if (StrEqualNoCase(pair[0], "y"))
                y = krString::FromUtf8(pair[1]).ToFloat();
            else if (StrEqualNoCase(pair[0], "Func"))
                posFunc.classId = MenuAttributeHash(pair[1]);
        }
        return true;
    }
    if (StrEqualNoCase(name, "Clicked"))
        ReadActions(attributes, clickedFuncs, clickSound);
    else if (StrEqualNoCase(name, "AltClicked"))
        ReadActions(attributes, altClickedFuncs, clickSound);
    else if (StrEqualNoCase(name, "DoubleClicked"))
        ReadActions(attributes, doubleClickedFuncs, clickSound);
    else if (StrEqualNoCase(name, "Sound"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "Name")) clickSound = krString::FromUtf8(pair[1]);
    }
    else if (StrEqualNoCase(name, "Align"))
        ReadAlignmentPair(attributes, alignX, alignY);
    else if (StrEqualNoCase(name, "PanelAlign"))
        ReadAlignmentPair(attributes, panelAlignX, panelAlignY);
    else
        return krGameMenuItem::ReadProperty(reader, name, attributes);
    return true;
}

void krButton::InitFunctions()
{
    krGameMenuItem::InitFunctions();
    EnterMessageNameOnce<krMenuItemInit>();
    for (krMenuFuncList* list : {&clickedFuncs, &altClickedFuncs, &doubleClickedFuncs})
        for (size_t i = 0; i < list->size(); ++i)
            if (krMessageReceiver* function = (*list)[i].Resolve())
            {
                krMenuItemInitData record;
                record.properties = (*list)[i].properties;
                record.item = this;
                krSendMessage<krMenuItemInit>(*function, record);
            }
}

void krButton::ProcessInput(krGameMenuInputData* record)
{
    krInput* input = krEngine::Global().GetInput();
    krMenuClick click = krMenuClick::None;
    if (hoverActivation)
        click = ProcessMenuPointer(*this, GetRect(1), *record, input, lastClick, !doubleClickedFuncs.empty());
    // Without hover activation the button's place decides whether it is active.
    else if (record->depth == 1 && input != nullptr && input->WasPressed(kMenuClickKey) && IsEnabled() &&
             HitTest(int32_t(record->cursorX), int32_t(record->cursorY)))
        click = krMenuClick::Click;
    if (click == krMenuClick::None) return;
    krMenuClickedData clicked;
    clicked.stack = record->stack;
    clicked.item = this;
    if (click != krMenuClick::Click)
        return RunClickFunctions(click == krMenuClick::AltClick ? altClickedFuncs : doubleClickedFuncs,
                                 clicked);
    EnterMessageNameOnce<krMenuClicked>();
    krSendMessage<krMenuClicked>(*this, clicked);
}

void krButton::OnClicked(krMenuCallData* record)
{
    RunClickFunctions(clickedFuncs, *record);
}

void krButton::RunClickFunctions(const krMenuFuncList& list, krMenuCallData& record)
{
    // By index: a function may change the list.
    for (size_t i = 0; i < list.size(); ++i)
        if (krMessageReceiver* function = list[i].Resolve())
        {
            record.properties = list[i].properties;
            krSendMessage<krMenuClicked>(*function, record);
        }
    PlayMenuSound(clickSound);
}

void krButton::OnUpdate(krGameMenuUpdateData* record)
{
    krGameMenuItem::OnUpdate(record);
    fadeTime += record->dt;
}

void krButton::OnColor(krMenuColorData* record)
{
    record->item = this;
    record->highlighted = active;
    const krColor& state = active ? selectedColor : color;
    record->colour[0] = state.r;
    record->colour[1] = state.g;
    record->colour[2] = state.b;
    record->colour[3] = state.a;
}

bool krButton::HitTest(int32_t pointX, int32_t pointY) const
{
    const krMenuRect rect = GetRect(1);
    const auto px = float(pointX);
    const auto py = float(pointY);
    return rect.left <= px && px < rect.right && rect.top <= py && py < rect.bottom;
}
