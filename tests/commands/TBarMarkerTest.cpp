// A measure's markers in their order and kinds, the bar-marker menu's
// lines, and the line helper the beams and slurs share.

#include "app/BarMarkersMenu.h"
#include "app/CMainView.h"
#include "commands/CurrentScore.h"
#include "commands/TBarMarker.h"
#include "items/CJumper.h"
#include "items/CText.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "render/CPoint.h"
#include "platform/ShellWaits.h"

#include "support/MainViewFixture.h"
#include "support/RawItems.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    class TBarMarkerTest : public MainViewFixture
    {
    protected:
        // A jump item of a kind into a measure's list.
        static void AddJump (CBar& bar, TItemType type, int kind)
        {
            RawItems::TBytes r = RawItems::Record (type, GetItemTypeInfo (type).length, 0, 0);
            r[JumperField::KIND] = static_cast<std::uint8_t> (kind);
            ASSERT_NE (bar.AddBarItem (RawItems::Item (r)), nullptr);
        }

        // A text of a kind at a clock into a measure's list.
        static void AddText (CBar& bar, const juce::String& text, int kind, int clock)
        {
            RawItems::TBytes bytes = RawItems::Record (TEXT_OBJ, 512, clock, 100);
            auto& item = reinterpret_cast<CText&> (RawItems::Item (bytes));
            item.m_textKind = static_cast<std::int16_t> (kind);
            item.m_noStyles = 1;
            item.m_sequenceStart = -1;
            item.m_lineSpacing = 100;
            item.SetText (text);
            item.SetLength (item.GetSize());
            ASSERT_NE (bar.AddBarItem (item), nullptr);
        }

        static std::vector<TBarMarker> Markers (int bar)
        {
            std::vector<TBarMarker> markers;
            BuildBarMarkers (markers, bar);
            return markers;
        }
    };

    // A begin repeat, a first ending and a rehearsal mark at 480, in that
    // order and with their kinds; the first measure always has its meter;
    // the end repeat comes last at the measure's end.
    TEST_F (TBarMarkerTest, OrderAndKinds)
    {
        ASSERT_GE (gScore->GetNumBars(), 3);
        CBar& bar = *gScore->GetBar (1);
        bar.m_barTypes = static_cast<std::uint8_t> ((3 << 4) | 2);
        AddJump (bar, ENDING_OBJ, 9);
        AddText (bar, "A", CText::REHEARSAL_TEXT, 480);
        AddText (bar, "just words", CText::MEASURE_TEXT, 0);

        struct TExpected
        {
            const char* text;
            int kind, clock;
        };
        const TExpected expected[] = {
            { "Begin Repeat", TBarMarker::KIND_BEGIN_REPEAT, 0 },
            { "First Ending", TBarMarker::KIND_FIRST_ENDING, 0 },
            { "Rehearsal Mark A", TBarMarker::KIND_TEXT, 480 },
            { "End Repeat", TBarMarker::KIND_END_REPEAT, TBarMarker::END_CLOCK },
        };
        const auto markers = Markers (1);
        ASSERT_EQ (markers.size(), std::size (expected));
        for (std::size_t i = 0; i < markers.size(); ++i)
        {
            EXPECT_EQ (markers[i].text, expected[i].text);
            EXPECT_EQ (markers[i].kind, expected[i].kind) << i;
            EXPECT_EQ (markers[i].clock, expected[i].clock) << i;
            EXPECT_EQ (markers[i].bar, 1);
        }

        const auto first = Markers (0);
        ASSERT_FALSE (first.empty());
        EXPECT_EQ (first[0].kind, TBarMarker::KIND_METER);
        EXPECT_EQ (first[0].text, "4/4");

        // A repeat item in a measure ending with an end repeat is left out;
        // a left double bar takes the kind before it.
        CBar& third = *gScore->GetBar (2);
        third.m_barTypes = static_cast<std::uint8_t> ((3 << 4) | 7);
        third.m_meter.m_topNum = 3;
        AddJump (third, JUMPER_OBJ, 8);
        const auto repeat = Markers (2);
        ASSERT_EQ (repeat.size(), 3u);
        EXPECT_EQ (repeat[0].text, "3/4");
        EXPECT_EQ (repeat[1].text, "Left Double Bar");
        EXPECT_EQ (repeat[1].kind, TBarMarker::KIND_METER);
        EXPECT_EQ (repeat[2].text, "End Repeat");
        EXPECT_EQ (Markers (-1).size(), Markers (gScore->GetContext().m_measure).size());
        EXPECT_TRUE (Markers (gScore->GetNumBars()).empty());
    }

    // "Bar 3 " opens a measure's lines; the next get ten dots up to 10,
    // twelve up to 100 and none beyond; each line answers the measure + 1.
    TEST_F (TBarMarkerTest, MenuLines)
    {
        struct TCase
        {
            int shown;
            bool first;
            const char* text;
        };
        const TCase cases[] = {
            { 3, true, "Bar 3 3/4" },
            { 3, false, "..........A" },
            { 10, false, "..........A" },
            { 11, false, "............A" },
            { 100, false, "............A" },
            { 101, false, "A" },
        };
        for (const TCase& c : cases)
            EXPECT_EQ (BarMarkerLineText (c.shown, c.first, c.first ? "3/4" : "A"), c.text);

        CBar& third = *gScore->GetBar (2);
        third.m_meter.m_topNum = 3;
        AddText (third, "A", CText::REHEARSAL_TEXT, 0);
        const juce::PopupMenu menu = BuildBarMarkersMenu();
        std::vector<std::pair<int, juce::String>> lines;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            lines.emplace_back (it.getItem().itemID, it.getItem().text);
        ASSERT_GE (lines.size(), 3u);
        EXPECT_EQ (lines[0].first, 1);    // the first measure's meter
        const auto third0 = std::find_if (lines.begin(), lines.end(), [] (const auto& l) { return l.first == 3; });
        ASSERT_NE (third0, lines.end());
        EXPECT_TRUE (third0->second.startsWith ("Bar 3 ")) << third0->second << " shown " << gScore->GetBar (2)->GetShownNumber();
        EXPECT_EQ ((third0 + 1)->second, "..........Rehearsal Mark A");
        EXPECT_EQ ((third0 + 1)->first, 3);

        GoToMarkedBar (0);
        EXPECT_EQ (gScore->GetContext().m_measure, 0);
        GoToMarkedBar (3);
        EXPECT_EQ (gScore->GetContext().m_measure, 2);
    }

    // The line helper, vertical lines included; the case-blind name test.
    TEST (ShellHelpersTest, InterpolateAndNames)
    {
        EXPECT_EQ (InterpolateY (0, 0, 10, 5, 4), 2);
        EXPECT_EQ (InterpolateY (3, 7, 3, 9, 3), 7);
        EXPECT_EQ (InterpolateY (3, 7, 3, 9, 4), 9);
        EXPECT_EQ (CPoint::InterpolateY ({ 0, 0 }, { 10, 5 }, 4), 2);
        EXPECT_TRUE (NameEqualsNoCase ("Impact LX61", "impact lx61"));
        EXPECT_FALSE (NameEqualsNoCase ("Impact", "Impact LX61"));
        EXPECT_TRUE (NameEqualsNoCase ("", nullptr));
        EXPECT_FALSE (NameEqualsNoCase ("x", nullptr));
        const juce::uint32 before = juce::Time::getMillisecondCounter();
        PauseMilliseconds (30);
        EXPECT_GE (juce::Time::getMillisecondCounter() - before, 29u);
    }
}
