// The node factories: the title rule, nodes for the mission reader and for the
// view, copies, and the links by kind of the nodes the palette places.
#include "editor/krEditNodeFactory.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/krEditorPalette.h"
#include "game/missions/actions/krControlItem.h"
#include "game/missions/actions/krCreateAIDriver.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/actions/krCreateHumanDriver.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krGiveItem.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/missions/actions/krShowModel.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "tests/editor/krEditTestNode.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace
{

// Sets the factory's name in its constructor; nodes made by the factory take their title from this
// name.
struct NamedFactory : krEditNodeFactoryOf<TestNode>
{
    explicit NamedFactory(const char16_t* text) { name = krString(text); }
};

TEST(krEditNodeFactory, ANamedFactoryGivesEveryNodeItsNameSharedAndAnUnnamedOneNone)
{
    NamedFactory named(u"Text Note");
    krEditNodeFactoryOf<TestNode> unnamed;
    // The context is a made-up address that is never dereferenced; it is only compared with what
    // the node stored.
    krRunningGame* const context = reinterpret_cast<krRunningGame*>(uintptr_t(0x1000));
    std::unique_ptr<krEditNode> a(named.CreateForContext(context));
    // A null context is accepted, and an unnamed factory leaves the title empty.
    std::unique_ptr<krEditNode> b(unnamed.CreateForContext(nullptr));
    EXPECT_EQ(a->title.View(), u"Text Note");
    // The pointers are equal, so the title uses the factory's string buffer itself.
    EXPECT_EQ(a->title.View().data(), named.name.View().data()) << "shared, not copied";
    EXPECT_TRUE(b->title.IsEmpty());
    // The node records the factory that made it; its document stays null because this factory has
    // none.
    EXPECT_EQ(a->factory, &named);
    EXPECT_EQ(static_cast<TestNode&>(*a).context, context);
    EXPECT_EQ(a->document, nullptr);
}

TEST(krEditNodeFactory, TheReadersNodesJoinTheDocumentInTheOrderMadeAndGoWithTheirTriggers)
{
    CRelationalEditorDoc document;
    TestNode earlier;
    earlier.document = &document;
    // A node already in the list means the factory's nodes have to be appended after it, not
    // inserted in front.
    document.nodes.push_back(&earlier);
    NamedFactory factory(u"Dummy Trigger");
    // Once bound to a document, each Create also registers the new node in document.nodes.
    factory.document = &document;
    std::unique_ptr<krMessageReceiver> first = factory.Create();
    std::unique_ptr<krMessageReceiver> second = factory.Create();
    ASSERT_EQ(document.nodes.size(), 3u);
    // For TestNode the trigger and the editor node are one object, reached through two casts.
    EXPECT_EQ(document.nodes[1], static_cast<krEditNode*>(static_cast<TestNode*>(first.get())));
    EXPECT_EQ(document.nodes[2]->GetTrigger(), second.get());
    EXPECT_EQ(document.nodes[2]->document, &document);
    EXPECT_EQ(first->GetClassId(), TestNode::ClassId);
    // Deleting a trigger deletes its whole node (the sanitizer sees the rest),
    // which leaves the document's list.
    krEditNode* const secondNode = document.nodes[2];
    // Destroying the first trigger removes its node from the middle of the list, and the remaining
    // nodes keep their order.
    first.reset();
    EXPECT_EQ(document.nodes, (std::vector<krEditNode*>{&earlier, secondNode}));
    second.reset();
    EXPECT_EQ(document.nodes, (std::vector<krEditNode*>{&earlier}));
}

TEST(krEditNodeFactory, ACopyEqualsItsSourceYetSharesNothingThatChangesWithIt)
{
    NamedFactory factory(u"Text Note");
    Graph graph;
    // Graph.Add places the node in a scene, which gives the source a nonzero trigger id.
    TestNode* source = graph.Add({10, 20, 160, 90});
    source->factory = &factory;
    // The source's fill is changed, yet the copy shows the default colour, so fill is not part of
    // what Clone copies.
    source->SetFillColor(0x00FF9B9B);
    source->textLines.SetCount(3);
    source->textLines.SetLine(1, krString(u"Line"));
    source->links = {7, 8};
    source->note = krString(u"Note");
    std::unique_ptr<krEditNode> made(source->Clone());
    ASSERT_NE(made, nullptr);
    auto& copy = static_cast<TestNode&>(*made);
    EXPECT_EQ(copy.copies, 1);
    EXPECT_EQ(copy.factory, &factory);
    EXPECT_EQ(copy.title.View(), u"Text Note");
    EXPECT_EQ(copy.GetFillColor(), krRGB(200, 200, 0));
    EXPECT_EQ(copy.GetRect(), source->GetRect());
    // A clone has no trigger id until it is added to a scene.
    EXPECT_EQ(copy.GetTriggerId(), 0);
    EXPECT_NE(source->GetTriggerId(), 0);
    EXPECT_EQ(copy.textLines.lines, source->textLines.lines);
    EXPECT_EQ(copy.note.View(), source->note.View());
    // AddLink appends the source's id to the copy's own list only; the source's list stays {7, 8},
    // so the lists are separate vectors.
    copy.AddLink(*source, krLinkKind::Normal);
    copy.textLines.SetLine(1, krString(u"Other"));
    copy.note = krString();
    EXPECT_EQ(source->links, (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(copy.links, (std::vector<int32_t>{7, 8, source->GetTriggerId()}));
    EXPECT_EQ(source->textLines.lines[1].View(), u"Line");
    EXPECT_EQ(source->note.View(), u"Note");
}

using Kinds = std::array<std::vector<int32_t>, krLinkKind::Count>;

// The links of a node the palette's tool makes, by link kind, once fill has
// set its runtime trigger's lists.
template <class Runtime> Kinds LinksOf(int32_t tool, const std::function<void(Runtime&)>& fill)
{
    // The palette is built before each lookup so that FindPaletteEntry has entries to search.
    BuildEditorPalette();
    const krPaletteEntry* entry = FindPaletteEntry(tool);
    EXPECT_TRUE(entry && entry->factory) << tool;
    // On failure the helper returns an empty array, so the caller's EXPECT_EQ fails too, and
    // nothing is dereferenced.
    if (!entry || !entry->factory) return {};
    const std::unique_ptr<krEditNode> node(entry->factory->CreateForContext(nullptr));
    // The cast checks that the tool creates a node whose trigger has the expected run-time type.
    auto* trigger = dynamic_cast<Runtime*>(node->GetTrigger());
    EXPECT_NE(trigger, nullptr) << tool;
    if (!trigger) return {};
    // The lists are filled after the node has been created, and GetLinkIds still reports them, so
    // the node reads its trigger's lists each time it is asked.
    fill(*trigger);
    Kinds kinds;
    // Every kind from 0 to Count − 1 is collected, so an unexpected link in any kind shows up as a
    // difference.
    for (int32_t k = 0; k < krLinkKind::Count; ++k)
        kinds[size_t(k)] = node->GetLinkIds(k);
    return kinds;
}

TEST(krEditNodeFactory, ThePalettesNodesKeepTheirLinksByKind)
{
    // Kind 1 is the target links, kind 2 the subject links.
    EXPECT_EQ(LinksOf<krVolumeTrigger>(13,
                                       [](krVolumeTrigger& t)
                                       {
                                           // Enter and leave links both count as Normal, enter
                                           // first, which gives {1, 2}.
                                           t.enterLinks = {1};
                                           t.leaveLinks = {2};
                                           t.targetLinks = {3};
                                           t.subjectLinks = {4};
                                       }),
              (Kinds{{{1, 2}, {3}, {4}, {}}}));
    EXPECT_EQ(LinksOf<krCreateAIDriver>(19,
                                        [](krCreateAIDriver& t)
                                        {
                                            t.links = {1};
                                            // The driven cars belong to no link kind, so the 9
                                            // appears nowhere in the result.
                                            t.drivenCars = {9};
                                            t.targetLinks = {2};
                                            // Path links count as kind 2, in the place that
                                            // subject links hold for other nodes.
                                            t.pathLinks = {3};
                                        }),
              (Kinds{{{1}, {2}, {3}, {}}}));
    // The kinds with the normal links and one list of targets.
    const auto normalAndTargets = [](auto& t)
    {
        t.links = {1};
        t.targetLinks = {2, 3};
    };
    const Kinds normalAndTwoTargets{{{1}, {2, 3}, {}, {}}};
    EXPECT_EQ(LinksOf<krCreateHumanDriver>(18, normalAndTargets), normalAndTwoTargets);
    EXPECT_EQ(LinksOf<krHUDLink>(31, normalAndTargets), normalAndTwoTargets);
    EXPECT_EQ(LinksOf<krGiveItem>(36, normalAndTargets), normalAndTwoTargets);
    EXPECT_EQ(LinksOf<krShowModel>(38, normalAndTargets), normalAndTwoTargets);
    // A single target field shows as a one-element list of kind 1, with no Normal links.
    EXPECT_EQ(LinksOf<krCreateSound>(22, [](krCreateSound& t) { t.target = 4; }), (Kinds{{{}, {4}, {}, {}}}));
    EXPECT_EQ(LinksOf<krCreateCamera>(21, [](krCreateCamera& t) { t.target = 5; }),
              (Kinds{{{}, {5}, {}, {}}}));
    // The trigger target's parent entity is reported as its one target link.
    EXPECT_EQ(LinksOf<krTriggerTarget>(30, [](krTriggerTarget& t) { t.parentEntity = 6; }),
              (Kinds{{{}, {6}, {}, {}}}));
    EXPECT_EQ(LinksOf<krControlItem>(37,
                                     [](krControlItem& t)
                                     {
                                         t.targetLinks = {7};
                                         // The subject slot reports its one id as kind 2.
                                         t.subjectLink = 8;
                                     }),
              (Kinds{{{}, {7}, {8}, {}}}));
    EXPECT_EQ(LinksOf<krHurtEntity>(40,
                                    [](krHurtEntity& t)
                                    {
                                        // For krHurtEntity the source link counts as kind 1 and
                                        // the target list as kind 2, which gives {{}, {1}, {2, 3},
                                        // {}}.
                                        t.sourceLink = 1;
                                        t.targetLinks = {2, 3};
                                    }),
              (Kinds{{{}, {1}, {2, 3}, {}}}));
}

} // namespace
