#pragma once
// A document template: how a kind of document is made, with the child frame
// and the view that show it, and in what order.
//
// Opening or starting a document: the document is made, then the child frame,
// whose creation makes the view (which joins the document); then the document
// starts empty (OnNewDocument, titled from the template: "Mission1") or reads
// its file (OnOpenDocument; on failure the frame is destroyed and the document
// goes with it); then the frame's views get their first update and the frame
// becomes the active one.
#include "platform/ui/Backend.h"
#include "platform/ui/CommandTables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui
{

class ChildFrame;
class Document;
class View;

struct DocTemplateInfo
{
    int32_t resource = 0;
    // Seven fields split by line feeds: window title, document name, new-file
    // name, filter name, filter extension, file type id, file type name.
    std::string docString;
    // The menu the main frame shows while a document of this kind is active.
    Menu menu;
    std::function<std::unique_ptr<Document>()> makeDocument;
    // Made with new; they delete themselves.
    std::function<ChildFrame*()> makeFrame;
    std::function<View*()> makeView;
};

class DocTemplate
{
public:
    enum DocStringIndex : int32_t
    {
        kWindowTitle,
        kDocName,
        kFileNewName,
        kFilterName,
        kFilterExt,
        kRegFileTypeId,
        kRegFileTypeName,
    };

    explicit DocTemplate(DocTemplateInfo info);
    ~DocTemplate();
    DocTemplate(const DocTemplate&) = delete;
    DocTemplate& operator=(const DocTemplate&) = delete;

    // Null path: a new document. Null when it cannot be made or read.
    Document* OpenDocumentFile(const std::string* path, bool makeVisible = true);
    // A further frame and view on an open document ("New Window").
    ChildFrame* CreateNewFrame(Document& document);
    void InitialUpdateFrame(ChildFrame& frame, Document* document, bool makeVisible = true);

    std::vector<Document*> GetDocuments() const;
    void CloseAllDocuments();
    std::string GetDocString(DocStringIndex index) const;
    // What the Open and Save As choosers ask for.
    FileRequest GetFileRequest() const;
    const Menu& GetMenu() const { return info_.menu; }
    int32_t GetResource() const { return info_.resource; }
    View* MakeView() const { return info_.makeView ? info_.makeView() : nullptr; }

private:
    friend class Document;
    void RemoveDocument(Document& document);

    const DocTemplateInfo info_;
    std::vector<std::unique_ptr<Document>> documents_;
    int32_t untitled_ = 0;
};

} // namespace ui
