/*
 * Tests how krShaderParams::LoadTextures turns a material's texture slots into texture parameters.
 * It covers which file name is picked from the detail suffix, the variant and the files in the
 * Textures folder, when a "_S" companion file becomes Tex1, and how references to loaded textures
 * are held and given back. TestTextureLoader stands in for the texture loader and records each
 * texture it hands out, so tests can read names and reference counts afterwards. The last test
 * passes a D3D9Video subclass in place of a loader. The fixture mounts the Textures folder for
 * each test's lifetime.
 */
#include "engine/core/io/krResourceFactory.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krMeshTextureSlot.h"
#include "engine/video/shaders/krShaderParams.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/engine/video/shaders/krShaderTestFiles.h"
#include "tests/engine/video/shaders/krTestTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Loads test textures, one per load, kept with the names they were loaded by.
class TestTextureLoader
{
public:
    krShaderParams::TextureLoader Loader()
    {
        // Each call makes a new TestTexture, even for a name asked for before, so loaded.size()
        // counts load calls and loaded[i] is the i-th texture asked for.
        return [this](const krString& name)
        {
            loaded.push_back(std::make_unique<TestTexture>(name));
            return loaded.back()->Handle();
        };
    }

    static std::u16string Name(const krTexture* texture)
    {
        // A null texture gives an empty name, which keeps it apart from the "(none)" that
        // TextureOf returns when the parameter itself is absent.
        return std::u16string(texture ? texture->GetName().View() : std::u16string_view());
    }

    std::vector<std::unique_ptr<TestTexture>> loaded;
};

krMeshTextureSlot Slot(const char16_t* name, const char* file, int32_t type = krMeshTextureSlot::kTextureSlot)
{
    // The file name is stored as the slot's raw bytes with no terminator, so "rock.tga" gives 8
    // bytes.
    const std::string bytes(file);
    return {krString(name), type, std::vector<uint8_t>(bytes.begin(), bytes.end())};
}

class ShaderParamsTexturesTest : public ::testing::Test
{
protected:
    // The folder is registered here and removed in the destructor, so texture lookups in every
    // test see the Textures folder and no later test inherits it.
    ShaderParamsTexturesTest() { TextureFactory.AddFolder(krString(u"Textures")); }
    ~ShaderParamsTexturesTest() override { TextureFactory.RemoveFolder(krString(u"Textures")); }

    // The name of the texture the block holds under the parameter; empty for none.
    std::u16string TextureOf(const krShaderParams& block, const char16_t* parameter) const
    {
        krShaderParamEntry* entry = nullptr;
        if (!block.FindById(krShaderParams::IdOf(krString(parameter)), &entry)) return u"(none)";
        return textures.Name(entry->GetTexture());
    }

    ShaderTestFiles files;
    TestTextureLoader textures;
};

struct NameCase
{
    const char* name;
    std::vector<std::u16string> present; // in the texture folder
    const char16_t* variant;
    const char16_t* tex0; // the name loaded
    const char16_t* tex1; // the companion loaded as "Tex1"
};

// Every case loads slot Tex0 from "rock.tga" with the detail suffix "_D1". Tex0 names come back
// bare, while companions carry the "Textures\\" path. With no derived file present, the stored
// name "rock.tga" is loaded as it is. With "_Red" and all three files present, "rock_D1_Red.KRT"
// wins over "rock_Red.KRT" and "rock_D1.KRT".
const NameCase kNames[] = {
    {"none of the derived names", {}, u"", u"rock.tga", u"(none)"},
    {"only the base name", {u"rock.KRT"}, u"", u"rock.KRT", u"(none)"},
    {"the detail file first", {u"rock.KRT", u"rock_D1.KRT"}, u"", u"rock_D1.KRT", u"(none)"},
    {"the variant's detail file, then the variant's",
     {u"rock_Red.KRT", u"rock_D1.KRT"},
     u"_Red",
     u"rock_Red.KRT",
     u"(none)"},
    {"all three",
     {u"rock_D1_Red.KRT", u"rock_Red.KRT", u"rock_D1.KRT"},
     u"_Red",
     u"rock_D1_Red.KRT",
     u"(none)"},
    {"a companion of the stored name", {u"rock_S.KRT"}, u"", u"rock.tga", u"Textures\\rock_S.KRT"},
    {"a companion of the detail file",
     {u"rock_D1.KRT", u"rock_D1_S.KRT", u"rock_S.KRT"},
     u"",
     u"rock_D1.KRT",
     u"Textures\\rock_D1_S.KRT"},
};

TEST_F(ShaderParamsTexturesTest, MaterialTexturesPreferTheirDetailAndVariantFiles)
{
    for (const NameCase& c : kNames)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh folder so its files do not leak into the next case; loaded is
        // cleared for the same reason.
        ShaderTestFiles folder;
        for (const std::u16string& file : c.present)
            folder.Put(u"Textures\\" + file, "KR2");
        textures.loaded.clear();
        krShaderParams block;
        block.LoadTextures(textures.Loader(), {Slot(u"Tex0", "rock.tga")}, krString(c.variant),
                           krString(u"_D1"));
        EXPECT_EQ(TextureOf(block, u"Tex0"), c.tex0);
        EXPECT_EQ(TextureOf(block, u"Tex1"), c.tex1);
    }
}

TEST_F(ShaderParamsTexturesTest, OnlyTheFirstCompanionBecomesTex1AndNeverOverTheMaterialsOwn)
{
    files.Put(u"Textures\\a_S.KRT", "KR2");
    files.Put(u"Textures\\b_S.KRT", "KR2");
    krShaderParams block;
    // Gloss has slot type 0, so it gets no parameter and TextureOf reports "(none)". The three
    // loads are a.tga, a_S.KRT and b.tga; b_S.KRT is never loaded because Tex1 is already taken.
    block.LoadTextures(textures.Loader(),
                       {Slot(u"Gloss", "1.0", 0), Slot(u"Tex0", "a.tga"), Slot(u"Tex2", "b.tga")}, krString(),
                       krString(u"_D1"));
    EXPECT_EQ(TextureOf(block, u"Tex1"), u"Textures\\a_S.KRT");
    EXPECT_EQ(TextureOf(block, u"Gloss"), u"(none)");
    ASSERT_EQ(textures.loaded.size(), 3u);

    krShaderParams own;
    // The material's own "tex1" slot keeps the companion a_S.KRT from becoming Tex1, even though
    // that slot is of type 0 and spelled in another case.
    own.LoadTextures(textures.Loader(), {Slot(u"Tex0", "a.tga"), Slot(u"tex1", "b.tga", 0)}, krString(),
                     krString(u"_D1"));
    EXPECT_EQ(TextureOf(own, u"Tex1"), u"(none)");
}

// The block owns what it loaded and gives it back when it goes; a parameter
// of another kind under a slot's name keeps its value and the texture goes back.
TEST_F(ShaderParamsTexturesTest, LoadedTexturesAreOwned)
{
    {
        krShaderParams block;
        // Tex0 already exists as a float, so the texture loaded for the Tex0 slot is released at
        // once (references 0) and the float keeps 2.0. Tex3 is new and holds its one reference.
        const uint32_t tex0 = block.AddParam(krString(u"Tex0"), krShaderParamFloat, false, false);
        block.SetFloat(tex0, 2.0f);
        block.LoadTextures(textures.Loader(), {Slot(u"Tex0", "rock.tga"), Slot(u"Tex3", "sand.tga")},
                           krString(), krString(u"_D1"));
        ASSERT_EQ(textures.loaded.size(), 2u);
        EXPECT_EQ(textures.loaded[0]->references, 0);
        krShaderParamEntry* entry = nullptr;
        ASSERT_TRUE(block.FindById(tex0, &entry));
        EXPECT_EQ(entry->GetFloat(), 2.0f);
        EXPECT_EQ(textures.loaded[1]->references, 1);
        ASSERT_TRUE(block.FindById(krShaderParams::IdOf(krString(u"Tex3")), &entry));
        EXPECT_TRUE(entry->OwnsValue());
        EXPECT_FALSE(entry->IsLocal());
    }
    // Leaving the scope destroys the block, which drops the reference Tex3 held.
    EXPECT_EQ(textures.loaded[1]->references, 0);
}

// The device's LoadTexture until the device loads texture files: each name it
// is asked for, answered with a test texture.
class TextureNamingVideo : public D3D9Video
{
public:
    TextureNamingVideo() : D3D9Video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3)) {}
    // Every device texture load goes through the recording loader, so the test can see which names
    // the block asked the device for.
    krTexture* LoadTexture(const krString& name) override { return textures.Loader()(name); }

    TestTextureLoader textures;
};

TEST_F(ShaderParamsTexturesTest, TheGameLoadsMaterialTexturesThroughTheVideoDevice)
{
    files.Put(u"Textures\\rock_D2.KRT", "KR2");
    files.Put(u"Textures\\rock_D2_S.KRT", "KR2");
    TextureNamingVideo video;
    {
        krShaderParams block;
        // Here the device is passed in place of a loader, so loads go through its LoadTexture.
        // With "_D2", the detail file and its companion come back as the two loads.
        block.LoadTextures(&video, {Slot(u"Tex0", "rock.tga")}, krString(), krString(u"_D2"));
        ASSERT_EQ(video.textures.loaded.size(), 2u);
        EXPECT_EQ(TextureOf(block, u"Tex0"), u"rock_D2.KRT");
        krShaderParamEntry* tex1 = nullptr;
        ASSERT_TRUE(block.FindById(krShaderParams::IdOf(krString(u"Tex1")), &tex1));
        EXPECT_EQ(TestTextureOf(tex1->GetTexture()), video.textures.loaded[1].get());
    }
    EXPECT_EQ(video.textures.loaded[0]->references, 0);
    EXPECT_EQ(video.textures.loaded[1]->references, 0);
}

} // namespace
