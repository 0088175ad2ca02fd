#pragma once
// One read of a menu file: the objects made at top level, the stack of open
// elements (one entry per element, the innermost open object last) and the
// file's path. Elements nested in an object are offered to it; a container
// that makes a child for one puts the child in the last entry. Included files
// run inside the same reader. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

class krGameMenuItem;

// Files read inside files (includes and offsets) nest at most this deep.
inline constexpr int32_t kMenuIncludeDepthLimit = 16;
// Objects inside objects nest at most this deep; deeper class elements are
// offered to the innermost object as plain elements.
inline constexpr int32_t kMenuObjectDepthLimit = 64;

class krMenuReader
{
public:
    krMenuReader(const krString& path, krPropertyTable* properties);
    ~krMenuReader();
    krMenuReader(const krMenuReader&) = delete;
    krMenuReader& operator=(const krMenuReader&) = delete;

    // Parses the whole text in one call; false on an XML error, after which the
    // objects still open are told they are complete, innermost first.
    bool Parse(std::span<const uint8_t> text);
    // Reads the named file ("Menu\" put in front unless it starts so) where the
    // innermost object stands; the caches are neither asked nor changed.
    void Include(const krString& name);

    // Makes a child of the innermost open object for a class element and makes
    // it the innermost open object; null for an unknown class or one nested too
    // deep. The caller owns the child.
    std::unique_ptr<krGameMenuItem> OpenChild(const char* className, krPropertyTable* properties);

    const krString& GetPath() const { return path_; }
    krPropertyTable* GetProperties() const { return properties_; }
    // The top-level objects, in file order; the reader gives them up.
    std::vector<std::unique_ptr<krGameMenuItem>> TakeRoots();
    // How many top-level objects were made so far.
    size_t RootCount() const { return roots_.size(); }

    // The expat handlers' work.
    void StartElement(const char* name, const char** attributes);
    void EndElement(const char* name);

private:
    struct Open
    {
        krGameMenuItem* item;
        int32_t depth; // objects from the top-level one inwards
    };

    // Parses text with a parser of its own; false on an XML error.
    bool ParseText(std::span<const uint8_t> text);
    // Closes the open elements above size, telling the objects made among them
    // that they are complete, innermost first.
    void CloseAbove(size_t size);

    std::vector<std::unique_ptr<krGameMenuItem>> roots_;
    std::vector<Open> elementStack_;
    krString path_;
    krPropertyTable* properties_;
    // Files of this reader being parsed now, the outermost first.
    std::vector<krString> reading_;
    bool toldTooDeep_ = false;
};
