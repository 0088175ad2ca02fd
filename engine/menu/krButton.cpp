/*
 * Implements the button base: reading its menu properties, turning pointer input into hover
 * activation and three kinds of click, and working out the colour it is drawn with. ReadProperty
 * fills in the position, the alignments, the click lists and the colour states. HandleInput
 * activates the button under the cursor and sends a click, a double click or an alt click when the
 * menu keys are pressed. GetColor asks the colour function for a colour, then fades what is shown
 * toward it over the time OnUpdate adds to the clock.
 */
#include "engine/menu/krButton.h"

#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krTruncate.h"
#include "engine/devices/input/krInput.h"
#include "engine/menu/krMenuColorBlend.h"
#include "engine/menu/krMenuContainerInput.h"
#include "engine/runtime/krEngine.h"

#include <algorithm>

namespace
{

// "Min" 0, "Center" 1, "Max" 2; any other word leaves the code as it was.
void ReadAlignmentCode(const char* value, int32_t& code)
{
    // Matching ignores case, so "center" and "CENTER" both give 1.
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

// An "r", "g", "b" or "a" attribute into its component; false for any other name.
bool ReadColorComponent(const char* name, const char* value, krColor& color)
{
    static constexpr std::pair<const char*, float krColor::*> kComponents[] = {
        {"r", &krColor::r}, {"g", &krColor::g}, {"b", &krColor::b}, {"a", &krColor::a}};
    for (const auto& [component, member] : kComponents)
        if (StrEqualNoCase(name, component))
        {
            color.*member = MenuAttributeFloat(value);
            return true;
        }
    return false;
}

int32_t FadeModeOf(const char* value)
{
    // Any word but "Lerp" gives 0, and 0 does not fade.
    return StrEqualNoCase(value, "Lerp") ? krButton::kLerp : 0;
}

bool MenuKeyPressed(krInput* input, int32_t code)
{
    // No input device counts as no press.
    return input != nullptr && input->WasPressed(code);
}

} // namespace

bool krButton::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Pos"))
    {
        krPropertyTable element;
        AdoptTemplateProps(element);
        // Read when the element is read; a later change does not move the button.
        const bool widescreen = krVariables.Get(u"Widescreen").GetInt(0) != 0;
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
        {
            // Every attribute, the recognised ones too, also goes into the table that the position
            // function receives as its properties.
            SetMenuAttribute(element, pair[0], pair[1]);
            // With "Widescreen" set, x and wx both write x and the one read last wins; without it,
            // wx is ignored.
            if (StrEqualNoCase(pair[0], "x") || (widescreen && StrEqualNoCase(pair[0], "wx")))
                x = MenuAttributeFloat(pair[1]);
            else if (StrEqualNoCase(pair[0], "y"))
                y = MenuAttributeFloat(pair[1]);
            else if (StrEqualNoCase(pair[0], "PercX"))
                percX = MenuAttributeFloat(pair[1]);
            else if (StrEqualNoCase(pair[0], "PercY"))
                percY = MenuAttributeFloat(pair[1]);
            else if (StrEqualNoCase(pair[0], "Func"))
                posFunc = {nullptr, MenuAttributeHash(pair[1]), element};
        }
    }
    else if (StrEqualNoCase(name, "Clicked"))
        ReadActions(attributes, clickedFuncs, &clickSound);
    else if (StrEqualNoCase(name, "AltClicked"))
        ReadActions(attributes, altClickedFuncs, &clickSound);
    else if (StrEqualNoCase(name, "DoubleClicked"))
        ReadActions(attributes, doubleClickedFuncs, nullptr);
    else if (StrEqualNoCase(name, "Align"))
        ReadAlignmentPair(attributes, alignX, alignY);
    else if (StrEqualNoCase(name, "PanelAlign"))
        ReadAlignmentPair(attributes, panelAlignX, panelAlignY);
    else if (StrEqualNoCase(name, "Color"))
        ReadColorElement(attributes, kNormal);
    else if (StrEqualNoCase(name, "SelectedColor") || StrEqualNoCase(name, "HighlightedColor"))
        ReadColorElement(attributes, kSelected);
    else
        return krGameMenuItem::ReadProperty(reader, name, attributes);
    // Every name handled above counts as read, whatever its attributes held.
    return true;
}

void krButton::ReadColorElement(const char** attributes, int state)
{
    // Only "Color" keeps its other attributes, for the colour function ("DisabledColor").
    if (state == kNormal && !colorFuncAdopted_) AdoptTemplateProps(colorFunc.properties);
    // Remembered so the template is adopted only at the first "Color" element; "SelectedColor"
    // never adopts it.
    colorFuncAdopted_ = colorFuncAdopted_ || state == kNormal;
    // A name taken as a colour component needs nothing more. "Func", the fade mode and the fade
    // rate apply to the state, and only the normal state keeps the remaining names.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (ReadColorComponent(pair[0], pair[1], state == kNormal ? color : selectedColor))
            continue;
        else if (StrEqualNoCase(pair[0], "Func"))
            colorFunc.classId = MenuAttributeHash(pair[1]);
        else if (StrEqualNoCase(pair[0], "FadeInterpolator"))
            fadeMode[state] = FadeModeOf(pair[1]);
        else if (StrEqualNoCase(pair[0], "FadeMult"))
            fadeRate[state] = MenuAttributeFloat(pair[1]);
        else if (state == kNormal)
            SetMenuAttribute(colorFunc.properties, pair[0], pair[1]);
}

void krButton::InitFunctions()
{
    krGameMenuItem::InitFunctions();
    for (krMenuFuncList* list : {&clickedFuncs, &altClickedFuncs, &doubleClickedFuncs})
        SendItemInit(*list);
}

void krButton::OnUpdate(krGameMenuUpdateData& record)
{
    krGameMenuItem::OnUpdate(record);
    // The clock keeps growing until GetColor uses it for a fade and sets it back to 0.
    fadeClock += record.dt;
}

bool krButton::HasFunctions() const
{
    return !activateFuncs.empty() || !deactivateFuncs.empty() || !clickedFuncs.empty() ||
           !altClickedFuncs.empty() || !doubleClickedFuncs.empty();
}

void krButton::LeaveHover(krMenuElementStack* stack)
{
    if (!hoverActivation) return;
    lastClickTime = -1.0f;
    Deactivate(stack);
}

void krButton::HandleInput(krGameMenuInputData& input)
{
    const bool enabled = IsEnabled();
    // A disabled button with total set, or input at any depth but 1, is treated as the pointer
    // leaving.
    if ((!enabled && total) || input.depth != 1) return LeaveHover(input.stack);
    // A button with empty function lists ignores the pointer and keeps any activation it already
    // has.
    if (!HasFunctions()) return;
    if (!HitTest(TruncateToInt32(input.cursorX), TruncateToInt32(input.cursorY)))
        return LeaveHover(input.stack);
    // A disabled button still activates on hover, but it takes none of the clicks below.
    if (hoverActivation && IsSelectable()) Activate(input.stack);
    if (!enabled) return;

    krInput* device = krEngine::Global().GetInput();
    if (MenuKeyPressed(device, kMenuClickKey))
    {
        // A press within kMenuDoubleClickTime of the last single click runs the double-click list;
        // when that list is empty, every press is a single click. A double click leaves
        // lastClickTime alone, so a third quick press is a double click again.
        if (input.time - lastClickTime < kMenuDoubleClickTime && !doubleClickedFuncs.empty())
            RunDoubleClick(input.stack);
        else
        {
            lastClickTime = input.time;
            // The single click goes to the button itself as krMenuClicked, which OnClicked handles
            // by running the click list and then playing the sound.
            EnterMessageNameOnce<krMenuClicked>();
            krMenuCallData clicked;
            clicked.stack = input.stack;
            krSendMessage<krMenuClicked>(*this, clicked);
        }
    }
    // The alt click is tested apart from the first button, so both can run in the same input.
    if (MenuKeyPressed(device, kMenuAltClickKey)) RunAltClick(input.stack);
}

// The enabled answer is not set back between the functions: one that does not
// answer keeps the answer of the function before it.
void krButton::RunDoubleClick(krMenuElementStack* stack)
{
    EnterMessageNameOnce<krMenuEnabled>();
    EnterMessageNameOnce<krMenuClicked>();
    krMenuEnabledData enabled;
    krMenuCallData clicked;
    clicked.stack = stack;
    clicked.item = this;
    // By index: a function may change the list.
    for (size_t i = 0; i < doubleClickedFuncs.size(); ++i)
    {
        krMessageReceiver* function = doubleClickedFuncs[i].Resolve();
        if (function == nullptr) continue;
        enabled.properties = doubleClickedFuncs[i].properties;
        krSendMessage<krMenuEnabled>(*function, enabled);
        // The size check catches a list that the enabled query has shortened.
        if (!enabled.enabled || i >= doubleClickedFuncs.size()) continue;
        clicked.properties = doubleClickedFuncs[i].properties;
        krSendMessage<krMenuClicked>(*function, clicked);
    }
}

void krButton::RunAltClick(krMenuElementStack* stack)
{
    EnterMessageNameOnce<krMenuClicked>();
    krMenuCallData clicked;
    clicked.stack = stack;
    clicked.item = this;
    for (size_t i = 0; i < altClickedFuncs.size(); ++i)
        SendToEntry<krMenuClicked>(altClickedFuncs[i], clicked);
}

void krButton::AddMenuFunc(const krAddMenuFuncData& record)
{
    krMenuFuncList* list = nullptr;
    if (record.listName.EqualsW(u"Clicked"))
        list = &clickedFuncs;
    else if (record.listName.EqualsW(u"AltClicked"))
        list = &altClickedFuncs;
    else if (record.listName.EqualsW(u"DoubleClicked"))
        list = &doubleClickedFuncs;
    if (list != nullptr) list->push_back({record.function, 0, {}});
}

void krButton::OnClicked(krMenuCallData& record)
{
    // The item is set here because the click sent from HandleInput carries only the stack.
    record.item = this;
    for (size_t i = 0; i < clickedFuncs.size(); ++i)
        SendToEntry<krMenuClicked>(clickedFuncs[i], record);
    PlayMenuSound(clickSound);
}

void krButton::GetColor(krMenuColorData& record)
{
    record.item = this;
    if (!IsEnabled())
        BlendMenuColor(record, colorFunc.properties.Get(u"DisabledColor").GetValue(), 1.0f);
    else
    {
        const krColor& target = active && hoverActivation ? selectedColor : color;
        record.colour[0] = target.r;
        record.colour[1] = target.g;
        record.colour[2] = target.b;
        record.colour[3] = target.a;
    }
    // The colour function sees whether the button is active.
    record.highlighted = active;
    SendToEntry<krMenuColor>(colorFunc, record);

    float* shown[4] = {&currentColor.r, &currentColor.g, &currentColor.b, &currentColor.a};
    const int state = active ? kSelected : kNormal;
    // The first colour after a reset is shown at once, and the fade clock starts over.
    if (resetColor)
    {
        for (int i = 0; i < 4; ++i)
            *shown[i] = record.colour[i];
        fadeClock = 0.0f;
        resetColor = false;
    }
    else if (fadeMode[state] == kLerp)
    {
        // Written so that a rate that is not a number freezes the colour as 0 does.
        const float step = fadeClock * fadeRate[state];
        // The share is capped at 1. A rate of 2 per second after 0.25 seconds covers half the gap,
        // so a component shown at 0 and aiming at 1 becomes 0.5; a step of 1 or more lands on the
        // target.
        const float share = step > 0.0f ? std::min(step, 1.0f) : 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            *shown[i] += share * (record.colour[i] - *shown[i]);
            record.colour[i] = *shown[i];
        }
        // Restarted so that the next call fades only for the time since this one.
        fadeClock = 0.0f;
    }
    // Only the top is clamped; negative components pass through unchanged.
    if (clampColor)
        for (float& component : record.colour)
            component = std::min(component, 1.0f);
}

bool krButton::HitTest(int32_t pointX, int32_t pointY) const
{
    return MenuRectHolds(GetRect(1), float(pointX), float(pointY));
}

krMenuPosData krButton::AskPosition(float width, float height) const
{
    EnterMessageNameOnce<krMenuPos>();
    krMenuPosData place;
    // The cast is needed because the record carries a mutable item pointer, while this method is
    // const.
    place.item = const_cast<krButton*>(this);
    place.x = x;
    place.y = y;
    place.width = width;
    place.height = height;
    // Without a resolved position function, the button's own x and y come back together with the
    // size it was given.
    if (krMessageReceiver* function = posFunc.Resolve())
    {
        place.properties = posFunc.properties;
        krSendMessage<krMenuPos>(*function, place);
    }
    return place;
}
