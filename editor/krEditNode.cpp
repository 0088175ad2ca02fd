/*
 * Implements the editor node's link bookkeeping, drawing, hit testing and cloning. Links are
 * reached only through the storage and slot accessors that the node kind registers per link kind.
 * Adding, removing, listing, drawing and hit testing therefore all read or write the trigger's own
 * lists through the node. Drawing keeps a per-node cache of arrows, in drawing order, that is
 * reused while both boxes stay where they were. The destructor takes the node out of its
 * document's node list, which the factory's Create filled.
 */
#include "editor/krEditNode.h"

#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNodeFactory.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/scene/krScene.h"
#include "platform/ui/Services.h"

#include <algorithm>

// Any kind outside 1 to 3, normal links included, falls to black.
krColorRef LinkColor(int32_t kind)
{
    switch (kind)
    {
    case krLinkKind::Target:
        return krRGB(0, 192, 0);
    case krLinkKind::Subject:
        return krRGB(0, 0, 255);
    case krLinkKind::Alternate:
        return krRGB(255, 128, 0);
    default:
        return krRGB(0, 0, 0);
    }
}

ui::Font krEditNode::NodeFont()
{
    // 700 is the bold weight; GetBodyRect likewise assumes 16 when the band font's height is 0.
    return {"Arial", 16, 700};
}

krEditNode::krEditNode() = default;

// Copies only the link registrations. The accessors take the node as their argument, so on the
// copy they reach the copy's own lists, not the source's. Look, title, document, factory and
// caches start at their member defaults.
krEditNode::krEditNode(const krEditNode& source) : storages_(source.storages_), slots_(source.slots_) {}

krEditNode::~krEditNode()
{
    // A node its scene releases (a refused read drops what it made) leaves the list too.
    if (!document) return;
    std::vector<krEditNode*>& nodes = document->nodes;
    // Erase-remove takes out every occurrence of this node, not only the first.
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

// Resets the look to the same values the member initialisers give. nodeRole and unconditionalLinks
// are cleared as well, so a copy of a role-4 node comes out with role 0.
void krEditNode::CopyConstruct(const krEditNode& source)
{
    textFont_ = bandFont_ = NodeFont();
    selectedFillColor_ = krRGB(255, 255, 0);
    fillColor_ = krRGB(200, 200, 0);
    titleColor_ = krRGB(0, 0, 100);
    selectedTitleColor_ = krRGB(0, 0, 196);
    titleTextColor_ = krRGB(255, 255, 255);
    textColor_ = krRGB(0, 0, 0);
    boxHeight_ = lineHeight_ = 16;
    selected_ = false;
    title = krString();
    nodeRole = 0;
    unconditionalLinks = false;
    storages_ = source.storages_;
    slots_ = source.slots_;
}

bool krEditNode::SupportsLinkKind(int32_t kind) const
{
    // A kind is supported when it has at least one storage or a slot; a kind such as -1 or 4 is
    // refused before the arrays are indexed.
    return kind >= 0 && kind < krLinkKind::Count &&
           (!storages_[size_t(kind)].empty() || slots_[size_t(kind)]);
}

bool krEditNode::IsSingleLinkKind(int32_t kind) const
{
    // True only with a slot and no storage, the one case where ForEachLinkId reads the slot.
    return kind >= 0 && kind < krLinkKind::Count && storages_[size_t(kind)].empty() && slots_[size_t(kind)];
}

void krEditNode::AddLinkStorage(StorageAccess access, int32_t kind)
{
    // A null accessor is not stored, so every registered storage can be called.
    if (kind >= 0 && kind < krLinkKind::Count && access) storages_[size_t(kind)].push_back(std::move(access));
}

void krEditNode::SetLinkSlot(SlotAccess access, int32_t kind)
{
    // Replaces any earlier slot of the kind; an empty access leaves the kind without a slot.
    if (kind >= 0 && kind < krLinkKind::Count) slots_[size_t(kind)] = std::move(access);
}

std::vector<int32_t> krEditNode::GetLinkIds(int32_t kind)
{
    std::vector<int32_t> ids;
    // Collected through ForEachLinkId, so a slot-only kind yields its single id, including 0 when
    // the slot is unset.
    ForEachLinkId(kind, [&ids](int32_t id) { ids.push_back(id); });
    return ids;
}

int32_t krEditNode::GetTriggerId()
{
    const krMessageReceiver* trigger = GetTrigger();
    // 0 stands for no trigger, the same value a cleared slot holds.
    return trigger ? trigger->GetEntityId() : 0;
}

void krEditNode::AddLink(krEditNode& target, int32_t kind)
{
    if (!target.GetTrigger() || kind < 0 || kind >= krLinkKind::Count) return;
    const int32_t id = target.GetTriggerId();
    // Only the first storage receives new links; later storages are read by ForEachLinkId but
    // never appended to. A slot is overwritten, so a second link of a single-link kind replaces
    // the first.
    if (!storages_[size_t(kind)].empty())
    {
        // When the accessor answers null, no link is recorded.
        if (std::vector<int32_t>* list = storages_[size_t(kind)].front()(*this)) list->push_back(id);
    }
    else if (slots_[size_t(kind)])
    {
        if (int32_t* slot = slots_[size_t(kind)](*this)) *slot = id;
    }
}

void krEditNode::RemoveLink(krEditNode& target, int32_t kind)
{
    // Unlike AddLink, the target need not have a trigger; its id 0 is then searched for.
    if (kind < 0 || kind >= krLinkKind::Count) return;
    if (!storages_[size_t(kind)].empty())
    {
        std::vector<int32_t>* list = storages_[size_t(kind)].front()(*this);
        if (!list) return;
        // Only the first equal id is erased, so a list holding an id twice keeps one.
        const auto found = std::find(list->begin(), list->end(), target.GetTriggerId());
        if (found != list->end()) list->erase(found);
    }
    else if (slots_[size_t(kind)])
    {
        // The slot is cleared whatever id it held, even one that does not name the target.
        if (int32_t* slot = slots_[size_t(kind)](*this)) *slot = 0;
    }
}

bool krEditNode::CanLinkTo(krEditNode& /*target*/, int32_t /*kind*/)
{
    // The base refuses every link in both directions; kinds override these to allow their own.
    return false;
}

bool krEditNode::CanLinkFrom(krEditNode& /*source*/, int32_t /*kind*/)
{
    return false;
}

bool krEditNode::CanAddLink(krEditNode& target, int32_t kind)
{
    // With a slot-only kind, an unset slot lists id 0, so a target whose id is 0 also counts as
    // already linked.
    const std::vector<int32_t> ids = GetLinkIds(kind);
    return std::find(ids.begin(), ids.end(), target.GetTriggerId()) == ids.end();
}

ui::Size krEditNode::GetSize() const
{
    return {50, boxHeight_};
}

ui::Point krEditNode::GetCentre() const
{
    return NodeCentre(Box());
}

ui::Rect krEditNode::GetBodyRect() const
{
    const ui::Rect r = Box();
    // A font height of 0 is taken as 16, and a negative height is read by its magnitude. For
    // example, height -16 gives a band of 16 and a body starting 18 below the top, matching the
    // band plus 2 that Draw fills.
    const int32_t band = bandFont_.height == 0 ? 16 : std::abs(bandFont_.height);
    return {r.left + 1, r.top + band + 2, r.right - 1, r.bottom - 1};
}

bool krEditNode::ShowSettings(ui::WindowId parent)
{
    ui::MessageBox("No settings available for this object.", "Settings", ui::kMbOk | ui::kMbIconInformation,
                   parent);
    return false;
}

bool krEditNode::OpenSettings(ui::WindowId parent, std::vector<krEditNode*>& nodes)
{
    const auto found = std::find(nodes.begin(), nodes.end(), this);
    // Erased before the dialog opens, so the list no longer holds this node while its settings are
    // shown.
    if (found != nodes.end()) nodes.erase(found);
    return ShowSettings(parent);
}

const std::string& krEditNode::TitleText()
{
    // Compared with the UTF-16 text last converted, so an unchanged title costs one comparison per
    // paint instead of a UTF-8 conversion.
    if (title.View() != titleSeen_)
    {
        titleSeen_ = title.View();
        titleText_ = title.ToUtf8();
    }
    return titleText_;
}

void krEditNode::Draw(ui::Canvas& canvas)
{
    const ui::Rect r = Box();
    // Save and Restore bracket the clip and the fonts. The handles, drawn after Restore, lie
    // outside the box and are therefore not clipped away.
    canvas.Save();
    canvas.IntersectClip(r);
    canvas.SelectFont(bandFont_);
    // The band is as tall as the selected band font measures, plus 2, so the title text drawn at
    // top plus 1 sits inside it.
    const int32_t band = canvas.GetTextMetrics().height;
    canvas.SelectBrush({selected_ ? selectedTitleColor_ : titleColor_});
    canvas.Rectangle({r.left, r.top, r.right, r.top + band + 2});
    canvas.SelectBrush({selected_ ? selectedFillColor_ : fillColor_});
    canvas.Rectangle({r.left, r.top + band + 2, r.right, r.bottom});
    canvas.SelectFont(textFont_);
    canvas.SetBackMode(ui::BackMode::Transparent);
    canvas.SetTextColor(titleTextColor_);
    canvas.TextOut({r.left + 1, r.top + 1}, TitleText());
    canvas.Restore();
    if (!selected_) return;
    for (const ui::Rect& handle : HandleSquares(r))
        canvas.FillRect(handle, {krRGB(0, 0, 0)});
}

void krEditNode::DrawLinks(krScene& scene, const std::vector<krLinkRef>& highlight, ui::Canvas& canvas)
{
    DrawLinksTo(
        [&scene](int32_t id)
        {
            const krEditNode* target = NodeOf(scene, id);
            return target ? std::optional<ui::Rect>(target->Box()) : std::nullopt;
        },
        highlight, canvas);
}

void krEditNode::DrawLinks(krScene& scene, const std::vector<Placed>& boxesById,
                           const std::vector<krLinkRef>& highlight, ui::Canvas& canvas)
{
    DrawLinksTo(
        [&](int32_t id) -> std::optional<ui::Rect>
        {
            // lower_bound needs boxesById sorted by id. An id missing from the table falls back to
            // the scene, so the table may cover only part of the graph.
            const auto found = std::lower_bound(boxesById.begin(), boxesById.end(), Placed{id, {}});
            if (found != boxesById.end() && found->id == id) return found->box;
            const krEditNode* target = NodeOf(scene, id);
            return target ? std::optional<ui::Rect>(target->Box()) : std::nullopt;
        },
        highlight, canvas);
}

template <class Find>
void krEditNode::DrawLinksTo(const Find& find, const std::vector<krLinkRef>& highlight, ui::Canvas& canvas)
{
    const int32_t source = GetTriggerId();
    const ui::Rect box = Box();
    // A graph of thousands of links is drawn every frame: only the pen and the
    // position change here, so only they are put back.
    const ui::Point position = canvas.GetCurrentPosition();
    // drawn counts only links whose target was found and indexes drawnArrows_. A link skipped here
    // shifts later entries, and those arrows are recomputed.
    size_t drawn = 0;
    for (int32_t kind = 0; kind < krLinkKind::Count; ++kind)
        ForEachLinkId(kind,
                      [&](int32_t id)
                      {
                          const std::optional<ui::Rect> target = find(id);
                          if (!target) return;
                          // A reference into the cache; it is used up before the next ArrowOfLink
                          // call can resize the vector.
                          const std::optional<krLinkArrow>& arrow = ArrowOfLink(drawn++, box, *target);
                          // Boxes with the same centre have no arrow and draw nothing, though they
                          // still take a cache entry.
                          if (!arrow) return;
                          const bool lit = std::find(highlight.begin(), highlight.end(),
                                                     krLinkRef{source, id, kind}) != highlight.end();
                          const ui::Pen pen =
                              canvas.SelectPen({lit ? kHighlightedLinkColor : LinkColor(kind), lit ? 2 : 1});
                          canvas.MoveTo(arrow->start);
                          canvas.LineTo(arrow->end);
                          canvas.MoveTo(arrow->headLeft);
                          canvas.LineTo(arrow->end);
                          canvas.LineTo(arrow->headRight);
                          canvas.SelectPen(pen);
                      });
    // Drops cache entries left over from a paint that drew more links.
    drawnArrows_.resize(drawn);
    canvas.MoveTo(position);
}

const std::optional<krLinkArrow>& krEditNode::ArrowOfLink(size_t index, const ui::Rect& from,
                                                          const ui::Rect& to)
{
    // The cache grows as drawing reaches new indexes; new entries start with empty boxes.
    if (index >= drawnArrows_.size()) drawnArrows_.resize(index + 1);
    // A fresh entry's empty boxes have no arrow, as LinkArrow finds for them.
    DrawnArrow& drawn = drawnArrows_[index];
    // Recomputed only when either box changed. Dragging a node redoes all of its own arrows, but
    // only the entries in other nodes' caches that point at it.
    if (drawn.from != from || drawn.to != to) drawn = {from, to, LinkArrow(from, to)};
    return drawn.arrow;
}

bool krEditNode::HitTestLink(krScene& scene, ui::Point point, int32_t& id, int32_t& kind)
{
    // Kinds are tried from 0 to 3 and ids in list order, so where lines overlap the first link
    // found wins.
    for (int32_t k = 0; k < krLinkKind::Count; ++k)
        for (const int32_t target : GetLinkIds(k))
        {
            const krEditNode* node = NodeOf(scene, target);
            if (node && IsNearLink(*this, *node, point))
            {
                id = target;
                kind = k;
                return true;
            }
        }
    return false;
}

bool krEditNode::IsNearLink(const krEditNode& a, const krEditNode& b, ui::Point point)
{
    // Uses the centres rather than the drawn exit points, so a click on the part of the line
    // inside either box also counts.
    return IsNearCentreLine(a.GetCentre(), b.GetCentre(), point);
}

bool krEditNode::HitTest(ui::Point point) const
{
    const ui::Rect r = Box();
    if (r.Contains(point)) return true;
    // The handles lie outside the box, so without this second test a selected node could not be
    // grabbed by them.
    if (!selected_) return false;
    const std::array<ui::Rect, 4> handles = HandleSquares(r);
    return std::any_of(handles.begin(), handles.end(),
                       [point](const ui::Rect& h) { return h.Contains(point); });
}

bool krEditNode::IntersectsRect(const ui::Rect& area, bool whole) const
{
    return CornersInside(Box(), area, whole);
}

void krEditNode::DragTo(ui::Point from, ui::Point to)
{
    // GraphBox clamps both before and after the drag, so no edge passes kGraphLimit however far
    // the mouse goes.
    SetRect(GraphBox(DraggedBox(Box(), from, to)));
}

krEditNode* krEditNode::Clone()
{
    return factory ? factory->Clone(*this) : nullptr;
}

krEditNode* krEditNode::NodeOf(krScene& scene, int32_t id)
{
    krMessageReceiver* entity = krScene::GetEntity(&scene, id);
    if (!entity) return nullptr;
    krEditNode* node = nullptr;
    // node is filled only if the entity answers the message; otherwise it stays null.
    krSendMessage<krGetNodeMessage>(*entity, node);
    return node;
}
