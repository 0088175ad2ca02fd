#pragma once
// The bytes of the draw data a frame was drawn from: every list's vertices,
// indices and commands, the display's place and the textures by name. A frame
// whose record matches the last one drawn would draw the very same pixels.
#include <cstdint>
#include <vector>

struct ImDrawData;

namespace ui
{

class DrawDataRecord
{
public:
    // Whether the data and the textures' generation match the record; the
    // record becomes theirs either way.
    bool Repeats(const ImDrawData& data, uint64_t textureGeneration);
    // The next data matches nothing.
    void Forget() { bytes_.clear(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> next_;
};

} // namespace ui
