/*
 * Tests krShaderParams, a block of shader parameters keyed by a hash of their names, and its
 * entries. Each test builds blocks, adds entries with a type and two flags, and drives the
 * setters, push and pop, parent chains, copying and hashing. Results are read back through the
 * Find helper. The third flag is what IsLocal reports. The fourth asks for owned storage, which
 * float entries never get. TestTexture counts references and instances, so tests can check which
 * textures a block or its copy holds.
 */
#include "engine/video/shaders/krShaderParams.h"
#include "tests/engine/video/shaders/krTestTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>

namespace
{

// Returns null on a miss, since entry starts null and FindById leaves it so.
krShaderParamEntry* Find(const krShaderParams& block, uint32_t id)
{
    krShaderParamEntry* entry = nullptr;
    block.FindById(id, &entry);
    return entry;
}

// A 3x4 matrix of 12 floats with only the first one set, so values can be told apart by their
// first float.
std::array<float, 12> Matrix34(float first)
{
    std::array<float, 12> m{};
    m[0] = first;
    return m;
}

// memcpy reads the bytes whatever the buffer's alignment or declared type.
float FirstFloat(const krShaderParamEntry* entry)
{
    float value;
    std::memcpy(&value, entry->GetData(), sizeof value);
    return value;
}

TEST(krShaderParams, IdsAreTheByteHashOfTheName)
{
    // The ids are pinned, so any change to the hash shows here; case changes the id.
    EXPECT_EQ(krShaderParams::IdOf(krString(u"abc")), 0x37016CD1u);
    EXPECT_EQ(krShaderParams::IdOf(krString(u"World")), 0x0CF31056u);
    EXPECT_EQ(krShaderParams::IdOf(krString(u"Tex1")), 0x61DEC009u);
    EXPECT_NE(krShaderParams::IdOf(krString(u"world")), krShaderParams::IdOf(krString(u"World")));
    // An empty name hashes to kNoShaderParam.
    EXPECT_EQ(krShaderParams::IdOf(krString()), kNoShaderParam);
    EXPECT_TRUE(krShaderParams::GetParamName(0x37016CD1u).IsEmpty());

    krShaderParams block;
    // An empty name still adds an entry, under id 0, and it can be found. A lookup of
    // kNoShaderParam fails and sets the out pointer to null.
    EXPECT_EQ(block.AddParam(krString(), krShaderParamFloat, false, false), 0u);
    krShaderParamEntry* out = Find(block, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_FALSE(block.FindById(kNoShaderParam, &out));
    EXPECT_EQ(out, nullptr);
}

TEST(krShaderParams, AddingAnExistingIdKeepsTheEntry)
{
    krShaderParams block;
    const uint32_t id = block.AddParam(krString(u"Glow"), krShaderParamFloat, true, false);
    block.SetFloat(id, 2.0f);
    // Adding an existing name or id again returns the same id and keeps the first type, flags and
    // value.
    EXPECT_EQ(block.AddParam(krString(u"Glow"), krShaderParamMatrix, false, true), id);
    EXPECT_EQ(block.AddParamById(id, krShaderParamArray, false, true), id);
    const krShaderParamEntry* entry = Find(block, id);
    EXPECT_EQ(entry->GetType(), krShaderParamFloat);
    EXPECT_TRUE(entry->IsLocal());
    EXPECT_FALSE(entry->OwnsValue());
    EXPECT_EQ(entry->GetFloat(), 2.0f);
    EXPECT_EQ(entry->GetOwner(), &block);
    EXPECT_EQ(block.GetEntries().size(), 1u);

    // From a file's id: named "None"; floats never own.
    EXPECT_EQ(block.AddParamById(77, krShaderParamFloat, false, true), 77u);
    EXPECT_TRUE(Find(block, 77)->GetName().EqualsW(u"None"));
    EXPECT_FALSE(Find(block, 77)->OwnsValue());
}

// Reading takes the first block up the chain; writing passes over local
// entries of ancestors.
TEST(krShaderParams, ParentChains)
{
    // Runs once with the parent's entry shared and once with it local.
    for (const bool parentLocal : {false, true})
    {
        SCOPED_TRACE(parentLocal);
        krShaderParams grandparent, parent, child;
        parent.SetParent(&grandparent);
        child.SetParent(&parent);
        const uint32_t world = parent.AddParam(krString(u"World"), krShaderParamMatrix, parentLocal, true);
        const std::array<float, 12> before = Matrix34(1.0f), after = Matrix34(2.0f);
        parent.SetMatrix34(world, before.data());

        // The child has no World entry of its own, so the write reaches the parent's entry only
        // when it is not local; the return says whether anything was written.
        EXPECT_EQ(child.SetMatrix34(world, after.data()), !parentLocal);
        // Reading from the child finds the parent's entry.
        EXPECT_EQ(Find(child, world), Find(parent, world));
        EXPECT_EQ(FirstFloat(Find(parent, world)), parentLocal ? 1.0f : 2.0f);

        // The same id further up is written through a local entry in between.
        grandparent.AddParam(krString(u"World"), krShaderParamMatrix, false, true);
        // The write now succeeds either way. A non-local parent entry takes it; a local one is
        // passed over for the grandparent's. So the grandparent has a value exactly when the
        // parent is local.
        EXPECT_TRUE(child.SetMatrix34(world, after.data()));
        EXPECT_EQ(Find(grandparent, world)->HasValue(), parentLocal);

        // A block's own entry is written whether local or not.
        EXPECT_TRUE(parent.SetMatrix34(world, after.data()));
        // An id found nowhere up the chain is refused.
        EXPECT_FALSE(child.SetFloat(krShaderParams::IdOf(krString(u"Missing")), 1.0f));
        krShaderParamEntry* untouched = Find(parent, world);
        // A miss on an ordinary id leaves the out pointer as it was, unlike the kNoShaderParam
        // lookup above, which set it to null.
        EXPECT_FALSE(child.FindById(krShaderParams::IdOf(krString(u"Missing")), &untouched));
        EXPECT_EQ(untouched, Find(parent, world));
    }
}

TEST(krShaderParams, OwnedBuffersOnlyGrowAndBorrowedValuesAreShared)
{
    krShaderParams block;
    const uint32_t owned = block.AddParam(krString(u"Lights"), krShaderParamArray, false, true);
    std::array<uint8_t, 32> bytes{};
    bytes.fill(7);
    // An owned entry copies the 16 bytes into its own buffer.
    ASSERT_TRUE(block.SetData(owned, bytes.data(), 16));
    krShaderParamEntry* entry = Find(block, owned);
    const void* first = entry->GetData();
    EXPECT_NE(first, bytes.data());
    // Shrinking to 8 bytes keeps the same buffer and reports the new size.
    block.SetData(owned, bytes.data(), 8);
    EXPECT_EQ(entry->GetData(), first);
    EXPECT_EQ(entry->GetSize(), 8);
    // Growing to 32 bytes holds all 32 bytes.
    block.SetData(owned, bytes.data(), 32);
    EXPECT_EQ(entry->GetSize(), 32);
    EXPECT_EQ(std::memcmp(entry->GetData(), bytes.data(), 32), 0);

    const uint32_t borrowed = block.AddParam(krString(u"CamPos"), krShaderParamVector, false, false);
    std::array<float, 4> position{1, 2, 3, 1};
    // A borrowed entry keeps the caller's pointer itself.
    block.SetData(borrowed, position.data(), 16);
    krShaderParamEntry* shared = Find(block, borrowed);
    EXPECT_EQ(shared->GetData(), position.data());
    const uint32_t hash = shared->GetHash();
    position[0] = 5; // seen at once, announced by setting it again
    EXPECT_EQ(FirstFloat(shared), 5.0f);
    EXPECT_EQ(shared->GetHash(), hash);
    // Only setting it again marks the content changed, so a new hash results.
    block.SetData(borrowed, position.data(), 16);
    EXPECT_NE(shared->GetHash(), hash);
}

TEST(krShaderParams, PushAndPopRestoreEarlierValues)
{
    krShaderParams block;
    const uint32_t view = block.AddParam(krString(u"View"), krShaderParamMatrix, false, true);
    const std::array<float, 12> camera = Matrix34(1.0f), mirror = Matrix34(2.0f), inner = Matrix34(3.0f);

    // A parameter that had no value has none again.
    ASSERT_TRUE(block.PushMatrix34(view, camera.data()));
    EXPECT_TRUE(block.PopValue(view));
    EXPECT_FALSE(Find(block, view)->HasValue());
    // With nothing saved, PopValue returns false.
    EXPECT_FALSE(block.PopValue(view)) << "nothing left to pop";

    block.SetMatrix34(view, camera.data());
    const void* cameraBuffer = Find(block, view)->GetData();
    block.PushMatrix34(view, mirror.data());
    // PushValue48 saves and sets 48 bytes, the same 12 floats times 4 bytes a Matrix34 push takes;
    // the two pushes leave two saved values.
    block.PushValue48(view, inner.data());
    EXPECT_EQ(FirstFloat(Find(block, view)), 3.0f);
    EXPECT_EQ(Find(block, view)->GetSavedCount(), 2u);
    block.PopValue(view);
    EXPECT_EQ(FirstFloat(Find(block, view)), 2.0f);
    block.PopValue(view);
    // After both pops the original owned buffer is back at 48 bytes, and its hash is marked stale
    // so it will be recomputed.
    EXPECT_EQ(Find(block, view)->GetData(), cameraBuffer);
    EXPECT_EQ(FirstFloat(Find(block, view)), 1.0f);
    EXPECT_EQ(Find(block, view)->GetSize(), 48);
    EXPECT_TRUE(Find(block, view)->IsHashStale());

    // Borrowed values come back as the caller's pointers; pushed owned values
    // still saved when the block goes are freed with it.
    const uint32_t proj = block.AddParam(krString(u"Proj"), krShaderParamMatrix, false, false);
    const std::array<float, 16> a{1}, b{2};
    // A Matrix44 is 16 floats, 64 bytes, held here by pointer.
    block.SetMatrix44(proj, a.data());
    block.PushMatrix44(proj, b.data());
    block.PopValue(proj);
    // After the pop the entry points at the caller's first array again.
    EXPECT_EQ(Find(block, proj)->GetData(), a.data());
    block.PushData(view, mirror.data(), 48);
}

// Floats are held inline: the hash is their bits until something else needs
// the hash computed, which then covers their 4 bytes.
TEST(krShaderParams, ContentHashes)
{
    krShaderParams source;
    const uint32_t timer = source.AddParam(krString(u"Timer"), krShaderParamFloat, false, false);
    source.SetFloat(timer, 1.0f);
    krShaderParamEntry* entry = Find(source, timer);
    // Right after SetFloat the hash is already current.
    EXPECT_FALSE(entry->IsHashStale());
    EXPECT_EQ(entry->GetHash(), 0x3F800000u);
    EXPECT_EQ(entry->GetSize(), 4);

    krShaderParams copy;
    // Copying leaves the copied float's hash stale; the first GetHash computes it over the value's
    // bytes.
    copy.CopyParams(source);
    krShaderParamEntry* copied = Find(copy, timer);
    EXPECT_TRUE(copied->IsHashStale());
    EXPECT_EQ(copied->GetFloat(), 1.0f);
    // The bytes 00 00 80 3F are the two code units of this text.
    const char16_t units[] = {u'\x0000', u'\x3F80'};
    // So the computed hash equals HashBytes of that two-unit string, and is then current.
    EXPECT_EQ(copied->GetHash(), krString(std::u16string_view(units, 2)).HashBytes());
    EXPECT_FALSE(copied->IsHashStale());

    const uint32_t tex = source.AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
    TestTexture a, b;
    const std::unique_ptr<krTexture> objectA(a.Handle()), objectB(b.Handle());
    source.SetTexture(tex, objectA.get());
    const uint32_t hashA = Find(source, tex)->GetHash();
    source.SetTexture(tex, objectB.get());
    // A new texture marks the hash stale, and its hash differs from the first one.
    EXPECT_TRUE(Find(source, tex)->IsHashStale());
    EXPECT_NE(Find(source, tex)->GetHash(), hashA);
}

// Each value goes only where an entry of its kind can hold it.
TEST(krShaderParams, SettersRefuseEntriesOfAnotherKind)
{
    krShaderParams block;
    const uint32_t number = block.AddParam(krString(u"Fade"), krShaderParamFloat, false, false);
    const uint32_t matrix = block.AddParam(krString(u"World"), krShaderParamMatrix, false, true);
    const uint32_t texture = block.AddParam(krString(u"Tex0"), krShaderParamTexture, false, true);
    const std::array<float, 16> m{};
    TestTexture imageTexture;
    const std::unique_ptr<krTexture> image(imageTexture.Handle());

    // Each refused setter returns false.
    EXPECT_FALSE(block.SetFloat(matrix, 1.0f));
    EXPECT_FALSE(block.SetFloat(texture, 1.0f));
    EXPECT_FALSE(block.SetData(number, m.data(), 64));
    EXPECT_FALSE(block.SetMatrix44(number, m.data()));
    EXPECT_FALSE(block.PushMatrix34(number, m.data()));
    EXPECT_FALSE(block.SetData(texture, m.data(), 16));
    EXPECT_FALSE(block.PushData(texture, m.data(), 16));
    EXPECT_FALSE(block.SetTexture(matrix, image.get()));
    EXPECT_FALSE(block.SetTexture(number, image.get()));
    // A negative size is refused.
    EXPECT_FALSE(block.SetData(matrix, m.data(), -1));
    EXPECT_FALSE(block.SetData(matrix, nullptr, 16)) << "an owned buffer needs bytes";
    // No refused call left a value or a saved entry behind.
    for (const uint32_t id : {number, matrix, texture})
    {
        EXPECT_FALSE(Find(block, id)->HasValue());
        EXPECT_EQ(Find(block, id)->GetSavedCount(), 0u);
    }
    // The refused texture sets took no reference; only the test's own handle remains.
    EXPECT_EQ(imageTexture.references, 1);
}

// A set texture is lent; only copies and loaded material textures own theirs.
TEST(krShaderParams, TexturesSetAreLent)
{
    TestTexture owned, lent;
    const std::unique_ptr<krTexture> lentObject(lent.Handle());
    {
        krShaderParams block;
        const uint32_t id = block.AddParam(krString(u"Tex0"), krShaderParamTexture, false, true);
        krShaderParamEntry* entry = Find(block, id);
        // SetOwnedTexture gives the entry a texture object it owns.
        ASSERT_TRUE(entry->SetOwnedTexture(owned.Handle()));
        EXPECT_TRUE(entry->OwnsValue());
        // Setting a lent texture over an owned one deletes the owned object and clears ownership.
        ASSERT_TRUE(block.SetTexture(id, lentObject.get()));
        EXPECT_EQ(owned.references, 0) << "the owned object was deleted";
        EXPECT_FALSE(entry->OwnsValue());
        EXPECT_EQ(entry->GetTexture(), lentObject.get());
        EXPECT_EQ(entry->GetSize(), 4);
    }
    // Destroying the block did not release the lent texture.
    EXPECT_EQ(lent.references, 1);
}

TEST(krShaderParams, CopiesShareBorrowedValuesAndTakeNewTextureHandles)
{
    TestTexture plain, animated(krString(u"Water"), true), kept;
    const std::unique_ptr<krTexture> plainObject(plain.Handle()), keptObject(kept.Handle());
    const std::array<float, 4> colour{1, 0, 0, 1};
    const std::array<uint8_t, 8> data{};
    krShaderParams source;
    source.AddParam(krString(u"Tex1"), krShaderParamTexture, true, true);
    Find(source, krShaderParams::IdOf(krString(u"Tex1")))->SetOwnedTexture(plain.Handle());
    source.AddParam(krString(u"Tex2"), krShaderParamTexture, false, true);
    Find(source, krShaderParams::IdOf(krString(u"Tex2")))->SetOwnedTexture(animated.Handle());
    const uint32_t ambient = source.AddParam(krString(u"Ambient"), krShaderParamVector, false, false);
    source.SetData(ambient, colour.data(), 16);
    const uint32_t lights = source.AddParam(krString(u"Lights"), krShaderParamArray, false, true);
    source.SetData(lights, data.data(), 8);
    // This saved value is not carried over: the copy's entry has a saved count of 0.
    source.PushData(ambient, colour.data(), 16);
    const uint32_t tex0 = source.AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
    source.SetTexture(tex0, plainObject.get());

    {
        krShaderParams copy;
        // The copy's own Tex0 value is set before CopyParams and survives it.
        const uint32_t own = copy.AddParam(krString(u"Tex0"), krShaderParamTexture, false, false);
        copy.SetTexture(own, keptObject.get());
        copy.CopyParams(source);
        EXPECT_EQ(Find(copy, tex0)->GetTexture(), keptObject.get());

        const krShaderParamEntry* tex1 = Find(copy, krShaderParams::IdOf(krString(u"Tex1")));
        EXPECT_EQ(TestTextureOf(tex1->GetTexture()), &plain);
        EXPECT_EQ(plain.references, 3) << "the test's, the source's and the copy's";
        EXPECT_TRUE(tex1->IsLocal());
        EXPECT_TRUE(tex1->OwnsValue());
        EXPECT_TRUE(tex1->GetName().EqualsW(u"Tex1"));
        // Copying Tex2 made exactly one new instance of animated, and the copy holds that instance
        // rather than the source's texture.
        ASSERT_EQ(animated.instances.size(), 1u);
        EXPECT_EQ(TestTextureOf(Find(copy, krShaderParams::IdOf(krString(u"Tex2")))->GetTexture()),
                  animated.instances[0].get());

        EXPECT_EQ(Find(copy, ambient)->GetData(), colour.data());
        EXPECT_EQ(Find(copy, ambient)->GetSavedCount(), 0u);
        // The Lights entry still exists in the copy, owned by it, with size 0.
        EXPECT_FALSE(Find(copy, lights)->HasValue()) << "owned data is not copied";
        EXPECT_EQ(Find(copy, lights)->GetSize(), 0);
        EXPECT_EQ(Find(copy, lights)->GetOwner(), &copy);
    }
    // Destroying the copy released its reference, so plain drops from 3 to 2.
    EXPECT_EQ(plain.references, 2);
    // Pops the value pushed onto source's ambient entry.
    source.PopValue(ambient);
}

} // namespace
