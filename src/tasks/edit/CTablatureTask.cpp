#include "tasks/edit/CTablatureTask.h"

#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "items/CSlur.h"
#include "items/CTieType.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "notation/AutoBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarServices.h"
#include "render/MusicNameTables.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/EditTaskGlobals.h"
#include "tasks/edit/TrackDialogLinks.h"

#include <algorithm>
#include <cstdlib>

std::int32_t gTabFingerSpan = 4;
bool gTabShowStems = true;
bool gTabIncludeSpanners = false;

namespace
{
    constexpr int BASS_CLEF = 1;
    constexpr int DEFAULT_TRANSPOSITION = -12;

    // The staff positions of the drawn lines of a line map, from the top.
    int LinePositions (int lineMap, std::int8_t out[CTablatureTask::MAX_STRINGS])
    {
        int count = 0;
        for (int i = 0; i < 16 && count < CTablatureTask::MAX_STRINGS; ++i)
            if ((lineMap & (0x8000 >> i)) != 0)
                out[count++] = static_cast<std::int8_t> (14 - 2 * i);
        return count;
    }
}

// See the header.
void ResetTablatureSettings()
{
    gTabFingerSpan = 4;
    gTabShowStems = true;
    gTabIncludeSpanners = false;
}

CTablatureTask::CTablatureTask() = default;

// The last-declared list first.
CTablatureTask::~CTablatureTask()
{
    m_ties.clear();
    m_glissandi.clear();
    m_slurs.clear();
}

// The next track is a tablature track.
bool CTablatureTask::HasTablatureBelow() const
{
    const CTrack* below = m_pScore != nullptr ? m_pScore->GetTrack (m_sourceTrack + 1) : nullptr;
    return below != nullptr && below->IsTablature();
}

// Strings from the highest: a fret at or above capo and position, the
// lowest fret over the capo, then the one nearest the last string used.
int CTablatureTask::ChooseString (int pitch, const bool used[MAX_STRINGS], int fretLimit) const
{
    int best = -1;
    int bestValue = NO_STRING_POS;
    for (int s = 0; s < std::min (m_numStrings, static_cast<std::int32_t> (MAX_STRINGS)); ++s)
    {
        if (used[s])
            continue;
        const int fret = pitch - m_openPitch[s];
        if (fret < m_capo || fret < m_position || (fretLimit > 0 && fret >= fretLimit) || fret - m_capo >= bestValue)
            continue;
        if (m_lastStringPos != NO_STRING_POS && best >= 0
            && std::abs (m_stringPos[best] - m_lastStringPos) < std::abs (m_stringPos[s] - m_lastStringPos))
            continue;
        best = s;
        bestValue = fret - m_capo;
    }
    return best;
}

// The string count and open pitches of a row of the tuning table.
void CTablatureTask::SelectTuning (int index)
{
    const TTuning* tuning = GetTuning (index);
    if (tuning == nullptr)
        return;
    m_tuningIndex = index;
    m_numStrings = std::min<std::int32_t> (tuning->strings, MAX_STRINGS);
    for (int s = 0; s < m_numStrings; ++s)
        m_openPitch[s] = tuning->pitches[s];
}

// The selected heads of the current track from a measure to the last
// selected measure.
void CTablatureTask::ComputeFretWindow (int fromBar)
{
    CScore& score = *m_pScore;
    const CSelect& selection = CSelect::Of (score);
    int low = 127;
    int high = 0;
    const int lastBar = std::min (selection.m_lastBar, score.GetNumBars() - 1);
    for (int b = std::max (0, fromBar); b <= lastBar; ++b)
    {
        CTrkBar* trkBar = score.GetTrkBar (m_sourceTrack, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ || ! item->IsSelected())
                continue;
            const auto& note = reinterpret_cast<const CRawNote&> (*item);
            for (int n = 0; n < note.m_numParts; ++n)
            {
                low = std::min (low, static_cast<int> (note.GetPart (n)->m_pitch));
                high = std::max (high, static_cast<int> (note.GetPart (n)->m_pitch));
            }
        }
    }
    if (low > high)
        low = high = m_numStrings > 0 ? m_openPitch[0] : 60;
    m_minPitch = low;
    m_maxPitch = high;
    const int strings = std::clamp (static_cast<int> (m_numStrings), 1, static_cast<int> (MAX_STRINGS));
    m_maxPosition = std::max (0, m_minPitch - m_openPitch[strings - 1]);
    m_position = std::max (0, std::min (m_maxPitch - m_openPitch[0] - gTabFingerSpan, static_cast<int> (m_maxPosition)));
}

// The model for the strings is the tablature track below, or a six-line
// (four-line under a bass clef) template when one is to be made.
bool CTablatureTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return false;
    CScore& score = *m_pScore;
    m_sourceTrack = std::clamp (score.GetContext().m_track, 0, score.GetNumTracks() - 1);
    m_floating = false;
    m_create = false;
    const CTrack& current = *score.GetTrack (m_sourceTrack);
    const int matching = FindTuningIndex (current.m_numStrings, current.m_tunings);
    m_tuningIndex = matching >= 0 ? matching : DEFAULT_TUNING;
    if (HasTablatureBelow())
    {
        CTrack& model = *score.GetTrack (m_sourceTrack + 1);
        if (model.m_tunings[0] == 0)
            model.SetupStaffForClef();
        m_capo = model.m_capo;
        m_numStrings = LinePositions (model.m_lineMap, m_stringPos);
        for (int s = 0; s < MAX_STRINGS; ++s)
            m_openPitch[s] = model.GetTuning (s);
    }
    else
    {
        m_create = true;
        if (gAlertLinks.askYesNo == nullptr
            || ! gAlertLinks.askYesNo ("Problem", "There is no tablature track below current track!", "Do you want to create one now?"))
            return false;
        const bool bass = current.GetClef() == BASS_CLEF && ! current.IsDrumTrack() && ! current.IsTablature();
        m_capo = 0;
        m_numStrings = LinePositions (bass ? FOUR_LINES : SIX_LINES, m_stringPos);
        std::fill (std::begin (m_openPitch), std::end (m_openPitch), 60);
        // The current track's own tuning when the table knows it, else the
        // bass or guitar strings of a new staff.
        const TTuning& fallback = *GetTuning (bass ? TUNING_BASS_4 : TUNING_GUITAR);
        std::copy_n (fallback.pitches, m_numStrings, m_openPitch);
        if (matching >= 0)
            SelectTuning (matching);
    }
    ComputeFretWindow (std::max (0, CSelect::Of (score).m_firstBar));
    return gTrackDialogLinks.runTabDialog && gTrackDialogLinks.runTabDialog (*this);
}

// A six-line tablature track below the current one, with the chosen
// strings, capo and transposition; the current track takes them too.
void CTablatureTask::CreateTablatureTrack()
{
    CScore& score = *m_pScore;
    if (! SaveAll() || ! SaveTracks())
        ThrowMemoryError();
    m_bUndoValid = true;
    const int made = score.InsertTrack (m_sourceTrack, true, CTrack::TYPE_TABLATURE);
    if (made < 0)
        ThrowMemoryError();
    CTrack& tab = *score.GetTrack (made);
    tab.SetTrackType (CTrack::TYPE_TABLATURE, TAB_CLEF, TAB_CLEF, true);
    tab.SetLineMap (SIX_LINES, true);
    CTrackNames::SetName (tab, "Tablature");
    CTrackNames::SetAbbr (tab, "Tab.");
    tab.SetStaffSize (TAB_STAFF_SIZE, true);
    for (CTrack* track : { &tab, score.GetTrack (m_sourceTrack) })
    {
        track->SetNumStrings (m_numStrings);
        track->m_capo = static_cast<std::uint8_t> (m_capo);
        for (int s = 0; s < MAX_STRINGS; ++s)
            track->SetTuning (s, m_openPitch[s]);
        for (TTrackVoice& voice : track->m_voices)
            voice.pitch = DEFAULT_TRANSPOSITION;
    }
    // The drawn lines of the new track give the strings' positions.
    m_numStrings = std::min<std::int32_t> (m_numStrings, LinePositions (tab.m_lineMap, m_stringPos));
    m_bRepaintAll = true;
    score.RecalcBars();
    score.Paginate (true, false, nullptr);
    // The systems' indent makes room for the new track's name, as the
    // layout after an undo or redo of this task does.
    score.UpdateLayout();
}

// The tablature track first, then its strings, then the walk.
void CTablatureTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    if (m_create)
        CreateTablatureTrack();
    if (! HasTablatureBelow())
        return;
    // The capo and tuning go into the track record, and the tablature
    // staff is laid out again: both are part of the undo state.
    if (! m_create && (! SaveAll() || ! SaveTracks()))
        ThrowMemoryError();
    CTrack& tab = *score.GetTrack (m_sourceTrack + 1);
    m_numStrings = std::min<std::int32_t> (m_numStrings, LinePositions (tab.m_lineMap, m_stringPos));
    tab.m_capo = static_cast<std::uint8_t> (m_capo);
    for (int s = 0; s < MAX_STRINGS; ++s)
        tab.SetTuning (s, m_openPitch[s]);
    m_lookUp = true;
    m_lastStringPos = NO_STRING_POS;
    CruiseSelection();
    InsertPendingSpanners();
}

// Slurs fitted to their notes; glissandi start right of the head and end
// before the next, ties a little shorter at their end.
void CTablatureTask::InsertPendingSpanners()
{
    const struct
    {
        std::vector<TPending>* list;
        int startOffset;
        int endOffset;
        bool fit;
    } kinds[] = { { &m_slurs, 0, 0, true }, { &m_glissandi, 100, -50, false }, { &m_ties, 0, -25, false } };
    for (const auto& kind : kinds)
    {
        for (TPending& pending : *kind.list)
        {
            CTrkBar* tab = m_pScore->GetTrkBar (m_sourceTrack + 1, pending.bar);
            if (tab == nullptr || tab->GetItems() == nullptr)
                continue;
            tab->LinkChain();
            auto& record = *reinterpret_cast<CTieType*> (pending.record.data());
            record.SetStaff (0);
            record.SetStartStaffBits (0);
            record.SetEndStaffBits (0);
            if (! kind.fit)
            {
                record.m_startHOffset = static_cast<std::int16_t> (kind.startOffset);
                record.m_endHOffset = static_cast<std::int16_t> (kind.endOffset);
            }
            CBarItem* placed = tab->InsertItem (record, false);
            if (placed == nullptr)
                ThrowMemoryError();
            if (kind.fit)
                static_cast<CSlur*> (placed)->FitToNotes (true, true);
            placed->DeSelect();
            placed->SetNeedsUpdate (true);
            tab->UpdateMarkedItems (0);
        }
        kind.list->clear();
    }
}

// See the header.
void CTablatureTask::CollectSpanners (CRawNote& source, CRawNote& copy)
{
    CTrkBarSearch search (*m_pTrkBar);
    const auto keep = [this, &source] (std::vector<TPending>& list, CBarItem* item, int head) {
        TPending pending;
        pending.record.assign (item->GetBytes(), item->GetBytes() + item->m_length);
        pending.bar = m_bar;
        pending.slot = source.m_slot;
        pending.head = head;
        pending.oldEndPos = reinterpret_cast<const CTieType*> (item)->m_endSPos;
        list.push_back (std::move (pending));
    };
    if (copy.HasLink (CRawNote::SLUR_OUT))
    {
        if (CBarItem* slur = search.FindSlurFrom (source))
            keep (m_slurs, slur, 0);
        else
            copy.SetLink (CRawNote::SLUR_OUT, false);
    }
    for (int n = 0; n < copy.m_numParts; ++n)
    {
        THeadPart& head = *copy.GetPart (n);
        if ((head.m_links & THeadPart::TIE_OUT) != 0)
        {
            if (CBarItem* tie = search.FindTieFrom (source, n, false))
                keep (m_ties, tie, n);
            else
                head.SetLinkBits (THeadPart::TIE_OUT, false);
        }
        if ((head.m_links & THeadPart::GLISS_OUT) != 0)
        {
            if (CBarItem* gliss = search.FindGlissandoFrom (source, n))
                keep (m_glissandi, gliss, n);
            else
                head.SetLinkBits (THeadPart::GLISS_OUT, false);
        }
    }
}

// Only the current track is walked; its tablature measure is saved, then
// its voices are filled, beamed and their rests hidden.
void CTablatureTask::CruiseTrkBar()
{
    if (m_curTrack != m_sourceTrack || m_curTrack + 1 >= m_pScore->GetNumTracks())
        return;
    if (m_floating)
        ComputeFretWindow (m_bar);
    if (! m_create)
        SaveTrkBar (m_curTrack + 1, m_bar);
    std::fill (std::begin (m_voicesMet), std::end (m_voicesMet), 0);
    CCruise::CruiseTrkBar();
    CTrkBar* tab = m_pScore->GetTrkBar (m_curTrack + 1, m_bar);
    if (tab == nullptr || tab->GetItems() == nullptr || ! HasTablatureBelow())
        return;
    tab->LinkChain();
    for (int voice = 0; voice < MAX_STRINGS; ++voice)
    {
        if (m_voicesMet[voice] == 0)
            continue;
        CTrkBarRests (*tab).FillRests ({ 0, voice }, 0, false, true);
        InitAutoBeam (m_pScore, *tab, true, 0, false);
        AutoBeam (m_curTrack + 1, { 0, voice }, 0, BAR_END_CLOCK);
    }
    for (CBarItem* item : tab->GetItems()->GetLiveRecords())
        if (item->m_type == REST_OBJ)
            item->m_flags |= BAR_ITEM_HIDDEN;
    tab->UpdateMarkedItems (0);
    AddUpdateTrkBar (*tab);
    m_pTrkBar->LinkChain();
}

// The check pass asks about heads no string can play; then the copy on the
// tablature track gets a string and a fret for each head.
void CTablatureTask::DoItem()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr || item->m_type != NOTE_OBJ || ! HasTablatureBelow())
        return;
    CTrkBar* tab = m_pScore->GetTrkBar (m_curTrack + 1, m_bar);
    if (tab == nullptr || tab->GetItems() == nullptr)
        return;
    auto& note = reinterpret_cast<CRawNote&> (*item);
    // The first converted note continues from the string of the note before
    // it on the tablature staff, in this measure or an earlier one.
    if (m_lookUp)
    {
        tab->LinkChain();
        int measure = m_bar;
        if (CBarItem* prev = CTrkBarSearch (*tab).FindPrevNote ({ 0, note.GetVoice() }, note.m_slot, &measure))
        {
            m_lookUp = false;
            m_lastStringPos = reinterpret_cast<CRawNote*> (prev)->GetPart (0)->m_sPos;
        }
        m_pTrkBar->LinkChain();
    }
    const int shift = CTrkBarServices (*m_pTrkBar).GetOttavaShift (note);
    const int heads = note.m_numParts;
    const bool upward = note.StemIsUp();
    const auto headAt = [heads, upward] (int k) { return upward ? heads - 1 - k : k; };

    // Check pass.
    {
        bool used[MAX_STRINGS] = {};
        for (int k = 0; k < heads; ++k)
        {
            const int pitch = note.GetPart (headAt (k))->m_pitch + shift;
            const int s = ChooseString (pitch, used, CHECK_FRET_LIMIT);
            if (s >= 0)
            {
                used[s] = true;
                continue;
            }
            const juce::String title = "There is a note in measure " + juce::String (m_bar + 1) + "\n"
                                       + "that is not in the string range specified!";
            if (gAlertLinks.askYesNo == nullptr || ! gAlertLinks.askYesNo (title, "Do you want to continue?", {}))
                throw TError { ERROR_CANCELLED };
        }
    }

    note.DeSelect();
    const TItemSV sv { 0, note.GetVoice() };
    m_voicesMet[std::clamp (sv.voice, 0, MAX_STRINGS - 1)] = 1;
    for (CBarItem* old : tab->GetItems()->GetLiveRecords())
        if (old->m_clock == note.m_clock && old->GetVoice() == sv.voice
            && (old->m_type == NOTE_OBJ || old->m_type == SLUR_OBJ || old->m_type == GLISSANDO_OBJ || old->m_type == TIE_OBJ))
            old->MarkDeleted();

    tab->LinkChain();
    CBarItem* placed = tab->InsertItem (note, false);
    if (placed == nullptr)
        ThrowMemoryError();
    auto* copy = reinterpret_cast<CRawNote*> (placed);
    while (copy->GetNumMarks() > 0)
    {
        CRawHead* shrunk = copy->RemoveMark (*tab->GetItems(), copy->GetNumMarks() - 1);
        if (shrunk == nullptr)
            break;
        copy = reinterpret_cast<CRawNote*> (shrunk);
    }
    copy->DeSelect();
    copy->SetStaff (0);
    if (gTabIncludeSpanners)
        CollectSpanners (note, *copy);
    else
    {
        copy->SetLink (CRawNote::SLUR_IN, false);
        copy->SetLink (CRawNote::SLUR_OUT, false);
    }

    bool used[MAX_STRINGS] = {};
    for (int k = 0; k < heads; ++k)
    {
        const int n = headAt (k);
        THeadPart& head = *copy->GetPart (n);
        head.m_pitch = static_cast<std::uint8_t> (std::clamp (head.m_pitch + shift, 0, 127));
        head.m_slide = static_cast<std::uint8_t> (head.m_slide & 0x1F);
        // Without the spanners a note that ends a tie is the tied note's
        // sound: it is not copied.
        if (! gTabIncludeSpanners)
        {
            if ((head.m_links & THeadPart::TIE_IN) != 0)
                copy->MarkDeleted();
            head.SetLinkBits (THeadPart::TIE_IN | THeadPart::TIE_OUT | THeadPart::GLISS_IN | THeadPart::GLISS_OUT, false);
        }
        const int oldPos = head.m_sPos;
        const int s = ChooseString (head.m_pitch, used, 0);
        if (s < 0)
            continue;
        const int fret = head.m_pitch - m_openPitch[s] - m_capo;
        // The head type holds frets up to 31; a higher one stays as it is.
        if (fret > MAX_HEAD_FRET)
            continue;
        used[s] = true;
        copy->SetHeadType (THeadPart::FRET_HEAD + fret, n);
        copy->GetPart (n)->SetHOffset (0);
        copy->GetPart (n)->m_sPos = m_stringPos[s];
        m_lastStringPos = m_stringPos[s];
        // The pending spanners of this head follow it to its string.
        for (TPending& tie : m_ties)
            if (tie.bar == m_bar && tie.slot == note.m_slot && tie.head == n)
            {
                auto& record = *reinterpret_cast<CTieType*> (tie.record.data());
                record.m_startSPos = record.m_endSPos = m_stringPos[s];
            }
        for (TPending& gliss : m_glissandi)
        {
            auto& record = *reinterpret_cast<CTieType*> (gliss.record.data());
            if (gliss.bar == m_bar && gliss.slot == note.m_slot && gliss.head == n)
                record.m_startSPos = m_stringPos[s];
            else if (record.m_endSlot == note.m_slot && gliss.oldEndPos == oldPos)
                record.m_endSPos = m_stringPos[s];
        }
    }
    copy->SetRhythmFlag (CRawHead::HAS_BEAM, false);
    copy->SetStemDir (2, false);
    copy->SetNoteFlag (CRawNote::HIDE_STEM, ! gTabShowStems);
    copy->SetNeedsUpdate (true);
    copy->AddUpdateRect();
    m_pTrkBar->LinkChain();
}
