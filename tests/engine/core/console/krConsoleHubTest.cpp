/*
 * Exercises krConsoleHub, which formats each printf-style line once and hands it to the listed
 * sinks in list order. In these tests a line of level L is formatted only when the hub level is at
 * least L-1, and it reaches only sinks whose own level is at least L. The hub level follows its
 * sinks: it rises when one is raised and does not fall on removal. Sinks are borrowed, never
 * owned, and may be listed twice. A sink may print from Output or change the list, and it is
 * called outside the list lock while a second printer waits its turn. RecordingSink collects each
 * delivered line as UTF-16 text in lines.
 */
#include "engine/core/console/krConsoleHub.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Counts how often a line gets as far as formatting.
class CountingHub : public krConsoleHub
{
public:
    // Runs only for lines that pass the hub's formatting check, so formatted counts exactly the
    // lines the level let through.
    void VPrintf(int32_t level, const char* format, krFormatArgs args) override
    {
        ++formatted;
        // Hands the line on to the base so it is still delivered; without this call no sink would
        // hear anything.
        krConsoleHub::VPrintf(level, format, args);
    }
    int formatted = 0;
};

TEST(krConsoleHub, NewHubHasLevelZeroAndNoSinks)
{
    krConsoleHub hub;
    EXPECT_EQ(hub.GetLevel(), 0);
    // With no sinks listed the call only has to return.
    krConsoleHub::Printf(&hub, "nobody listens %d", 1);
    // RemoveSink returns how many entries it took out, here none.
    EXPECT_EQ(hub.RemoveSink(nullptr), 0);
    EXPECT_TRUE(RecordingSink().GetName().EqualsW(u"krEngine default console"));
}

TEST(krConsoleHub, NegativeLevelSilencesTheNextSinkOnly)
{
    krConsoleHub hub;
    hub.SetLevel(-1);
    EXPECT_EQ(hub.GetLevel(), -1);
    RecordingSink first, second;
    // A negative hub level is handed to the next sink added rather than kept: first gets -1, the
    // hub then reads 0, and second starts at 0, so only second hears the line.
    hub.AddSink(&first);
    EXPECT_EQ(first.GetLevel(), -1);
    EXPECT_EQ(hub.GetLevel(), 0);
    hub.AddSink(&second);
    EXPECT_EQ(second.GetLevel(), 0);
    krConsoleHub::Printf(&hub, "hello");
    EXPECT_TRUE(first.lines.empty());
    EXPECT_EQ(second.lines, std::vector<std::u16string>{u"hello"});
}

TEST(krConsoleHub, LevelsDecideWhatIsFormattedAndDelivered)
{
    CountingHub hub;
    RecordingSink a, b;
    hub.AddSink(&a);
    hub.AddSink(&b);
    // Setting the hub level copies it to every listed sink.
    hub.SetLevel(2);
    EXPECT_EQ(a.GetLevel(), 2);
    EXPECT_EQ(b.GetLevel(), 2);
    EXPECT_EQ(hub.GetLevel(), 2);

    // %ls takes a UTF-16 string, here u"key".
    krConsoleHub::PrintfLevel2(&hub, "missing %ls", u"key");
    krConsoleHub::PrintfLevel3(&hub, "trace"); // formatted, delivered nowhere
    EXPECT_EQ(hub.formatted, 2);
    EXPECT_EQ(a.lines, std::vector<std::u16string>{u"missing key"});
    EXPECT_EQ(b.lines, a.lines);

    // At level 1 the level-2 line is formatted (1 >= 2-1) but no sink is at 2, the level-3 line is
    // dropped before VPrintf, and the level-1 line is shown, so formatted goes from 2 to 4.
    hub.SetLevel(1);
    krConsoleHub::PrintfLevel2(&hub, "formatted, not shown");
    krConsoleHub::PrintfLevel3(&hub, "skipped before formatting");
    krConsoleHub::PrintfLevel1(&hub, "failure");
    EXPECT_EQ(hub.formatted, 4);
    EXPECT_EQ(a.lines.back(), u"failure");
    EXPECT_EQ(a.lines.size(), 2u);

    // A sink's own level changes only that sink, and lifts the hub.
    b.SetLevel(3);
    EXPECT_EQ(a.GetLevel(), 1);
    EXPECT_EQ(hub.GetLevel(), 3);
}

// Missing shader constants and language keys are reported at level 2: below
// level 1 they are not even formatted, and at level 1 they reach no sink.
TEST(krConsoleHub, LevelTwoLinesNeedASinkAtLevelTwo)
{
    struct Case
    {
        int32_t first, second;
        int formatted;
        size_t shown;
    };
    // E.g. {1, 0}: the hub takes level 1, so the level-2 line is formatted once, yet neither sink
    // is at 2 and none shows it; {1, 2} lets the second sink show it.
    for (const Case c : {Case{-1, 0, 0, 0}, Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{1, 2, 1, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.first << ", " << c.second);
        CountingHub hub;
        RecordingSink first, second;
        hub.AddSink(&first);
        hub.AddSink(&second);
        first.SetLevel(c.first);
        second.SetLevel(c.second);
        // Makes the hub level come from the two sink levels just set, before the line is printed.
        hub.RecomputeLevel();
        krConsoleHub::PrintfLevel2(&hub, "Shader Constant %ls not found", u"World");
        EXPECT_EQ(hub.formatted, c.formatted);
        EXPECT_EQ(first.lines.size() + second.lines.size(), c.shown);
    }
}

TEST(krConsoleHub, DuplicateEntriesAndRemoval)
{
    krConsoleHub hub;
    RecordingSink sink;
    hub.AddSink(&sink);
    // The same sink added twice is listed twice, so each line reaches it twice.
    hub.AddSink(&sink);
    krConsoleHub::Printf(&hub, "twice");
    EXPECT_EQ(sink.lines.size(), 2u);

    // Each RemoveSink call takes out one entry; the entry left still delivers "once", taking the
    // count from 2 to 3.
    EXPECT_EQ(hub.RemoveSink(&sink), 1);
    EXPECT_EQ(sink.GetOwnerHub(), nullptr);
    krConsoleHub::Printf(&hub, "once");
    EXPECT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(hub.RemoveSink(&sink), 1);
    // With no entry left the call returns 0.
    EXPECT_EQ(hub.RemoveSink(&sink), 0);

    // Removal never lowers the hub's level.
    RecordingSink loud;
    hub.AddSink(&loud);
    loud.SetLevel(3);
    EXPECT_EQ(hub.RemoveSink(&loud), 1);
    EXPECT_EQ(hub.GetLevel(), 3);
}

TEST(krConsoleHub, TextsArriveUnchangedAndWhole)
{
    krConsoleHub hub;
    RecordingSink sink;
    hub.AddSink(&sink);
    // Caret codes and a doubled caret pass through untouched, and %ls accepts a krString.
    krConsoleHub::Printf(&hub, "Bind ^1%ls^7 failed ^^", krString(u"KRK_X"));
    EXPECT_EQ(sink.lines.back(), u"Bind ^1KRK_X^7 failed ^^");

    // The format text is read as UTF-8 while %s takes a UTF-16 literal; both arrive as UTF-16
    // characters.
    krConsoleHub::Printf(&hub, "\xC3\xA9 %s", u"\u65E5");
    EXPECT_EQ(sink.lines.back(), u"\u00E9 \u65E5");

    // Console lines keep long text (a traceback, a dump).
    const std::u16string longText(5000, u'z');
    // %s also takes a std::u16string, and all 5000 units arrive.
    krConsoleHub::Printf(&hub, "%s", longText);
    EXPECT_EQ(sink.lines.back(), longText);

    // A mismatch still shows what was meant.
    krConsoleHub::Printf(&hub, "count %d", u"text");
    // Only the start is checked: the line begins with the format text itself rather than losing
    // it.
    EXPECT_EQ(sink.lines.back().rfind(u"count %d", 0), 0u);

    // Print takes its text literally.
    hub.Print(0, krString(u"100%d"));
    EXPECT_EQ(sink.lines.back(), u"100%d");
}

// Keeps the lines it hears as the hub hands them over.
class KeepingSink : public krConsoleSink
{
public:
    // Copies each text, so the test can see whether a stored copy still holds its line after later
    // prints.
    void Output(const krString& text) override { kept.push_back(text); }
    std::vector<krString> kept;
};

TEST(krConsoleHub, LinesKeptBySinksStayAsTheyWere)
{
    krConsoleHub hub;
    KeepingSink sink;
    hub.AddSink(&sink);
    const std::u16string longText(5000, u'q');
    krConsoleHub::Printf(&hub, "one %d", 1);
    krConsoleHub::Printf(&hub, "%s", longText);
    krConsoleHub::Printf(&hub, "two %d", 2);
    // Removing before checking shows the copies outlive the sink's time on the list; the 5000-unit
    // line between two short ones checks that later, longer lines leave earlier copies intact.
    hub.RemoveSink(&sink);
    ASSERT_EQ(sink.kept.size(), 3u);
    EXPECT_EQ(sink.kept[0].View(), u"one 1");
    EXPECT_EQ(sink.kept[1].View(), longText);
    EXPECT_EQ(sink.kept[2].View(), u"two 2");
}

// Prints from its own Output, as a sink that reports its own trouble would.
class EchoingSink : public RecordingSink
{
public:
    explicit EchoingSink(krConsoleHub& hub) : hub_(hub) {}
    void Output(const krString& text) override
    {
        RecordingSink::Output(text);
        // The "echo" prefix test stops an echo from echoing itself, so exactly one nested print
        // happens.
        if (!text.StartsWithW(u"echo")) krConsoleHub::Printf(&hub_, "echo %ls", text);
    }

private:
    krConsoleHub& hub_;
};

TEST(krConsoleHub, SinkPrintingFromOutputDoesNotDeadlock)
{
    krConsoleHub hub;
    EchoingSink echo(hub);
    RecordingSink other;
    hub.AddSink(&echo);
    hub.AddSink(&other);
    krConsoleHub::Printf(&hub, "line");
    // The nested line comes second in both sinks, even in other, which is listed after echo: the
    // echo is delivered once the outer delivery is over, not in the middle of it.
    const std::vector<std::u16string> expected{u"line", u"echo line"};
    EXPECT_EQ(echo.lines, expected);
    EXPECT_EQ(other.lines, expected);
}

TEST(krConsoleHub, SeveralThreadsAndSinks)
{
    krConsoleHub hub;
    RecordingSink quiet, chatty;
    hub.AddSink(&quiet);
    hub.AddSink(&chatty);
    // chatty at 3 raises the hub to 3, so the trace lines are formatted, and only chatty hears
    // them.
    chatty.SetLevel(3);

    constexpr int kThreads = 4;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&hub, t]
            {
                for (int i = 0; i < kLines; ++i)
                {
                    krConsoleHub::Printf(&hub, "thread %d line %d", t, i);
                    krConsoleHub::PrintfLevel3(&hub, "trace %d", i);
                }
            });
    // Sinks come and go while others print.
    for (int i = 0; i < 100; ++i)
    {
        // Each passing sink is added, removed and destroyed while the printers run.
        RecordingSink passing;
        hub.AddSink(&passing);
        hub.RemoveSink(&passing);
    }
    for (auto& thread : threads)
        thread.join();

    // quiet, at 0, gets the 4 x 300 = 1200 ordinary lines; chatty gets those plus the 1200 traces.
    EXPECT_EQ(quiet.lines.size(), size_t(kThreads * kLines));
    EXPECT_EQ(chatty.lines.size(), size_t(2 * kThreads * kLines));
    // Each thread's lines arrive in its own order.
    std::vector<int> next(kThreads, 0);
    for (const std::u16string& line : quiet.lines)
    {
        const krString s(line);
        // The thread number starts at index 7, right after "thread "; the line number starts 5
        // units after "line ".
        const int t = s.ToInt({7, 0});
        // Each thread's line numbers must arrive as 0, 1, 2 and so on.
        EXPECT_EQ(s.ToInt({s.Find(krString(u"line ")) + 5, 0}), next[size_t(t)]++);
    }
}

TEST(krConsoleHub, NeverOwnsItsSinks)
{
    struct CountedSink : krConsoleSink
    {
        explicit CountedSink(int& deleted) : deleted_(deleted) {}
        // Counts destructions so the test can see whether the hub ever deletes a sink.
        ~CountedSink() override { ++deleted_; }
        void Output(const krString&) override {}
        int& deleted_;
    };
    int deleted = 0;
    {
        CountedSink twice(deleted), once(deleted);
        {
            krConsoleHub hub;
            hub.AddSink(&twice);
            hub.AddSink(&twice);
            hub.AddSink(&once);
        }
        // Still the caller's, and no longer listed anywhere.
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(twice.GetOwnerHub(), nullptr);
        EXPECT_EQ(once.GetOwnerHub(), nullptr);
    }
    // Each sink dies exactly once when its scope ends, the doubly listed one included.
    EXPECT_EQ(deleted, 2);

    // A sink destroyed while listed unlinks itself.
    krConsoleHub hub;
    {
        RecordingSink shortLived;
        hub.AddSink(&shortLived);
    }
    // Only has to finish without touching shortLived, which its own destruction took off the list.
    krConsoleHub::Printf(&hub, "after");
}

// Changes the hub's list from its Output, once.
class ListChangingSink : public RecordingSink
{
public:
    void Output(const krString& text) override
    {
        RecordingSink::Output(text);
        // exchange clears change before calling it, so it runs once even if the call leads back
        // into Output.
        if (change) std::exchange(change, nullptr)();
    }
    std::function<void()> change;
};

TEST(krConsoleHub, SinksChangingTheListDuringADelivery)
{
    using Lines = std::vector<std::u16string>;
    const Lines both{u"one", u"two"};
    const Lines second{u"two"};
    const Lines first{u"one"};
    struct Case
    {
        const char* what;
        // What the changing sink (the middle one of three) does to the others.
        std::function<void(krConsoleHub&, RecordingSink& before, ListChangingSink& self, RecordingSink& after,
                           RecordingSink& added)>
            change;
        Lines before, self, after, added;
    };
    // Each change runs during the first line's delivery to self, and the vectors give the lines
    // each sink ends with. A sink removed after self misses "one" as well, and an added sink
    // starts with "two".
    const Case cases[] = {
        {"removes the sink before it",
         [](auto& hub, auto& before, auto&, auto&, auto&) { hub.RemoveSink(&before); },
         first,
         both,
         both,
         {}},
        {"removes the sink after it",
         [](auto& hub, auto&, auto&, auto& after, auto&) { hub.RemoveSink(&after); },
         both,
         both,
         {},
         {}},
        {"removes itself",
         [](auto& hub, auto&, auto& self, auto&, auto&) { hub.RemoveSink(&self); },
         both,
         first,
         both,
         {}},
        {"adds a sink", [](auto& hub, auto&, auto&, auto&, auto& added) { hub.AddSink(&added); }, both, both,
         both, second},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        krConsoleHub hub;
        RecordingSink before, after, added;
        ListChangingSink self;
        // Captures by reference the sinks set up for this case.
        self.change = [&] { c.change(hub, before, self, after, added); };
        hub.AddSink(&before);
        hub.AddSink(&self);
        hub.AddSink(&after);
        krConsoleHub::Printf(&hub, "one");
        krConsoleHub::Printf(&hub, "two");
        EXPECT_EQ(before.lines, c.before);
        EXPECT_EQ(self.lines, c.self);
        EXPECT_EQ(after.lines, c.after);
        EXPECT_EQ(added.lines, c.added);
    }
}

// Holds its first line until released.
class BlockingSink : public RecordingSink
{
public:
    void Output(const krString& text) override
    {
        // Only the first line blocks; later ones pass straight through.
        if (lines.empty())
        {
            // Tells the test this thread is inside Output, then waits until released.
            entered.count_down();
            release.wait();
        }
        RecordingSink::Output(text);
    }
    std::latch entered{1}, release{1};
};

TEST(krConsoleHub, SinksRunOutsideTheListLock)
{
    krConsoleHub hub;
    BlockingSink slow;
    RecordingSink other;
    hub.AddSink(&slow);
    hub.AddSink(&other);

    std::thread first([&] { krConsoleHub::Printf(&hub, "first"); });
    // From here until the release, the first printer is held inside slow.Output.
    slow.entered.wait();
    // The list lock is free while a sink works: a sink's level can change (which
    // recomputes the hub's level under that lock).
    other.SetLevel(2);
    EXPECT_EQ(hub.GetLevel(), 2);
    // A second printer waits for the delivery and follows it.
    std::thread second([&] { krConsoleHub::Printf(&hub, "second"); });
    // second was started before the release, yet both sinks get "first" before "second".
    slow.release.count_down();
    first.join();
    second.join();
    const std::vector<std::u16string> expected{u"first", u"second"};
    EXPECT_EQ(slow.lines, expected);
    EXPECT_EQ(other.lines, expected);
}

TEST(krConsoleHub, SinksMayLeaveWhileOtherThreadsPrint)
{
    krConsoleHub hub;
    RecordingSink steady;
    hub.AddSink(&steady);
    constexpr int kThreads = 3;
    constexpr int kLines = 2000;
    std::vector<std::thread> printers;
    for (int t = 0; t < kThreads; ++t)
        printers.emplace_back(
            [&hub, t]
            {
                for (int i = 0; i < kLines; ++i)
                    krConsoleHub::Printf(&hub, "thread %d line %d", t, i);
            });
    // Each passing sink is freed right after it leaves; no delivery may still
    // be inside it.
    for (int i = 0; i < 200; ++i)
    {
        // The unique_ptr frees the sink at the end of each iteration without RemoveSink, so only
        // the sink's own destructor takes it off the list.
        auto passing = std::make_unique<RecordingSink>();
        hub.AddSink(passing.get());
        std::this_thread::yield();
    }
    for (auto& thread : printers)
        thread.join();
    // steady hears all 3 x 2000 lines whatever the passing sinks did.
    EXPECT_EQ(steady.lines.size(), size_t(kThreads * kLines));
}

TEST(krConsoleHub, ProgramHubExistsBeforeMain)
{
    EXPECT_NE(krConsoleHub::Global(), nullptr);
    // CreateConsoleHub hands back the program hub rather than a new one.
    EXPECT_EQ(CreateConsoleHub(), krConsoleHub::Global());
    RecordingSink sink;
    krConsoleHub::Global()->AddSink(&sink);
    // Printf without a hub argument goes to Global().
    krConsoleHub::Printf("global %d", 7);
    krConsoleHub::Global()->RemoveSink(&sink);
    EXPECT_EQ(sink.lines, std::vector<std::u16string>{u"global 7"});
}

} // namespace
