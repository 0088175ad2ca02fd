#pragma once
// Frames: the main frame of a multiple-document application, which holds the
// child frames of the open documents, the menu bar, accelerators, tool bar and
// status bar (data tables, shown by the backend), and the child frame that
// holds one view of a document.
//
// The main frame shows its own menu while no child frame is active, else the
// menu of the active child's document template. Commands go along the active
// child's view, its document, the child frame, then the main frame (and the
// application after it). Closing the main frame closes every document,
// asking to save those modified, and ends the application's loop.
//
// Frames are made with new and delete themselves once their window is destroyed.
#include "platform/ui/CommandTables.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

namespace ui
{

class ChildFrame;
class DocTemplate;
class Document;
class View;

enum class Arrangement : uint8_t
{
    None,
    Cascade,
    Tile,
    Icons,
};

struct FrameResources
{
    std::string title;
    Menu menu;
    std::vector<Accelerator> accelerators;
};

class FrameWindow : public Window
{
public:
    FrameWindow();

    // Makes the window (OnCreate may refuse) as a top-level window; false when that fails.
    bool LoadFrame(const FrameResources& resources, uint32_t style);

    const std::vector<Accelerator>& GetAccelerators() const { return accelerators_; }
    // The menu shown now.
    const Menu& GetCurrentMenu() const;
    const Menu& GetMenu() const { return menu_; }

    // Tool bar and status bar; what OnCreate of a frame sets up.
    bool LoadToolBar(ToolBar buttons);
    bool SetIndicators(StatusBar panes);
    const ToolBar& GetToolBar() const { return toolBar_; }
    const StatusBar& GetIndicators() const { return indicators_; }
    bool IsToolBarVisible() const { return toolBarVisible_; }
    bool IsStatusBarVisible() const { return statusBarVisible_; }
    // The message pane's text ("Ready" when idle).
    void SetMessageText(std::string text) { messageText_ = std::move(text); }
    const std::string& GetMessageText() const { return messageText_; }
    void SetPrompt(uint32_t command, std::string prompt) { prompts_[command] = std::move(prompt); }
    std::string GetPrompt(uint32_t command) const;

    // Child frames in the order they were made, and the active one.
    std::vector<ChildFrame*> GetChildFrames() const;
    ChildFrame* GetActiveChild() const;
    // Makes the child active: its view is told it is activated, the view of
    // the child active before that it is deactivated, the activated one last.
    void ActivateChild(ChildFrame* child);
    // How the backend should lay the child frames out next; it clears it.
    Arrangement TakeArrangement();

    std::vector<CommandTarget*> GetCommandRoute();
    bool PreTranslateMessage(const Message& message) override;

protected:
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend class ChildFrame;
    void ChildGoes(ChildFrame* child);
    void NewWindow();

    Menu menu_;
    std::vector<Accelerator> accelerators_;
    ToolBar toolBar_;
    StatusBar indicators_;
    bool toolBarVisible_ = false;
    bool statusBarVisible_ = false;
    std::string messageText_ = "Ready";
    CommandPrompts prompts_ = StandardPrompts();
    WindowId activeChild_ = kNoWindow;
    Arrangement arrangement_ = Arrangement::None;
};

class ChildFrame : public Window
{
public:
    // Makes the window inside the main frame and the document's view in it.
    // False when there is no main frame or the creation is refused.
    bool LoadFrame(Document& document, DocTemplate& docTemplate);
    // May change the creation; false refuses it.
    virtual bool PreCreateWindow(WindowCreate& create);

    View* GetActiveView() const;
    void SetActiveView(View* view);
    Document* GetActiveDocument() const;
    DocTemplate* GetDocTemplate() const { return docTemplate_; }
    FrameWindow* GetMainFrame() const;
    // Sends the views their first update and activates the frame.
    void InitialUpdateFrame(Document* document, bool makeVisible);

protected:
    int32_t OnCreate() override;
    // Makes the view; false refuses the creation.
    virtual bool OnCreateClient();
    void OnClose() override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    Document* document_ = nullptr;
    DocTemplate* docTemplate_ = nullptr;
    WindowId activeView_ = kNoWindow;
};

} // namespace ui
