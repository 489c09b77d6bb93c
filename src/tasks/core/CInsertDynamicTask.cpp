/*
 * Puts a dynamic mark or a hairpin into the track-bar under the press and settles it at the
 * release. BeginTask makes the record at once through MakeDynamic or MakeHairpin and keeps it in
 * m_pCurItem, so the drag works on a real item of the score. OnMouseUp then places it by the
 * nearby notes, clears collisions and, when Ctrl or Alt was down at the press, hands it to
 * CopyToTracks. DropAtPress takes the same path without a drag. BeginTask must come first, since
 * the release relies on the track-bar, item and modifier flags it sets.
 */
#include "tasks/core/CInsertDynamicTask.h"

#include "devices/DeviceLookups.h"
#include "items/CDynamic.h"
#include "items/CHairpin.h"
#include "items/CTrkBarCollisions.h"
#include "items/HairpinTexts.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/items/TError.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "notation/CTrkBarServices.h"
#include "notation/DragState.h"
#include "notation/TToolState.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cstring>

// The modifiers belong to the press; the item is made at once.
bool CInsertDynamicTask::BeginTask (CScore* score, const juce::String& name)
{
    CDragTask::BeginTask (score, name, nullptr);
    gFoundTrkBar = m_pTrkBar;
    m_allTracks = gCtrlDown;
    m_noteTracks = gAltDown;
    m_copyTracks.fill (0);
    if (score == nullptr || m_pTrkBar == nullptr)
        return true;
    const int item = gToolState.m_code;
    m_pTrkBar->LinkChain();
    CBarItem* made = item >= FIRST_HAIRPIN_ITEM ? MakeHairpin (item) : MakeDynamic (item);
    if (made == nullptr)
        ThrowMemoryError();
    // OnMouseUp falls back on this pointer when the drag carries no item, and DropAtPress passes
    // it on as the released item.
    m_pCurItem = made;
    m_bBarItem = true;
    AddUpdateTrkBar (*m_pTrkBar);
    return true;
}

// The track's own controller, else its device's "Volume"; a track port
// past 1000 asks the default device.
int CInsertDynamicTask::VolumeControllerOf (const CTrack& track, bool& found)
{
    int controller = track.GetVolumeControllerNumber();
    if (controller == -1)
    {
        int port = track.m_voices[0].port;
        if (port > 1000)
            port = 0;
        controller = GetVolumeController (port, track.m_voices[0].libraryIndex);
    }
    // Only -1 counts as not found. A controller of 200 sets found to true yet returns 7, while -1
    // sets it to false and also returns 7.
    found = controller != -1;
    return controller >= 0 && controller <= 127 ? controller : DEFAULT_CONTROLLER;
}

// 50 to 110 in steps of ten, the other way for a decrescendo, up and down
// again for the double hairpin.
std::array<std::int16_t, 7> CInsertDynamicTask::LevelsOf (int item)
{
    if (item == DOUBLE_HAIRPIN_ITEM)
        return { 50, 60, 70, 80, 70, 60, 50 };
    std::array<std::int16_t, 7> levels { 50, 60, 70, 80, 90, 100, 110 };
    // Codes 17 and 20 run from 110 down to 50; 16 and 19 keep the rising order.
    if (item == DECRESCENDO_ITEM || item == DECRESC_TEXT_ITEM)
        std::reverse (levels.begin(), levels.end());
    return levels;
}

// Above the staff for a press on its middle line or higher.
int CInsertDynamicTask::PressVOffset() const
{
    // Zero counts as the upper half: a hit value of 0 gives -800, a value of -1 gives 0.
    return m_context.m_hitValues[0] >= 0 ? ABOVE_V_OFFSET : 0;
}

// The dynamic of the item code with the track's velocity for it.
CBarItem* CInsertDynamicTask::MakeDynamic (int item)
{
    // A clock before the measure's start is raised to 0, and the same value serves both CreateItem
    // and IBarItem so that the record's place and its clock agree.
    const int clock = std::max (0, static_cast<int> (m_context.m_clock));
    CBarItem* record = m_pTrkBar->CreateItem (DYNAMIC_OBJ, clock);
    if (record == nullptr)
        return nullptr;
    record->IBarItem (m_voice, clock, std::clamp (m_context.m_hPos, 0, 1023));
    record->SetStaff (std::clamp (m_context.m_staff, 0, 7));
    auto& dynamic = static_cast<CDynamic&> (*record);
    // The index is clamped before it is used to look up m_dynamicValues below, so a code past the
    // last mark takes the last mark instead of reading beyond the marks.
    dynamic.m_index = static_cast<std::int16_t> (std::clamp (item, 0, CDynamic::NUM_MARKS - 1));
    bool found = false;
    if (m_pTrack != nullptr)
    {
        dynamic.m_value = static_cast<std::int16_t> (m_pTrack->m_dynamicValues[dynamic.m_index] & 0xFF);
        // The found result is ignored here: a dynamic plays as a controller in either case, unlike
        // a hairpin, which falls back to velocity.
        dynamic.m_ctrl = static_cast<std::int16_t> (VolumeControllerOf (*m_pTrack, found));
    }
    else
        dynamic.m_ctrl = DEFAULT_CONTROLLER;
    dynamic.m_playType = CDynamic::PLAY_CONTROLLER;
    dynamic.m_flags = static_cast<std::uint8_t> (dynamic.m_flags & ~BAR_ITEM_MUTE);
    dynamic.m_vOffset = static_cast<std::int16_t> (PressVOffset());
    return record;
}

// The hairpin of the item code from the press, its end dragged.
CBarItem* CInsertDynamicTask::MakeHairpin (int item)
{
    // Set whether or not the key is down, and left set for the whole drag; OnMouseUp clears it
    // again.
    gShiftDown = true;
    gHitPart = 100;
    m_bRepaintAll = true;
    const int clock = std::max (0, static_cast<int> (m_context.m_clock));
    const int slot = std::clamp (m_context.m_hPos, 0, 1023);
    CBarItem* record = m_pTrkBar->CreateItem (HAIRPIN_OBJ, clock);
    if (record == nullptr)
        return nullptr;
    record->IBarItem (m_voice, clock, slot);
    record->SetStaff (std::clamp (m_context.m_staff, 0, 7));
    auto& hairpin = static_cast<CHairpin&> (*record);
    const bool text = item == CRESC_TEXT_ITEM || item == DECRESC_TEXT_ITEM;
    const bool down = item == DECRESCENDO_ITEM || item == DECRESC_TEXT_ITEM;
    // The double hairpin is stored as a crescendo with m_isBoth set: code 18 gives down = false,
    // so its type is CRESCENDO and the second half comes from the flag alone.
    hairpin.m_hairpinType = static_cast<std::int16_t> (down ? CHairpin::DECRESCENDO : CHairpin::CRESCENDO);
    hairpin.m_isBoth = item == DOUBLE_HAIRPIN_ITEM ? 1 : 0;
    hairpin.m_useText = text ? 1 : 0;
    if (text)
    {
        juce::String words = down ? gDecrescendoText : gCrescendoText;
        // An empty text setting falls back to the built-in words, so a text hairpin is not left
        // without its label.
        if (words.isEmpty())
            words = down ? "decresc." : "cresc.";
        std::strncpy (hairpin.m_text, words.toRawUTF8(), CHairpin::TEXT_SIZE - 1);
        // The text style of the score's font set (the program's text font
        // without a score), bold italic.
        hairpin.m_font = m_pScore != nullptr ? m_pScore->GetActiveFont (TFontSet::MEASURE) : gTextFont;
        hairpin.m_font.m_style = 3;
    }
    hairpin.m_hasDash = 0;
    hairpin.m_allVoices = 1;
    hairpin.m_showDashes = 1;
    hairpin.m_offsetClock = HAIRPIN_OFFSET_CLOCK;
    hairpin.m_topVOffset = hairpin.m_botVOffset = HAIRPIN_OPENING;
    hairpin.m_endBar = 0;
    // Start and end share bar and slot at first, so only the end's horizontal offset of 400 sets
    // them apart until a drag or StretchOverSelection moves the end.
    hairpin.m_endSlot = static_cast<std::int16_t> (slot);
    hairpin.m_endHOffset = HAIRPIN_END_H_OFFSET;
    hairpin.m_vOffset = static_cast<std::int16_t> (PressVOffset());
    bool found = false;
    hairpin.m_controller = static_cast<std::int16_t> (m_pTrack != nullptr ? VolumeControllerOf (*m_pTrack, found)
                                                                         : DEFAULT_CONTROLLER);
    // This must follow the VolumeControllerOf call, which fills found. Without a track, found
    // stays false and the hairpin plays by velocity, although m_controller still holds 7.
    hairpin.m_playType = static_cast<std::int16_t> (found ? CHairpin::PLAY_CONTROLLER : CHairpin::PLAY_VELOCITY);
    const auto levels = LevelsOf (item);
    // Copies seven values, so m_values must have room for at least that many.
    std::copy (levels.begin(), levels.end(), hairpin.m_values);
    return record;
}

// The item placed by its notes, then the copies; always filed.
void CInsertDynamicTask::OnMouseUp (TDragInfo& drag)
{
    CDragTask::OnMouseUp (drag);
    m_bAddToUndo = true;
    gShiftDown = false;
    auto* item = static_cast<CBarItem*> (drag.pItem != nullptr ? drag.pItem : m_pCurItem);
    if (item == nullptr || m_pTrkBar == nullptr)
    {
        FinishTask();
        return;
    }
    // Deselected before CopyToTracks takes the record's bytes, so the copies start out unselected
    // too.
    item->SetSelected (false);
    // A click without movement lets a hairpin fit itself to the selected notes; after a real drag
    // the drawn span is kept. Dynamics look for their note either way.
    const bool align = ! drag.bMoved;
    m_pTrkBar->LinkChain();
    if (item->m_type == HAIRPIN_OBJ)
    {
        if (align)
            StretchOverSelection (*m_pTrkBar, *item);
        // Runs after the stretch, so it works from the final start and end.
        CTrkBarServices (*m_pTrkBar).SetHairpinDynamics (*item);
    }
    else if (CBarItem* note = CTrkBarSearch (*m_pTrkBar).FindNearestHead (TItemSV { item->GetStaff(), item->GetVoice() },
                                                                         item->m_slot, true))
    {
        // Clock and slot are taken together so that playback time and drawn position name the same
        // note. When no note is found, the dynamic stays at the press.
        item->m_clock = note->m_clock;
        item->m_slot = note->m_slot;
    }
    CTrkBarCollisions (*m_pTrkBar).AvoidCollisions (*item);
    m_pTrkBar->LinkChain();

    // Copies come after placement and collision handling, so they start from the settled clock,
    // slot and height. A copied dynamic is not moved to a note of its own track.
    if (m_allTracks || m_noteTracks)
        CopyToTracks (*item, align);
    // A hairpin may now reach across barlines; the measures learn it now,
    // as undo and redo will work it out.
    m_pScore->RecalcBars();
    FinishTask();
}

// The release at the press: the item stays where it was made.
void CInsertDynamicTask::DropAtPress()
{
    m_drag.pItem = m_pCurItem;
    // An unmoved release makes OnMouseUp treat this as a click, so a hairpin inserted this way
    // also stretches over the selected notes.
    m_drag.bMoved = false;
    OnMouseUp (m_drag);
}

// From the nearest note on while the notes are selected, through the
// following track-bars while selected notes go on (never past the last
// measure).
void CInsertDynamicTask::StretchOverSelection (CTrkBar& trkBar, CBarItem& item)
{
    auto& hairpin = static_cast<CHairpin&> (item);
    CBarItem* start = CTrkBarSearch (trkBar).FindNearestHead (TItemSV { item.GetStaff(), item.GetVoice() }, item.m_slot, true);
    if (start == nullptr)
        return;
    // The start moves to the nearest note even when that note is not selected; in that case the
    // end is left as it was.
    item.m_clock = start->m_clock;
    item.m_slot = start->m_slot;
    if (! start->IsSelected())
        return;

    const int ownBar = trkBar.GetResolvedBarIndex();
    int lastBar = ownBar + hairpin.m_endBar;
    int lastSlot = hairpin.m_endSlot;
    bool metAny = false;
    bool passedStart = false;
    bool ended = false;
    for (CTrkBar* walk = &trkBar; walk != nullptr && ! ended;)
    {
        bool selectedHere = false;
        for (CBarItem* record : walk->GetItems()->GetLiveRecords())
        {
            // In the first bar, everything up to and including the start note is skipped, so only
            // notes after it in list order can extend the span.
            if (walk == &trkBar && ! passedStart)
            {
                passedStart = record == start;
                continue;
            }
            if (record->m_type != NOTE_OBJ)
                continue;
            // The first unselected note ends the span, whatever its voice or staff; other kinds of
            // items are passed over.
            if (! record->IsSelected())
            {
                ended = true;
                break;
            }
            selectedHere = metAny = true;
            lastBar = walk->GetResolvedBarIndex();
            lastSlot = record->m_slot;
        }
        // A later bar without a selected note stops the walk. The first bar may have none after
        // the start, since the selection can go on in the next bar.
        if (ended || walk->IsLastBar() || (walk != &trkBar && ! selectedHere))
            break;
        walk = walk->GetSibling (walk->GetResolvedBarIndex() + 1);
    }
    // With only the start note selected nothing was met, and the end stays unchanged.
    if (metAny)
    {
        hairpin.m_endHOffset = STRETCHED_END_H_OFFSET;
        // The end bar is relative to the hairpin's own bar: a start in bar 4 and a last selected
        // note in bar 6 at slot 300 give m_endBar 2 and m_endSlot 300.
        hairpin.m_endBar = static_cast<std::int16_t> (lastBar - ownBar);
        hairpin.m_endSlot = static_cast<std::int16_t> (lastSlot);
    }
}

// Every later track named by the modifiers, when its staff shows and the
// track is not hidden.
void CInsertDynamicTask::CopyToTracks (CBarItem& item, bool align)
{
    // The limit keeps each track index inside m_copyTracks, which has MAX_TRACKS entries.
    const int tracks = std::min (m_pScore->GetNumTracks(), MAX_TRACKS);
    // Ctrl wins when both keys were down: every track is marked and the search for notes is
    // skipped.
    if (m_allTracks)
        m_copyTracks.fill (1);
    else
        for (int t = 0; t < tracks; ++t)
            if (CTrkBar* trkBar = m_pScore->GetTrkBar (t, m_bar); trkBar != nullptr && trkBar->GetItems() != nullptr)
                for (CBarItem* record : trkBar->GetItems()->GetLiveRecords())
                    if (record->m_type == NOTE_OBJ)
                    {
                        m_copyTracks[static_cast<std::size_t> (t)] = 1;
                        break;
                    }

    const int vOffset = item.GetVOffset();
    const CLine* line = m_pScore->GetLine (m_line);
    // The record is copied first: inserting into other buffers leaves it
    // where it is, but a copy keeps the source independent of them.
    std::vector<std::uint8_t> source (reinterpret_cast<const std::uint8_t*> (&item),
                                      reinterpret_cast<const std::uint8_t*> (&item) + item.m_length);
    for (int t = m_curTrack + 1; t < tracks; ++t)
    {
        CTrkBar* trkBar = m_pScore->GetTrkBar (t, m_bar);
        const CTrack* track = m_pScore->GetTrack (t);
        // A track without a staff on this line is not ruled out by that; only its own HIDDEN flag
        // can still exclude it.
        const CStaff* staff = line != nullptr && t < line->m_numStaves ? line->GetStaff (t) : nullptr;
        if (trkBar == nullptr || track == nullptr || m_copyTracks[static_cast<std::size_t> (t)] == 0)
            continue;
        if ((staff != nullptr && ! staff->IsVisible()) || (track->m_viewFlags & CTrack::HIDDEN) != 0)
            continue;
        // Saved before the insertion changes the track-bar, and only for tracks that do receive a
        // copy.
        if (! SaveTrkBar (*trkBar))
            ThrowMemoryError();
        trkBar->LinkChain();
        CBarItem* copy = trkBar->InsertItem (*reinterpret_cast<CBarItem*> (source.data()), false);
        if (copy == nullptr)
            ThrowMemoryError();
        // Each copy starts from the source's settled height, then its own track's collisions may
        // move it.
        copy->SetVOffset (vOffset);
        if (copy->m_type == HAIRPIN_OBJ)
        {
            // The span is worked out anew from this track's own notes and selection, so copies may
            // end at different places than the source.
            if (align)
                StretchOverSelection (*trkBar, *copy);
            CTrkBarServices (*trkBar).SetHairpinDynamics (*copy);
        }
        CTrkBarCollisions (*trkBar).AvoidCollisions (*copy);
        AddUpdateTrkBar (*trkBar);
    }
    if (m_pTrkBar != nullptr)
        m_pTrkBar->LinkChain();
}
