#include "model/score/CScore.h"
#include "model/score/CScoreBinaryFinish.h"
#include "model/score/CPageDrawing.h"
#include "model/score/CBarTimeLine.h"
#include "model/score/ChannelLinks.h"

#include "model/items/AlertLinks.h"
#include "model/items/CurrentChain.h"
#include "model/items/CTrackNames.h"
#include "model/items/NoteCodeLinks.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/TPlayback.h"
#include "model/items/TemplatePreview.h"
#include "model/items/TrackOutputLinks.h"
#include "model/score/CScoreFonts.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreReflow.h"
#include "model/score/CScoreStructure.h"
#include "model/score/CLyricSnap.h"
#include "model/score/CScoreTiming.h"
#include "model/score/ScoreLinks.h"
#include "model/score/SelectionLinks.h"
#include "model/items/HeadFields.h"
#include "render/CMeasureGraphics.h"
#include "model/score/TTempoMap.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/FontTable.h"
#include "render/TFontMapEntry.h"
#include "model/score/CScoreTask.h"
#include "model/score/CScoreMultiRests.h"
#include "model/score/CScoreLinearView.h"
#include "model/score/CScoreDocumentEdits.h"
#include "model/score/DocumentEditLinks.h"
#include "model/score/CScoreNavigation.h"
#include "model/items/TError.h"
#include "model/items/FieldCast.h"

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
    m_titles[1].m_position = 1200;
    m_titles[2].m_position = 1200;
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

// Both release steps; a score that is current stops being so, and the
// program's glyph map, which points into the current score, is emptied.
// Destroying any other score (a preview, a part) leaves the open one alone.
CScore::~CScore()
{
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

// Inserts a score file brought with it are kept: only tracks the graph has
// no insert for get a new one, and one on a built-in player is fed by it.
void CScore::CreateTrackInstances (bool resetDevices)
{
    if (gPreviewOpen || gTemplatePreview)
        return;

    if (gTrackOutputLinks.showScoreGraph != nullptr)
        gTrackOutputLinks.showScoreGraph (*this);

    for (int t = 0; t < GetNumTracks(); ++t)
    {
        CTrack& track = *GetTrack (t);
        const bool made = track.GetInsert() == nullptr && track.AllocateInstance() != nullptr;

        if (resetDevices)
            track.SetVoiceDevices (0);
        else if (made && (track.m_voices[0].deviceId == 0 || track.m_voices[0].deviceId == 1))
            track.SetVoiceDevices (track.m_voices[0].deviceId);
    }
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
    gCurrentOutput.transposition = current->m_voices[v].pitch;

    double time = GetClockTime (measure, static_cast<int> (c.m_clock)) - m_settings.videoAtTime;
    if (time < 0.0)
        time = 0.0;
    gCurrentTime = time / 1000.0;
    if (this == gScore && gScoreViewLinks.showCurrentMeasure)
        gScoreViewLinks.showCurrentMeasure (measure);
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

// Made on first use by the selection module.
CSelect* CScore::GetSelection()
{
    if (m_pSelect == nullptr && gSelectionLinks.makeSelection != nullptr)
        gSelectionLinks.makeSelection (*this);
    return m_pSelect.get();
}

// A single selected note's selected head passes to the new note at the same
// rank from the stem's end (the base of a stem-down chord is its last head).
void CScore::SelectAtCursor (int track, int measure)
{
    CMeasureGraphics::Scope offscreen;
    if (track == -1)
        track = m_context.m_track;
    if (measure == -1)
        measure = m_context.m_measure;
    CTrkBar* trkBar = GetTrkBar (track, measure);
    m_context.m_hPos = 0;
    m_context.m_clock = 0;
    const auto rankOf = [] (const CBarItem& note, int part) {
        const bool stemUp = (note.GetRecordByte (RhythmField::STEM) & 1) != 0;
        return stemUp ? part : note.GetNumParts() - 1 - part;
    };
    int rank = -1;
    if (gSelectionLinks.countSelected != nullptr && gSelectionLinks.firstSelectedNote != nullptr
        && gSelectionLinks.countSelected (*this) == 1)
        if (const CBarItem* note = gSelectionLinks.firstSelectedNote (*this, nullptr); note != nullptr)
            for (int part = 0; part < note->GetNumParts() && rank < 0; ++part)
                if (note->IsPartSelected (part))
                    rank = rankOf (*note, part);
    if (gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
    if (trkBar != nullptr)
    {
        trkBar->LinkChain();
        for (CBarItem* item = nullptr; trkBar->GetNextItem (item, TItemSV { -1, -1 });)
        {
            if (! item->IsNoteOrRest())
                continue;
            m_context.m_pItem = item;
            m_context.m_hPos = item->GetSlot();
            m_context.m_clock = item->GetClock();
            int part = WHOLE_ITEM_PART;
            if (rank >= 0 && item->IsNote())
                part = std::clamp (rankOf (*item, std::min (rank, item->GetNumParts() - 1)), 0, item->GetNumParts() - 1);
            if (gSelectionLinks.selectItem != nullptr)
                gSelectionLinks.selectItem (*this, *item, part, *trkBar);
            break;
        }
    }
    SetCurPosition (m_context.m_track, m_context.m_staff, trkBar != nullptr ? measure : -1, -1);
}

namespace
{
    // A note or rest of one staff and voice of a track, by measure and item.
    struct TVoiceHeadStep
    {
        int measure = -1;
        CBarItem* item = nullptr;
        CTrkBar* trkBar = nullptr;
    };

    // The notes and rests of a track's staff and voice, in time order.
    std::vector<TVoiceHeadStep> ScoreNotesOfVoice (CScore& score, int track, TItemSV sv)
    {
        std::vector<TVoiceHeadStep> steps;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = score.GetTrkBar (track, b))
                for (CBarItem* item = nullptr; trkBar->GetNextItem (item, sv);)
                    if (item->IsNoteOrRest() && ! item->IsDeleted())
                        steps.push_back ({ b, item, trkBar });
        return steps;
    }
}

// The neighbour in time, or the next head of the chord; from the cursor
// when no note or rest is current.
CScore::TNoteStep CScore::FindNoteStep (bool forward, bool vertical)
{
    // The context's item counts only while it is a live item of the track:
    // an edit that grew a measure's buffer has moved its items away from the
    // address the context keeps.
    CBarItem* current = nullptr;
    for (int b = 0; m_context.m_pItem != nullptr && current == nullptr && b < GetNumBars(); ++b)
        if (CTrkBar* trkBar = GetTrkBar (m_context.m_track, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
            for (CBarItem* live : trkBar->GetItems()->GetLiveRecords())
                if (static_cast<CScoreItem*> (live) == m_context.m_pItem && live->IsNoteOrRest())
                    current = live;
    if (current == nullptr && gSelectionLinks.firstSelectedNote != nullptr)
        current = gSelectionLinks.firstSelectedNote (*this, nullptr);
    const int track = m_context.m_track;
    if (GetTrack (track) == nullptr)
        return {};
    if (current == nullptr)
        return vertical ? TNoteStep {} : FindNoteStepFromCursor (forward);
    const int svCode = current->GetSVCode();
    const std::vector<TVoiceHeadStep> steps = ScoreNotesOfVoice (*this, track, TItemSV { svCode / 8, svCode % 8 });
    const auto at = std::find_if (steps.begin(), steps.end(), [current] (const TVoiceHeadStep& s) { return s.item == current; });
    if (at == steps.end())
        return {};
    if (vertical && current->IsNote())
    {
        int selected = 0;
        for (int p = 0; p < current->GetNumParts(); ++p)
            if (current->IsPartSelected (p))
                selected = p;
        const int next = selected + (forward ? 1 : -1);
        if (next >= 0 && next < current->GetNumParts())
            return { at->item, next, at->measure, at->trkBar };
    }
    if (forward ? at + 1 == steps.end() : at == steps.begin())
        return {};
    const TVoiceHeadStep& target = forward ? *(at + 1) : *(at - 1);
    int part = WHOLE_ITEM_PART;
    if (vertical && target.item->IsNote())
        part = forward ? 0 : target.item->GetNumParts() - 1;
    return { target.item, part, target.measure, target.trkBar };
}

// Any staff and voice of the current track: the first note or rest at or
// after the cursor's measure and clock, or the last one before them.
CScore::TNoteStep CScore::FindNoteStepFromCursor (bool forward)
{
    const std::vector<TVoiceHeadStep> steps = ScoreNotesOfVoice (*this, m_context.m_track, TItemSV { -1, -1 });
    const auto before = [this] (const TVoiceHeadStep& s) {
        return s.measure < m_context.m_measure
            || (s.measure == m_context.m_measure && s.item->GetClock() < m_context.m_clock);
    };
    const auto firstAtOrAfter = std::find_if_not (steps.begin(), steps.end(), before);
    if (forward ? firstAtOrAfter == steps.end() : firstAtOrAfter == steps.begin())
        return {};
    const TVoiceHeadStep& target = forward ? *firstAtOrAfter : *(firstAtOrAfter - 1);
    return { target.item, WHOLE_ITEM_PART, target.measure, target.trkBar };
}

// The step's note or rest selected alone, made current, the position moved to it.
void CScore::HitRawHead (bool forward, bool vertical, int)
{
    const TNoteStep target = FindNoteStep (forward, vertical);
    if (target.item == nullptr)
        return;
    if (gSelectionLinks.deselectAll != nullptr)
        gSelectionLinks.deselectAll();
    target.trkBar->LinkChain();
    if (gSelectionLinks.selectItem != nullptr)
        gSelectionLinks.selectItem (*this, *target.item, target.part, *target.trkBar);
    m_context.m_pItem = target.item;
    m_context.m_hPos = target.item->GetSlot();
    m_context.m_clock = target.item->GetClock();
    SetCurPosition (m_context.m_track, -1, target.measure, -1);
}

// Soloed voices play while any is soloed, else every voice not muted.
void CScore::UpdateTrackFlags()
{
    constexpr std::uint8_t VOICE_MUTED = 0x01;
    constexpr std::uint8_t VOICE_SOLOED = 0x02;
    bool anySolo = false;
    for (int t = 0; t < GetNumTracks(); ++t)
    {
        const CTrack& track = *GetTrack (t);
        anySolo = anySolo || (track.m_flags & CTrack::SOLO) != 0;
        for (const TTrackVoice& voice : track.m_voices)
            anySolo = anySolo || (voice.voiceSoloMute & VOICE_SOLOED) != 0;
    }
    for (int t = 0; t < GetNumTracks(); ++t)
    {
        CTrack& track = *GetTrack (t);
        // The track's play bit starts as its solo bit; a playing voice sets it.
        bool trackPlays = (track.m_flags & CTrack::SOLO) != 0;
        for (TTrackVoice& voice : track.m_voices)
        {
            const bool soloed = (track.m_flags & CTrack::SOLO) != 0 || (voice.voiceSoloMute & VOICE_SOLOED) != 0;
            const bool muted = (track.m_flags & CTrack::MUTE) != 0 || (voice.voiceSoloMute & VOICE_MUTED) != 0;
            const bool plays = ! muted && (soloed || ! anySolo);
            voice.playFlag = plays ? 1 : 0;
            trackPlays = trackPlays || plays;
        }
        track.m_flags = static_cast<std::uint8_t> (trackPlays ? (track.m_flags | CTrack::PLAY)
                                                              : (track.m_flags & ~CTrack::PLAY));
    }
}

// A voice's sound to the voices of other tracks sharing its device and channel.
void CScore::SyncChannelSettings (int track, int voice)
{
    CTrack* source = GetTrack (track);
    if (source == nullptr)
        return;
    const TTrackVoice& from = source->m_voices[std::clamp (voice, 0, CTrack::NUM_VOICES - 1)];
    for (int t = 0; t < GetNumTracks(); ++t)
    {
        CTrack& other = *GetTrack (t);
        if (&other == source)
            continue;
        for (int v = 0; v < CTrack::NUM_VOICES; ++v)
        {
            TTrackVoice& to = other.m_voices[v];
            if (to.deviceId != from.deviceId || to.channel != from.channel)
                continue;
            const bool changed = to.patchId != from.patchId || to.volume != from.volume || to.pan != from.pan
                || to.reverb != from.reverb || to.chorus != from.chorus || to.modulation != from.modulation
                || to.expression != from.expression;
            if (! changed)
                continue;
            to.patchId = from.patchId;
            to.volume = from.volume;
            to.pan = from.pan;
            to.reverb = from.reverb;
            to.chorus = from.chorus;
            to.modulation = from.modulation;
            to.expression = from.expression;
            SendVoiceSettings (other, v);
        }
    }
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
                              std::min (flags >> 4, TempoField::MAX_NOTE_HEAD), (flags & 0x04) != 0);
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
    return ClampToField<int> (v * 100.0f / static_cast<float> (scale));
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

// See the header; rehearsal marks in track-bars keep their numbers.
void CScore::NumberRehearsalMarks()
{
    int count = 0;
    const auto number = [&count] (CBarItem& item) {
        if (item.m_type != TEXT_OBJ || item.IsDeleted() || item.GetRecordInt16 (TextField::KIND) != TextField::REHEARSAL_KIND)
            return;
        const int start = item.GetRecordInt16 (TextField::SEQUENCE_START);
        if (start == -1)
            return;
        if (start > 0)
            count = start - 1;
        item.SetRecordInt16 (TextField::SEQUENCE_NUMBER, count);
        ++count;
    };
    for (int b = 0; b < GetNumBars(); ++b)
    {
        CBar* bar = GetBar (b);
        if (bar == nullptr)
            continue;
        if (bar->m_pEditItem != nullptr)
            number (*bar->m_pEditItem);
        CBarItem* cursor = nullptr;
        while (bar->FindItemAt (cursor, TEXT_OBJ))
            number (*cursor);
    }
}

// The tempo map, pauses and measure times; the work is CScoreTiming's.
void CScore::RecalcTiming() { CScoreTiming (*this).RecalcTiming(); }
// The syllables under the notes their texts overlap.
void CScore::SnapLyricsToNotes() { CLyricSnap (*this).SnapAll(); }
// Syllables moved off their notes, through the lyric placement.
void CScore::AvoidLyricCollisions() { CLyricSnap (*this).AvoidCollisions(); }

// Each measure's start clock; the work is CScoreTiming's.
void CScore::RecalcScoreTimes() { CScoreTiming (*this).RecalcScoreTimes(); }

// ---------------------------------------------------------------------------
// Re-flow into systems and pages: CScoreReflow does the work, but for the
// room on a page, which belongs to the paper.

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

namespace
{
    // value × 100 / scale, rounded up from half.
    int ScaleByPercent (int value, int percent)
    {
        return static_cast<int> ((static_cast<std::int64_t> (value) * 100 + percent / 2 - 1) / percent);
    }
}

// The paper height less both margins, at the page scale.
int CScore::GetAvailableHeight() const
{
    return GetAvailableHeightAt (m_pageScale > 0 ? m_pageScale : CScore::DEFAULT_PAGE_SCALE);
}

// The paper height less both margins, each at a page scale (percent, above 0).
int CScore::GetAvailableHeightAt (int scale) const
{
    return ScaleByPercent (GetOrientedHeight(), scale) - ScaleByPercent (m_paper.topMargin, scale)
           - ScaleByPercent (m_paper.bottomMargin, scale);
}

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

// A header (0-1) or footer (2-3) copied in, its font into slots 35-38 of
// the active set.
void CScore::SetHeaderFooter (int index, const THeaderFooter& record)
{
    if (index < 0 || index > 3)
        return;
    (index < 2 ? m_headers[index] : m_footers[index - 2]) = record;
    m_fontSets[std::clamp<int> (m_fontType, 0, NUM_FONT_SETS - 1)].m_fonts[TFontSet::HEADER + index] = record.m_font;
}

// A footer copied in, its font into slot 37 or 38 of the active set.
void CScore::SetFooter (int index, const THeaderFooter& record)
{
    if (index == 0 || index == 1)
        SetHeaderFooter (2 + index, record);
}

// Makes a font set active.
void CScore::ChangeMusicFont (int set) { CScoreFonts (*this).ChangeMusicFont (set); }
// The program's music font and engraver settings of a set.
void CScore::LoadFontSetDefaults (int set) { CScoreFonts (*this).LoadFontSetDefaults (set); }

// The score's glyph map made the program's, then its active set.
void CScore::InstallFonts()
{
    gFontMap = std::span<TFontMapEntry> (m_fontMap);
    ChangeMusicFont (m_fontType);
}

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

// The glyph map's entry of a character code.
bool CScore::FindFontMapEntry (int code, TFontMapEntry& out) const
{
    for (const TFontMapEntry& entry : m_fontMap)
        if (entry.m_symbol == code)
        {
            out = entry;
            return true;
        }
    return false;
}

// Replaces the glyph map; the program's follows when it is this score's.
void CScore::SetFontMap (const std::vector<TFontMapEntry>& map)
{
    const bool installed = ! m_fontMap.empty() && gFontMap.data() == m_fontMap.data();
    m_fontMap = map;
    if (installed)
        gFontMap = std::span<TFontMapEntry> (m_fontMap);
}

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

// The page texts of a title or instrumentation page.
void CScore::AddTitleItems (int page, bool instrumentation) { CScoreFonts (*this).AddTitleItems (page, instrumentation); }

// A slot of the active font set.
TFontInfo CScore::GetActiveFont (int slot) const
{
    if (slot < 0 || slot >= TFontSet::NUM_FONTS)
        return {};
    return m_fontSets[std::clamp<int> (m_fontType, 0, NUM_FONT_SETS - 1)].m_fonts[slot];
}

// Over the first live tempo mark at slot 0, else into the list.
void CScore::SetOpeningTempo (const CBarItem& tempo)
{
    CBar* first = GetBar (0);
    if (first == nullptr)
        return;
    if (CItemArray* items = first->GetItems())
        for (CBarItem* item : items->GetLiveRecords())
            if (item->m_type == TEMPO_OBJ && item->m_slot == 0 && item->GetRecordSize() == tempo.GetRecordSize())
            {
                std::memcpy (static_cast<void*> (item), &tempo, static_cast<std::size_t> (tempo.GetRecordSize()));
                first->LinkItems();
                return;
            }
    first->AddBarItem (tempo);
}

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
        if (gNoteCodeLinks.addOpeningKeySig != nullptr)
            gNoteCodeLinks.addOpeningKeySig (*trkBar, key, noKey);
    }
    RecalcBars();
}

// The linear view's page is the first page holding one system; its system is
// the first system holding every measure.
void CScore::SyncEmbeddedPage()
{
    if (m_pPages == nullptr || m_pPages->GetCount() == 0 || m_pLines == nullptr || m_pLines->GetCount() == 0)
        return;
    m_linePage = (*m_pPages)[0];
    m_linePage.m_topLine = 0;
    m_linePage.m_numLines = 1;
    m_line.Copy ((*m_pLines)[0]);
    m_line.m_firstBar = 0;
    m_line.m_numBars = GetNumBars();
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
// Multi-measure rest runs: the work is CScoreMultiRests's.


// The font pass of an older binary file.
void CScore::RemapBinaryFonts (std::span<const TFontStorage> fontTable)
{
    CScoreBinaryFinish (*this).RemapFonts (fontTable);
}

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
// Linear view and layout settings.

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

// A first system whose spacing percent is 0 (a damaged or old file) counts
// as 100 %, rather than dividing by 0.
int CScore::LinearWidth()
{
    constexpr int LINEAR_EXTRA = 4800;
    CLine* first = m_pLines != nullptr && m_pLines->GetCount() > 0 ? &(*m_pLines)[0] : nullptr;
    if (first == nullptr || GetNumBars() == 0)
        return LINEAR_EXTRA;
    const std::int64_t spacing = first->m_maxSpacing > 0 ? first->m_maxSpacing : 100;
    std::int64_t width = LINEAR_EXTRA + (*m_pBars)[0].m_xPos - first->m_xPos;
    for (int b = 0; b < GetNumBars(); ++b)
    {
        const CBar& bar = (*m_pBars)[b];
        const std::int64_t w = bar.m_multiBarAmount > 0 ? std::min<int> (bar.m_multiBarAmount, 10) * 300
                                                         : bar.m_bcWidth + bar.m_notesOffset + bar.m_rightGap;
        width += (w * 100 + spacing / 2 - 1) / spacing;
    }
    return static_cast<int> (std::clamp<std::int64_t> (width, 0, INT32_MAX));
}

// See CScoreLinearView.
bool CScore::SetLinearView (bool on, bool redraw) { return CScoreLinearView (*this).SetLinearView (on, redraw); }
// See CScoreLinearView.
void CScore::PrepareLinearView() { CScoreLinearView (*this).PrepareLinearView(); }

// Appends an open score as the undoable "Append Score".
bool CScore::AppendScore (int sourceIndex, int firstTrack, int afterBar)
{
    return CScoreDocumentEdits (*this).AppendScore (sourceIndex, firstTrack, afterBar);
}

// Empties the measures from one on.
void CScore::ClearBars (int firstTrack, int firstBar)
{
    CScoreDocumentEdits (*this).ClearBars (firstTrack, firstBar);
}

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

// The voice's channel settings to the voices sharing its device and channel.
void CScore::SyncSharedChannel (int track, int voice)
{
    CScoreDocumentEdits (*this).SyncSharedChannel (track, voice);
}

// The free channels of a device.
int CScore::GetTrackSetFlags (int& device, std::uint8_t flags[16])
{
    return CScoreDocumentEdits (*this).GetTrackSetFlags (device, flags);
}

// An audio-node device resolved to its track's device.
int CScore::TrackIdToIndex (int device)
{
    return CScoreDocumentEdits (*this).TrackIdToIndex (device);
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

// A bracket slot removed from a staff and its span.
void CScore::SetBracketSpan (int slot, int staff)
{
    CScoreDocumentEdits (*this).SetBracketSpan (slot, staff);
}

// A title page inserted.
bool CScore::InsertTitlePage (int page, bool after)
{
    return CScoreDocumentEdits (*this).InsertTitlePage (page, after);
}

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
bool CScore::RespaceBar (int bar)
{
    return CScoreDocumentEdits (*this).RespaceBar (bar);
}

// The beat-chart display of one or every measure.
void CScore::ToggleBeatChartDisplay (bool allBars)
{
    CScoreDocumentEdits (*this).ToggleBeatChartDisplay (allBars);
}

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

// The score made the active one.
void CScore::Activate()
{
    CScoreNavigation (*this).Activate();
}

// The chain at a track and measure.
void CScore::LinkChainAt (int track, int measure)
{
    CScoreNavigation (*this).LinkChainAt (track, measure);
}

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
void CScore::SplitBeats (TBeatPosition& position)
{
    CScoreNavigation (*this).SplitBeats (position);
}

// Endings and jump texts lined up, through the items' module.
void CScore::AlignJumpMarks()
{
    if (gDocumentEditLinks.alignJumpMarks != nullptr)
        gDocumentEditLinks.alignJumpMarks (*this);
}

// The cursor stepped to a neighbouring note, rest or head part.
CBarItem* CScore::StepCursor (int direction, bool atCursor, bool select)
{
    return CScoreNavigation (*this).StepCursor (direction, atCursor, select);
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

// The tool panel's layout kept with the score.
void CScore::SaveToolPanel()
{
    CScoreNavigation (*this).SaveToolPanel();
}
