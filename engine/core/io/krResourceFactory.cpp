/*
 * Keeps, per resource kind, an ordered list of relative search folders and resolves a file name
 * against them, and defines the engine's texture, shader and model factories. Folders are filled
 * by AddFolder or AddDefaultFactoryFolders and may be replaced or removed later. FindFile tries
 * the bare name first, then walks that list newest first.
 */
#include "engine/core/io/krResourceFactory.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

krTextureResourceFactory TextureFactory(krString(u"TextureFactory"), krString(u"Texture"));
ResourceFactory ShaderFactory(krString(u"ShaderFactory"), krString(u"Shader"));
// Built with the default constructor, so its reports say ResourceFactory and Resource.
ResourceFactory ModelFactory;

ResourceFactory::ResourceFactory() : ResourceFactory(krString(u"ResourceFactory"), krString(u"Resource")) {}

ResourceFactory::ResourceFactory(const krString& name, const krString& kind) : name_(name), kind_(kind) {}

void ResourceFactory::AddFolder(const krString& folder)
{
    folders_.push_back(folder);
}

void ResourceFactory::SetFirstFolder(const krString& folder)
{
    if (folders_.empty())
        folders_.push_back(folder);
    else
        folders_.front() = folder;
}

bool ResourceFactory::RemoveFolder(const krString& folder)
{
    const auto it =
        std::find_if(folders_.begin(), folders_.end(), [&](const krString& f) { return f.Equals(folder); });
    if (it == folders_.end()) return false;
    folders_.erase(it);
    return true;
}

bool ResourceFactory::RemoveNewestFolder(const krString& folder)
{
    const auto it =
        std::find_if(folders_.rbegin(), folders_.rend(), [&](const krString& f) { return f.Equals(folder); });
    if (it == folders_.rend()) return false;
    // next then base turns the reverse iterator into a forward one at the same element: for {A, B,
    // A} it points at index 2, and the erase removes that index.
    folders_.erase(std::next(it).base());
    return true;
}

bool ResourceFactory::FindFile(krString& result, const krString& fileName, bool report) const
{
    // Once, before any folder is put in front: such a name is nowhere.
    const bool inside = CheckNameInsideMounts(fileName);
    if (inside && FileCanRead(fileName))
    {
        result = fileName;
        return true;
    }
    for (auto folder = folders_.rbegin(); inside && folder != folders_.rend(); ++folder)
    {
        // Joins with one backslash: folder Textures and name wood.dds give Textures\wood.dds.
        std::u16string candidate(folder->View());
        candidate += u'\\';
        candidate += fileName.View();
        krString path{std::u16string_view(candidate)};
        if (FileCanRead(path))
        {
            result = path;
            return true;
        }
    }
    if (report) krConsoleHub::Printf("%ls: %ls ^1%ls^7 not found!", name_, kind_, fileName);
    return false;
}

void AddDefaultFactoryFolders()
{
    const auto add = [](ResourceFactory& factory, std::initializer_list<const char16_t*> folders)
    {
        for (const char16_t* folder : folders)
            factory.AddFolder(krString(folder));
    };
    // Textures is listed first and again near the end, so after SetFirstFolder replaces the front
    // entry the plain Textures folder is still searched, second after Menu\Images.
    add(TextureFactory,
        {u"Textures", u"Textures\\NormalMaps", u"Textures\\DiffuseMaps", u"Textures\\SpecularMaps",
         u"Textures\\Cars", u"Textures\\Characters", u"Textures", u"Menu\\Images"});
    add(ShaderFactory,
        {u"Shaders\\Wii", u"Shaders", u"Shaders\\Legacy", u"Shaders\\Sprite", u"Shaders\\Utils"});
    add(ModelFactory, {u"Models"});
}
