#pragma once
// The foliage of a level: a box of the world covered by a grid of cells, one
// 32-bit word each, whose low 16 bits are the terrain's height at the cell's
// corner and whose upper bits hold each layer's level (how densely it grows).
// Made from the level file's checked record or, under "DebugFoliage", from a
// description file "Foliage\<level>.XML" whose terrain heights are measured by
// rays; the latter goes at the next game reset. Drawn for local players'
// cameras only. Main thread.
#include "engine/core/base/krClass.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/video/shaders/krShaderParams.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/krRunningGame.h"
#include "game/fx/environment/krFoliageLayer.h"

#include <memory>
#include <vector>

class krGameLayer;
struct krLevelFoliage;

class krFoliage : public krMessageReceiver
{
    KR_CLASS(krFoliage, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krFoliage>& messages)
    {
        messages.Handle<krGameReset, &krFoliage::OnGameReset>();
        messages.Handle<krRender, &krFoliage::OnRender>();
    }

    // Empty: no map, no layers, its block's parent set.
    // Drawn in the views of that game's players.
    krFoliage(krRunningGame& game, krGameLayer* layer, krShaderParams* worldParams);
    // Built from the level file's record (the reader has checked it).
    krFoliage(krRunningGame& game, krGameLayer* layer, krShaderParams* worldParams,
              const krLevelFoliage& record);
    ~krFoliage() override;

    // Reads, measures and builds; a description that is refused prints
    // "Reading error in <path>" and gives none.
    static std::unique_ptr<krFoliage> LoadDescription(krRunningGame& game, krGameLayer* layer,
                                                      krShaderParams* worldParams, const krString& path);

    virtual void OnGameReset();
    virtual void OnRender(const krRenderContext& message);

    // The description's start handler: elements act, in document order, on the
    // foliage or on the layer declared last.
    void OnStartElement(const char* name, const char** attributes);
    // While a description is read: an element with nothing to act on is
    // ignored with one line; a value the foliage cannot hold refuses the
    // whole description.
    void IgnoreElement(const char* name);
    void RefuseDescription() { descriptionRefused_ = true; }
    bool HasDimensions() const { return width > 0 && height > 0; }
    const krString& GetDescriptionPath() const { return descriptionPath_; }

    // Measures every cell corner's height with a ray down through the running
    // game's physics world; a cell over nothing becomes 0.
    void BuildHeights();
    // The debug image "Foliage.TGA": white where any layer grows.
    void WriteImage(const krString& fileName) const;
    krFoliageMapView View() const;

    krShaderParams params;
    krGameLayer* gameLayer = nullptr;
    std::vector<uint32_t> map;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t heightMask = 0;
    int32_t heightLevels = 0;
    std::vector<std::unique_ptr<krFoliageLayer>> layers;
    int32_t bitsInUse = 0;
    krVertex offset;
    krVertex size;

private:
    krRunningGame& game_;
    void ReadDimensions(const char** attributes);
    void DeclareLayer(const char** attributes);
    void BuildLayers();
    void DrawBox() const;

    krString descriptionPath_;
    bool descriptionRefused_ = false;
    // The layer that the elements after its "Type" act on; null after a
    // "Type" of a kind that makes no layer.
    krFoliageLayer* currentLayer_ = nullptr;
};
