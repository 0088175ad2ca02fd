/*
 * Implements how a document template makes and tracks its documents. OpenDocumentFile makes a
 * document through the makeDocument factory and stores it in documents_, asks CreateNewFrame for a
 * child frame that loads itself against the document and this template, then starts or reads the
 * document, and hands the frame to InitialUpdateFrame. The template owns its documents through
 * unique_ptr, and RemoveDocument, which Document reaches as a friend, deletes one. GetDocString
 * slices the line-feed separated docString by index, and GetFileRequest builds the chooser request
 * from two of its fields.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/ui/Application.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui
{

DocTemplate::DocTemplate(DocTemplateInfo info) : info_(std::move(info)) {}

// Each document's back pointer is cleared first, so a document destroyed with documents_ cannot
// call back into this template while it goes.
DocTemplate::~DocTemplate()
{
    for (const auto& document : documents_)
        document->template_ = nullptr;
}

Document* DocTemplate::OpenDocumentFile(const std::string* path, bool makeVisible)
{
    if (!info_.makeDocument) return nullptr;
    std::unique_ptr<Document> made = info_.makeDocument();
    if (!made) return nullptr;
    Document* document = made.get();
    document->template_ = this;
    // The document is owned here before the frame exists, because the frame's view joins it and
    // every failure path frees it through RemoveDocument.
    documents_.push_back(std::move(made));

    ChildFrame* frame = CreateNewFrame(*document);
    if (!frame)
    {
        // No frame holds a view of the document yet, so removing it from documents_ deletes it.
        RemoveDocument(*document);
        return nullptr;
    }
    const WindowId frameId = frame->Id();
    // Destroying the frame destroys its views, and an autoDelete document is closed and deleted
    // when its last view leaves; the any_of test compares the pointer only, so a document already
    // removed that way is not removed twice.
    const auto failed = [&]
    {
        // Its views go with the frame, and the document with its last view.
        if (Application* app = Application::Current())
            if (Window* window = app->FindWindow(frameId)) window->DestroyWindow();
        if (std::any_of(documents_.begin(), documents_.end(),
                        [document](const std::unique_ptr<Document>& d) { return d.get() == document; }))
            RemoveDocument(*document);
        return nullptr;
    };
    if (!path)
    {
        // With a new-file name of "Mission" and untitled_ at 0 the title is "Mission1"; the
        // counter rises for every new document of this template, even when OnNewDocument then
        // fails.
        const std::string name = GetDocString(kFileNewName).empty() ? "Untitled" : GetDocString(kFileNewName);
        document->SetTitle(name + std::to_string(++untitled_));
        if (!document->OnNewDocument()) return failed();
    }
    else
    {
        // The path is set only after a successful read; SetPathName also replaces the title with
        // the file name and adds the path to the recent files.
        if (!document->OnOpenDocument(*path)) return failed();
        document->SetPathName(*path);
    }
    InitialUpdateFrame(*frame, document, makeVisible);
    return document;
}

ChildFrame* DocTemplate::CreateNewFrame(Document& document)
{
    ChildFrame* frame = info_.makeFrame ? info_.makeFrame() : nullptr;
    if (!frame) return nullptr;
    if (!frame->LoadFrame(document, *this))
    {
        // A frame whose window was never made is still ours to delete.
        if (!frame->IsCreated()) delete frame;
        return nullptr;
    }
    return frame;
}

void DocTemplate::InitialUpdateFrame(ChildFrame& frame, Document* document, bool makeVisible)
{
    frame.InitialUpdateFrame(document, makeVisible);
}

std::vector<Document*> DocTemplate::GetDocuments() const
{
    std::vector<Document*> documents;
    for (const auto& document : documents_)
        documents.push_back(document.get());
    return documents;
}

void DocTemplate::CloseAllDocuments()
{
    // A copy is iterated because OnCloseDocument can remove the document from documents_ during
    // the loop.
    for (Document* document : GetDocuments())
        document->OnCloseDocument();
}

void DocTemplate::RemoveDocument(Document& document)
{
    const auto found =
        std::find_if(documents_.begin(), documents_.end(),
                     [&document](const std::unique_ptr<Document>& d) { return d.get() == &document; });
    if (found == documents_.end()) return;
    // The pointer is moved out before erase, so the document is deleted at the end of this
    // function, once documents_ no longer lists it.
    std::unique_ptr<Document> going = std::move(*found);
    documents_.erase(found);
}

std::string DocTemplate::GetDocString(DocStringIndex index) const
{
    // For kFilterName (3) the loop passes three line feeds and start lands on the fourth field;
    // fewer line feeds than the index gives an empty string.
    size_t start = 0;
    for (int32_t i = 0; i < index; ++i)
    {
        start = info_.docString.find('\n', start);
        if (start == std::string::npos) return {};
        ++start;
    }
    // The last field has no line feed after it, so npos takes the rest of the string.
    const size_t end = info_.docString.find('\n', start);
    return info_.docString.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

FileRequest DocTemplate::GetFileRequest() const
{
    FileRequest request;
    request.filterName = GetDocString(kFilterName);
    request.defaultExtension = GetDocString(kFilterExt);
    // An extension of ".txt" gives the pattern "*.txt"; an empty extension gives "*", matching
    // every file.
    request.pattern = request.defaultExtension.empty() ? "*" : "*" + request.defaultExtension;
    return request;
}

} // namespace ui
