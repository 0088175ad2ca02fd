#pragma once
// Stand-in for the menu until the menu system is built: the menu owns the
// elements read for it and keeps a stack of those shown, without drawing or
// input. Delete with krMenuStandIn.cpp when krMenu lands.
#include "engine/core/base/krWeakHandle.h"
#include "engine/menu/krGameMenuItem.h"

#include <functional>
#include <vector>

class krMenu : public krWeakTarget<krMenu>
{
public:
    // Reads the menu file (krMenuFile.h); its first element is the root. flag1
    // reads the file through the menu system's cache of parsed files; what
    // flag2 chooses is the menu system's.
    krMenu(const krString& fileName, bool flag1, bool flag2);
    virtual ~krMenu() = default;
    krMenu(const krMenu&) = delete;
    krMenu& operator=(const krMenu&) = delete;

    const krString& GetFileName() const { return fileName_; }
    // Null when the file had no element.
    krGameMenuItem* GetRootPanel() const { return root_; }
    bool UsesFileCache() const { return fileCache_; }
    // The root element's attribute table; null without a root.
    krPropertyTable* GetRootAttributes() const { return root_ ? &root_->attributes : nullptr; }
    // Opens the root page onto elementStack (the list of active pages) and sets
    // the open flag; nothing without a root.
    void Open();
    // Starts closing the root page and clears the open flag; the page leaves
    // elementStack when the menu system has closed it (the stand-in leaves it
    // there). Nothing without a root.
    void Close();
    bool IsOpen() const { return open_; }
    // Elements read later for this menu belong to it as well; returns the element.
    krGameMenuItem* AdoptElement(std::unique_ptr<krGameMenuItem> element);

    // The frame's input, update and drawing; the stand-in only tells the
    // watcher what it was given (krMenuStandInFrame.cpp).
    void ProcessInput(float dt);
    // hidden: the menu is sliding out of view.
    void Update(float dt, int32_t hidden);
    void Render(const float origin[2]);
    // Tells the root its deactivation (with the menu's stack) and clears active;
    // nothing without a root.
    void Deactivate();
    struct FrameCall
    {
        char kind; // 'I'nput, 'U'pdate, 'R'ender
        float value[2];
    };
    // An empty watcher (the default) hears nothing.
    using FrameWatcher = std::function<void(const FrameCall& call)>;
    void SetFrameWatcher(FrameWatcher watcher) { frameWatcher_ = std::move(watcher); }

    bool enabled = false;
    // The menus take input and cover the game only while active.
    bool active = false;
    bool renderItems = false;
    // The opacity the menu is drawn with.
    float alpha = 1.0f;
    // The elements shown, bottom first; all of them belong to the menu.
    std::vector<krGameMenuItem*> elementStack;

private:
    void Tell(const FrameCall& call) const;

    FrameWatcher frameWatcher_;
    krString fileName_;
    krMenuItemList elements_;
    krGameMenuItem* root_ = nullptr;
    bool fileCache_ = false;
    bool open_ = false;
};
