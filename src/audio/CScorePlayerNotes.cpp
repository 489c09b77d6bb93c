#include "audio/CScorePlayerNotes.h"

#include "audio/CGraceTiming.h"
#include "audio/CScorePlayer.h"
#include "audio/CScorePlayerItems.h"
#include "items/CGlissando.h"
#include "items/CGuitarFrame.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "music/PitchSpelling.h"
#include "music/PitchTables.h"
#include "notation/CBeam.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/TNoteMark.h"

#include <algorithm>
#include <vector>

// The clocks between the heads of a roll of that many heads over a chord
// of that written length: a 32nd, less when the roll would take more than
// half the chord; 0 for a single head.
static int RollStep (int heads, int written)
{
    return heads > 1 ? std::min (60, written / 2 / (heads - 1)) : 0;
}

// The place of a head among the note's heads by pitch: 0 for the lowest,
// or for the highest when rolling down.
static int PitchRank (const CRawNote& note, int head, bool down)
{
    const int pitch = note.GetPart (head)->m_pitch;
    int rank = 0;
    for (int j = 0; j < note.m_numParts; ++j)
    {
        const int other = note.GetPart (j)->m_pitch;
        if (down ? other > pitch : other < pitch)
            ++rank;
        else if (other == pitch && j < head)
            ++rank;
    }
    return rank;
}

// A note's heads as timed note events: plainly, or as a tremolo or trill.
// Sub-note spacings below one tick and pitches outside 0-127 are refused
// (the note plays plainly; the head is not sent), so no mark can stop the
// packer or spoil a status byte.
bool CScorePlayerNotes::PackNote (CBarItem& item)
{
    auto& note = static_cast<CRawNote&> (item);
    if (note.IsMuted() || m_player.score == nullptr)
        return true;
    // A drum recording that replaces chosen sounds mutes only their heads
    // (below), on the armed track inside the range; other recordings mute
    // whole notes.
    const bool replacingDrums = ! m_player.drumPitches.empty() && m_player.IsRecordMuted (m_player.packBar, note.m_clock, note.GetStaff());
    if (m_player.drumPitches.empty() && m_player.IsReplacedByRecording (item))
        return true;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    CBar* bar = m_player.score->GetBar (m_player.packBar);
    if (bar == nullptr)
        return true;
    const int voice = std::clamp (note.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const int heads = note.m_numParts;
    if (heads <= 0)
        return true;
    const int style = m_player.score->m_settings.playStyle;
    const int start = note.m_clock + m_player.packBarStart;
    const int written = static_cast<int> (note.GetDuration());
    const int written90 = written * 9 / 10;
    const int barClocks = CScorePlayer::PlayedBarLength (*bar);

    int channel = CScorePlayer::ItemChannel (state, voice, note.GetStaff());
    bool staffChannels = true;
    int attackFrom = 0, attackTo = 0, durationPercent = 0, markValue = 0, markMode = 0, tremolo = 0;
    bool trill = false, trillPlayed = false, auxFirst = false;
    bool setKeySwitch = false, setControlSwitch = false, setProgramSwitch = false;
    int trillSpacing = 0, trillInterval = 0, accelSteps = 0;
    int ornament = 0, ornamentKind = 0, alteration = 99;
    bool ornamentSwap = false;
    // The note on the next staff that an arpeggio above reaches rolls with it.
    int rollOffset = 0;
    // An arpeggio whose record gives no attack range rolls by pitch, from
    // the lowest head up (or the highest down), a step between heads.
    bool arpeggio = false, attackSet = false, rollDown = false;
    int rollStep = 0, rollBase = 0;
    for (int i = 0; i < m_player.m_pendingRollCount; ++i)
    {
        const CScorePlayer::TPendingRoll& roll = m_player.m_pendingRolls[static_cast<size_t> (i)];
        if (roll.track == m_player.packTrack && roll.bar == m_player.packBar && roll.clock == note.m_clock && roll.voice == voice)
        {
            attackFrom = roll.from;
            attackTo = roll.to;
            rollStep = roll.step;
            rollBase = roll.base;
            rollDown = roll.down != 0;
            m_player.m_pendingRolls[static_cast<size_t> (i)] = m_player.m_pendingRolls[static_cast<size_t> (--m_player.m_pendingRollCount)];
            break;
        }
    }

    // The marks, and after them a pending bend's record as one more.
    const int numMarks = note.GetNumMarks();
    for (int m = 0; m <= numMarks; ++m)
    {
        const TNoteMark* mark = m < numMarks ? note.GetMark (m) : nullptr;
        if (m == numMarks ? ! m_player.bendPending : (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0))
            continue;
        const TPlayback& record = mark != nullptr ? mark->m_playback : state.nextMark[sv];
        if (record.m_channel > 0)
        {
            channel = (record.m_channel - 1) & 15;
            staffChannels = false;
        }
        if (mark != nullptr && mark->IsArpeggio())
        {
            arpeggio = true;
            rollDown = (mark->m_flags & (TNoteMark::ARROW_DOWN | TNoteMark::ARROW_UP)) == TNoteMark::ARROW_DOWN;
        }
        if ((record.m_flags & 0x01) != 0)
        {
            attackSet = true;
            attackFrom = record.m_attackFromValue;
            attackTo = record.m_attackToValue;
            if (mark != nullptr && mark->IsArpeggio() && (mark->m_flags & 0x30) == 0x10)
                std::swap (attackFrom, attackTo);
            if (start + attackFrom < 0)
            {
                attackTo -= attackFrom;
                attackFrom = 0;
            }
            else if (start + attackTo < 0)
            {
                attackFrom -= attackTo;
                attackTo = 0;
            }
        }
        // An arpeggio down to the next staff: this note's heads roll after
        // those of the note there, which takes the same attack range.
        if (mark != nullptr && mark->IsArpeggio() && mark->m_arpeggio.endStaff == 1)
        {
            CTrkBar* here = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
            CBarItem* cursor = &item;
            while (here != nullptr && here->GetNextNote (cursor, { -1, -1 }) && cursor->m_clock <= item.m_clock)
                if (cursor->m_clock == item.m_clock)
                {
                    const int below = static_cast<CRawNote&> (*cursor).m_numParts;
                    CScorePlayer::TPendingRoll roll { m_player.packTrack, m_player.packBar, item.m_clock, voice, attackFrom, attackTo };
                    if ((record.m_flags & 0x01) != 0)
                        rollOffset = below;
                    else
                    {
                        // Rolling up, the staff below begins; rolling down, this one.
                        rollStep = RollStep (heads + below, static_cast<int> (note.GetDuration()));
                        rollBase = rollDown ? 0 : below;
                        roll.step = rollStep;
                        roll.base = rollDown ? heads : 0;
                        roll.down = rollDown ? 1 : 0;
                    }
                    if (m_player.m_pendingRollCount < static_cast<int> (m_player.m_pendingRolls.size()))
                        m_player.m_pendingRolls[static_cast<size_t> (m_player.m_pendingRollCount++)] = roll;
                    break;
                }
        }
        if ((record.m_flags & TPlayback::DURATION_FLAG) != 0)
            durationPercent = record.m_durValue;
        if ((record.m_flags & TPlayback::VELOCITY_FLAG) != 0)
        {
            markValue = record.m_velValue;
            markMode = record.m_velocityType;
        }
        if ((record.m_flags & TPlayback::PAUSE_FLAG) != 0)
            m_player.AddPause (std::max (start + note.GetPart (0)->m_offsetTime, 0) + record.m_offsetClock[0], record.m_pauseValue);
        if (record.m_keySwitch[0] > 0 || record.m_ctrlNum[0] > 0 || record.m_prgSwitch[0] > 0)
        {
            const int headStart = std::max (start + note.GetPart (0)->m_offsetTime, 0);
            TSwitchRequest request;
            request.record = record;
            request.track = m_player.packTrack;
            request.port = state.port[sv];
            request.bus = state.bus[sv];
            request.channel = channel;
            request.voice = voice;
            request.ticks = { headStart + record.m_offsetClock[0], headStart + record.m_offsetClock[1] };
            const auto fill = [&] (TSwitchRecord& target, int on, int off) {
                if (target.IsActive() && target.voice == voice && target.port == request.port
                    && target.channel == channel && target.onValue == on)
                    return false;
                target = TSwitchRecord {};
                target.port = request.port;
                target.bus = request.bus;
                target.channel = static_cast<std::uint8_t> (channel);
                target.voice = static_cast<std::uint8_t> (voice);
                target.onValue = static_cast<std::uint8_t> (on);
                target.offValue = static_cast<std::uint8_t> (off);
                target.onVelocity = static_cast<std::uint8_t> (std::max (1, static_cast<int> (record.m_keySwitchVel[0])));
                target.offVelocity = static_cast<std::uint8_t> (std::max (1, static_cast<int> (record.m_keySwitchVel[1])));
                return true;
            };
            if (record.m_keySwitch[0] > 0)
            {
                const int pitch = record.m_keySwitch[0] - 1;
                int off;
                if (record.m_keySwitch[1] != 0)
                    off = record.m_keySwitch[1] - 1;
                else if (state.latchedKeySwitch[sv].IsActive())
                    off = state.latchedKeySwitch[sv].offValue;
                else if (state.switchOff[sv] != -1)
                    off = state.switchOff[sv];
                else
                    off = pitch - pitch % 12;
                setKeySwitch = true;
                if (! fill (state.noteKeySwitch[sv], record.m_keySwitch[0], off))
                    request.record.m_keySwitch[0] = 0;
            }
            if (record.m_ctrlNum[0] > 0)
            {
                setControlSwitch = true;
                const int off = state.latchedControlSwitch[sv].IsActive() ? state.latchedControlSwitch[sv].offValue
                                                                           : record.m_ctrlValue[1];
                if (! fill (state.noteControlSwitch[sv], record.m_ctrlNum[0] - 1, off))
                    request.record.m_ctrlNum[0] = 0;
                else
                    state.channelControlSwitch[static_cast<size_t> (channel)] = state.noteControlSwitch[sv];
            }
            if (record.m_prgSwitch[0] > 0)
            {
                setProgramSwitch = true;
                int off = state.patch[sv] == -1 ? 0 : (state.patch[sv] & 0xFF);
                if (state.latchedProgramSwitch[sv].IsActive())
                    off = state.latchedProgramSwitch[sv].offValue;
                else if (record.m_prgSwitch[1] == 1)
                    off = 0;
                if (! fill (state.noteProgramSwitch[sv], record.m_prgSwitch[0], off))
                    request.record.m_prgSwitch[0] = 0;
                else
                {
                    state.noteProgramSwitch[sv].aux = record.m_bankIndex[0];
                    state.channelProgramSwitch[static_cast<size_t> (channel)] = state.noteProgramSwitch[sv];
                }
            }
            CScorePlayerItems (m_player).AddSwitchEvents (request, 1, false);
        }
        if (mark != nullptr && mark->m_code >= 3 && mark->m_code <= 6 && heads == 1
            && (mark->m_flags & TNoteMark::ARROW_UP) == 0)
        {
            ornament = mark->m_code;
            ornamentKind = mark->GetPlayType();
            ornamentSwap = (mark->m_flags & TNoteMark::PLAY_LOWER) != 0;
        }
        if (mark != nullptr && mark->m_code >= 13 && mark->m_code <= 15)
            alteration = mark->m_code == 13 ? -1 : (mark->m_code == 14 ? 1 : 0);
        if (record.m_tremolo != 0)
            tremolo = record.m_tremolo;
        else if (mark != nullptr && mark->IsTrill() && mark->m_code <= TNoteMark::CODE_MINOR_TRILL)
        {
            trill = true;
            if ((mark->m_trill.style >> 4) != 0)
            {
                trillPlayed = true;
                trillSpacing = mark->m_trill.clocks;
                auxFirst = mark->m_trill.auxFirst != 0;
                trillInterval = mark->m_trill.interval;
                accelSteps = (mark->m_trill.style & 15) != 0 ? (mark->m_trill.style & 15) + 2 : 0;
            }
        }
    }
    m_player.bendPending = false;
    if (arpeggio && ! attackSet && rollStep == 0)
        rollStep = RollStep (heads, static_cast<int> (note.GetDuration()));

    // Ties: a head tied on to a note that plays lasts to the chain's end
    // (written lengths in play style 2); a head tied from a note that plays
    // is that note's sound and adds nothing.
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    std::array<int, 32> tiedEnd {};
    std::array<bool, 32> tiedFromPlaying {};
    int tiedLength = 0;
    const int numHeads = std::min (heads, 32);
    for (int j = 0; trkBar != nullptr && j < numHeads; ++j)
    {
        const THeadPart& head = *note.GetPart (j);
        CTrkBarSearch search (*trkBar);
        int h = j;
        if ((head.m_links & THeadPart::TIE_OUT) != 0)
            if (CBarItem* next = search.FindNextTiedNote (item, h); next != nullptr && ! next->IsMuted())
            {
                tiedEnd[static_cast<size_t> (j)] = CTrkBarSearch (*trkBar).GetTiedEndClock (item, j, style != 2);
                tiedLength = std::max (tiedLength, tiedEnd[static_cast<size_t> (j)]);
            }
        h = j;
        if ((head.m_links & THeadPart::TIE_IN) != 0)
        {
            CBarItem* previous = CTrkBarSearch (*trkBar).FindPrevTiedNote (item, h);
            tiedFromPlaying[static_cast<size_t> (j)] = previous == nullptr || ! previous->IsMuted();
        }
    }
    gFoundTrkBar = nullptr;

    // A range of an expression, slur or mark that holds at a place of the
    // note's staff (a range made on one staff of a piano track leaves the
    // other staff's notes alone).
    const auto holds = [&note] (const TPlayRamp& ramp, int barIndex, int position) {
        const std::int64_t at = static_cast<std::int64_t> (barIndex) * 1024 + position;
        return ramp.startBar != -1 && ramp.staff == note.GetStaff()
            && at >= static_cast<std::int64_t> (ramp.startBar) * 1024 + ramp.startSlot
            && at <= static_cast<std::int64_t> (ramp.endBar) * 1024 + ramp.endSlot;
    };
    int legatoPercent = 0;
    if (item.m_type == NOTE_OBJ)
    {
        if (durationPercent == 0 && holds (state.durationPercent[sv], m_player.packBar, note.m_clock))
            durationPercent = state.durationPercent[sv].values[0];
        if (holds (state.legato[sv], m_player.packBar, note.m_slot))
            legatoPercent = state.legato[sv].values[0];
    }

    // Switches of earlier notes go back 15 ticks before this one.
    int averageStart = 0, averageLength = 0;
    for (int j = 0; j < note.m_numParts; ++j)
    {
        averageStart += note.GetPart (j)->m_offsetTime;
        averageLength += note.GetPart (j)->m_clocks;
    }
    averageStart = note.m_clock + averageStart / std::max (1, static_cast<int> (note.m_numParts)) + m_player.packBarStart - 15;
    averageLength /= std::max (1, static_cast<int> (note.m_numParts));
    const int backTick = tremolo != 0 ? averageStart + averageLength : std::max (averageStart, 0);
    // An event on the output and channel of the switch it takes back.
    const auto switchBack = [&] (const TSwitchRecord& record, int tick, int kind) {
        TPlayEvent* event = m_player.AddItemEvent (tick);
        if (event != nullptr)
        {
            event->kind = static_cast<std::uint8_t> (kind);
            event->track = static_cast<std::uint8_t> (m_player.packTrack);
            event->voice = static_cast<std::uint8_t> (voice);
            event->port = record.port;
            event->bus = record.bus;
            event->channel = record.channel;
        }
        return event;
    };
    TSwitchRecord& keyBack = state.noteKeySwitch[sv];
    if (keyBack.IsActive() && (! setKeySwitch || tremolo != 0))
    {
        for (int k = 0; k < 2; ++k)
            if (TPlayEvent* event = switchBack (keyBack, backTick + k, TPlayEvent::SWITCH_NOTE))
            {
                event->d1 = keyBack.offValue;
                event->d2 = k == 0 ? keyBack.offVelocity : 0;
                event->value = backTick + k + 10;
            }
        state.channelKeySwitch[keyBack.channel & 15].onValue = 0;
        keyBack.onValue = 0;
    }
    TSwitchRecord& programBack = state.noteProgramSwitch[sv];
    if (programBack.IsActive() && (! setProgramSwitch || tremolo != 0))
    {
        if (TPlayEvent* event = switchBack (programBack, backTick, TPlayEvent::SHORT_MESSAGE))
        {
            event->d1 = 0xC0;
            event->d2 = programBack.offValue;
        }
        state.channelProgramSwitch[programBack.channel & 15].onValue = 0;
        programBack.onValue = 0;
    }
    TSwitchRecord& controlBack = state.noteControlSwitch[sv];
    if (controlBack.IsActive() && (! setControlSwitch || tremolo != 0))
    {
        const int controlTick = tremolo == 0 && tiedLength > 0 ? std::max (averageStart + tiedLength, 0) : backTick;
        if (TPlayEvent* event = switchBack (controlBack, controlTick, TPlayEvent::SHORT_MESSAGE))
        {
            event->d1 = 0xB0;
            event->d2 = controlBack.onValue;
            event->d3 = controlBack.offValue;
        }
        state.channelControlSwitch[controlBack.channel & 15].onValue = 0;
        controlBack.onValue = 0;
    }

    const auto pitchOf = [&] (int headPitch, int staff) {
        const TPlayRamp& ottava = state.ottava[static_cast<size_t> (std::clamp (staff, 0, 7))];
        const std::int64_t at = static_cast<std::int64_t> (m_player.packBar) * 1024 + note.m_slot;
        const bool inside = ottava.startBar != -1 && at >= static_cast<std::int64_t> (ottava.startBar) * 1024 + ottava.startSlot
                         && at <= static_cast<std::int64_t> (ottava.endBar) * 1024 + ottava.endSlot;
        const int shift = inside ? ottava.values[0] : 0;
        return shift + headPitch + state.pitchOffset[sv] + state.exprPitch[sv];
    };
    const auto headChannel = [&] (const THeadPart& head) {
        int c = channel;
        const int staff = head.m_slide >> THeadPart::STAFF_SHIFT;
        if (staffChannels && state.channelByStaff[static_cast<size_t> (staff)] > 0)
            c = state.channelByStaff[static_cast<size_t> (staff)] - 1;
        if (head.m_channel > 0)
            c = head.m_channel - 1;
        return c & 15;
    };
    const auto addNote = [&] (int tick, int end, int pitch, int velocity, int offVelocity, int ch) {
        if (pitch < 0 || pitch > 127)
            return;
        if (TPlayEvent* event = m_player.AddItemEvent (tick))
        {
            event->kind = TPlayEvent::NOTE;
            event->track = static_cast<std::uint8_t> (m_player.packTrack);
            event->voice = static_cast<std::uint8_t> (voice);
            event->port = state.port[sv];
            event->bus = state.bus[sv];
            event->channel = static_cast<std::uint8_t> (ch);
            event->d1 = static_cast<std::uint8_t> (pitch);
            event->d2 = static_cast<std::uint8_t> (std::clamp (velocity, 1, 127));
            event->d3 = static_cast<std::uint8_t> (offVelocity > 0 ? std::min (offVelocity, 127) : 64);
            event->value = end;
        }
    };
    const auto slotOf = [&] (int tick) { return ((tick - m_player.packBarStart) * 1024 + barClocks / 2 - 1) / std::max (barClocks, 1); };

    // Ornaments: a pattern of the main note and the steps above and below
    // it in the key, over the note's length.
    if (ornament != 0 && item.m_type == NOTE_OBJ && trkBar != nullptr)
    {
        struct TPattern
        {
            int count, divisions;
            int pitch[5];    // 0 main, 1 upper, 2 lower
            int length[5];
        };
        static constexpr TPattern kMordent = { 3, 8, { 0, 1, 0 }, { 1, 1, 6 } };
        static constexpr TPattern kLongMordent = { 5, 8, { 0, 1, 0, 1, 0 }, { 1, 1, 1, 1, 4 } };
        static constexpr TPattern kTurns[4] = {
            { 4, 4, { 1, 0, 2, 0 }, { 1, 1, 1, 1 } },
            { 5, 8, { 0, 1, 0, 2, 0 }, { 4, 1, 1, 1, 1 } },
            { 4, 6, { 0, 1, 0, 2 }, { 3, 1, 1, 1 } },
            { 4, 8, { 1, 0, 2, 0 }, { 1, 1, 1, 5 } },
        };
        const TPattern& pattern = ornament == 6 ? kTurns[ornamentKind & 3] : (ornamentKind == 0 ? kMordent : kLongMordent);
        const THeadPart& head = *note.GetPart (0);
        int clef = 0, key = 0;
        CTrkBarKeys (*trkBar).GetClefAndKey (note.m_slot, head.GetStaff(), clef, key, nullptr);
        int upper = alteration == 99 ? ScalePosToPitch (head.m_sPos + 1, clef, key)
                                     : HeadPitch (head.m_sPos + 1, ACC_NATURAL, clef, key) + alteration;
        int lower = ScalePosToPitch (head.m_sPos - 1, clef, key);
        if (ornamentSwap)
            std::swap (upper, lower);
        const int pitches[3] = { head.m_pitch, upper, lower };
        const bool mainFirst = ornament != 6;
        const int length = tiedLength > 0 ? tiedLength : (! mainFirst && style != 2 ? static_cast<int> (head.m_clocks) : written90);
        if (m_player.GetEventCount() + pattern.count > 9999 - CScorePlayer::MARKER_RESERVE)
            return false;
        const int velocity = CScorePlayer::NoteVelocity (state, m_player.packBar, note.m_slot, voice, note.m_clock,
                                                         head.m_onVelocity, markMode, markValue);
        int t = start + head.m_offsetTime;
        for (int k = 0; k < pattern.count; ++k)
        {
            const int part = length * pattern.length[k] / pattern.divisions;
            addNote (t, t + part - 1, pitchOf (pitches[pattern.pitch[k]], head.GetStaff()), velocity, head.m_offVelocity,
                     headChannel (head));
            t += part;
        }
        return true;
    }

    // Tremolo and trill: sub-notes at a fixed spacing.
    int longest = 0;
    for (int j = 0; j < heads; ++j)
        longest = std::max (longest, static_cast<int> (note.GetPart (j)->m_clocks));
    const int untied = style == 2 ? written90 : longest;
    int total = std::max (untied, tiedLength);
    int spacing = 0, count = 0x7fffffff;
    if (tremolo >= 1)
    {
        const int e = 480 >> std::min (tremolo, 5);
        count = total / e;
        if (untied % e != 0)
        {
            count = total / e + 1;
            total = std::max (total, count * e);
        }
        spacing = e - 1;
    }
    else if (tremolo < 0)
    {
        const int e = untied / -tremolo;
        count = e > 0 ? total / e : 0;
        spacing = e - 1;
    }
    else if (trillPlayed)
        spacing = trillSpacing;
    // A two-note tremolo: the beam's strokes set the spacing, and the note
    // alternates with the next like note (which the beaming muted). A beam
    // without strokes, or with a count that leaves no tick, plays plainly.
    const CRawNote* partner = nullptr;
    if (tremolo == 0 && ! trillPlayed && note.HasTremoloBeam() && trkBar != nullptr)
    {
        gFoundTrkBar = nullptr;
        const CBarItem* beam = CTrkBarSearch (*trkBar).FindBeam (item);
        const int beamBar = gFoundTrkBar != nullptr ? gFoundTrkBar->GetResolvedBarIndex() : m_player.packBar;
        const int strokes = beam != nullptr ? static_cast<const CBeam&> (*beam).m_tremoloNotes : 0;
        int measure = m_player.packBar;
        const CBarItem* next = strokes >= 1 && strokes < 9 ? CTrkBarSearch (*trkBar).FindNextLikeItem (item, measure) : nullptr;
        gFoundTrkBar = nullptr;
        // Only the other note of the same beam is a partner: the last note of
        // a pair would otherwise alternate with whatever follows it.
        if (next != nullptr && (next->m_type == NOTE_OBJ || next->m_type == RAWNOTE_OBJ)
            && static_cast<const CBeam&> (*beam).IsMember (*next, measure - beamBar))
        {
            partner = static_cast<const CRawNote*> (next);
            spacing = 480 >> strokes;
        }
    }
    if ((tremolo != 0 || trillPlayed || partner != nullptr) && spacing >= 1)
    {
        if (m_player.GetEventCount() + static_cast<std::int64_t> (heads) * total / spacing > 9999 - CScorePlayer::MARKER_RESERVE)
            return false;
        for (int j = 0; j < heads; ++j)
        {
            const THeadPart& head = *note.GetPart (j);
            if (heads > 1 && (head.m_flags & 0x01) != 0)
                continue;
            int t = start + head.m_offsetTime;
            int left = total;
            int extra = accelSteps > 0 ? spacing / accelSteps : 0;
            int velocity = head.m_onVelocity;
            const int mainPitch = pitchOf (head.m_pitch, head.m_slide >> THeadPart::STAFF_SHIFT);
            // A trill's alternate: the half or whole step it asks for, else
            // the step above in the key.
            int alternatePitch = mainPitch + trillInterval;
            if (trillPlayed && trillInterval == 0)
            {
                int clef = 0, key = 0;
                if (trkBar != nullptr)
                    CTrkBarKeys (*trkBar).GetClefAndKey (note.m_slot, head.GetStaff(), clef, key, nullptr);
                alternatePitch = pitchOf (ScalePosToPitch (head.m_sPos + 1, clef, key), head.GetStaff());
            }
            for (int n = 0; left - spacing > 0 && n < count; ++n)
            {
                int pitch = mainPitch;
                if (trillPlayed && ((n % 2 == 0) != auxFirst))
                    pitch = alternatePitch;
                else if (partner != nullptr && n % 2 == 1)
                {
                    const THeadPart& other = *partner->GetPart (std::min (j, partner->m_numParts - 1));
                    pitch = pitchOf (other.m_pitch, other.GetStaff());
                }
                velocity = CScorePlayer::NoteVelocity (state, m_player.packBar, slotOf (t), voice, t - m_player.packBarStart,
                                                       velocity, markMode, markValue);
                addNote (t, t + spacing + extra - 8, pitch, velocity, head.m_offVelocity, headChannel (head));
                t += spacing + extra;
                left -= spacing + extra;
                extra = std::max (extra - accelSteps, 0);
            }
        }
        return true;
    }

    // Plain notes. A head that a glissando or a slide starts from is the
    // first note of the run, which the glissando or slide plays.
    std::array<bool, 32> playedByRun {};
    for (int j = 0; j < numHeads; ++j)
    {
        const THeadPart& head = *note.GetPart (j);
        if ((head.m_links & THeadPart::GLISS_OUT) != 0 || (head.m_slide & THeadPart::SLIDE_OUT) != 0)
            playedByRun[static_cast<size_t> (j)] = RunPlaysHead (note, j);
    }
    if (m_player.GetEventCount() + heads > 9999 - CScorePlayer::MARKER_RESERVE)
        return false;
    const TMeter& meter = bar->m_meter;
    int swingShift = 0;
    if (style == 1 && ! note.IsGrace() && note.GetValueIndex() == 4 && note.m_tupletTop == 0 && note.GetNumDots() == 0
        && (meter.m_botNum == 4 || meter.IsCutTime()))
    {
        const int beat = meter.IsCutTime() ? 480 : std::max (1, static_cast<int> (meter.m_beatClocks));
        const int position = note.m_clock % beat;
        if (position != 0)
            swingShift = 302 - position;
    }
    const bool stemUp = (note.m_stem & CRawNote::STEM_UP) != 0;
    const int nominal = bar->m_meter.m_barClocks;
    const int pickupGap = bar->IsPickup() && bar->m_actualLength < nominal ? nominal - bar->m_actualLength : 0;
    // Grace notes sound on the beat of their main note, which follows them;
    // graces before the first note of a pickup keep their time before the bar.
    CGraceTiming::TPlace grace;
    int graceDelay = 0;
    if (trkBar != nullptr)
    {
        if (note.IsGrace())
            grace = CGraceTiming (*trkBar).ForGrace (note);
        else
            graceDelay = CGraceTiming (*trkBar).DelayOfMain (note);
        if (pickupGap > 0 && (grace.found ? grace.mainClock : note.m_clock) == pickupGap)
        {
            grace.found = false;
            graceDelay = 0;
        }
    }
    for (int j = 0; j < heads; ++j)
    {
        const THeadPart& head = *note.GetPart (j);
        const auto& drums = m_player.drumPitches;
        if (replacingDrums && std::find (drums.begin(), drums.end(), head.m_pitch) != drums.end())
            continue;
        if (item.m_type == NOTE_OBJ && j < numHeads && tiedFromPlaying[static_cast<size_t> (j)] && ! trill
            && ! (m_player.packBar == m_player.runStartBar && note.m_clock == 0))
            continue;
        if (j < numHeads && playedByRun[static_cast<size_t> (j)])
            continue;
        const bool recorded = style == 0 || (head.m_flags & 0x01) != 0;
        int t = recorded ? start + head.m_offsetTime : start + swingShift;
        // A grace before the first note of a pickup bar sounds its offset
        // before the bar's start.
        if (pickupGap > 0 && note.IsGrace() && note.m_clock == pickupGap && head.m_offsetTime < 0)
            t = m_player.packBarStart + head.m_offsetTime;
        if (grace.found)
            t = m_player.packBarStart + grace.mainClock + grace.delay;
        if (heads == 1)
            t += attackFrom;
        else if (attackFrom != 0 || attackTo != 0)
        {
            const int spread = stemUp ? attackTo - attackFrom : attackFrom - attackTo;
            // Shares over the heads of both staves, so that a roll that
            // starts on the staff below still ends within its range.
            const int rolled = heads + rollOffset;
            t += attackFrom + (spread * (rollOffset + j + 1) + rolled / 2 - 1) / rolled;
        }
        // The end comes before the graces' delay and a default roll: the
        // main note and every head of a rolled chord end together.
        const int endFrom = recorded ? t : start;
        t += graceDelay;
        if (rollStep > 0)
            t += (rollBase + PitchRank (note, j, rollDown)) * rollStep;
        int velocity = CScorePlayer::NoteVelocity (state, m_player.packBar, note.m_slot, voice, t - m_player.packBarStart,
                                                   head.m_onVelocity, markMode, markValue);
        velocity = CScorePlayer::ApplyMarkValue (velocity, markMode, markValue);
        const int tied = j < numHeads ? tiedEnd[static_cast<size_t> (j)] : 0;
        int length;
        if (durationPercent >= 1)
            length = (durationPercent * (style == 2 ? written90 : static_cast<int> (head.m_clocks)) + 49) / 100;
        else if (legatoPercent >= 1 && tied == 0 && trkBar != nullptr)
        {
            const int toNext = CTrkBarSearch (*trkBar).GetTimeToNextHead (item, j);
            length = toNext > 0 ? std::max ((legatoPercent * toNext + 49) / 100, static_cast<int> (head.m_clocks))
                                : head.m_clocks;
        }
        else
            length = style == 2 ? written90 : head.m_clocks;
        if (tied > 0 && ! trill)
            length = tied;
        int end = std::max (length, 1) + endFrom;
        // A grace lasts its share; a main note after its graces keeps its end.
        if (grace.found)
            end = t + std::max (grace.length - 1, 1);
        end = std::max (end, t + 1);
        addNote (t, end, pitchOf (head.m_pitch, head.m_slide >> THeadPart::STAFF_SHIFT), velocity, head.m_offVelocity,
                 headChannel (head));
    }
    return true;
}

// The first note of a voice on a staff at or after a slot of a bar, looked
// for up to two bars further on; its head at the staff position, else its
// first head.
static CRawNote* FindGlissandoEnd (CScore& score, int track, int barIndex, int slot, int voice, int staff, int sPos,
                                   int& foundBar, int& head)
{
    for (int b = barIndex; b <= barIndex + 2 && b < score.GetNumBars(); ++b)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        CBarItem* cursor = nullptr;
        while (trkBar->GetNextNoteOrRaw (cursor, { -1, voice }))
        {
            if (b == barIndex && cursor->m_slot < slot)
                continue;
            auto& note = static_cast<CRawNote&> (*cursor);
            head = -1;
            for (int j = 0; j < note.m_numParts; ++j)
                if (note.GetPart (j)->GetStaff() == staff && (head == -1 || note.GetPart (j)->m_sPos == sPos))
                    head = j;
            if (head == -1)
                continue;
            foundBar = b;
            return &note;
        }
    }
    return nullptr;
}

// The run of a glissando or a slide: from its start note toward its end
// note, every semitone (chromatic, and always for a slide), the harp's
// strings, or the steps of the key (in C for white keys). One that ends
// where its end note is written leaves that note to play itself; one that
// ends before it runs through the note's length and includes its pitch.
// False when either note is missing; a run that holds no note has a count
// of 0.
bool CScorePlayerNotes::PlanGlissando (CBarItem& item, TRun& plan)
{
    auto& glissando = static_cast<CTieType&> (item);
    const int scale = item.m_type == GLISSANDO_OBJ ? static_cast<CGlissando&> (item).m_scaleType : 1;
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    if (trkBar == nullptr || item.IsMuted())
        return false;
    int startHead = 0;
    CBarItem* startItem = CTrkBarSearch (*trkBar).FindTiedHead (item, startHead, true);
    if (startItem == nullptr || (startItem->m_type != NOTE_OBJ && startItem->m_type != RAWNOTE_OBJ))
        return false;
    const auto& startNote = static_cast<const CRawNote&> (*startItem);
    const int startBar = gFoundTrkBar != nullptr ? gFoundTrkBar->GetResolvedBarIndex() : m_player.packBar;
    const int endIndex = m_player.packBar + std::max (0, static_cast<int> (glissando.m_endBar));
    int endBar = endIndex, endHead = 0;
    CRawNote* endNote = FindGlissandoEnd (*m_player.score, m_player.packTrack, endIndex, glissando.m_endSlot, item.GetVoice(),
                                          glissando.GetEndStaffBits(), glissando.m_endSPos, endBar, endHead);
    if (endNote == nullptr || startBar > m_player.packBar)
        return false;

    int startTick = m_player.packBarStart + startNote.m_clock;
    for (int b = startBar; b < m_player.packBar; ++b)
        startTick -= CScorePlayer::PlayedBarLength (*m_player.score->GetBar (b));
    int endTick = m_player.packBarStart + endNote->m_clock;
    for (int b = m_player.packBar; b < endBar; ++b)
        endTick += CScorePlayer::PlayedBarLength (*m_player.score->GetBar (b));
    const bool exact = endBar == endIndex && endNote->m_slot == glissando.m_endSlot;

    std::array<bool, 12> inScale {};
    if (scale == 1)
        inScale.fill (true);
    else if (scale == 3)
    {
        const TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
        for (std::uint8_t pc : state.harpStrings)
            inScale[pc % 12] = true;
    }
    else
    {
        int clef = 0, key = 0;
        CTrkBarKeys (*trkBar).GetClefAndKey (item.m_slot, glissando.GetStartStaffBits(), clef, key, nullptr);
        if (scale == 2)
            key = 0;
        for (int step = 0; step < 7; ++step)
            inScale[static_cast<size_t> (ScalePosToPitch (step, clef, key) % 12)] = true;
    }
    plan.startNote = &startNote;
    plan.startHead = startHead;
    plan.voice = item.GetVoice();
    plan.staff = item.GetStaff();
    FillRun (plan, startTick, endTick - startTick + (exact ? 0 : static_cast<int> (endNote->GetDuration())),
             endNote->GetPart (endHead)->m_pitch, ! exact, inScale);
    return true;
}

// The run's pitches from the start head's toward the end pitch (that one
// too when asked) that lie in the scale, over that many clocks.
void CScorePlayerNotes::FillRun (TRun& plan, int startTick, int length, int endPitch, bool withEnd,
                                 const std::array<bool, 12>& inScale)
{
    const int from = plan.startNote->GetPart (plan.startHead)->m_pitch;
    const int direction = from < endPitch ? 1 : -1;
    const int steps = (endPitch - from) * direction - (withEnd ? 0 : 1);
    plan.startTick = startTick;
    plan.length = length;
    plan.count = 0;
    for (int i = 0; i <= steps; ++i)
    {
        const int p = from + i * direction;
        if (inScale[static_cast<size_t> (p % 12)])
            plan.pitches[static_cast<size_t> (plan.count++)] = p;
    }
}

// Whether the head starts a glissando or slide whose run sounds the head's
// own pitch first: the run plays it, so the note does not strike it again
// under the run.
bool CScorePlayerNotes::RunPlaysHead (CRawNote& note, int head)
{
    const THeadPart* part = note.GetPart (head);
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    if (part == nullptr || trkBar == nullptr)
        return false;
    CBarItem* run = nullptr;
    if ((part->m_links & THeadPart::GLISS_OUT) != 0)
        run = CTrkBarSearch (*trkBar).FindGlissandoFrom (note, head);
    if (run == nullptr && (part->m_slide & THeadPart::SLIDE_OUT) != 0)
    {
        run = CTrkBarSearch (*trkBar).FindBendFrom (note, head);
        if (run != nullptr && ! CTieType::IsSlideBend (*run))
            run = nullptr;
    }
    gFoundTrkBar = nullptr;
    TRun plan;
    const bool planned = run != nullptr && PlanGlissando (*run, plan) && plan.startNote == &note && plan.startHead == head;
    gFoundTrkBar = nullptr;
    return planned && plan.count >= 1 && plan.pitches[0] == part->m_pitch;
}

// A glissando's or slide's run, each note an equal share of the run's time.
bool CScorePlayerNotes::PackGlissando (CBarItem& item)
{
    TRun plan;
    const bool planned = PlanGlissando (item, plan);
    gFoundTrkBar = nullptr;
    return ! planned || PackRun (plan);
}

// Note k of n at the run's start plus k n-ths of its time, lasting that
// share, on the voice's channel or the start head's own, at the start
// head's velocity or the voice's dynamic and hairpin there.
bool CScorePlayerNotes::PackRun (const TRun& plan)
{
    const int count = plan.count;
    const int run = plan.length;
    if (count == 0 || run <= 0)
        return true;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (plan.voice, 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const THeadPart& head = *plan.startNote->GetPart (plan.startHead);
    const int channel = head.m_channel > 0 ? (head.m_channel - 1) & 15 : CScorePlayer::ItemChannel (state, voice, plan.staff);
    const TPlayRamp& ottava = state.ottava[static_cast<size_t> (std::clamp (plan.staff, 0, 7))];
    const int barClocks = CScorePlayer::PlayedBarLength (*m_player.score->GetBar (m_player.packBar));
    for (int k = 0; k < count; ++k)
    {
        const int tick = plan.startTick + (count / 2 - 1 + k * run) / count;
        const int slot = std::clamp (((tick - m_player.packBarStart) * 1024 + barClocks / 2 - 1) / std::max (barClocks, 1), 0, 1023);
        const std::int64_t at = static_cast<std::int64_t> (m_player.packBar) * 1024 + slot;
        const bool octave = ottava.startBar != -1 && at >= static_cast<std::int64_t> (ottava.startBar) * 1024 + ottava.startSlot
                         && at <= static_cast<std::int64_t> (ottava.endBar) * 1024 + ottava.endSlot;
        const int pitch = plan.pitches[static_cast<size_t> (k)] + (octave ? ottava.values[0] : 0) + state.pitchOffset[sv]
                        + state.exprPitch[sv];
        if (pitch < 0 || pitch > 127)
            continue;
        int velocity = head.m_onVelocity;
        const TPlayRamp& dynamic = state.dynamic[sv];
        const auto reached = [&] (const TPlayRamp& ramp) {
            return ramp.startBar != -1 && (ramp.voice == voice || ramp.voice == -1)
                && at >= static_cast<std::int64_t> (ramp.startBar) * 1024 + ramp.startSlot;
        };
        if (reached (dynamic))
            if (const int level = CScorePlayer::DynamicLevel (dynamic, m_player.packBar, slot); level >= 0)
                velocity = level;
        const bool accentNote = dynamic.mode == CScorePlayer::ACCENT_LEVEL && dynamic.startBar == m_player.packBar
                             && dynamic.startSlot == slot;
        if (! accentNote && reached (state.hairpin[sv]))
            velocity = CScorePlayer::RampValue (state.hairpin[sv], m_player.packBar, slot);
        TPlayEvent* event = m_player.AddVoiceEvent (tick, TPlayEvent::NOTE, voice, channel);
        if (event == nullptr)
            return false;
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (velocity, 1, 127));
        event->d3 = static_cast<std::uint8_t> (head.m_offVelocity > 0 ? std::min<int> (head.m_offVelocity, 127) : 64);
        event->value = tick + std::max (run / count - 1, 1);
    }
    return true;
}

// The frame's chord strummed over its roll: string k of n at the roll's
// start plus its share of the roll, held for the frame's duration.
bool CScorePlayerNotes::PackGuitarFrame (CBarItem& item)
{
    auto& frame = static_cast<CGuitarFrame&> (item);
    if (m_player.IsRecordMuted (m_player.packBar, item.m_clock, item.GetStaff()))
        return true;
    const std::vector<int> chord = frame.GetChordPitches();
    const int n = static_cast<int> (chord.size());
    if (n == 0)
        return true;
    if (! m_player.HasRoom (n + CScorePlayer::MARKER_RESERVE))
        return false;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const int channel = CScorePlayer::ItemChannel (state, voice, item.GetStaff());
    const int base = m_player.packBarStart + item.m_clock + item.GetOffsetClock() + frame.m_rollStartClock;
    const int roll = frame.m_rollEndClock - frame.m_rollStartClock;
    for (int k = 0; k < n; ++k)
    {
        const int pitch = state.exprPitch[sv] + chord[static_cast<size_t> (k)] - (state.pitchOffset[sv] == 0 ? 12 : 0);
        if (pitch < 0 || pitch > 127)
            continue;
        const int tick = base + (n / 2 - 1 + k * roll) / n;
        TPlayEvent* event = m_player.AddVoiceEvent (tick, TPlayEvent::NOTE, voice, channel);
        if (event == nullptr)
            return false;
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (frame.m_velocity), 1, 127));
        event->d3 = 80;
        event->value = tick + std::max (static_cast<int> (frame.m_duration), 1);
    }
    return true;
}
