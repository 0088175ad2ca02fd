#pragma once
// The texts of the current language, read from a language file (".KRL"). Until
// the menu system is built, krLanguageTableStandIn.cpp stands in and reads nothing.
#include "engine/core/base/krString.h"

class krLanguageTable
{
public:
    // Remembers the path and reads the language file from it.
    void Load(const krString& path);
    // Reads the language file again from the remembered path.
    void Reload();

    const krString& GetPath() const { return path_; }

private:
    krString path_;
};
