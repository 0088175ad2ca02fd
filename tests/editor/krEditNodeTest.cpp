// The editor's node base: the graph's geometry, the link model of storages
// and slots, the box and its links as drawn on a canvas, hits, drags and the
// node's copy.
#include "platform/ui/Application.h"
#include "tests/editor/krDrawListGolden.h"
#include "tests/editor/krEditTestNode.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using ui::Point;
using ui::Rect;

TEST(krEditNode, TheGraphsGeometryHoldsItsNumbers)
{
    const Rect a{100, 100, 250, 160};
    const Rect b{400, 300, 550, 360};
    // The centres are (175,130) and (475,330), a step of (300,200); the start is where this line
    // leaves a's bottom edge, 30 down and so 45 across, giving (220,160), the end mirrors that on
    // b's top edge at (430,300), and atan2(200,300) ≈ 0.588.
    const std::optional<krLinkArrow> down = LinkArrow(a, b);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->start, (Point{220, 160}));
    EXPECT_EQ(down->end, (Point{430, 300}));
    // Both head points lie behind the end point, one on each side of the line.
    EXPECT_EQ(down->headLeft, (Point{416, 286}));
    EXPECT_EQ(down->headRight, (Point{412, 293}));
    EXPECT_NEAR(down->angle, 0.5880026, 1e-6);

    // A link pointing straight left has angle −π; it starts on the source's left edge and ends on
    // the target's right edge, both at centre height 130.
    const std::optional<krLinkArrow> left = LinkArrow({300, 100, 450, 160}, {0, 100, 150, 160});
    ASSERT_TRUE(left.has_value());
    EXPECT_NEAR(left->angle, -3.14159265358979, 1e-9);
    EXPECT_EQ(left->start, (Point{300, 130}));
    EXPECT_EQ(left->end, (Point{150, 130}));
    EXPECT_EQ(left->headLeft, (Point{170, 134}));
    EXPECT_EQ(left->headRight, (Point{170, 127}));

    // Coincident centres have no direction: no arrow, no hit.
    EXPECT_FALSE(LinkArrow(a, {150, 110, 200, 150}).has_value());
    EXPECT_FALSE(IsNearCentreLine({175, 130}, {175, 130}, {175, 130}));

    struct Near
    {
        Point a, b, point;
        bool hit;
    };
    // Each case pairs a segment with a point: the midpoint hits, points three off it miss, a point
    // just off the reversed diagonal hits, points one off a horizontal or vertical segment miss,
    // and a point just before the start misses.
    const Near cases[] = {
        {{175, 130}, {475, 330}, {325, 230}, true},  {{175, 130}, {475, 330}, {325, 233}, false},
        {{175, 130}, {475, 330}, {325, 227}, false}, {{475, 330}, {175, 130}, {326, 232}, true},
        {{0, 100}, {300, 100}, {150, 100}, true},    {{0, 100}, {300, 100}, {150, 99}, false},
        {{50, 0}, {50, 300}, {50, 150}, true},       {{50, 0}, {50, 300}, {51, 150}, false},
        {{175, 130}, {475, 330}, {174, 130}, false},
    };
    for (const Near& c : cases)
        EXPECT_EQ(IsNearCentreLine(c.a, c.b, c.point), c.hit) << c.point.x << "," << c.point.y;
}

TEST(krEditNode, ATriggerNodeIsAsHighAsItsLinesAndItsBodyLiesBelowTheBand)
{
    TestNode node;
    node.textLines.SetCount(3);
    // The height is 21 plus 16 per line, so 0, 1, 2 and 3 lines give 21, 37, 53 and 69; the width
    // stays 150.
    EXPECT_EQ(node.GetSize(), (ui::Size{150, 69}));
    for (const auto& [lines, height] : {std::pair{0, 21}, std::pair{1, 37}, std::pair{2, 53}})
    {
        TestNode sized;
        sized.textLines.SetCount(lines);
        EXPECT_EQ(sized.GetSize(), (ui::Size{150, height})) << lines;
    }
    // The body is the rectangle (100,100,250,160) inset by one pixel at the left, right and
    // bottom, starting at y 118 below the 18-pixel title band; it follows the rectangle, not the
    // 69 that GetSize reports.
    EXPECT_EQ(node.GetBodyRect(), (Rect{101, 118, 249, 159}));
    EXPECT_EQ(node.GetCentre(), (Point{175, 130}));
}

TEST(krEditNode, LinksGoToTheFirstStorageWhileEveryStorageCountsAndASlotServesOnlyWithoutOne)
{
    Graph graph;
    TestNode* source = graph.Add({0, 0, 150, 60});
    TestNode* a = graph.Add({200, 0, 350, 60});
    TestNode* b = graph.Add({400, 0, 550, 60});
    // `more` is a second storage for the Normal kind and already holds b.
    source->more = {b->GetTriggerId()};
    // `ignored` is a slot that Normal also maps to; a kind with a storage should leave it
    // untouched.
    source->ignored = 77;

    EXPECT_TRUE(source->SupportsLinkKind(krLinkKind::Subject));
    EXPECT_FALSE(source->SupportsLinkKind(krLinkKind::Alternate));
    // A negative kind is out of range and counts as unsupported.
    EXPECT_FALSE(source->SupportsLinkKind(-1));
    EXPECT_TRUE(source->CanAddLink(*a, krLinkKind::Normal));
    // b is already present through the second storage, so a duplicate is refused even though the
    // first storage lacks it.
    EXPECT_FALSE(source->CanAddLink(*b, krLinkKind::Normal)) << "the second storage counts";
    source->AddLink(*a, krLinkKind::Normal);
    source->AddLink(*a, krLinkKind::Target);
    source->AddLink(*b, krLinkKind::Subject);
    EXPECT_EQ(source->links, (std::vector<int32_t>{a->GetTriggerId()}));
    // GetLinkIds joins the storages in order, first then second.
    EXPECT_EQ(source->GetLinkIds(krLinkKind::Normal),
              (std::vector<int32_t>{a->GetTriggerId(), b->GetTriggerId()}));
    EXPECT_EQ(source->targets, (std::vector<int32_t>{a->GetTriggerId()}));
    EXPECT_EQ(source->ignored, 77) << "a kind with a storage leaves its slot alone";
    EXPECT_EQ(source->subject, b->GetTriggerId());

    // b is held only by `more`, and removal touches only the first storage, so b stays linked.
    source->RemoveLink(*b, krLinkKind::Normal);
    EXPECT_EQ(source->more.size(), 1u) << "only the first storage loses links";
    source->RemoveLink(*a, krLinkKind::Subject);
    EXPECT_EQ(source->subject, 0) << "a slot is cleared whatever it held";
}

TEST(krEditNode, TheBoxIsDrawnInItsTitleBandAndBodyWithHandlesOnlyWhenSelected)
{
    TestNode node;
    node.title = krString(u"Count Trigger");
    node.textLines.SetCount(1);
    node.textLines.SetLine(0, krString(u"Operation: ++"));
    ui::Canvas plain;
    node.Draw(plain);
    const std::vector<ui::DrawCall>& calls = plain.GetCalls();
    // An unselected box takes four calls: title band, body, title and the single text line.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].rect, (Rect{100, 100, 250, 118}));
    EXPECT_EQ(calls[0].brushColor, krRGB(0, 0, 100));
    // The band is clipped to the whole box, while the text lines are clipped to the body.
    EXPECT_EQ(calls[0].clip, (Rect{100, 100, 250, 160}));
    EXPECT_EQ(calls[1].rect, (Rect{100, 118, 250, 160}));
    EXPECT_EQ(calls[1].brushColor, krRGB(200, 200, 0));
    EXPECT_EQ(calls[2].text, "Count Trigger");
    EXPECT_EQ(calls[2].rect.left, 101);
    EXPECT_EQ(calls[2].textColor, krRGB(255, 255, 255));
    EXPECT_EQ(calls[2].fontHeight, 16);
    // The title is drawn at height 16 and weight 700, starting one pixel inside the left edge.
    EXPECT_EQ(calls[2].fontWeight, 700);
    EXPECT_EQ(calls[3].text, "Operation: ++");
    // The line starts at (102,119), one pixel inside the body's top-left corner (101,118).
    EXPECT_EQ((Point{calls[3].rect.left, calls[3].rect.top}), (Point{102, 119}));
    EXPECT_EQ(calls[3].clip, (Rect{101, 118, 249, 159}));

    node.SetSelected(true);
    ui::Canvas selected;
    node.Draw(selected);
    // Selecting the node adds four calls, 6×6 squares that sit outside the box's corners, such as
    // (94,94,100,100) and (250,160,256,166); selection also changes both fill colours.
    ASSERT_EQ(selected.GetCalls().size(), 8u);
    EXPECT_EQ(selected.GetCalls()[0].brushColor, krRGB(0, 0, 196));
    EXPECT_EQ(selected.GetCalls()[1].brushColor, krRGB(255, 255, 0));
    // The handles come with the box, before the lines.
    EXPECT_EQ(selected.GetCalls()[3].rect, (Rect{94, 94, 100, 100}));
    EXPECT_EQ(selected.GetCalls()[6].rect, (Rect{250, 160, 256, 166}));
    EXPECT_FALSE(selected.GetCalls()[6].clip.has_value());
    EXPECT_EQ(selected.GetCalls()[7].text, "Operation: ++");
}

TEST(krEditNode, AThreeLineNodesDrawListMatchesItsGolden)
{
    // The rectangle is 69 high, exactly the size of a three-line node.
    TestNode node({300, 100, 450, 169});
    node.title = krString(u"Count Trigger");
    node.textLines.SetCount(3);
    node.textLines.SetLine(0, krString(u"Initial: 0"));
    // This line is longer than the body is wide; the body clip cuts it at the edge, and the golden
    // file records the result.
    node.textLines.SetLine(2, krString(u"A line longer than the body is wide, cut at its edge"));
    node.SetFillColor(krRGB(255, 155, 155));
    node.SetSelected(true);
    ui::Canvas canvas;
    node.Draw(canvas);
    ExpectDrawListGolden(canvas, "three_line_node.txt");
}

TEST(krEditNode, LinksAreDrawnByKindAndOnlyTheListedOneHighlighted)
{
    Graph graph;
    TestNode* a = graph.Add({100, 100, 250, 160});
    TestNode* b = graph.Add({400, 300, 550, 360});
    TestNode* overlapping = graph.Add({150, 110, 200, 150});
    // The 999 has no node, and `overlapping` shares a's centre, so neither link draws anything.
    a->links = {b->GetTriggerId(), 999, overlapping->GetTriggerId()};
    a->targets = {b->GetTriggerId()};
    a->subject = b->GetTriggerId();
    ui::Canvas canvas;
    // Only the pair (a, b, Target) is listed for highlighting, so only the target line gets the
    // highlight pen.
    a->DrawLinks(graph.scene, {{a->GetTriggerId(), b->GetTriggerId(), krLinkKind::Target}}, canvas);
    // Three links to b, three lines each; ids of no node and coincident centres draw nothing.
    const std::vector<ui::DrawCall>& calls = canvas.GetCalls();
    // Three links to b at three calls each, a shaft and two head lines, give nine calls.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[0].from, (Point{220, 160}));
    EXPECT_EQ(calls[0].to, (Point{430, 300}));
    EXPECT_EQ(calls[1].from, (Point{416, 286}));
    EXPECT_EQ(calls[2].to, (Point{412, 293}));
    const std::pair<krColorRef, int32_t> pens[] = {
        {krRGB(0, 0, 0), 1}, {krRGB(255, 0, 0), 2}, {krRGB(0, 0, 255), 1}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(calls[i * 3].penColor, pens[i].first) << i;
        EXPECT_EQ(calls[i * 3].penWidth, pens[i].second) << i;
    }

    int32_t id = 0;
    int32_t kind = -1;
    // All three links to b lie on one line; the hit at its midpoint reports b and the Normal kind.
    EXPECT_TRUE(a->HitTestLink(graph.scene, {325, 230}, id, kind));
    EXPECT_EQ(id, b->GetTriggerId());
    EXPECT_EQ(kind, krLinkKind::Normal);
    // A point 10 pixels off the line is too far to count as a hit.
    EXPECT_FALSE(a->HitTestLink(graph.scene, {325, 240}, id, kind));
}

TEST(krEditNode, LinksFollowTheirNodesFromOnePaintToTheNext)
{
    Graph graph;
    TestNode* a = graph.Add({100, 100, 250, 160});
    TestNode* b = graph.Add({400, 300, 550, 360});
    TestNode* c = graph.Add({100, 400, 250, 460});
    a->links = {b->GetTriggerId(), c->GetTriggerId()};
    // The first line of each link drawn: from the source's box to the target's.
    const auto paint = [&]
    {
        ui::Canvas canvas;
        a->DrawLinks(graph.scene, {}, canvas);
        std::vector<std::pair<Point, Point>> lines;
        for (size_t i = 0; i < canvas.GetCalls().size(); i += 3)
            lines.emplace_back(canvas.GetCalls()[i].from, canvas.GetCalls()[i].to);
        return lines;
    };
    // The expected lines are recomputed from the boxes' current positions, skipping any pair whose
    // centres coincide.
    const auto expected = [&](std::initializer_list<TestNode*> targets)
    {
        std::vector<std::pair<Point, Point>> lines;
        for (TestNode* target : targets)
            if (const std::optional<krLinkArrow> arrow = LinkArrow(a->Box(), target->Box()))
                lines.emplace_back(arrow->start, arrow->end);
        return lines;
    };
    EXPECT_EQ(paint(), expected({b, c}));
    // b moves without a being told; DrawLinks still finds b's new box through the scene on the
    // next paint.
    b->SetRect({600, 100, 750, 160});
    EXPECT_EQ(paint(), expected({b, c})) << "the target moved";
    a->SetRect({300, 500, 450, 560});
    EXPECT_EQ(paint(), expected({b, c})) << "the source moved";
    a->links = {c->GetTriggerId(), b->GetTriggerId()};
    EXPECT_EQ(paint(), expected({c, b})) << "the links reordered";
    a->links = {c->GetTriggerId()};
    // c now has a's rectangle, so their centres coincide and nothing is drawn.
    c->SetRect(a->GetRect());
    EXPECT_EQ(paint(), expected({})) << "coincident centres";
}

TEST(krEditNode, HandlesHitOnlyWhenSelectedYetADragFromOneResizesAnyway)
{
    TestNode node;
    EXPECT_TRUE(node.HitTest({100, 100}));
    // The right and bottom edges lie outside the box, so (250,160) misses.
    EXPECT_FALSE(node.HitTest({250, 160}));
    // (97,97) lies in the top-left handle, 94 to 100, and counts as a hit only while the node is
    // selected.
    EXPECT_FALSE(node.HitTest({97, 97}));
    node.SetSelected(true);
    EXPECT_TRUE(node.HitTest({97, 97}));
    node.SetSelected(false);

    // With false, a hit needs a corner of the box inside the rectangle; with true, the whole box
    // has to lie inside, and the inverted rectangle {300,200,90,90} counts as covering 90–300 by
    // 90–200.
    EXPECT_TRUE(node.IntersectsRect({90, 90, 110, 110}, false));
    EXPECT_FALSE(node.IntersectsRect({120, 110, 200, 150}, false)) << "inside the box, touching no corner";
    EXPECT_TRUE(node.IntersectsRect({300, 200, 90, 90}, true));
    EXPECT_FALSE(node.IntersectsRect({90, 90, 250, 160}, true)) << "right and bottom lie outside";

    struct Drag
    {
        Point from, to;
        Rect after;
    };
    // Dragging the bottom-right handle by (−210,−120) would move the right edge to 40 and the
    // bottom to 40, past the fixed corner at (100,100), so the box comes out as (40,40,100,100).
    const Drag drags[] = {
        {{97, 97}, {107, 117}, {110, 120, 250, 160}},  // top left
        {{253, 97}, {263, 97}, {100, 100, 260, 160}},  // top right
        {{253, 163}, {43, 43}, {40, 40, 100, 100}},    // bottom right across the opposite corner
        {{150, 130}, {160, 120}, {110, 90, 260, 150}}, // the body: the box moves
    };
    for (const Drag& d : drags)
    {
        TestNode moved;
        // Each `moved` node is new and unselected, yet a drag that starts on a handle still
        // resizes it.
        moved.DragTo(d.from, d.to);
        EXPECT_EQ(moved.GetRect(), d.after) << d.from.x << "," << d.from.y;
    }
}

TEST(krEditNode, AHostileGraphDrawsAndHitsWithinLimits)
{
    Graph graph;
    // Boxes a file may give: at the ends of the integers, turned inside out, of no size.
    TestNode* huge = graph.Add({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
    TestNode* inverted = graph.Add({INT32_MAX, INT32_MAX, INT32_MIN, 0});
    TestNode* point = graph.Add({10, 10, 10, 10});
    TestNode* plain = graph.Add({400, 300, 550, 360});
    // 100,000 ids of no node and the three others.
    huge->links.assign(100000, 0x7654321);
    huge->links.insert(huge->links.end(),
                       {inverted->GetTriggerId(), point->GetTriggerId(), plain->GetTriggerId()});
    for (TestNode* node : {huge, inverted, point, plain})
    {
        node->SetSelected(true);
        ui::Canvas canvas;
        node->Draw(canvas);
        node->DrawLinks(graph.scene, {}, canvas);
        int32_t id = 0, kind = 0;
        node->HitTestLink(graph.scene, {5, 5}, id, kind);
        node->HitTest({INT32_MAX, INT32_MIN});
        node->DragTo({0, 0}, {1000, 1000});
        // After a 1000-pixel drag, both edges have to stay within kGraphLimit + 1000, whatever box
        // the node started from.
        for (const int32_t edge : {node->GetRect().left, node->GetRect().right})
            EXPECT_LE(std::abs(edge), kGraphLimit + 1000);
    }
    // Links to what no node is draw nothing; the others are drawn, three lines each.
    ui::Canvas links;
    huge->DrawLinks(graph.scene, {}, links);
    // Every link that is drawn is complete, three calls each, and at most the three real targets
    // are drawn.
    EXPECT_EQ(links.GetCalls().size() % 3, 0u);
    EXPECT_LE(links.GetCalls().size(), 9u);
    // A box of no size is near no link.
    EXPECT_FALSE(krEditNode::IsNearLink(*point, *point, {10, 10}));
}

TEST(krEditNode, ACopyHasTheDefaultLookAndItsLinksInItsOwnLists)
{
    TestNode source;
    source.title = krString(u"Original");
    source.SetFillColor(0x123456);
    source.SetSelected(true);
    source.links = {5};
    source.subject = 9;
    source.note = krString(u"Kept");
    // Copy construction leaves the title empty, resets the fill to its default, clears selection
    // and gives trigger id 0, but it copies the link lists and the note by value.
    TestNode copy(source);
    EXPECT_TRUE(copy.title.IsEmpty());
    EXPECT_EQ(copy.GetFillColor(), krRGB(200, 200, 0));
    EXPECT_FALSE(copy.IsSelected());
    // The subject slot's single id is reported as a one-element list.
    EXPECT_EQ(copy.GetLinkIds(krLinkKind::Subject), (std::vector<int32_t>{9}));
    copy.links.push_back(6);
    EXPECT_EQ(source.GetLinkIds(krLinkKind::Normal), (std::vector<int32_t>{5}));
    EXPECT_EQ(copy.GetLinkIds(krLinkKind::Normal), (std::vector<int32_t>{5, 6}));
    copy.note = krString(u"Changed");
    EXPECT_EQ(source.note.View(), u"Kept");
    EXPECT_EQ(copy.GetTriggerId(), 0);
}

TEST(krEditNode, ANodeWithoutSettingsSaysSoAndLeavesTheListToTheOthers)
{
    ui::Application app;
    UiTestDriver driver(app);
    TestNode first;
    TestNode second;
    std::vector<krEditNode*> nodes = {&first, &second, &first};
    // A node without settings returns false and removes its first occurrence from the list, so
    // {first, second, first} becomes {second, first}.
    EXPECT_FALSE(first.OpenSettings(ui::kNoWindow, nodes));
    EXPECT_EQ(nodes, (std::vector<krEditNode*>{&second, &first}));
    // Exactly one information box is shown, with an OK button.
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No settings available for this object.");
    EXPECT_EQ(driver.GetMessageBoxes()[0].caption, "Settings");
    EXPECT_EQ(driver.GetMessageBoxes()[0].flags, ui::kMbOk | ui::kMbIconInformation);
}

} // namespace
