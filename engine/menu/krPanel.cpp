// What the menus rely on of the panel and the offset: reading children and
// included files, and passing the frame's input, update and drawing on.
#include "engine/menu/krMenuContainerInput.h"
#include "engine/menu/krMenuElementRegistry.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuReader.h"
#include "engine/menu/krMenuVirtualSize.h"
#include "engine/menu/krMenuWidgetsStandIn.h"
#include "engine/runtime/krEngine.h"

namespace
{

// The "Name" attribute of a "File" element; null when the element is none.
const char* IncludedFileName(const char* name, const char** attributes)
{
    if (!StrEqualNoCase(name, "File")) return nullptr;
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        if (StrEqualNoCase(pair[0], "Name")) return pair[1];
    return nullptr;
}

bool IsPanelSetting(const char* name)
{
    for (const char* setting : {"Name", "Offset", "Index", "Func"})
        if (StrEqualNoCase(name, setting)) return true;
    return false;
}

int32_t PanelAlignOffset(int32_t code, int32_t extent)
{
    return code == 1 ? extent / 2 : code == 2 ? extent : 0;
}

} // namespace

bool krPanel::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (reader != nullptr)
    {
        // A class element nested too deeply makes no child and is no property either.
        if (IsMenuElementClass(name))
        {
            if (std::unique_ptr<krGameMenuItem> child = reader->OpenChild(name, GetTemplateProps()))
                AppendMenuItem(children, this, std::move(child));
            return true;
        }
        if (const char* file = IncludedFileName(name, attributes))
        {
            reader->Include(krString::FromUtf8(file));
            return true;
        }
    }
    if (StrEqualNoCase(name, "Size"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "x"))
                width = krString::FromUtf8(pair[1]).ToFloat();
            else if (StrEqualNoCase(pair[0], "y"))
                height = krString::FromUtf8(pair[1]).ToFloat();
        return true;
    }
    if (IsPanelSetting(name)) return true;
    return krButton::ReadProperty(reader, name, attributes);
}

krMenuRect krPanel::GetRect(int32_t mode) const
{
    const krMenuVirtualSize screen = GetMenuVirtualSize();
    const float w = width > 0.0f ? width : float(screen.width);
    const float h = height > 0.0f ? height : float(screen.height);
    const float dx = mode == 0 ? 0.0f : float(PanelAlignOffset(panelAlignX, screen.width));
    const float dy = mode == 0 ? 0.0f : float(PanelAlignOffset(panelAlignY, screen.height));
    return {x + dx, y + dy, x + dx + w, y + dy + h};
}

void krPanel::HandleInput(krGameMenuInputData* record)
{
    krButton::HandleInput(record);
    PassMenuInputToChildren(*this, GetRect(1), *record);
}

void krPanel::OnUpdate(krGameMenuUpdateData* record)
{
    krButton::OnUpdate(record);
    // By index: a child's update may change the list.
    for (size_t i = 0; i < children.size(); ++i)
        krSendMessage<krGameMenuUpdate>(*children[i], *record);
}

void krPanel::Render(krGameMenuRenderData* record)
{
    SendBeginRender();
    // The children draw in the panel's coordinates, inside its area.
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    const krMenuRect area = GetRect(1);
    const float rect[4] = {area.left, area.top, area.right, area.bottom};
    if (sprites != nullptr) sprites->PushClipRect(nullptr, rect, 0.0f, 1.0f);
    for (size_t i = 0; i < children.size(); ++i)
        krSendMessage<krGameMenuRender>(*children[i], *record);
    if (sprites != nullptr) sprites->PopClipRect();
    SendEndRender();
}

bool krOffset::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    const char* file = IncludedFileName(name, attributes);
    if (file == nullptr) return krGameMenuItem::ReadProperty(reader, name, attributes);
    for (krMenuItemRef& item : ReadMenuFile(krString::FromUtf8(file), true, GetTemplateProps()))
        fileItems.push_back(std::move(item));
    return true;
}
