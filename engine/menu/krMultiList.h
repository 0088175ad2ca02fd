#pragma once
// A list of choices of which one is current. The choices are the children of
// an embedded panel, which draws, scrolls and feeds them input; the items
// function ("Items") fills them and the panel's "Ref" function names the
// current one and hears when it changes. The list updaters step and scroll it.
// Main thread only.
#include "engine/menu/krPanel.h"

#include <cstdint>

class krMultiList : public krGameMenuItem
{
    KR_CLASS(krMultiList, krGameMenuItem)
public:
    static void DeclareMessages(krMessageDeclarer<krMultiList>& messages)
    {
        messages.Handle<krGameMenuInput, &krMultiList::HandleInput>();
        messages.Handle<krGameMenuUpdate, &krMultiList::OnUpdate>();
        messages.Handle<krGameMenuRender, &krMultiList::Render>();
        messages.Handle<krMenuClicked, &krMultiList::OnClicked>();
    }

    krMultiList();
    ~krMultiList() override;

    // "Update" as every item reads it, then whatever the panel takes (a
    // "Ref" IntName names the list), "Size", "Items", "Next" and "Prev".
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // When its element ends: the panel's, no current choice, then Refresh;
    // windowless nothing.
    void InitFunctions() override;
    krMenuRect GetRect(int32_t mode) const override { return panel.GetRect(mode); }
    void OnUpdate(krGameMenuUpdateData& record) override;
    virtual void HandleInput(krGameMenuInputData& input);
    virtual void Render(krGameMenuRenderData& record);
    // "Prev" and "Next" properties step; otherwise the clicked choice becomes
    // current and the list leaves the top of the click's stack.
    virtual void OnClicked(krMenuCallData& record);

    // Refresh, then the current choice's index (0 without one).
    int32_t GetSelectionIndex();
    // Refresh, then |steps| single steps, each reported; a step at an end
    // without wrap stays and is still reported.
    void MoveSelection(krMenuElementStack* stack, int32_t steps, bool wrap);
    // "Lerp": covers the share rate of the offset left, held within
    // [minimum, maximum] per call and never past the goal; other modes jump.
    void ScrollTowards(const float target[2], const float offset[2], const krString& mode, float rate,
                       float minimum, float maximum);
    // The scroll bar on while the choices are taller than the panel; off
    // (and back at the top) otherwise.
    void UpdateScrollRange();
    // Asks for the items, then syncs the current choice with the selection function.
    void Refresh();

    // The current choice among the panel's children; null when there is none.
    krGameMenuItem* CurrentItem() const;
    int32_t ItemCount() const { return int32_t(panel.children.size()); }

    krMenuFuncEntry itemsFunction;
    krPanel panel;
    int32_t prevPos[2] = {};
    int32_t nextPos[2] = {};
    bool limitedUpdate = false;
    // The last "Lerp" target.
    float scrollReference[2] = {};

private:
    void RequestItems();
    // The selection function's answer, or false when there is none.
    bool QuerySelection(krString& answer);
    krGameMenuItem* FirstMatch(const krString& answer) const;
    // -1 when the current choice is not a child.
    int32_t CurrentIndex() const;
    // Makes it current and tells the selection function; a null stack sends an
    // empty one of its own.
    void Select(krGameMenuItem* item, krMenuElementStack* stack);

    // Compared, never followed: a removed choice simply stops matching.
    krHandle current_ = 0;
};
