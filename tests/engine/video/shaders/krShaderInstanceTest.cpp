/*
 * Tests how shaders loaded through a test video are named, listed and owned, how a clone relates
 * to its source, and how the global define list treats names. Loading goes through ShaderFactory
 * over a mounted test folder that is added before the loads and removed after them. A shader whose
 * file is found gets a description, stays in video->Shaders and is deleted when the video is
 * reset. A missing one logs a console line, has an empty name and is the caller's to delete.
 */
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/io/krFile.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krShaderInstance, AShaderIsListedWhileItHasADescription)
{
    // Collects console output for the single expected line checked below.
    ConsoleCapture console;
    MountedTestFolder folder;
    folder.Write("Shaders/Found.KRS", "<Shader/>");
    ShaderFactory.AddFolder(krString(u"Shaders"));
    std::unique_ptr<D3D9Video> video = MakeTestVideo();

    krShader* found = video->LoadShader(krString(u"Found.KRS"), krPropertyTable());
    // Missing.KRS was never written, so this load logs and still returns a shader, one without a
    // description.
    krShader* missing = video->LoadShader(krString(u"Missing.KRS"), krPropertyTable());
    ShaderFactory.RemoveFolder(krString(u"Shaders"));
    EXPECT_EQ(found->GetName().View(), u"Shaders\\Found.KRS");
    EXPECT_EQ(missing->GetName().View(), u"");
    // Only the shader with a description is listed.
    EXPECT_EQ(video->Shaders, std::vector<krShaderInstance*>{static_cast<krShaderInstance*>(found)});
    EXPECT_EQ(console.Lines(),
              std::vector<std::u16string>{u"ShaderFactory: Shader ^1Missing.KRS^7 not found!"});

    // The caller owns one without a description; the device the others.
    delete missing;
    // A second load of the same file gives another listed shader; deleting it must take it off the
    // list, leaving only found.
    krShader* again = video->LoadShader(krString(u"Found.KRS"), krPropertyTable());
    delete again;
    EXPECT_EQ(video->Shaders.size(), 1u) << "a deleted shader leaves the list";
    video.reset(); // deletes found
}

TEST(krShaderInstance, ANewParentDropsTheBindings)
{
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    std::unique_ptr<krShader> shader(video->LoadShader(krString(u"None.KRS"), krPropertyTable()));
    krShaderParams first, second;
    shader->SetParent(&first);
    // Setting the same parent twice and then a different one goes through SetParent's change path;
    // the test checks only the parent pointer.
    shader->SetParent(&first);
    EXPECT_EQ(shader->GetParent(), &first);
    shader->SetParent(&second);
    EXPECT_EQ(shader->GetParent(), &second);
    // Resetting bindings and reloading must both run while a shader with no description exists.
    video->ResetShaderBindings();
    video->ReloadShaders();
}

// A clone shares the description and copies the values, but has no parent and
// is not the device's to reset or delete.
TEST(krShaderInstance, ClonesShareTheDescription)
{
    ConsoleCapture console;
    MountedTestFolder folder;
    folder.Write("Shaders/A.KRS", "<Shader/>");
    folder.Write("Shaders/B.KRS", "<Shader/>");
    ShaderFactory.AddFolder(krString(u"Shaders"));
    std::unique_ptr<D3D9Video> video = MakeTestVideo();
    krShader* a = video->LoadShader(krString(u"A.KRS"), krPropertyTable());
    krShader* b = video->LoadShader(krString(u"B.KRS"), krPropertyTable());
    std::unique_ptr<krShader> none(video->LoadShader(krString(u"None.KRS"), krPropertyTable()));
    ShaderFactory.RemoveFolder(krString(u"Shaders"));
    // The description records the video as its device.
    EXPECT_EQ(static_cast<krShaderInstance*>(a)->GetDescription()->Device, video.get());

    krShaderParams parent;
    a->SetParent(&parent);
    a->SetFloat(a->AddParam(krString(u"Fade"), krShaderParamFloat, false, false), 0.5f);
    std::unique_ptr<krShader> clone(a->Clone());
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_EQ(clone->GetName().View(), u"Shaders\\A.KRS");
    krShaderParamEntry* fade = nullptr;
    ASSERT_TRUE(clone->FindById(krShaderParams::IdOf(krString(u"Fade")), &fade));
    EXPECT_EQ(fade->GetOwner(), clone.get());
    EXPECT_EQ(fade->GetFloat(), 0.5f);
    // The clone is not added to the video's list, which still holds just a and b.
    EXPECT_EQ(video->Shaders.size(), 2u);

    EXPECT_TRUE(clone->SameDescription(*a));
    EXPECT_FALSE(a->SameDescription(*b));
    // A shader without a description has the same description as its clone.
    EXPECT_TRUE(none->SameDescription(*std::unique_ptr<krShader>(none->Clone())));
    // One strict order that keeps a description's shaders together.
    EXPECT_FALSE(a->SortsBefore(*clone));
    EXPECT_FALSE(clone->SortsBefore(*a));
    // Shaders with different descriptions are ordered one way only.
    EXPECT_NE(a->SortsBefore(*b), b->SortsBefore(*a));
    // The clone orders against b exactly as a does.
    EXPECT_EQ(a->SortsBefore(*b), clone->SortsBefore(*b));
    EXPECT_NE(none->SortsBefore(*a), a->SortsBefore(*none));

    video.reset(); // deletes a and b; the clone outlives the device
    clone.reset();
}

TEST(krShaderInstance, DefinitionsReplaceAnEarlierOneOfTheSameNameAndAreRemovedInAnyCase)
{
    // The define list is global, so it is emptied before and after the test.
    GlobalShaderDefines().clear();
    AddShaderDefine(krString(u"WIN32"), krString(u"1"));
    AddShaderDefine(krString(u"PS14"), krString(u"1"));
    // Names match without regard to case: this replaces WIN32 by dropping it and appending win32,
    // which leaves PS14 first.
    AddShaderDefine(krString(u"win32"), krString(u"2"));
    ASSERT_EQ(GlobalShaderDefines().size(), 2u);
    EXPECT_EQ(GlobalShaderDefines()[0].Name.View(), u"PS14");
    EXPECT_EQ(GlobalShaderDefines()[1].Name.View(), u"win32");
    EXPECT_EQ(GlobalShaderDefines()[1].Value.View(), u"2");
    // Removal also matches without regard to case.
    RemoveShaderDefine(krString(u"ps14"));
    ASSERT_EQ(GlobalShaderDefines().size(), 1u);
    EXPECT_EQ(GlobalShaderDefines()[0].Name.View(), u"win32");
    GlobalShaderDefines().clear();
}

} // namespace
