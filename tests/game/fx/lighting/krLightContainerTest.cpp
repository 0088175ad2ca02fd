// The light container: which variants of its shader it compiles, where it
// stops, its registry entry, and shader names that would leave the mounts.
#include "game/fx/lighting/krLightContainer.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/runtime/krEngine.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// Completeness decided per light count by the test.
class LightContainerShader : public krShader
{
public:
    // A test shader whose completeness is fixed at creation and ignores the light count it is
    // asked about. Equality and order go by name.
    LightContainerShader(const krString& name, bool complete) : name_(name), complete_(complete) {}
    void ResetBindings() override {}
    krShader* Clone() override { return new LightContainerShader(name_, complete_); }
    bool IsComplete(int32_t) override { return complete_; }
    krString GetName() const override { return name_; }
    bool SameDescription(const krShader& other) const override { return GetName().Equals(other.GetName()); }
    bool SortsBefore(const krShader& other) const override { return GetName().Less(other.GetName()); }

private:
    krString name_;
    bool complete_;
};

// Records each load's name and definitions ("NAME=value", sorted).
class LightContainerVideo : public D3D9Video
{
public:
    LightContainerVideo() : D3D9Video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3)) {}
    // Each call records the file and its definitions sorted as "NAME=value". The running count of
    // loads makes the nth load for LightCount n, and it is marked incomplete when n is listed in
    // broken.
    krShader* LoadShader(const krString& fileName, const krPropertyTable& defines) override
    {
        std::set<std::string> definitions;
        for (const krProperty* record : defines.GetRecords())
            definitions.insert(record->GetName().ToUtf8() + "=" + record->GetValue().ToUtf8());
        loads.push_back({fileName.ToUtf8(), definitions});
        const int32_t lights = int32_t(loads.size());
        return new LightContainerShader(fileName,
                                        std::find(broken.begin(), broken.end(), lights) == broken.end());
    }
    struct Load
    {
        std::string name;
        std::set<std::string> definitions;
    };
    std::vector<Load> loads;
    // The loads (counted from 1) whose shader is not complete.
    std::vector<int32_t> broken;
};

struct LightContainerRig
{
    // Installs the recording video as the global device, keeping a raw pointer; ReleaseDevices in
    // the destructor ends its life.
    LightContainerRig()
    {
        auto owned = std::make_unique<LightContainerVideo>();
        video = owned.get();
        krEngine::Global().Init(std::move(owned), nullptr, nullptr);
    }
    ~LightContainerRig() { krEngine::Global().ReleaseDevices(); }

    // Writes the body as the lights effect file and spawns it, which creates its containers and so
    // triggers the shader loads.
    krEffectSystem* Global(const std::string& body)
    {
        effects.Put("FX\\Lights.xml", "<FX>" + body + "</FX>");
        return effects.Spawn("FX\\Lights.xml", {}, false);
    }
    krLightContainer* ContainerOf(const krEffectSystem& effect, size_t i = 0)
    {
        // The container is the effect's permanent part at index i.
        return static_cast<krLightContainer*>(effect.PermanentPartOf(i));
    }

    LightContainerVideo* video = nullptr;
    EffectRig effects;
};
} // namespace

TEST(krLightContainer, TheSwitchesChooseTheDefinitionsAndShadowsOneVariant)
{
    const std::set<std::string> base = {"HQ_POSNORMAL=1"};
    // Every expected set has HQ_POSNORMAL=1 and the light count, plus the switch definitions.
    const auto with = [&](std::initializer_list<const char*> more, int lights)
    {
        std::set<std::string> s = base;
        s.insert(more.begin(), more.end());
        s.insert("LightCount=" + std::to_string(lights));
        return s;
    };
    // Without shadows, three variants are loaded for 1 to 3 lights. WorldShadow adds SHADOW and
    // SMOOTHSHADOW, LocalShadow with Diffuse adds DIFFUSE and LIGHTTEX, and either shadow loads
    // just one variant. Fogging='7' still gives FOGGING=1.
    const struct
    {
        const char* attributes;
        std::vector<std::set<std::string>> loads;
    } cases[] = {
        {"Shader='krLight.KRS'", {with({}, 1), with({}, 2), with({}, 3)}},
        {"Shader='krLight.KRS' WorldShadow='1'", {with({"SHADOW=1", "SMOOTHSHADOW=1"}, 1)}},
        {"Shader='krLight.KRS' LocalShadow='1' Diffuse='1'", {with({"DIFFUSE=1", "LIGHTTEX=1"}, 1)}},
        {"Shader='krLight.KRS' Specular='0' Fogging='7' LocalShadow='0'",
         {with({"FOGGING=1"}, 1), with({"FOGGING=1"}, 2), with({"FOGGING=1"}, 3)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        LightContainerRig rig;
        krEffectSystem* global =
            rig.Global(std::string("<LightContainer Name='Lamps' ") + c.attributes + "/>");
        ASSERT_EQ(rig.video->loads.size(), c.loads.size());
        for (size_t i = 0; i < c.loads.size(); ++i)
        {
            EXPECT_EQ(rig.video->loads[i].name, "krLight.KRS");
            EXPECT_EQ(rig.video->loads[i].definitions, c.loads[i]) << i;
        }
        EXPECT_EQ(rig.ContainerOf(*global)->GetShaders().size(), c.loads.size());
        // Lookup by name ignores case: "LAMPS" finds "Lamps". Deleting the containers removes the
        // entry.
        EXPECT_EQ(krLightContainer::Find(rig.effects.game, krString(u"LAMPS")), rig.ContainerOf(*global));
        rig.effects.DeleteContainers(*global);
        EXPECT_EQ(krLightContainer::Find(rig.effects.game, krString(u"Lamps")), nullptr);
    }
}

TEST(krLightContainer, CompilingStopsAtTheFirstIncompleteHigherVariant)
{
    const struct
    {
        std::vector<int32_t> broken;
        size_t loads, kept;
    } cases[] = {{{3}, 3, 2}, {{2}, 2, 1}, {{1}, 3, 3}, {{1, 2}, 2, 1}};
    for (const auto& c : cases)
    {
        LightContainerRig rig;
        rig.video->broken = c.broken;
        krEffectSystem* global = rig.Global("<LightContainer Name='L' Shader='krLight.KRS'/>");
        EXPECT_EQ(rig.video->loads.size(), c.loads);
        EXPECT_EQ(rig.ContainerOf(*global)->GetShaders().size(), c.kept);
        rig.effects.DeleteContainers(*global);
    }
}

TEST(krLightContainer, ShaderNamesThatLeaveTheMountsLoadNothing)
{
    // Parent-relative and absolute names are refused before any load, with one console message,
    // yet the container still registers under its name.
    for (const char* name : {"..\\Shaders\\krLight.KRS", "/etc/krLight.KRS"})
    {
        LightContainerRig rig;
        krEffectSystem* global = rig.Global(std::string("<LightContainer Name='Up' Shader='") + name + "'/>");
        EXPECT_TRUE(rig.video->loads.empty());
        EXPECT_TRUE(rig.ContainerOf(*global)->GetShaders().empty());
        EXPECT_EQ(rig.effects.console.Count(u"is not a data file name"), 1) << name;
        EXPECT_NE(krLightContainer::Find(rig.effects.game, krString(u"Up")), nullptr) << "it still registers";
        rig.effects.DeleteContainers(*global);
    }
    // Without a Shader the loader is asked for the empty name.
    LightContainerRig rig;
    krEffectSystem* global = rig.Global("<LightContainer Name='Bare'/>");
    // The three light counts are still tried, each with an empty file name.
    ASSERT_EQ(rig.video->loads.size(), 3u);
    EXPECT_EQ(rig.video->loads[0].name, "");
    rig.effects.DeleteContainers(*global);
}
