#include "items/CScoreTrackEdits.h"

#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/COttava.h"
#include "items/CExpression.h"
#include "items/ExpressionTechnique.h"
#include "model/items/AlertLinks.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "model/score/CStaff.h"
#include "model/score/DocumentEditLinks.h"
#include "notation/CClef.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchSpelling.h"
#include "notation/TNoteMark.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Keys a transposition turns into their enharmonic twins when the
    // track's switches ask for it.
    constexpr int TRACK_EDIT_FIRST_SWITCH_KEY = 13;
    constexpr int TRACK_EDIT_FIRST_SWITCH_TWIN = 6;
    constexpr int TRACK_EDIT_SECOND_SWITCH_KEY = 14;
    constexpr int TRACK_EDIT_SECOND_SWITCH_TWIN = 5;
    // Mark codes from here on can carry an articulation's playback.
    constexpr int TRACK_EDIT_FIRST_PLAYED_MARK = 2;
    // The technique-map entry that plays slurs.
    constexpr int TRACK_EDIT_SLUR_TECHNIQUE = 5;

    // The staff of a head part (bits 5-7 of its third byte).
    int HeadPartStaffField (const THeadPart& part)
    {
        return part.m_slide >> THeadPart::STAFF_SHIFT;
    }

    void SetHeadPartStaffField (THeadPart& part, int staff)
    {
        part.m_slide = static_cast<std::uint8_t> ((part.m_slide & 0x1F) | ((staff & 7) << THeadPart::STAFF_SHIFT));
    }
}

// The links of CScore's track edits and of its question.
void CScoreTrackEdits::InstallLinks()
{
    gDocumentEditLinks.setTrackNotation = [] (CScore& score, int track, bool transposed) {
        CScoreTrackEdits (score).SetTrackNotation (track, transposed);
    };
    gDocumentEditLinks.removeStaffItems = [] (CScore& score, int track, int staff) {
        CScoreTrackEdits (score).RemoveStaffItems (track, staff);
    };
    gDocumentEditLinks.addOttava = [] (CScore& score, int startBar, int startSlot, int endBar, int endSlot, int track,
                                       int value, int kind, int flags, int staff) {
        return CScoreTrackEdits (score).AddOttava (startBar, startSlot, endBar, endSlot, track, value, kind, flags,
                                                   staff);
    };
    gDocumentEditLinks.changeInstrument = [] (CScore& score, int track, bool ask, CScoreTask* task) {
        return CScoreTrackEdits (score).ChangeInstrument (track, ask, task);
    };
}

// Every live item of a track's track-bars, measure by measure, with its
// track-bar; the callback may change the items but not resize them.
void CScoreTrackEdits::ForEachTrackItem (int track, const std::function<void (CTrkBar&, CBarItem*)>& visit)
{
    for (int m = 0; m < m_score.GetNumBars(); ++m)
    {
        CTrkBar* trkBar = m_score.GetTrkBar (track, m);
        CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
        if (items == nullptr)
            continue;
        for (CBarItem* item : items->GetLiveRecords())
            visit (*trkBar, item);
    }
}

// 13 becomes 6 with the first switch, 14 becomes 5 with the second.
int CScoreTrackEdits::ApplyEnharmonicSwitches (const CTrack& track, int key)
{
    if (key == TRACK_EDIT_FIRST_SWITCH_KEY && track.GetKeySigEnharmonic (0) != 0)
        return TRACK_EDIT_FIRST_SWITCH_TWIN;
    if (key == TRACK_EDIT_SECOND_SWITCH_KEY && track.GetKeySigEnharmonic (1) != 0)
        return TRACK_EDIT_SECOND_SWITCH_TWIN;
    return key;
}

// Clefs, key signatures and notes of one track-bar moved by steps: a clef
// gives the clef in force, a key signature its transposed key, a note
// moves from the key in force to its transposed key.
void CScoreTrackEdits::TransposeTrkBar (CTrkBar& trkBar, CTrack& track, int steps, int& clef, int& key)
{
    trkBar.LinkChain();
    CItemArray* items = trkBar.GetItems();
    if (items == nullptr)
        return;
    for (CBarItem* item : items->GetLiveRecords())
    {
        if (item->IsClef())
            clef = static_cast<CClef*> (item)->m_index;
        else if (item->IsKeySig())
        {
            auto* keySig = static_cast<CKeySig*> (item);
            key = keySig->m_key;
            keySig->m_key = static_cast<std::int8_t> (ApplyEnharmonicSwitches (track, TransposeKey (key, steps)));
        }
        else if (item->IsNoteOrRawNote())
        {
            auto* note = static_cast<CRawNote*> (item);
            const int newKey = ApplyEnharmonicSwitches (track, TransposeKey (key, steps));
            note->TransposeToKey (key, newKey, steps > 0 ? 1 : -1, steps, clef);
            const int voice = item->GetVoice();
            if (item->IsNote() && track.m_stemDirection[std::clamp (voice, 0, CTrack::NUM_VOICES - 1)] == 0)
                note->SetStemDir (0, false);
        }
    }
    trkBar.UpdateMarkedItems (0);
    CTrkBarKeys (trkBar).RedoAccidentals();
}

// Drum and tablature tracks never transpose; a track whose shown clef and
// transposition change nothing is left alone.
void CScoreTrackEdits::SetTrackNotation (int track, bool transposed)
{
    CTrack* owner = m_score.GetTrack (track);
    if (owner == nullptr)
        return;
    const int index = track < 0 ? m_score.GetContext().m_track : track;
    const bool fixed = owner->IsDrumTrack() || owner->IsTablature();
    const int writtenClef = owner->m_clef;
    const int shownClef = fixed ? writtenClef : owner->m_transposeClef;
    const int steps = fixed ? 0 : owner->m_transposeSteps;
    if (fixed || (writtenClef == shownClef && steps == 0))
        return;

    owner->m_flags = static_cast<std::uint8_t> (transposed ? (owner->m_flags | CTrack::TRANSPOSED)
                                                           : (owner->m_flags & ~CTrack::TRANSPOSED));
    gChainScore = &m_score;

    const int fromClef = transposed ? writtenClef : shownClef;
    const int toClef = transposed ? shownClef : writtenClef;
    const int signedSteps = transposed ? steps : -steps;
    CLine* first = m_score.GetNumLines() > 0 ? m_score.GetLine (0) : nullptr;
    CStaff* firstStaff = first != nullptr && index < first->m_numStaves ? first->GetStaff (index) : nullptr;
    const int oldKey = firstStaff != nullptr ? firstStaff->GetKey() : owner->m_key;
    const int newKey = ApplyEnharmonicSwitches (*owner, TransposeKey (oldKey, signedSteps));

    if (fromClef != toClef && firstStaff != nullptr)
    {
        first->SetStaffClef (index, toClef);
        if (CTrkBar* trkBar = m_score.GetTrkBar (index, 0); trkBar != nullptr)
            CTrkBarKeys (*trkBar).ApplyClefChange (0, 0, fromClef);
    }
    if (signedSteps != 0 || fromClef != toClef)
    {
        for (int l = 0; l < m_score.GetNumLines(); ++l)
        {
            CLine& line = *m_score.GetLine (l);
            if (index >= line.m_numStaves)
                continue;
            line.GetStaff (index)->SetKey (newKey);
            line.SetStaffClef (index, toClef);
        }
        if (signedSteps != 0)
        {
            int clef = toClef;
            int key = oldKey;
            for (int m = 0; m < m_score.GetNumBars(); ++m)
                if (CTrkBar* trkBar = m_score.GetTrkBar (index, m); trkBar != nullptr)
                    TransposeTrkBar (*trkBar, *owner, signedSteps, clef, key);
        }
    }
    for (int l = 0; l < m_score.GetNumLines(); ++l)
        m_score.GetLine (l)->JustifyBars();
}

// Head parts on the staff go and those below it move up one staff;
// symbols, pedals and expressions go to staff 0; any other item on the
// staff is marked deleted and those below move up.
void CScoreTrackEdits::RemoveStaffItems (int track, int staff)
{
    CTrack* owner = m_score.GetTrack (track);
    if (owner == nullptr || staff < 0)
        return;
    const int index = track < 0 ? m_score.GetContext().m_track : track;
    ForEachTrackItem (index, [staff] (CTrkBar&, CBarItem* item) {
        if (item->IsNoteOrRawNote())
        {
            auto* note = static_cast<CRawNote*> (item);
            for (int n = note->m_numParts - 1; n >= 0 && ! item->IsMarkedDeleted(); --n)
            {
                THeadPart& part = *note->GetPart (n);
                if (HeadPartStaffField (part) == staff)
                    note->DeleteHeadPart (n);
                else if (HeadPartStaffField (part) > staff)
                    SetHeadPartStaffField (part, HeadPartStaffField (part) - 1);
            }
            if (! item->IsMarkedDeleted() && note->m_numParts > 0)
                item->SetStaff (HeadPartStaffField (*note->GetPart (0)));
            return;
        }
        if (item->IsSymbol() || item->m_type == PEDAL_OBJ || item->m_type == EXPRESSION_OBJ)
        {
            item->SetStaff (0);
            return;
        }
        const int itemStaff = item->GetItemSV().staff;
        if (itemStaff == staff)
            item->m_flags |= BAR_ITEM_DELETED;
        else if (itemStaff > staff)
            item->SetStaff (itemStaff - 1);
    });
}

// An ottava record at the staff's clock of the start slot, reaching the
// end slot of the end measure; its pitch offset by kind.
CBarItem* CScoreTrackEdits::AddOttava (int startBar, int startSlot, int endBar, int endSlot, int track, int value,
                                       int kind, int flags, int staff)
{
    CTrkBar* start = m_score.GetTrkBar (track, startBar);
    if (start == nullptr || endBar < startBar)
        return nullptr;
    const int voice = m_score.GetContext().m_voice;
    const TItemSV filter { std::clamp (staff, 0, 7), voice };
    const int slot = std::clamp (startSlot, 0, MAX_SLOT);
    const int clock = CTrkBarServices (*start).GetVoiceClockAtSlot (filter, slot);
    CTrkBar* end = m_score.GetTrkBar (track, endBar);
    const int endClock = end != nullptr ? CTrkBarServices (*end).GetVoiceClockAtSlot (filter, endSlot) : 0;

    CBarItem* item = start->CreateItem (OTTAVA_OBJ, clock);
    if (item == nullptr)
        return nullptr;
    auto& ottava = *static_cast<COttava*> (item);
    ottava.m_slot = static_cast<std::int16_t> (slot);
    ottava.SetStaff (filter.staff);
    ottava.SetVoice (voice);
    ottava.m_vOffset = static_cast<std::int16_t> (value);
    ottava.SetAllLineVOffsets (value);
    ottava.m_ottavaFlags = static_cast<std::uint8_t> (((kind & 3) << COttava::TYPE_SHIFT) | (flags & 0x0F));
    ottava.m_endSlot = static_cast<std::int16_t> (std::clamp (endSlot, 0, MAX_SLOT));
    ottava.m_endBar = static_cast<std::int16_t> (endBar - startBar);
    ottava.m_endClock = static_cast<std::int16_t> (endClock);
    ottava.m_pitchOffset = static_cast<std::int16_t> (COttava::PitchOffsetOf (kind));
    return item;
}

// Walks the track's items: note marks that play an articulation of the
// track's map, slurs the technique map's slur entry, expressions named
// after a technique that technique's playback, and dynamics and hairpins
// the volume controller.
// With ask, the first item that would change asks once, and the answer
// holds for the rest.
bool CScoreTrackEdits::ChangeInstrument (int track, bool ask, CScoreTask* task)
{
    CTrack* owner = m_score.GetTrack (track);
    if (owner == nullptr)
        return false;
    const int index = track < 0 ? m_score.GetContext().m_track : track;
    const TSoundMap map = owner->m_articulationMap;
    const int controller = owner->m_volumeController;

    bool apply = ! ask;
    bool asked = ! ask;
    // Whether a change may be made, asking the first time.
    const auto mayChange = [&apply, &asked] {
        if (! asked)
        {
            asked = true;
            apply = AskReplaceDefaults();
        }
        return apply;
    };

    ForEachTrackItem (index, [&] (CTrkBar& trkBar, CBarItem* item) {
        if (item->IsNote())
        {
            auto* note = static_cast<CRawNote*> (item);
            for (int n = 0; n < note->GetNumMarks(); ++n)
            {
                TNoteMark* mark = note->GetMark (n);
                const int entry = mark != nullptr && mark->m_code >= TRACK_EDIT_FIRST_PLAYED_MARK
                                      ? TNoteMark::GetArticulation (mark->m_code)
                                      : -1;
                if (entry < 0 || entry >= TSoundMap::NUM_ENTRIES)
                    continue;
                if (std::memcmp (&mark->m_playback, &map.m_entries[entry], sizeof (TPlayback)) == 0)
                    continue;
                if (! mayChange())
                    continue;
                if (task != nullptr)
                    task->SaveTrkBar (trkBar);
                mark->m_playback = map.m_entries[entry];
            }
        }
        else if (item->IsSlur())
        {
            if (! mayChange())
                return;
            if (task != nullptr)
                task->SaveTrkBar (trkBar);
            item->SetPlayback (owner->m_expressionMap.m_entries[TRACK_EDIT_SLUR_TECHNIQUE]);
        }
        else if (item->m_type == EXPRESSION_OBJ)
        {
            auto& expression = *static_cast<CExpression*> (item);
            const int slot = CTrackNames::FindTechnique (*owner, expression.GetText());
            if (slot < 0 || slot >= CTrack::NUM_TECHNIQUES || ! mayChange())
                return;
            if (task != nullptr)
                task->SaveTrkBar (trkBar);
            ApplyTechniqueToExpression (expression, *owner);
        }
        else if (item->IsDynamic() || item->IsHairpin())
        {
            // Without the track's own controller the device definitions
            // would name one; none is known here, so the item stays.
            if (controller == -1)
                return;
            const int playType = item->IsDynamic() ? static_cast<CDynamic*> (item)->m_playType
                                                   : static_cast<CHairpin*> (item)->m_playType;
            if (playType == CDynamic::PLAY_CONTROLLER)
                mayChange();
            if (! apply)
                return;
            if (task != nullptr)
                task->SaveTrkBar (trkBar);
            if (item->IsDynamic())
                static_cast<CDynamic*> (item)->m_ctrl = static_cast<std::int16_t> (controller);
            else
                static_cast<CHairpin*> (item)->m_controller = static_cast<std::int16_t> (controller);
        }
    });
    return apply;
}

// Yes or No under an empty title, through the application's question box.
bool AskReplaceDefaults()
{
    if (gAlertLinks.askYesNo == nullptr)
        return false;
    return gAlertLinks.askYesNo ({}, TRANS ("Do you wish to replace the current track's"),
                                 TRANS ("articulations and volume controllers with the new defaults?"));
}
