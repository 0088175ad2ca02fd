// The foliage description file: its start elements in document order, names
// without regard to case, each acting on the foliage or the layer declared last.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krXmlElements.h"
#include "engine/video/shaders/krXmlAttributes.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliage.h"
#include "game/fx/environment/krFoliageMapImage.h"
#include "game/level/krLevelData.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace
{
// Caps on the bytes read for the description text and for each layer's map image.
constexpr int32_t kFoliageDescriptionBytes = 4 << 20;
constexpr int32_t kFoliageMapImageBytes = 256 << 20;

// Attributes are name and value pairs ended by a null name; unmatched names are skipped and
// missing axes keep their old value.
void ReadFoliageVector(krVertex& target, const char** attributes)
{
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "x")) target.x = krXml::Float(attributes[1]);
        if (StrEqualNoCase(attributes[0], "y")) target.y = krXml::Float(attributes[1]);
        if (StrEqualNoCase(attributes[0], "z")) target.z = krXml::Float(attributes[1]);
    }
}

// "Value<k>": k, or -1 for any other name.
int32_t FoliageValueIndex(const char* name)
{
    // Needs the prefix "Value" in any case, then only digits, at most three of them: "value12"
    // gives 12, while "Value", "Value1x" and "Value1234" give -1.
    if (std::strlen(name) < 6 || !StrEqualNoCase(std::string(name, 5).c_str(), "Value")) return -1;
    for (const char* digit = name + 5; *digit; ++digit)
        if (*digit < '0' || *digit > '9') return -1;
    return std::strlen(name) > 8 ? -1 : krXml::Int(name + 5);
}
} // namespace

std::unique_ptr<krFoliage> krFoliage::LoadDescription(krRunningGame& game, krGameLayer* layer,
                                                      krShaderParams* worldParams, const krString& path)
{
    // The empty foliage exists first so the start handler can fill it while parsing.
    auto foliage = std::make_unique<krFoliage>(game, layer, worldParams);
    foliage->descriptionPath_ = path;
    std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    bool parsed = false;
    // A negative size skips reading, and the load counts as unparsed.
    if (stream->GetSize() >= 0)
    {
        const std::optional<std::vector<char>> text = ReadBoundedStream(*stream, kFoliageDescriptionBytes);
        stream.reset();
        krXmlElementParser parser([&foliage](const char* name, const char** attributes)
                                  { foliage->OnStartElement(name, attributes); });
        // Also fails when the bounded read gives no text.
        parsed = text && parser.Parse(*text);
    }
    // What came before a parse error stays; without dimensions nothing can be built.
    if (!parsed || foliage->descriptionRefused_ || !foliage->HasDimensions())
        krConsoleHub::Printf("Reading error in %ls", path);
    if (foliage->descriptionRefused_ || !foliage->HasDimensions()) return nullptr;
    // No layer is kept as current once reading ends.
    foliage->currentLayer_ = nullptr;
    // The description gives the box's centre in x and z, moved here to its corner; y stays. Offset
    // x 100 with size x 40 becomes 80.
    foliage->offset.x -= foliage->size.x * 0.5f;
    foliage->offset.z -= foliage->size.z * 0.5f;
    // Heights go into the map before the layers build against it.
    foliage->BuildHeights();
    foliage->BuildLayers();
    if (game.GetSettings().Get(u"OutputFoliage").GetInt(0) != 0)
        foliage->WriteImage(krString(u"Foliage.TGA"));
    return foliage;
}

void krFoliage::IgnoreElement(const char* name)
{
    krConsoleHub::Printf("Foliage element %ls ignored in %ls", krXml::Text(name), descriptionPath_);
}

void krFoliage::OnStartElement(const char* name, const char** attributes)
{
    // After a refusal every later element is dropped.
    if (descriptionRefused_) return;
    // These four names take precedence; any other name goes to the current layer, or is ignored
    // when there is none.
    if (StrEqualNoCase(name, "Foliage"))
        ReadDimensions(attributes);
    else if (StrEqualNoCase(name, "Offset"))
        ReadFoliageVector(offset, attributes);
    else if (StrEqualNoCase(name, "Size"))
        ReadFoliageVector(size, attributes);
    else if (StrEqualNoCase(name, "Type"))
        DeclareLayer(attributes);
    else if (currentLayer_)
        currentLayer_->OnStartElement(*this, name, attributes);
    else
        IgnoreElement(name);
}

void krFoliage::ReadDimensions(const char** attributes)
{
    // ByteCount defaults to 4; HeightBitCount defaults to -1, so leaving it out refuses the
    // description.
    int32_t byteCount = 4;
    int32_t heightBits = -1;
    for (; attributes[0]; attributes += 2)
    {
        if (StrEqualNoCase(attributes[0], "x")) width = krXml::Int(attributes[1]);
        if (StrEqualNoCase(attributes[0], "y")) height = krXml::Int(attributes[1]);
        if (StrEqualNoCase(attributes[0], "ByteCount")) byteCount = krXml::Int(attributes[1]);
        if (StrEqualNoCase(attributes[0], "HeightBitCount")) heightBits = krXml::Int(attributes[1]);
    }
    // The cells are 32-bit words whose low 16 bits are the height.
    if (width < 1 || width > kFoliageMaxSide || height < 1 || height > kFoliageMaxSide || byteCount != 4 ||
        heightBits != kFoliageHeightBits || bitsInUse + heightBits > 32)
    {
        RefuseDescription();
        return;
    }
    // With 16 height bits the mask is 0xFFFF with 65536 levels, and layers declared later take
    // bits from 16 up.
    heightMask = (1u << heightBits) - 1u;
    heightLevels = 1 << heightBits;
    bitsInUse += heightBits;
    map.resize(size_t(width) * size_t(height), 0);
}

void krFoliage::DeclareLayer(const char** attributes)
{
    // Cleared first so a Type that makes no layer leaves none for the elements after it.
    currentLayer_ = nullptr;
    const char* kind = krXml::Find(attributes, "Name");
    if (!kind || !StrEqualNoCase(kind, "BillboardFoliage"))
    {
        // Mesh kinds make nothing; their elements find no layer.
        IgnoreElement("Type");
        return;
    }
    // A billboard layer before the Foliage element is refused, since its map needs the dimensions.
    if (!HasDimensions())
    {
        RefuseDescription();
        return;
    }
    layers.push_back(std::make_unique<krBillboardFoliage>(game_));
    currentLayer_ = layers.back().get();
    // The new layer reads the Type element's own attributes.
    currentLayer_->OnStartElement(*this, "Type", attributes);
}

void krFoliageLayer::OnStartElement(krFoliage& foliage, const char* name, const char** attributes)
{
    // Only the Type element is handled here; other names are dropped without a line.
    if (!StrEqualNoCase(name, "Type")) return;
    std::vector<float> levels;
    float density = 0.0f;
    for (; attributes[0]; attributes += 2)
    {
        const char* key = attributes[0];
        const char* value = attributes[1];
        if (StrEqualNoCase(key, "BitCount"))
        {
            const int32_t bits = krXml::Int(value);
            // BitCount must be 1 to 8, must fit in the word and may come only once per Type. With
            // 16 bits in use, 4 bits give shift 16, mask 0x000F0000, and 20 bits in use.
            if (bits < 1 || bits > 8 || foliage.bitsInUse + bits > 32 || !levels.empty())
            {
                foliage.RefuseDescription();
                return;
            }
            const uint32_t count = 1u << bits;
            shift = foliage.bitsInUse;
            mask = (count - 1u) << shift;
            foliage.bitsInUse += bits;
            levels.resize(count);
            // Default levels run evenly from 0 to 1: 2 bits give 0, 1/3, 2/3, 1.
            for (uint32_t i = 0; i < count; ++i)
                levels[i] = float(i) / float(count - 1u);
        }
        else if (const int32_t k = FoliageValueIndex(key); k >= 0)
        {
            // An index beyond the levels, or any Value before BitCount, is ignored with a line.
            if (size_t(k) < levels.size())
                levels[size_t(k)] = krXml::Float(value);
            else
                foliage.IgnoreElement(key);
        }
        else if (StrEqualNoCase(key, "Density"))
            density = krXml::Float(value);
        else if (StrEqualNoCase(key, "Seed"))
            seed = krXml::Int(value);
        else if (StrEqualNoCase(key, "Map"))
        {
            // Attribute order counts: Map uses the Density and Value entries read before it.
            if (levels.empty())
            {
                foliage.IgnoreElement(key);
                continue;
            }
            ReadMap(foliage, krXml::Text(value), levels, density);
        }
    }
}

void krFoliageLayer::ReadMap(krFoliage& foliage, const krString& fileName, const std::vector<float>& levels,
                             float density)
{
    // Box area per cell times density, at least 1, and NaN also becomes 1. A 1000 by 1000 box over
    // 100 by 100 cells at density 0.5 gives 50, so level 0.5 gives 25 instances.
    const float cells = float(foliage.width) * float(foliage.height);
    float factor = foliage.size.x * foliage.size.z / cells * density;
    if (!(factor >= 1.0f)) factor = 1.0f;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const float amount = levels[i] * factor;
        // Beyond the instance cap a cell's amount means nothing more.
        const auto value = int32_t(std::fabs(amount) < float(kFoliageInstanceCapacity)
                                       ? amount
                                       : (amount > 0.0f ? float(kFoliageInstanceCapacity) : 0.0f));
        // Appended, so a second Map in the same Type adds further amounts after the first.
        amounts.push_back(value);
        krConsoleHub::Printf("Bit %d -> Amount = %d", int32_t(i), value);
    }
    std::unique_ptr<krReadStream> stream = OpenFileRead(fileName);
    // A map file that cannot be opened leaves the amounts set, paints nothing and refuses nothing.
    if (stream->GetSize() < 0) return;
    const std::optional<std::vector<char>> bytes = ReadBoundedStream(*stream, kFoliageMapImageBytes);
    // The width of the layer's bit field: a mask 0xF shifted by 16 gives 4.
    const int32_t bits = std::countr_one(mask >> shift);
    // An over-cap read or a failed paint refuses the whole description.
    if (!bytes || !PaintFoliageMapImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()},
                                        bits, shift, foliage.width, foliage.height, foliage.map))
    {
        krConsoleHub::Printf("Reading error in %ls", fileName);
        foliage.RefuseDescription();
    }
}

// Copies fields only; the foliage is not used, since the level reader has checked the record.
void krFoliageLayer::ReadFromLevel(krFoliage&, const krLevelFoliageLayer& record)
{
    mask = record.mask;
    shift = record.shift;
    amounts = record.amounts;
    seed = record.seed;
}
