#pragma once
// One loaded menu: the objects read from its menu file, a stack of dialogs of
// which only the top one is driven, the mouse cursors, and the drawing through
// an off-screen target of the virtual size stretched over the whole screen.
// Its owner drives it once a frame with ProcessInput, Update and Render. A
// menu made without a video device reads nothing and does nothing.
//
// The menu holds what it read and every dialog pushed on its stack together
// with the menu-file cache and other menus that took the same objects; the
// last holder deletes them. A menu deleted while menus are dispatching a frame
// message (a click that replaces the current menu) goes at the end of that
// dispatch. Main thread only.
#include "engine/core/base/krWeakHandle.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "engine/video/krTexture.h"

#include <memory>
#include <vector>

class krGameMenuItem;
class krShader;

class krMenu : public krWeakTarget<krMenu>
{
public:
    // Reads the file (with the menu-file cache when useCache) and puts its first
    // object on the stack; withCursors loads "Mouse0.KRT" ... "Mouse3.KRT" and
    // their "_Disabled" forms.
    krMenu(const krString& fileName, bool useCache, bool withCursors);
    // The menu's file and those of its dialogs leave the cache, so that the
    // next read makes new objects.
    ~krMenu();
    krMenu(const krMenu&) = delete;
    krMenu& operator=(const krMenu&) = delete;

    // The root gets krMenuActivate or krMenuDeactivate with the stack.
    void Activate();
    void Deactivate();
    // Every stack entry gets krMenuDeactivate, bottom first; then the stack is
    // empty and the menu disabled.
    void ClearStack();
    // Puts the dialog on top of the stack and holds it; a dialog already on
    // the stack stays where it is, with a console line. False then. A
    // transient dialog (read past the menu-file cache) is held only while it
    // is on the stack: the next frame after it leaves, it goes.
    bool PushDialog(const krMenuItemRef& dialog, bool transient = false);
    // The live menu whose stack that is; null for none.
    static krMenu* HolderOf(const krMenuElementStack* stack);

    // The frame. Nothing while a level load is pending or without a root.
    void ProcessInput();
    // flag: the overlap count the dialogs start from (1 while the console is hidden).
    void Update(float dt, int32_t flag);
    void Render(const float offset[2]);

    // Reads the file anew, past the cache, into this same menu: its root on an
    // empty stack, not activated. Holders of the menu keep a valid pointer.
    void Reload();

    const krString& GetName() const { return name_; }
    krGameMenuItem* GetRoot() const { return root_; }
    // What the file gave, in its order.
    const krMenuItemRefs& GetItems() const { return items_; }
    uint32_t GetFrameCounter() const { return frameCounter_; }
    int32_t GetVirtualWidth() const { return virtualWidth_; }
    int32_t GetVirtualHeight() const { return virtualHeight_; }

    // The dialogs shown, bottom first; the last is the top.
    krMenuElementStack stack;
    // Accepts input.
    bool active = true;
    // Draws anything; the in-game layer gives it input only while set.
    bool enabled = false;
    // Opacity of the final stretch.
    float alpha = 1.0f;

private:
    void DrawCursor();
    // Lets go of the transient dialogs no longer on the stack, outside any
    // frame dispatch (one of them may be handling a message).
    void ReleaseTransientsOffStack();

    krTextureRef cursors_[4];
    krTextureRef disabledCursors_[4];
    uint32_t frameCounter_ = 0;
    std::unique_ptr<krShader> alphaCopyShader_;
    // What the file gave and every dialog ever pushed.
    krMenuItemRefs items_;
    krMenuItemRefs transients_;
    int32_t virtualWidth_ = 800;
    int32_t virtualHeight_ = 600;
    krString name_;
    krGameMenuItem* root_ = nullptr;
    bool hasCursors_ = false;
};

// Deletes the menu now, or at the end of the frame dispatch running now.
void RetireMenu(std::unique_ptr<krMenu> menu);

// A deferred level load is waiting; menus sit still meanwhile.
inline uint8_t LevelLoadPending = 0;
