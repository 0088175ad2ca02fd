/*
 * Implements a document's list of views, its path and title, and the flows that save and close it.
 * The constructor routes File Save to DoFileSave, Save As to DoSave with an empty path, which asks
 * for a name, and Close to SaveModified followed by OnCloseDocument. Views are held as raw
 * pointers in views_ while each view's document_ points back; AddView and RemoveView keep both
 * sides in step and the destructor clears the views' side. Closing destroys the frames of the
 * views and then, for an autoDelete document, has the template delete it.
 */
#include "platform/ui/Document.h"

#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Services.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui
{

Document::Document()
{
    AddCommand(kIdFileSave, [this] { DoFileSave(); });
    AddCommand(kIdFileSaveAs, [this] { DoSave(std::string()); });
    AddCommand(kIdFileClose,
               [this]
               {
                   if (SaveModified()) OnCloseDocument();
               });
}

Document::~Document()
{
    for (View* view : views_)
        view->document_ = nullptr;
}

void Document::SetPathName(const std::string& path, bool addToRecent)
{
    pathName_ = path;
    const size_t slash = path.find_last_of("/\\");
    // The title is the part after the last slash or backslash: "maps/one.map" gives "one.map", and
    // a path with neither is its own title.
    title_ = slash == std::string::npos ? path : path.substr(slash + 1);
    if (Application* app = Application::Current(); app && addToRecent && !path.empty())
        app->AddToRecentFileList(path);
}

void Document::AddView(View& view)
{
    // Adding a view already listed changes nothing, so views_ holds no duplicates.
    if (std::find(views_.begin(), views_.end(), &view) != views_.end()) return;
    views_.push_back(&view);
    view.document_ = this;
}

void Document::RemoveView(View& view)
{
    // A view not in the list changes nothing; removing the last view of an autoDelete document
    // closes it, which can delete this object, so nothing follows that call.
    if (std::erase(views_, &view) == 0) return;
    view.document_ = nullptr;
    if (views_.empty() && autoDelete) OnCloseDocument();
}

void Document::UpdateAllViews(View* sender, intptr_t hint)
{
    // A copy is iterated so an OnUpdate may add or remove views; the sender is skipped since it
    // made the change.
    for (View* view : std::vector<View*>(views_))
        if (view != sender) view->OnUpdate(sender, hint);
}

void Document::ActivateFirstView()
{
    if (views_.empty()) return;
    ChildFrame* frame = views_.front()->GetParentFrame();
    if (frame && frame->GetMainFrame()) frame->GetMainFrame()->ActivateChild(frame);
}

bool Document::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    // Unlike OnOpenDocument the path is cleared, so a later File Save passes an empty path to
    // DoSave and asks for a name.
    pathName_.clear();
    return true;
}

bool Document::OnOpenDocument(const std::string& /*path*/)
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool Document::OnSaveDocument(const std::string& /*path*/)
{
    SetModifiedFlag(false);
    return true;
}

void Document::OnCloseDocument()
{
    // The frames' views leave the document on the way; it must not go with
    // the first of them.
    const bool deleteAfter = autoDelete;
    autoDelete = false;
    // Frame ids are collected and each looked up again before it is destroyed, because destroying
    // a frame removes its views from views_ and deletes the frame.
    std::vector<WindowId> frames;
    for (View* view : views_)
        if (ChildFrame* frame = view->GetParentFrame()) frames.push_back(frame->Id());
    for (const WindowId id : frames)
        if (Application* app = Application::Current())
            if (Window* frame = app->FindWindow(id)) frame->DestroyWindow();
    autoDelete = deleteAfter;
    DeleteContents();
    // A document without a template, or with autoDelete false, stays alive here with its frames
    // gone and its contents cleared.
    if (autoDelete && template_) template_->RemoveDocument(*this); // deletes this
}

bool Document::SaveModified()
{
    if (!IsModified()) return true;
    // An untitled document is named in the prompt by the template's new-file name.
    const std::string name = title_.empty() ? template_->GetDocString(DocTemplate::kFileNewName) : title_;
    const Application* app = Application::Current();
    switch (MessageBox("Save changes to " + name + "?", app ? app->GetAppName() : std::string(),
                       kMbYesNoCancel | kMbIconExclamation))
    {
    case kIdYes:
        // Yes goes on only when the save worked, so a cancelled chooser or a failed write stops
        // the close; Cancel and any other answer stop it too.
        return DoFileSave();
    case kIdNo:
        return true;
    default:
        return false;
    }
}

bool Document::CanCloseFrame(ChildFrame& frame)
{
    // When any view of this document sits in another frame, this frame closes without asking; only
    // the frame holding all its views leads to SaveModified.
    for (View* view : views_)
        if (view->GetParentFrame() != &frame) return true;
    return SaveModified();
}

bool Document::DoSave(const std::string& path)
{
    std::string name = path;
    if (name.empty())
    {
        // Without a template the request is empty apart from the save flag and the initial name.
        FileRequest request = template_ ? template_->GetFileRequest() : FileRequest{};
        request.save = true;
        request.initialName = title_;
        const std::optional<std::string> chosen = ChooseFile(request);
        if (!chosen) return false;
        name = *chosen;
    }
    // The path and title change only after a successful write, and a new name then also joins the
    // recent files.
    if (!OnSaveDocument(name)) return false;
    SetPathName(name);
    return true;
}

bool Document::DoFileSave()
{
    return DoSave(pathName_);
}

} // namespace ui
