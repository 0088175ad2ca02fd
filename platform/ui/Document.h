#pragma once
// A document: the data of one open file, shown by one or more views. Its
// template makes it, with a child frame and a view, when a file is opened or
// a new one started, and deletes it when its last view goes.
#include "platform/ui/CommandTarget.h"

#include <string>
#include <vector>

namespace ui
{

class ChildFrame;
class DocTemplate;
class View;

class Document : public CommandTarget
{
public:
    Document();
    ~Document() override;

    DocTemplate* GetDocTemplate() const { return template_; }
    const std::string& GetPathName() const { return pathName_; }
    // Also names the document after the file, and adds the path to the recent files.
    void SetPathName(const std::string& path, bool addToRecent = true);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }
    // A document may also tell its changes from its contents.
    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    const std::vector<View*>& GetViews() const { return views_; }
    void AddView(View& view);
    // The last view of a document that deletes itself closes it.
    void RemoveView(View& view);
    void UpdateAllViews(View* sender, intptr_t hint = 0);
    // Makes the frame of the first view the active one.
    void ActivateFirstView();

    // A new, empty document; the base clears the contents and the path.
    virtual bool OnNewDocument();
    // Reads the file; the base clears the contents.
    virtual bool OnOpenDocument(const std::string& path);
    // Writes the file; the base writes nothing and clears the modified flag.
    virtual bool OnSaveDocument(const std::string& path);
    // Destroys the frames of the views and deletes the document.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    // Asks whether to save a modified document: Yes saves, No goes on,
    // Cancel stops. True to go on.
    virtual bool SaveModified();
    // The last frame of a document may close only when SaveModified agrees.
    virtual bool CanCloseFrame(ChildFrame& frame);
    // Saves to the path, or to a name the user chooses when it is empty.
    bool DoSave(const std::string& path);
    bool DoFileSave();

    // Deleted with its last view (the default); a document that is not lives on.
    bool autoDelete = true;

private:
    friend class DocTemplate;

    DocTemplate* template_ = nullptr;
    std::string pathName_;
    std::string title_;
    bool modified_ = false;
    std::vector<View*> views_;
};

} // namespace ui
