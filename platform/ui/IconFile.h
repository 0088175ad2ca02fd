#pragma once
// Icons for buttons: the pictures of an icon file (".ico", PNG or bitmap
// entries) through the image layer's directory walk and decoders. An icon is
// loaded at the size of the file's own first picture.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ui
{

struct Icon
{
    int32_t width = 0;
    int32_t height = 0;
    // A8R8G8B8 words, row after row.
    std::vector<uint32_t> pixels;
};

// Null, with the reason in `why`, for bytes that hold no usable icon.
std::shared_ptr<const Icon> LoadIconFile(std::span<const uint8_t> file, std::string* why = nullptr);

} // namespace ui
