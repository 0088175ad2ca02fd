#pragma once
// The top-level element of a menu file and the unit a menu's dialog stack
// holds: a panel whose settings govern the dialogs below it on the stack.
// The frame messages come to the top dialog only; each dialog passes them to
// the one below (input only when it is not Modal, drawing first, the update
// with its own settings added to the record's counts) and then serves itself.
// Main thread only.
#include "engine/menu/krPanel.h"

class krDialog : public krPanel
{
    KR_CLASS(krDialog, krPanel)
public:
    static void DeclareMessages(krMessageDeclarer<krDialog>& messages)
    {
        messages.Handle<krMenuSwitchMessage, &krDialog::OnMenuSwitch>();
    }

    krDialog();
    // Prints "Deleting %ls" with the file name.
    ~krDialog() override;

    // Every element gives the dialog the reader's file path; the settings
    // "Overlapping", "Modal", "UpdateBlock", "Fullscreen", "NoAudioOverlap" and
    // "CausesPause" count by their presence; other names go to the panel.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes) override;
    // The dialog below first (with this one's settings counted), then
    // activation by the modal count, visibility by the overlap count and the
    // panel's update unless something above blocks it.
    void OnUpdate(krGameMenuUpdateData& record) override;
    // The dialog below first unless Modal, then the panel's input when enabled.
    void HandleInput(krGameMenuInputData& record) override;
    // The dialog below first, then the panel while visible and not transparent.
    void Render(krGameMenuRenderData& record) override;
    // An inactive dialog takes the record's first factor as its visibility; an
    // Overlapping one raises the overlap count.
    virtual void OnMenuSwitch(krMenuSwitchData& record);

    // 1 while no dialog above it overlaps; drawn only while not 0.
    float visibility = 0.0f;
    bool modal = false;
    bool overlapping = false;
    bool updateBlock = false;
    bool fullscreen = false;
    // Recorded; nothing reads them.
    float audioOverlap = 1.0f;
    bool causesPause = false;
    // The full path of the menu file the dialog was read from.
    krString fileName;

private:
    // The dialog directly below this one on the stack, or null.
    krGameMenuItem* Below(const krMenuElementStack* stack) const;
};

// Whether the world stays hidden under the stack: walking down from the top,
// the first dialog that is Fullscreen or Overlapping decides by its
// Fullscreen setting.
bool MenuStackHidesWorld(const krMenuElementStack& stack);
