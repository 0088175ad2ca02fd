/*
 * Gives texture tests a device fixture that registers the texture loaders, keeps texture files in
 * an in-memory file system and records console lines while the fixture lives. Two helpers build
 * krt files of one drawn pattern frame that tests store with Put.
 */
#pragma once
// A device on a test window with texture files kept in memory, the loaders
// registered and console lines recorded.
#include "engine/core/io/krResourceFactory.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/textures/krTextureLoader.h"
#include "tests/engine/video/d3d9/D3D9TestObjects.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krt/KrtWriter.h"

#include <memory>
#include <string>

class TextureTest : public DeviceTest
{
protected:
    TextureTest()
    {
        RegisterTextureLoaders();
        krConsoleHub::Global()->AddSink(&console);
    }
    // The sink comes off the global hub here, because the hub outlives the fixture and would
    // otherwise keep a pointer to a destroyed member.
    ~TextureTest() override { krConsoleHub::Global()->RemoveSink(&console); }

    void Put(const std::u16string& name, const std::vector<uint8_t>& bytes)
    {
        files.Put(name, std::string(bytes.begin(), bytes.end()));
    }
    std::unique_ptr<krTexture> Load(const char16_t* name)
    {
        return std::unique_ptr<krTexture>(video.LoadTexture(krString(name)));
    }
    bool Printed(std::u16string_view text) const
    {
        // Matches the text as a substring anywhere in any recorded line, not as a whole line.
        for (const auto& line : console.lines)
            if (line.find(text) != line.npos) return true;
        return false;
    }

    MemoryFileSystem files;
    RecordingSink console;
};

// A 2D frame of a drawn pattern.
inline krt::Frame PatternFrame(int32_t size, int32_t formatCode, int32_t levels = 0)
{
    return krt::MakeFrame(krt::DrawPattern(size, size, 2, 0xFFFF0000u, 0xFF0000FFu), formatCode, levels);
}

// One frame with the default levels argument; id defaults to 0.
inline krt::File PlainFile(int32_t size, int32_t formatCode, uint32_t id = 0)
{
    krt::File file;
    file.id = id;
    file.frames.push_back(PatternFrame(size, formatCode));
    return file;
}
