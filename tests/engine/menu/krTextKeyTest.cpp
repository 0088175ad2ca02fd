/*
 * Tests the text-key menu function, which answers text queries from the language table and image
 * queries with textures it loads and keeps. The fixture writes a language file and one KRT texture
 * into the harness's files, loads the language, registers the texture loaders and a test renderer,
 * and registers Marker as krTestMarker so queries can be handed on to it. The destructor
 * unregisters Marker, clicks the text key to empty its image cache and unloads the language, so
 * none of this reaches the next test.
 */
#include "engine/menu/krTextKey.h"

#include "engine/video/textures/krTextureLoader.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tools/krl/KrlWriter.h"
#include "tools/krt/KrtWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace textkeytest
{

// A second text function: marks the text it is handed.
class Marker : public krMessageReceiver
{
    KR_CLASS(Marker, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<Marker>& messages)
    {
        messages.Handle<krMenuText, &Marker::OnText>();
        messages.Handle<krMenuImage, &Marker::OnImage>();
    }
    // Wraps the text in angle brackets, so a test can see that it was handed on.
    void OnText(krMenuTextData& record) { record.text = krString::Format(u"<%ls>", record.text); }
    void OnImage(const krMenuImageData& record) { seen = record.texture; }
    krTexture* seen = nullptr;
};

std::string Texture()
{
    krt::File file;
    // One 8 by 8 frame of a two-colour pattern is written in the KRT format and returned as raw
    // bytes.
    file.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 4, 0xFFFF0000u, 0xFF0000FFu), 0, 1));
    const std::vector<uint8_t> bytes = krt::Write(file);
    return {bytes.begin(), bytes.end()};
}

class TextKeyTest : public ::testing::Test
{
protected:
    TextKeyTest()
    {
        std::string language;
        // Flag's text is a path, Flags\\En, which the image query joins with the Name .KRT to find
        // the texture written below.
        krl::WriteLanguageFile({{u"MenuStart", u"Play"}, {u"Start", u"Go"}, {u"Flag", u"Flags\\En"}},
                               language);
        harness.files.Put(u"Misc\\Test.KRL", language);
        harness.files.Put(u"Flags\\En.KRT", Texture());
        krEngine::Global().GetLanguageTable().Load(krString(u"Misc\\Test.KRL"));
        RegisterTextureLoaders();
        // Textures load only on a device with a renderer.
        CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
        RegisterMenuFuncAs(&marker, krString(u"krTestMarker"));
    }
    ~TextKeyTest() override
    {
        UnregisterMenuFuncByName(krString(u"krTestMarker"));
        krCallData clicked;
        krSendMessage<krMenuClicked>(textKey, clicked);
        krEngine::Global().GetLanguageTable().Load(krString());
    }
    using krCallData = krMenuCallData;

    krString Text(std::initializer_list<std::pair<const char16_t*, const char16_t*>> attributes)
    {
        krMenuTextData record;
        for (const auto& [name, value] : attributes)
            record.properties.Set(krString(name), krString(value));
        // A preset text shows whether the query replaced it.
        record.text = krString(u"own");
        krSendMessage<krMenuText>(textKey, record);
        return record.text;
    }
    krTexture* Image(const char16_t* imageFunc = u"")
    {
        krMenuImageData record;
        record.properties.Set(krString(u"TextKey"), krString(u"Flag"));
        record.properties.Set(krString(u"Name"), krString(u".KRT"));
        record.properties.Set(krString(u"ImageFunc"), krString(imageFunc));
        krSendMessage<krMenuImage>(textKey, record);
        return record.texture;
    }

    // Outlives the devices the harness ends.
    TestVideoWindow window;
    MenuHarness harness;
    krTextKey textKey;
    Marker marker;
};

TEST_F(TextKeyTest, TheTextIsTheLanguageTextOfTextKeyAndKeyHandedOnToTextFunc)
{
    // TextKey and Key join to MenuStart, whose text is Play, while Start alone, given either way,
    // reads Go.
    EXPECT_EQ(Text({{u"TextKey", u"Menu"}, {u"Key", u"Start"}}).View(), u"Play");
    EXPECT_EQ(Text({{u"Key", u"Start"}}).View(), u"Go");
    EXPECT_EQ(Text({{u"TextKey", u"Start"}}).View(), u"Go");
    EXPECT_EQ(Text({}).View(), u"") << "the empty key, shown as itself";
    // The named TextFunc receives the language text and marks it.
    EXPECT_EQ(Text({{u"Key", u"Start"}, {u"TextFunc", u"krTestMarker"}}).View(), u"<Go>");
    EXPECT_EQ(Text({{u"Key", u"Start"}, {u"TextFunc", u"krTextHelper"}}).View(), u"Go") << "no function";
}

TEST_F(TextKeyTest, ImagesAreLoadedOncePerPathUntilAClickEmptiesTheCache)
{
    krTexture* first = Image();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Image(u"krTestMarker"), first);
    EXPECT_EQ(marker.seen, first) << "handed on";
    // The second query for the same path is answered from the cache, so only one image is held.
    EXPECT_EQ(TextKeyImageCount(), 1u);

    krMenuCallData clicked;
    krSendMessage<krMenuClicked>(textKey, clicked);
    EXPECT_EQ(TextKeyImageCount(), 0u);
    EXPECT_NE(Image(), nullptr) << "loaded again";
    EXPECT_EQ(TextKeyImageCount(), 1u);

    // A missing image is kept as it came, and not looked for again.
    krMenuImageData missing;
    missing.properties.Set(krString(u"Name"), krString(u"Gone.KRT"));
    krSendMessage<krMenuImage>(textKey, missing);
    krSendMessage<krMenuImage>(textKey, missing);
    // A missing image is cached too, so two paths are held after two sends.
    EXPECT_EQ(TextKeyImageCount(), 2u);
}

} // namespace textkeytest
