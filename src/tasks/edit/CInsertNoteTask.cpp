#include "tasks/edit/CInsertNoteTask.h"

#include "model/items/CItemArray.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/CTrack.h"
#include "model/items/CTrackNames.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "notation/CRawNote.h"
#include "notation/DragState.h"
#include "notation/CTrkBarEntry.h"
#include "notation/CTrkBarLayout.h"
#include "notation/CTrkBarServices.h"
#include "music/NoteNames.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "tasks/core/CSelect.h"

#include <algorithm>
#include <cmath>

// No pointer links.
void ResetInsertNoteGlobals()
{
    gNoteDragLinks = {};
}

// d, each dot half the previous addition, the tuplet's ratio.
CInsertNoteTask::TDurations CInsertNoteTask::EntryDurations (int valueIndex, int dots, int tupletActual, int tupletNormal,
                                                             bool grace, int stepDurationPct)
{
    const int value = ((valueIndex % NUM_NOTE_VALUES) + NUM_NOTE_VALUES) % NUM_NOTE_VALUES;
    // The whole part of the dotted, tuplet-scaled value.
    const int duration = static_cast<int> (DottedDuration (value, dots, tupletActual, tupletNormal));
    const int played = grace ? duration / 2 : duration;
    return { duration, (stepDurationPct * played + 49) / 100 };
}

// The entry at the context's place; the new item becomes the dragged one
// and the score's current item.
bool CInsertNoteTask::BeginTask (CScore* score, const juce::String& name, CScoreItem*)
{
    CDragTask::BeginTask (score, name, nullptr);
    if (score == nullptr)
        return false;
    if (gPrefs.m_space)
        SaveAll();
    AddUpdateSystem (m_line);

    TScoreContext& ctx = score->m_context;
    CTrkBar* trkBar = score->GetTrkBar (ctx.m_track, ctx.m_measure);
    if (trkBar == nullptr)
        return false;
    m_pTrkBar = trkBar;
    m_curTrack = ctx.m_track;
    m_bar = ctx.m_measure;
    SaveTrkBar (*trkBar);

    const bool rest = ctx.m_valueIndex >= NUM_NOTE_VALUES;
    const TDurations durations = EntryDurations (ctx.m_valueIndex, gToolState.m_dots, gToolState.m_tupletNum,
                                                 gToolState.m_tupletIn, ctx.m_grace != 0, gPrefs.m_stepDurationPct);
    ctx.m_tupletTop = gToolState.m_tupletNum;
    ctx.m_tupletBot = gToolState.m_tupletIn;
    ctx.m_duration = durations.duration;
    ctx.m_playLength = durations.played;
    ctx.m_filterStaff = ctx.m_staff;
    ctx.m_filterVoice = ctx.m_voice;
    // A click on a head of the voice counts at the head's own slot: the
    // entry joins or replaces it (or, with Ctrl, goes beside it in the
    // other voice) instead of following it.
    if (ctx.m_clickPos >= -CTrkBarEntry::CLICK_RANGE && ctx.m_clickPos <= CTrkBarEntry::CLICK_RANGE)
        if (const CBarItem* head = CTrkBarEntry (*trkBar).FindHeadUnderSlot ({ ctx.m_staff, ctx.m_voice }, ctx.m_hPos, ctx.m_grace != 0))
            ctx.m_hPos = head->m_slot;
    ctx.m_clock = CTrkBarServices (*trkBar).GetVoiceClockAtSlot ({ ctx.m_staff, ctx.m_voice }, ctx.m_hPos);
    if (! rest)
    {
        ctx.m_onVelocity = std::clamp (gPrefs.m_stepVelocity, 1, 127);
        ctx.m_offVelocity = 64;
    }
    m_keepAccidentals = ! gToolState.HasPendingAccidental();
    if (CTrack* track = trkBar->GetTrack(); track != nullptr && ! rest)
        SetMappedPitch (*track, ctx);

    CSelect::Of (*score).DeselectItems();
    trkBar->LinkChain();
    for (CBarItem* live : trkBar->GetItems()->GetLiveRecords())
        live->SetMarked (false);

    const bool advance = gPrefs.m_advanceCursor;
    if (gShiftDown)
        gPrefs.m_advanceCursor = false;
    CTrkBarEntry entry (*trkBar);
    const bool inserted = rest ? entry.InsertRest (&ctx, true) : entry.InsertNote (&ctx, true);
    gPrefs.m_advanceCursor = advance;
    // The entry may have grown the measure's item buffer, which moves its
    // items: the clicked item's old address must not stay the current one.
    ctx.m_pItem = nullptr;
    if (! inserted)
        return false;

    CBarItem* made = nullptr;
    for (CBarItem* live : trkBar->GetItems()->GetLiveRecords())
        if (made == nullptr && live->IsMarked() && live->IsSelected() && live->IsNoteOrRest())
            made = live;
    for (CBarItem* live : trkBar->GetItems()->GetLiveRecords())
        live->SetMarked (false);
    if (made == nullptr)
        return false;
    ctx.m_pItem = made;
    m_pCurItem = made;
    m_pHead = reinterpret_cast<CRawHead*> (made);
    m_part = 0;
    gFoundTrkBar = trkBar;
    m_drag.pTrkBar = trkBar;
    m_bBarItem = true;
    if (made->m_type == NOTE_OBJ)
    {
        auto& note = *reinterpret_cast<CRawNote*> (made);
        for (int n = 0; n < note.m_numParts; ++n)
            if (note.GetPart (n)->IsSelected())
            {
                m_part = n;
                break;
            }
        const CTrack* track = trkBar->GetTrack();
        if (m_keepAccidentals && (track == nullptr || ! track->IsDrumTrack()))
            CarryEarlierAccidental (note);
    }
    m_hitState[0] = m_part;
    m_inserted = 1;
    return true;
}

// A drum track writes the map's head and pitch for the clicked position; a
// tablature track puts the click on a string and plays its open pitch.
void CInsertNoteTask::SetMappedPitch (CTrack& track, TScoreContext& ctx)
{
    if (track.IsDrumTrack())
    {
        int head = 0;
        for (const TDrumPart& entry : track.m_drumMap)
            if (entry.staffPos == ctx.m_sPos)
            {
                head = entry.head < 0 ? 0 : entry.head;
                break;
            }
        ctx.m_headType = head;
        ctx.m_pitch = track.MapStaffToPitch (ctx.m_sPos, ctx.m_voice, head, 0);
        ctx.m_pitchGiven = 1;
    }
    else if (track.IsTablature())
    {
        ctx.m_sPos = ctx.m_sPos >= 0 ? ctx.m_sPos & ~1 : (ctx.m_sPos % 2 != 0 ? ctx.m_sPos - 1 : ctx.m_sPos);
        ctx.m_headType = TABLATURE_HEAD;
        ctx.m_pitch = track.MapStaffToPitch (ctx.m_sPos, ctx.m_voice, 0, 0);
        ctx.m_pitchGiven = 1;
    }
}

// Earlier notes of the staff and voice, in buffer order: the last head on
// the new note's position gives pitch and accidental.
void CInsertNoteTask::CarryEarlierAccidental (CRawNote& note)
{
    THeadPart& head = *note.GetPart (0);
    CBarItem* cursor = nullptr;
    while (m_pTrkBar->GetNextNote (cursor, note.GetItemSV()))
    {
        if (cursor == &note || cursor->m_slot >= note.m_slot)
            continue;
        const auto& earlier = *reinterpret_cast<const CRawNote*> (cursor);
        for (int n = 0; n < earlier.m_numParts; ++n)
            if (const THeadPart& part = *earlier.GetPart (n); part.m_sPos == head.m_sPos)
            {
                head.m_pitch = part.m_pitch;
                head.m_accFlags = static_cast<std::uint8_t> ((head.m_accFlags & 0x1F) | (part.m_accFlags & 0xE0));
            }
    }
}

// The end of the fullest voice against the measure's length.
bool CInsertNoteTask::VoiceOverfilled() const
{
    int end = 0;
    for (CBarItem* live : m_pTrkBar->GetItems()->GetLiveRecords())
        if (live->IsNoteOrRest() && ! reinterpret_cast<const CRawHead*> (live)->HasFlag (CRawHead::GRACE))
            end = std::max (end, live->m_clock + static_cast<int> (reinterpret_cast<const CRawHead*> (live)->GetDuration()));
    return end > m_pTrkBar->GetBarLength();
}

// Each entry "pitch name - sound name" (or the pitch name alone).
juce::PopupMenu CInsertNoteTask::DrumMapMenu (CTrack& track, int pitch, int& columns)
{
    juce::PopupMenu menu;
    for (int n = 0; n < CTrack::NUM_DRUM_PARTS; ++n)
    {
        const int key = track.m_drumMap[n].pitch;
        const juce::String sound = CTrackNames::GetDrumSoundName (track, key);
        juce::String text = GetPitchName (key, 0, gPrefs.m_noteNameType, MIDDLE_C_IS_C4);
        if (sound.isNotEmpty())
            text += " - " + sound;
        menu.addItem (n + 1, text, true, key == pitch);
    }
    columns = static_cast<int> (std::sqrt (static_cast<double> (CTrack::NUM_DRUM_PARTS)) * 0.5);
    return menu;
}

// At the pointer (the options' default target), the columns fixed.
juce::PopupMenu::Options CInsertNoteTask::DrumMenuOptions (int columns)
{
    return juce::PopupMenu::Options().withMinimumNumColumns (columns).withMaximumNumColumns (columns);
}

// The chosen entry gives the head its position, pitch and shape.
void CInsertNoteTask::ChooseDrumSound()
{
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    CTrack* track = m_pTrkBar != nullptr ? m_pTrkBar->GetTrack() : nullptr;
    THeadPart* head = PressedPart();
    if (item == nullptr || track == nullptr || head == nullptr)
        return;
    int columns = 1;
    juce::PopupMenu menu = DrumMapMenu (*track, head->m_pitch, columns);
    const int chosen = gNoteDragLinks.showMenu
                           ? gNoteDragLinks.showMenu (menu, columns)
                           : menu.showMenu (DrumMenuOptions (columns));
    if (chosen < 1 || chosen > CTrack::NUM_DRUM_PARTS)
        return;
    const TDrumPart& entry = track->m_drumMap[chosen - 1];
    head = PressedPart();
    head->m_sPos = static_cast<std::int8_t> (entry.staffPos);
    head->m_pitch = static_cast<std::uint8_t> (std::clamp<int> (entry.pitch, 0, 127));
    reinterpret_cast<CRawNote*> (item)->SetHeadType (std::max<int> (0, entry.head), m_part);
    AddUpdateTrkBar (*m_pTrkBar);
}

// Always filed, unless the overfill question is answered "No".
void CInsertNoteTask::OnMouseUp (TDragInfo& drag)
{
    const bool shift = gShiftDown;
    CDragNoteTask::OnMouseUp (drag);
    m_bAddToUndo = true;
    const CTrack* track = m_pTrkBar != nullptr ? m_pTrkBar->GetTrack() : nullptr;
    if (shift && track != nullptr && track->IsDrumTrack() && PressedNote() != nullptr)
        ChooseDrumSound();
    if (gPrefs.m_space && m_pScore != nullptr && m_pTrkBar != nullptr)
    {
        // The measure spaced again with its items laid out, the insertion
        // point kept at the entered clock.
        TScoreContext& ctx = m_pScore->m_context;
        const int track = ctx.m_track;
        const int bar = ctx.m_measure;
        const int clock = static_cast<int> (ctx.m_clock);
        m_pScore->RespaceBar (bar);
        CTrkBarLayout (*m_pTrkBar).ArrangeItems (0);
        m_pScore->SetCurPosition (track, ctx.m_staff, bar, clock);
        if (gPrefs.m_advanceCursor)
            if (CBar* measure = m_pScore->GetBar (bar))
                m_pScore->SetHPos (measure->ClockToPos (clock, true));
        m_bRepaintAll = true;
    }
    auto* item = static_cast<CBarItem*> (m_pCurItem);
    if (gPrefs.m_correct && m_pTrkBar != nullptr && item != nullptr && item->m_type == NOTE_OBJ
        && ! reinterpret_cast<const CRawHead*> (item)->HasFlag (CRawHead::GRACE) && VoiceOverfilled()
        && gNoteDragLinks.askTooManyBeats)
    {
        if (gNoteDragLinks.askTooManyBeats() == TNoteDragLinks::TOO_MANY_BEATS_NO)
        {
            SwapUndoState();
            m_bAddToUndo = false;
            m_bRepaintAll = true;
            FinishTask();
        }
    }
}
