#pragma once
// An invisible container that moves a block of items by one offset: its
// children keep their own coordinates, the pointer they see is moved back by
// the offset and their drawing forward. Children come from the elements nested
// in its element and, whole, from other menu files ("File"), which the
// menu-file cache shares with every other reader of the same file.
#include "engine/menu/krGameMenuItem.h"

#include <memory>
#include <vector>

class krOffset : public krGameMenuItem
{
    KR_CLASS(krOffset, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krOffset>& messages)
    {
        messages.Handle<krGameMenuInput, &krOffset::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krOffset::OnUpdate>();
        messages.Handle<krGameMenuRender, &krOffset::Render>();
    }

    // "Pos", "File", item class names (children) and "Ref" (its internal
    // name); nothing else, not even the base's other elements.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // Every child's update; the group's own Update functions do not run.
    void OnUpdate(krGameMenuUpdateData& record) override;
    // To every child with the pointer moved by minus the offset, put back after.
    virtual void HandleInput(krGameMenuInputData& record);
    // To every child with the sprite renderer's drawing moved by the offset.
    virtual void Render(krGameMenuRenderData& record);

    // Calls f with every child in order: the file items stand before the
    // nested child that followed their "File" element.
    template <class F> void ForEachChild(F&& f) const;

    float offset[2] = {0.0f, 0.0f};
    // The children made from nested elements, owned here.
    krMenuItemList items;
    // The items of "File" elements; the menu-file cache shares them, so the
    // group only lets go of them. fileItemPlaces holds, for each, how many
    // nested children stood before it.
    std::vector<std::shared_ptr<krGameMenuItem>> fileItems;
    std::vector<size_t> fileItemPlaces;
};

template <class F> void krOffset::ForEachChild(F&& f) const
{
    size_t file = 0;
    // By index: a child's message may change the lists.
    for (size_t i = 0; i <= items.size(); ++i)
    {
        for (; file < fileItems.size() && file < fileItemPlaces.size() && fileItemPlaces[file] <= i; ++file)
            f(*fileItems[file]);
        if (i < items.size()) f(*items[i]);
    }
}
