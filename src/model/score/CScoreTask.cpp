#include "model/score/CScoreTask.h"

#include "model/items/CArray.h"
#include "model/items/CItemArray.h"
#include "model/items/COwnedItems.h"
#include "model/items/CPageItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CurrentChain.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/RepaintLinks.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CTrackNameLayout.h"
#include "model/score/SelectionLinks.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"

#include <algorithm>
#include <new>
#include <utility>

TTaskLinks gTaskLinks;

// No entries installed.
void ResetTaskLinks()
{
    gTaskLinks = TTaskLinks {};
}

namespace
{
    // Head-part bytes of a note or raw note read by the task base.
    constexpr int TASK_PART_FLAGS = NoteField::NUM_PARTS + 1;   // bit 1 selected
    constexpr int TASK_PART_LINKS = TASK_PART_FLAGS + 1;        // bit 2 tie in, bit 3 tie out
    constexpr int TASK_PART_PITCH = NoteField::PART_STAFF_POS + 2;
    constexpr int TASK_PART_VELOCITY = TASK_PART_PITCH + 1;
    constexpr std::uint8_t TASK_PART_SELECTED = 0x02;
    constexpr std::uint8_t TASK_PART_TIE_IN = 0x04;
    constexpr std::uint8_t TASK_PART_TIE_OUT = 0x08;

    // A byte of head part n of a note record.
    int TaskPartByte (const CBarItem& note, int part, int field)
    {
        return note.GetRecordByte (field + part * NoteField::PART_SIZE);
    }

    // The number of head parts of a note record.
    int TaskPartCount (const CBarItem& note)
    {
        return note.GetRecordByte (NoteField::NUM_PARTS);
    }

    // A rectangle grown on every side, its size kept at least 0.
    juce::Rectangle<int> TaskGrown (const juce::Rectangle<int>& r, int dx, int dy)
    {
        return { r.getX() - dx, r.getY() - dy, std::max (0, r.getWidth() + 2 * dx), std::max (0, r.getHeight() + 2 * dy) };
    }

    // A CRect as a rectangle.
    juce::Rectangle<int> TaskRect (const CRect& r)
    {
        return { r.m_x, r.m_y, r.m_width, r.m_height };
    }

    // Runs a snapshot copy; a copy that runs out of memory clears the
    // undo-valid flag and answers false.
    template <typename TCopy>
    bool CopySnapshot (bool& undoValid, TCopy copy)
    {
        try
        {
            copy();
            return true;
        }
        catch (const TError&)
        {
        }
        catch (const std::bad_alloc&)
        {
        }
        undoValid = false;
        return false;
    }

    // A live record left without items after a swap: the task changed the
    // structure without saving every unit from the change on. The record
    // gets an empty list so that the score stays sound.
    template <typename TRecord>
    void GiveMissingBuffer (TRecord& record)
    {
        if (record.GetItems() != nullptr)
            return;
        jassertfalse;
        record.m_pItems = CItemArray::CreateClosed().release();
    }

    // The repaint-link entry: a kind-8 record in the score's running task.
    void AddRecordToRunningTask (CScore* score, int kind, int page, int value, const juce::Rectangle<int>& area)
    {
        if (score == nullptr || score->GetCurrentTask() == nullptr)
            return;
        TUpdateRecord record { kind, page, value, area.getX(), area.getY(), area.getWidth(), area.getHeight() };
        score->GetCurrentTask()->AddUpdateRecord (record);
    }
}

// Installs the running task's side of the repaint links.
void CScoreTask::InstallLinks()
{
    gRepaintLinks.addTaskRecord = AddRecordToRunningTask;
    // What an undo of a main score's task asks while one of its parts is
    // shown: the parts it has, the part shown again (the cursor left
    // where it is), the part scores closed.
    gTaskLinks.countParts = [] (CScore& score) { return score.CountParts(); };
    gTaskLinks.showPart = [] (CScore& score, int part) { score.ShowPart (part, false); };
    gTaskLinks.closePartViews = [] (CScore& score) { score.ClosePartViews(); };
    // The name's rectangle needs the artist to measure the text; without
    // one, or for a system or track the score lacks, nothing is repainted.
    gTaskLinks.trackNameRect = [] (CScore& score, int track, int system) -> juce::Rectangle<int> {
        CTrack* named = score.GetTrack (track);
        CLine* line = score.GetLine (system);
        if (named == nullptr || line == nullptr || gArtist == nullptr)
            return {};
        const CRect rect = CTrackNameLayout::GetNameRect (*named, *line);
        return { rect.m_x, rect.m_y, rect.m_width, rect.m_height };
    };
}

// ---------------------------------------------------------------------------
// Construction and the start of a task.

// Nothing saved, nothing bound; the engraver's factory settings.
CScoreTask::CScoreTask()
{
    SetEngraverDefaults (m_engraver);
}

// Unbinds itself from the score and frees what it saved.
CScoreTask::~CScoreTask()
{
    if (m_pScore != nullptr && m_pScore->GetCurrentTask() == this)
        m_pScore->SetCurrentTask (nullptr);
    FreeUndoData();
}

// Flags, the score's state at the start and the copies a swap exchanges.
bool CScoreTask::BeginTask (CScore* score, const juce::String& name)
{
    FreeUndoData();
    m_bAddToUndo = true;
    m_bUndoValid = true;
    m_bAutoDeselect = true;
    m_bFound = m_bRepaintViews = m_bRefreshEngraver = m_bRelayoutPages = false;
    m_bRepaintAll = m_bRepaintPage = m_bUndone = false;
    m_bContinuable = false;
    m_bTempoChanged = false;
    m_clickCommand = 0;
    m_name = name;
    m_pScore = score;
    m_pCurItem = nullptr;
    m_pShadowScore = nullptr;
    m_pShadowTask.reset();
    m_updates.clear();
    m_rects.clear();
    if (score == nullptr)
        return true;

    TScoreContext& live = score->GetContext();
    m_context = live;
    m_pContext = &score->m_context;
    m_pPage = live.GetPage (*score);
    m_pLine = live.GetLine (*score);
    m_pBar = live.GetBar (*score);
    m_pStaff = live.GetStaff (*score);
    m_pTrack = live.GetTrack (*score);
    m_pTrkBar = live.GetTrkBar (*score);
    m_bar = live.m_measure;
    m_line = live.m_system;
    m_page = live.m_page;
    m_curTrack = live.m_track;
    m_staff = live.m_staff;
    m_voice = live.m_voice;

    m_fontSet = score->m_fontType;
    m_leftEdge = score->m_settings.leftEdge ? 1 : 0;
    m_numTracks = score->GetNumTracks();
    m_numPages = score->GetNumPages();
    m_numLines = score->GetNumLines();
    m_numBars = score->GetNumBars();
    m_zoom = score->GetZoom();

    score->SetCurrentTask (this);
    if (gTaskLinks.copySelection != nullptr)
        m_pSavedSelection = gTaskLinks.copySelection (*score);

    if (! score->IsEmpty())
    {
        if (m_pPage != nullptr && m_pPage->m_isBlank != 0)
            m_bRepaintPage = true;
        if (! score->IsLinearView())
            score->SyncEmbeddedPage();
    }

    m_savedPage = score->m_linePage;
    m_savedLine.Copy (score->m_line);
    m_engraver = score->m_engraver;
    m_noteSpacing = score->m_noteSpacing;
    m_pageScale = score->m_pageScale;
    return true;
}

// Ready to run.
bool CScoreTask::PrepareTask()
{
    return true;
}

// The base edits nothing.
void CScoreTask::DoIt() {}

// Every snapshot and copy goes; the queued graph nodes are released.
void CScoreTask::FreeUndoData()
{
    if (m_pSavedSelection != nullptr && gTaskLinks.freeSelection != nullptr)
        gTaskLinks.freeSelection (m_pSavedSelection);
    m_pSavedSelection = nullptr;
    m_pSavedPageItems.reset();
    m_pSavedTracks.reset();
    m_pSavedPages.reset();
    m_pSavedLines.reset();
    m_savedLine.ReleaseData();
    m_pSavedBars.reset();
    m_pSavedMarkers.reset();
    m_pSavedGroupNames.reset();
    for (const std::int32_t node : m_releasedNodes)
        if (gTaskLinks.releaseNode != nullptr && m_pScore != nullptr)
            gTaskLinks.releaseNode (*m_pScore, node);
    m_releasedNodes.clear();
}

// ---------------------------------------------------------------------------
// Array skeletons, each taken once.

// The tracks with their track-bars, no item buffer copied; then the
// staff-group names.
bool CScoreTask::SaveTracks()
{
    if (m_pSavedTracks != nullptr || m_pScore == nullptr)
        return true;
    const bool copied = CopySnapshot (m_bUndoValid, [this] {
        auto copy = std::make_unique<CArray<CTrack>>();
        const int count = m_pScore->GetNumTracks();
        copy->Resize (count);
        for (int t = 0; t < count; ++t)
            (*m_pScore->m_pTracks)[t].CopyWithoutItems ((*copy)[t]);
        m_pSavedTracks = std::move (copy);
    });
    return copied && SaveGroupNames();
}

// A copy of the page array.
bool CScoreTask::SavePages()
{
    if (m_pSavedPages != nullptr || m_pScore == nullptr)
        return true;
    return CopySnapshot (m_bUndoValid, [this] {
        m_pSavedPages = m_pScore->m_pPages != nullptr ? std::make_unique<CPageArray> (*m_pScore->m_pPages)
                                                      : std::make_unique<CPageArray>();
    });
}

// A copy of the system array, staves included.
bool CScoreTask::SaveLines()
{
    if (m_pSavedLines != nullptr || m_pScore == nullptr)
        return true;
    return CopySnapshot (m_bUndoValid, [this] {
        m_pSavedLines = m_pScore->m_pLines != nullptr ? std::make_unique<CLineArray> (*m_pScore->m_pLines)
                                                      : std::make_unique<CLineArray>();
    });
}

// The measure records without their bar-level lists: every measure starts
// unsaved.
bool CScoreTask::SaveBarArray()
{
    if (m_pSavedBars != nullptr || m_pScore == nullptr)
        return true;
    return CopySnapshot (m_bUndoValid, [this] {
        auto copy = std::make_unique<CArray<CBar>>();
        const int count = m_pScore->GetNumBars();
        copy->Resize (count);
        for (int b = 0; b < count; ++b)
        {
            CBar& bar = (*copy)[b];
            COwnedItems::CopyRecordWithoutItems (bar, (*m_pScore->m_pBars)[b]);
            bar.m_pEndingItem = nullptr;
            bar.m_pBeatChart = nullptr;
            bar.m_pBarNumberItem = nullptr;
        }
        m_pSavedBars = std::move (copy);
    });
}

// A clone of the page-item list, when the score has one.
bool CScoreTask::SavePageItems()
{
    if (m_pSavedPageItems != nullptr || m_pScore == nullptr || m_pScore->m_pPageItems == nullptr)
        return true;
    auto copy = std::make_unique<CPageItemArray>();
    if (! m_pScore->m_pPageItems->CopyTo (*copy))
    {
        m_bUndoValid = false;
        return false;
    }
    copy->SetCount (m_pScore->m_pPageItems->GetCount());
    m_pSavedPageItems = std::move (copy);
    return true;
}

// A copy of the staff-group names; a list that is not empty repaints all.
bool CScoreTask::SaveGroupNames()
{
    if (m_pSavedGroupNames != nullptr || m_pScore == nullptr)
        return true;
    m_pSavedGroupNames = std::make_unique<std::vector<TGroupName>> (m_pScore->m_groupNames);
    if (! m_pScore->m_groupNames.empty())
        m_bRepaintAll = true;
    return true;
}

// A copy of the marker list; the page is repainted.
bool CScoreTask::SaveMarkers()
{
    if (m_pSavedMarkers != nullptr || m_pScore == nullptr)
        return true;
    m_pSavedMarkers = std::make_unique<TMarkerList> (m_pScore->m_markers);
    m_bRepaintPage = true;
    return true;
}

// The measure, page, system and track skeletons; a swap re-lays out the pages.
bool CScoreTask::SaveAll()
{
    m_bRelayoutPages = true;
    return SaveBarArray() && SavePages() && SaveLines() && SaveTracks();
}

// The skeletons, then every unit's items; the box is empty without tracks
// or measures.
bool CScoreTask::SaveWholeScore()
{
    if (! SaveAll() || m_pScore == nullptr)
        return false;
    const int lastBar = m_pScore->GetNumBars() - 1;
    if (lastBar >= 0 && ! SaveBars (0, lastBar))
        return false;
    if (lastBar >= 0 && m_pScore->GetNumTracks() > 0 && ! SaveTrkBars (0, 0, m_pScore->GetNumTracks() - 1, lastBar))
        return false;
    return SavePageItems();
}

// ---------------------------------------------------------------------------
// Units.

// The measure's bar-level list copied into its snapshot record, once.
bool CScoreTask::SaveBar (int bar)
{
    if (! SaveBarArray())
        return false;
    if (bar < 0 || bar >= m_pSavedBars->GetCount() || bar >= m_pScore->GetNumBars())
        return true;
    CBar& saved = (*m_pSavedBars)[bar];
    if (saved.GetItems() != nullptr)
        return true;
    const CItemArray* items = (*m_pScore->m_pBars)[bar].GetItems();
    if (items == nullptr)
        return true;
    CItemArray* copy = items->CopyInto (nullptr);
    if (copy == nullptr)
    {
        m_bUndoValid = false;
        return false;
    }
    saved.m_pItems = copy;
    return true;
}

// The track-bar's own track and measure.
bool CScoreTask::SaveTrkBar (CTrkBar& trkBar)
{
    return SaveTrkBar (trkBar.GetResolvedTrackIndex(), trkBar.GetResolvedBarIndex());
}

// The track-bar's record and items copied into its snapshot record, once;
// a track outside 0-127 or a measure outside the score is refused.
bool CScoreTask::SaveTrkBar (int track, int bar)
{
    if (m_pScore == nullptr || track < 0 || track > MAX_SAVED_TRACK || bar < 0 || bar >= m_pScore->GetNumBars())
    {
        m_bUndoValid = false;
        return false;
    }
    if (! SaveBar (bar) || ! SaveTracks())
        return false;
    if (track >= m_pScore->GetNumTracks() || track >= m_pSavedTracks->GetCount())
        return true;
    CTrack& savedTrack = (*m_pSavedTracks)[track];
    CTrack& liveTrack = (*m_pScore->m_pTracks)[track];
    if (bar >= savedTrack.GetNumTrkBars() || bar >= liveTrack.GetNumTrkBars())
        return true;
    CTrkBar& saved = *savedTrack.GetTrkBar (bar);
    if (saved.GetItems() != nullptr)
        return true;
    const CTrkBar& live = *liveTrack.GetTrkBar (bar);
    CItemArray* copy = nullptr;
    if (live.GetItems() != nullptr)
    {
        copy = live.GetItems()->CopyInto (nullptr);
        if (copy == nullptr)
        {
            m_bUndoValid = false;
            return false;
        }
    }
    COwnedItems::CopyRecordWithoutItems (saved, live);
    saved.m_pItems = copy;
    AddUpdateTrkBar (track, bar);
    return true;
}

// The box, clamped to the score, track by track and measures ascending.
bool CScoreTask::SaveTrkBars (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    if (! SaveTracks())
        return false;
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return true;
    if (firstTrack > lastTrack)
        std::swap (firstTrack, lastTrack);
    if (firstBar > lastBar)
        std::swap (firstBar, lastBar);
    firstTrack = std::clamp (firstTrack, 0, m_pScore->GetNumTracks() - 1);
    lastTrack = std::clamp (lastTrack, 0, m_pScore->GetNumTracks() - 1);
    firstBar = std::clamp (firstBar, 0, m_pScore->GetNumBars() - 1);
    lastBar = std::clamp (lastBar, 0, m_pScore->GetNumBars() - 1);
    for (int t = firstTrack; t <= lastTrack; ++t)
        for (int b = firstBar; b <= lastBar; ++b)
            if (! SaveTrkBar (t, b))
                return false;
    return true;
}

// The measures' bar-level items, in order.
bool CScoreTask::SaveBars (int a, int b)
{
    if (! SaveBarArray())
        return false;
    const int first = std::max (0, std::min (a, b));
    const int last = std::min (std::max (a, b), m_pScore->GetNumBars() - 1);
    for (int bar = first; bar <= last; ++bar)
        if (! SaveBar (bar))
            return false;
    return true;
}

// Pages, systems, the measures and the box; a blank page saves the page items.
bool CScoreTask::SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar)
{
    const bool wasValid = m_bUndoValid;
    m_bUndoValid = false;
    bool saved = SavePages() && SaveLines() && SaveBars (firstBar, lastBar)
                 && SaveTrkBars (firstTrack, firstBar, lastTrack, lastBar);
    if (saved && m_pPage != nullptr && m_pPage->m_isBlank != 0)
        saved = SavePageItems();
    m_bUndoValid = wasValid && saved;
    return saved;
}

// Every measure of the tracks.
bool CScoreTask::SaveTrackRange (int firstTrack, int lastTrack)
{
    return SaveTrkBars (firstTrack, 0, lastTrack, m_pScore != nullptr ? m_pScore->GetNumBars() - 1 : 0);
}

// Every track in the measures.
bool CScoreTask::SaveBarRange (int firstBar, int lastBar)
{
    return SaveTrkBars (0, firstBar, m_pScore != nullptr ? m_pScore->GetNumTracks() - 1 : 0, lastBar);
}

// The system's track-bars through the measure two past its last.
bool CScoreTask::SaveLine (int line)
{
    if (! SaveBarArray() || ! SaveLines() || ! SavePages())
        return false;
    const CLine* system = nullptr;
    if (line < 0)
        system = m_pScore->IsLinearView() ? &m_pScore->m_line : m_pScore->GetLine (m_context.m_system);
    else
        system = m_pScore->GetLine (line);
    if (system == nullptr)
        return true;
    const int first = system->m_firstBar;
    return SaveTrkBars (0, first, m_pScore->GetNumTracks() - 1, first + system->m_numBars - 1 + 2);
}

// ---------------------------------------------------------------------------
// Undo and redo.

// The track arrays change places; a live track-bar without items takes
// those of its twin (same unique id, same measure) in the other array.
void CScoreTask::SwapTracks()
{
    std::swap (m_pScore->m_pTracks, m_pSavedTracks);
    if (m_pScore->m_pTracks == nullptr || m_pSavedTracks == nullptr)
        return;
    CArray<CTrack>& live = *m_pScore->m_pTracks;
    CArray<CTrack>& other = *m_pSavedTracks;
    for (CTrack& track : live)
    {
        CTrack* twin = nullptr;
        for (CTrack& candidate : other)
            if (candidate.m_uniqueId == track.m_uniqueId)
            {
                twin = &candidate;
                break;
            }
        if (twin == nullptr)
            continue;
        const int count = std::min (track.GetNumTrkBars(), twin->GetNumTrkBars());
        for (int b = 0; b < count; ++b)
        {
            CTrkBar& mine = *track.GetTrkBar (b);
            CTrkBar& theirs = *twin->GetTrkBar (b);
            if (mine.GetItems() == nullptr)
            {
                mine.m_pItems = theirs.GetItems();
                theirs.m_pItems = nullptr;
            }
        }
    }
    for (CTrack& track : live)
        for (int b = 0; b < track.GetNumTrkBars(); ++b)
            GiveMissingBuffer (*track.GetTrkBar (b));
}

// The measure arrays change places; a live measure without its list takes
// the list of the same index, then every measure relinks its cached items.
void CScoreTask::SwapBars()
{
    std::swap (m_pScore->m_pBars, m_pSavedBars);
    if (m_pScore->m_pBars == nullptr)
        return;
    CArray<CBar>& live = *m_pScore->m_pBars;
    if (m_pSavedBars != nullptr)
    {
        CArray<CBar>& other = *m_pSavedBars;
        const int count = std::min (live.GetCount(), other.GetCount());
        for (int b = 0; b < count; ++b)
            if (live[b].GetItems() == nullptr)
            {
                live[b].m_pItems = other[b].GetItems();
                other[b].m_pItems = nullptr;
            }
    }
    for (CBar& bar : live)
    {
        GiveMissingBuffer (bar);
        bar.LinkItems();
    }
}

// Exchanges every snapshot with the live score (twice restores).
void CScoreTask::SwapUndoState()
{
    if (! m_bUndoValid || m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    CScore* const before = gScore;
    const bool wasCurrent = before == m_pScore;
    const int pagesBefore = score.GetNumPages();
    const int partsBefore = gTaskLinks.countParts != nullptr ? gTaskLinks.countParts (score) : 0;
    gScore = m_pScore;
    m_bUndone = ! m_bUndone;

    // Settings and counts.
    bool leftEdge = score.m_settings.leftEdge;
    score.m_settings.leftEdge = m_leftEdge != 0;
    m_leftEdge = leftEdge ? 1 : 0;
    std::swap (m_fontSet, score.m_fontType);
    gRaziroFontSetActive = score.m_fontType == CScore::RAZIRO_FONT_SET;
    gBravuraFontSetActive = score.m_fontType == CScore::BRAVURA_FONT_SET;
    std::swap (m_pageScale, score.m_pageScale);
    std::int32_t* counts[4] = { &m_numTracks, &m_numPages, &m_numLines, &m_numBars };
    for (int i = 0; i < 4; ++i)
        std::swap (*counts[i], score.m_keptCounts[i]);

    // The snapshot arrays.
    if (m_pSavedPageItems != nullptr)
        std::swap (score.m_pPageItems, m_pSavedPageItems);
    if (m_pSavedSelection != nullptr && gTaskLinks.swapSelection != nullptr)
        gTaskLinks.swapSelection (score, m_pSavedSelection);
    if (m_pSavedPages != nullptr)
        std::swap (score.m_pPages, m_pSavedPages);
    if (m_pSavedLines != nullptr)
        std::swap (score.m_pLines, m_pSavedLines);
    if (m_pSavedBars != nullptr)
        SwapBars();
    if (m_pSavedTracks != nullptr)
        SwapTracks();
    if (m_pSavedMarkers != nullptr)
        score.SwapMarkers (*m_pSavedMarkers);
    if (m_pSavedGroupNames != nullptr)
        score.SwapGroupNames (*m_pSavedGroupNames);
    std::swap (m_savedLine, score.m_line);
    // The settings go back before the layout below, which reads them: a
    // task that changed them would otherwise lay the restored score out
    // with its own.
    std::swap (m_engraver, score.m_engraver);
    gEngraver = score.m_engraver;
    std::swap (m_noteSpacing, score.m_noteSpacing);

    // The records point at their score and each other again.
    ResetCurrentChain();
    score.RelinkAll (false);
    score.RecalcBars();
    score.UpdateLayout();

    std::swap (m_context, score.m_context);

    if (score.GetNumPages() != pagesBefore && gTaskLinks.updatePagePanes != nullptr)
        gTaskLinks.updatePagePanes (score);
    if (m_bRelayoutPages)
    {
        score.RelayoutAllPages();
        if (gTaskLinks.updatePagePanes != nullptr)
            gTaskLinks.updatePagePanes (score);
    }

    m_zoom = score.GetZoom();
    gScore = before;

    if (wasCurrent && ! score.IsEmpty())
    {
        const CPage* page = score.m_context.GetPage (score);
        const bool blank = page != nullptr && page->m_isBlank != 0;
        if (! blank)
            score.SetCurPosition (score.m_context.m_track, score.m_context.m_staff, score.m_context.m_measure, -1);
        if (gTaskLinks.scrollToPosition != nullptr)
            gTaskLinks.scrollToPosition (score, blank);
    }
    else if (! wasCurrent && before != nullptr)
    {
        // A main score's task undone while one of its parts is shown: the
        // part is shown again, or the full score when the parts changed.
        const int partsAfter = gTaskLinks.countParts != nullptr ? gTaskLinks.countParts (score) : 0;
        if (partsAfter == partsBefore)
        {
            if (gTaskLinks.rebuildPartsPanel != nullptr)
                gTaskLinks.rebuildPartsPanel();
            if (gTaskLinks.showPart != nullptr)
                gTaskLinks.showPart (score, score.m_curPart);
        }
        else
        {
            if (gTaskLinks.closePartViews != nullptr)
                gTaskLinks.closePartViews (score);
            if (gTaskLinks.setCurrentScore != nullptr)
                gTaskLinks.setCurrentScore (score);
            score.m_curPart = -1;
        }
    }

    if (m_bAutoDeselect && gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
    if (gTaskLinks.repaintPalette != nullptr)
        gTaskLinks.repaintPalette();
    if (m_bRefreshEngraver && gTaskLinks.refreshEngraverPanel != nullptr)
        gTaskLinks.refreshEngraverPanel();
}

// ---------------------------------------------------------------------------
// Repainting.

// The collected places turned into page rectangles and repainted.
void CScoreTask::FinishTask()
{
    if (m_bRepaintAll)
    {
        if (gTaskLinks.repaintScoreView != nullptr)
            gTaskLinks.repaintScoreView();
    }
    else if (m_bRepaintPage)
    {
        if (m_pScore != nullptr && m_context.m_page >= 0 && m_context.m_page < m_pScore->GetNumPages()
            && gTaskLinks.repaintPage != nullptr)
            gTaskLinks.repaintPage (m_context.m_page);
    }
    else if (m_pScore != nullptr && m_pScore == gScore)
    {
        m_rects.clear();
        for (const TUpdateRecord& record : m_updates)
            AddRecordRects (record);
        if (gTaskLinks.repaintPageRects != nullptr)
            gTaskLinks.repaintPageRects (*m_pScore, m_rects);
    }
    if (gTaskLinks.repaintPalette != nullptr)
        gTaskLinks.repaintPalette();
    if (m_bRepaintViews && gTaskLinks.repaintViews != nullptr)
        gTaskLinks.repaintViews();
}

// 300 while printing, else (zoom + 25) x 1200 / 1600.
int CScoreTask::GetRepaintMargin() const
{
    if (gPrinting)
        return PRINT_REPAINT_MARGIN;
    const int zoom = m_pScore != nullptr ? m_pScore->GetZoom() : m_zoom;
    return (zoom + 25) * 1200 / 1600;
}

// A rectangle of a page, grown by the margin; nothing for an empty one.
void CScoreTask::AddRect (int page, const juce::Rectangle<int>& rect)
{
    if (rect.getWidth() <= 0 || rect.getHeight() <= 0)
        return;
    const int margin = GetRepaintMargin();
    const juce::Rectangle<int> grown = TaskGrown (rect, margin, margin);
    m_rects.push_back ({ page, grown.getX(), grown.getY(), grown.getWidth(), grown.getHeight() });
}

// The page rectangles of one record, by its kind.
void CScoreTask::AddRecordRects (const TUpdateRecord& record)
{
    CScore& score = *m_pScore;
    const int page = m_context.m_page;
    switch (record.kind)
    {
        case UPDATE_TRACK:
            if (CTrack* track = score.GetTrack (record.a))
            {
                juce::Rectangle<int> bounds;
                track->GetBounds (bounds);
                AddRect (page, bounds);
            }
            break;
        case UPDATE_SYSTEM:
            if (CLine* line = score.GetLine (record.a))
            {
                line->LinkChain();
                AddRect (line->m_pageNumber, TaskRect (line->GetBounds()));
            }
            break;
        case UPDATE_TRKBAR:
            if (CTrkBar* trkBar = score.GetTrkBar (record.a, record.b))
            {
                trkBar->LinkChain();
                const int trkBarPage = score.IsLinearView() ? 0 : score.GetPageOfLine (record.b);
                juce::Rectangle<int> bounds;
                trkBar->GetBounds (bounds);
                AddRect (trkBarPage, TaskGrown (bounds, 0, bounds.getHeight() / 2));
                if (CItemArray* items = trkBar->GetItems())
                    for (CBarItem* item : items->GetLiveRecords())
                    {
                        juce::Rectangle<int> itemBounds;
                        item->GetBounds (itemBounds);
                        AddRect (trkBarPage, itemBounds);
                    }
            }
            break;
        case UPDATE_TITLE:
        case UPDATE_HEADER:
            if (const CPage* current = score.GetPage (page))
            {
                const int index = std::clamp (record.a, 0, 3);
                AddRect (page, TaskRect (record.kind == UPDATE_TITLE ? current->m_titleRects[index]
                                                                     : current->m_headerFooterRects[index]));
            }
            break;
        case UPDATE_HEADER_BLOCK:
            if (const CPage* current = score.GetPage (page))
                AddRect (page, TaskRect (current->m_headerFooterRects[0])
                                   .getUnion (TaskRect (current->m_headerFooterRects[1])));
            break;
        case UPDATE_RECT:
            AddRect (record.a, { record.x, record.y, record.width, record.height });
            break;
        default:
            break;
    }
}

// Kept unless a record of the same kind and indices is there.
void CScoreTask::AddUpdateRecord (const TUpdateRecord& record)
{
    for (const TUpdateRecord& other : m_updates)
        if (other.kind == record.kind && other.a == record.a && other.b == record.b)
            return;
    m_updates.push_back (record);
}

// Kind 2.
void CScoreTask::AddUpdateSystem (int line)
{
    AddUpdateRecord ({ UPDATE_SYSTEM, line, 0 });
}

// Kind 2 with the system's index.
void CScoreTask::AddUpdateLine (const CLine& line)
{
    AddUpdateSystem (line.m_number);
}

// Kind 4.
void CScoreTask::AddUpdateTrkBar (int track, int bar)
{
    AddUpdateRecord ({ UPDATE_TRKBAR, track, bar });
}

// Kind 4 of a track-bar's own track and measure.
void CScoreTask::AddUpdateTrkBar (const CTrkBar& trkBar)
{
    AddUpdateTrkBar (trkBar.GetResolvedTrackIndex(), trkBar.GetResolvedBarIndex());
}

// Kind 8.
void CScoreTask::AddPageRect (int page, const juce::Rectangle<int>& rect)
{
    AddUpdateRecord ({ UPDATE_RECT, page, 0, rect.getX(), rect.getY(), rect.getWidth(), rect.getHeight() });
}

// The places an item covers: its system, its track's name, or the
// track-bars it spans.
void CScoreTask::AddItemRect (CScoreItem& item, CTrkBar* trkBar)
{
    if (m_pScore == nullptr)
        return;
    if (item.m_type == LINE_OBJ)
    {
        AddUpdateSystem (static_cast<CLine&> (item).m_number);
        return;
    }
    if (item.m_type == TRACK_OBJ)
    {
        if (gTaskLinks.trackNameRect != nullptr)
            AddPageRect (m_context.m_page,
                         gTaskLinks.trackNameRect (*m_pScore, static_cast<CTrack&> (item).m_number, m_context.m_system));
        return;
    }
    if (m_pScore->GetNumBars() == 0)
    {
        AddUpdateRecord ({ UPDATE_PAGE, m_context.m_page, 0 });
        return;
    }
    if (trkBar == nullptr)
        return;
    const int track = trkBar->GetResolvedTrackIndex();
    const int bar = trkBar->GetResolvedBarIndex();
    const int lastScoreBar = m_pScore->GetNumBars() - 1;
    if (item.m_type == BAR_OBJ)
    {
        const CLine* line = m_pScore->IsLinearView() ? &m_pScore->m_line : m_pScore->GetLine (m_context.m_system);
        if (line == nullptr)
            return;
        const int last = std::min (line->m_firstBar + line->m_numBars - 1, lastScoreBar);
        for (int t = 0; t < m_pScore->GetNumTracks(); ++t)
            for (int b = line->m_firstBar; b <= last; ++b)
                AddUpdateTrkBar (t, b);
        return;
    }
    const int last = std::min (bar + std::max (0, item.GetBarSpan()), lastScoreBar);
    for (int b = bar; b <= last; ++b)
        AddUpdateTrkBar (track, b);
}

// ---------------------------------------------------------------------------
// Selection, audition and graph nodes.

// Queued for release with the task.
void CScoreTask::ReleaseNodeLater (int nodeId)
{
    if (nodeId != -1)
        m_releasedNodes.push_back (nodeId);
}

// Every selected head with a tie draws the notes of its chain into the
// selection; the bar range grows to take them in.
void CScoreTask::SelectTiedNotes (int& firstTrack, int& firstBar, int& lastTrack, int& lastBar)
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return;
    const int t0 = std::max (0, std::min (firstTrack, lastTrack));
    const int t1 = std::min (m_pScore->GetNumTracks() - 1, std::max (firstTrack, lastTrack));
    const int b0 = std::max (0, std::min (firstBar, lastBar));
    const int b1 = std::min (m_pScore->GetNumBars() - 1, std::max (firstBar, lastBar));
    for (int t = t0; t <= t1; ++t)
        for (int b = b0; b <= b1; ++b)
        {
            CTrkBar* trkBar = m_pScore->GetTrkBar (t, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (CBarItem* note : trkBar->GetItems()->GetLiveRecords())
            {
                if (note->m_type != NOTE_OBJ)
                    continue;
                for (int part = 0; part < TaskPartCount (*note); ++part)
                {
                    if ((TaskPartByte (*note, part, TASK_PART_FLAGS) & TASK_PART_SELECTED) == 0)
                        continue;
                    const int links = TaskPartByte (*note, part, TASK_PART_LINKS);
                    if ((links & TASK_PART_TIE_IN) != 0)
                    {
                        trkBar->LinkChain();
                        SelectTieChain (*note, part, false, firstBar, lastBar);
                    }
                    if ((links & TASK_PART_TIE_OUT) != 0)
                    {
                        trkBar->LinkChain();
                        SelectTieChain (*note, part, true, firstBar, lastBar);
                    }
                }
            }
        }
}

// Walks a tie chain from a head, selecting each note met.
void CScoreTask::SelectTieChain (CBarItem& note, int head, bool forward, int& firstBar, int& lastBar)
{
    CBarItem* current = &note;
    int part = head;
    CTrkBar* trkBar = gCurTrkBar;
    // A chain never holds more notes than the score has measures times
    // records; the bound stops a damaged chain that loops.
    for (int guard = 0; guard < 4096 && trkBar != nullptr; ++guard)
    {
        const int links = TaskPartByte (*current, part, TASK_PART_LINKS);
        if ((links & (forward ? TASK_PART_TIE_OUT : TASK_PART_TIE_IN)) == 0)
            return;
        CTrkBar* found = gFoundTrkBar;
        gFoundTrkBar = trkBar;
        CTrkBarSearch search (*trkBar);
        CBarItem* next = forward ? search.FindNextTiedNote (*current, part) : search.FindPrevTiedNote (*current, part);
        CTrkBar* where = gFoundTrkBar;
        gFoundTrkBar = found;
        if (next == nullptr || where == nullptr)
            return;
        const int bar = where->GetResolvedBarIndex();
        SaveTrkBar (where->GetResolvedTrackIndex(), bar);
        if (gTaskLinks.selectItem != nullptr)
            gTaskLinks.selectItem (*m_pScore, *next, part, where);
        if (forward)
            lastBar = std::max (lastBar, bar);
        else
            firstBar = std::min (firstBar, bar);
        current = next;
        trkBar = where;
        trkBar->LinkChain();
    }
}

// Sounds the heads.
void CScoreTask::PlayNoteParts (CBarItem& note, int head)
{
    SendNoteParts (note, head, true);
}

// Silences the heads.
void CScoreTask::StopNoteParts (CBarItem& note, int head)
{
    SendNoteParts (note, head, false);
}

// Each head (or the one asked for) to the track's playing at its pitch.
void CScoreTask::SendNoteParts (CBarItem& note, int head, bool on)
{
    if (note.m_type != NOTE_OBJ && note.m_type != RAWNOTE_OBJ)
        return;
    if (! gPrefs.m_dragNote || gTaskLinks.playNote == nullptr || m_pScore == nullptr)
        return;
    CTrack* track = m_pScore->GetTrack (m_pScore->m_context.m_track);
    if (track == nullptr || track->IsTablature())
        return;
    const int count = TaskPartCount (note);
    for (int part = 0; part < count; ++part)
    {
        if (head != ALL_HEADS && head != part)
            continue;
        const int velocity = on ? TaskPartByte (note, part, TASK_PART_VELOCITY) : 0;
        gTaskLinks.playNote (*track, TaskPartByte (note, part, TASK_PART_PITCH), velocity, note.GetItemSV().voice);
    }
}
