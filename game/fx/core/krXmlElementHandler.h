#pragma once
// Objects read from effect files read their own elements: a parse hands each
// start tag to the handler on top of its handler stack and each end tag to the
// same, so elements nested in an object's element reach that object. Every handler
// pushes itself when a start tag reaches it and pops itself at the end tag,
// so the bottom handler (the effect being read) stays until the parse ends.
#include <cstdint>
#include <memory>
#include <vector>

class krMessageReceiver;
class krXmlParseContext;

class krXmlElementHandler
{
public:
    virtual ~krXmlElementHandler() = default;

    // Pushes this handler, then reads the element; always 1. attributes:
    // name, value, ..., null (UTF-8).
    virtual int32_t OnStartElement(krXmlParseContext& context, const char* name, const char** attributes) = 0;
    // Pops the top of the stack; 1.
    virtual int32_t OnEndElement(krXmlParseContext& context, const char* name);
    // A new component with this one's settings, in no scene; null for kinds that
    // are not copied.
    virtual std::unique_ptr<krMessageReceiver> Clone() = 0;
};

// One parse of an effect file.
class krXmlParseContext
{
public:
    // Room for this many handlers is made at once.
    static constexpr size_t kInitialDepth = 128;

    explicit krXmlParseContext(krXmlElementHandler& bottom);

    void Push(krXmlElementHandler* handler) { stack_.push_back(handler); }
    // Nothing on an empty stack.
    void Pop();
    krXmlElementHandler* Top() const { return stack_.empty() ? nullptr : stack_.back(); }
    size_t Depth() const { return stack_.size(); }

    // Parses the whole text in one call. False when it is not well-formed or
    // was refused (entity declarations, nesting deeper than the parser takes);
    // the elements before the fault were handled.
    bool Parse(const std::vector<char>& bytes);

private:
    std::vector<krXmlElementHandler*> stack_;
};
