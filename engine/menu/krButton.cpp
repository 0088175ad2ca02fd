// What the button's subclasses rely on: its position and alignments, its
// colour query and its hit test.
#include "engine/menu/krMenuWidgetsStandIn.h"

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
    if (StrEqualNoCase(name, "Align"))
        ReadAlignmentPair(attributes, alignX, alignY);
    else if (StrEqualNoCase(name, "PanelAlign"))
        ReadAlignmentPair(attributes, panelAlignX, panelAlignY);
    else
        return krGameMenuItem::ReadProperty(reader, name, attributes);
    return true;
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
