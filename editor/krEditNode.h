#pragma once
// The base of every box in the mission editor's graph. A node draws its
// trigger as a titled box, shows the links that leave it as arrows, can be
// selected, moved, resized and linked, and opens its settings.
//
// The links are not the node's own: they are the id lists and id fields of
// the runtime trigger the node kind embeds, which the kind registers as link
// storages and slots of the four link kinds (0 normal, 1 target, 2 subject,
// 3 alternate). A registration names the list by how to reach it from the
// node, so that a copy of the node reaches its own lists. The ids of a kind
// are those of all its storages in order, or the slot's when it has no
// storage; new links go to the first storage (or the slot).
#include "editor/krEditNodeGeometry.h"
#include "engine/core/base/krClass.h"
#include "engine/core/base/krString.h"
#include "platform/ui/Canvas.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CRelationalEditorDoc;
class krEditNodeFactory;
class krMessageReceiver;
class krScene;

// A colour as the editor's windows take it: red in the low byte, then green, then blue.
using krColorRef = ui::ColorRef;
constexpr krColorRef krRGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return ui::Rgb(red, green, blue);
}

namespace krLinkKind
{
constexpr int32_t Normal = 0;
constexpr int32_t Target = 1;
constexpr int32_t Subject = 2;
constexpr int32_t Alternate = 3;
constexpr int32_t Count = 4;
} // namespace krLinkKind

// The pen a link of a kind is drawn with: black, green, blue, orange.
krColorRef LinkColor(int32_t kind);
// A selected link: red, two pixels wide.
inline constexpr krColorRef kHighlightedLinkColor = krRGB(255, 0, 0);

// A link as the view selects it: the entity ids of its source's trigger and
// of its target, and its kind.
struct krLinkRef
{
    int32_t source = 0;
    int32_t target = 0;
    int32_t kind = 0;
    bool operator==(const krLinkRef&) const = default;
};

class krEditNode
{
public:
    using StorageAccess = std::function<std::vector<int32_t>*(krEditNode& node)>;
    using SlotAccess = std::function<int32_t*(krEditNode& node)>;

    krEditNode();
    virtual ~krEditNode();

    // The default look, and the source's link registrations, which reach the
    // lists of the copy's own trigger. Colours, selection and title are not copied.
    void CopyConstruct(const krEditNode& source);

    // Links.
    virtual bool SupportsLinkKind(int32_t kind) const;
    // Into the kind's first storage, else its slot; nothing for a target without a trigger.
    virtual void AddLink(krEditNode& target, int32_t kind);
    // The first occurrence from the kind's first storage, else the slot cleared.
    virtual void RemoveLink(krEditNode& target, int32_t kind);
    virtual bool CanLinkTo(krEditNode& target, int32_t kind);
    virtual bool CanLinkFrom(krEditNode& source, int32_t kind);
    // False when the target's id is among the kind's ids.
    bool CanAddLink(krEditNode& target, int32_t kind);
    std::vector<int32_t> GetLinkIds(int32_t kind);
    // The kind's ids in the order GetLinkIds gives them, without a copy.
    template <class Visit> void ForEachLinkId(int32_t kind, Visit&& visit)
    {
        if (kind < 0 || kind >= krLinkKind::Count) return;
        for (const StorageAccess& storage : storages_[size_t(kind)])
            if (const std::vector<int32_t>* list = storage(*this))
                for (const int32_t id : *list)
                    visit(id);
        if (storages_[size_t(kind)].empty() && slots_[size_t(kind)])
            if (const int32_t* slot = slots_[size_t(kind)](*this)) visit(*slot);
    }
    // Every id of the kind's storages and of its slot, to be changed in place.
    template <class Visit> void ForEachLinkIdRef(int32_t kind, Visit&& visit)
    {
        if (kind < 0 || kind >= krLinkKind::Count) return;
        for (const StorageAccess& storage : storages_[size_t(kind)])
            if (std::vector<int32_t>* list = storage(*this))
                for (int32_t& id : *list)
                    visit(id);
        if (slots_[size_t(kind)])
            if (int32_t* slot = slots_[size_t(kind)](*this)) visit(*slot);
    }
    // Drops the ids the predicate refuses: out of the storages, the slot cleared.
    template <class Keep> void KeepLinkIds(int32_t kind, Keep&& keep)
    {
        if (kind < 0 || kind >= krLinkKind::Count) return;
        for (const StorageAccess& storage : storages_[size_t(kind)])
            if (std::vector<int32_t>* list = storage(*this))
                std::erase_if(*list, [&keep](int32_t id) { return !keep(id); });
        if (slots_[size_t(kind)])
            if (int32_t* slot = slots_[size_t(kind)](*this); slot && *slot != 0 && !keep(*slot)) *slot = 0;
    }
    // The kind's links are one slot's, no list's.
    bool IsSingleLinkKind(int32_t kind) const;
    // A list of the trigger's entity ids, by the member that holds it (of the
    // node's class or its trigger's), or by any way to reach it.
    template <class Owner> void AddLinkStorage(std::vector<int32_t> Owner::*list, int32_t kind)
    {
        AddLinkStorage([list](krEditNode& node) { return &(dynamic_cast<Owner&>(node).*list); }, kind);
    }
    void AddLinkStorage(StorageAccess access, int32_t kind);
    template <class Owner> void SetLinkSlot(int32_t Owner::*slot, int32_t kind)
    {
        SetLinkSlot([slot](krEditNode& node) { return &(dynamic_cast<Owner&>(node).*slot); }, kind);
    }
    void SetLinkSlot(SlotAccess access, int32_t kind);

    // Look and place.
    virtual void SetSelected(bool selected) { selected_ = selected; }
    bool IsSelected() const { return selected_; }
    // 50 wide, one box high.
    virtual ui::Size GetSize() const;
    virtual ui::Rect GetRect() const = 0;
    virtual void SetRect(const ui::Rect& rect) = 0;
    ui::Point GetCentre() const;
    // Below the title band, inside the border.
    ui::Rect GetBodyRect() const;
    void SetFillColor(krColorRef color) { fillColor_ = color; }
    void SetSelectedFillColor(krColorRef color) { selectedFillColor_ = color; }
    void SetTitleTextColor(krColorRef color) { titleTextColor_ = color; }
    void SetTextColor(krColorRef color) { textColor_ = color; }
    krColorRef GetFillColor() const { return fillColor_; }
    krColorRef GetSelectedFillColor() const { return selectedFillColor_; }

    // Settings: the base tells the user it has none and answers false.
    virtual bool ShowSettings(ui::WindowId parent);
    // Takes the node out of the list (its first occurrence), then its settings.
    virtual bool OpenSettings(ui::WindowId parent, std::vector<krEditNode*>& nodes);
    // The runtime trigger whose entity id names the node in links; null in the base.
    virtual krMessageReceiver* GetTrigger() { return nullptr; }
    int32_t GetTriggerId();

    // The titled box, and the handles when selected.
    virtual void Draw(ui::Canvas& canvas);
    // Every link to a node of the scene, kind by kind; those in the highlight
    // list red and wide. Links to ids that name no node are left out.
    virtual void DrawLinks(krScene& scene, const std::vector<krLinkRef>& highlight, ui::Canvas& canvas);
    // The same, with the targets' boxes found first in a table the caller made
    // once for a whole graph (ordered by id), then in the scene.
    struct Placed
    {
        int32_t id = 0;
        ui::Rect box;
        bool operator<(const Placed& other) const { return id < other.id; }
    };
    void DrawLinks(krScene& scene, const std::vector<Placed>& boxesById,
                   const std::vector<krLinkRef>& highlight, ui::Canvas& canvas);
    // The first link near the point (on the line between the centres).
    bool HitTestLink(krScene& scene, ui::Point point, int32_t& id, int32_t& kind);
    static bool IsNearLink(const krEditNode& a, const krEditNode& b, ui::Point point);
    // Inside the box, or on a handle when selected.
    bool HitTest(ui::Point point) const;
    bool IntersectsRect(const ui::Rect& area, bool whole) const;
    void DragTo(ui::Point from, ui::Point to);
    // A copy made by the node's factory; null without one.
    krEditNode* Clone();
    // What a kind does to a copy of its node once it is made; nothing in the base.
    virtual void OnCopied() {}

    // The node of the scene's entity of that id (krGetNodeMessage); null when none answers.
    static krEditNode* NodeOf(krScene& scene, int32_t id);

    // Set by the factory that made the node.
    const krEditNodeFactory* factory = nullptr;
    krString title;
    // The node's box as the graph draws and hits it: within the graph's limits.
    ui::Rect Box() const { return GraphBox(GetRect()); }
    // The title as drawn, converted again only when it changes.
    const std::string& TitleText();
    // Links from this node need no consent of their targets.
    bool unconditionalLinks = false;
    CRelationalEditorDoc* document = nullptr;
    // 4: the mission root, which the view never deletes.
    int32_t nodeRole = 0;

protected:
    krEditNode(const krEditNode& source);
    krEditNode& operator=(const krEditNode&) = delete;

    // Arial, 16 high, bold, as both fonts of a node are made.
    static ui::Font NodeFont();

    ui::Font textFont_ = NodeFont();
    ui::Font bandFont_ = NodeFont();
    krColorRef selectedFillColor_ = krRGB(255, 255, 0);
    krColorRef fillColor_ = krRGB(200, 200, 0);
    krColorRef titleColor_ = krRGB(0, 0, 100);
    krColorRef selectedTitleColor_ = krRGB(0, 0, 196);
    krColorRef titleTextColor_ = krRGB(255, 255, 255);
    krColorRef textColor_ = krRGB(0, 0, 0);
    int32_t boxHeight_ = 16;
    int32_t lineHeight_ = 16;
    bool selected_ = false;

private:
    std::u16string titleSeen_;
    std::string titleText_;
    // The arrows of the links as last drawn, in drawing order, each with the
    // two boxes it was worked out for: a graph mostly stands still between paints.
    struct DrawnArrow
    {
        ui::Rect from;
        ui::Rect to;
        std::optional<krLinkArrow> arrow;
    };
    std::vector<DrawnArrow> drawnArrows_;
    const std::optional<krLinkArrow>& ArrowOfLink(size_t index, const ui::Rect& from, const ui::Rect& to);
    template <class Find>
    void DrawLinksTo(const Find& find, const std::vector<krLinkRef>& highlight, ui::Canvas& canvas);
    std::array<std::vector<StorageAccess>, krLinkKind::Count> storages_;
    std::array<SlotAccess, krLinkKind::Count> slots_;
};

// The shell asks an entity which editor node it is; a node writes itself in.
KR_MESSAGE_CLASS(krGetNodeMessage, krEditNode*)
