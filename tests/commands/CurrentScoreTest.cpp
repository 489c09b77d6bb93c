// The current-score operations on a small score: zoom and its text, the
// position queries, deselection with its repaint, the cursor's refreshes and
// the scrolling and repainting of the views through their links.

#include "model/items/TrkBarFixture.h"

#include "app/ProgramGlobals.h"
#include "audio/CScorePlayer.h"
#include "commands/CurrentScore.h"
#include "model/score/CScoreParts.h"
#include "model/score/CBar.h"
#include "music/TMeter.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"

using TrkBarFixture::Note;

namespace
{
    // The calls the views received, in order.
    juce::StringArray gCalls;

    class CurrentScoreTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            gCalls.clear();
            TCurrentScoreViews& v = gCurrentScoreViews;
            v.refreshTrackPanels = [] (int track) { gCalls.add ("panels " + juce::String (track)); };
            v.showPosition = [] (int track, int measure, int voice, int staff) {
                gCalls.add ("position " + juce::String (track) + " " + juce::String (measure) + " "
                            + juce::String (voice) + " " + juce::String (staff));
            };
            v.repaintScoreView = [] { gCalls.add ("score view"); };
            v.repaintTrackView = [] { gCalls.add ("track view"); };
            v.repaintGraphicEditor = [] { gCalls.add ("graphic editor"); };
            v.setViewZoom = [] (int percent) { gCalls.add ("zoom " + juce::String (percent)); };
            v.scrollScoreView = [] (int t, int m, int s, int slot) {
                gCalls.add ("scroll score " + juce::String (t) + " " + juce::String (m) + " " + juce::String (s) + " "
                            + juce::String (slot));
            };
            v.scrollTrackView = [] (int m) { gCalls.add ("scroll tracks " + juce::String (m)); };
            v.scrollGraphicEditor = [] (int m) { gCalls.add ("scroll graphic " + juce::String (m)); };
            Build (3, 4);
            gScore = &m_score;
            gMainScore = &m_score;
        }
    };
}

// The zoom is kept to 5..800 and goes to the view in force; in the linear
// view the page zoom stays; a part score's entry in its main score follows.
TEST_F (CurrentScoreTest, SetZoomClampsAndTakesTheViewInForce)
{
    struct TCase
    {
        int asked;
        bool linear;
        int pageZoom;
        int linearZoom;
    };
    const std::vector<TCase> cases = {
        { 3, false, 5, 100 }, { 1000, false, 800, 100 }, { 250, true, 100, 250 }, { 75, false, 75, 100 },
    };
    for (const TCase& c : cases)
    {
        m_score.m_zoom = 100;
        m_score.m_linearZoom = 100;
        m_score.m_bLinearView = c.linear;
        gCalls.clear();
        SetZoom (c.asked);
        EXPECT_EQ (m_score.m_zoom, c.pageZoom) << c.asked;
        EXPECT_EQ (m_score.m_linearZoom, c.linearZoom) << c.asked;
        EXPECT_EQ (gCalls, juce::StringArray ("zoom " + juce::String (c.linear ? c.linearZoom : c.pageZoom)));
    }

    static int partZoom = 0;
    gCurrentScoreViews.setPartZoom = [] (CScore&, CScore&, int percent) { partZoom = percent; };
    CScore part;
    part.m_pParent = &m_score;
    gScore = &part;
    SetZoom (120);
    EXPECT_EQ (part.m_zoom, 120);
    EXPECT_EQ (partZoom, 120);

    gScore = nullptr;
    gCalls.clear();
    SetZoom (50);
    EXPECT_TRUE (gCalls.isEmpty());
}

// The zoom box's text by fit mode.
TEST_F (CurrentScoreTest, ZoomText)
{
    m_score.m_zoom = 75;
    const std::vector<std::pair<int, const char*>> cases = {
        { 0, "75%" }, { 1, "Fit Width" }, { 2, "Fit Height" }, { 3, "Fit View" }, { 7, "Fit View" },
    };
    for (const auto& [fit, text] : cases)
    {
        m_score.m_settings.viewFitType = static_cast<std::int16_t> (fit);
        EXPECT_EQ (GetZoomText(), juce::String (text)) << fit;
    }
    m_score.m_settings.viewFitType = 0;
    m_score.m_bLinearView = true;
    m_score.m_linearZoom = 240;
    EXPECT_EQ (GetZoomText(), "240%");
    gScore = nullptr;
    EXPECT_EQ (GetZoomText(), "100%");
}

// Beat and tick of the clock in a 3/4 measure, tempo and meter of the
// cursor measure, and the neutral answers without a score or measures.
TEST_F (CurrentScoreTest, PositionQueries)
{
    m_score.GetBar (1)->m_meter.Init (TMeter::KIND_3_4, false);
    m_score.GetBar (1)->m_tempo = 7200;
    m_score.SetCurPosition (2, 0, 1, -1);
    m_score.m_context.m_clock = 1000.7;
    EXPECT_EQ (GetCurrentBeat(), 2);
    EXPECT_EQ (GetCurrentTickInBeat(), 40);
    EXPECT_EQ (GetCurrentTempo(), 7200);
    int top = 0;
    int bottom = 0;
    GetCurrentMeter (top, bottom);
    EXPECT_EQ ((std::vector<int> { top, bottom }), (std::vector<int> { 3, 4 }));
    EXPECT_EQ (GetCurrentTrack(), 2);
    EXPECT_EQ (GetCurrentBarNumber(), 1);
    EXPECT_EQ (GetTrackRecord (-1), m_score.GetTrack (2));
    EXPECT_EQ (GetTrackRecord (3), nullptr);
    EXPECT_EQ (GetCurrentBar(), m_score.GetBar (1));

    gPlaying = true;
    gCurrentScoreViews.getPlayingTempo = [] { return 12345; };
    EXPECT_EQ (GetCurrentTempo(), 12345);
    gPlaying = false;

    CScore empty;
    gScore = &empty;
    GetCurrentMeter (top, bottom);
    EXPECT_EQ ((std::vector<int> { top, bottom }), (std::vector<int> { 4, 4 }));
    EXPECT_EQ (GetCurrentBeat(), 0);
    EXPECT_EQ (GetCurrentTrack(), 0);
    gScore = nullptr;
    EXPECT_EQ (GetCurrentTempo(), DEFAULT_TEMPO);
    EXPECT_EQ (GetCurrentBar(), nullptr);
    EXPECT_EQ (GetOpenScoreName (0), juce::String());
}

// Deselecting repaints the score view, the track view and the graphic editor
// only when something was selected.
TEST_F (CurrentScoreTest, DeselectAllRepaintsOnlyAfterARealDeselection)
{
    DeselectAll();
    EXPECT_TRUE (gCalls.isEmpty());

    auto items = Fill (TrkBar (1, 2), { Note (0, 0, 3, 0, { { 0, 60 } }) });
    CSelect::Of (m_score).AddItem (items[0], CSelect::ALL_PARTS, &TrkBar (1, 2), false);
    EXPECT_EQ (GetSelectedCount(), 1);
    DeselectAll();
    EXPECT_FALSE (items[0]->IsSelected());
    EXPECT_EQ (gCalls, juce::StringArray ("score view", "track view", "graphic editor"));
    EXPECT_EQ (GetSelectedCount(), 0);
}

// The cursor: an unchanged position refreshes the track panels only unless
// forced; a track past the last goes to the last; playing repaints the score view.
TEST_F (CurrentScoreTest, MoveCursorRefreshes)
{
    m_score.SetCurPosition (1, 0, 2, -1);
    MoveCursor (false, -1, -1, -1);
    EXPECT_EQ (gCalls, juce::StringArray ("panels 1"));

    gCalls.clear();
    MoveCursor (true, -1, -1, -1);
    EXPECT_EQ (gCalls, juce::StringArray ("position 2 3 1 1", "panels 1"));

    gCalls.clear();
    gPlaying = true;
    MoveCursor (false, 9, 3, -1);
    gPlaying = false;
    EXPECT_EQ (m_score.GetContext().m_track, 2);
    EXPECT_EQ (m_score.GetContext().m_measure, 3);
    EXPECT_EQ (gCalls, juce::StringArray ("position 3 4 1 1", "panels 2", "score view"));
}

// Scrolling reaches the three views; repainting the edit views leaves the score view.
TEST_F (CurrentScoreTest, ScrollAndRepaintViews)
{
    ScrollViewsTo (1, 3, 0, -1);
    EXPECT_EQ (gCalls, juce::StringArray ("scroll score 1 3 0 -1", "scroll tracks 3", "scroll graphic 3"));
    gCalls.clear();
    RepaintEditViews();
    EXPECT_EQ (gCalls, juce::StringArray ("track view", "graphic editor"));
    gCalls.clear();
    gScore = nullptr;
    ScrollViewsTo (1, 3, 0, -1);
    EXPECT_TRUE (gCalls.isEmpty());
}

// With the program's own links: a part's zoom is kept in its entry of the
// main score's parts list (the part is shown at it again), and while the
// sequencer plays, the tempo is the sequencer's.
TEST_F (CurrentScoreTest, PartZoomAndPlayingTempoThroughTheProgramLinks)
{
    ResetProgramGlobals();
    gScore = &m_score;
    gMainScore = &m_score;
    CScore part;
    part.m_pParent = &m_score;
    m_score.m_pParts = std::make_unique<TPartList> (2);
    (*m_score.m_pParts)[1].partScore = &part;
    gScore = &part;

    SetZoom (150);
    EXPECT_EQ ((*m_score.m_pParts)[1].viewPct, 150);
    EXPECT_EQ ((*m_score.m_pParts)[0].viewPct, 100);
    part.m_bLinearView = true;
    SetZoom (60);
    EXPECT_EQ ((*m_score.m_pParts)[1].viewPct, 150);
    (*m_score.m_pParts)[1].partScore = nullptr;

    gScore = &m_score;
    m_score.GetBar (0)->m_tempo = 7200;
    const unsigned kept = gScorePlayer.tempo.load();
    gScorePlayer.tempo = 13000;
    EXPECT_EQ (GetCurrentTempo(), 7200);
    gPlaying = true;
    EXPECT_EQ (GetCurrentTempo(), 13000);
    gPlaying = false;
    gScorePlayer.tempo = kept;
}
