// The helicopter type reader on a fuzz-made "Properties.XML" and camera files
// in a memory folder, then a helicopter built on the type: the type always has
// at least one camera record, every record keeps its defaults where no key
// reaches, and the helicopter stands at full health with a hull box that a
// physics shape can take.
#include "fuzz/game/helicopter/ChopperDefinitionInput.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzText.h"
#include "game/helicopter/krChopper.h"
#include "game/helicopter/krChopperDefinition.h"
#include "tests/game/helicopter/krChopperFolderWriter.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string body = chopperfile::BodyFile(chopperfile::TestPieces());
    const std::vector<std::string_view> parts = chopperfuzz::CutInput(fuzz::AsText(data, size));
    ClearChopperList();
    {
        MemoryFileSystem files;
        files.Put(u"Choppers\\Fuzz", "");
        files.Put(u"Choppers\\Fuzz\\Body.KRM", body);
        files.Put(u"Choppers\\Fuzz\\Properties.XML", std::string(parts[0]));
        for (size_t i = 1; i < parts.size(); ++i)
            files.Put(u"Choppers\\Fuzz\\" + std::u16string(krString::Format(u"%d", int32_t(i)).View()) +
                          u".CAM",
                      std::string(parts[i]));

        krChopperDefinition* definition = FindChopperDefinition(krString(u"Fuzz"));
        FUZZ_CHECK(definition != nullptr);
        FUZZ_CHECK(!definition->cameras.empty());
        const krCamMode defaults;
        for (const krCamMode& camera : definition->cameras)
        {
            FUZZ_CHECK(camera.EntityVisible <= 1 && camera.Attached <= 1);
            for (const krCamModeValues& end : camera.Data)
                FUZZ_CHECK(end.MotionBlur == defaults.Data[0].MotionBlur &&
                           end.EffectRumbleLerp == defaults.Data[0].EffectRumbleLerp);
        }

        krChopperSpawnInfo record;
        record.type = krString(u"Fuzz");
        record.maxHp = 50.0f;
        krChopper chopper(nullptr, record);
        FUZZ_CHECK(chopper.health == 50.0f);
        const krVertex half = chopper.hull.GetHalfExtents();
        FUZZ_CHECK(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f);
        for (int32_t index = -1; index <= int32_t(definition->cameras.size()); ++index)
        {
            krCamMode asked;
            asked.mode = index;
            krSendMessage<krCamMode>(chopper, asked);
        }
        SaveChopperCameras(*definition);
    }
    ClearChopperList();
    return 0;
}
