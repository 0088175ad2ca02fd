/*
 * Reads an offset group's elements and passes update, input and render messages on to its children
 * in ForEachChild order. Input moves the shared record's pointer by minus the offset around the
 * children and puts it back; rendering moves the sprite renderer's draw offset forward the same
 * way and back. Children come from nested class elements, owned in items, and from "File" menus,
 * each file item stored with the count of nested children read so far so it keeps its place in the
 * document.
 */
#include "engine/menu/krOffset.h"

#include "engine/menu/krMenuElementRegistry.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuReader.h"
#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"

bool krOffset::ReadProperty(krMenuReader* reader, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "Pos"))
    {
        // Attributes come as a null-terminated list of name/value pairs; an axis that is not given
        // keeps its earlier value.
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
            if (StrEqualNoCase(pair[0], "x"))
                offset[0] = MenuAttributeFloat(pair[1]);
            else if (StrEqualNoCase(pair[0], "y"))
                offset[1] = MenuAttributeFloat(pair[1]);
        return true;
    }
    if (StrEqualNoCase(name, "File"))
    {
        for (const char** pair = attributes; pair && pair[0]; pair += 2)
        {
            if (!StrEqualNoCase(pair[0], "Name")) continue;
            for (krMenuItemRef& item : ReadMenuFile(krString::FromUtf8(pair[1]), true, GetTemplateProps()))
            {
                fileItems.push_back(std::move(item));
                // The place is the number of nested children read so far: a file named before any
                // nested element gets 0 and is visited first.
                fileItemPlaces.push_back(items.size());
            }
        }
        return true;
    }
    // Scripts find a group by the internal name of its "Ref"; the base's other
    // elements mean nothing to it.
    if (StrEqualNoCase(name, "Ref")) return krGameMenuItem::ReadProperty(reader, name, attributes);
    // Any other name is tried as an item class; the group stays the current
    // object when it names none.
    if (reader != nullptr && IsMenuElementClass(name))
        if (std::unique_ptr<krGameMenuItem> child = reader->OpenChild(name, GetTemplateProps()))
            AppendMenuItem(items, this, std::move(child));
    // Returns true even when nothing was made, so no element falls through to the base's handling.
    return true;
}

void krOffset::OnUpdate(krGameMenuUpdateData& record)
{
    ForEachChild([&record](krGameMenuItem& child) { krSendMessage<krGameMenuUpdate>(child, record); });
}

void krOffset::HandleInput(krGameMenuInputData& record)
{
    // Example: offset (10, 20) and pointer (50, 50) give the children (40, 30); nested groups
    // subtract their own offsets in turn.
    record.cursorX -= offset[0];
    record.cursorY -= offset[1];
    ForEachChild([&record](krGameMenuItem& child) { krSendMessage<krGameMenuInput>(child, record); });
    // The record belongs to the caller and to the siblings after this group, so the shift must be
    // undone.
    record.cursorX += offset[0];
    record.cursorY += offset[1];
}

void krOffset::Render(krGameMenuRenderData& record)
{
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    // Without a sprite renderer the children still render, only without the shift.
    if (sprites != nullptr) sprites->MoveDrawOffset(offset[0], offset[1]);
    ForEachChild([&record](krGameMenuItem& child) { krSendMessage<krGameMenuRender>(child, record); });
    // Negating the same offset puts the renderer back exactly as it was.
    if (sprites != nullptr) sprites->MoveDrawOffset(-offset[0], -offset[1]);
}
