#pragma once
// The demo's data folder mounted behind every other file system while the
// object lives, so tests read the menus and shaders the program ships.
#include "engine/core/io/krFolderFileSystem.h"
#include "tests/support/krSourceRoot.h"

class DemoDataMount
{
public:
    DemoDataMount() : mount_(krString::FromUtf8(krSourcePath("demo/data/").c_str()))
    {
        krFileSystem::MountLast(&mount_);
    }

private:
    krFolderFS mount_;
};
