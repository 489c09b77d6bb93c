#include "tasks/edit/CExplodeTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "music/PitchSpelling.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarRests.h"
#include "notation/CTrkBarVoices.h"
#include "tasks/core/CSelect.h"
#include "tasks/edit/TrackDialogLinks.h"
#include "tasks/edit/TrackEditLinks.h"

#include <algorithm>

std::int32_t gExplodeStaves = 2;
std::int32_t gExplodeClefs[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
bool gExplodeOnePerStaff = false;
std::int32_t gExplodeDirection = 0;
std::int32_t gExplodeExtras = 1;
std::int32_t gExplodePlacement = 1;
std::int32_t gExplodeFirstExisting = -1;

namespace
{
    constexpr int PERCUSSION_CLEF = 11;
    constexpr int FIRST_NODE_DEVICE = 3000;
    constexpr int FIRST_PLUGIN_TYPE = 2000;
    constexpr int LAST_PLUGIN_TYPE = 2999;

    // Every head of the track-bar's notes placed again by its pitch under
    // the clef and key of its staff. Items keep their staff; on a track of
    // fewer staves those below its last staff go to its last one.
    void PlaceHeadsForClef (CTrkBar& trkBar, int numStaves)
    {
        trkBar.LinkChain();
        const int lastStaff = std::max (0, numStaves - 1);
        for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
        {
            if (item->m_type != NOTE_OBJ && item->m_type != RAWNOTE_OBJ)
            {
                if (item->GetStaff() > lastStaff)
                    item->SetStaff (lastStaff);
                continue;
            }
            auto& note = reinterpret_cast<CRawNote&> (*item);
            if (note.GetStaff() > lastStaff)
                note.SetStaff (lastStaff);
            int clef = 0;
            int key = 0;
            CTrkBarKeys (trkBar).GetClefAndKey (note.m_slot, note.GetStaff(), clef, key, nullptr);
            for (int n = 0; n < note.m_numParts; ++n)
            {
                THeadPart& head = *note.GetPart (n);
                head.m_slide = static_cast<std::uint8_t> (head.m_slide & 0x1F);
                head.m_sPos = static_cast<std::int8_t> (std::clamp (PitchToScalePos (head.m_pitch, clef, key), -128, 127));
            }
            note.SetNeedsUpdate (true);
        }
    }
}

// See the header.
void ResetExplodeSettings()
{
    gExplodeStaves = 2;
    std::fill (std::begin (gExplodeClefs), std::end (gExplodeClefs), -1);
    gExplodeOnePerStaff = false;
    gExplodeDirection = 0;
    gExplodeExtras = 1;
    gExplodePlacement = 1;
    gExplodeFirstExisting = -1;
}

// No tracks of its own are inserted by the base.
CExplodeTask::CExplodeTask() : CInsertTrackTask (0, false, 0) {}

// Digit 3 is the percussion clef.
int CExplodeTask::ClefOfDigit (int digit)
{
    switch (digit)
    {
        case 0: case 1: case 2: case 4: return digit;
        case 3: return PERCUSSION_CLEF;
        default: return -1;
    }
}

// Only the digits 0-4 count.
void CExplodeTask::SetClefsFromText (const juce::String& text)
{
    std::fill (std::begin (gExplodeClefs), std::end (gExplodeClefs), -1);
    int slot = 0;
    for (const juce::juce_wchar c : text)
        if (c >= '0' && c <= '4' && slot < MAX_STAVES)
            gExplodeClefs[slot++] = static_cast<std::int32_t> (c - '0');
}

// Below the current track while two tracks follow it, else above it.
int CExplodeTask::FirstExistingFor (int currentTrack, int numTracks)
{
    const int first = currentTrack < numTracks - 2 ? currentTrack + 1 : currentTrack - 1;
    return first >= 0 && first < numTracks ? first : -1;
}

// Staff i keeps a block of D heads (D at least 1); the heads after the n
// blocks go to the surplus staff.
bool CExplodeTask::KeepsHead (int m, int w, int i, int n, bool surplus)
{
    if (n <= 0)
        return false;
    const int d = std::max (1, w / n);
    return (m >= i * d && m < (i + 1) * d) || (surplus && m >= n * d);
}

// Any of the four staff marks.
bool CExplodeTask::IsMarked (int bar)
{
    const CTrkBar* trkBar = m_pScore->GetTrkBar (m_source, bar);
    return trkBar != nullptr && trkBar->IsAnyStaffSelected();
}

// The last track with a marked measure is the source.
bool CExplodeTask::PrepareTask()
{
    if (m_pScore == nullptr || m_pScore->IsEmpty())
        return false;
    CScore& score = *m_pScore;
    int source = std::clamp (score.GetContext().m_track, 0, score.GetNumTracks() - 1);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (const CTrkBar* trkBar = score.GetTrkBar (t, b); trkBar != nullptr && trkBar->IsAnyStaffSelected())
            {
                source = t;
                break;
            }
    m_source = source;
    if (! gTrackDialogLinks.runExplodeDialog || ! gTrackDialogLinks.runExplodeDialog())
        return false;

    gExplodeStaves = std::clamp (gExplodeStaves, MIN_STAVES, MAX_STAVES);
    if (gExplodePlacement == PLACE_EXISTING)
        return gExplodeFirstExisting >= 0 && gExplodeFirstExisting < score.GetNumTracks();
    // New staves: never on a part score, and only while a track fits.
    return ! score.IsPartScore() && score.GetNumTracks() < CScore::MAX_TRACKS;
}

// One undo step: everything is saved before the tracks change.
void CExplodeTask::DoIt()
{
    if (m_pScore == nullptr)
        return;
    CScore& score = *m_pScore;
    m_bRepaintAll = true;
    m_bRepaintViews = true;
    if (! SaveWholeScore())
        ThrowMemoryError();
    m_bUndoValid = true;
    std::fill (&m_keptPairs[0][0], &m_keptPairs[0][0] + sizeof (m_keptPairs), 0);

    if (gExplodePlacement == PLACE_EXISTING)
    {
        m_firstTarget = gExplodeFirstExisting;
        ClearExistingTargets();
    }
    else if (! InsertStaves())
        ThrowMemoryError();

    Distribute();

    score.RecalcBars();
    score.Paginate (true, false, nullptr);
    CSelect::Of (score).DeselectItems();
    if (gTrackEditLinks.layoutMixer)
        gTrackEditLinks.layoutMixer();
    score.SetCurPosition (m_source, 0, score.GetContext().m_measure, -1);
    if (CTrkBar* trkBar = score.GetTrkBar (m_source, std::max (0, score.GetContext().m_measure)))
        trkBar->LinkChain();
}

// As many staves as fit the track limit; each new track is a one-staff
// copy of the source's names and sound, on a free channel of its device.
bool CExplodeTask::InsertStaves()
{
    CScore& score = *m_pScore;
    gExplodeStaves = std::clamp (std::min (gExplodeStaves, CScore::MAX_TRACKS - score.GetNumTracks()), 0, MAX_STAVES);
    const int n = gExplodeStaves;
    m_numTargets = n;
    const bool above = gExplodePlacement == PLACE_ABOVE;
    const int source = m_source;
    m_firstTarget = above ? source : source + 1;
    if (above)
        m_source = source + n;

    // What the new tracks take from the source, read before the track
    // array changes.
    const CTrack& model = *score.GetTrack (source);
    const juce::String name = CTrackNames::GetName (model, false);
    const juce::String abbr = CTrackNames::GetAbbr (model, false);
    TTrackVoice voices[CTrack::NUM_VOICES];
    std::copy (std::begin (model.m_voices), std::end (model.m_voices), std::begin (voices));
    int device = model.GetDeviceId();
    if (device >= FIRST_PLUGIN_TYPE && device <= LAST_PLUGIN_TYPE)
        device = FIRST_NODE_DEVICE + model.GetVoicePluginIndex();
    const std::uint8_t shown = CTrack::SHOW_NAME | CTrack::SHOW_ABBR;
    const std::uint8_t modelFlags = model.m_flags;
    // A piano or organ source makes tracks of as many staves, so that every
    // item keeps its staff; the lower staves keep the source's clefs.
    const int staffType = model.GetNumStaves() - 1;
    for (int i = 0; i < n; ++i)
    {
        const int made = score.InsertTrack (m_firstTarget + i, false, staffType);
        if (made < 0)
            return false;
        CTrack& track = *score.GetTrack (made);
        std::copy (std::begin (voices), std::end (voices), std::begin (track.m_voices));
        if (device < FIRST_NODE_DEVICE)
        {
            std::uint8_t flags[16] = {};
            int lookUp = device;
            track.SetVoiceChannel (-1, std::max (0, score.GetTrackSetFlags (lookUp, flags)));
        }
        CTrackNames::SetName (track, name);
        CTrackNames::SetAbbr (track, abbr);
        track.m_flags = static_cast<std::uint8_t> ((track.m_flags & ~shown) | (modelFlags & shown));
        track.SetTrackType (staffType, 0, 0, true);
        const int sourceNow = above ? source + i + 1 : source;
        for (int l = 0; l < score.GetNumLines(); ++l)
        {
            const CStaff* from = score.GetLine (l)->GetStaff (sourceNow);
            CStaff* to = score.GetLine (l)->GetStaff (made);
            if (from != nullptr && to != nullptr && from != to)
                std::copy (std::begin (from->m_clefs) + 1, std::end (from->m_clefs), std::begin (to->m_clefs) + 1);
        }
        if (gTrackEditLinks.sendVoiceSetup)
            gTrackEditLinks.sendVoiceSetup (track);
    }
    // The new staves are joined to each other, not to the staff above them.
    for (int l = 0; l < score.GetNumLines(); ++l)
    {
        CLine& line = *score.GetLine (l);
        for (int t = m_firstTarget; t < m_firstTarget + n; ++t)
            if (CStaff* staff = line.GetStaff (t))
                staff->m_flagsA |= CStaff::FLAGA_CONNECTED;
        if (CStaff* above = m_firstTarget > 0 ? line.GetStaff (m_firstTarget - 1) : nullptr)
            above->m_flagsA &= static_cast<std::uint8_t> (~CStaff::FLAGA_CONNECTED);
        line.UpdateLayout();
    }
    score.RelinkAll (false);
    return true;
}

// The targets past the last track are not used.
void CExplodeTask::ClearExistingTargets()
{
    CScore& score = *m_pScore;
    gExplodeStaves = std::clamp (std::min (gExplodeStaves, score.GetNumTracks() - m_firstTarget), 1, MAX_STAVES);
    m_numTargets = gExplodeStaves;
    for (int t = m_firstTarget; t < m_firstTarget + m_numTargets; ++t)
    {
        if (t == m_source)
            continue;
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (IsMarked (b))
                if (CTrkBar* trkBar = score.GetTrkBar (t, b))
                    trkBar->DeleteAllItems();
    }
}

// The head rule on every live note; beams laid out again; rests filled
// and stems set for the pairs that kept heads.
void CExplodeTask::FilterTrkBar (CTrkBar& trkBar, int index, bool surplus, bool fillRests)
{
    trkBar.LinkChain();
    const int n = m_numTargets;
    const bool topDown = gExplodeDirection == 0;
    for (CBarItem* item : trkBar.GetItems()->GetLiveRecords())
    {
        if (item->m_type == BEAM_OBJ)
        {
            item->SetNeedsUpdate (true);
            continue;
        }
        // A note whose heads all went with a tie chain is gone.
        if (item->m_type != NOTE_OBJ || item->IsMarkedDeleted())
            continue;
        auto& note = reinterpret_cast<CRawNote&> (*item);
        const int w = note.m_numParts;
        // Counting from the top with the stem down, a removed head takes the
        // heads its tie chain reaches with it, and a head that only ends a
        // tie stays with the head that starts it.
        const bool followTies = topDown && ! note.StemIsUp();
        const bool fromFirst = topDown != note.StemIsUp();
        std::vector<bool> keep (static_cast<std::size_t> (w));
        for (int m = 0; m < w; ++m)
            keep[static_cast<std::size_t> (fromFirst ? m : w - 1 - m)] = KeepsHead (m, w, index, n, surplus);
        bool kept = false;
        for (int s = w - 1; s >= 0; --s)
        {
            if (keep[static_cast<std::size_t> (s)])
            {
                kept = true;
                continue;
            }
            const std::uint8_t links = note.GetPart (s)->m_links;
            if (followTies && (links & THeadPart::TIE_OUT) != 0)
                RemoveTiedHeads (trkBar, note, s);
            else if (followTies && (links & THeadPart::TIE_IN) != 0)
                continue;
            note.DeleteHeadPart (s);
        }
        if (kept)
            m_keptPairs[std::clamp (note.GetStaff(), 0, 7)][std::clamp (note.GetVoice(), 0, 7)] = 1;
        note.SetNeedsUpdate (true);
    }
    if (fillRests)
    {
        for (int staff = 0; staff < 8; ++staff)
            for (int voice = 0; voice < 8; ++voice)
                if (m_keptPairs[staff][voice] != 0)
                {
                    CTrkBarRests (trkBar).FillRests ({ staff, voice }, 0, false, false);
                    CTrkBarVoices (trkBar).SetStemDirections (staff, false);
                }
    }
    trkBar.PurgeDeletedItems();
    trkBar.UpdateMarkedItems (0);
    AddUpdateTrkBar (trkBar);
}

// The chain is walked to its end before any head goes, since a removed
// head takes its ties with it; then the heads go from the last.
void CExplodeTask::RemoveTiedHeads (CTrkBar& trkBar, CRawNote& note, int head)
{
    struct TLink
    {
        CTrkBar* trkBar;
        CRawNote* note;
        int head;
    };
    std::vector<TLink> chain;
    CTrkBar* bar = &trkBar;
    CBarItem* from = &note;
    int part = head;
    for (int guard = 0; guard < MAX_TIE_CHAIN; ++guard)
    {
        const THeadPart* p = reinterpret_cast<CRawNote*> (from)->GetPart (part);
        if (p == nullptr || (p->m_links & THeadPart::TIE_OUT) == 0)
            break;
        bar->LinkChain();
        gFoundTrkBar = nullptr;
        int next = part;
        CBarItem* to = CTrkBarSearch (*bar).FindNextTiedNote (*from, next);
        if (to == nullptr || to->m_type != NOTE_OBJ || to == from)
            break;
        bar = gFoundTrkBar != nullptr ? gFoundTrkBar : bar;
        chain.push_back ({ bar, reinterpret_cast<CRawNote*> (to), next });
        from = to;
        part = next;
    }
    gFoundTrkBar = nullptr;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link)
    {
        link->trkBar->LinkChain();
        link->note->DeleteHeadPart (link->head);
        link->note->SetNeedsUpdate (true);
        if (link->trkBar != &trkBar)
        {
            link->trkBar->PurgeDeletedItems();
            link->trkBar->UpdateMarkedItems (0);
            AddUpdateTrkBar (*link->trkBar);
        }
    }
    trkBar.LinkChain();
}

// Each target but the source gets a copy of the marked measures, filtered
// for its processing index; the source, when it is a target, is filtered
// in place for its own index; then the clefs.
void CExplodeTask::Distribute()
{
    CScore& score = *m_pScore;
    const int n = m_numTargets;
    const int last = m_firstTarget + n - 1;
    int sourceIndex = -1;
    for (int i = 0; i < n; ++i)
    {
        const int destination = gExplodeDirection == 0 ? m_firstTarget + i : last - i;
        if (destination < 0 || destination >= score.GetNumTracks())
            continue;
        const bool surplus = ! gExplodeOnePerStaff
                             && ((gExplodeExtras == EXTRAS_TOP && destination == m_firstTarget)
                                 || (gExplodeExtras == EXTRAS_BOTTOM && destination == last));
        if (destination == m_source)
        {
            sourceIndex = i;
            continue;
        }
        // Every marked measure is copied before any is filtered: a tie
        // chain followed from one measure reaches into the next one.
        std::vector<CTrkBar*> copied;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            if (! IsMarked (b))
                continue;
            CTrkBar* from = score.GetTrkBar (m_source, b);
            CTrkBar* to = score.GetTrkBar (destination, b);
            if (from == nullptr || to == nullptr || from->GetItems() == nullptr || to->GetItems() == nullptr)
                continue;
            if (! from->GetItems()->CopyTo (*to->GetItems()))
                ThrowMemoryError();
            for (CBarItem* item : to->GetItems()->GetLiveRecords())
                item->DeSelect();
            PlaceHeadsForClef (*to, score.GetTrack (destination)->GetNumStaves());
            copied.push_back (to);
        }
        for (CTrkBar* to : copied)
            FilterTrkBar (*to, i, surplus, true);
    }
    if (sourceIndex >= 0)
    {
        const int destination = m_source;
        const bool surplus = ! gExplodeOnePerStaff
                             && ((gExplodeExtras == EXTRAS_TOP && destination == m_firstTarget)
                                 || (gExplodeExtras == EXTRAS_BOTTOM && destination == last));
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (IsMarked (b))
                if (CTrkBar* trkBar = score.GetTrkBar (m_source, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                    FilterTrkBar (*trkBar, sourceIndex, surplus, false);
    }
    for (int i = 0; i < n; ++i)
    {
        const int clef = ClefOfDigit (gExplodeClefs[i]);
        CTrack* track = score.GetTrack (m_firstTarget + i);
        if (clef < 0 || track == nullptr)
            continue;
        track->SetClef (clef, true);
        track->SetTransposeClef (clef);
        for (int b = 0; b < score.GetNumBars(); ++b)
            if (CTrkBar* trkBar = score.GetTrkBar (m_firstTarget + i, b); trkBar != nullptr && trkBar->GetItems() != nullptr)
                PlaceHeadsForClef (*trkBar, track->GetNumStaves());
    }
}
