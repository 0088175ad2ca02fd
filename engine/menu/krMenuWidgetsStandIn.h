#pragma once
// Stand-ins for the GUI widgets other than the button, the image button, the
// panel and the scroll bar until their subsystem is built: the classes and fields that scripts
// reach, no drawing or input, and the panel's content rectangle. Delete with
// krMenuWidgetsStandIn.cpp when the widgets land.
#include "engine/menu/krButton.h"
#include "engine/menu/krImageButton.h"
#include "engine/menu/krPanel.h"
#include "engine/video/krTexture.h"

#include <cstdint>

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
