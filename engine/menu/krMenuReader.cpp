/*
 * Builds menu objects from menu XML. Parse and Include run expat through ParseText, whose handlers
 * forward every element to StartElement and EndElement. A top-level element becomes a root owned
 * by roots_. An element inside an open object pushes a copy of the innermost entry and is offered
 * to that object's ReadProperty. ReadProperty may call OpenChild to make that entry a new child,
 * or Include to parse another file into the same stack. When an entry that opened an object
 * closes, the object gets InitFunctions, so each object hears it once.
 */
#include "engine/menu/krMenuReader.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuElementRegistry.h"
#include "engine/menu/krMenuFile.h"

#include <algorithm>
#include <expat.h>

namespace
{

void XMLCALL MenuStartElement(void* reader, const XML_Char* name, const XML_Char** attributes)
{
    static_cast<krMenuReader*>(reader)->StartElement(name, attributes);
}

void XMLCALL MenuEndElement(void* reader, const XML_Char* name)
{
    static_cast<krMenuReader*>(reader)->EndElement(name);
}

// Lets the unique_ptr in ParseText free the parser on every return, including an error in a middle
// slice.
struct krMenuParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

} // namespace

krMenuReader::krMenuReader(const krString& path, krPropertyTable* properties)
    : path_(path), properties_(properties)
{
}

krMenuReader::~krMenuReader() = default;

std::vector<std::unique_ptr<krGameMenuItem>> krMenuReader::TakeRoots()
{
    return std::move(roots_);
}

// The top file's path goes on reading_ first so that an include of it is refused. CloseAbove(0)
// finishes the objects an XML error left open; after a balanced file the stack is already empty.
bool krMenuReader::Parse(std::span<const uint8_t> text)
{
    reading_.push_back(path_);
    const bool parsed = ParseText(text);
    reading_.pop_back();
    CloseAbove(0);
    return parsed;
}

bool krMenuReader::ParseText(std::span<const uint8_t> text)
{
    // A parser that cannot be made counts as a parse failure.
    const std::unique_ptr<XML_ParserStruct, krMenuParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) return false;
    XML_SetUserData(parser.get(), this);
    XML_SetElementHandler(parser.get(), MenuStartElement, MenuEndElement);
    // The text is parsed in slices when it is longer than expat's count holds.
    constexpr size_t kSlice = size_t(1) << 30;
    // Example: 3·2^30 bytes go in three slices, and only the third is marked final. An empty text
    // makes one call with length 0 marked final, so expat still sees the end of input.
    for (size_t at = 0;;)
    {
        const size_t length = std::min(text.size() - at, kSlice);
        const bool last = at + length == text.size();
        if (XML_Parse(parser.get(), reinterpret_cast<const char*>(text.data() + at), int(length),
                      last ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR)
            return false;
        at += length;
        if (last) return true;
    }
}

void krMenuReader::Include(const krString& name)
{
    const krString path = MenuIncludePath(name);
    if (!FileCanRead(path))
    {
        krConsoleHub::Printf("Cannot find menu %ls", name);
        return;
    }
    // A file that reads itself would never end.
    const bool again = std::any_of(reading_.begin(), reading_.end(),
                                   [&](const krString& open) { return open.Equals(path); });
    // reading_ holds the top file too, so at most 16 files are open at once, the top one included.
    // A repeated path and a too-deep include print the same line.
    if (again || int32_t(reading_.size()) >= kMenuIncludeDepthLimit)
    {
        krConsoleHub::Printf("Menu: %ls includes itself", path);
        return;
    }
    const std::optional<std::vector<uint8_t>> text = ReadMenuFileText(path);
    // The stack size before the included file, so a failure closes only what that file opened. An
    // unreadable file leaves parsed false and closes nothing.
    const size_t open = elementStack_.size();
    reading_.push_back(path);
    const bool parsed = text && ParseText(*text);
    reading_.pop_back();
    if (parsed) return;
    // Elements the broken file left open are closed where it stood.
    CloseAbove(open);
    krConsoleHub::Printf("Menu: %ls contains errors", path);
}

std::unique_ptr<krGameMenuItem> krMenuReader::OpenChild(const char* className, krPropertyTable* properties)
{
    if (elementStack_.empty() || !IsMenuElementClass(className)) return nullptr;
    Open& top = elementStack_.back();
    // Root objects have depth 1. The too-deep line is printed once per reader.
    if (top.depth >= kMenuObjectDepthLimit)
    {
        if (!toldTooDeep_) krConsoleHub::Printf("Menu: %ls nests objects too deeply", path_);
        toldTooDeep_ = true;
        return nullptr;
    }
    std::unique_ptr<krGameMenuItem> child = CreateMenuElement(className, properties);
    // top is the copy StartElement just pushed for this element. Overwriting it sends later nested
    // elements to the child, and its closing tag calls InitFunctions on the child. The reader
    // keeps only the raw pointer, so the caller must keep the child alive until the element
    // closes.
    top = {child.get(), top.depth + 1};
    return child;
}

void krMenuReader::StartElement(const char* name, const char** attributes)
{
    // The entry is pushed before ReadProperty so that OpenChild has an entry to replace and
    // Include measures the stack with this element in it.
    if (!elementStack_.empty())
    {
        const Open innermost = elementStack_.back();
        elementStack_.push_back(innermost);
        innermost.item->ReadProperty(this, name, attributes);
        return;
    }
    std::unique_ptr<krGameMenuItem> root = CreateMenuElement(name, properties_);
    // No entry is pushed for an unknown top-level class, so the elements inside it are read again
    // as top-level elements.
    if (!root) return;
    elementStack_.push_back({root.get(), 1});
    roots_.push_back(std::move(root));
}

void krMenuReader::EndElement(const char* name)
{
    if (elementStack_.empty()) return;
    const size_t last = elementStack_.size() - 1;
    krGameMenuItem* item = elementStack_[last].item;
    // An entry whose item differs from the one below it, or that sits at the bottom, is the one
    // that opened that object.
    if (last == 0 || elementStack_[last - 1].item != item) item->InitFunctions();
    item->EndElement(this, name);
    elementStack_.pop_back();
}

// Does the same as EndElement but skips item->EndElement, since no closing tag was read.
void krMenuReader::CloseAbove(size_t size)
{
    while (elementStack_.size() > size)
    {
        const size_t last = elementStack_.size() - 1;
        krGameMenuItem* item = elementStack_[last].item;
        if (last == 0 || elementStack_[last - 1].item != item) item->InitFunctions();
        elementStack_.pop_back();
    }
}
