#pragma once
// Menu files: ".krMenu" XML documents under "Menu\" whose top-level elements
// name element classes; nested elements are the objects' properties and
// children. Reads through the cache hand out the same objects for a file
// until its entry is dropped; the cache and every menu that took objects from
// it hold them together, and the last holder deletes them. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/config/krPropertyTable.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class krGameMenuItem;

using krMenuItemRef = std::shared_ptr<krGameMenuItem>;
using krMenuItemRefs = std::vector<krMenuItemRef>;

// The file's top-level objects in file order, empty when the file is missing
// ("%ls could not be found") or is being read already ("Menu: %ls includes
// itself"). A broken file ("Menu: %ls contains errors") gives the objects made
// before the error. With useCache a file read before gives its objects again.
// properties (not owned) is the template table of the top-level objects.
krMenuItemRefs ReadMenuFile(const krString& name, bool useCache, krPropertyTable* properties);
// The first of them, or null.
krMenuItemRef PreloadMenuFile(const krString& name, bool useCache, krPropertyTable* properties);
// The file's first top-level object, read afresh for the caller to own (line
// and list templates); null when there is none.
std::unique_ptr<krGameMenuItem> ReadMenuTemplate(const krString& name);

// Forgets every file read; objects no menu holds are deleted.
void ClearMenuCache();
// Forgets the file of that full path (letter case ignored).
void RemoveMenuFileFromCache(const krString& path);

// The full path of a name: as it is with a colon or a leading "Menu\", else
// under "Menu\".
krString MenuFilePath(const krString& name);
// The same without the colon rule, for included files.
krString MenuIncludePath(const krString& name);
// A whole menu file's bytes; none when it cannot be read or is too large.
std::optional<std::vector<uint8_t>> ReadMenuFileText(const krString& path);
