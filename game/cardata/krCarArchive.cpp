/*
 * Looks for the car's archive by name, opens it and mounts it ahead of the other file systems; the
 * returned handle owns it.
 */
#include "game/cardata/krCarArchive.h"

#include "engine/core/io/krFile.h"

std::unique_ptr<krFastTableFS> MountCarArchive(const krString& name)
{
    const krString archiveName = krString::Format(u"KRD\\Vehicles\\%ls.KRX", name);
    if (!FileExists(archiveName)) return nullptr;
    std::unique_ptr<krFastTableFS> archive = krFastTableFS::Open(archiveName);
    if (archive) krFileSystem::MountFirst(archive.get());
    return archive;
}
