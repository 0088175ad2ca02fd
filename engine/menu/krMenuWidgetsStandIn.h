#pragma once
// Stand-ins for the GUI widgets other than the button until their subsystem is
// built: the classes and fields that scripts reach, no drawing or input. Delete
// with krMenuWidgetsStandIn.cpp when the widgets land.
#include "engine/menu/krButton.h"
#include "engine/video/krTexture.h"

#include <cstdint>

// Its children are the item's children, laid out and drawn in its own
// coordinates. Without a "Size" it spans the menu's virtual screen.
class krPanel : public krButton
{
    KR_CLASS(krPanel, krButton)
public:
    static void DeclareMessages(krMessageDeclarer<krPanel>& messages)
    {
        messages.Handle<krGameMenuRender, &krPanel::Render>();
    }

    // Element class names make children (with the panel's template
    // properties), "File" with "Name" includes a menu file in place, "Size"
    // and the panel's other settings are taken; the rest goes to the button.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // Position and size; mode other than 0 adds the panel alignment.
    krMenuRect GetRect(int32_t mode) const override;
    // The container input: the children take the cursor in the panel's
    // coordinates.
    void HandleInput(krGameMenuInputData* record) override;
    // The button's update, then every child's.
    void OnUpdate(krGameMenuUpdateData* record) override;
    // Between the render brackets, the children inside the panel's area.
    virtual void Render(krGameMenuRenderData* record);

    float width = 0.0f;
    float height = 0.0f;
};

class krImageButton : public krButton
{
    KR_CLASS(krImageButton, krButton)
public:
    // The first is shown by default.
    krTextureRef images[4];
    float rotation = 0.0f; // radians
};

class krMultiList : public krGameMenuItem
{
    KR_CLASS(krMultiList, krGameMenuItem)
public:
    krMenuItemList listItems;
};

class krListBox : public krGameMenuItem
{
    KR_CLASS(krListBox, krGameMenuItem)
};

class krSlider : public krGameMenuItem
{
    KR_CLASS(krSlider, krGameMenuItem)
};

class krOffset : public krGameMenuItem
{
    KR_CLASS(krOffset, krGameMenuItem)
public:
    // "File" with "Name": the file's top-level items, read through the menu-file
    // cache with the offset's template properties, join its items.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;

    krMenuItemList items;
    // What the cache shares with other readers of the same file.
    std::vector<std::shared_ptr<krGameMenuItem>> fileItems;
};

// The rectangle bounding the children's rectangles, grown from the inverted
// rectangle of +/-1e8 (so a panel without children gives that one).
krMenuRect GetPanelContentRect(const krPanel& panel);
