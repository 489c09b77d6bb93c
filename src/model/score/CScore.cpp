#include "model/score/CScore.h"

#include "model/items/AlertLinks.h"
#include "model/items/CurrentChain.h"
#include "model/items/CTrackNames.h"
#include "notation/CTrkBarKeys.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TPlayback.h"
#include "model/score/ScoreLinks.h"
#include "model/score/TTempoMap.h"
#include "notation/CKeySig.h"
#include "notation/CRawHead.h"
#include "notation/PitchSpelling.h"
#include "notation/TNoteMark.h"
#include "notation/PitchTables.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/TFontMapEntry.h"
#include "model/score/CScoreTask.h"
#include "model/items/TError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
    for (TFontSet& set : m_fontSets)
        set.SetDefaults (gTextFont);
    for (int block = 0; block < NUM_TITLE_BLOCKS; ++block)
        for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
            m_titles[block].m_fonts[line] = m_fontSets[0].m_fonts[TFontSet::TITLE + block * TTextBlock::NUM_LINES + line];
    m_titles[1].m_position = 1200;
    m_titles[2].m_position = 1200;
    for (int i = 0; i < 2; ++i)
    {
        m_headers[i].m_font = gTextFont;
        m_footers[i].m_font = gTextFont;
    }

    gTrackColorCount = 0;
    m_pTracks = std::make_unique<CArray<CTrack>>();
    m_pPages = std::make_unique<CPageArray>();
    m_pBars = std::make_unique<CArray<CBar>>();
    m_pLines = std::make_unique<CLineArray>();
    m_pPageItems = std::make_unique<CPageItemArray>();
}

// Both release steps; a score that is current stops being so, and the
// program's glyph map, which points into the current score, is emptied.
// Destroying any other score (a preview, a part) leaves the open one alone.
CScore::~CScore()
{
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
    gSystemChainHook = &CScore::LinkSystemChain;
}

// Deletes the tasks, the containers and the own system's staves.
void CScore::Destroy()
{
    ClearUndoList();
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
    m_file = juce::File();
    m_undoList.clear();
    m_undoList.shrink_to_fit();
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

// Makes the position current and refreshes what depends on it.
double CScore::SetCurPosition (int track, int staff, int measure, int clock)
{
    TScoreContext& c = m_context;
    if (IsEmpty())
    {
        c.m_system = 0;
        c.m_measure = 0;
        c.m_track = 0;
        return 0.0;
    }
    if (track == -1)
        track = c.m_track;
    if (measure == -1)
        measure = c.m_measure;
    if (staff != -1)
        c.m_staff = staff;

    track = std::clamp (track, 0, GetNumTracks() - 1);
    if (IsTrackHidden (track))
    {
        int shown = -1;
        for (int i = 0; i < GetNumTracks() && shown < 0; ++i)
            if (! IsTrackHidden (i))
                shown = i;
        if (shown >= 0)
            track = shown;
        else
        {
            // Every track is hidden: the asked one is shown again. This
            // changes the document, so the score counts as changed.
            GetTrack (track)->m_viewFlags &= static_cast<std::uint8_t> (~CTrack::HIDDEN);
            m_bModified = true;
        }
    }
    CTrack* current = GetTrack (track);

    measure = std::clamp (measure, 0, GetNumBars() - 1);
    c.m_measure = measure;
    c.m_track = track;
    CTrackNames::GetVoiceNameRefreshed (*current, std::max (0, c.m_voice));

    // The system and page follow the measure's (in the linear view the
    // score's own system and page stand for every index).
    const CBar* bar = GetBar (measure);
    const CLine* line = m_bLinearView ? nullptr : bar->GetLine();
    if (line != nullptr)
    {
        c.m_system = bar->m_lineIndex;
        const int page = line->m_pageNumber == -1 ? c.m_page : line->m_pageNumber;
        if (GetPage (page) != nullptr)
            c.m_page = page;
    }
    if (clock != -1)
        c.m_clock = clock;

    // The output that step entry and MIDI thru play to. Plug-in devices are
    // numbered by their engine instance, which no engine gives here: none.
    const TTrackVoice& voice0 = current->m_voices[0];
    const int v = c.m_voice > 0 && c.m_voice < CTrack::NUM_VOICES ? c.m_voice : 0;
    gCurrentOutput.deviceId = voice0.deviceId >= 2000 ? -1 : voice0.deviceId;
    gCurrentOutput.port = current->m_voices[v].port;
    gCurrentOutput.channel = current->m_voices[v].channel;
    gCurrentOutput.patchId = current->m_voices[v].patchId;

    double time = GetClockTime (measure, static_cast<int> (c.m_clock)) - m_settings.videoAtTime;
    if (time < 0.0)
        time = 0.0;
    gCurrentTime = time / 1000.0;
    return time;
}

// The clock and its horizontal position, then the position.
void CScore::SetCurClock (int measure, int clock)
{
    if (measure == -1)
        measure = m_context.m_measure;
    m_context.m_clock = clock;
    if (CBar* bar = GetBar (measure))
        m_context.m_hPos = bar->ClockToPos (clock, false);
    SetCurPosition (-1, -1, measure, -1);
}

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

// The measure's start time, then each tempo mark before the clock changes
// the tempo from its own clock on.
double CScore::GetClockTime (int measure, int clock)
{
    CBar* bar = GetBar (measure);
    if (bar == nullptr)
        return 0.0;
    double time = bar->m_smpteTime;
    int tempo = TempoToQuarterBpm (bar->m_tempo, bar->m_tempoNoteHead, bar->m_tempoNoteDot != 0);
    int changeClock = 0;
    CBarItem* cursor = nullptr;
    while (bar->FindItemAt (cursor, TEMPO_OBJ))
    {
        const int itemClock = cursor->GetClock();
        if (itemClock >= clock)
            continue;
        time += static_cast<double> (itemClock - changeClock) * 12500.0 / tempo;
        changeClock = itemClock;
        const int flags = cursor->GetRecordByte (TempoField::FLAGS);
        tempo = TempoToQuarterBpm (static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE)),
                              flags >> 4, (flags & 0x04) != 0);
    }
    return time + static_cast<double> (clock - changeClock) * 12500.0 / tempo;
}

// Finds the last measure that starts at or before the time, then the first
// clock of it whose time is not before the time, rounding onto beats.
void CScore::SetPlayPos (double time, TScoreContext& target)
{
    time += m_settings.videoAtTime;
    const int count = GetNumBars();
    if (count == 0)
        return;
    int m = 0;
    int clock = 0;
    if (time > GetBar (0)->m_smpteTime)
    {
        m = count - 1;
        for (int i = 1; i < count; ++i)
            if (GetBar (i)->m_smpteTime > time)
            {
                m = i - 1;
                break;
            }
        CBar* bar = GetBar (m);
        const int length = std::max (1, bar->GetLength());
        const int beat = std::max (1, static_cast<int> (bar->m_meter.m_beatClocks));
        int k = 0;
        double at = GetClockTime (m, 0);
        while (at < time && k < length - 1)
            at = GetClockTime (m, ++k);
        if (at < time)
            clock = length - 1;         // no clock of the measure reaches the time
        else
        {
            clock = k;
            if (time < at && k % beat == 1)
                clock = k - 1;
            if (k % beat == beat - 1)
            {
                ++clock;
                if (m < count - 1 && clock == length)
                {
                    ++m;
                    clock = 0;
                }
            }
        }
    }
    target.m_measure = m;
    target.m_clock = clock;
}

// Fills the chain view from the score's zoom and colour setting and the
// page's margins.
void CScore::FillChainView (const CPage* page) const
{
    gChainView.zoom = GetZoom();
    gChainView.showVoiceColors = m_settings.showVoiceColors;
    gChainView.topMargin = GetTopMargin();
    gChainView.leftTextEdge = page != nullptr ? page->GetLeftEdge() : GetLeftMargin();
}

// ---------------------------------------------------------------------------
// Undo list.

// The task at a position of the list, or null.
CScoreTask* CScore::GetUndoTask (int index) const
{
    if (index < 0 || index >= GetNumUndoTasks())
        return nullptr;
    return m_undoList[static_cast<std::size_t> (index)].get();
}

// Destroys and removes one task.
void CScore::RemoveTask (std::size_t index)
{
    if (m_pLastTask == m_undoList[index].get())
        m_pLastTask = nullptr;
    m_undoList.erase (m_undoList.begin() + static_cast<std::ptrdiff_t> (index));
}

// Runs a task and files it. A task that throws is undone through its
// snapshots (only when it saved any: a task that failed before saving has
// nothing to swap back), destroyed, and the failure is told to the user:
// "Memory Error!" when memory ran out. The list is left as it was.
void CScore::DoTask (CScoreTask* task)
{
    if (task == nullptr)
        return;
    std::unique_ptr<CScoreTask> owned (task);
    try
    {
        if (! owned->PrepareTask())
            return;
        owned->DoIt();
        owned->FinishTask();
        if (owned->IsChanged() && owned->IsSaved())
            FileTask (owned);
        return;
    }
    catch (const TError& error)
    {
        if (owned->IsSaved())
            owned->SwapUndoState();
        if (error.m_code == ERROR_OUT_OF_MEMORY)
            ShowAlert ("Memory Error!");
        else
            juce::Logger::writeToLog ("Edit task \"" + owned->GetName() + "\" failed with error "
                                      + juce::String (error.m_code));
    }
    catch (const std::bad_alloc&)
    {
        if (owned->IsSaved())
            owned->SwapUndoState();
        ShowAlert ("Memory Error!");
    }
    catch (const std::exception& exception)
    {
        if (owned->IsSaved())
            owned->SwapUndoState();
        juce::Logger::writeToLog ("Edit task \"" + owned->GetName() + "\" failed: " + exception.what());
    }
}

// Drops the redo tail, makes room at the 1000-task bound, appends the task
// and marks the score changed.
void CScore::AddUndoTask (CScoreTask* task)
{
    if (task == nullptr)
        return;
    std::unique_ptr<CScoreTask> owned (task);
    FileTask (owned);
}

// Drops the redo tail, makes room at the bound, inserts the task.
void CScore::FileTask (std::unique_ptr<CScoreTask>& owned)
{
    CScoreTask* task = owned.get();
    m_undoList.reserve (m_undoList.size() + 1);
    while (GetNumUndoTasks() > m_undoIndex)
        RemoveTask (m_undoList.size() - 1);
    if (m_undoIndex >= MAX_UNDO_TASKS)
    {
        for (int i = 0; i < UNDO_DROP_COUNT; ++i)
            RemoveTask (0);
        m_undoIndex = GetNumUndoTasks();
    }
    m_undoList.insert (m_undoList.begin() + m_undoIndex, std::move (owned));
    ++m_undoIndex;
    m_pLastTask = task;
    m_bModified = true;
    m_bAutoSaveDirty = true;
}

// Removes the newest task, done or undone.
void CScore::DropLastTask()
{
    if (m_undoList.empty())
        return;
    std::unique_ptr<CScoreTask> last = std::move (m_undoList.back());
    m_undoList.pop_back();
    m_undoIndex = GetNumUndoTasks();
    if (m_pLastTask == last.get())
        m_pLastTask = nullptr;
}

// Destroys every task, oldest first.
void CScore::ClearUndoList()
{
    for (auto& task : m_undoList)
        task.reset();
    m_undoList.clear();
    m_undoIndex = 0;
    m_pLastTask = nullptr;
}

// Swaps the newest done task back and repaints what it touched.
bool CScore::Undo()
{
    if (m_undoIndex <= 0)
        return false;
    --m_undoIndex;
    CScoreTask* task = m_undoList[static_cast<std::size_t> (m_undoIndex)].get();
    task->SwapUndoState();
    task->FinishTask();
    return true;
}

// Swaps the first undone task in again and repaints what it touched.
bool CScore::Redo()
{
    if (m_undoIndex >= GetNumUndoTasks())
        return false;
    CScoreTask* task = m_undoList[static_cast<std::size_t> (m_undoIndex)].get();
    ++m_undoIndex;
    task->SwapUndoState();
    task->FinishTask();
    return true;
}

// "Undo", a space and the name of the newest done task.
juce::String CScore::GetUndoText() const
{
    juce::String text = TRANS ("Undo");
    if (m_undoIndex > 0)
        text << " " << GetUndoTask (m_undoIndex - 1)->GetName();
    return text;
}

// "Redo", a space and the name of the first undone task.
juce::String CScore::GetRedoText() const
{
    juce::String text = TRANS ("Redo");
    if (m_undoIndex < GetNumUndoTasks())
        text << " " << GetUndoTask (m_undoIndex)->GetName();
    return text;
}

// ---------------------------------------------------------------------------
// Units.

// Item units to view units, truncated.
int CScore::ToView (int length) const
{
    if (gPrinting)
        return length * 4;
    return static_cast<int> (static_cast<float> (GetZoom() + 25) * static_cast<float> (length) / 100.0f);
}

// Item units to view units.
float CScore::ToViewF (float length) const
{
    if (gPrinting)
        return length * 4.0f;
    return static_cast<float> (GetZoom() + 25) * length / 100.0f;
}

// Score units to view units.
float CScore::ScoreToViewF (float length) const
{
    if (gPrinting)
        return length * 4.0f * 0.0625f;
    return static_cast<float> (GetZoom() + 25) * length / 1600.0f;
}

// View units to item units, truncated.
int CScore::FromView (int length) const
{
    if (gPrinting)
        return length / 4;
    return static_cast<int> (static_cast<float> (length) * 100.0f / static_cast<float> (GetZoom() + 25));
}

// View units to item units at the zoom of the chain score (zoom 75 without one).
float CScore::FromViewF (float length)
{
    if (gPrinting)
        return length * 0.25f;
    const int zoom = gChainScore != nullptr ? gChainScore->GetZoom() : 75;
    return length * 100.0f / static_cast<float> (zoom + 25);
}

// Each value by ToView at gScore's zoom (zoom 75 without a score).
CRect CScore::RectToView (const CRect& rect)
{
    const auto convert = [] (int v) {
        if (gScore != nullptr)
            return gScore->ToView (v);
        return gPrinting ? v * 4 : v;
    };
    return { convert (rect.m_x), convert (rect.m_y), convert (rect.m_width), convert (rect.m_height) };
}

// Each value by FromView at gScore's zoom (zoom 75 without a score).
CRect CScore::RectFromView (const CRect& rect)
{
    const auto convert = [] (int v) {
        if (gScore != nullptr)
            return gScore->FromView (v);
        return gPrinting ? v / 4 : v;
    };
    return { convert (rect.m_x), convert (rect.m_y), convert (rect.m_width), convert (rect.m_height) };
}

// (length × 100 + scale / 2 − 1) / scale in 64 bits: to nearest, halves down.
int CScore::ScaleToPage (int length) const
{
    const std::int64_t scale = m_pageScale > 0 ? m_pageScale : 100;
    return static_cast<int> ((static_cast<std::int64_t> (length) * 100 + scale / 2 - 1) / scale);
}

// length × 100 / scale.
float CScore::ScaleToPageF (float length) const
{
    const int scale = m_pageScale > 0 ? m_pageScale : 100;
    return length * 100.0f / static_cast<float> (scale);
}

// ---------------------------------------------------------------------------
// Margins.

// Score units at the zoom (or the printer), then at the page scale, truncated.
int CScore::MarginToView (int margin) const
{
    const float v = gPrinting ? static_cast<float> (margin) * 4.0f * 0.0625f
                              : static_cast<float> (GetZoom() + 25) * static_cast<float> (margin) / 1600.0f;
    const int scale = m_pageScale > 0 ? m_pageScale : 100;
    return static_cast<int> (v * 100.0f / static_cast<float> (scale));
}

// The top margin in view units.
int CScore::GetTopMargin() const { return MarginToView (m_paper.topMargin); }
// The left margin in view units.
int CScore::GetLeftMargin() const { return MarginToView (m_paper.leftMargin); }
// The bottom margin in view units.
int CScore::GetBottomMargin() const { return MarginToView (m_paper.bottomMargin); }
// The right margin in view units.
int CScore::GetRightMargin() const { return MarginToView (m_paper.rightMargin); }

// The stored top margin, or at the page scale.
int CScore::GetTopMarginScaled (bool raw) const { return raw ? m_paper.topMargin : ScaleToPage (m_paper.topMargin); }
// The stored left margin, or at the page scale.
int CScore::GetLeftMarginScaled (bool raw) const { return raw ? m_paper.leftMargin : ScaleToPage (m_paper.leftMargin); }
// The stored bottom margin, or at the page scale.
int CScore::GetBottomMarginScaled (bool raw) const { return raw ? m_paper.bottomMargin : ScaleToPage (m_paper.bottomMargin); }
// The stored right margin, or at the page scale.
int CScore::GetRightMarginScaled (bool raw) const { return raw ? m_paper.rightMargin : ScaleToPage (m_paper.rightMargin); }

// The margin on the page's left side.
int CScore::GetPageLeftMargin (int page) const
{
    const bool mirrored = m_paper.marginType == 1 && (page & 1) != 0;
    return mirrored ? GetRightMargin() : GetLeftMargin();
}

// The page width less the margin on the page's right side.
int CScore::GetPageRightEdge (int page) const
{
    const bool mirrored = m_paper.marginType == 1 && (page & 1) != 0;
    return GetPageWidth() - (mirrored ? GetLeftMargin() : GetRightMargin());
}

// The text area's width in view units.
int CScore::GetTextWidthView() const
{
    return GetPageWidth() - GetLeftMargin() - GetRightMargin();
}

// The text area's height in view units.
int CScore::GetTextHeightView() const
{
    return GetPageHeight() - GetTopMargin() - GetBottomMargin();
}

// The bottom of the text area in view units.
int CScore::GetBottomEdgeView() const
{
    return GetPageHeight() - GetBottomMargin();
}

// ---------------------------------------------------------------------------
// Paper.

// The paper's width as it lies (its height in landscape).
int CScore::GetOrientedWidth() const
{
    return m_settings.landScape ? m_paper.height : m_paper.width;
}

// The paper's height as it lies (its width in landscape).
int CScore::GetOrientedHeight() const
{
    return m_settings.landScape ? m_paper.width : m_paper.height;
}

// The paper width, raw or at the page scale; the linear width in the linear view.
int CScore::GetPaperWidth (bool raw) const
{
    if (m_bLinearView)
        return m_linearWidth;
    const int w = GetOrientedWidth();
    return raw ? w : ScaleToPage (w);
}

// The paper height, raw or at the page scale. In the linear view the bottom
// of the own system's last shown staff plus 2400 (the drawing chain is kept).
int CScore::GetPaperHeight (bool raw) const
{
    if (m_bLinearView)
    {
        const CStaff* staff = m_line.GetStaff (CLine::LAST_SHOWN_STAFF);
        return (staff != nullptr ? static_cast<int> (staff->GetBottomPageY()) : 0) + 2400;
    }
    const int h = GetOrientedHeight();
    return raw ? h : ScaleToPage (h);
}

// The page width in view units, always at the page zoom.
int CScore::GetPageWidth() const
{
    if (m_bLinearView)
        return m_linearWidth;
    const int w = ScaleToPage (GetOrientedWidth());
    if (gPrinting)
        return static_cast<int> (static_cast<float> (w) * 4.0f * 0.0625f);
    return static_cast<int> (static_cast<float> (m_zoom + 25) * static_cast<float> (w) / 1600.0f);
}

// The page height in view units.
int CScore::GetPageHeight() const
{
    const int h = GetPaperHeight (false);
    if (gPrinting)
        return static_cast<int> (static_cast<float> (h) * 4.0f * 0.0625f);
    return static_cast<int> (static_cast<float> (GetZoom() + 25) * static_cast<float> (h) / 1600.0f);
}

// The text width: raw score units, or with each length rounded at the page scale.
int CScore::GetTextWidth (bool raw) const
{
    if (m_bLinearView)
        return m_linearWidth;
    if (raw)
        return GetOrientedWidth() - m_paper.rightMargin - m_paper.leftMargin;
    return ScaleToPage (GetOrientedWidth()) - ScaleToPage (m_paper.rightMargin) - ScaleToPage (m_paper.leftMargin);
}

// The text height: raw score units, or at the page scale.
int CScore::GetTextHeight (bool raw) const
{
    if (m_bLinearView)
        return GetPaperHeight (raw);
    if (raw)
        return GetOrientedHeight() - m_paper.bottomMargin - m_paper.topMargin;
    return GetPaperHeight (false) - ScaleToPage (m_paper.bottomMargin) - ScaleToPage (m_paper.topMargin);
}

// ---------------------------------------------------------------------------
// Settings.

// Stores the orientation when it changes. The re-layout belongs to the
// re-flow of the score, which lays the pages out again when asked.
void CScore::SetLandscape (bool landscape, bool relayout)
{
    juce::ignoreUnused (relayout);
    if (m_settings.landScape != landscape)
        m_settings.landScape = landscape;
}

// Stores the page scale when it changes (kept at least 1 percent).
void CScore::SetPageScale (int percent, bool relayout)
{
    juce::ignoreUnused (relayout);
    percent = std::max (1, percent);
    if (m_pageScale != percent)
        m_pageScale = static_cast<std::int16_t> (percent);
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
// Relinking, bar state and timing.

namespace
{
    // Fields of the jump items (kinds 0-10) and of their endings.
    constexpr int JUMP_KIND_BYTE = 20;
    constexpr int JUMP_NUM_ENDINGS_BYTE = 21;
    constexpr int JUMP_PASS_COUNTER_BYTE = 22;
    constexpr int JUMP_BAR_FIELD = 26;        // int16: the target, or an ending's span in measures

    constexpr int JUMP_SEGNO = 0;
    constexpr int JUMP_CODA = 1;
    constexpr int JUMP_TO_CODA = 2;
    constexpr int JUMP_DS_AL_CODA = 3;
    constexpr int JUMP_DS_AL_FINE = 4;
    constexpr int JUMP_DC_AL_CODA = 5;
    constexpr int JUMP_DC_AL_FINE = 6;
    constexpr int JUMP_REPEAT = 8;
    constexpr int JUMP_ENDING_1 = 9;
    constexpr int JUMP_ENDING_2 = 10;

    // Segno and "To Coda" stacks hold this many entries; later pushes are ignored.
    constexpr std::size_t MAX_JUMP_STACK = 16;

    // The fermata and pause marks of notes and rests.
    constexpr int MARK_FERMATA = 39;
    constexpr int MARK_FERMATA_2 = 40;
    // The playback flag that asks for a pause.
    constexpr std::uint8_t PLAYBACK_PAUSE = 0x20;

    // The music-font symbols that hold the music: fermata above and below,
    // breath mark (comma) and caesura.
    constexpr int PAUSE_SYMBOLS[] = { 0xE4C0, 0xE4C1, 0xE4CE, 0xE4D1 };

    // The pause a symbol asks of playback, tenths of a second (0 none): a
    // fermata, breath mark or caesura that is not muted and whose playback
    // asks for a pause. Read by field position, within the record's length.
    int GetSymbolPause (const CBarItem& symbol)
    {
        if (symbol.IsMuted() || symbol.m_length < SymbolField::PLAYBACK + static_cast<int> (sizeof (TPlayback)))
            return 0;
        const int code = static_cast<std::uint16_t> (symbol.GetRecordInt16 (SymbolField::DATA));
        if (std::find (std::begin (PAUSE_SYMBOLS), std::end (PAUSE_SYMBOLS), code) == std::end (PAUSE_SYMBOLS))
            return 0;
        TPlayback playback;
        std::memcpy (&playback, reinterpret_cast<const std::uint8_t*> (&symbol) + SymbolField::PLAYBACK, sizeof (playback));
        return (playback.m_flags & PLAYBACK_PAUSE) != 0 ? playback.m_pauseValue : 0;
    }

    // Left barline kinds that start a repeat; right kinds that end one.
    bool IsRepeatStart (int leftType) { return leftType == 2 || leftType == 9; }
    bool IsRepeatEnd (int rightType) { return rightType == 3 || rightType == 10; }

    // Pushes onto a bounded stack; entries past the bound are dropped.
    template <typename T>
    void PushBounded (std::vector<T>& stack, T value)
    {
        if (stack.size() < MAX_JUMP_STACK)
            stack.push_back (value);
    }

    // The track's staff switches (CTrack::GetStaffFlag).
    constexpr int TRACK_DRAW_BARLINE = 0;
    constexpr int TRACK_DRAW_CLEFS = 1;
    constexpr int TRACK_DRAW_KEY_SIGS = 3;
    constexpr int TRACK_DRAW_METERS = 4;
    constexpr int TRACK_SHOWS_SINGLE_CLEFS = 7;   // hideSingleClefs off
    constexpr int TRACK_SHOWS_KEY_SIGS = 8;       // hideKeySigs off
}

// The carried state of one track through the measures.
struct CScore::TTrackState
{
    int clefs[8] = {};
    int key = 0;
    bool atonal = false;
};

// Numbers and links every element; the measures run their clocks and counts.
void CScore::RelinkAll (bool extend)
{
    const int numTracks = GetNumTracks();
    const int numBars = GetNumBars();
    for (int t = 0; t < numTracks; ++t)
    {
        CTrack& track = (*m_pTracks)[t];
        track.m_number = static_cast<std::int16_t> (t);
        track.m_pScore = this;
        const int count = track.GetNumTrkBars();
        for (int b = 0; b < count; ++b)
        {
            CTrkBar& trkBar = track.m_trkBars[b];
            trkBar.m_number = static_cast<std::int16_t> (b);
            trkBar.m_track = t;
            trkBar.m_pScore = this;
            trkBar.SetLastElement (b == count - 1);
        }
    }

    const int numLines = m_pLines != nullptr ? m_pLines->GetCount() : 0;
    const int numPages = m_pPages != nullptr ? m_pPages->GetCount() : 0;
    int line = 0;
    int bar = 0;
    std::int64_t clock = 0;
    int counted = 0;
    int multiRunEnd = -1;
    int latestNumberBar = -1;
    int endingBar = -1;
    int endingLast = -1;

    for (int p = 0; p < numPages; ++p)
    {
        CPage& page = (*m_pPages)[p];
        page.m_number = static_cast<std::int16_t> (p);
        page.m_topLine = static_cast<std::int16_t> (line);
        page.m_pScore = this;
        page.SetLastElement (p == numPages - 1);
        if (line >= numLines)
            page.m_numLines = 0;
        if (page.m_barsPerLine == 0)
        {
            page.m_barsPerLine = m_engraver.barsPerLine;
            page.m_linesPerPage = m_engraver.linesPerPage;
        }
        const int onPage = std::min<int> (page.m_numLines, numLines - line);
        for (int i = 0; i < onPage; ++i, ++line)
        {
            CLine& system = (*m_pLines)[line];
            system.m_number = static_cast<std::int16_t> (line);
            system.m_pageNumber = p;
            system.m_firstBar = bar;
            system.m_firstOnPage = i == 0 ? 1 : 0;
            system.m_lastOnPage = i == onPage - 1 ? 1 : 0;
            system.SetLastElement (line == numLines - 1);
            system.m_pScore = this;
            system.m_numPhysicalBars = 0;
            if (bar >= numBars)
                system.m_numBars = 0;
            for (int j = 0; j < system.m_numBars && bar < numBars; ++j, ++bar)
            {
                CBar& measure = (*m_pBars)[bar];
                measure.m_number = static_cast<std::int16_t> (bar);
                measure.m_lineIndex = line;
                measure.m_pScore = this;
                measure.m_scoreTime = static_cast<std::int32_t> (clock);
                measure.m_actualNumber = static_cast<std::int16_t> (counted);
                measure.m_underEndingBar = -1;
                measure.SetLastElement (bar == numBars - 1);
                measure.LinkItems();

                const bool hidden = bar < multiRunEnd;
                measure.m_flags = static_cast<std::uint8_t> (hidden ? (measure.m_flags | CBar::HIDDEN)
                                                                    : (measure.m_flags & ~CBar::HIDDEN));
                if (! hidden && measure.m_multiBarAmount > 0)
                    multiRunEnd = std::min (bar + measure.m_multiBarAmount, numBars);

                if (bar > endingBar && bar <= endingLast)
                    measure.m_underEndingBar = static_cast<std::int16_t> (endingBar);
                if (CBarItem* ending = measure.FindEnding())
                {
                    endingBar = bar;
                    endingLast = bar + ending->GetRecordInt16 (JUMP_BAR_FIELD) - 1;
                }

                if (measure.GetBarNumberItem (true) != nullptr)
                    latestNumberBar = bar;
                else
                    measure.m_barNumberBar = static_cast<std::int16_t> (latestNumberBar);

                if (! measure.IsPickup() || IsRepeatEnd (measure.GetRightType()))
                    ++counted;
                if (! hidden)
                    ++system.m_numPhysicalBars;
                clock += measure.GetLength();
            }
        }
    }

    if (extend && bar < numBars && numLines > 0 && numPages > 0)
    {
        // New systems repeat the last one's size; one without measures has no
        // size to repeat, so the engraver's bars per system (at least one) is used.
        // A copy: growing the array may move the system it is taken from.
        const CLine model = (*m_pLines)[numLines - 1];
        int size = model.m_numBars;
        if (size <= 0)
            size = std::max<int> (1, m_engraver.barsPerLine);
        CPage& lastPage = (*m_pPages)[numPages - 1];
        for (int left = numBars - bar; left > 0; left -= size)
        {
            CLine& added = m_pLines->Add (model);
            added.m_numBars = std::min (size, left);
            ++lastPage.m_numLines;
        }
        RelinkAll (false);
        return;
    }

    LinkJumps();
}

// Over the measures in order, with stacks of segno measures, "To Coda" items
// and repeat starts.
void CScore::LinkJumps()
{
    const int numBars = GetNumBars();
    std::vector<int> segnos;
    std::vector<CBarItem*> toCodas;
    std::vector<int> repeatStarts;
    int firstRepeatStart = -1;

    for (int b = 0; b < numBars; ++b)
    {
        CBar& measure = (*m_pBars)[b];
        if (IsRepeatStart (measure.GetLeftType()))
        {
            repeatStarts.push_back (b);
            if (firstRepeatStart < 0)
                firstRepeatStart = b;
        }
        for (int n = 0;; ++n)
        {
            CBarItem* jump = measure.GetJump (n);
            if (jump == nullptr)
                break;
            switch (jump->GetRecordByte (JUMP_KIND_BYTE))
            {
                case JUMP_SEGNO:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    PushBounded (segnos, b);
                    break;
                case JUMP_CODA:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    if (! toCodas.empty())
                    {
                        toCodas.back()->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (b));
                        toCodas.pop_back();
                    }
                    break;
                case JUMP_TO_CODA:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, -1);
                    PushBounded (toCodas, jump);
                    break;
                case JUMP_DS_AL_CODA:
                case JUMP_DS_AL_FINE:
                {
                    int target = -1;
                    if (! segnos.empty())
                    {
                        target = segnos.back();
                        segnos.pop_back();
                    }
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (target));
                    break;
                }
                case JUMP_DC_AL_CODA:
                case JUMP_DC_AL_FINE:
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, 0);
                    break;
                case JUMP_REPEAT:
                {
                    jump->SetRecordByte (JUMP_PASS_COUNTER_BYTE, 0);
                    int target = firstRepeatStart >= 0 ? firstRepeatStart : 0;
                    if (! repeatStarts.empty())
                    {
                        // The latest start still marked as one; the stack is cut below it.
                        target = repeatStarts.front();
                        while (! repeatStarts.empty())
                        {
                            const int candidate = repeatStarts.back();
                            repeatStarts.pop_back();
                            if (IsRepeatStart ((*m_pBars)[candidate].GetLeftType()))
                            {
                                target = candidate;
                                break;
                            }
                        }
                    }
                    jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (target));
                    break;
                }
                case JUMP_ENDING_1:
                case JUMP_ENDING_2:
                {
                    const int span = jump->GetRecordInt16 (JUMP_BAR_FIELD);
                    if (b + span > numBars)
                        jump->SetRecordInt16 (JUMP_BAR_FIELD, static_cast<std::int16_t> (numBars - b));
                    break;
                }
                default:
                    break;
            }
        }
    }

    // Each ending counts itself and the endings that follow it in its group,
    // and one more when the group's last ending closes with an end repeat.
    for (int b = 0; b < numBars; ++b)
    {
        CBarItem* ending = (*m_pBars)[b].FindEnding();
        if (ending == nullptr)
            continue;
        int count = 1;
        int at = b;
        CBarItem* current = ending;
        for (;;)
        {
            const int next = at + std::max<int> (1, current->GetRecordInt16 (JUMP_BAR_FIELD));
            CBarItem* following = next < numBars ? (*m_pBars)[next].FindEnding() : nullptr;
            if (following == nullptr)
            {
                const int lastCovered = std::min (next - 1, numBars - 1);
                if (IsRepeatEnd ((*m_pBars)[lastCovered].GetRightType()))
                    ++count;
                break;
            }
            ++count;
            at = next;
            current = following;
        }
        ending->SetRecordByte (JUMP_NUM_ENDINGS_BYTE, static_cast<std::uint8_t> (std::min (count, 255)));
    }
}

// Each staff of a system starts with its track's carried clefs, key and
// atonal state and shows the signs its track asks for.
void CScore::SetSystemStaves (CLine& system, const std::vector<TTrackState>& states)
{
    const bool first = system.m_number == 0;
    for (int t = 0; t < system.m_numStaves && t < static_cast<int> (states.size()); ++t)
    {
        CStaff* staff = system.GetStaff (t);
        const CTrack* track = GetTrack (t);
        if (staff == nullptr || track == nullptr)
            continue;
        const TTrackState& state = states[static_cast<std::size_t> (t)];
        for (int row = 0; row < 3; ++row)
            staff->m_clefs[row] = state.clefs[row];
        staff->SetKey (state.key);
        staff->SetStaffType (track->m_trackType);
        auto setA = [staff] (std::uint8_t bit, bool on) {
            staff->m_flagsA = static_cast<std::uint8_t> (on ? (staff->m_flagsA | bit) : (staff->m_flagsA & ~bit));
        };
        auto setB = [staff] (std::uint8_t bit, bool on) {
            staff->m_flagsB = static_cast<std::uint8_t> (on ? (staff->m_flagsB | bit) : (staff->m_flagsB & ~bit));
        };
        setA (CStaff::FLAGA_ATONAL, state.atonal);
        const bool hideMeter = ! track->GetStaffFlag (TRACK_DRAW_METERS);
        setB (CStaff::FLAGB_HIDE_METER, hideMeter);
        setB (CStaff::FLAGB_SHOW_CLEF, track->GetStaffFlag (TRACK_DRAW_CLEFS)
                                           && (first || track->GetStaffFlag (TRACK_SHOWS_SINGLE_CLEFS)));
        setB (CStaff::FLAGB_NO_START_KEY, ! track->GetStaffFlag (TRACK_DRAW_KEY_SIGS) || state.atonal
                                              || (! first && ! track->GetStaffFlag (TRACK_SHOWS_KEY_SIGS)));
        setB (CStaff::FLAGB_SHOW_METER, first && ! hideMeter);
        setA (CStaff::FLAGA_DRAW_BARLINE, track->GetStaffFlag (TRACK_DRAW_BARLINE));
    }
}

// Clef and key are carried through every track's track-bars; then the timing.
void CScore::RecalcBars()
{
    const int numBars = GetNumBars();
    const int numTracks = GetNumTracks();
    if (numBars == 0)
        return;

    std::vector<TTrackState> states (static_cast<std::size_t> (numTracks));
    CLine* firstLine = GetNumLines() > 0 ? GetLine (0) : nullptr;
    for (int t = 0; t < numTracks; ++t)
    {
        TTrackState& state = states[static_cast<std::size_t> (t)];
        const CTrack& track = (*m_pTracks)[t];
        const CStaff* staff = firstLine != nullptr ? firstLine->GetStaff (t) : nullptr;
        for (int row = 0; row < 3; ++row)
            state.clefs[row] = ValidClefIndex (staff != nullptr ? staff->GetClef (row) : track.m_clef);
        state.clefs[3] = state.clefs[0];
        state.clefs[5] = staff != nullptr ? ValidClefIndex (staff->GetClef (5)) : state.clefs[0];
        state.key = ValidKeyIndex (staff != nullptr ? staff->GetKey() : track.m_key);
        state.atonal = track.m_aTonal != 0 || (staff != nullptr && (staff->m_flagsA & CStaff::FLAGA_ATONAL) != 0);
    }

    const TMeter* compared = nullptr;
    for (int b = 0; b < numBars; ++b)
    {
        CBar& measure = (*m_pBars)[b];
        measure.m_flags = static_cast<std::uint8_t> (measure.m_flags & ~(CBar::HAS_WARNING | CBar::SHOW_METER));
        measure.m_warningWidth = 0;
        measure.m_keySigWidth = 0;
        measure.m_maxCrossBar = 0;
        CLine* system = measure.GetLine();
        const bool startsSystem = system == nullptr || system->m_firstBar == b;
        if (startsSystem && system != nullptr)
            SetSystemStaves (*system, states);
        if (CBarItem* ending = measure.FindEnding(); ending != nullptr && ! ending->IsHidden())
            measure.m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (measure.m_maxCrossBar,
                                                                              ending->GetRecordInt16 (JUMP_BAR_FIELD)));

        for (int t = 0; t < numTracks; ++t)
        {
            TTrackState& state = states[static_cast<std::size_t> (t)];
            CTrkBar* trkBar = GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            trkBar->m_keyAtStart = state.key;
            trkBar->m_noKey = state.atonal ? 1 : 0;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                measure.m_maxCrossBar = static_cast<std::int16_t> (std::max<int> (measure.m_maxCrossBar, item->GetBarSpan()));
                if (item->m_type == CLEF_OBJ)
                {
                    state.clefs[item->GetStaff() & 7] = ValidClefIndex (item->GetValue());
                    continue;
                }
                if (item->m_type != KEYSIG_OBJ)
                    continue;
                auto* sig = reinterpret_cast<CKeySig*> (item);
                sig->m_clef = static_cast<std::uint8_t> (state.clefs[item->GetStaff() & 7]);
                sig->m_prevKey = static_cast<std::int8_t> (state.key);
                int symbols = sig->GetNumSymbols();
                const int cancels = sig->GetCancelType() == 2
                                        ? CountKeySigAccidentals (state.key, sig->m_key) - KeyInfo (sig->m_key).numAccidentals
                                        : KeyInfo (state.key).numAccidentals;
                const bool cancelling = sig->GetCancelType() != 0 && state.key != 0 && state.key != sig->m_key
                                        && sig->m_atonal == 0;
                if (sig->HasFlag (CKeySig::BEFORE_BAR) && cancelling)
                    symbols -= cancels;
                sig->m_numSpaces = static_cast<std::uint8_t> (std::max (symbols, 0));
                if (sig->HasFlag (CKeySig::COURTESY))
                {
                    measure.m_flags |= CBar::HAS_WARNING;
                    measure.m_warningWidth = static_cast<std::int16_t> (std::max<int> (measure.m_warningWidth, 100 * symbols));
                    continue;
                }
                sig->SetFlag (CKeySig::DONT_SHOW, false);
                const bool atonal = sig->m_atonal != 0;
                if (sig->m_key == state.key && atonal == state.atonal)
                {
                    sig->MarkDeleted();
                    continue;
                }
                CBar* previous = b > 0 ? &(*m_pBars)[b - 1] : nullptr;
                if (! startsSystem || m_bLinearView)
                {
                    measure.m_keySigWidth = static_cast<std::int16_t> (
                        std::max<int> (measure.m_keySigWidth, atonal ? 0 : 97 * symbols));
                    if (sig->HasFlag (CKeySig::BEFORE_BAR) && previous != nullptr && cancelling)
                    {
                        previous->m_warningWidth = static_cast<std::int16_t> (
                            std::max<int> (previous->m_warningWidth, 97 * std::max (cancels, 0)));
                        previous->m_flags |= CBar::HAS_WARNING;
                    }
                }
                else
                {
                    // The system's staff draws the key at its start.
                    sig->SetFlag (CKeySig::DONT_SHOW, true);
                    if (system != nullptr)
                        if (CStaff* staff = system->GetStaff (t))
                            staff->SetKey (sig->m_key);
                    if (sig->m_key == 0 && system != nullptr && system->m_number == 0)
                        sig->MarkDeleted();
                    else if (sig->HasFlag (CKeySig::WARNING) && previous != nullptr)
                        previous->m_flags |= CBar::HAS_WARNING;
                }
                state.key = sig->m_key;
                state.atonal = atonal;
                trkBar->m_noKey = atonal ? 1 : 0;
            }
        }

        // The meter shows where it changes (or always when asked); at the
        // start of a system its staves draw it, and a courtesy signature
        // can close the system before.
        const TMeter& meter = measure.m_meter;
        const bool signature = meter.IsShowMain() || meter.IsShowComp();
        const bool changes = compared == nullptr || ! meter.IsSameMeter (*compared);
        if ((measure.m_flags & CBar::ALWAYS_SHOW_METER) != 0 || (signature && changes))
        {
            if (signature && (! startsSystem || m_bLinearView))
                measure.m_flags |= CBar::SHOW_METER;
            if (startsSystem && ! m_bLinearView && system != nullptr)
            {
                for (int t = 0; t < system->m_numStaves; ++t)
                {
                    CStaff* staff = system->GetStaff (t);
                    const CTrack* track = GetTrack (t);
                    if (staff != nullptr && track != nullptr && track->GetStaffFlag (TRACK_DRAW_METERS)
                        && (staff->m_flagsB & CStaff::FLAGB_HIDE_METER) == 0)
                        staff->m_flagsB |= CStaff::FLAGB_SHOW_METER;
                }
                if (meter.IsShowAtBreaks() && b > 0)
                    (*m_pBars)[b - 1].m_flags |= CBar::HAS_WARNING;
            }
        }
        compared = &measure.m_meter;
    }

    // The systems' measures share their widths again, now that the key
    // changes and courtesy signatures are known.
    if (! m_bLinearView)
        for (CLine& line : *m_pLines)
            JustifyLine (line);

    RecalcTimes (true);
}

// The timing pass alone: whole milliseconds per stretch.
void CScore::RecalcTiming()
{
    RecalcTimes (false);
}

// Tempo entries at every measure start and tempo mark, pauses from fermatas;
// then the milliseconds of every stretch, in 64-bit arithmetic: exact sums,
// or whole milliseconds per stretch. Only the whole-millisecond walk stops
// its pauses at the last measure.
void CScore::RecalcTimes (bool exact)
{
    m_tempoMap.Clear();
    m_pauses.clear();
    m_totalTime = 0;
    const int numBars = GetNumBars();
    if (numBars == 0)
        return;

    RecalcScoreTimes();
    CBar& first = (*m_pBars)[0];
    int tempo = first.m_tempo;
    int noteValue = first.m_tempoNoteHead;
    int dotted = first.m_tempoNoteDot;
    m_tempoMap.InsertTempoChange (0, first.m_scoreTime, TempoToQuarterBpm (tempo, noteValue, dotted != 0), tempo);

    for (int b = 0; b < numBars; ++b)
    {
        CBar& measure = (*m_pBars)[b];
        if (b > 0)
            m_tempoMap.InsertTempoChange (b, measure.m_scoreTime, 0, 0);
        measure.m_tempo = static_cast<std::uint16_t> (tempo);
        measure.m_tempoNoteHead = noteValue;
        measure.m_tempoNoteDot = dotted;

        CBarItem* cursor = nullptr;
        while (measure.FindItemAt (cursor, TEMPO_OBJ))
        {
            const int flags = cursor->GetRecordByte (TempoField::FLAGS);
            tempo = static_cast<std::uint16_t> (cursor->GetRecordInt16 (TempoField::VALUE));
            noteValue = flags >> 4;
            dotted = (flags & 0x04) != 0 ? 1 : 0;
            m_tempoMap.InsertTempoChange (b, measure.m_scoreTime + cursor->GetClock(),
                                          TempoToQuarterBpm (tempo, noteValue, dotted != 0), tempo);
            if (cursor->GetClock() == 0)
            {
                measure.m_tempo = static_cast<std::uint16_t> (tempo);
                measure.m_tempoNoteHead = noteValue;
                measure.m_tempoNoteDot = dotted;
            }
        }

        for (int t = 0; t < GetNumTracks(); ++t)
        {
            CTrkBar* trkBar = GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            {
                if (item->m_type == SYMBOL_OBJ)
                {
                    const int tenths = GetSymbolPause (*item);
                    if (tenths > 0)
                        m_pauses.push_back ({ b, measure.m_scoreTime + item->GetClock(), tenths });
                    continue;
                }
                if (item->m_type != NOTE_OBJ && item->m_type != REST_OBJ)
                    continue;
                const auto* head = reinterpret_cast<const CRawHead*> (item);
                for (int m = 0; m < head->GetNumMarks(); ++m)
                {
                    const TNoteMark* mark = head->GetMark (m);
                    if (mark == nullptr || (mark->m_code != MARK_FERMATA && mark->m_code != MARK_FERMATA_2))
                        continue;
                    if ((mark->m_playback.m_flags & PLAYBACK_PAUSE) == 0)
                        continue;
                    m_pauses.push_back ({ b, measure.m_scoreTime + item->GetClock(), mark->m_playback.m_pauseValue });
                }
            }
        }
    }

    // Each entry learns its measure and, at tempo 0, the tempo before it.
    auto& entries = m_tempoMap.m_entries;
    int previousTempo = entries.front().quarterTempo;
    int holder = 0;
    for (auto& entry : entries)
    {
        while (holder < numBars - 1
               && (*m_pBars)[holder].m_scoreTime + (*m_pBars)[holder].GetLength() <= entry.clock)
            ++holder;
        entry.bar = holder;
        if (entry.quarterTempo == 0)
            entry.quarterTempo = previousTempo;
        entry.quarterTempo = std::max (entry.quarterTempo, 1);
        previousTempo = entry.quarterTempo;
    }

    // The stretches summed; a measure starting at an entry's clock takes the
    // sum reached there (truncated).
    std::int64_t sum = 0;
    double exactSum = 0.0;
    int b = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
        {
            const std::int64_t scaled = static_cast<std::int64_t> (entries[i].clock - entries[i - 1].clock)
                                        * MS_PER_CLOCK_FACTOR;
            if (exact)
                exactSum += static_cast<double> (scaled) / entries[i - 1].quarterTempo;
            else
                sum += scaled / entries[i - 1].quarterTempo;
        }
        const std::int64_t reached = exact ? static_cast<std::int64_t> (exactSum) : sum;
        while (b < numBars && (*m_pBars)[b].m_scoreTime < entries[i].clock)
            ++b;
        while (b < numBars && (*m_pBars)[b].m_scoreTime == entries[i].clock)
            (*m_pBars)[b++].m_smpteTime = static_cast<std::int32_t> (reached);
    }
    if (exact)
        sum = static_cast<std::int64_t> (exactSum);

    std::int64_t pauses = 0;
    for (const auto& pause : m_pauses)
    {
        if (! exact && pause.bar >= numBars - 1)
            break;
        const std::int64_t ms = static_cast<std::int64_t> (pause.tenths) * 100;
        pauses += ms;
        for (int later = pause.bar + 1; later < numBars; ++later)
            (*m_pBars)[later].m_smpteTime = static_cast<std::int32_t> ((*m_pBars)[later].m_smpteTime + ms);
    }

    const CBar& last = (*m_pBars)[numBars - 1];
    const std::int64_t end = static_cast<std::int64_t> (last.m_scoreTime) + last.GetLength();
    m_totalTime = sum + (end - entries.back().clock) * MS_PER_CLOCK_FACTOR / entries.back().quarterTempo + pauses;
}

// The running sum of the measure lengths.
void CScore::RecalcScoreTimes()
{
    std::int64_t clock = 0;
    for (int b = 0; b < GetNumBars(); ++b)
    {
        CBar& measure = (*m_pBars)[b];
        measure.m_scoreTime = static_cast<std::int32_t> (clock);
        clock += measure.GetLength();
    }
}

// ---------------------------------------------------------------------------
// Re-flow into systems and pages.

namespace
{
    // Line-break kinds of a measure (m_lineBreak).
    constexpr int BREAK_PAGE = 1;
    constexpr int BREAK_SYSTEM = 2;
    // An overflow below this keeps a measure that is not the last on its system.
    constexpr int OVERFLOW_TOLERANCE = 400;
    // A multi-measure rest's width per measure it covers (at most ten).
    constexpr int MULTI_REST_UNIT_WIDTH = 300;
    // A page scale of 0 (from a file) counts as this.
    constexpr int DEFAULT_PAGE_SCALE = 100;

    // value × 100 / scale, rounded up from half.
    int ScaleByPercent (int value, int percent)
    {
        return static_cast<int> ((static_cast<std::int64_t> (value) * 100 + percent / 2 - 1) / percent);
    }
}

// Whether no track holds anything in the measure but rests.
static bool HoldsOnlyRests (CScore& score, int bar)
{
    for (int t = 0; t < score.GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = score.GetTrkBar (t, bar);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (const CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->m_type != REST_OBJ)
                return false;
    }
    return true;
}

// Whether a bar-level item of the measure reports kind 1 (a system break).
static bool HasKindOneItem (CBar& bar)
{
    CBarItem* cursor = nullptr;
    while (bar.FindItemAt (cursor, ANY_ITEM_TYPE))
        if (cursor->GetKind() == 1)
            return true;
    return false;
}

// The width a measure asks for: its content (or its multi-measure rest), its
// key change, and the courtesy signature at its end unless it is the last.
static int NaturalWidth (CScore& score, int index)
{
    CBar& bar = *score.GetBar (index);
    if (bar.IsHidden())
        return 0;
    int width = bar.m_bcWidth;
    if (bar.m_multiBarAmount > 0 && ! score.BarsEvenly())
        width = std::min<int> (bar.m_multiBarAmount, 10) * MULTI_REST_UNIT_WIDTH;
    width += bar.m_keySigWidth;
    if (index < score.GetNumBars() - 1)
        width += bar.m_warningWidth;
    return width;
}

// Breaks the measures into systems from startSystem on; see the header.
bool CScore::ReflowBars (bool redraw, bool forceBreaks, int startSystem, const TBarsPerSystem* partEntry)
{
    juce::ignoreUnused (redraw);
    const int numBars = GetNumBars();
    const int numLines = GetNumLines();
    if (m_bLinearView || GetNumTracks() == 0 || numBars == 0 || numLines == 0)
        return true;

    TBarsPerSystem settings;
    if (partEntry != nullptr)
        settings = *partEntry;
    else
    {
        settings.barsPerSystem = m_layout.barsPerSystem;
        settings.lowerBarCount = m_layout.lowerBarCount;
        settings.upperBarCount = m_layout.barCount;
    }

    startSystem = std::clamp (startSystem, 0, numLines - 1);
    const bool first = startSystem > 0;
    std::vector<int> barCounts;
    std::vector<int> unitCounts;
    barCounts.reserve (static_cast<std::size_t> (numBars + 1));
    for (int l = 0; l < startSystem; ++l)
    {
        const CLine& line = (*m_pLines)[l];
        barCounts.push_back (line.m_numBars);
        int shown = 0;
        for (int b = line.m_firstBar; b < line.m_firstBar + line.m_numBars && b < numBars; ++b)
            if (! (*m_pBars)[b].IsHidden())
                ++shown;
        unitCounts.push_back (shown);
    }

    int current = startSystem;             // index of the existing system whose width limits the current one
    barCounts.push_back (0);
    unitCounts.push_back (0);
    int runningWidth = 0;
    int limit = (*m_pLines)[current].m_width;
    int fixedEnd = -1;
    const int startBar = std::clamp<int> ((*m_pLines)[current].m_firstBar, 0, numBars);

    for (int b = startBar; b < numBars; ++b)
    {
        CBar& bar = (*m_pBars)[b];
        int width = NaturalWidth (*this, b);
        if (bar.IsLocked() || bar.IsHidden() || bar.m_multiBarAmount > 0 || HoldsOnlyRests (*this, b))
            width = std::max<int> (width, gEngraver.emptyBarMinSpace);

        bool breakAsked = false;
        bool holdWidthBreak = false;
        if (b > 0)
        {
            const int before = (*m_pBars)[b - 1].m_lineBreak;
            if (before == BREAK_PAGE || (before == BREAK_SYSTEM && ! (first && b == startBar)))
                breakAsked = true;
        }
        if (bar.m_makeSystem > 0)
        {
            fixedEnd = b + bar.m_makeSystem;
            if (b > 0)
                breakAsked = true;
        }
        else if (fixedEnd >= 0)
        {
            if (b >= fixedEnd)
            {
                breakAsked = true;
                fixedEnd = -1;
            }
            else
                holdWidthBreak = true;
        }

        int& units = unitCounts.back();
        int& bars = barCounts.back();
        if (settings.barsPerSystem)
        {
            if (units < settings.lowerBarCount || units < settings.upperBarCount)
                holdWidthBreak = true;
            else
                breakAsked = true;
        }
        else if (HasKindOneItem (bar))
            breakAsked = true;

        runningWidth += width;
        int overflow = runningWidth - limit;
        const bool last = b == numBars - 1;
        if (! last && (*m_pBars)[b + 1].m_makeSystem > 0)
            overflow = 0;
        else if (overflow > 0 && ((! last && overflow < OVERFLOW_TOLERANCE) || bar.m_lineBreak == BREAK_PAGE
                                  || bar.m_lineBreak == BREAK_SYSTEM))
            overflow = 0;

        // A system never starts while the current one holds no measures.
        const bool newSystem = bars > 0
                               && ((breakAsked && (forceBreaks || overflow > 0 || bars != 1))
                                   || (overflow > 0 && ! holdWidthBreak));
        if (newSystem)
        {
            barCounts.push_back (1);
            unitCounts.push_back (1);
            runningWidth = width;
            if (current < numLines - 1)
                limit = (*m_pLines)[++current].m_width;
        }
        else
        {
            ++bars;
            ++units;
        }

        if (bar.m_multiBarAmount > 0)
        {
            const int followers = std::min (bar.m_multiBarAmount - 1, numBars - 1 - b);
            barCounts.back() += followers;
            b += followers;
        }
    }

    SetLineCount (redraw, barCounts);
    return true;
}

// Exactly one system per count, each given its measures.
void CScore::SetLineCount (bool redraw, const std::vector<int>& barCounts)
{
    const int wanted = static_cast<int> (barCounts.size());
    while (m_pLines->GetCount() > wanted)
        m_pLines->Remove (m_pLines->GetCount() - 1);
    while (m_pLines->GetCount() < wanted)
        if (NewLine (m_pLines->GetCount(), nullptr) == nullptr)
            ThrowMemoryError();

    const int numBars = GetNumBars();
    int bar = 0;
    for (int l = 0; l < wanted; ++l)
    {
        CLine& line = (*m_pLines)[l];
        line.m_firstBar = bar;
        line.m_numBars = barCounts[static_cast<std::size_t> (l)];
        line.m_numPhysicalBars = 0;
        line.SetLastElement (l == wanted - 1);
        for (int b = bar; b < bar + line.m_numBars && b < numBars; ++b)
        {
            (*m_pBars)[b].m_lineIndex = l;
            if (! (*m_pBars)[b].IsHidden())
                ++line.m_numPhysicalBars;
        }
        bar += line.m_numBars;
    }
    for (int l = 0; l < wanted; ++l)
        JustifyLine ((*m_pLines)[l]);
    RelinkAll (false);
    Paginate (redraw, false, nullptr);
    RelinkAll (false);
    RecalcBars();
}

// The measures share the system's width in proportion to their natural
// widths; the system is overfull when they do not fit.
void CScore::JustifyLine (CLine& line)
{
    const int numBars = GetNumBars();
    const int first = std::clamp<int> (line.m_firstBar, 0, numBars);
    const int end = std::clamp<int> (first + line.m_numBars, first, numBars);
    std::int64_t total = 0;
    for (int b = first; b < end; ++b)
        total += NaturalWidth (*this, b);
    line.m_overfull = total > line.m_width ? 1 : 0;
    std::int64_t x = 0;
    for (int b = first; b < end; ++b)
    {
        CBar& bar = (*m_pBars)[b];
        const int natural = NaturalWidth (*this, b);
        std::int64_t width = total > 0 ? natural * static_cast<std::int64_t> (line.m_width) / total : 0;
        if (b == end - 1 && total > 0)
            width = line.m_width - x;
        bar.m_xPos = static_cast<std::int32_t> (x);
        bar.m_width = static_cast<std::int32_t> (std::max<std::int64_t> (width, 0));
        x += width;
    }
}

// The paper height less both margins, at the page scale.
int CScore::GetAvailableHeight() const
{
    return GetAvailableHeightAt (m_pageScale > 0 ? m_pageScale : DEFAULT_PAGE_SCALE);
}

// The paper height less both margins, each at a page scale (percent, above 0).
int CScore::GetAvailableHeightAt (int scale) const
{
    return ScaleByPercent (GetOrientedHeight(), scale) - ScaleByPercent (m_paper.topMargin, scale)
           - ScaleByPercent (m_paper.bottomMargin, scale);
}

// Each system of the page fitted and stacked again.
void CScore::RelayoutPage (int index)
{
    CPage* page = GetPage (index);
    if (page == nullptr || page->m_numLines <= 0)
        return;
    for (int l = page->m_topLine; l < page->m_topLine + page->m_numLines; ++l)
        if (CLine* line = GetLine (l))
            line->Relayout();
}

// Every page's systems fitted and stacked again.
bool CScore::RelayoutAllPages()
{
    for (int p = 0; p < m_pPages->GetCount(); ++p)
        RelayoutPage (p);
    return true;
}

// The systems over the pages; see the header.
bool CScore::Paginate (bool redraw, bool keepCounts, const TBarsPerSystem* partEntry)
{
    juce::ignoreUnused (redraw);
    if (GetNumBars() == 0 || GetNumTracks() == 0 || m_bLinearView)
        return true;
    const bool fixedPages = partEntry != nullptr ? partEntry->systemsPerPage : m_layout.systemsPerPage;
    const int lower = partEntry != nullptr ? partEntry->minSystemsPerPage : m_layout.minSystemsPerPage;
    const int upper = partEntry != nullptr ? partEntry->maxSystemsPerPage : m_layout.maxSystemsPerPage;

    // Blank pages at the end (after page 0) are kept as they are.
    int trailingBlank = 0;
    for (int p = m_pPages->GetCount() - 1; p > 0 && (*m_pPages)[p].m_isBlank != 0; --p)
        ++trailingBlank;
    std::vector<int> oldCounts;
    for (const CPage& page : *m_pPages)
        oldCounts.push_back (page.m_numLines);
    // Each page item remembers whether its page is blank and which page of
    // that kind it is; it returns to the page of the same kind and ordinal.
    struct TItemPlace
    {
        bool blank = false;
        int ordinal = -1;    // -1: not on a page of the score, it stays
    };
    std::vector<TItemPlace> itemPlaces (static_cast<std::size_t> (GetNumPageItems()));
    for (int n = 0; n < GetNumPageItems(); ++n)
    {
        const CBarItem* item = GetPageItem (n);
        const int on = item != nullptr ? GetPageItemPage (*item) : -1;
        if (on < 0 || on >= m_pPages->GetCount())
            continue;
        TItemPlace& place = itemPlaces[static_cast<std::size_t> (n)];
        place.blank = (*m_pPages)[on].m_isBlank != 0;
        place.ordinal = 0;
        for (int p = 0; p < on; ++p)
            if (((*m_pPages)[p].m_isBlank != 0) == place.blank)
                ++place.ordinal;
    }

    const int available = GetAvailableHeight();
    const int numLines = GetNumLines();
    int page = 0;
    int held = 0;
    int top = 0;

    auto nextPage = [&]() -> bool {
        ++page;
        if (page >= m_pPages->GetCount() && AddPage (page) == nullptr)
            return false;
        return true;
    };
    auto closePage = [&]() {
        CPage& p = (*m_pPages)[page];
        p.m_topLine = static_cast<std::int16_t> (top);
        p.m_numLines = static_cast<std::int16_t> (held);
        if (held > 0)
            (*m_pLines)[top + held - 1].m_lastOnPage = 1;
    };

    for (int l = 0; l < numLines; ++l)
    {
        CLine& system = (*m_pLines)[l];
        system.m_vOffset = std::max<int> (system.m_vOffset, gEngraver.systemSpace - 400);
        system.m_vScale = 0.0f;
        while ((*m_pPages)[page].m_isBlank != 0)
        {
            (*m_pPages)[page].m_numLines = 0;
            (*m_pPages)[page].m_topLine = static_cast<std::int16_t> (l);
            if (! nextPage())
                return false;
        }
        bool stays = held == 0;
        if (! stays)
        {
            const bool full = fixedPages && held >= lower && held >= upper;
            const int before = system.m_firstBar - 1;
            const bool pageBreak = before >= 0 && before < GetNumBars() && (*m_pBars)[before].m_lineBreak == BREAK_PAGE;
            const bool counted = ! keepCounts || page >= static_cast<int> (oldCounts.size())
                                 || held < oldCounts[static_cast<std::size_t> (page)];
            if (! full && ! pageBreak && counted)
            {
                // Tried on the page: it stays when its bottom fits.
                CPage& trial = (*m_pPages)[page];
                trial.m_topLine = static_cast<std::int16_t> (top);
                trial.m_numLines = static_cast<std::int16_t> (held + 1);
                system.m_firstOnPage = 0;
                trial.Relayout();
                stays = system.GetBottomExtent (true) <= available;
            }
        }
        if (! stays)
        {
            closePage();
            if (! nextPage())
                return false;
            while ((*m_pPages)[page].m_isBlank != 0)
            {
                (*m_pPages)[page].m_numLines = 0;
                (*m_pPages)[page].m_topLine = static_cast<std::int16_t> (l);
                if (! nextPage())
                    return false;
            }
            held = 0;
        }
        if (held == 0)
            top = l;
        system.m_firstOnPage = held == 0 ? 1 : 0;
        system.m_lastOnPage = 0;
        system.m_pageNumber = page;
        ++held;
    }
    closePage();

    // Pages after the last one used go, except the blank ones at the end.
    const int keepUntil = page + 1;
    std::vector<CPage> blanks;
    for (int p = std::max (keepUntil, m_pPages->GetCount() - trailingBlank); p < m_pPages->GetCount(); ++p)
        if ((*m_pPages)[p].m_isBlank != 0)
            blanks.push_back ((*m_pPages)[p]);
    while (m_pPages->GetCount() > keepUntil)
        m_pPages->Remove (m_pPages->GetCount() - 1);
    for (const CPage& blank : blanks)
    {
        CPage& added = m_pPages->Add (blank);
        added.m_numLines = 0;
        added.m_topLine = static_cast<std::int16_t> (numLines);
    }
    RelinkAll (false);
    for (int n = 0; n < GetNumPageItems() && n < static_cast<int> (itemPlaces.size()); ++n)
    {
        const TItemPlace& place = itemPlaces[static_cast<std::size_t> (n)];
        CBarItem* item = GetPageItem (n);
        if (item == nullptr || place.ordinal < 0)
            continue;
        for (int p = 0, seen = 0; p < m_pPages->GetCount(); ++p)
            if (((*m_pPages)[p].m_isBlank != 0) == place.blank && seen++ == place.ordinal)
            {
                SetPageItemPage (*item, p);
                break;
            }
    }

    // Every page placed; a page of one system that runs over presses it
    // together. Then every system is fitted again.
    for (CPage& placed : *m_pPages)
    {
        if (placed.m_isBlank != 0 || placed.m_numLines <= 0)
            continue;
        placed.Relayout();
        const CLine* last = GetLine (placed.m_topLine + placed.m_numLines - 1);
        const int bottom = last != nullptr ? last->GetBottomExtent (true) : 0;
        if (available < bottom)
            placed.FitSingleSystem (bottom - available);
    }
    for (CLine& line : *m_pLines)
        for (int s = 0; s < line.m_numStaves; ++s)
            if (CStaff* staff = line.GetStaff (s))
                staff->ClearLocked();
    return RelayoutAllPages();
}

// The scale falls until the last system of every page fits.
void CScore::FitToPages()
{
    constexpr int SCALE_STEP = 5;
    constexpr int LOWEST_SCALE = 25;
    const int start = m_pageScale > 0 ? m_pageScale : DEFAULT_PAGE_SCALE;
    int scale = start;
    for (int p = 0; p < GetNumPages() && scale > LOWEST_SCALE;)
    {
        const CPage& page = *GetPage (p);
        const int usable = m_bLinearView ? m_line.GetBottomExtent (false) + 2400 : GetAvailableHeightAt (scale);
        const CLine* last = page.m_numLines > 0 ? GetLine (page.m_topLine + page.m_numLines - 1) : nullptr;
        if (last != nullptr && usable < last->GetBottomExtent (true))
        {
            scale -= SCALE_STEP;
            m_pageScale = static_cast<std::int16_t> (scale);
            p = 0;
            continue;
        }
        ++p;
    }
    RelinkAll (false);
    Paginate (false, false, nullptr);
    if (scale == start)
        return;
    for (CLine& line : *m_pLines)
        line.SetStaffDistances (-1);
    Paginate (false, false, nullptr);
}

// A fresh page in the array at the index.
CPage* CScore::InsertPage (int index)
{
    if (index < 0 || index > m_pPages->GetCount())
        return nullptr;
    CPage page;
    page.Init (this);
    CPage& inserted = m_pPages->Insert (index, page);
    inserted.m_isBlank = 0;
    inserted.m_numLines = 0;
    return &inserted;
}

// InsertPage; its systems would follow those of the page before.
CPage* CScore::AddPage (int index)
{
    CPage* page = InsertPage (index);
    if (page == nullptr)
        return nullptr;
    if (index > 0)
    {
        const CPage& before = (*m_pPages)[index - 1];
        page->m_topLine = static_cast<std::int16_t> (before.m_topLine + before.m_numLines);
    }
    else
        page->m_topLine = 0;
    for (int p = 0; p < m_pPages->GetCount(); ++p)
        (*m_pPages)[p].m_number = static_cast<std::int16_t> (p);
    for (int n = 0; n < GetNumPageItems(); ++n)
        if (CBarItem* item = GetPageItem (n); item != nullptr && GetPageItemPage (*item) >= index)
            SetPageItemPage (*item, GetPageItemPage (*item) + 1);
    return page;
}

// ---------------------------------------------------------------------------
// Structure edits.

// A 4/4 measure at the index with a track-bar per track, like its neighbour;
// it never answers null: running out of memory throws, as inside the model.
CBar* CScore::InsertBar (int index)
{
    const int count = GetNumBars();
    index = std::clamp (index, 0, count);
    CBar fresh;
    fresh.Init (this);
    CBar& bar = m_pBars->Insert (index, fresh);
    for (int t = 0; t < GetNumTracks(); ++t)
        (*m_pTracks)[t].InsertTrkBar (index, this);

    const int neighbour = index > 0 ? index - 1 : (count > 0 ? 1 : -1);
    if (neighbour >= 0)
    {
        const CBar& from = (*m_pBars)[neighbour];
        bar.m_actualLength = from.m_actualLength;
        bar.m_meter = from.m_meter;
        bar.m_tempo = from.m_tempo;
        bar.m_tempoNoteHead = from.m_tempoNoteHead;
        bar.m_tempoNoteDot = from.m_tempoNoteDot;
        if (! bar.NewBeatChart (std::max<int> (1, from.m_meter.m_topNum), true))
            ThrowMemoryError();
        if (index > 0)
        {
            bar.m_meter.SetShowMain (false);
            bar.m_meter.SetShowComp (false);
        }
        else
        {
            CBar& oldFirst = (*m_pBars)[1];
            oldFirst.m_meter.SetShowMain (false);
            oldFirst.m_meter.SetShowComp (false);
        }
    }
    for (int b = 0; b < GetNumBars(); ++b)
    {
        (*m_pBars)[b].m_number = static_cast<std::int16_t> (b);
        (*m_pBars)[b].SetLastElement (b == GetNumBars() - 1);
    }
    return &(*m_pBars)[index];
}

// Inserts the measures, then fills the last system up to the engraver's bars
// per line and opens new systems after it for the rest.
CBar* CScore::AddBars (int index, int count)
{
    if (m_pLines->GetCount() == 0)
    {
        if (! EnsureFirstLine())
            return nullptr;
        index = 0;
    }
    index = std::clamp (index, 0, GetNumBars());
    for (int i = 0; i < count; ++i)
        InsertBar (index);

    const int perLine = std::max<int> (1, gEngraver.barsPerLine);
    int lineIndex = m_pLines->GetCount() - 1;
    const int oldLast = lineIndex;
    for (int i = 0; i < count; ++i)
    {
        CLine* line = &(*m_pLines)[lineIndex];
        if (line->m_numPhysicalBars >= perLine)
        {
            const int page = line->m_pageNumber;
            line = NewLine (lineIndex + 1, GetPage (page));
            if (line == nullptr)
                return nullptr;
            ++lineIndex;
        }
        ++line->m_numBars;
        ++line->m_numPhysicalBars;
    }
    RelinkAll (false);
    for (int l = std::max (0, oldLast); l < m_pLines->GetCount(); ++l)
        (*m_pLines)[l].Relayout();
    Paginate (true, false, nullptr);
    RecalcBars();
    return GetBar (index);
}

// A first system on the first page (made when missing).
bool CScore::EnsureFirstLine()
{
    if (m_pLines->GetCount() > 0)
        return true;
    if (m_pPages->GetCount() == 0 && AddPage (0) == nullptr)
        return false;
    return NewLine (0, &(*m_pPages)[0]) != nullptr;
}

// The measure goes into the given system, which counts it.
CBar* CScore::InsertBarInSystem (int index, int system)
{
    if (m_pLines->GetCount() == 0)
    {
        if (! EnsureFirstLine())
            return nullptr;
        index = 0;
    }
    if (system < 0 || system >= m_pLines->GetCount())
        return nullptr;
    index = std::clamp (index, 0, GetNumBars());
    InsertBar (index);
    CLine& line = (*m_pLines)[system];
    ++line.m_numBars;
    ++line.m_numPhysicalBars;
    RelinkAll (false);
    return GetBar (index);
}

// Every page's system count goes to 0.
void CScore::ClearPageLineCounts()
{
    for (CPage& page : *m_pPages)
        page.m_numLines = 0;
}

// One track-bar of a track goes.
void CScore::RemoveTrackBar (int track, int bar)
{
    if (CTrack* t = GetTrack (track); t != nullptr && track >= 0 && bar >= 0 && bar < t->GetNumTrkBars())
        t->RemoveTrkBar (bar);
}

// One measure at the end of the score, outside the linear view.
CBar* CScore::AppendBar()
{
    const bool linear = m_bLinearView;
    m_bLinearView = false;
    CBar* bar = AddBars (GetNumBars(), 1);
    m_bLinearView = linear;
    return bar;
}

// An empty system at the index, a copy of its neighbour's settings and staves.
CLine* CScore::NewLine (int index, CPage* page)
{
    const int count = m_pLines->GetCount();
    if (index < 0 || index > count)
        return nullptr;
    const int neighbour = index > 0 ? index - 1 : (count > 0 ? 0 : -1);
    if (page == nullptr && neighbour >= 0)
        page = GetPage ((*m_pLines)[neighbour].m_pageNumber);
    if (page == nullptr)
        page = GetPage (-1);
    return PlaceNewLine (index, neighbour >= 0 ? &(*m_pLines)[neighbour] : nullptr, page);
}

// As NewLine, but the first place always takes a fresh system and the page
// is given by its index.
CLine* CScore::InsertSystemAt (int index, int pageIndex)
{
    if (index > m_pLines->GetCount())
        return nullptr;
    index = std::max (index, 0);
    return PlaceNewLine (index, index > 0 ? &(*m_pLines)[index - 1] : nullptr, GetPage (pageIndex));
}

// An empty system at the index, a copy of the model's settings and staves
// when there is one, counted on the page.
CLine* CScore::PlaceNewLine (int index, const CLine* model, CPage* page)
{
    CLine fresh;
    fresh.Init (this, GetNumTracks());
    if (model != nullptr)
        fresh.Copy (*model);
    CLine& line = m_pLines->Insert (index, fresh);
    if (page != nullptr)
    {
        line.m_pageNumber = page->m_number;
        ++page->m_numLines;
    }
    line.m_hOffset = 0;
    line.m_numBars = 0;
    line.m_numPhysicalBars = 0;
    line.m_number = static_cast<std::int16_t> (index);
    return &line;
}

// A new page before or after the given one, with as many systems of as many
// empty measures, placed as the given page's systems are.
bool CScore::InsertPageWithSystems (int pageIndex, bool after)
{
    if (pageIndex < 0 || pageIndex >= m_pPages->GetCount())
        return false;
    struct TPlacement
    {
        std::int32_t hOffset = 0, vOffset = 0, nameOffset = 0;
        int numBars = 1;
    };
    std::vector<TPlacement> placements;
    const CPage& page = (*m_pPages)[pageIndex];
    for (int l = page.m_topLine; l < page.m_topLine + page.m_numLines && l < m_pLines->GetCount(); ++l)
    {
        const CLine& line = (*m_pLines)[l];
        placements.push_back ({ line.m_hOffset, line.m_vOffset, line.m_nameOffset, std::max (0, line.m_numBars) });
    }
    if (placements.empty())
        placements.push_back ({});
    const int firstLine = std::clamp<int> (after ? page.m_topLine + page.m_numLines : page.m_topLine, 0, m_pLines->GetCount());
    int barIndex = firstLine < m_pLines->GetCount() ? (*m_pLines)[firstLine].m_firstBar : GetNumBars();
    barIndex = std::clamp (barIndex, 0, GetNumBars());

    CPage* added = AddPage (pageIndex + (after ? 1 : 0));
    if (added == nullptr)
        return false;
    added->m_topLine = static_cast<std::int16_t> (firstLine);
    const int count = static_cast<int> (placements.size());
    for (int i = 0; i < count; ++i)
    {
        CLine* line = NewLine (firstLine + i, added);
        if (line == nullptr)
            return false;
        for (int b = 0; b < placements[i].numBars; ++b)
            InsertBar (barIndex++);
        line = &(*m_pLines)[firstLine + i];
        line->m_numBars = placements[i].numBars;
        line->m_numPhysicalBars = placements[i].numBars;
    }
    RelinkAll (false);
    for (int i = 0; i < count; ++i)
    {
        CLine& line = (*m_pLines)[firstLine + i];
        line.m_hOffset = placements[i].hOffset;
        line.m_vOffset = placements[i].vOffset;
        line.m_nameOffset = placements[i].nameOffset;
        line.Relayout();
    }
    if (pageIndex == 0)
        if (CLine* next = GetLine (firstLine + count))
        {
            const CLine* following = GetLine (firstLine + count + 1);
            next->m_hOffset = following != nullptr ? following->m_hOffset : 0;
            next->m_vOffset = 1200;
            next->Relayout();
        }
    const int newPage = pageIndex + (after ? 1 : 0);
    if (CPage* placed = GetPage (newPage))
        placed->Relayout();
    if (newPage + 1 < m_pPages->GetCount() - 1)
        (*m_pPages)[newPage + 1].Relayout();
    return true;
}

// The system, and its measures when asked, with the counts that point at them.
void CScore::DeleteLine (int index, bool withBars)
{
    if (index < 0 || index >= m_pLines->GetCount())
        return;
    CLine& line = (*m_pLines)[index];
    const int first = line.m_firstBar;
    const int removed = withBars ? std::clamp<int> (line.m_numBars, 0, std::max (0, GetNumBars() - std::max (first, 0))) : 0;
    if (removed > 0 && first >= 0)
    {
        for (int i = 0; i < removed; ++i)
        {
            m_pBars->Remove (first);
            for (int t = 0; t < GetNumTracks(); ++t)
                (*m_pTracks)[t].RemoveTrkBar (first);
        }
        for (int l = index + 1; l < m_pLines->GetCount(); ++l)
            (*m_pLines)[l].m_firstBar -= removed;
        for (int b = 0; b < GetNumBars(); ++b)
        {
            (*m_pBars)[b].m_number = static_cast<std::int16_t> (b);
            (*m_pBars)[b].SetLastElement (b == GetNumBars() - 1);
        }
    }
    if (CPage* page = GetPage (line.m_pageNumber); page != nullptr && page->m_numLines > 0)
        --page->m_numLines;
    m_pLines->Remove (index);
    for (int l = index; l < m_pLines->GetCount(); ++l)
        (*m_pLines)[l].m_number = static_cast<std::int16_t> (l);
}

// The page with its systems and measures; the first system's place survives
// the loss of the first page.
void CScore::DeletePage (int index)
{
    if (m_bLinearView || m_pPages->GetCount() <= 1 || index < 0 || index >= m_pPages->GetCount())
        return;
    CPage& page = (*m_pPages)[index];
    std::int32_t hOffset = 0, vOffset = 0, nameOffset = 0;
    if (const CLine* first = GetLine (page.m_topLine); first != nullptr && page.m_numLines > 0)
    {
        hOffset = first->m_hOffset;
        vOffset = first->m_vOffset;
        nameOffset = first->m_nameOffset;
    }
    // The page's own items go with it (page texts shown on several pages
    // stay); the items of later pages move one page back.
    for (int n = 0; n < GetNumPageItems();)
    {
        CBarItem* item = GetPageItem (n);
        if (item == nullptr)
            break;
        const int on = GetPageItemPage (*item);
        const bool onSeveral = item->IsPageText() && item->GetRecordInt16 (TextField::LOCATION) != 0;
        if (on == index && ! item->IsDeleted() && ! onSeveral)
        {
            RemovePageItem (item);
            continue;
        }
        if (on > index)
            SetPageItemPage (*item, on - 1);
        ++n;
    }
    if (! page.m_isBlank)
    {
        const int top = page.m_topLine;
        for (int n = page.m_numLines; n > 0 && top >= 0 && top < m_pLines->GetCount(); --n)
            DeleteLine (top, true);
    }
    m_pPages->Remove (index);
    RelinkAll (false);
    if (index == 0 && GetNumBars() > 0 && ! (*m_pPages)[0].m_isBlank && (*m_pPages)[0].m_numLines > 0)
        if (CLine* first = GetLine ((*m_pPages)[0].m_topLine))
        {
            first->m_hOffset = hOffset;
            first->m_vOffset = vOffset;
            first->m_nameOffset = nameOffset;
            first->Relayout();
            (*m_pPages)[0].Relayout();
        }
}

// A track with a staff in every system and the others' key signatures.
int CScore::InsertTrack (int index, bool after, int trackType)
{
    const int numTracks = GetNumTracks();
    if (index >= MAX_TRACKS || numTracks >= MAX_TRACKS)
        return -1;
    const int numBars = GetNumBars();
    int at = index < 0 ? numTracks : std::min (index + (after ? 1 : 0), numTracks);
    const int reference = index < 0 ? std::clamp (m_context.m_track, 0, std::max (numTracks - 1, 0))
                                    : std::min (index, numTracks - 1);

    CTrack track;
    track.Initialize (this, at);
    for (int b = 0; b < numBars; ++b)
        track.InsertTrkBar (b, this);
    int clef = 0;
    if (numTracks > 0)
    {
        const CTrack& from = (*m_pTracks)[reference];
        track.m_staffSize = from.m_staffSize;
        track.m_clef = from.m_clef;
        track.m_transposeClef = (trackType == 3 || trackType == 4) ? from.m_clef : from.m_transposeClef;
        track.m_key = from.m_key;
        track.m_imageIndex = from.m_imageIndex;
        clef = from.m_clef;
    }

    // The key signatures of the other tracks, taken in concert pitch; a copy
    // that finds no room leaves the score as it was.
    for (int b = 1; b < numBars; ++b)
    {
        CKeySig* found = nullptr;
        for (int t = 0; t < numTracks && found == nullptr; ++t)
        {
            CTrkBar* trkBar = GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->IsNonCourtesyKeySig())
                {
                    found = reinterpret_cast<CKeySig*> (item);
                    break;
                }
        }
        if (found == nullptr)
            continue;
        CKeySig copy = *found;
        copy.m_key = copy.m_concertKey;
        if (track.GetTrkBar (b)->InsertItem (copy, false) == nullptr)
            return -1;
    }

    m_pTracks->Insert (at, track);
    ShiftGroupNames (at, true);
    for (int l = 0; l < m_pLines->GetCount(); ++l)
    {
        (*m_pLines)[l].AddStaff (at, trackType, clef);
        ++(*m_pLines)[l].m_numStaves;
        (*m_pLines)[l].RenumberStaves();
    }
    ShiftBracketsForNewTrack (at);
    if (m_line.GetStaves() != nullptr && at <= m_line.GetStaves()->GetCount())
    {
        m_line.AddStaff (at, trackType, clef);
        ++m_line.m_numStaves;
        m_line.RenumberStaves();
    }
    if (m_pLines->GetCount() > 0)
        if (CStaff* staff = (*m_pLines)[0].GetStaff (at))
            staff->SetKey ((*m_pTracks)[at].m_key);
    RelinkAll (false);
    NewTrackId (at);
    RecalcBars();
    return at;
}

// Brackets of the staves above a new track that reach down to its index
// take in its staff.
void CScore::ShiftBracketsForNewTrack (int track)
{
    for (int l = 0; l < m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_pLines)[l];
        for (int s = 0; s < track; ++s)
        {
            CStaff* staff = line.GetStaff (s);
            if (staff == nullptr)
                continue;
            for (TBracket& bracket : staff->m_brackets)
                if (bracket.type != 0 && bracket.type != 7 && s + bracket.staffSpan >= track)
                    ++bracket.staffSpan;
        }
    }
}

// Groups keep naming the same tracks when one comes or goes.
void CScore::ShiftGroupNames (int track, bool inserted)
{
    for (std::size_t i = m_groupNames.size(); i-- > 0;)
    {
        TGroupName& group = m_groupNames[i];
        if (inserted)
        {
            if (group.topTrack > track)
                ++group.topTrack;
            if (group.bottomTrack >= track)
                ++group.bottomTrack;
            continue;
        }
        if (group.Contains (track) && group.topTrack == group.bottomTrack)
        {
            RemoveGroupName (static_cast<int> (i));
            continue;
        }
        if (group.topTrack > track)
            --group.topTrack;
        if (group.bottomTrack >= track)
            --group.bottomTrack;
    }
}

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

// The next unique id of the score.
void CScore::NewTrackId (int track)
{
    if (CTrack* t = GetTrack (track))
        t->m_uniqueId = m_nextTrackId++;
}

// One measure at a time from the end of the last system.
void CScore::DeleteBars (int index, int count)
{
    for (int i = 0; i < count && index >= 0 && index < GetNumBars(); ++i)
    {
        m_pBars->Remove (index);
        for (int t = 0; t < GetNumTracks(); ++t)
            (*m_pTracks)[t].RemoveTrkBar (index);
        if (m_pLines->GetCount() == 0)
            continue;
        const int lastLine = m_pLines->GetCount() - 1;
        CLine& last = (*m_pLines)[lastLine];
        if (--last.m_numBars > 0)
        {
            RelinkAll (false);
            continue;
        }
        const int pageIndex = last.m_pageNumber;
        m_pLines->Remove (lastLine);
        if (CPage* page = GetPage (pageIndex))
            if (--page->m_numLines <= 0 && m_pPages->GetCount() > 1)
            {
                // The page goes with its own page items.
                if (m_bLinearView)
                    m_pPages->Remove (pageIndex);
                else
                    DeletePage (pageIndex);
            }
        RelinkAll (false);
    }
    if (GetNumBars() > 0)
    {
        Paginate (true, false, nullptr);
        SetCurPosition (-1, -1, -1, -1);
    }
}

// The track, its track-bars and its staves go.
void CScore::DeleteTrack (int index)
{
    if (index < 0 || index >= GetNumTracks())
        return;
    const bool linear = m_bLinearView;
    m_bLinearView = false;
    // A staff that is the only one shown hands that on to its neighbour, so
    // that no system is left without a shown staff.
    for (int l = 0; l < m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_pLines)[l];
        if (line.m_numStaves > 1 && line.IsStaffShown (index) && line.CountShownStaves() == 1)
        {
            const int neighbour = index + 1 < line.m_numStaves ? index + 1 : index - 1;
            if (CStaff* staff = line.GetStaff (neighbour))
                staff->m_flagsA |= CStaff::FLAGA_VISIBLE;
        }
    }
    ShiftGroupNames (index, false);
    m_pTracks->Remove (index);
    for (int l = 0; l < m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_pLines)[l];
        if (CStaffArray* staves = line.GetStaves(); staves != nullptr && index < staves->GetCount())
        {
            line.RemoveStaffFromBrackets (index);
            staves->Remove (index);
            line.m_numStaves = staves->GetCount();
            line.RenumberStaves();
            if (line.m_numStaves > 0)
                line.SpaceStaves();
        }
    }
    if (GetNumTracks() == 0)
    {
        while (m_pLines->GetCount() > 1)
            m_pLines->Remove (m_pLines->GetCount() - 1);
        while (m_pPages->GetCount() > 1)
            m_pPages->Remove (m_pPages->GetCount() - 1);
        m_pBars->Resize (0);
        for (CLine& line : *m_pLines)
        {
            line.m_numBars = 0;
            line.m_numPhysicalBars = 0;
        }
        if (m_pPages->GetCount() > 0)
            (*m_pPages)[0].m_numLines = static_cast<std::int16_t> (m_pLines->GetCount());
    }
    if (CStaffArray* staves = m_line.GetStaves(); staves != nullptr && index < staves->GetCount())
    {
        m_line.RemoveStaffFromBrackets (index);
        staves->Remove (index);
        m_line.m_numStaves = staves->GetCount();
        m_line.RenumberStaves();
    }
    RelinkAll (false);
    m_context.m_track = std::max (0, index - 1);
    m_bLinearView = linear;
}

// The track and its staff in every system take the new index.
void CScore::MoveTrack (int from, int to)
{
    const int count = GetNumTracks();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    const CTrack moved = (*m_pTracks)[from];
    m_pTracks->Remove (from);
    m_pTracks->Insert (to, moved);
    for (int l = 0; l < m_pLines->GetCount(); ++l)
    {
        CLine& line = (*m_pLines)[l];
        const CStaffArray* staves = line.GetStaves();
        if (staves == nullptr || from >= staves->GetCount() || to >= staves->GetCount())
            continue;
        line.MoveStaff (from, to);
    }
    RelinkAll (false);
    UpdateLayout();
    m_context.m_track = to;
}

// Pages and systems renumbered from their counts; see the header.
int CScore::UpdateLayout()
{
    RelinkAll (false);
    const int numBars = GetNumBars();
    int line = 0;
    int bar = 0;
    for (int p = 0; p < m_pPages->GetCount() && line < m_pLines->GetCount(); ++p)
    {
        CPage& page = (*m_pPages)[p];
        page.m_topLine = static_cast<std::int16_t> (line);
        page.SetLastElement (p == m_pPages->GetCount() - 1);
        page.Relayout();
        for (int i = 0; i < page.m_numLines && line < m_pLines->GetCount(); ++i, ++line)
        {
            CLine& system = (*m_pLines)[line];
            system.m_number = static_cast<std::int16_t> (line);
            system.m_firstBar = bar;
            for (int b = bar; b < bar + system.m_numBars && b < numBars; ++b)
                (*m_pBars)[b].m_lineIndex = line;
            system.Relayout();
            bar += system.m_numBars;
            if (bar >= numBars)
            {
                // No systems after the one that reaches the last measure.
                while (m_pLines->GetCount() > line + 1)
                    m_pLines->Remove (m_pLines->GetCount() - 1);
                page.m_numLines = static_cast<std::int16_t> (i + 1);
                break;
            }
        }
    }
    RelinkAll (true);
    return m_pLines->GetCount();
}

// ---------------------------------------------------------------------------
// Document identity and new structure.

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

// Pages, measures, tracks with their track-bars and systems for the counts.
// A bars-per-system setting of 0 (possible in files) counts as 1.
bool CScore::BuildStructure (int tracks, int bars, int reflowStart)
{
    tracks = std::clamp (tracks, 0, MAX_TRACKS);
    bars = std::max (bars, 0);
    const int quotient = tracks > 0 ? 10 / tracks : 10;
    const int perPage = quotient < 2 ? 1 : std::max (1, std::min<int> (quotient, m_engraver.linesPerPage));
    const int perLine = std::max<int> (1, m_engraver.barsPerLine);
    const int numLines = std::max (1, (bars + perLine - 1) / perLine);
    const int numPages = std::max (1, (numLines + perPage - 1) / perPage);

    m_pPages->Resize (numPages);
    for (int p = 0; p < numPages; ++p)
    {
        const int top = p * perPage;
        (*m_pPages)[p].Init (this, p, top, std::min (perPage, numLines - top));
        (*m_pPages)[p].SetLastElement (p == numPages - 1);
    }

    m_pBars->Resize (bars);
    for (int b = 0; b < bars; ++b)
    {
        CBar& bar = (*m_pBars)[b];
        bar.InitWithMeter (this, b, TMeter::KIND_4_4);
        bar.m_meter.CalcWidth();
        bar.SetLastElement (b == bars - 1);
    }

    m_pTracks->Resize (tracks);
    for (int t = 0; t < tracks; ++t)
    {
        CTrack& track = (*m_pTracks)[t];
        track.Initialize (this, t);
        NewTrackId (t);
        track.SetLastElement (t == tracks - 1);
        track.SetNumTrkBars (bars);
        for (int b = 0; b < bars; ++b)
            if (track.GetTrkBar (b)->InitializeAt (this, t, b) == nullptr)
                ThrowMemoryError();
    }

    const int width = GetPaperWidth (true) - m_paper.leftMargin - m_paper.rightMargin;
    m_pLines->Resize (numLines);
    for (int l = 0; l < numLines; ++l)
    {
        CLine& line = (*m_pLines)[l];
        line.InitAt (this, l, l / perPage, tracks);
        line.SetWidth (width);
        line.m_vOffset = l == 0 ? 1800 : m_engraver.systemSpace;
        line.m_firstBar = l * perLine;
        line.m_numBars = std::max (0, std::min (perLine, bars - l * perLine));
        line.SetLastElement (l == numLines - 1);
    }

    m_line.Init (this, tracks);
    m_linePage.Init (this);
    m_context.Reset();

    UpdateLayout();
    RelinkAll (false);
    if (reflowStart != 0)
    {
        ReflowBars (false, false, reflowStart, nullptr);
        RecalcBars();
    }
    if (tracks > 0 && bars > 0)
        SetCurPosition (0, -1, 0, -1);
    m_name = "untitled";
    return true;
}

// The block and its line fonts into the active set.
void CScore::SetTitleText (int block, const TTextBlock& text)
{
    if (block < 0 || block >= NUM_TITLE_BLOCKS)
        return;
    m_titles[block] = text;
    TFontSet& set = m_fontSets[std::clamp<int> (m_fontType, 0, NUM_FONT_SETS - 1)];
    for (int line = 0; line < TTextBlock::NUM_LINES; ++line)
        set.m_fonts[TFontSet::TITLE + block * TTextBlock::NUM_LINES + line] = text.m_fonts[line];
}

// One meter for every measure; the first one's pickup flag.
void CScore::SetAllMeters (int meterKind, bool pickup)
{
    if (GetNumBars() == 0)
        return;
    CBar& first = (*m_pBars)[0];
    first.m_flags = static_cast<std::uint8_t> (pickup ? (first.m_flags | CBar::PICKUP) : (first.m_flags & ~CBar::PICKUP));
    first.m_meter.Init (meterKind, false);
    first.m_meter.CalcWidth();
    const TMeter meter = first.m_meter;
    for (int b = 0; b < GetNumBars(); ++b)
    {
        CBar& bar = (*m_pBars)[b];
        bar.m_meter = meter;
        bar.Recalc();
    }
}

// The first track-bar of each track loses its key signatures and takes the new one.
void CScore::SetAllKeySigs (int key, bool noKey)
{
    if (GetNumBars() == 0)
        return;
    for (int t = 0; t < GetNumTracks(); ++t)
    {
        CTrkBar* trkBar = GetTrkBar (t, 0);
        if (trkBar == nullptr)
            continue;
        CBarItem* item = nullptr;
        while (trkBar->FindNextOfType (item, KEYSIG_OBJ))
            item->MarkDeleted();
        trkBar->PurgeDeletedItems();
        CTrkBarKeys (*trkBar).AddKeySig (0, 0, key, noKey, false, false, 0, false, false, 0);
    }
    RecalcBars();
}
