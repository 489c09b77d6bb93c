// The markers header: the tempo text, the loop strip and its drags, the
// marker boxes, a hit point's "Delete" and its drag that fits the tempo so
// the music meets the picture, and rehearsal-mark boxes that carry no hit
// point; the repeat row's signs and endings.

#include "items/CHitPoint.h"
#include "items/CJumper.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/BarEditLinks.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchTables.h"
#include "render/MusicGlyphs.h"
#include "support/CRecordingArtist.h"
#include "support/MouseEvents.h"
#include "support/RawItems.h"
#include "support/TaskFixture.h"
#include "ui/graphic/CTrackDataHeader.h"
#include "ui/palettes/ToolMenus.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <vector>

namespace
{
    using juce::ModifierKeys;

    constexpr int HEADER_BAR_WIDTH = 192; // a 4/4 measure at zoom 20

    class TrackDataHeaderTest : public TaskFixture::TTaskTest
    {
    protected:
        // One track of eight measures with a tempo mark of 120 in the first,
        // the header 1600 pixels wide showing every row.
        void Show()
        {
            TaskFixture::Build (m_score, 1, 8, { { 0, 0, 0, WHOLE_NOTE_INDEX, 72 } });
            CTempo mark {};
            mark.InitTempo (12000, QUARTER_NOTE_INDEX, false);
            m_score.GetBar (0)->AddBarItem (mark);
            m_score.RecalcTiming();
            m_header.setSize (1600, CTrackDataHeader::RULER_HEIGHT + 5 * CTrackDataHeader::ROW_HEIGHT);
            CTrackDataHeader::SetAllRows (true);
            Paint();
        }

        // A hit point at the film time where a measure starts.
        void AddHitPointAt (int bar, const juce::String& title = "Hit")
        {
            CHitPoint hit {};
            hit.Init (HITPOINT_OBJ, CHitPoint::RECORD_LENGTH);
            hit.SetTitle (title);
            hit.m_videoPosition = m_score.GetClockTime (bar, 0);
            m_score.AddHitPoint (hit);
        }

        void Paint()
        {
            juce::Image image (juce::Image::ARGB, m_header.getWidth(), m_header.getHeight(), true);
            juce::Graphics g (image);
            m_header.paint (g);
            m_image = image;
        }

        static int BarX (int bar) { return 2 + bar * HEADER_BAR_WIDTH; }

        void Press (juce::Point<int> at, ModifierKeys mods = ModifierKeys::leftButtonModifier, int clicks = 1)
        {
            m_press = at;
            m_header.mouseDown (MouseEvents::At (m_header, at, mods, clicks));
        }
        void Drag (juce::Point<int> to, ModifierKeys mods = ModifierKeys::leftButtonModifier)
        {
            m_header.mouseDrag (MouseEvents::At (m_header, to, mods, 1, m_press));
        }
        void Release (juce::Point<int> at, ModifierKeys mods = {}, int clicks = 1)
        {
            m_header.mouseUp (MouseEvents::At (m_header, at, mods, clicks, m_press));
        }

        // The first painted marker box.
        juce::Rectangle<int> FirstBox()
        {
            EXPECT_FALSE (gHeaderMarkers.empty());
            return gHeaderMarkers.empty() ? juce::Rectangle<int>() : gHeaderMarkers.front().box;
        }

        int TempoOf (int bar)
        {
            for (CBarItem* item : m_score.GetBar (bar)->GetItems()->GetLiveRecords())
                if (item->m_type == TEMPO_OBJ)
                    return reinterpret_cast<CTempo*> (item)->m_displayedValue;
            return -1;
        }

        CScore m_score;
        CTrackDataHeader m_header;
        juce::Image m_image;
        juce::Point<int> m_press;
    };
}

// Whole tempos show no decimals, the others two.
TEST_F (TrackDataHeaderTest, TempoTextShowsHundredthsOnlyWhenThereAreAny)
{
    for (const auto& [value, text] : { std::pair { 12050, "120.50" }, std::pair { 12000, "120" }, std::pair { 1000, "10" },
                                       std::pair { 12005, "120.05" }, std::pair { 30000, "300" } })
        EXPECT_EQ (CTrackDataHeader::TempoText (value), juce::String (text)) << value;
}

// The loop strip covers a measure after the start (or from its clock 0) and
// before the end (or into it when the end clock is above 0).
TEST_F (TrackDataHeaderTest, LoopStripCoversTheMeasuresInsideTheLoop)
{
    struct TCase
    {
        TLoopRange loop;
        std::vector<bool> covered; // measures 2..6
    };
    const TCase cases[] = { { { 3, 240, 5, 0 }, { false, false, true, false, false } },
                            { { 3, 240, 5, 1 }, { false, false, true, true, false } },
                            { { 3, 0, 5, 0 }, { false, true, true, false, false } },
                            { { 2, 0, 6, 480 }, { true, true, true, true, true } } };
    for (const auto& c : cases)
        for (int bar = 2; bar <= 6; ++bar)
            EXPECT_EQ (CTrackDataHeader::BarInLoop (bar, c.loop), c.covered[static_cast<std::size_t> (bar - 2)])
                << c.loop.m_startBar << ":" << c.loop.m_startClock << " to " << c.loop.m_endBar << ":" << c.loop.m_endClock
                << ", measure " << bar;
}

// Painted, the loop's measures are yellow to orange in the strip; a loop
// within one measure draws its arrow there.
TEST_F (TrackDataHeaderTest, LoopStripIsPaintedOverTheLoop)
{
    Show();
    gLoopOn = true;
    m_score.m_loop = { 3, 240, 5, 0 };
    Paint();
    auto warm = [this] (int x) {
        const juce::Colour c = m_image.getPixelAt (x, 30);
        return c.getRed() > 200 && c.getGreen() > 100 && c.getBlue() < 80;
    };
    EXPECT_FALSE (warm (BarX (3) + 60));
    EXPECT_TRUE (warm (BarX (4) + 60));
    EXPECT_FALSE (warm (BarX (5) + 60));

    m_score.m_loop = { 4, 0, 4, 960 };
    Paint();
    EXPECT_TRUE (warm (BarX (4) + 1)) << "the arrow's shaft";
    EXPECT_FALSE (warm (BarX (4) + 60)) << "no strip, only the arrow";
    gLoopOn = false;
}

// Dragging the start past the end stops one measure before it, the end
// before the start one measure after it, and a moved loop keeps its end at
// the last measure.
TEST_F (TrackDataHeaderTest, LoopDragsStayInsideTheScore)
{
    Show();
    gLoopOn = true;
    const int y = 30;

    m_score.m_loop = { 2, 0, 5, 0 };
    Press ({ BarX (2) + 10, y });
    ASSERT_TRUE (gLinearPosition.dragLoopStart);
    Drag ({ BarX (7) + 10, y });
    Release ({ BarX (7) + 10, y });
    EXPECT_EQ (m_score.m_loop.m_startBar, 4);
    EXPECT_EQ (m_score.m_loop.m_endBar, 5);

    m_score.m_loop = { 2, 0, 5, 0 };
    Press ({ BarX (4) + HEADER_BAR_WIDTH - 10, y });
    ASSERT_TRUE (gLinearPosition.dragLoopEnd);
    Drag ({ BarX (0) + 10, y });
    EXPECT_EQ (m_score.m_loop.m_startBar, 2);
    EXPECT_EQ (m_score.m_loop.m_endBar, 3);

    m_score.m_loop = { 2, 0, 5, 0 };
    Press ({ BarX (3) + 90, y });
    ASSERT_TRUE (gLoopMove);
    Drag ({ BarX (7) + 90, y });
    EXPECT_EQ (m_score.m_loop.m_endBar, 7);
    EXPECT_EQ (m_score.m_loop.m_startBar, 6);
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    gLoopOn = false;
}

// A box at the start stands at the measure's x, at the end 3 pixels inside
// its right edge, elsewhere at its clock.
TEST_F (TrackDataHeaderTest, MarkerBoxesStandAtTheirClock)
{
    Show();
    const CBar& bar = *m_score.GetBar (3);
    EXPECT_EQ (CTrackDataHeader::MarkerBox (bar, 0, 40).getX(), BarX (3));
    const auto atEnd = CTrackDataHeader::MarkerBox (bar, TArrangeEntry::BAR_END, 40);
    EXPECT_EQ (atEnd.getRight(), BarX (3) + HEADER_BAR_WIDTH - 3);
    EXPECT_EQ (atEnd.getWidth(), 46);
    EXPECT_EQ (CTrackDataHeader::MarkerBox (bar, 960, 40).getX(), BarX (3) + HEADER_BAR_WIDTH / 2);
}

// A hit point's box pressed and released less than 3 pixels away files nothing.
TEST_F (TrackDataHeaderTest, MarkerReleasedNearItsPressFilesNothing)
{
    Show();
    AddHitPointAt (2);
    Paint();
    const auto box = FirstBox();
    EXPECT_EQ (box.getX(), BarX (2));
    Press (box.getCentre());
    Drag (box.getCentre() + juce::Point<int> { 2, 0 });
    Release (box.getCentre() + juce::Point<int> { 2, 0 });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (TempoOf (0), 12000);
}

// The hit point at measure 2 dragged to measure 4: "Drag Marker" raises the
// tempo so that measure 4 plays at the hit point's film time, within the
// hundredth steps; one Undo gives back the tempo and the hit points.
TEST_F (TrackDataHeaderTest, DraggingAHitPointFitsTheTempo)
{
    Show();
    AddHitPointAt (2);
    const double filmTime = m_score.GetClockTime (2, 0);
    Paint();
    const auto box = FirstBox();
    const juce::Point<int> drop { BarX (4) + 1, box.getCentreY() };
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Press (box.getCentre());
        Drag (drop);
        Release (drop);
    });
    EXPECT_EQ (m_score.GetUndoText(), "Undo Drag Marker");
    const int fitted = TempoOf (0);
    EXPECT_GE (fitted, CTempo::MIN_VALUE);
    EXPECT_LE (fitted, CTempo::MAX_VALUE);
    const int dropClock = gMarkerDrag.dropClock;
    EXPECT_NEAR (fitted, 12000.0 * (4 * 1920 + dropClock) / (2 * 1920), 10)
        << "twice the music in the same time: about twice the tempo";
    EXPECT_NEAR (m_score.GetClockTime (4, dropClock), filmTime, 2.0) << "the drop plays at the hit point's time";
    EXPECT_EQ (m_score.GetNumHitPoints(), 1);
}

// On a small case the fitted tempo is the one the step-by-step walk of
// hundredths reaches.
TEST_F (TrackDataHeaderTest, FittedTempoEqualsTheStepByStepWalk)
{
    Show();
    AddHitPointAt (2);
    const double filmTime = m_score.GetClockTime (2, 0);
    Paint();
    const auto box = FirstBox();
    const juce::Point<int> drop { BarX (2) + 20, box.getCentreY() }; // 200 clocks later
    Press (box.getCentre());
    Drag (drop);
    Release (drop);
    const int fitted = TempoOf (0);
    const int dropBar = gMarkerDrag.dropBar;
    const int dropClock = gMarkerDrag.dropClock;

    m_score.Undo();
    ASSERT_EQ (TempoOf (0), 12000);
    CTempo* mark = nullptr;
    for (CBarItem* item : m_score.GetBar (0)->GetItems()->GetLiveRecords())
        if (item->m_type == TEMPO_OBJ)
            mark = reinterpret_cast<CTempo*> (item);
    ASSERT_NE (mark, nullptr);
    int walked = mark->m_displayedValue;
    while (m_score.GetClockTime (dropBar, dropClock) > filmTime && walked < CTempo::MAX_VALUE)
    {
        mark->m_displayedValue = static_cast<std::uint16_t> (++walked);
        m_score.RecalcTiming();
    }
    EXPECT_GT (walked, 12000);
    EXPECT_EQ (fitted, walked);
}

// A drop far beyond what 300 beats per minute can reach stops at 300.00;
// one before the hit point slows the tempo, never below 10.00.
TEST_F (TrackDataHeaderTest, FittingStaysWithinTheTempoLimits)
{
    Show();
    AddHitPointAt (1);
    Paint();
    auto box = FirstBox();
    Press (box.getCentre());
    Drag ({ BarX (7) + 100, box.getCentreY() });
    Release ({ BarX (7) + 100, box.getCentreY() });
    EXPECT_EQ (TempoOf (0), CTempo::MAX_VALUE);

    m_score.Undo();
    Paint();
    box = FirstBox();
    Press (box.getCentre());
    Drag ({ BarX (0) + 5, box.getCentreY() });
    Release ({ BarX (0) + 5, box.getCentreY() });
    EXPECT_EQ (TempoOf (0), CTempo::MIN_VALUE);
}

// "Delete" on a hit point's box removes it as one undo step.
TEST_F (TrackDataHeaderTest, DeleteRemovesTheHitPoint)
{
    Show();
    AddHitPointAt (2, "First");
    AddHitPointAt (5, "Second");
    Paint();
    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) {
        ++menus;
        return 1;
    };
    const auto box = FirstBox();
    TaskFixture::ExpectUndoRedoExact (m_score, [&] {
        Press (box.getCentre(), ModifierKeys::rightButtonModifier);
        Release (box.getCentre(), ModifierKeys::rightButtonModifier);
    });
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (m_score.GetUndoText(), "Undo Delete Marker");
    ASSERT_EQ (m_score.GetNumHitPoints(), 1);
    std::vector<std::uint8_t> left = m_score.GetHitPoint (0);
    CHitPoint kept;
    std::memcpy (static_cast<void*> (&kept), left.data(), sizeof (CHitPoint));
    EXPECT_EQ (kept.GetTitle(), "Second");
}

// A rehearsal mark's box stands for no hit point: no "Delete" is offered,
// and dragging it changes no tempo and files nothing.
TEST_F (TrackDataHeaderTest, RehearsalMarkBoxHasNoDeleteAndNoFitting)
{
    Show();
    AddHitPointAt (6);
    CText text {};
    text.Init (TEXT_OBJ, CText::RECORD_LENGTH);
    text.m_textKind = CText::REHEARSAL_TEXT;
    m_score.GetBar (2)->AddBarItem (text);
    Paint();
    ASSERT_GE (gHeaderMarkers.size(), 2u);
    const TArrangeEntry rehearsal = gHeaderMarkers.front();
    ASSERT_TRUE (rehearsal.text.startsWith ("Rehearsal Mark"));
    EXPECT_EQ (rehearsal.hitPoint, -1);

    int menus = 0;
    gToolMenuLinks.showMenu = [&menus] (const juce::PopupMenu&) {
        ++menus;
        return 1;
    };
    Press (rehearsal.box.getCentre(), ModifierKeys::rightButtonModifier);
    Release (rehearsal.box.getCentre(), ModifierKeys::rightButtonModifier);
    EXPECT_EQ (menus, 0);

    Press (rehearsal.box.getCentre());
    Drag ({ BarX (4), rehearsal.box.getCentreY() });
    Release ({ BarX (4), rehearsal.box.getCentreY() });
    EXPECT_EQ (m_score.GetNumUndoTasks(), 0);
    EXPECT_EQ (m_score.GetNumHitPoints(), 1);
    EXPECT_EQ (TempoOf (0), 12000);
}

// The repeat row: a begin repeat's thick-thin line and dots at the measure's
// start, an end repeat's thin-thick line and dots at its end, and a first
// ending's bracket with "1." over the measure it starts in.
TEST_F (TrackDataHeaderTest, RepeatRowDrawsTheSignsAndEndings)
{
    Show();
    m_score.GetBar (2)->m_barTypes = static_cast<std::uint8_t> ((3 << 4) | 2);
    RawItems::TBytes ending = RawItems::Record (ENDING_OBJ, GetItemTypeInfo (ENDING_OBJ).length, 0, 0);
    ending[JumperField::KIND] = static_cast<std::uint8_t> (CJumper::FIRST_ENDING);
    ASSERT_NE (m_score.GetBar (4)->AddBarItem (RawItems::Item (ending)), nullptr);

    CRecordingArtist artist;
    CArtist* screen = gArtist;
    gArtist = &artist;
    Paint();
    gArtist = screen;

    const int rowTop = CTrackDataHeader::RULER_HEIGHT + 4 * CTrackDataHeader::ROW_HEIGHT;
    const int baseline = rowTop + CTrackDataHeader::ROW_HEIGHT - 3;
    struct TGlyph
    {
        int x;
        std::uint16_t code;
    };
    const TGlyph expected[] = { { BarX (2) + 1, MusicGlyphs::REVERSE_FINAL_BARLINE },
                                { BarX (2) + 7, MusicGlyphs::REPEAT_DOTS },
                                { BarX (3) - 4, MusicGlyphs::FINAL_BARLINE },
                                { BarX (3) - 9, MusicGlyphs::REPEAT_DOTS } };
    const auto glyphs = artist.Named ("DrawGlyph");
    ASSERT_EQ (glyphs.size(), std::size (expected)) << artist.Dump();
    for (std::size_t i = 0; i < glyphs.size(); ++i)
    {
        SCOPED_TRACE (i);
        ASSERT_EQ (glyphs[i].m_args.size(), 3u);
        EXPECT_EQ (glyphs[i].m_args[0], expected[i].x);
        EXPECT_EQ (glyphs[i].m_args[1], baseline);
        EXPECT_EQ (glyphs[i].m_args[2], expected[i].code);
    }

    // The ending's bracket: its top line and its right leg are inked, the
    // row beside it is not.
    EXPECT_GT (m_image.getPixelAt (BarX (4) + 10, rowTop + 3).getAlpha(), 0);
    EXPECT_GT (m_image.getPixelAt (BarX (4) + 22, rowTop + 10).getAlpha(), 0);
    EXPECT_EQ (m_image.getPixelAt (BarX (4) + 40, rowTop + 10).getAlpha(), 0);
}

// The cursor over the loop strip of a loop over measures 3 to 5 (ending at
// measure 6's start): the start arrow in the first quarter of measure 3,
// the end arrow in the last quarter of measure 5, the move cursor between;
// the arrow elsewhere, below the strip, and with the loop off.
TEST_F (TrackDataHeaderTest, LoopCursorsByPlace)
{
    Show();
    m_score.m_loop = { 3, 0, 6, 0 };
    struct TCase
    {
        int bar, clock, y;
        bool loopOn, draggingStart;
        int slot;
    };
    const TCase cases[] = {
        { 3, 100, 30, true, false, 9 },   { 3, 600, 30, true, false, 10 },  { 4, 100, 30, true, false, 10 },
        { 5, 1500, 30, true, false, 11 }, { 5, 1400, 30, true, false, 10 }, { 5, 1500, 30, true, true, 10 },
        { 6, 100, 30, true, false, 1 },   { 2, 1800, 30, true, false, 1 },  { 3, 100, 10, true, false, 1 },
        { 3, 100, 21, true, false, 9 },   { 3, 100, 40, true, false, 1 },   { 3, 100, 30, false, false, 1 },
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.bar << " " << c.clock << " y " << c.y);
        gLoopOn = c.loopOn;
        gLinearPosition.dragLoopStart = c.draggingStart;
        TLinearPos pos;
        pos.bar = c.bar;
        pos.barClock = c.clock;
        EXPECT_EQ (CTrackDataHeader::LoopCursorAt (pos, c.y), c.slot);
    }
    gLoopOn = false;
}
