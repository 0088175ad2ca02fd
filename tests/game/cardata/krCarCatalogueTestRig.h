#pragma once
// Cars as the catalogue finds them: folders of car files in memory, listed as
// a folder file system lists them (bare names, sorted without case), the
// catalogue empty before and after the test.
#include "engine/core/io/krFilePattern.h"
#include "game/cardata/krCarCatalogue.h"
#include "game/cardata/krCarCatalogueStore.h"
#include "tests/game/cardata/krCarSettingsTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Empties the catalogue, so that a test can build it again from its own files.
inline void ClearCarCatalogueForTests()
{
    krCarCatalogueStore& catalogue = CarCatalogueStore();
    const std::lock_guard<std::mutex> lock(catalogue.build);
    catalogue.count.store(0, std::memory_order_release);
    catalogue.entries.clear();
}

// In-memory files listed by their bare names, or with the pattern's folder.
class ListedFiles : public MemoryFileSystem
{
public:
    bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder,
                   bool sorted) override
    {
        krStringArray found;
        MemoryFileSystem::ListFiles(found, pattern, false, false);
        const std::u16string_view text = pattern.View();
        const size_t folderEnd = text.rfind(u'\\') == text.npos ? 0 : text.rfind(u'\\') + 1;
        for (const krString& name : found)
            list.emplace_back(withFolder ? name.View() : name.View().substr(folderEnd));
        if (sorted) std::sort(list.begin(), list.end(), krStringLess());
        return !found.empty();
    }
};

class CatalogueRig
{
public:
    CatalogueRig() { ClearCarCatalogueForTests(); }
    ~CatalogueRig() { ClearCarCatalogueForTests(); }

    void PutCar(const carfile::Car& car)
    {
        for (auto& [name, bytes] : carfile::WriteCar(car))
            files.Put(name, bytes);
    }
    // A car folder with only its model file.
    void PutModel(const std::u16string& name, const krCarDescription& model)
    {
        files.Put(u"Vehicles\\" + name + u".KRC", carfile::ModelFileBytes(model));
    }
    // The entry of that name; fails the test when there is none.
    krCarDescription& Entry(const char16_t* name)
    {
        const int32_t index = FindCarIndex(krString(name), false);
        EXPECT_GE(index, 0) << std::string(name, name + std::char_traits<char16_t>::length(name));
        return CarCatalogue().GetEntry(std::max(index, 0));
    }

    ListedFiles files;
    ConsoleCapture console;
};
