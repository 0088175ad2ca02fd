// Every reader that follows a name it read (from a menu, a definition, an
// effect, a shader description, a mission, a level's start node, a car's or a
// sky's name) is given one that leaves the data folders. The lookups refuse
// it with a line that names it, and no mount is ever asked for it, even one
// that holds a file by that very name.
#include "engine/core/io/krFile.h"
#include "engine/core/io/krResourceFactory.h"
#include "engine/menu/krMenuFile.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "game/characters/krCharacterDefinition.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/environment/krFoliage.h"
#include "game/fx/environment/krSky.h"
#include "game/fx/particles/krParticleEffectParts.h"
#include "game/weapons/krRocketWeapons.h"
#include "game/camera/krCameraMessages.h"
#include "game/car/krNewCar.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Files in memory that note every name a lookup asks them for.
class AskedFiles : public MemoryFileSystem
{
public:
    // Exists and CanRead note the name and hand back the memory files' own answer unchanged.
    bool Exists(const krString& name) override { return Noted(name, MemoryFileSystem::Exists(name)); }
    bool CanRead(const krString& name) override { return Noted(name, MemoryFileSystem::CanRead(name)); }
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        // Opening notes the name whether or not the file exists.
        asked.emplace_back(name.View());
        return MemoryFileSystem::OpenRead(name);
    }
    // A listing notes its pattern, so a search reaching outside the data counts as asked too.
    bool ListFiles(krStringArray& list, const krString& pattern, bool withFolder, bool sorted) override
    {
        asked.emplace_back(pattern.View());
        return MemoryFileSystem::ListFiles(list, pattern, withFolder, sorted);
    }
    // The names asked for that lie outside the data folders.
    std::vector<std::u16string> Escaped() const
    {
        std::vector<std::u16string> escaped;
        // A name counts as escaping when it holds .. anywhere or starts with a backslash or a
        // slash; an empty name never counts.
        for (const std::u16string& name : asked)
            if (name.find(u"..") != name.npos || (!name.empty() && (name[0] == u'\\' || name[0] == u'/')))
                escaped.push_back(name);
        return escaped;
    }

    std::vector<std::u16string> asked;

private:
    bool Noted(const krString& name, bool answer)
    {
        asked.emplace_back(name.View());
        return answer;
    }
};

// A proof of what an escaping name would reach: any file at all.
const std::string kProof = "proof";

struct OutsideRig
{
    // Registers the particle effect parts, makes sure the shader factory has folders, then starts
    // the global engine with a test video and a 64 by 64 renderer. The readers' video calls
    // therefore have a device; the destructor releases the devices again.
    OutsideRig()
    {
        RegisterParticleEffectParts();
        // Default folders are added only when none are set, so a later rig keeps the folders
        // already there.
        if (ShaderFactory.GetFolders().empty()) AddDefaultFactoryFolders();
        krEngine::Global().Init(MakeTestVideo(), nullptr, nullptr);
        CreateTestRenderer(*krEngine::Global().GetVideo(), window, 64, 64);
    }
    ~OutsideRig() { krEngine::Global().ReleaseDevices(); }
    // A file under the name itself, as an archive or a folder might hold it.
    void Plant(const std::u16string& name) { files.Put(name, kProof); }

    TestVideoWindow window;
    AskedFiles files;
    ConsoleCapture console;
    TestRunningGame game;
};

struct Reader
{
    const char* name;
    std::function<void(OutsideRig&)> read;
};

// Each reader puts the escaping name where its own format carries it. It also plants a proof file
// at the path that name would reach when joined to the reader's folder, so a lookup that got
// through would find a real file.
const Reader kReaders[] = {
    {"menu include",
     [](OutsideRig& r)
     {
         r.files.Put(u"Menu\\Modded.krMenu", R"(<krDialog><File Name="..\outside\Proof.krMenu"/></krDialog>)");
         // Planted under Menu, the folder the menu file itself lives in.
         r.Plant(u"Menu\\..\\outside\\Proof.krMenu");
         ReadMenuFile(krString(u"Modded.krMenu"), false, nullptr);
     }},
    {"character LocalFile and File",
     [](OutsideRig& r)
     {
         r.files.Put(u"Characters\\Modded\\Definition.xml",
                     R"(<c><LocalFile Name="..\..\outside\Proof.xml"/><File Name="..\outside\Proof.xml"/></c>)");
         // Two proofs: LocalFile's name joined to the character's own folder, and File's joined to
         // Characters, where each would land.
         r.Plant(u"Characters\\Modded\\..\\..\\outside\\Proof.xml");
         r.Plant(u"Characters\\..\\outside\\Proof.xml");
         krCharacterDefinition definition;
         krCamMode camera;
         krCharacterReading reading{definition, camera, nullptr, krString(u"Characters\\Modded"), {}};
         ReadCharacterFile(reading, krString(u"Characters\\Modded\\Definition.xml"));
     }},
    {"weapon model",
     [](OutsideRig& r)
     {
         r.Plant(u"Models\\..\\outside\\Proof.KRM");
         krRocketLauncher weapon(r.game);
         // The name is set straight on the weapon rather than read from a file, and the weapon is
         // then added to and taken from the scene.
         weapon.modelName = krString(u"Models\\..\\outside\\Proof.KRM");
         weapon.OnSceneAdd();
         weapon.OnSceneDel();
     }},
    {"effect container shader",
     [](OutsideRig& r)
     {
         r.files.Put(u"FX\\Modded.xml",
                     R"(<Effect><ParticleContainer Name="Modded" MaxParticles="8" Shader="..\..\outside\Proof.KRS"/></Effect>)");
         // Planted at the name exactly as the effect writes it, with no folder in front.
         r.Plant(u"..\\..\\outside\\Proof.KRS");
         const krEffectSystem effect(r.game, krString(u"FX\\Modded.xml"), true);
     }},
    {"shader program",
     [](OutsideRig& r)
     {
         r.files.Put(u"Shaders\\Modded.KRS",
                     "<s><Style/><Technique/><Pass/><Fragment VShader='..\\..\\outside\\Proof.vsh'/></s>");
         // As with the effect, the vertex shader's proof sits at the name as written.
         r.Plant(u"..\\..\\outside\\Proof.vsh");
         krEngine::Global().GetVideo()->LoadShader(krString(u"Modded.KRS"), krPropertyTable());
     }},
    {"texture",
     [](OutsideRig& r)
     {
         r.Plant(u"..\\..\\outside\\Proof.KRT");
         krEngine::Global().GetVideo()->LoadTexture(krString(u"..\\..\\outside\\Proof.KRT"));
     }},
    {"sky set",
     [](OutsideRig& r)
     {
         r.Plant(u"Skies\\..\\outside\\Proof\\Flare.TKS");
         // The sky's name is a folder, so its proof is a file inside that folder.
         const krSky sky(r.game, nullptr, 0.0f, krString(u"Skies\\..\\outside\\Proof"));
     }},
    {"foliage map",
     [](OutsideRig& r)
     {
         r.files.Put(u"Foliage\\Modded.XML", "<Foliage x='4' y='4' HeightBitCount='16'><Size x='8' y='8' z='8'/>"
                                            "<Type Name='BillboardFoliage' BitCount='2' Map='..\\outside\\Proof.tga'/>"
                                            "</Foliage>");
         r.Plant(u"..\\outside\\Proof.tga");
         krFoliage::LoadDescription(r.game, nullptr, nullptr, krString(u"Foliage\\Modded.XML"));
     }},
    {"mission",
     [](OutsideRig& r)
     {
         r.Plant(u"Scripts\\..\\outside\\Proof.krScript");
         ContextRig context;
         // A game context rig of its own loads the escaping script as a level.
         context.context.LoadLevel(krString(u"Scripts\\..\\outside\\Proof.krScript"), true, true, true);
     }},
    {"level of a start node",
     [](OutsideRig& r)
     {
         r.Plant(u"Maps\\..\\outside\\Proof.KRW");
         ContextRig context;
         mission::LevelStart start;
         start.map = krString(u"Maps\\..\\outside\\Proof.KRW");
         // The mission is added under the plain race mission name; only its start node's map
         // escapes.
         context.AddMission(kRaceMission, start);
         context.context.LoadLevel(krString(kRaceMission), true, true, true);
     }},
    {"car",
     [](OutsideRig& r)
     {
         r.Plant(u"Vehicles\\..\\outside\\Proof\\PC.XML");
         // The car is named by a folder that leaves Vehicles, with a plain file name inside it.
         const krNewCar car(r.game, krString(u"..\\outside\\Proof"), 0, krString(u"PC.XML"), {});
     }},
};

TEST(NamesOutsideTheData, EveryReaderRefusesThemBeforeAnyMountIsAsked)
{
    for (const Reader& reader : kReaders)
    {
        SCOPED_TRACE(reader.name);
        // A fresh rig per reader, so names asked and lines printed by one reader never count for
        // the next.
        OutsideRig rig;
        reader.read(rig);
        // No mount was asked for a name that leaves the data folders, even though a proof file
        // sits under each such name.
        EXPECT_EQ(rig.files.Escaped(), std::vector<std::u16string>{});
        size_t refusals = 0;
        std::u16string lines;
        for (const std::u16string& line : rig.console.Lines())
        {
            lines += line + u"\n";
            // A refusal line must name the planted path and also say it is outside the data. All
            // lines are collected only to show them when the check fails.
            if (line.find(u"outside\\Proof") != line.npos && line.find(u"outside the data") != line.npos)
                ++refusals;
        }
        EXPECT_GE(refusals, 1u) << "a line names what was refused; the console said:\n"
                                << krString(std::u16string_view(lines)).ToUtf8();
    }
}

} // namespace
