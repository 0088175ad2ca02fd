/*
 * Tests krPropertyTable, a case-blind table from names to values whose lookups never fail: a
 * missing name answers the shared krProperty::Missing record. Set calls a name's listeners only
 * when the value really changes or the write is forced, and a listener returning false stops the
 * round. AddListener calls the new listener at once with the current value or the given default.
 * Copies share one block until either side writes, parents answer names a table lacks, and
 * GetChangeCount moves with each change a lookup could see.
 */
#include "engine/core/config/krPropertyTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

krString TableText(const char16_t* text)
{
    return krString(text);
}

// Records every call and answers with a fixed result.
struct Listener : krPropertyListener
{
    // Each call logs tag:name=value, using the name as the caller spelled it, and returns result,
    // which a test flips to stop a round.
    explicit Listener(std::vector<std::u16string>& log, std::u16string tag, bool result = true)
        : log(log), tag(std::move(tag)), result(result)
    {
    }
    bool OnPropertyChanged(const krString& name, const krString& value) override
    {
        log.push_back(tag + u":" + std::u16string(name.View()) + u"=" + std::u16string(value.View()));
        return result;
    }
    std::vector<std::u16string>& log;
    std::u16string tag;
    bool result;
};

TEST(krPropertyTable, LookupsIgnoreCaseAndNeverFail)
{
    krPropertyTable table;
    // An empty table answers Missing by reference, so comparing addresses tells it apart.
    EXPECT_EQ(&table.Get(u"ResX"), &krProperty::Missing);
    table.Set(TableText(u"ResX"), TableText(u"1024"));
    const krProperty& record = table.Get(u"ResX");
    EXPECT_EQ(&table.Get(u"resx"), &record);
    // Lookup by literal, by krString and by hash all reach the same record, whatever the case.
    EXPECT_EQ(&table.GetByName(TableText(u"RESX")), &record);
    EXPECT_EQ(&table.GetByHash(TableText(u"resX").Hash()), &record);
    // The record keeps the spelling from its first Set.
    EXPECT_TRUE(record.GetName().EqualsW(u"ResX"));
    EXPECT_EQ(record.GetInt(7), 1024);

    const krProperty& missing = table.Get(u"ResY");
    EXPECT_EQ(&missing, &krProperty::Missing);
    EXPECT_FALSE(missing.IsPresent());
    EXPECT_TRUE(missing.GetValue().IsEmpty());
    EXPECT_EQ(missing.GetInt(7), 7);
    EXPECT_EQ(missing.GetFloat(2.5f), 2.5f);
    // FindByHash answers null rather than Missing.
    EXPECT_EQ(table.FindByHash(TableText(u"ResY").Hash()), nullptr);
    EXPECT_TRUE(table.Has(TableText(u"RESX")));
    EXPECT_FALSE(table.HasW(u"ResY"));
}

TEST(krPropertyTable, NamesWithTheSameHashStayApart)
{
    // U+0161 has the low byte of 'a', and the hash only looks at low bytes.
    const krString first = TableText(u"Volumea"), second = TableText(u"Volume\u0161");
    ASSERT_EQ(first.Hash(), second.Hash());
    krPropertyTable table;
    table.Set(first, TableText(u"1"));
    table.Set(second, TableText(u"2"));
    // GetByName tells the colliding names apart, so each keeps its own value.
    EXPECT_TRUE(table.GetByName(first).GetValue().EqualsW(u"1"));
    EXPECT_TRUE(table.GetByName(second).GetValue().EqualsW(u"2"));
    // A caller with only the hash gets the record filed first.
    EXPECT_EQ(&table.GetByHash(first.Hash()), &table.GetByName(first));
    EXPECT_EQ(table.GetRecords().size(), 2u);
}

TEST(krPropertyTable, IntegerAndFloatReadsKeepTheirOwnNumbers)
{
    krPropertyTable table;
    table.Set(TableText(u"Speed"), TableText(u"1"));
    const krProperty& speed = table.Get(u"Speed");
    // The reference to the record is held across Sets, so later reads see each new value.
    EXPECT_EQ(speed.GetInt(0), 1);
    EXPECT_EQ(speed.GetFloat(0.0f), 1.0f);
    table.Set(TableText(u"Speed"), TableText(u"2.75"));
    EXPECT_EQ(speed.GetFloat(0.0f), 2.75f);
    // After 2.75, GetInt gives the integer part, 2.
    EXPECT_EQ(speed.GetInt(0), 2);
    table.Set(TableText(u"Speed"), TableText(u"abc"));
    // Text with no number reads as 0 rather than the fallback 5, while Missing above returned its
    // fallback.
    EXPECT_EQ(speed.GetInt(5), 0);
}

TEST(krPropertyTable, SetTellsListenersOnlyOfRealChanges)
{
    std::vector<std::u16string> log;
    Listener first(log, u"1"), second(log, u"2");
    krPropertyTable table;
    table.Set(TableText(u"Mode"), TableText(u"Window"));
    // mode matches Mode, so first hears the current Window and its default goes unused. Fresh is
    // absent, so second hears dflt.
    table.AddListener(TableText(u"mode"), &first, TableText(u"ignored"));
    table.AddListener(TableText(u"Fresh"), &second, TableText(u"dflt"));
    table.AddListener(TableText(u"Mode"), &second, TableText(u""));
    EXPECT_EQ(log, (std::vector<std::u16string>{u"1:mode=Window", u"2:Fresh=dflt", u"2:Mode=Window"}));
    log.clear();

    // Step 2 keeps Window because WINDOW differs only in case. Step 3 forces the write and calls
    // both listeners. Step 4 is a real change.
    const struct
    {
        const char16_t* value;
        bool force;
        const char16_t* stored;
        size_t calls;
    } steps[] = {
        {u"Window", false, u"Window", 0},
        {u"WINDOW", false, u"Window", 0}, // equal apart from case: kept as it was
        {u"WINDOW", true, u"WINDOW", 2},
        {u"Desktop", false, u"Desktop", 2},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        log.clear();
        table.Set(TableText(u"MODE"), TableText(step.value), step.force);
        EXPECT_EQ(table.Get(u"Mode").GetValue().View(), std::u16string_view(step.stored));
        EXPECT_EQ(log.size(), step.calls);
    }
    // The log holds only the last step's calls, since it is cleared each step.
    EXPECT_EQ(log, (std::vector<std::u16string>{u"1:MODE=Desktop", u"2:MODE=Desktop"}));

    log.clear();
    // first now returns false, so second, registered after it, is not called.
    first.result = false;
    table.Set(TableText(u"Mode"), TableText(u"Full"));
    EXPECT_EQ(log, (std::vector<std::u16string>{u"1:Mode=Full"}));

    log.clear();
    // RemoveListener finds Mode case-blind, and RemoveListenerFromAll drops second from both Mode
    // and Fresh.
    table.RemoveListener(TableText(u"MODE"), &first);
    table.RemoveListenerFromAll(&second);
    table.Set(TableText(u"Mode"), TableText(u"Again"));
    table.Set(TableText(u"Fresh"), TableText(u"Again"));
    EXPECT_TRUE(log.empty());
}

TEST(krPropertyTable, ListenerRemovedDuringARoundIsNotCalled)
{
    std::vector<std::u16string> log;
    krPropertyTable table;
    Listener last(log, u"last");
    struct Remover : krPropertyListener
    {
        krPropertyTable* table;
        krPropertyListener* victim;
        bool OnPropertyChanged(const krString& name, const krString&) override
        {
            // Removes last while the round that would call it is still running.
            table->RemoveListener(name, victim);
            return true;
        }
    } remover;
    remover.table = &table;
    remover.victim = &last;
    table.AddListener(TableText(u"X"), &remover, TableText(u"0"));
    table.AddListener(TableText(u"X"), &last, TableText(u"0"));
    // Clears the two initial calls made by AddListener, so only calls made by the Set remain.
    log.clear();
    table.Set(TableText(u"X"), TableText(u"1"));
    // last comes after remover, so it is dropped before its turn.
    EXPECT_TRUE(log.empty());
}

TEST(krPropertyTable, CopiesShareUntilOneIsChanged)
{
    std::vector<std::u16string> log;
    Listener listener(log, u"L");
    krPropertyTable original;
    original.Set(TableText(u"A"), TableText(u"1"));
    krPropertyTable copy(original);
    copy.AddListener(TableText(u"A"), &listener, TableText(u""));
    log.clear();
    // The listener went onto the shared block, so the original tells it too
    // (after taking a block of its own with a copy of the listener list).
    original.Set(TableText(u"A"), TableText(u"2"));
    EXPECT_EQ(log, (std::vector<std::u16string>{u"L:A=2"}));
    // copy keeps 1 because the original took its own block before writing.
    EXPECT_TRUE(copy.Get(u"A").GetValue().EqualsW(u"1"));

    log.clear();
    copy.Set(TableText(u"A"), TableText(u"3"));
    copy.Set(TableText(u"B"), TableText(u"4"));
    EXPECT_TRUE(original.Get(u"A").GetValue().EqualsW(u"2"));
    EXPECT_FALSE(original.Get(u"B").IsPresent());
    // The listener hears A=3 through copy's list, and B has no listener.
    EXPECT_EQ(log, (std::vector<std::u16string>{u"L:A=3"}));

    krPropertyTable assigned;
    assigned = copy;
    EXPECT_TRUE(assigned.Get(u"B").GetValue().EqualsW(u"4"));
    const krPropertyTable& itself = assigned;
    // Assigning a table to itself keeps its contents.
    assigned = itself;
    EXPECT_TRUE(assigned.Get(u"A").GetValue().EqualsW(u"3"));
}

TEST(krPropertyTable, ParentsAnswerForMissingNames)
{
    krPropertyTable grandparent, parent, child;
    grandparent.Set(TableText(u"Deep"), TableText(u"g"));
    parent.Set(TableText(u"Shared"), TableText(u"p"));
    parent.AddParent(&grandparent);
    child.AddParent(&parent);
    // A table without a block answers Missing, though Has looks further.
    EXPECT_FALSE(child.Get(u"Shared").IsPresent());
    EXPECT_TRUE(child.Has(TableText(u"Shared")));
    // Once child has a block, Get falls through to parent and then to grandparent, case-blind.
    child.Set(TableText(u"Own"), TableText(u"c"));
    EXPECT_TRUE(child.Get(u"Shared").GetValue().EqualsW(u"p"));
    EXPECT_TRUE(child.Get(u"deep").GetValue().EqualsW(u"g"));
    // Setting a parent's name in child shadows it in child only.
    child.Set(TableText(u"Shared"), TableText(u"mine"));
    EXPECT_TRUE(child.Get(u"Shared").GetValue().EqualsW(u"mine"));
    EXPECT_TRUE(parent.Get(u"Shared").GetValue().EqualsW(u"p"));
}

TEST(krPropertyTable, AListenerMaySetTheTableItListensTo)
{
    krPropertyTable table;
    struct Clamp : krPropertyListener
    {
        krPropertyTable* table;
        int calls = 0;
        bool OnPropertyChanged(const krString& name, const krString& value) override
        {
            ++calls;
            // The listener writes back into the table it listens to, in the middle of a round.
            if (value.ToInt() > 10) table->Set(name, krString(u"10"));
            return true;
        }
    } clamp;
    clamp.table = &table;
    table.AddListener(TableText(u"Level"), &clamp, TableText(u"1"));
    // sharer holds the block when Set runs, so table must split off first and sharer keeps 1.
    krPropertyTable sharer(table);
    table.Set(TableText(u"Level"), TableText(u"50"));
    EXPECT_TRUE(table.Get(u"Level").GetValue().EqualsW(u"10"));
    EXPECT_TRUE(sharer.Get(u"Level").GetValue().EqualsW(u"1"));
    // Three calls: AddListener with 1, the Set to 50, and the nested Set to 10, which triggers no
    // further Set because 10 is not above 10.
    EXPECT_EQ(clamp.calls, 3);
}

} // namespace

// Readers that keep typed values re-read them when the count moved: it must
// move for every change a lookup can see, and stay for writes that change nothing.
TEST(krPropertyTable, TheChangeCountMovesWithWhatLookupsAnswer)
{
    krPropertyTable table;
    krPropertyTable parent;
    std::vector<std::u16string> log;
    Listener listener(log, u"L");
    uint32_t seen = table.GetChangeCount();
    // Reports whether the count moved since the last check and makes the current count the new
    // baseline.
    const auto moved = [&]
    {
        const bool result = table.GetChangeCount() != seen;
        seen = table.GetChangeCount();
        return result;
    };
    table.Set(TableText(u"A"), TableText(u"1"));
    EXPECT_TRUE(moved()) << "a new name";
    // a matches A case-blind and the value 1 is unchanged, so nothing a lookup sees changes.
    table.Set(TableText(u"a"), TableText(u"1"));
    EXPECT_FALSE(moved()) << "the same value";
    table.Set(TableText(u"A"), TableText(u"2"));
    EXPECT_TRUE(moved()) << "a new value";
    table.Set(TableText(u"A"), TableText(u"2"), true);
    EXPECT_TRUE(moved()) << "a forced write";
    // On a present name, AddListener only calls the listener and leaves every lookup's answer as
    // it was.
    table.AddListener(TableText(u"A"), &listener, TableText(u"0"));
    EXPECT_FALSE(moved()) << "a listener on a present name";
    table.AddListener(TableText(u"B"), &listener, TableText(u"0"));
    EXPECT_TRUE(moved()) << "a listener that adds its name";
    // A parent changes what lookups answer for names the table lacks.
    table.AddParent(&parent);
    EXPECT_TRUE(moved()) << "a parent";
    table = krPropertyTable();
    EXPECT_TRUE(moved()) << "an assignment";
}
