#include "model/score/CScore.h"
#include "model/score/CScoreBinaryFinish.h"
#include "model/score/CScoreBuilder.h"
#include "model/score/CScoreChannels.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CBarTimeLine.h"

#include "model/items/AlertLinks.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TPlayback.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreGeometry.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreReflow.h"
#include "model/score/CScoreStructure.h"
#include "model/score/CLyricSnap.h"
#include "model/score/CScoreTiming.h"
#include "model/score/ScoreLinks.h"
#include "model/score/SelectionLinks.h"
#include "model/score/TChainView.h"
#include "render/FontTable.h"
#include "render/TFontMapEntry.h"
#include "model/score/CScoreTask.h"
#include "model/score/CScoreMultiRests.h"
#include "model/score/CScoreLinearView.h"
#include "model/score/CScoreDocumentEdits.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/CScoreNavigation.h"
#include "model/score/CScorePosition.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>

CScore* gScore = nullptr;
CScore* gMainScore = nullptr;
TCurrentOutput gCurrentOutput;
double gCurrentTime = 0.0;
double gPlayTime = 0.0;
bool gRaziroFontSetActive = false;
bool gBravuraFontSetActive = false;

// No score is shown; nothing published.
void ResetScoreGlobals()
{
    gScore = nullptr;
    gMainScore = nullptr;
    ResetPageDrawingGlobals();
    ResetTimeLineGlobals();
    gCurrentOutput = TCurrentOutput {};
    gCurrentTime = 0.0;
    gPlayTime = 0.0;
    gRaziroFontSetActive = false;
    gBravuraFontSetActive = false;
}

// The main score's context follows the play position.
void SetPlayPosFromTime (double time)
{
    if (gMainScore != nullptr)
        gMainScore->SetPlayPos (time, gMainScore->m_context);
}

// Keeps the play position's time.
void SetPlayTimeValue (double time)
{
    gPlayTime = time;
}

// ---------------------------------------------------------------------------
// Construction and release.

// The defaults of a new score; the containers are created empty.
CScore::CScore()
{
    m_lastAutoSave = juce::Time::currentTimeMillis() / 1000;
    m_context.Reset();
    SetEngraverDefaults (m_engraver);
    for (int k = 0; k < NUM_FONT_SETS; ++k)
        CScoreFonts::SetSetDefaults (m_fontSets[k], k);
    for (int block = 0; block < NUM_TITLE_BLOCKS; ++block)
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            m_titles[block].m_fonts[line] = m_fontSets[0].m_fonts[TFontSet::TITLE + block * TTextBlock::NUM_LINES + line];
    m_partBarNumber.font = { static_cast<std::int16_t> (GetFontId ("Arial", true)), 7, 0, 0 };
    for (int i = 0; i < 2; ++i)
    {
        m_headers[i].m_font = gTextFont;
        m_footers[i].m_font = gTextFont;
    }

    m_pTracks = std::make_unique<CArray<CTrack>>();
    m_pPages = std::make_unique<CPageArray>();
    m_pBars = std::make_unique<CArray<CBar>>();
    m_pLines = std::make_unique<CLineArray>();
    m_pPageItems = std::make_unique<CPageItemArray>();
}

// A press's task on the score goes first, then both release steps; a
// score that is current stops being so, and the
// program's glyph map, which points into the current score, is emptied.
// Destroying any other score (a preview, a part) leaves the open one alone.
CScore::~CScore()
{
    if (gScoreLinks.dropPressTask != nullptr)
        gScoreLinks.dropPressTask (*this);
    if (gTrackOutputLinks.scoreClosing != nullptr)
        gTrackOutputLinks.scoreClosing (*this);
    Destroy();
    DestroyData();
    if (gScore == this)
    {
        gFontMap = {};
        gScore = nullptr;
    }
    if (gMainScore == this)
        gMainScore = nullptr;
}

// Measures and track-bars reach their score's arrays, and a measure's chain
// its system's page and staff, through these links; one set serves every
// score, so they are installed once at start-up, never by a constructor.
void CScore::InstallLinks()
{
    gScoreLinks.getBar = [] (CScore* score, int index) { return index < 0 ? nullptr : score->GetBar (index); };
    gScoreLinks.getNumBars = [] (CScore* score) { return score->GetNumBars(); };
    gScoreLinks.getTrack = [] (CScore* score, int index) { return index < 0 ? nullptr : score->GetTrack (index); };
    gScoreLinks.getNumTracks = [] (CScore* score) { return score->GetNumTracks(); };
    gScoreLinks.linkJumps = [] (CScore* score) { score->LinkJumps(); };
    gScoreLinks.getPage = [] (CScore* score, int number) { return score->IsLinearView() ? &score->m_linePage : score->GetPage (number); };
    gScoreLinks.getContext = [] (CScore* score) -> const TScoreContext* { return &score->GetContext(); };
    gScoreLinks.takeTrackColourTurn = [] (CScore* score) { return score->m_trackColourTurn++; };
    gScoreLinks.getLinearLine = [] (CScore* score) { return score->IsLinearView() ? &score->m_line : nullptr; };
    gSystemChainHook = &CScore::LinkSystemChain;
}

// Deletes the tasks, the part scores, the containers and the own system's
// staves, and the sound graph of a main score that has one (a score read
// from a file has one even when it is never shown).
void CScore::Destroy()
{
    if (m_graphIndex >= 0 && ! IsPartScore() && gScoreLinks.releaseGraph != nullptr)
        gScoreLinks.releaseGraph (*this);

    ClearUndoList();
    ClosePartViews();
    m_pTracks.reset();
    m_pPages.reset();
    m_pBars.reset();
    m_pLines.reset();
    m_pPageItems.reset();
    m_line.ReleaseData();
    if (gChainScore == this)
        ResetCurrentChain();
}

// Forgets the score's strings and lists.
void CScore::DestroyData()
{
    m_extractPath.clear();
    m_extractNames.clear();
    m_name.clear();
    m_groupNames.clear();
    m_markers.clear();
    m_file = juce::File();
    m_undo.Clear();
}

// ---------------------------------------------------------------------------
// Counts and lookups.

// The number of tracks.
int CScore::GetNumTracks() const
{
    return m_pTracks != nullptr ? m_pTracks->GetCount() : 0;
}

// The number of measures.
int CScore::GetNumBars() const
{
    return m_pBars != nullptr ? m_pBars->GetCount() : 0;
}

// The track at an index (-1: current), or null.
CTrack* CScore::GetTrack (int index)
{
    if (index == -1)
        index = m_context.m_track;
    if (index < 0 || index >= GetNumTracks())
        return nullptr;
    return &(*m_pTracks)[index];
}

// The same for a score that is only read.
const CTrack* CScore::GetTrack (int index) const
{
    return const_cast<CScore*> (this)->GetTrack (index);
}

// The measure at an index (-1: current), or null.
CBar* CScore::GetBar (int index)
{
    if (index == -1)
        index = m_context.m_measure;
    if (index < 0 || index >= GetNumBars())
        return nullptr;
    return &(*m_pBars)[index];
}

// The track-bar of a track in a measure, or null.
CTrkBar* CScore::GetTrkBar (int track, int measure)
{
    if (measure == -1)
        measure = m_context.m_measure;
    if (measure < 0 || measure >= GetNumBars())
        return nullptr;
    CTrack* t = GetTrack (track);
    return t != nullptr ? t->GetTrkBar (measure) : nullptr;
}

// The track's type and clef, as its staves in a new system take them.
void CScore::GetTrackStaffSettings (int track, int& staffType, int& clef)
{
    const CTrack* t = GetTrack (track);
    staffType = t != nullptr ? t->m_trackType : 0;
    clef = t != nullptr ? t->GetClef() : 0;
}

// Whether a track's hidden bit is set.
bool CScore::IsTrackHidden (int track)
{
    const CTrack* t = GetTrack (track);
    return t != nullptr && (t->m_viewFlags & CTrack::HIDDEN) != 0;
}

// The number of systems; the own one in the linear view.
int CScore::GetNumLines() const
{
    if (m_bLinearView)
        return 1;
    return m_pLines != nullptr ? m_pLines->GetCount() : 0;
}

// The number of pages; the own one in the linear view.
int CScore::GetNumPages() const
{
    if (m_bLinearView)
        return 1;
    return m_pPages != nullptr ? m_pPages->GetCount() : 0;
}

// The system at an index (-1: current), or null.
CLine* CScore::GetLine (int index)
{
    if (m_bLinearView)
        return &m_line;
    if (index == -1)
        index = m_context.m_system;
    if (m_pLines == nullptr || index < 0 || index >= m_pLines->GetCount())
        return nullptr;
    return &(*m_pLines)[index];
}

// The page at an index (-1: current), or null.
CPage* CScore::GetPage (int index)
{
    if (m_bLinearView)
        return &m_linePage;
    if (index == -1)
        index = m_context.m_page;
    if (m_pPages == nullptr || index < 0 || index >= m_pPages->GetCount())
        return nullptr;
    return &(*m_pPages)[index];
}

// True unless the score has a track and a measure.
bool CScore::IsEmpty() const
{
    return GetNumTracks() == 0 || GetNumBars() == 0;
}

// The number of page items.
int CScore::GetNumPageItems() const
{
    return m_pPageItems != nullptr ? m_pPageItems->GetCount() : 0;
}

// The n-th record of the packed page-item list.
CBarItem* CScore::GetPageItem (int n)
{
    return m_pPageItems != nullptr ? m_pPageItems->GetItemAt (n) : nullptr;
}

// The record leaves the list; the records behind it close up.
void CScore::RemovePageItem (CBarItem* item)
{
    if (m_pPageItems != nullptr && item != nullptr)
        m_pPageItems->RemoveItem (item);
}

// A page text keeps its page in its own field, which is read by position;
// other page items answer through their class.
int CScore::GetPageItemPage (const CBarItem& item)
{
    return item.IsPageText() ? item.GetRecordInt16 (TextField::PAGE_NUMBER) : item.GetPageNumber();
}

// Stores a page item's page index.
void CScore::SetPageItemPage (CBarItem& item, int page)
{
    if (item.IsPageText())
        item.SetRecordInt16 (TextField::PAGE_NUMBER, static_cast<std::int16_t> (page));
    else
        item.SetPageNumber (page);
}

// Counts the stored measures of every system, page by page, until the
// measure lies within them.
int CScore::GetPageOfLine (int measure)
{
    if (m_pPages == nullptr || m_pLines == nullptr)
        return -1;
    int firstOfNext = 0;
    for (int p = 0; p < m_pPages->GetCount(); ++p)
    {
        const CPage& page = (*m_pPages)[p];
        for (int i = 0; i < page.m_numLines; ++i)
        {
            const int line = page.m_topLine + i;
            if (line < 0 || line >= m_pLines->GetCount())
                break;
            firstOfNext += (*m_pLines)[line].m_numBars;
        }
        if (measure < firstOfNext)
            return p;
    }
    return -1;
}

// The first measure of the page's first system.
int CScore::GetLineOfPage (int page)
{
    CPage* p = (page >= 0 && m_pPages != nullptr && page < m_pPages->GetCount()) ? &(*m_pPages)[page] : nullptr;
    if (p == nullptr)
        return -1;
    const CLine* line = GetLine (p->m_topLine);
    return line != nullptr ? line->m_firstBar : -1;
}

// ---------------------------------------------------------------------------
// Current position.

// Clamps the indexes of the context into the score's arrays; an empty
// score (no track or no measure) keeps its first page only.
TScoreContext& CScore::GetContext()
{
    TScoreContext& c = m_context;
    if (! IsEmpty())
    {
        c.m_page = std::clamp (c.m_page, 0, std::max (0, GetNumPages() - 1));
        c.m_system = std::clamp (c.m_system, 0, std::max (0, GetNumLines() - 1));
        c.m_track = std::clamp (c.m_track, 0, GetNumTracks() - 1);
        c.m_measure = std::clamp (c.m_measure, 0, GetNumBars() - 1);
    }
    else
    {
        c.m_page = 0;
        c.m_system = 0;
        c.m_measure = 0;
        c.m_track = 0;
    }
    return c;
}

// The page and first staff of a measure's system, for the measure's chain.
void CScore::LinkSystemChain (CLine* line)
{
    gCurPage = nullptr;
    gCurStaff = line != nullptr ? line->GetStaff (0) : nullptr;
    CScore* score = line != nullptr ? line->GetScore() : nullptr;
    if (score == nullptr)
        return;
    gCurPage = score->IsLinearView() ? &score->m_linePage : score->GetPage (line->m_pageNumber);
    score->FillChainView (gCurPage);
}

// Makes the position current; the work is CScorePosition's.
double CScore::SetCurPosition (int track, int staff, int measure, int clock)
{
    return CScorePosition (*this).SetCurPosition (track, staff, measure, clock);
}

// The clock and its horizontal position, then the position; the work is CScorePosition's.
void CScore::SetCurClock (int measure, int clock) { CScorePosition (*this).SetCurClock (measure, clock); }

// The position at a measure, then its horizontal position.
void CScore::SetCurBar (int measure, int position)
{
    SetCurPosition (-1, -1, measure, -1);
    if (position != -1)
        m_context.m_hPos = position;
}

// The position at a track.
void CScore::GotoTrack (int track)
{
    SetCurPosition (track, -1, -1, -1);
}

// The time of a clock through the measure's tempo marks; the work is CScorePosition's.
double CScore::GetClockTime (int measure, int clock) { return CScorePosition (*this).GetClockTime (measure, clock); }
// The measure and clock at a time; the work is CScorePosition's.
void CScore::SetPlayPos (double time, TScoreContext& target) { CScorePosition (*this).SetPlayPos (time, target); }

// Made on first use by the selection module.
CSelect* CScore::GetSelection()
{
    if (m_pSelect == nullptr && gSelectionLinks.makeSelection != nullptr)
        gSelectionLinks.makeSelection (*this);
    return m_pSelect.get();
}

// The track-bar's first note or rest selected; the work is CScoreNavigation's.
void CScore::SelectAtCursor (int track, int measure) { CScoreNavigation (*this).SelectAtCursor (track, measure); }
// Where a note step lands; the work is CScoreNavigation's.
CScore::TNoteStep CScore::FindNoteStep (bool forward, bool vertical) { return CScoreNavigation (*this).FindNoteStep (forward, vertical); }
// A note step selected and made current; the work is CScoreNavigation's.
void CScore::HitRawHead (bool forward, bool vertical, int option) { CScoreNavigation (*this).HitRawHead (forward, vertical, option); }

// Fills the chain view from the score's zoom, colour setting and line
// widths and the page's margins.
void CScore::FillChainView (const CPage* page) const
{
    gChainView.zoom = GetZoom();
    gChainView.showVoiceColors = m_settings.showVoiceColors;
    gChainView.stemLineUnits = m_engraver.stemLineUnits;
    gChainView.staffLineUnits = m_engraver.staffLineUnits;
    gChainView.topMargin = GetTopMargin();
    gChainView.leftTextEdge = page != nullptr ? page->GetLeftEdge() : GetLeftMargin();
}

// ---------------------------------------------------------------------------
// Units, margins and paper: CScoreGeometry does the work.

// Item units to view units, truncated.
int CScore::ToView (int length) const { return CScoreGeometry (*this).ToView (length); }
// Item units to view units.
float CScore::ToViewF (float length) const { return CScoreGeometry (*this).ToViewF (length); }
// Score units to view units.
float CScore::ScoreToViewF (float length) const { return CScoreGeometry (*this).ScoreToViewF (length); }
// View units to item units, truncated.
int CScore::FromView (int length) const { return CScoreGeometry (*this).FromView (length); }
// View units to item units at the zoom of the chain score (zoom 75 without one).
float CScore::FromViewF (float length) { return CScoreGeometry::FromViewF (length); }
// Each value by ToView at gScore's zoom (zoom 75 without a score).
CRect CScore::RectToView (const CRect& rect) { return CScoreGeometry::RectToView (rect); }
// Each value by FromView at gScore's zoom (zoom 75 without a score).
CRect CScore::RectFromView (const CRect& rect) { return CScoreGeometry::RectFromView (rect); }
// Score units at the page scale, to nearest, halves down.
int CScore::ScaleToPage (int length) const { return CScoreGeometry (*this).ScaleToPage (length); }
// length × 100 / scale.
float CScore::ScaleToPageF (float length) const { return CScoreGeometry (*this).ScaleToPageF (length); }
// The top margin in view units.
int CScore::GetTopMargin() const { return CScoreGeometry (*this).GetTopMargin(); }
// The left margin in view units.
int CScore::GetLeftMargin() const { return CScoreGeometry (*this).GetLeftMargin(); }
// The bottom margin in view units.
int CScore::GetBottomMargin() const { return CScoreGeometry (*this).GetBottomMargin(); }
// The right margin in view units.
int CScore::GetRightMargin() const { return CScoreGeometry (*this).GetRightMargin(); }
// The stored top margin, or at the page scale.
int CScore::GetTopMarginScaled (bool raw) const { return CScoreGeometry (*this).GetTopMarginScaled (raw); }
// The stored left margin, or at the page scale.
int CScore::GetLeftMarginScaled (bool raw) const { return CScoreGeometry (*this).GetLeftMarginScaled (raw); }
// The stored bottom margin, or at the page scale.
int CScore::GetBottomMarginScaled (bool raw) const { return CScoreGeometry (*this).GetBottomMarginScaled (raw); }
// The stored right margin, or at the page scale.
int CScore::GetRightMarginScaled (bool raw) const { return CScoreGeometry (*this).GetRightMarginScaled (raw); }
// The margin on the page's left side.
int CScore::GetPageLeftMargin (int page) const { return CScoreGeometry (*this).GetPageLeftMargin (page); }
// The page width less the margin on the page's right side.
int CScore::GetPageRightEdge (int page) const { return CScoreGeometry (*this).GetPageRightEdge (page); }
// The text area's width in view units.
int CScore::GetTextWidthView() const { return CScoreGeometry (*this).GetTextWidthView(); }
// The text area's height in view units.
int CScore::GetTextHeightView() const { return CScoreGeometry (*this).GetTextHeightView(); }
// The bottom of the text area in view units.
int CScore::GetBottomEdgeView() const { return CScoreGeometry (*this).GetBottomEdgeView(); }
// The paper width, raw or at the page scale; the linear width in the linear view.
int CScore::GetPaperWidth (bool raw) const { return CScoreGeometry (*this).GetPaperWidth (raw); }
// The paper height, raw or at the page scale; in the linear view below the own system.
int CScore::GetPaperHeight (bool raw) const { return CScoreGeometry (*this).GetPaperHeight (raw); }
// The page width in view units, always at the page zoom.
int CScore::GetPageWidth() const { return CScoreGeometry (*this).GetPageWidth(); }
// The page height in view units.
int CScore::GetPageHeight() const { return CScoreGeometry (*this).GetPageHeight(); }
// The text width: raw score units, or with each length rounded at the page scale.
int CScore::GetTextWidth (bool raw) const { return CScoreGeometry (*this).GetTextWidth (raw); }
// The text height: raw score units, or at the page scale.
int CScore::GetTextHeight (bool raw) const { return CScoreGeometry (*this).GetTextHeight (raw); }
// The paper height less both margins, at the page scale.
int CScore::GetAvailableHeight() const { return CScoreGeometry (*this).GetAvailableHeight(); }
// The paper height less both margins, each at a page scale (percent, above 0).
int CScore::GetAvailableHeightAt (int scale) const { return CScoreGeometry (*this).GetAvailableHeightAt (scale); }

// ---------------------------------------------------------------------------
// Settings.

// Stores the orientation when it changes. The re-layout belongs to the
// re-flow of the score, which lays the pages out again when asked.
void CScore::SetLandscape (bool landscape, bool relayout)
{
    if (m_settings.landScape == landscape)
        return;
    m_settings.landScape = landscape;
    if (relayout)
        RelayoutPages();
}

// Stores the page scale when it changes (kept at least 1 percent); with
// relayout the systems and pages follow, the linear view kept.
void CScore::SetPageScale (int percent, bool relayout)
{
    percent = std::max (1, percent);
    if (m_pageScale == percent)
        return;
    m_pageScale = static_cast<std::int16_t> (percent);
    if (relayout)
        Relayout();
}

// The zoom of the view that is on.
void CScore::SetZoomValue (int percent)
{
    if (m_bLinearView)
        m_linearZoom = static_cast<std::int16_t> (percent);
    else
        m_zoom = static_cast<std::int16_t> (percent);
}

// The spacing column of a duration class.
int CScore::GetNoteSpacing (int durationClass, bool firstVariant, bool secondVariant) const
{
    const int c = std::clamp (durationClass, 0, TNoteSpacing::NUM_CLASSES - 1);
    const int column = firstVariant ? 1 : (secondVariant ? 2 : 0);
    const int width = m_noteSpacing.m_widths[c][column];
    return gRaziroFontSetActive ? static_cast<int> (static_cast<float> (width) * 1.2f) : width;
}

// ---------------------------------------------------------------------------
// Relinking, bar state and timing: CScoreTiming does the work.

// Numbers and links every element; the work is CScoreTiming's.
void CScore::RelinkAll (bool extend) { CScoreTiming (*this).RelinkAll (extend); }
// Links the jumps and endings; the work is CScoreTiming's.
void CScore::LinkJumps() { CScoreTiming (*this).LinkJumps(); }

// Every measure's bar-level links refreshed.
void CScore::LinkBarItems()
{
    for (int b = 0; b < GetNumBars(); ++b)
        if (CBar* bar = GetBar (b))
            bar->LinkItems();
}

// Clef, key and timing (CScoreTiming's work), then the rehearsal marks.
void CScore::RecalcBars()
{
    CScoreTiming (*this).RecalcBars();
    NumberRehearsalMarks();
}

// The last measures alone; the work is CScoreTiming's.
void CScore::RecalcAppendedBar() { CScoreTiming (*this).RecalcAppendedBar(); }

// The rehearsal marks numbered in order; the work is CScoreLists's.
void CScore::NumberRehearsalMarks() { CScoreLists (*this).NumberRehearsalMarks(); }
// The tempo map, pauses and measure times; the work is CScoreTiming's.
void CScore::RecalcTiming() { CScoreTiming (*this).RecalcTiming(); }
// The syllables under the notes their texts overlap.
void CScore::SnapLyricsToNotes() { CLyricSnap (*this).SnapAll(); }
// Syllables moved off their notes, through the lyric placement.
void CScore::AvoidLyricCollisions() { CLyricSnap (*this).AvoidCollisions(); }
// Each measure's start clock; the work is CScoreTiming's.
void CScore::RecalcScoreTimes() { CScoreTiming (*this).RecalcScoreTimes(); }

// ---------------------------------------------------------------------------
// Re-flow into systems and pages: CScoreReflow does the work.

// Breaks the measures into systems; the work is CScoreReflow's.
bool CScore::ReflowBars (bool redraw, bool forceBreaks, int startSystem, const TBarsPerSystem* partEntry) { return CScoreReflow (*this).ReflowBars (redraw, forceBreaks, startSystem, partEntry); }
// Makes the systems for the measure counts; the work is CScoreReflow's.
void CScore::SetLineCount (bool redraw, const std::vector<int>& barCounts) { CScoreReflow (*this).SetLineCount (redraw, barCounts); }
// Fits and stacks a page's systems again; the work is CScoreReflow's.
void CScore::RelayoutPage (int page) { CScoreReflow (*this).RelayoutPage (page); }
// Fits and stacks every page's systems again; the work is CScoreReflow's.
bool CScore::RelayoutAllPages() { return CScoreReflow (*this).RelayoutAllPages(); }
// Places the systems on the pages; the work is CScoreReflow's.
bool CScore::Paginate (bool redraw, bool keepCounts, const TBarsPerSystem* partEntry) { return CScoreReflow (*this).Paginate (redraw, keepCounts, partEntry); }
// Lowers the page scale until the systems fit; the work is CScoreReflow's.
void CScore::FitToPages() { CScoreReflow (*this).FitToPages(); }
// A fresh page at the index; the work is CScoreReflow's.
CPage* CScore::InsertPage (int index) { return CScoreReflow (*this).InsertPage (index); }
// A fresh page whose systems follow the page before; the work is CScoreReflow's.
CPage* CScore::AddPage (int index) { return CScoreReflow (*this).AddPage (index); }

// ---------------------------------------------------------------------------
// Structure edits: CScoreStructure does the work; the staff-group names
// stay with the score.

// A measure at the index; the work is CScoreStructure's.
CBar* CScore::InsertBar (int index) { return CScoreStructure (*this).InsertBar (index); }
// Measures at the index, placed into systems; the work is CScoreStructure's.
CBar* CScore::AddBars (int index, int count) { return CScoreStructure (*this).AddBars (index, count); }
// A measure counted into a system; the work is CScoreStructure's.
CBar* CScore::InsertBarInSystem (int index, int system) { return CScoreStructure (*this).InsertBarInSystem (index, system); }
// Every page's system count goes to 0; the work is CScoreStructure's.
void CScore::ClearPageLineCounts() { CScoreStructure (*this).ClearPageLineCounts(); }
// One track-bar of a track goes; the work is CScoreStructure's.
void CScore::RemoveTrackBar (int track, int bar) { CScoreStructure (*this).RemoveTrackBar (track, bar); }
// A measure at the end; the work is CScoreStructure's.
CBar* CScore::AppendBar() { return CScoreStructure (*this).AppendBar(); }
// An empty system copying its neighbour; the work is CScoreStructure's.
CLine* CScore::NewLine (int index, CPage* page) { return CScoreStructure (*this).NewLine (index, page); }
// An empty system for the importers; the work is CScoreStructure's.
CLine* CScore::InsertSystemAt (int index, int pageIndex) { return CScoreStructure (*this).InsertSystemAt (index, pageIndex); }
// A page of empty systems beside another; the work is CScoreStructure's.
bool CScore::InsertPageWithSystems (int pageIndex, bool after) { return CScoreStructure (*this).InsertPageWithSystems (pageIndex, after); }
// Removes a system; the work is CScoreStructure's.
void CScore::DeleteLine (int index, bool withBars) { CScoreStructure (*this).DeleteLine (index, withBars); }
// Removes a page with its systems and measures; the work is CScoreStructure's.
void CScore::DeletePage (int index) { CScoreStructure (*this).DeletePage (index); }
// A track with a staff in every system; the work is CScoreStructure's.
int CScore::InsertTrack (int index, bool after, int trackType) { return CScoreStructure (*this).InsertTrack (index, after, trackType); }
// The next unique track id; the work is CScoreStructure's.
void CScore::NewTrackId (int track) { CScoreStructure (*this).NewTrackId (track); }
// Removes measures; the work is CScoreStructure's.
void CScore::DeleteBars (int index, int count) { CScoreStructure (*this).DeleteBars (index, count); }
// Removes a track with its staves; the work is CScoreStructure's.
void CScore::DeleteTrack (int index) { CScoreStructure (*this).DeleteTrack (index); }
// Moves a track and its staves; the work is CScoreStructure's.
void CScore::MoveTrack (int from, int to) { CScoreStructure (*this).MoveTrack (from, to); }
// Renumbers pages and systems from their counts; the work is CScoreStructure's.
int CScore::UpdateLayout() { return CScoreStructure (*this).UpdateLayout(); }

// Removes one staff-group name.
void CScore::RemoveGroupName (int index)
{
    if (index >= 0 && index < static_cast<int> (m_groupNames.size()))
        m_groupNames.erase (m_groupNames.begin() + index);
}

// The first group whose range takes in the track, where group names show.
int CScore::FindGroupName (const CLine& line, int track) const
{
    if (! m_settings.showGroupNames || (line.m_number != 0 && ! m_settings.showGroupAbbr))
        return -1;
    for (std::size_t i = 0; i < m_groupNames.size(); ++i)
        if (m_groupNames[i].Contains (track))
            return static_cast<int> (i);
    return -1;
}

// ---------------------------------------------------------------------------
// Document identity and new structure: CScoreBuilder builds.

// The path and the name it gives.
void CScore::SetFilePath (const juce::File& file)
{
    m_file = file;
    m_name = file.getFileNameWithoutExtension();
}

// The file's name, the stored name, or "Untitled" with the index.
juce::String CScore::GetDocumentName (int index) const
{
    if (m_file.getFullPathName().isNotEmpty() && m_file.existsAsFile())
        return m_file.getFileNameWithoutExtension();
    if (m_name.isNotEmpty())
        return m_name;
    return index == -1 ? juce::String ("Untitled") : "Untitled-" + juce::String (index + 1);
}

// A new score's pages, measures, tracks and systems; the work is CScoreBuilder's.
bool CScore::BuildStructure (int tracks, int bars, int reflowStart)
{
    return CScoreBuilder (*this).BuildStructure (tracks, bars, reflowStart);
}

// One meter for every measure; the work is CScoreBuilder's.
void CScore::SetAllMeters (int meterKind, bool pickup) { CScoreBuilder (*this).SetAllMeters (meterKind, pickup); }
// One key for every track; the work is CScoreBuilder's.
void CScore::SetAllKeySigs (int key, bool noKey) { CScoreBuilder (*this).SetAllKeySigs (key, noKey); }
// The opening tempo mark; the work is CScoreBuilder's.
void CScore::SetOpeningTempo (const CBarItem& tempo) { CScoreBuilder (*this).SetOpeningTempo (tempo); }

// ---------------------------------------------------------------------------
// Title page and fonts: CScoreFonts does the work of the changes.

// The block and its line fonts into the active set; the work is CScoreFonts's.
void CScore::SetTitleText (int block, const TTextBlock& text) { CScoreFonts (*this).SetTitleText (block, text); }

// A title block copied out.
void CScore::GetTitleText (int block, TTextBlock& out) const
{
    if (block >= 0 && block < NUM_TITLE_BLOCKS)
        out = m_titles[block];
}

// A header (0-1) or a footer (2-3) copied out.
void CScore::GetHeaderFooter (int index, THeaderFooter& out) const
{
    if (index == 0 || index == 1)
        out = m_headers[index];
    else if (index == 2 || index == 3)
        out = m_footers[index - 2];
}

// A footer copied out.
void CScore::GetFooter (int index, THeaderFooter& out) const
{
    if (index == 0 || index == 1)
        out = m_footers[index];
}

// A header or footer and its font into the active set; the work is CScoreFonts's.
void CScore::SetHeaderFooter (int index, const THeaderFooter& record) { CScoreFonts (*this).SetHeaderFooter (index, record); }

// A footer copied in, its font into slot 37 or 38 of the active set.
void CScore::SetFooter (int index, const THeaderFooter& record)
{
    if (index == 0 || index == 1)
        SetHeaderFooter (2 + index, record);
}

// The page texts of a title or instrumentation page.
void CScore::AddTitleItems (int page, bool instrumentation) { CScoreFonts (*this).AddTitleItems (page, instrumentation); }
// Makes a font set active.
void CScore::ChangeMusicFont (int set) { CScoreFonts (*this).ChangeMusicFont (set); }
// The program's music font and engraver settings of a set.
void CScore::LoadFontSetDefaults (int set) { CScoreFonts (*this).LoadFontSetDefaults (set); }
// The glyph map and the active set made the program's; the work is CScoreFonts's.
void CScore::InstallFonts() { CScoreFonts (*this).InstallFonts(); }

// The three sets copied out.
void CScore::GetFontSet (TFontSet* sets) const
{
    std::copy (std::begin (m_fontSets), std::end (m_fontSets), sets);
}

// Replaces the three sets.
void CScore::SetFontSets (const TFontSet* sets, bool apply) { CScoreFonts (*this).SetFontSets (sets, apply); }

// The three sets copied into another score.
void CScore::CopyFontSets (CScore& other) const
{
    std::copy (std::begin (m_fontSets), std::end (m_fontSets), other.m_fontSets);
}

// A slot of the active font set.
TFontInfo CScore::GetActiveFont (int slot) const
{
    if (slot < 0 || slot >= TFontSet::NUM_FONTS)
        return {};
    return m_fontSets[std::clamp<int> (m_fontType, 0, NUM_FONT_SETS - 1)].m_fonts[slot];
}

// The glyph map's entry of a character code.
bool CScore::FindFontMapEntry (int code, TFontMapEntry& out) const
{
    // Symbols are 16-bit code points: those above 0x7fff are stored as
    // negative numbers.
    for (const TFontMapEntry& entry : m_fontMap)
        if (static_cast<std::uint16_t> (entry.m_symbol) == (code & 0xffff))
        {
            out = entry;
            return true;
        }
    return false;
}

// Replaces the glyph map; the work is CScoreFonts's.
void CScore::SetFontMap (const std::vector<TFontMapEntry>& map) { CScoreFonts (*this).SetFontMap (map); }

// ---------------------------------------------------------------------------
// Hit tests of a page point: CScoreHitTest does the work.

// The staff, row, measure and position under a page point.
void CScore::HitTest (juce::Point<int> point, TScoreContext& record) { CScoreHitTest (*this).HitTest (point, record); }
// The page-level objects under a point.
int CScore::HitPageObjects (juce::Point<int> point, TScoreContext& record) { return CScoreHitTest (*this).HitPageObjects (point, record); }
// A measure element near the record's system.
int CScore::HitBars (juce::Point<int> point, TScoreContext& record, const CRect& clip)
{
    return CScoreHitTest (*this).HitBars (point, record, clip);
}

// A text row's baseline handle.
int CScore::HitBaselines (juce::Point<int> point, TScoreContext& record) { return CScoreHitTest (*this).HitBaselines (point, record); }
// The areas beside a staff.
int CScore::HitStaffArea (juce::Point<int> point, TScoreContext& record) { return CScoreHitTest (*this).HitStaffArea (point, record); }
// One staff of one measure repainted.
void CScore::RepaintStaffArea (int s, int m) { CScoreHitTest (*this).RepaintStaffArea (s, m); }

// ---------------------------------------------------------------------------
// Film hit points.

// See the header.
bool CScore::GetHitPointAt (int n, std::vector<std::uint8_t>& out) const
{
    if (n < 0 || n >= GetNumHitPoints())
        return false;
    out = m_markers[static_cast<std::size_t> (n)];
    return true;
}

// See the header.
std::vector<std::uint8_t> CScore::GetHitPoint (int n) const
{
    std::vector<std::uint8_t> record;
    GetHitPointAt (n, record);
    return record;
}

// The record's own bytes.
void CScore::AddHitPoint (const CBarItem& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (&record);
    m_markers.emplace_back (bytes, bytes + std::max (0, record.GetRecordSize()));
}

// See the header.
void CScore::SetHitPoint (int n, const CBarItem& record)
{
    if (n < 0 || n >= GetNumHitPoints())
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (&record);
    m_markers[static_cast<std::size_t> (n)].assign (bytes, bytes + std::max (0, record.GetRecordSize()));
}

// ---------------------------------------------------------------------------
// Part scores: the work is CScoreParts's.

// See CScoreParts.
int CScore::CountParts() const { return CScoreParts (const_cast<CScore&> (*this)).CountParts(); }
// See CScoreParts.
TPart* CScore::GetPart (int index) { return CScoreParts (*this).GetPart (index); }
// See CScoreParts.
TPart* CScore::FindPart() { return CScoreParts (*this).FindPart(); }
// See CScoreParts.
int CScore::PartForTrack (int track) { return CScoreParts (*this).PartForTrack (track); }
// See CScoreParts.
int CScore::FirstTrackIndex (const TPart& part) { return CScoreParts (*this).FirstTrackIndex (part); }
// See CScoreParts.
int CScore::GetPartTrack (CScore& score, int track) { return CScoreParts::GetPartTrack (score, track); }
// See CScoreParts.
int CScore::FindTrackById (int id) { return CScoreParts (*this).FindTrackById (id); }
// See CScoreParts.
CBarItem* CScore::FindMainItem (int track, int bar, const CBarItem& item) { return CScoreParts (*this).FindMainItem (track, bar, item); }
// See CScoreParts.
int CScore::CountPartTracks() { return CScoreParts::CountPartTracks(); }
// See CScoreParts.
void CScore::CopyPart (int index, TPart& out) { CScoreParts::CopyPart (index, out); }
// See CScoreParts.
void CScore::AddTrackPart (int track) { CScoreParts (*this).AddTrackPart (track); }
// See CScoreParts.
void CScore::RebuildParts() { CScoreParts (*this).RebuildParts(); }
// See CScoreParts.
void CScore::SortParts() { CScoreParts (*this).SortParts(); }
// See CScoreParts.
void CScore::InsertPart (const TPart& part, int index) { CScoreParts (*this).InsertPart (part, index); }
// See CScoreParts.
void CScore::PurgeMissingTracks() { CScoreParts (*this).PurgeMissingTracks(); }
// See CScoreParts.
void CScore::SwapPartList (CScore& score, std::unique_ptr<TPartList>& list) { CScoreParts::SwapPartList (score, list); }
// See CScoreParts.
void CScore::ShowPart (int index, bool moveCursor) { CScoreParts (*this).ShowPart (index, moveCursor); }
// See CScoreParts.
void CScore::ShowCurrentPart() { CScoreParts (*this).ShowCurrentPart(); }
// See CScoreParts.
void CScore::ClosePartViews() { CScoreParts (*this).ClosePartViews(); }
// See CScoreParts.
void CScore::DeletePartScore (CScore* score) { CScoreParts::DeletePartScore (score); }
// See CScoreParts.
void CScore::DeletePart (int index) { CScoreParts (*this).DeletePart (index); }
// See CScoreParts.
CItemAltered* CScore::SetBarMarker (int type, int index, std::uint64_t key, bool create) { return CScoreParts (*this).SetBarMarker (type, index, key, create); }
// See CScoreParts.
void CScore::SetPartItemOffset (int type, int index, int count, const std::int16_t* values, std::uint64_t key)
{
    CScoreParts (*this).SetPartItemOffset (type, index, count, values, key);
}

// See CScoreParts.
void CScore::StorePartAlteration (int type, int index, std::uint64_t key, const std::vector<int>& values)
{
    CScoreParts (*this).StorePartAlteration (type, index, key, values);
}

// See CScoreParts.
CLineBreak* CScore::SetBarBreak (int kind, int track, int bar, int count) { return CScoreParts (*this).SetBarBreak (kind, track, bar, count); }

// See CScoreParts.
void CScore::WriteActiveParts (juce::XmlElement& root) const { CScoreParts (const_cast<CScore&> (*this)).WriteActiveParts (root); }
// See CScoreParts.
void CScore::ReadActiveParts (const juce::XmlElement& root) { CScoreParts (*this).ReadActiveParts (root); }
// See CScoreParts.
void CScore::WriteParts (juce::XmlElement& element) const { CScoreParts (const_cast<CScore&> (*this)).WriteParts (element); }
// See CScoreParts.
void CScore::ReadParts (const juce::XmlElement& element) { CScoreParts (*this).ReadParts (element); }

// ---------------------------------------------------------------------------
// Older binary files (CScoreBinaryFinish) and multi-measure rest runs (CScoreMultiRests).

// The font pass of an older binary file.
void CScore::RemapBinaryFonts (std::span<const TFontStorage> fontTable) { CScoreBinaryFinish (*this).RemapFonts (fontTable); }

// The device pass of an older binary file.
void CScore::RebindBinaryDevices (const std::function<int (const juce::String&)>& findOutput)
{
    CScoreBinaryFinish (*this).RebindDevices (findOutput);
}

// The last repairs of an older binary file.
void CScore::FinishBinaryRead (const std::function<int (const juce::String&)>& findOutput)
{
    CScoreBinaryFinish (*this).Finish (findOutput);
}

// See CScoreMultiRests.
bool CScore::MakeMultiRests (int start, int count, int minRun, int maxRun, const CBarItem* rest)
{
    return CScoreMultiRests (*this).MakeMultiRests (start, count, minRun, maxRun, rest);
}

// See CScoreMultiRests.
bool CScore::MakeMultiRest (int first, int end, int minRun, const CBarItem* rest)
{
    return CScoreMultiRests (*this).MakeMultiRest (first, end, minRun, rest);
}

// ---------------------------------------------------------------------------
// Linear view (CScoreLinearView) and layout settings.

static_assert (sizeof (CScore::TLayoutBlock) == 20);

// Field by field; the spare bytes are 0.
void CScore::GetLayoutSettings (TLayoutBlock& out) const
{
    const TLayout& l = m_layout;
    out = { static_cast<std::uint8_t> (l.multiRests), static_cast<std::uint8_t> (l.showMRRange),
            static_cast<std::uint8_t> (l.showMRBelow), 0, l.minMulti, l.maxMulti,
            static_cast<std::uint8_t> (l.barsPerSystem), static_cast<std::uint8_t> (l.barsEvenly),
            l.lowerBarCount, l.barCount, static_cast<std::uint8_t> (l.systemsPerPage), 0,
            l.minSystemsPerPage, l.maxSystemsPerPage };
}

// Field by field.
void CScore::SetLayoutSettings (const TLayoutBlock& block)
{
    TLayout& l = m_layout;
    l.multiRests = block.multiRests != 0;
    l.showMRRange = block.showMRRange != 0;
    l.showMRBelow = block.showMRBelow != 0;
    l.minMulti = block.minMulti;
    l.maxMulti = block.maxMulti;
    l.barsPerSystem = block.barsPerSystem != 0;
    l.barsEvenly = block.barsEvenly != 0;
    l.lowerBarCount = block.lowerBarCount;
    l.barCount = block.barCount;
    l.systemsPerPage = block.systemsPerPage != 0;
    l.minSystemsPerPage = block.minSystemsPerPage;
    l.maxSystemsPerPage = block.maxSystemsPerPage;
}

// The linear view's paper width; the work is CScoreLinearView's.
int CScore::LinearWidth() { return CScoreLinearView (*this).LinearWidth(); }
// See CScoreLinearView.
bool CScore::SetLinearView (bool on, bool redraw) { return CScoreLinearView (*this).SetLinearView (on, redraw); }
// See CScoreLinearView.
void CScore::PrepareLinearView() { CScoreLinearView (*this).PrepareLinearView(); }
// The own page and system from the first ones; the work is CScoreLinearView's.
void CScore::SyncEmbeddedPage() { CScoreLinearView (*this).SyncEmbeddedPage(); }

// ---------------------------------------------------------------------------
// The tracks' sound: CScoreChannels does the work.

// Each track's insert and voice devices; the work is CScoreChannels's.
void CScore::CreateTrackInstances (bool resetDevices) { CScoreChannels (*this).CreateTrackInstances (resetDevices); }
// The play flags from mute and solo; the work is CScoreChannels's.
void CScore::UpdateTrackFlags() { CScoreChannels (*this).UpdateTrackFlags(); }
// A voice's sound to the voices sharing its device and channel; the work is CScoreChannels's.
void CScore::SyncChannelSettings (int track, int voice) { CScoreChannels (*this).SyncChannelSettings (track, voice); }
// The voice's set channel settings to the voices sharing its device and channel.
void CScore::SyncSharedChannel (int track, int voice) { CScoreChannels (*this).SyncSharedChannel (track, voice); }
// The free channels of a device.
int CScore::GetTrackSetFlags (int& device, std::uint8_t flags[16]) { return CScoreChannels (*this).GetTrackSetFlags (device, flags); }
// An audio-node device resolved to its track's device.
int CScore::TrackIdToIndex (int device) { return CScoreChannels (*this).TrackIdToIndex (device); }

// ---------------------------------------------------------------------------
// Document-wide edits: CScoreDocumentEdits does the work; what rewrites
// notes goes through gDocumentEditLinks.

// Appends an open score as the undoable "Append Score".
bool CScore::AppendScore (int sourceIndex, int firstTrack, int afterBar)
{
    return CScoreDocumentEdits (*this).AppendScore (sourceIndex, firstTrack, afterBar);
}

// Empties the measures from one on.
void CScore::ClearBars (int firstTrack, int firstBar) { CScoreDocumentEdits (*this).ClearBars (firstTrack, firstBar); }

// The track's defaults onto its items, through the items' module; nothing
// is applied without it.
bool CScore::ChangeInstrument (int track, bool ask, CScoreTask* task)
{
    if (gDocumentEditLinks.changeInstrument == nullptr)
        return false;
    return gDocumentEditLinks.changeInstrument (*this, track, ask, task);
}

// Written or concert pitch for one track, through the notation modules.
void CScore::SetTrackNotation (int track, bool transposed)
{
    if (gDocumentEditLinks.setTrackNotation != nullptr)
        gDocumentEditLinks.setTrackNotation (*this, track, transposed);
}

// Flips the score's transposed display.
void CScore::ToggleTransposed()
{
    CScoreDocumentEdits (*this).ToggleTransposed();
}

// An ottava built through the items' module; null without it.
CBarItem* CScore::AddOttava (int startBar, int startSlot, int endBar, int endSlot, int track, int value, int kind,
                             int flags, int staff)
{
    if (gDocumentEditLinks.addOttava == nullptr)
        return nullptr;
    return gDocumentEditLinks.addOttava (*this, startBar, startSlot, endBar, endSlot, track, value, kind, flags, staff);
}

// A staff of a track taken out of its items, through the notation modules.
void CScore::RemoveStaffItems (int track, int staff)
{
    if (gDocumentEditLinks.removeStaffItems != nullptr)
        gDocumentEditLinks.removeStaffItems (*this, track, staff);
}

// Endings and jump texts lined up, through the items' module.
void CScore::AlignJumpMarks()
{
    if (gDocumentEditLinks.alignJumpMarks != nullptr)
        gDocumentEditLinks.alignJumpMarks (*this);
}

// A bracket slot removed from a staff and its span.
void CScore::SetBracketSpan (int slot, int staff) { CScoreDocumentEdits (*this).SetBracketSpan (slot, staff); }
// A title page inserted.
bool CScore::InsertTitlePage (int page, bool after) { return CScoreDocumentEdits (*this).InsertTitlePage (page, after); }

// Systems and pages again, around the linear view.
void CScore::Relayout()
{
    CScoreDocumentEdits (*this).Relayout();
}

// Systems and pages again.
void CScore::RelayoutPages()
{
    CScoreDocumentEdits (*this).RelayoutPages();
}

// Systems again, the pages kept.
void CScore::RelayoutNoPaginate()
{
    CScoreDocumentEdits (*this).RelayoutNoPaginate();
}

// Every system's name column and widths.
void CScore::RespaceLines()
{
    CScoreDocumentEdits (*this).RespaceLines();
}

// The measures' spacing attributes and the re-flow.
bool CScore::UpdateBarAttributes()
{
    return CScoreDocumentEdits (*this).UpdateBarAttributes();
}

// Beat charts and natural widths again.
void CScore::RebuildBeatCharts()
{
    CScoreDocumentEdits (*this).RebuildBeatCharts();
}

// The group abbreviations on every system or not; the systems follow.
void CScore::SetShowGroupAbbr (bool on)
{
    m_settings.showGroupAbbr = on;
    RespaceLines();
}

// Track names right-justified or not; the systems follow.
void CScore::SetRightJustifyTrackNames (bool on)
{
    m_settings.rightJustifyTrackNames = on;
    RespaceLines();
}

// Group names shown or not; the systems follow.
void CScore::SetShowGroupNames (bool on)
{
    m_settings.showGroupNames = on;
    RespaceLines();
}

// One measure respaced.
bool CScore::RespaceBar (int bar) { return CScoreDocumentEdits (*this).RespaceBar (bar); }
// The beat-chart display of one or every measure.
void CScore::ToggleBeatChartDisplay (bool allBars) { CScoreDocumentEdits (*this).ToggleBeatChartDisplay (allBars); }

// ---------------------------------------------------------------------------
// Print settings, the voice filter and the selection.

// The printer record of the score, or of a part score's record.
void CScore::GetPrintSettings (TPrinter& out)
{
    if (! IsPartScore())
    {
        out = m_printer;
        return;
    }
    if (const TPart* part = FindPart(); part != nullptr)
    {
        out.duplex = part->duplex;
        out.sizeIndex = part->sizeIndex;
        out.scale = part->scale;
        out.source = part->source;
        out.name = part->GetPrinterName();
    }
}

// Into the printer record of the score, or of a part score's record.
void CScore::SetPrintSettings (const TPrinter& printer)
{
    if (! IsPartScore())
    {
        m_printer = printer;
        return;
    }
    if (TPart* part = FindPart(); part != nullptr)
    {
        part->duplex = printer.duplex;
        part->sizeIndex = printer.sizeIndex;
        part->scale = printer.scale;
        part->source = printer.source;
        part->SetPrinterName (printer.name);
    }
}

// "All voices" or the current voice.
bool CScore::VoiceMatches (int voice) const
{
    return m_context.m_flags[TScoreContext::FLAG_ALL_VOICES] != 0 || voice == m_context.m_voice;
}

// A live item of a matching voice.
bool CScore::PassesVoiceFilter (const CBarItem& item) const
{
    return ! item.IsDeleted() && VoiceMatches (item.GetVoice());
}

// A page item into the selection.
void CScore::SelectPageItem (CBarItem& item, int part, CTrkBar& trkBar)
{
    if (gSelectionLinks.selectItem != nullptr)
        gSelectionLinks.selectItem (*this, item, part, trkBar);
}

// Nothing selected any more, when there is a selection.
void CScore::DeselectItems()
{
    if (m_pSelect != nullptr && gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
}

// ---------------------------------------------------------------------------
// Activation and the chain: CScoreNavigation does the work.

// The score made the active one.
void CScore::Activate()
{
    CScoreNavigation (*this).Activate();
}

// The chain at a track and measure.
void CScore::LinkChainAt (int track, int measure) { CScoreNavigation (*this).LinkChainAt (track, measure); }

// The measures recomputed, the chain kept.
void CScore::RecalcBarsKeepChain()
{
    CScoreNavigation (*this).RecalcBarsKeepChain();
}

// The score's size estimate.
std::int64_t CScore::GetMemorySize()
{
    return CScoreNavigation (*this).GetMemorySize();
}

// The play position in beats.
void CScore::SplitBeats (TBeatPosition& position) { CScoreNavigation (*this).SplitBeats (position); }

// The cursor stepped to a neighbouring note, rest or head part.
CBarItem* CScore::StepCursor (int direction, bool atCursor, bool select)
{
    return CScoreNavigation (*this).StepCursor (direction, atCursor, select);
}

// The tool panel's layout kept with the score.
void CScore::SaveToolPanel()
{
    CScoreNavigation (*this).SaveToolPanel();
}
