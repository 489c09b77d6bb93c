/*
 * Turns the score into timed events ahead of playback, one bar per call of Pack. PackTrackBar
 * hands each item of a track to the item or note packers; when one of them reports false, the
 * place is kept in the player's resume array and the next call goes on from there. GetNextBar then
 * unfolds range, loop, repeats and endings to choose the bar that follows. Chase prepares a start
 * in mid-score by packing the last controller settings before it again, and PackBarAgain packs an
 * earlier bar in the midst of another. The player holds the shared state, and barsAhead ties Pack
 * to the sending side, which counts it down as bar markers are played.
 */
#include "audio/CScorePlayerWalk.h"

#include "audio/CEndingGroup.h"
#include "audio/CMidiFileWriter.h"
#include "audio/CScorePlayer.h"
#include "audio/CScorePlayerItems.h"
#include "audio/CScorePlayerNotes.h"
#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTieType.h"
#include "model/items/CBarItem.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrkBar.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"

#include <algorithm>
#include <vector>

// One bar a call: the rest of packBar for every track, then the bar closed
// with its marker and the next bar chosen. A marker that found no record is
// added before anything else on the next call.
void CScorePlayerWalk::Pack (int)
{
    // The exchange has to stay last: it is reached only when the other tests let the call through,
    // so an early return for one of them leaves the flag alone. If packing was already true,
    // another call is at work and owns the flag. Past this line every way out must set it back to
    // false, or no bar would be packed again.
    if (m_player.score == nullptr || m_player.endPacked.load() || m_player.barsAhead.load() >= 2 || m_player.packing.exchange (true))
        return;
    // -2 means no marker is waiting, as -1 already stands for the end of the run and 0 upward for
    // bars. Adding it first keeps the marker ahead of the events of the bar it opens.
    if (m_player.missedMarker != -2)
    {
        if (! AddBarMarker (m_player.missedMarkerTick, m_player.missedMarker))
        {
            m_player.packing = false;
            return;
        }
        m_player.missedMarker = -2;
        // The marker just added may have been the end marker, which leaves nothing more to pack.
        if (m_player.endPacked.load())
        {
            m_player.packing = false;
            return;
        }
    }

    CBar* bar = m_player.score->GetBar (m_player.packBar);
    if (bar == nullptr)
    {
        // A bar index outside the score ends the run here; AddBarMarker sets endPacked once the
        // marker is in.
        AddBarMarker (m_player.packBarStart, -1);
        m_player.packing = false;
        return;
    }
    const int numTracks = std::min (m_player.score->GetNumTracks(), CScorePlayer::STATE_COUNT - 1);
    // The loop begins at track 0 on each call, also after a stop halfway: tracks already done have
    // -1 as their place and return at once. At least one round is made, because PackTrackBar packs
    // the bar's own tempo items along with track 0, even in a score without tracks.
    for (m_player.packTrack = 0; m_player.packTrack < std::max (numTracks, 1); ++m_player.packTrack)
        if (! PackTrackBar())
        {
            m_player.packing = false;
            return;
        }

    // Only after all tracks are done may the places be cleared for the next bar, the last slot for
    // the bar's own items included. Clearing them earlier would pack finished tracks twice.
    m_player.resume.fill (0);
    const int packed = m_player.packBar;
    if (packed >= 0 && packed < static_cast<int> (m_player.m_barPlayCounts.size()))
        ++m_player.m_barPlayCounts[static_cast<size_t> (packed)];
    // Counted up as the bar is finished and counted down when the output plays a bar marker.
    // Together with the test at the top this keeps the packer at most two bars ahead.
    m_player.barsAhead.fetch_add (1);
    m_player.packTrack = 0;
    // Moved on before the next bar is chosen, so that the marker and any cut ramps fall on the
    // tick where this bar ends.
    m_player.packBarStart += CScorePlayer::PlayedBarLength (*bar);
    // To be called just once for each bar packed, as it advances repeat counts and arms or disarms
    // the coda and the fine.
    const int next = GetNextBar (packed);
    if (next >= 0)
    {
        // Anything but the following bar is a jump, by a repeat, an ending or the loop. Ramps that
        // were to run on into the following bars have to stop here.
        if (next != packed + 1)
            EndRampsAtJump (packed, next, m_player.packBarStart);
        m_player.packBar = next;
        if (AddBarMarker (m_player.packBarStart, next))
            m_player.PushBarStart (next, m_player.packBarStart);
    }
    else
    {
        AddBarMarker (m_player.packBarStart, -1);
        m_player.endPacked = true;
    }
    m_player.packing = false;
}

// The hairpin's level at the end of the bar jumped from becomes the voice's
// dynamic from the start of the bar jumped to.
void CScorePlayerWalk::EndRampsAtJump (int fromBar, int toBar, int tick)
{
    // The value on the jump's own tick is where the ramp had got to; it stays.
    for (const std::int32_t ramp : m_player.m_controllerRamps.AllRunningAt (tick))
        m_player.CutRampSteps (ramp, tick + 1);
    for (TTrackPlayState& state : m_player.m_tracks)
        for (size_t v = 0; v < 8; ++v)
        {
            TPlayRamp& hairpin = state.hairpin[v];
            // Positions are compared as bar * 1024 + slot, with slots from 0 to 1023. Leaving bar
            // 4, the limit is 5119: a hairpin ending in bar 5 at slot 512 gives 5632 and is cut,
            // one ending in bar 4 at slot 1000 gives 5096 and is left alone. A negative startBar
            // marks an empty ramp.
            if (hairpin.startBar < 0 || hairpin.startBar > fromBar || hairpin.endBar * 1024 + hairpin.endSlot <= fromBar * 1024 + 1023)
                continue;
            TPlayRamp& dynamic = state.dynamic[v];
            dynamic = TPlayRamp {};
            // All values are the same, which makes the ramp a steady level. The hairpin has to be
            // read here, before it is emptied below.
            dynamic.values.fill (CScorePlayer::RampValue (hairpin, fromBar, 1023));
            dynamic.startBar = toBar;
            dynamic.startSlot = 0;
            // The end is put far beyond the score, so the level holds until another dynamic
            // replaces it.
            dynamic.endBar = dynamic.endSlot = 0x7fff;
            dynamic.voice = hairpin.voice;
            hairpin = TPlayRamp {};
        }
}

// The marker takes any free record, the reserved ones included; without one
// it waits for the next call.
bool CScorePlayerWalk::AddBarMarker (int tick, int bar)
{
    TPlayEvent* marker = m_player.AddEvent (tick);
    if (marker == nullptr)
    {
        // Kept for the start of the next Pack, which tries again with the same tick and bar.
        m_player.missedMarker = bar;
        m_player.missedMarkerTick = tick;
        return false;
    }
    marker->kind = TPlayEvent::BAR_MARKER;
    marker->value = bar;
    if (bar == -1)
        m_player.endPacked = true;
    return true;
}

// The items of packBar for packTrack, from where the last call stopped.
// Item packers join the dispatch as their item classes land; until then
// the bar's items give no events.
bool CScorePlayerWalk::PackTrackBar()
{
    CBar* bar = m_player.score != nullptr ? m_player.score->GetBar (m_player.packBar) : nullptr;
    if (bar == nullptr || m_player.packTrack >= CScorePlayer::STATE_COUNT - 1)
        return true;
    // -1 means the track has been packed for this bar; this is what lets Pack start over from
    // track 0 after a stop.
    if (m_player.resume[static_cast<size_t> (m_player.packTrack)] == -1)
        return true;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    CScorePlayerItems itemPacker (m_player);
    CScorePlayerNotes notePacker (m_player);
    // The bar's own tempo and expression items belong to no track, so they are packed once, along
    // with track 0, and keep their place in the last resume slot.
    if (m_player.packTrack == 0 && m_player.resume[CScorePlayer::STATE_COUNT - 1] != -1 && bar->GetItems() != nullptr)
    {
        int counted = 0;
        CBarItem* cursor = nullptr;
        while (bar->FindItemAt (cursor, ANY_ITEM_TYPE))
        {
            if (cursor->IsDeleted())
                continue;
            // The place counts undeleted items. If the third one can't be packed, counted is 3 and
            // 2 is stored; the next call passes over two items and tries the third again. Muted
            // items are counted before they are skipped, so muting one between two calls doesn't
            // shift the place.
            if (counted++ < m_player.resume[CScorePlayer::STATE_COUNT - 1])
                continue;
            if (cursor->IsMuted())
                continue;
            if ((cursor->m_type == TEMPO_OBJ && ! itemPacker.PackTempo (*cursor))
                || (cursor->m_type == EXPRESSION_OBJ && ! itemPacker.PackExpression (*cursor)))
            {
                m_player.resume[CScorePlayer::STATE_COUNT - 1] = counted - 1;
                return false;
            }
        }
        // Marked as done before the track's items begin, so a stop among those doesn't bring the
        // tempo events a second time.
        m_player.resume[CScorePlayer::STATE_COUNT - 1] = -1;
    }
    // A track that doesn't pack gives no events but still reaches the end of the method and is
    // marked done, so it never holds up the bar.
    CTrkBar* trkBar = state.packs ? m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar) : nullptr;
    CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
    if (items != nullptr)
    {
        // Unlike the count for the bar's own items, this one takes in deleted records too, because
        // GetItemAt is asked for the same position later.
        int position = std::max (0, m_player.resume[static_cast<size_t> (m_player.packTrack)]);
        CBarItem* item = position > 0 ? items->GetItemAt (position) : items->GetFirstRecord();
        for (; item != nullptr && item->m_type != EOB_OBJ; item = items->GetRecordAfter (item), ++position)
        {
            // Stored before the item is packed, so a failure leaves the place at this item and not
            // after it.
            m_player.resume[static_cast<size_t> (m_player.packTrack)] = position;
            if (item->IsDeleted())
                continue;
            for (int v = 0; v < 8; ++v)
            {
                auto& until = state.switchUntil[static_cast<size_t> (v)];
                // A voice moved to another channel goes back to its default one at the first item
                // at or after the switch's end tick: with an end at 960 and a bar starting at 768,
                // the item at clock 192 does it. All voices are looked at for each item, and ahead
                // of the muted test, so a muted item ends a switch too. 0 means that no switch is
                // running.
                if (until != 0 && until <= m_player.packBarStart + item->m_clock)
                {
                    state.channel[static_cast<size_t> (v)] = state.defaultChannel[static_cast<size_t> (v)];
                    until = 0;
                }
            }
            if (item->IsMuted())
                continue;
            // Packers whose result isn't taken up here leave this true, so they can't stop the
            // walk; the others can return false and are called again with the same item on the
            // next call.
            bool packed = true;
            switch (item->m_type)
            {
                case NOTE_OBJ:
                case RAWNOTE_OBJ: packed = notePacker.PackNote (*item); break;
                case DYNAMIC_OBJ: packed = itemPacker.PackDynamic (*item); break;
                case HAIRPIN_OBJ: packed = itemPacker.PackHairpin (*item); break;
                case EXPRESSION_OBJ: packed = itemPacker.PackExpression (*item); break;
                case PEDAL_OBJ: itemPacker.PackPedal (*item); break;
                case OTTAVA_OBJ: packed = itemPacker.PackOttava (*item); break;
                case HARPPED_OBJ: itemPacker.PackHarpPedals (*item); break;
                case REST_OBJ: packed = itemPacker.PackRest (*item); break;
                case KEYSIG_OBJ: packed = itemPacker.PackKeySignature (*item); break;
                case LYRIC_OBJ: packed = itemPacker.PackLyric (*item); break;
                case GLISSANDO_OBJ: notePacker.PackGlissando (*item); break;
                case SYMBOL_OBJ: packed = itemPacker.PackSymbol (*item); break;
                case SLUR_OBJ: itemPacker.PackSlur (*item); break;
                case BEND_OBJ:
                    // A slide between two notes also runs every semitone between them.
                    if (CTieType::IsSlideBend (*item))
                        notePacker.PackGlissando (*item);
                    packed = itemPacker.PackBend (*item);
                    break;
                case GUITARFRAME_OBJ: packed = notePacker.PackGuitarFrame (*item); break;
                case GRAPHIC_OBJ:
                case GR_RECT_OBJ:
                case GR_RNDRECT_OBJ:
                case GR_OVAL_OBJ:
                case GR_LINE_OBJ:
                case GR_CURVE_OBJ:
                case GR_WEDGE_OBJ: itemPacker.PackGraphic (*item); break;
                case AFTERTOUCH_OBJ:
                case CONTROLLER_OBJ:
                case PATCHCHANGE_OBJ:
                case CHANNELPRESSURE_OBJ:
                case PITCHBEND_OBJ:
                case DATA_LAST_OBJ: packed = itemPacker.PackMidiData (*item); break;
                default: break;
            }
            if (! packed)
                return false;
        }
    }
    m_player.resume[static_cast<size_t> (m_player.packTrack)] = -1;
    return true;
}

// The range and its loop first; with repeats played in plain playback, the
// jump items of the bar just packed and then of the bar about to be played.
int CScorePlayerWalk::GetNextBar (int barIndex)
{
    if (m_player.score == nullptr)
        return -1;
    const int numBars = m_player.score->GetNumBars();
    // The range goes before repeats: at or past its last bar the jump items aren't looked at. A
    // loop returns to the range's start or, where that is negative, to the measure of the score's
    // context.
    if (! m_player.rangeOff && barIndex >= m_player.range.endBar)
    {
        if (! m_player.loopPlayback)
            return -1;
        return m_player.range.startBar < 0 ? m_player.score->m_context.m_measure : m_player.range.startBar;
    }

    int candidate = barIndex + 1;
    // Repeats unfold while playing, and while a MIDI file is written.
    if (! m_player.score->m_settings.playRepeats || (gPlayState != 1 && gPlaybackMode != 1))
        return candidate < numBars ? candidate : -1;

    // The first round looks at the bar just packed, for repeats and the jumps to coda or fine.
    // Later rounds look only at the bar about to be played, since it may begin an ending that this
    // pass skips.
    int current = barIndex;
    bool firstPass = true;
    // A bound against endings that send playback round in circles: with 100 bars the search gives
    // up after 408 rounds and takes the last candidate.
    for (int guard = 0; guard < 4 * numBars + 8; ++guard)
    {
        CBar* bar = m_player.score->GetBar (current);
        if (bar == nullptr)
            return -1;
        int jump = -1;
        bool decided = false;
        for (int n = 0; ! decided; ++n)
        {
            CBarItem* item = bar->GetJump (n);
            if (item == nullptr)
                break;
            const int kind = item->GetRecordByte (JumperField::KIND);
            const int passes = item->GetRecordByte (JumperField::NUM_PASSES);
            const int count = item->GetRecordByte (JumperField::PASS_COUNT);
            const int target = item->GetRecordInt16 (JumperField::TARGET_BAR);
            // A jump that leads to a coda or to fine is taken the first time
            // it is met and arms that ending; met again while armed, it
            // disarms and playback goes on.
            const auto armAndJump = [&] (auto& armed) {
                if (armed == 0)
                {
                    armed = 1;
                    jump = target;
                    decided = true;
                }
                else
                    armed = 0;
            };
            if (firstPass)
            {
                switch (kind)
                {
                    case CBar::JUMP_END_REPEAT:
                        // With one pass set, the first time 0 < 1 holds, the count becomes 1 and
                        // playback jumps back; the second time 1 < 1 fails, so the count returns
                        // to 0 and playback goes on. The reset lets the repeat work again if the
                        // bar is reached once more, through a loop or another jump.
                        if (count < passes)
                        {
                            item->SetRecordByte (JumperField::PASS_COUNT, count + 1);
                            jump = target;
                            decided = true;
                        }
                        else
                            item->SetRecordByte (JumperField::PASS_COUNT, 0);
                        break;
                    case 3: case 5:
                        armAndJump (m_player.codaArmed);
                        break;
                    case 4: case 6:
                        armAndJump (m_player.fineArmed);
                        break;
                    case 7:
                        // The fine stops playback only when a jump has armed it; on the way there
                        // it is passed by. Disarming it leaves the state ready for another run.
                        if (m_player.fineArmed != 0)
                        {
                            m_player.fineArmed = 0;
                            return -1;
                        }
                        break;
                    case 2:
                        // The jump to the coda is likewise taken only while armed, and once.
                        if (m_player.codaArmed != 0)
                        {
                            m_player.codaArmed = 0;
                            jump = target;
                            decided = true;
                        }
                        break;
                    default:
                        break;
                }
                // An item that decided nothing gives way to the next jump item of the same bar, so
                // the first one that applies wins.
                continue;
            }
            if (kind != CBar::JUMP_ENDING_1 && kind != CBar::JUMP_ENDING_2)
                continue;
            // The bar about to be played begins an ending: its group says
            // which of its endings this pass plays.
            const int play = CEndingGroup::Covering (*m_player.score, current).Enter (*m_player.score, current);
            // When this pass plays another ending, playback moves to its bar. That bar is then
            // examined in the next round, and the search settles once Enter returns the bar
            // itself.
            if (play != current)
            {
                jump = play;
                decided = true;
            }
            // One ending item per bar is enough; others in the same bar would ask the same group
            // again.
            break;
        }

        if (decided)
        {
            // A target outside the score ends the run instead of handing Pack a bar that doesn't
            // exist.
            if (jump < 0 || jump >= numBars)
                return -1;
            current = jump;
            candidate = jump;
            // The bar jumped to isn't searched for repeats or coda signs now; those get their turn
            // when it has been packed itself. Only its endings matter at this point.
            firstPass = false;
            continue;
        }
        // The bar about to be played redirects nowhere, so it is the answer. Example: a repeat
        // ending in bar 3 with target 0 first gives 0, then bar 0 is examined, begins no ending
        // and is returned.
        if (! firstPass)
            return candidate;
        if (current + 1 >= numBars)
            return -1;
        current = current + 1;
        firstPass = false;
    }
    return candidate < numBars ? candidate : -1;
}

// Every bar up to the start (the whole score when walking only): the jump
// items counted as if played straight through, and the last controller-like
// items before the start point recorded (a later one of the same track,
// voice and controller replacing an earlier; expressions always added) and
// packed again so that their events are due at once.
void CScorePlayerWalk::Chase (bool walkOnly)
{
    if (m_player.score == nullptr)
        return;
    // Set for the whole method and cleared at its end, so that code called meanwhile can tell a
    // chase from normal packing.
    m_player.chasing = true;
    struct TChased
    {
        std::uint32_t key = 0;
        int bar = 0;
        int track = 0;
        CBarItem* item = nullptr;
    };
    std::vector<TChased> table;
    if (! walkOnly)
        table.reserve (4000);
    const auto record = [&] (std::uint32_t key, int bar, int track, CBarItem* item, bool append) {
        // The newer item takes the place of the old entry instead of going to the end, so the
        // replay order follows the first appearance of each key.
        if (! append)
            for (TChased& entry : table)
                if (entry.key == key && entry.item->m_type != TEMPO_OBJ)
                {
                    entry = { key, bar, track, item };
                    return;
                }
        // Past 4000 entries new keys are dropped, but known keys are still updated by the loop
        // above.
        if (table.size() < 4000)
            table.push_back ({ key, bar, track, item });
    };

    const int numBars = m_player.score->GetNumBars();
    const int lastBar = walkOnly ? numBars - 1 : std::min (m_player.playBar.load(), numBars - 1);
    // Repeats matter here only when playback will unfold them, so this is the playing half of the
    // condition in GetNextBar.
    const bool jumps = ! walkOnly && m_player.score->m_settings.playRepeats && gPlayState == 1;
    const int numTracks = std::min (m_player.score->GetNumTracks(), CScorePlayer::STATE_COUNT - 1);
    CBarItem* lastTempo = nullptr;
    int lastTempoBar = 0;
    // A start inside an ending plays on from the pass that ending is for.
    if (jumps)
        CEndingGroup::Covering (*m_player.score, lastBar).StartIn (*m_player.score, lastBar);
    for (int b = 0; b <= lastBar; ++b)
    {
        CBar* bar = m_player.score->GetBar (b);
        if (bar == nullptr)
            break;
        // The start bar's own jumps are left out, as they are still to come and GetNextBar deals
        // with them once that bar is packed.
        for (int n = 0; jumps && b < lastBar; ++n)
        {
            CBarItem* item = bar->GetJump (n);
            if (item == nullptr)
                break;
            const int kind = item->GetRecordByte (JumperField::KIND);
            const int target = item->GetRecordInt16 (JumperField::TARGET_BAR);
            if (kind == CBar::JUMP_END_REPEAT && target > m_player.playBar.load())
                item->SetRecordByte (JumperField::PASS_COUNT, 1);
            else if (kind == 3 || kind == 5)
                m_player.codaArmed = 1;
            else if (kind == 4 || kind == 6)
                m_player.fineArmed = 1;
        }
        if (walkOnly)
            continue;
        const bool startBar = b == lastBar;
        CBarItem* cursor = nullptr;
        while (bar->GetItems() != nullptr && bar->FindItemAt (cursor, TEMPO_OBJ))
        {
            // In the start bar only tempos before the start tick count. Muted ones are passed
            // over, so an earlier tempo stays in force.
            if (cursor->IsMuted() || (startBar && cursor->m_clock >= m_player.tickInBar.load()))
                continue;
            lastTempo = cursor;
            lastTempoBar = b;
        }
        for (int t = 0; t < numTracks; ++t)
        {
            if (! m_player.m_tracks[static_cast<size_t> (t)].packs)
                continue;
            CTrkBar* trkBar = m_player.score->GetTrkBar (t, b);
            CItemArray* items = trkBar != nullptr ? trkBar->GetItems() : nullptr;
            for (CBarItem* item = items != nullptr ? items->GetFirstRecord() : nullptr;
                 item != nullptr && item->m_type != EOB_OBJ; item = items->GetRecordAfter (item))
            {
                if (item->IsDeleted() || item->IsMuted())
                    continue;
                // The break leaves the rest of the track's items in this bar unread, so it relies
                // on their being in time order. An item's offset counts towards its time, and one
                // exactly on the start tick is no longer chased.
                if (startBar && item->m_clock + item->GetOffsetClock() >= m_player.tickInBar.load())
                    break;
                // The track sits from bit 24, the voice from bit 8 and the controller in the low
                // byte: track 2, voice 1 and controller 7 give 0x02000107. Bits 16 to 23 stay free
                // for the kind of a MIDI data item, added below.
                const auto key = [&] (int controller) {
                    return (static_cast<std::uint32_t> (t) << 24) | (static_cast<std::uint32_t> (item->GetVoice() & 7) << 8)
                         | static_cast<std::uint32_t> (controller & 0xFF);
                };
                if (item->m_type == DYNAMIC_OBJ)
                {
                    auto& dynamic = static_cast<CDynamic&> (*item);
                    // Dynamics and hairpins are chased only when they play through a controller;
                    // the other play types leave no controller value to restore.
                    if (dynamic.m_playType == CDynamic::PLAY_CONTROLLER)
                        record (key (dynamic.m_ctrl), b, t, item, false);
                }
                else if (item->m_type == HAIRPIN_OBJ)
                {
                    auto& hairpin = static_cast<CHairpin&> (*item);
                    if (hairpin.m_playType == CDynamic::PLAY_CONTROLLER)
                        record (key (hairpin.m_controller), b, t, item, false);
                }
                else if (item->m_type == EXPRESSION_OBJ)
                {
                    auto& expression = static_cast<CExpression&> (*item);
                    if (expression.GetExprKind() == CExpression::PLAYBACK_EVENT)
                        record (key (expression.m_playback.m_ctrlNum), b, t, item, true);
                }
                else if (item->m_type == PEDAL_OBJ)
                {
                    auto& pedal = static_cast<CPedal&> (*item);
                    // The field holds the controller number plus one, so that 0 can mean none set:
                    // 68 stands for controller 67, and 0 falls back to the sustain pedal.
                    const int controller = pedal.m_playback.m_ctrlNum[0] > 0 ? pedal.m_playback.m_ctrlNum[0] - 1
                                                                             : CPedal::SUSTAIN_CONTROLLER;
                    record (key (controller), b, t, item, false);
                }
                else if (item->m_type == SYMBOL_OBJ)
                {
                    auto& symbol = static_cast<CSymbol&> (*item);
                    if (symbol.m_playback.m_ctrlNum[0] > 0)
                        record (key (symbol.m_playback.m_ctrlNum[0] - 1), b, t, item, true);
                }
                else if (item->m_type == HARPPED_OBJ)
                {
                    auto& harp = static_cast<CHarpPed&> (*item);
                    // One entry is enough for the item, since its replay packs it as a whole. The
                    // first pedal with a controller set supplies the key, and an item with none
                    // set isn't recorded.
                    for (int i = 0; i < 7; ++i)
                        if (harp.m_ctrl[i] > 0)
                        {
                            record (key (harp.m_ctrl[i]), b, t, item, false);
                            break;
                        }
                }
                else if (item->m_type >= AFTERTOUCH_OBJ && item->m_type <= PITCHBEND_OBJ)
                {
                    // Key pressure by its key and controllers by their number; a
                    // program, channel pressure or bend by its kind alone, so
                    // that only the last of each is replayed. The kind keeps
                    // apart kinds whose first bytes are equal.
                    const int data1 = static_cast<CData&> (*item).GetData1();
                    const bool byByte = item->m_type == AFTERTOUCH_OBJ || item->m_type == CONTROLLER_OBJ;
                    record (key (byByte ? data1 : 0) | (static_cast<std::uint32_t> (static_cast<int> (item->m_type) - 169) << 16),
                            b, t, item, false);
                }
            }
        }
        if (startBar)
            break;
    }
    if (! walkOnly)
    {
        // The replay borrows the packer's own position to place the old items, so it has to be put
        // back before Pack goes on.
        const int savedBar = m_player.packBar, savedStart = m_player.packBarStart, savedTrack = m_player.packTrack;
        CScorePlayerItems itemPacker (m_player);
        const auto replay = [&] (int b, int t, CBarItem& item) {
            CBar* bar = m_player.score->GetBar (b);
            m_player.packBar = b;
            m_player.packTrack = t;
            // Places the old bar on the run's time scale: a bar at score time 960, with clockCount
            // at 2000 and tickInBar at 80, starts at -960. Its events lie before the start and
            // come due on the first tick.
            m_player.packBarStart = bar->m_scoreTime - m_player.clockCount.load() + m_player.tickInBar.load();
            switch (item.m_type)
            {
                case TEMPO_OBJ: itemPacker.PackTempo (item); break;
                case DYNAMIC_OBJ: itemPacker.PackDynamic (item); break;
                case HAIRPIN_OBJ: itemPacker.PackHairpin (item); break;
                case EXPRESSION_OBJ: itemPacker.PackExpression (item); break;
                case PEDAL_OBJ: itemPacker.PackPedal (item); break;
                case SYMBOL_OBJ: itemPacker.PackSymbol (item); break;
                case HARPPED_OBJ: itemPacker.PackHarpPedals (item); break;
                case AFTERTOUCH_OBJ:
                case CONTROLLER_OBJ:
                case PATCHCHANGE_OBJ:
                case CHANNELPRESSURE_OBJ:
                case PITCHBEND_OBJ: itemPacker.PackMidiData (item); break;
                default: break;
            }
        };
        // The tempo goes ahead of the controllers. It is a bar item and has no track of its own,
        // so it is packed under track 0.
        if (lastTempo != nullptr)
            replay (lastTempoBar, 0, *lastTempo);
        for (const TChased& entry : table)
            replay (entry.bar, entry.track, *entry.item);
        m_player.packBar = savedBar;
        m_player.packBarStart = savedStart;
        m_player.packTrack = savedTrack;
    }
    m_player.RewindEvents();
    m_player.chasing = false;
}

// The track's items of an earlier bar at a tick, with the bar's own resume
// place; packBar, packBarStart and the track's place come back afterwards.
bool CScorePlayerWalk::PackBarAgain (int barIndex, int atTick, int stage)
{
    // This runs while PackTrackBar is still walking another bar of the same track. That walk reads
    // these fields for each item, so all of them must be back in place on return, whether or not
    // the packing succeeded.
    const int savedBar = m_player.packBar, savedStart = m_player.packBarStart;
    const auto slot = static_cast<size_t> (m_player.packTrack);
    const int savedResume = m_player.resume[slot];
    const int savedLevel = m_player.resume[CScorePlayer::STATE_COUNT - 1];
    CScorePlayer::TRepeatResume& here = m_player.m_repeatResume[static_cast<size_t> (m_player.m_repeatDepth)];
    m_player.packBar = barIndex;
    m_player.packBarStart = atTick;
    // A kept place counts only for the stage that stored it: after a stop of stage 2 at position
    // 5, a call with stage 2 goes on at 5, while another stage begins at 0.
    m_player.resume[slot] = here.stage == stage ? here.position : 0;
    // Marks the bar's own items as done, so that replaying a bar for track 0 doesn't pack its
    // tempo and expression items again.
    m_player.resume[CScorePlayer::STATE_COUNT - 1] = -1;
    // A sign met in the replayed bar keeps its own place one level deeper.
    ++m_player.m_repeatDepth;
    const bool done = PackTrackBar();
    --m_player.m_repeatDepth;
    // Read before the slot gets back the outer bar's place, which would otherwise overwrite it.
    const int reached = m_player.resume[slot];
    m_player.packBar = savedBar;
    m_player.packBarStart = savedStart;
    m_player.resume[slot] = savedResume;
    m_player.resume[CScorePlayer::STATE_COUNT - 1] = savedLevel;
    // On success the entry is emptied, so the next replay at this depth starts afresh. On failure
    // it keeps the stage and the place for the caller's next try.
    here = done ? CScorePlayer::TRepeatResume {} : CScorePlayer::TRepeatResume { stage, reached };
    return done;
}
