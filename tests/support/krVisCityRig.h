#pragma once
// A generated city (tools/level) loaded by a game layer without devices, for
// timing and comparing visibility compiles: nodes above its streets and
// markers, compiled with a chosen number of threads ("VisThreads"), saved to
// the bytes of a ".KRV" file.
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameContext.h"
#include "game/root/layer/krGameLayer.h"
#include "viscompiler/krVisCompile.h"
#include "viscompiler/krVisPlacement.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"

#include <memory>
#include <string>
#include <vector>

class VisCityRig
{
public:
    explicit VisCityRig(int32_t blocks)
    {
        const std::vector<uint8_t> bytes = levelfile::WriteLevel(levelfile::CityGridLevel(blocks)).bytes;
        files_.Put(u"Maps\\City.KRW", std::string(bytes.begin(), bytes.end()));
        engine_.Init(nullptr, nullptr, nullptr);
        context_.CreateNetSessions();
        context_.gameLayer = std::make_unique<krGameLayer>(&context_, krString(u"Maps\\City.KRW"),
                                                           krString(u"Scripts\\City.krScript"), true);
        context_.gameLayer->LoadStep();
    }
    ~VisCityRig() { context_.gameLayer.reset(); }

    krRacingScene* Scene() const { return context_.gameLayer->World->racingScene; }

    // Fresh nodes above the streets and markers; their number.
    int32_t Place()
    {
        GenerateTrafficVisNodes(*Scene(), 50.0f);
        return int32_t(Scene()->visNodes.size());
    }
    void Compile(int32_t threads)
    {
        krVariables.Set(krString(u"VisThreads"), krString::Format(u"%d", threads));
        CompileVisData(*Scene(), true);
    }
    std::vector<uint8_t> Save() const
    {
        krMemoryWriteStream out;
        SaveVisData(*Scene(), out);
        return out.GetBytes();
    }
    // Placed and compiled with the threads: the file's bytes.
    std::vector<uint8_t> PlaceAndCompile(int32_t threads)
    {
        Place();
        Compile(threads);
        return Save();
    }

private:
    MemoryFileSystem files_;
    krEngine engine_;
    krGameContext context_{engine_};
};
