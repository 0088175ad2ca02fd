/*
 * Implements the main frame of a multiple-document application and the child frames inside it. The
 * main frame keeps its active child as a window id and resolves it through the application on each
 * use, so a destroyed child reads as none. Its constructor registers commands that toggle the
 * bars, record a layout for the backend and open a further window on the active document, and keys
 * reach commands through its accelerator table. A child frame, while its window is created, asks
 * its template for a view and joins it to the document; closing it either closes the whole
 * document or destroys only that window. Both kinds delete themselves in PostNcDestroy.
 */
#include "platform/ui/Frame.h"

#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

namespace ui
{

FrameWindow::FrameWindow()
{
    AddCommand(kIdViewToolBar, [this] { toolBarVisible_ = !toolBarVisible_; });
    AddUpdate(kIdViewToolBar,
              [this](uint32_t, CommandState& state) { state.checked = toolBarVisible_ ? 1 : 0; });
    AddCommand(kIdViewStatusBar, [this] { statusBarVisible_ = !statusBarVisible_; });
    AddUpdate(kIdViewStatusBar,
              [this](uint32_t, CommandState& state) { state.checked = statusBarVisible_ ? 1 : 0; });
    AddCommand(kIdWindowNew, [this] { NewWindow(); });
    AddCommand(kIdWindowCascade, [this] { arrangement_ = Arrangement::Cascade; });
    AddCommand(kIdWindowTileHorz, [this] { arrangement_ = Arrangement::Tile; });
    AddCommand(kIdWindowArrange, [this] { arrangement_ = Arrangement::Icons; });
    // These four commands are enabled only while a child frame is active; the update handler
    // ignores the id it is given.
    for (const uint32_t id : {kIdWindowNew, kIdWindowCascade, kIdWindowTileHorz, kIdWindowArrange})
        AddUpdate(id, [this](uint32_t, CommandState& state) { state.enabled = GetActiveChild() != nullptr; });
}

bool FrameWindow::LoadFrame(const FrameResources& resources, uint32_t style)
{
    menu_ = resources.menu;
    accelerators_ = resources.accelerators;
    WindowCreate create;
    create.text = resources.title;
    create.style = style;
    // The menu and accelerators are stored before the window is made, so they are in place whether
    // or not creation succeeds.
    return CreateWindow(create);
}

const Menu& FrameWindow::GetCurrentMenu() const
{
    const ChildFrame* child = GetActiveChild();
    // A template whose menu is empty leaves the main frame's own menu showing.
    if (child && child->GetDocTemplate() && !child->GetDocTemplate()->GetMenu().empty())
        return child->GetDocTemplate()->GetMenu();
    return menu_;
}

bool FrameWindow::LoadToolBar(ToolBar buttons)
{
    toolBar_ = std::move(buttons);
    toolBarVisible_ = true;
    return true;
}

bool FrameWindow::SetIndicators(StatusBar panes)
{
    indicators_ = std::move(panes);
    statusBarVisible_ = true;
    return true;
}

std::string FrameWindow::GetPrompt(uint32_t command) const
{
    const auto found = prompts_.find(command);
    return found == prompts_.end() ? std::string() : found->second;
}

std::vector<ChildFrame*> FrameWindow::GetChildFrames() const
{
    std::vector<ChildFrame*> children;
    for (Window* child : GetChildren())
        if (auto* frame = dynamic_cast<ChildFrame*>(child)) children.push_back(frame);
    return children;
}

ChildFrame* FrameWindow::GetActiveChild() const
{
    // Before the window exists, or once the stored id no longer names a ChildFrame, this gives
    // null.
    return IsCreated() ? dynamic_cast<ChildFrame*>(GetApplication().FindWindow(activeChild_)) : nullptr;
}

void FrameWindow::ActivateChild(ChildFrame* child)
{
    ChildFrame* old = GetActiveChild();
    // Activating the child already active sends no notifications; a null child deactivates the
    // current one and leaves none active.
    if (old == child) return;
    View* oldView = old ? old->GetActiveView() : nullptr;
    View* newView = child ? child->GetActiveView() : nullptr;
    // The id changes before the views are told, so each view's OnActivateView already sees the new
    // active child.
    activeChild_ = child ? child->Id() : kNoWindow;
    if (oldView) oldView->OnActivateView(false, newView, oldView);
    if (newView) newView->OnActivateView(true, newView, oldView);
}

void FrameWindow::ChildGoes(ChildFrame* child)
{
    // Only the going of the active child matters; the replacement is the last other child frame
    // listed, if any.
    if (activeChild_ != child->Id()) return;
    activeChild_ = kNoWindow;
    ChildFrame* next = nullptr;
    for (ChildFrame* other : GetChildFrames())
        if (other != child) next = other;
    if (next) ActivateChild(next);
}

Arrangement FrameWindow::TakeArrangement()
{
    const Arrangement arrangement = arrangement_;
    // Taking resets the value to None, so each arrangement command is laid out once.
    arrangement_ = Arrangement::None;
    return arrangement;
}

void FrameWindow::NewWindow()
{
    ChildFrame* active = GetActiveChild();
    Document* document = active ? active->GetActiveDocument() : nullptr;
    // Without an active child whose active view has a document with a template, the command does
    // nothing.
    if (!document || !document->GetDocTemplate()) return;
    if (ChildFrame* frame = document->GetDocTemplate()->CreateNewFrame(*document))
        document->GetDocTemplate()->InitialUpdateFrame(*frame, document);
}

std::vector<CommandTarget*> FrameWindow::GetCommandRoute()
{
    // With no active child the route holds only this frame; a view without a document is followed
    // directly by its child frame.
    std::vector<CommandTarget*> route;
    if (ChildFrame* child = GetActiveChild())
    {
        if (View* view = child->GetActiveView())
        {
            route.push_back(view);
            if (view->GetDocument()) route.push_back(view->GetDocument());
        }
        route.push_back(child);
    }
    route.push_back(this);
    return route;
}

bool FrameWindow::PreTranslateMessage(const Message& message)
{
    if (message.message != kWmKeyDown || !IsCreated()) return false;
    Application& app = GetApplication();
    const Backend& backend = app.GetBackend();
    // The key code is in wParam, and the modifier keys are read from the backend when the message
    // is handled.
    const std::optional<uint32_t> command =
        FindAccelerator(accelerators_, uint32_t(message.wParam), backend.IsKeyDown(kVkControl),
                        backend.IsKeyDown(kVkShift), backend.IsKeyDown(kVkMenu));
    // A key with no accelerator falls through to normal handling.
    if (!command) return false;
    // A disabled command swallows its key.
    if (app.GetCommandState(*command).enabled) SendMessage(kWmCommand, MakeCommandParam(*command, 1));
    return true;
}

void FrameWindow::OnClose()
{
    Application& app = GetApplication();
    // Cancel in any save prompt leaves every document and the frame open.
    if (!app.SaveAllModified()) return;
    app.CloseAllDocuments();
    DestroyWindow();
}

void FrameWindow::OnDestroy()
{
    Application& app = GetApplication();
    // Only the application's main window clears that role and posts the quit message that ends the
    // loop.
    if (app.GetMainWindow() == this)
    {
        app.SetMainWindow(nullptr);
        app.PostQuitMessage(0);
    }
}

void FrameWindow::PostNcDestroy()
{
    // The object is deleted once its window is gone, so no caller may use it after DestroyWindow.
    delete this;
}

bool ChildFrame::LoadFrame(Document& document, DocTemplate& docTemplate)
{
    Application* app = Application::Current();
    FrameWindow* main = app ? app->GetMainWindow() : nullptr;
    // Without a main frame nothing is made, and CreateNewFrame deletes this frame because its
    // window was never created.
    if (!main) return false;
    // Both are stored before CreateWindow because OnCreate, reached during it, calls
    // OnCreateClient, which needs the document and the template.
    document_ = &document;
    docTemplate_ = &docTemplate;
    WindowCreate create;
    create.parent = main;
    create.text = document.GetTitle();
    create.style = kWsOverlappedWindow;
    if (!PreCreateWindow(create)) return false;
    return CreateWindow(create);
}

bool ChildFrame::PreCreateWindow(WindowCreate& /*create*/)
{
    return true;
}

int32_t ChildFrame::OnCreate()
{
    // Returning -1 refuses the window's creation when no view could be made.
    return OnCreateClient() ? 0 : -1;
}

bool ChildFrame::OnCreateClient()
{
    View* view = docTemplate_ ? docTemplate_->MakeView() : nullptr;
    if (!view || !document_) return false;
    // The view reaches its document during its own creation; the pointer is then cleared and
    // AddView sets it again while listing the view in the document.
    view->document_ = document_;
    WindowCreate create;
    create.parent = this;
    create.style = kWsVisible;
    if (!view->CreateWindow(create))
    {
        delete view;
        return false;
    }
    view->document_ = nullptr;
    document_->AddView(*view);
    // The first view made becomes the active one; later views do not replace it.
    if (activeView_ == kNoWindow) activeView_ = view->Id();
    return true;
}

View* ChildFrame::GetActiveView() const
{
    return IsCreated() ? dynamic_cast<View*>(GetApplication().FindWindow(activeView_)) : nullptr;
}

void ChildFrame::SetActiveView(View* view)
{
    activeView_ = view ? view->Id() : kNoWindow;
}

Document* ChildFrame::GetActiveDocument() const
{
    const View* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

FrameWindow* ChildFrame::GetMainFrame() const
{
    return dynamic_cast<FrameWindow*>(GetParent());
}

void ChildFrame::InitialUpdateFrame(Document* /*document*/, bool makeVisible)
{
    // A frame with no active view takes its first View child.
    if (!GetActiveView())
        for (Window* child : GetChildren())
            if (auto* view = dynamic_cast<View*>(child))
            {
                SetActiveView(view);
                break;
            }
    // With makeVisible false the views get no first update and the frame stays hidden and
    // inactive.
    if (!makeVisible) return;
    // A copy of the children is iterated, since a view's OnInitialUpdate may add or remove
    // windows.
    for (Window* child : std::vector<Window*>(GetChildren()))
        if (auto* view = dynamic_cast<View*>(child)) view->OnInitialUpdate();
    Show(true);
    if (FrameWindow* main = GetMainFrame()) main->ActivateChild(this);
}

void ChildFrame::OnClose()
{
    Document* document = GetActiveDocument();
    // The document decides, and asks to save only when this frame holds all its views.
    if (document && !document->CanCloseFrame(*this)) return;
    // When every view of an autoDelete document is in this frame, closing the document destroys
    // this frame with it; otherwise only this window goes and the document stays open.
    if (document && document->autoDelete)
    {
        bool otherFrame = false;
        for (View* view : document->GetViews())
            otherFrame = otherFrame || view->GetParentFrame() != this;
        if (!otherFrame)
        {
            document->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void ChildFrame::OnDestroy()
{
    // The main frame picks another active child while this frame is still valid.
    if (FrameWindow* main = GetMainFrame()) main->ChildGoes(this);
}

void ChildFrame::PostNcDestroy()
{
    delete this;
}

} // namespace ui
