#include "audio/CScorePlayerItems.h"

#include "audio/CMidi.h"
#include "audio/CMidiFileWriter.h"
#include "audio/CScorePlayerWalk.h"
#include "items/CBend.h"
#include "items/CData.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CGraphic.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/CLyric.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CSlur.h"
#include "items/CSymbol.h"
#include "model/items/CBarItem.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/ItemFieldOffsets.h"
#include "model/items/ItemTypes.h"
#include "model/items/TPlaybackRequest.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "notation/CKeySig.h"
#include "notation/CRawNote.h"
#include "notation/TNoteMark.h"

#include <algorithm>
#include <string_view>

// sf, sfz, fz, sffz, rf and rfz: a stress on one note, after which the
// music goes on at the level it was at.
static bool IsOneNoteAccent (int index)
{
    const CDynamic::TMark* mark = CDynamic::GetMark (index);
    if (mark == nullptr)
        return false;
    const std::string_view name = mark->name;
    return name == "sf" || name == "sfz" || name == "fz" || name == "sffz" || name == "rf" || name == "rfz";
}

// Whether a playback record asks for anything beyond its offsets.
static bool RecordSetsAnything (const TPlayback& record)
{
    return record.m_flags != 0 || record.m_channel > 0 || record.m_keySwitch[0] > 0 || record.m_ctrlNum[0] > 0
        || record.m_prgSwitch[0] > 0;
}

// Key switch, controller and program of each switch moment, as events.
bool CScorePlayerItems::AddSwitchEvents (const TSwitchRequest& request, int pairs, bool latch)
{
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (std::clamp (request.track, 0, CScorePlayer::STATE_COUNT - 1))];
    const auto sv = static_cast<size_t> (std::clamp (request.voice, 0, 7));
    const TPlayback& r = request.record;
    const auto add = [&] (int tick, int kind) {
        TPlayEvent* event = m_player.AddEvent (tick);
        if (event != nullptr)
        {
            event->kind = static_cast<std::uint8_t> (kind);
            event->track = static_cast<std::uint8_t> (request.track);
            event->voice = static_cast<std::uint8_t> (sv);
            event->port = request.port;
            event->bus = request.bus;
            event->channel = static_cast<std::uint8_t> (request.channel & 15);
        }
        return event;
    };
    for (int k = 0; k < std::clamp (pairs, 1, 2); ++k)
    {
        const int tick = request.ticks[static_cast<size_t> (k)];
        if (r.m_keySwitch[k] > 0)
        {
            const int pitch = r.m_keySwitch[k] - 1;
            int off = pairs == 1 && r.m_keySwitch[1] >= 2 ? r.m_keySwitch[1] - 1 : 0;
            if (off == 0)
                off = state.switchOff[sv] != -1 ? state.switchOff[sv] : pitch - pitch % 12;
            TPlayEvent* event = add (tick, TPlayEvent::SWITCH_NOTE);
            if (event == nullptr)
                return false;
            event->d1 = static_cast<std::uint8_t> (pitch);
            event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (r.m_keySwitchVel[k]), 1, 127));
            event->d3 = static_cast<std::uint8_t> (std::clamp (off, 0, 127));
            event->value = tick + 10;
            if (latch)
            {
                TSwitchRecord& held = state.latchedKeySwitch[sv];
                held = TSwitchRecord {};
                held.port = request.port;
                held.bus = request.bus;
                held.channel = static_cast<std::uint8_t> (request.channel & 15);
                held.voice = static_cast<std::uint8_t> (sv);
                held.onValue = static_cast<std::uint8_t> (pitch);
                held.offValue = event->d3;
            }
        }
        if (r.m_ctrlNum[k] > 0)
        {
            TPlayEvent* event = add (tick, TPlayEvent::SHORT_MESSAGE);
            if (event == nullptr)
                return false;
            event->d1 = 0xB0;
            event->d2 = static_cast<std::uint8_t> (r.m_ctrlNum[k] - 1);
            event->d3 = static_cast<std::uint8_t> (r.m_ctrlValue[k] & 0x7F);
            if (latch)
            {
                TSwitchRecord& held = state.latchedControlSwitch[sv];
                held = TSwitchRecord {};
                held.port = request.port;
                held.bus = request.bus;
                held.channel = static_cast<std::uint8_t> (request.channel & 15);
                held.voice = static_cast<std::uint8_t> (sv);
                held.onValue = static_cast<std::uint8_t> (r.m_ctrlNum[k] - 1);
                held.offValue = static_cast<std::uint8_t> (r.m_ctrlValue[k] & 0x7F);
            }
        }
        if (r.m_prgSwitch[k] > 0)
        {
            TPlayEvent* event = add (tick, r.m_bankIndex[k] != 0 ? TPlayEvent::PROGRAM : TPlayEvent::SHORT_MESSAGE);
            if (event == nullptr)
                return false;
            const int program = r.m_prgSwitch[k] - 1;
            if (event->kind == TPlayEvent::PROGRAM)
                event->value = static_cast<std::int32_t> (0xFFFFFF00u | static_cast<unsigned> (program));
            else
            {
                event->d1 = 0xC0;
                event->d2 = static_cast<std::uint8_t> (program);
                if (latch)
                {
                    TSwitchRecord& held = state.latchedProgramSwitch[sv];
                    held = TSwitchRecord {};
                    held.port = request.port;
                    held.channel = static_cast<std::uint8_t> (request.channel & 15);
                    held.voice = static_cast<std::uint8_t> (sv);
                    held.onValue = static_cast<std::uint8_t> (program);
                }
            }
        }
    }
    return true;
}

// The item's tempo in quarters, with the bar's meter, at its clock.
bool CScorePlayerItems::PackTempo (CBarItem& item)
{
    CBar* bar = m_player.score != nullptr ? m_player.score->GetBar (m_player.packBar) : nullptr;
    if (bar == nullptr)
        return true;
    const int flags = item.GetRecordByte (TempoField::FLAGS);
    const int noteValue = std::min (flags >> 4, TempoField::MAX_NOTE_HEAD);
    const bool dotted = (flags & 0x04) != 0;
    const int quarters = TempoToQuarterBpm (static_cast<std::uint16_t> (item.GetRecordInt16 (TempoField::VALUE)),
                                            noteValue, dotted);
    const int tick = m_player.packBarStart + item.m_clock;
    TPlayEvent* event = m_player.AddItemEvent (tick);
    if (event == nullptr)
        return false;
    event->kind = TPlayEvent::TEMPO;
    event->value = quarters;
    event->d2 = bar->m_meter.m_topNum;
    event->d3 = bar->m_meter.m_botNum;
    m_player.tempoUnit = noteValue;
    m_player.tempoDotted = dotted;
    if (tick < 1)
    {
        m_player.tempo = static_cast<unsigned> (std::max (quarters, 1));
        gMidi->SetTempo (quarters, bar->m_meter.m_topNum, bar->m_meter.m_botNum);
    }
    return true;
}

// Velocity dynamics set the voices' level from their slot on, an accent
// only on the notes of its own slot; controller dynamics send their value
// once per channel (and, 130 ticks later, the accents fall back). After an
// accent fp and the like go on at the track's soft level, sf and the like at
// the level they found. A dynamic is the level from where it stands: a
// hairpin still running there ends, and one that begins on it begins from
// the level the dynamic leaves.
bool CScorePlayerItems::PackDynamic (CBarItem& item)
{
    auto& dynamic = static_cast<CDynamic&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    SwitchChannel (state, dynamic.m_channelNum, voice, false);
    const bool all = dynamic.m_allVoices != 0;
    if (dynamic.m_playType == CDynamic::PLAY_VELOCITY)
    {
        const bool oneNote = IsOneNoteAccent (dynamic.m_index);
        const int softMark = CDynamic::SoftMarkOf (dynamic.m_index);
        int soft = -1;
        if (softMark >= 0 && state.track != nullptr)
            if (const int value = state.track->m_dynamicValues[softMark]; value >= 1 && value <= 127)
                soft = value;
        const int here = m_player.packBar * 1024 + item.m_slot;
        for (int v = 0; v < 8; ++v)
        {
            if (! all && v != voice)
                continue;
            TPlayRamp& ramp = state.dynamic[static_cast<size_t> (v)];
            TPlayRamp& hairpin = state.hairpin[static_cast<size_t> (v)];
            const bool hairpinBefore = hairpin.startBar != -1 && hairpin.startBar * 1024 + hairpin.startSlot < here;
            // The level the music is at where the dynamic stands.
            int found = -1;
            if (hairpinBefore)
                found = CScorePlayer::RampValue (hairpin, m_player.packBar, item.m_slot);
            else if (ramp.startBar != -1 && ramp.startBar * 1024 + ramp.startSlot <= here)
                found = CScorePlayer::DynamicLevel (ramp, m_player.packBar, item.m_slot);
            const bool accent = oneNote || softMark >= 0;
            const int after = ! accent ? dynamic.m_value : (oneNote || soft < 0 ? found : soft);
            ramp = TPlayRamp {};
            ramp.values.fill (dynamic.m_value);
            if (accent)
            {
                ramp.mode = CScorePlayer::ACCENT_LEVEL;
                ramp.values[1] = after;
            }
            ramp.startBar = m_player.packBar;
            ramp.startSlot = item.m_slot;
            ramp.endBar = 0x7fff;
            ramp.endSlot = 0x7fff;
            ramp.voice = v;
            if (hairpin.startBar == m_player.packBar && hairpin.startSlot == item.m_slot)
                hairpin.values = CControllerRamps::FromReached (hairpin.values, after >= 0 ? after : dynamic.m_value);
            else if (hairpinBefore)
                hairpin = TPlayRamp {};
        }
        return true;
    }
    const int tick = m_player.packBarStart + item.m_clock + item.GetOffsetClock();
    const int volume = state.track != nullptr ? state.track->m_voices[voice].volume : -1;
    const int softMark = CDynamic::SoftMarkOf (dynamic.m_index);
    // The soft mark's value on the track; the voice's volume when the track
    // gives none.
    int soft = -1;
    if (softMark >= 0)
    {
        const int value = state.track != nullptr ? state.track->m_dynamicValues[softMark] : -1;
        soft = value >= 1 && value <= 127 ? value : volume;
    }
    return CScorePlayer::ForEachItemChannel (state, all, voice, item.GetStaff(), [&] (int v, int channel) {
        const auto add = [&] (int at, int value) { return m_player.AddControlChange (at, v, channel, dynamic.m_ctrl, value); };
        if (! add (tick, dynamic.m_value))
            return false;
        const auto sv = static_cast<size_t> (v);
        const CControllerRamps::TKey key { state.port[sv], state.bus[sv], channel & 15, dynamic.m_ctrl & 0x7F };
        // An accent of one note (sf, sfz, fz, sffz, rf, rfz) returns to the
        // level it found; at the very start there is none, and it stays.
        int back = soft;
        if (IsOneNoteAccent (dynamic.m_index))
            back = m_player.m_controllerRamps.LevelBefore (key, tick);
        m_player.m_controllerRamps.SetLevel (key, tick, std::clamp (static_cast<int> (dynamic.m_value), 0, 127),
                                             back, tick + ACCENT_HOLD);
        // A ramp that began before the dynamic goes no further.
        if (const std::int32_t running = m_player.m_controllerRamps.RunningAt (key, tick))
            m_player.CutRampSteps (running, tick);
        // A hairpin on this tick packed before the dynamic begins again, from its value.
        CControllerRamps::TWritten begun;
        if (m_player.m_controllerRamps.BeganAt (key, tick, begun))
        {
            m_player.CutRampSteps (begun.id, tick);
            PackControllerRamp (begun.values, begun.start, begun.end, begun.voice, channel, key.controller);
        }
        if (back >= 0)
            add (tick + ACCENT_HOLD, back);
        return true;
    });
}

// Velocity hairpins give the voices a seven-point ramp; controller
// hairpins step over their span (every f / 120 ticks when longer than 480,
// else f / 4) and send the values that change. A span too short to step
// (under 4 ticks, or under 6, which has no sixth) sends its end value only.
// A hairpin begins from the level the music is at: the value an earlier one
// of its voice (velocity) or its controller and channel has reached, or the
// dynamic in force, whichever came later; its written end stays.
bool CScorePlayerItems::PackHairpin (CBarItem& item)
{
    auto& hairpin = static_cast<CHairpin&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    SwitchChannel (state, hairpin.m_channelNum, voice, false);
    const bool all = hairpin.m_allVoices != 0;
    const int endBarIndex = std::min (m_player.packBar + std::max (0, static_cast<int> (hairpin.m_endBar)),
                                      m_player.score->GetNumBars() - 1);
    const int endSlot = std::clamp (static_cast<int> (hairpin.m_endSlot), 0, 1023);
    std::array<int, 7> values {};
    for (size_t k = 0; k < 7; ++k)
        values[k] = hairpin.m_values[k];
    if (hairpin.m_playType == CDynamic::PLAY_VELOCITY)
    {
        const int start = m_player.packBar * 1024 + item.m_slot;
        for (int v = 0; v < 8; ++v)
        {
            if (! all && v != voice)
                continue;
            TPlayRamp& ramp = state.hairpin[static_cast<size_t> (v)];
            const TPlayRamp& dynamic = state.dynamic[static_cast<size_t> (v)];
            // A dynamic ends the hairpin before it, so a hairpin still held
            // began after the last dynamic.
            int reached = -1;
            if (ramp.startBar >= 0 && ramp.startBar * 1024 + ramp.startSlot <= start)
                reached = CScorePlayer::RampValue (ramp, m_player.packBar, item.m_slot);
            else if (dynamic.startBar >= 0 && dynamic.startBar * 1024 + dynamic.startSlot <= start)
                // An accent on the hairpin's first note sounds there; the
                // hairpin begins from the level the accent leaves.
                reached = dynamic.mode == CScorePlayer::ACCENT_LEVEL ? dynamic.values[1] : dynamic.values[0];
            const std::array<int, 7> from = CControllerRamps::FromReached (values, reached);
            ramp = TPlayRamp {};
            for (size_t k = 0; k < 7; ++k)
                ramp.values[k] = from[k];
            ramp.startBar = m_player.packBar;
            ramp.startSlot = item.m_slot;
            ramp.endBar = endBarIndex;
            ramp.endSlot = endSlot;
            ramp.voice = v;
        }
        return true;
    }

    int endTick = m_player.packBarStart;
    for (int b = m_player.packBar; b < endBarIndex; ++b)
        endTick += CScorePlayer::PlayedBarLength (*m_player.score->GetBar (b));
    // The last slot is the barline: a hairpin drawn to it ramps to the bar's
    // end, not to the last note's beat that the slot lies near.
    if (CBar* endBar = m_player.score->GetBar (endBarIndex))
        endTick += endSlot >= 1023 ? CScorePlayer::PlayedBarLength (*endBar) : endBar->PosToClock (endSlot);
    const int startTick = m_player.packBarStart + item.m_clock + item.GetOffsetClock();
    const int controller = hairpin.m_controller & 0x7F;
    return CScorePlayer::ForEachItemChannel (state, all, voice, item.GetStaff(), [&] (int v, int channel) {
        return PackControllerRamp (values, startTick, endTick, v, channel, controller);
    });
}

// The steps of PackHairpin on one channel. The ramp is recorded with its
// controller and channel first; a ramp it takes over loses its steps from
// here on, and this one begins from the value that one has reached.
bool CScorePlayerItems::PackControllerRamp (const std::array<int, 7>& written, int startTick, int endTick, int voice,
                                       int channel, int controller)
{
    // The span's steps: every f / 120 ticks when longer than 480, else f / 4.
    int f = 0, sixth = 0;
    double step = 0.0;
    const auto measure = [&] {
        f = endTick - startTick;
        step = f > 480 ? f / 120.0 : static_cast<double> (f / 4);
        sixth = f / 6;
        return step >= 1.0 && sixth >= 1;
    };
    bool stepped = measure();
    if (! m_player.HasRoom ((stepped ? static_cast<int> (f / step) + 2 : 1) + CScorePlayer::MARKER_RESERVE))
        return false;
    const TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    CControllerRamps::TTakeOver takeOver;
    const std::int32_t ramp = m_player.m_controllerRamps.Begin ({ state.port[sv], state.bus[sv], channel & 15, controller },
                                                       std::min (startTick, endTick), std::max (startTick, endTick), takeOver);
    if (takeOver.cutRamp != 0)
        m_player.CutRampSteps (takeOver.cutRamp, std::min (startTick, endTick));
    m_player.m_controllerRamps.SetWritten (ramp, voice, startTick, endTick, written);
    const std::array<int, 7> values = CControllerRamps::FromReached (written, takeOver.reached);
    const auto add = [&] (int at, int value) { return AddRampStep (ramp, at, voice, channel, controller, value); };
    // An accent held on the start tick: the ramp runs from where it falls
    // back to its soft level, over the rest of its span.
    if (takeOver.stepsFrom > startTick && takeOver.stepsFrom < endTick)
    {
        startTick = takeOver.stepsFrom;
        stepped = measure();
    }
    if (! stepped)
        return add (std::max (endTick, startTick), values[6]);
    int previous = -1, segment = -1, segmentStart = 0;
    for (double t = startTick; t < endTick; t += step)
    {
        const int at = static_cast<int> (t);
        const int k = std::min ((at - startTick) / sixth, 5);
        int value;
        if (k != segment)
        {
            segment = k;
            segmentStart = at;
            value = values[static_cast<size_t> (k)];
        }
        else
            value = values[static_cast<size_t> (k)]
                  + (values[static_cast<size_t> (k + 1)] - values[static_cast<size_t> (k)]) * (at - segmentStart) / sixth;
        if (value != previous)
            add (at, value);
        previous = value;
    }
    if (values[6] != previous)
        add (endTick, values[6]);
    return true;
}

// A control change marked with its ramp, and the step kept for a ramp
// that may take over from it.
bool CScorePlayerItems::AddRampStep (std::int32_t ramp, int tick, int voice, int channel, int controller, int value)
{
    TPlayEvent* event = m_player.AddControlEvent (tick, voice, channel, controller, value);
    if (event == nullptr)
        return false;
    event->aux = ramp;
    m_player.m_controllerRamps.Step (ramp, tick, event->d3);
    return true;
}

// Tempo family: one tempo, or a ramp of a step per 120 ticks with an event
// wherever the tempo changes. Controller family: the voices' channel,
// pitch, velocity and duration from here on, then the program, key switch
// and controller events at its clock, in that order.
bool CScorePlayerItems::PackExpression (CBarItem& item)
{
    auto& expression = static_cast<CExpression&> (item);
    CBar* bar = m_player.score->GetBar (m_player.packBar);
    if (bar == nullptr)
        return true;
    const int family = expression.GetExprKind();
    const int clock = item.m_clock + item.GetOffsetClock();
    if (family == CExpression::TEMPO_CHANGE)
    {
        const int startTempo = expression.m_startTempo, endTempo = expression.m_endTempo;
        const auto addTempo = [&] (int tick, int value) {
            TPlayEvent* event = m_player.AddItemEvent (tick);
            if (event == nullptr)
                return false;
            event->kind = TPlayEvent::TEMPO;
            event->value = TempoToQuarterBpm (value, m_player.tempoUnit, m_player.tempoDotted);
            event->d2 = bar->m_meter.m_topNum;
            event->d3 = bar->m_meter.m_botNum;
            return true;
        };
        if (expression.m_endBar <= 0 && expression.m_endSlot <= item.m_slot && startTempo == endTempo)
            return addTempo (m_player.packBarStart + item.m_clock, startTempo);
        int end;
        if (expression.m_endBar <= 0)
            end = CScorePlayer::PlayedBarLength (*bar);
        else
        {
            const int endIndex = std::min (m_player.packBar + static_cast<int> (expression.m_endBar), m_player.score->GetNumBars() - 1);
            end = 0;
            for (int b = m_player.packBar; b < endIndex; ++b)
                end += CScorePlayer::PlayedBarLength (*m_player.score->GetBar (b));
            end += m_player.score->GetBar (endIndex)->PosToClock (std::clamp (static_cast<int> (expression.m_endSlot), 0, 1023)) - 1;
        }
        const int span = end - clock;
        const int count = span / 120;
        if (count <= 0)
            return true;
        if (! m_player.HasRoom (count + 1 + CScorePlayer::MARKER_RESERVE))
            return false;
        const int u = span / 240 - 1;
        int previous = 0;
        for (int i = 0; i <= count; ++i)
        {
            const int tick = clock + (span * i + u) / count;
            const int value = static_cast<int> (startTempo + (static_cast<std::int64_t> (endTempo - startTempo) * i + u) / count);
            if (i == 0 || value != previous)
                addTempo (m_player.packBarStart + tick, value);
            previous = value;
        }
        return true;
    }
    if (family != CExpression::PLAYBACK_EVENT)
        return true;

    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const bool all = expression.HasFlag (CExpression::PLAY_ALL_VOICES);
    const TExprPlayback& r = expression.m_playback;
    SwitchChannel (state, r.m_channelNum, voice, true);
    for (int v = 0; v < 8; ++v)
    {
        if (! all && v != voice)
            continue;
        const auto sv = static_cast<size_t> (v);
        state.exprPitch[sv] = r.m_pitchOffset;
        // A setting opens a range from here on; without one a range in force ends here.
        const auto openOrEnd = [&] (TPlayRamp& ramp, int type, int value) {
            if (type != 0)
            {
                ramp = TPlayRamp {};
                ramp.values.fill (value);
                ramp.mode = type - 1;
                ramp.startBar = m_player.packBar;
                ramp.startSlot = clock;
                ramp.endBar = ramp.endSlot = 0x7fff;
                ramp.voice = v;
                ramp.staff = item.GetStaff();
            }
            else if (ramp.startBar != -1)
            {
                ramp.endBar = m_player.packBar;
                ramp.endSlot = clock;
            }
        };
        openOrEnd (state.velocityOverride[sv], r.m_velType, r.GetVelocityAmount());
        openOrEnd (state.durationPercent[sv], r.m_durType, r.m_durValue);
    }
    const auto sv = static_cast<size_t> (voice);
    const int channel = CScorePlayer::ItemChannel (state, voice, item.GetStaff());
    const int tick = m_player.packBarStart + clock;
    const auto add = [&] (int kind) { return m_player.AddVoiceEvent (tick, kind, voice, channel); };
    if (r.m_bank >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::PROGRAM);
        if (event == nullptr)
            return false;
        event->value = static_cast<std::int32_t> (0xFFFFFF00u | static_cast<unsigned> (std::max (r.m_prgChg - 1, 0)));
    }
    else if (r.m_prgChg >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::SHORT_MESSAGE);
        if (event == nullptr)
            return false;
        event->d1 = 0xC0;
        event->d2 = static_cast<std::uint8_t> (r.m_prgChg - 1);
    }
    if (r.m_ksPitch == TExprPlayback::KS_UNISON_ON || r.m_ksPitch == TExprPlayback::KS_UNISON_OFF)
    {
        for (int v = 0; v < 7; ++v)
        {
            const auto a = static_cast<size_t> (v), b = static_cast<size_t> (v + 1);
            if (state.port[a] == state.port[b] && state.defaultChannel[a] == state.defaultChannel[b])
                continue;
            if (TPlayEvent* event = m_player.AddItemEvent (tick))
            {
                event->kind = TPlayEvent::OUTPUT_SWITCH;
                event->track = static_cast<std::uint8_t> (m_player.packTrack);
                event->voice = static_cast<std::uint8_t> (v);
                event->sounding = r.m_ksPitch == TExprPlayback::KS_UNISON_ON ? 1 : 0;
            }
        }
    }
    else if (r.m_ksPitch >= 1 && r.m_ksPitch < TExprPlayback::KS_UNISON_ON)
    {
        TPlayEvent* event = add (TPlayEvent::SWITCH_NOTE);
        if (event == nullptr)
            return false;
        const int pitch = r.m_ksPitch - 1;
        const int off = r.m_latch != 0 ? 0 : (state.switchOff[sv] != -1 ? state.switchOff[sv] : pitch - pitch % 12);
        event->d1 = static_cast<std::uint8_t> (pitch);
        event->d2 = static_cast<std::uint8_t> (std::clamp (static_cast<int> (r.m_ksVelocity), 1, 127));
        event->d3 = static_cast<std::uint8_t> (std::clamp (off, 0, 127));
        event->value = tick + 10;
        TSwitchRecord& held = state.latchedKeySwitch[sv];
        held = TSwitchRecord {};
        held.port = state.port[sv];
        held.bus = state.bus[sv];
        held.channel = static_cast<std::uint8_t> (channel);
        held.voice = static_cast<std::uint8_t> (voice);
        held.onValue = static_cast<std::uint8_t> (pitch);
        held.offValue = event->d3;
        if (state.noteKeySwitch[sv].onValue == pitch + 1)
            state.noteKeySwitch[sv].onValue = 0;
    }
    if (r.m_ctrlNum >= 1)
    {
        TPlayEvent* event = add (TPlayEvent::SHORT_MESSAGE);
        if (event == nullptr)
            return false;
        event->d1 = 0xB0;
        event->d2 = static_cast<std::uint8_t> ((r.m_ctrlNum - 1) & 0x7F);
        event->d3 = static_cast<std::uint8_t> (r.m_ctrlValue & 0x7F);
    }
    return true;
}

// Skipped when its bar began less than a bar before the run's first tick.
bool CScorePlayerItems::PackPedal (CBarItem& item)
{
    auto& pedal = static_cast<CPedal&> (item);
    CBar* bar = m_player.score->GetBar (m_player.packBar);
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    if (bar == nullptr || trkBar == nullptr)
        return true;
    if (m_player.packBarStart < 0 && -m_player.packBarStart < CScorePlayer::PlayedBarLength (*bar))
        return true;
    int controller = CPedal::SUSTAIN_CONTROLLER;
    int press = CPedal::MAX_CONTROLLER_VALUE;
    if (pedal.m_playback.m_ctrlNum[0] > 0)
    {
        controller = pedal.m_playback.m_ctrlNum[0] - 1;
        if (pedal.m_playback.m_ctrlValue[0] != 0)
            press = pedal.m_playback.m_ctrlValue[0];
    }
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const int channel = CScorePlayer::ItemChannel (state, voice, item.GetStaff());
    const auto add = [&] (int tick, int value) { m_player.AddControlChange (std::max (tick, 0), voice, channel, controller, value); };
    const int points = pedal.GetPointCount();
    for (int i = 0; i < points; ++i)
    {
        int clock = 0, value = 0;
        if (! pedal.GetPointClock (*trkBar, i, clock, value))
            continue;
        const int tick = m_player.packBarStart + clock;
        add (tick - 10, value);
        if (i > 0 && i < points - 1)
            add (tick + 10, press);
    }
    // Its other switches hold for every voice from its start to its end.
    TPlayback others = pedal.m_playback;
    others.m_ctrlNum[0] = others.m_ctrlNum[1] = 0;
    if (! RecordSetsAnything (others))
        return true;
    TPlaybackRequest made;
    item.GetPlaybackEvent (*trkBar, made);
    if (m_player.IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    for (int v = 0; v < std::clamp (state.voiceCount, 1, 8); ++v)
    {
        TSwitchRequest request = ItemRequest (others, v, m_player.packBarStart + made.startClock + others.m_offsetClock[0],
                                              item, made.startClock, made.endBar, made.endClock);
        request.ticks[1] = m_player.packBarStart + made.endClockAcross + others.m_offsetClock[1];
        SetMarkRamps (request);
        if (! AddSwitchEvents (request, 2, true))
            break;
    }
    return true;
}

// The notes of its staff move by its semitones from its slot to its end.
bool CScorePlayerItems::PackOttava (CBarItem& item)
{
    auto& ottava = static_cast<COttava&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    TPlayRamp& ramp = state.ottava[static_cast<size_t> (std::clamp (item.GetStaff(), 0, 7))];
    ramp = TPlayRamp {};
    ramp.values.fill (ottava.m_pitchOffset);
    ramp.startBar = m_player.packBar;
    ramp.startSlot = item.m_slot;
    ramp.endBar = m_player.packBar + std::max (0, static_cast<int> (ottava.m_endBar));
    ramp.endSlot = ottava.m_endSlot;
    ramp.staff = item.GetStaff();
    return true;
}

// Strings in pedal order D, C, B, E, F, G, A: each base pitch class moved
// by its pedal (-1 flat, 0 natural, +1 sharp).
bool CScorePlayerItems::PackHarpPedals (CBarItem& item)
{
    auto& pedals = static_cast<CHarpPed&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    for (size_t i = 0; i < 7; ++i)
    {
        state.harpStrings[i]
            = static_cast<std::uint8_t> ((CScorePlayer::HARP_STRINGS[i] + std::clamp<int> (pedals.m_data[i], -1, 1) + 12) % 12);
        if (pedals.m_ctrl[i] == 0)
            continue;
        m_player.AddControlChange (m_player.packBarStart + item.m_clock + item.GetOffsetClock(), voice,
                                   CScorePlayer::ItemChannel (state, voice, item.GetStaff()),
                          pedals.m_ctrl[i] - 1, pedals.m_ctrlValue[i] & 0x7F);
    }
    return true;
}

// Each active mark with its pause flag holds the clock.
bool CScorePlayerItems::PackRest (CBarItem& item)
{
    auto& rest = static_cast<CRawHead&> (item);
    if (m_player.IsReplacedByRecording (item))
        return true;
    for (int m = 0; m < rest.GetNumMarks(); ++m)
    {
        const TNoteMark* mark = rest.GetMark (m);
        if (mark == nullptr || (mark->m_flags & TNoteMark::DELETED) != 0)
            continue;
        const TPlayback& record = mark->m_playback;
        if ((record.m_flags & TPlayback::PAUSE_FLAG) != 0)
        {
            if (! m_player.HasRoom (1 + CScorePlayer::MARKER_RESERVE))
                return false;
            AddPause (m_player.packBarStart + item.m_clock + record.m_offsetClock[0], record.m_pauseValue);
        }
    }
    const TPlayback& bend = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)]
                                .nextMark[static_cast<size_t> (std::clamp (item.GetVoice(), 0, 7))];
    if (m_player.bendPending && (bend.m_flags & TPlayback::PAUSE_FLAG) != 0)
        AddPause (m_player.packBarStart + item.m_clock + bend.m_offsetClock[0], bend.m_pauseValue);
    return true;
}

// Its key code at its clock.
bool CScorePlayerItems::PackKeySignature (CBarItem& item)
{
    TPlayEvent* event = m_player.AddVoiceEvent (m_player.packBarStart + item.m_clock, TPlayEvent::KEY_SIGNATURE, item.GetVoice(), 0);
    if (event == nullptr)
        return false;
    event->d1 = static_cast<std::uint8_t> (static_cast<CKeySig&> (item).m_key);
    return true;
}

// Only the file writer takes lyrics; the text stays beside the event.
bool CScorePlayerItems::PackLyric (CBarItem& item)
{
    auto& lyric = static_cast<CLyric&> (item);
    if (gPlaybackMode != 1 || m_player.chasing || lyric.m_verse != 0)
        return true;
    TPlayEvent* event = m_player.AddVoiceEvent (m_player.packBarStart + item.m_clock, TPlayEvent::LYRIC, item.GetVoice(), 0);
    if (event == nullptr)
        return false;
    event->value = static_cast<std::int32_t> (m_player.lyricTexts.size());
    event->d1 = lyric.HasFlag (CLyric::IS_DASH) ? 1 : 0;
    event->d2 = lyric.HasFlag (CLyric::HAS_UNDERLINE) ? 1 : 0;
    m_player.lyricTexts.push_back (lyric.GetText());
    return true;
}

// A pause of value tenths of a second, unless chasing.
void CScorePlayerItems::AddPause (int tick, int value)
{
    if (value == 0 || m_player.chasing)
        return;
    if (TPlayEvent* event = m_player.AddItemEvent (tick))
    {
        event->kind = TPlayEvent::PAUSE;
        event->track = static_cast<std::uint8_t> (m_player.packTrack);
        event->value = value * 100;
    }
}

// The voices on the voice's port take channel n - 1, or their own default
// channels when n is the voice's default channel + 1.
void CScorePlayerItems::SwitchChannel (TTrackPlayState& state, int n, int voice, bool allVoices)
{
    if (n <= 0 || voice < 0 || voice > 7)
        return;
    const auto sv = static_cast<size_t> (voice);
    const bool back = n == state.defaultChannel[sv] + 1;
    for (int i = 0; i < 8; ++i)
    {
        const auto si = static_cast<size_t> (i);
        if ((! allVoices && i != voice) || state.port[si] != state.port[sv])
            continue;
        state.channel[si] = back ? state.defaultChannel[si] : n - 1;
    }
}

// The voice's output and current channel, the record, its first switch and
// the span of its ranges.
TSwitchRequest CScorePlayerItems::ItemRequest (const TPlayback& record, int voice, int tick, const CBarItem& item,
                                               int startPosition, int endBar, int endPosition) const
{
    const TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const auto sv = static_cast<size_t> (std::clamp (voice, 0, 7));
    TSwitchRequest request;
    request.record = record;
    request.track = m_player.packTrack;
    request.port = state.port[sv];
    request.bus = state.bus[sv];
    request.channel = state.channel[sv];
    request.voice = static_cast<int> (sv);
    request.ticks = { tick, tick };
    request.staff = item.GetStaff();
    request.startBar = m_player.packBar;
    request.startPosition = startPosition;
    request.endBar = endBar;
    request.endPosition = endPosition;
    return request;
}

// Velocity and duration ranges over the request's span (clocks), and its pause.
void CScorePlayerItems::SetMarkRamps (const TSwitchRequest& request)
{
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (std::clamp (request.track, 0, CScorePlayer::STATE_COUNT - 1))];
    const auto sv = static_cast<size_t> (std::clamp (request.voice, 0, 7));
    const TPlayback& r = request.record;
    const auto span = [&] (TPlayRamp& ramp, int value, int mode, int endTrim) {
        ramp = TPlayRamp {};
        ramp.values.fill (value);
        ramp.mode = mode;
        ramp.voice = request.voice;
        ramp.staff = request.staff;
        ramp.startBar = request.startBar == -1 ? request.endBar : request.startBar;
        ramp.startSlot = request.startBar == -1 ? 0 : request.startPosition;
        ramp.endBar = request.endBar;
        ramp.endSlot = request.endPosition - endTrim;
    };
    if ((r.m_flags & TPlayback::VELOCITY_FLAG) != 0 && (r.m_velValue != 0 || r.m_velocityType == 0))
        span (state.velocityOverride[sv], r.m_velValue, r.m_velocityType, 0);
    if ((r.m_flags & TPlayback::DURATION_FLAG) != 0)
        span (state.durationPercent[sv], r.m_durValue, 0, 1);
    if ((r.m_flags & TPlayback::PAUSE_FLAG) != 0)
        AddPause (request.ticks[0], r.m_pauseValue);
}

// The slur's channel holds until just after its end; its switches go on at
// its start and off at its end (a controller's off waits for the end
// note's length); a legato percent gives the voice a legato range.
bool CScorePlayerItems::PackSlur (CBarItem& item)
{
    auto& slur = static_cast<CSlur&> (item);
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    if (trkBar == nullptr)
        return true;
    TPlaybackRequest made;
    slur.GetPlaybackEvent (*trkBar, made);
    if (m_player.IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const auto sv = static_cast<size_t> (voice);
    const TPlayback& r = made.playback;
    const int endTick = m_player.packBarStart + made.endClockAcross;
    if (r.m_channel > 0)
    {
        SwitchChannel (state, r.m_channel, voice, false);
        state.switchUntil[sv] = std::max (state.switchUntil[sv], endTick + 1);
    }
    if (RecordSetsAnything (r))
    {
        TSwitchRequest request = ItemRequest (r, voice, m_player.packBarStart + made.startClock + r.m_offsetClock[0], item,
                                              made.startClock, made.endBar, made.endClock);
        request.ticks[1] = endTick + r.m_offsetClock[1];
        if (r.m_keySwitch[0] > 0 && r.m_keySwitch[1] == 0)
            request.record.m_keySwitch[1] = static_cast<std::int8_t> (state.switchOff[sv] + 1);
        SetMarkRamps (request);
        if (r.m_ctrlNum[0] > 0)
            if (CBarItem* end = CTrkBarSearch (*trkBar).FindEndNote (item))
                if (end->m_type == NOTE_OBJ || end->m_type == RAWNOTE_OBJ)
                    request.ticks[1] = endTick + static_cast<const CRawNote&> (*end).GetPart (0)->m_clocks;
        AddSwitchEvents (request, 2, false);
    }
    if (slur.m_notePct > 0)
    {
        TPlayRamp& legato = state.legato[sv];
        const std::int64_t at = static_cast<std::int64_t> (m_player.packBar) * 1024 + item.m_slot;
        const bool inside = legato.startBar != -1 && at >= static_cast<std::int64_t> (legato.startBar) * 1024 + legato.startSlot
                         && at <= static_cast<std::int64_t> (legato.endBar) * 1024 + legato.endSlot;
        if (! inside)
        {
            legato = TPlayRamp {};
            legato.values.fill (slur.m_notePct);
            legato.voice = voice;
            legato.staff = item.GetStaff();
            legato.startBar = m_player.packBar;
            legato.startSlot = item.m_slot;
            legato.endBar = m_player.packBar + std::max (0, static_cast<int> (slur.m_endBar));
            legato.endSlot = slur.m_endSlot - 1;
        }
    }
    return true;
}

// The symbol's switches stay latched; a one-bar repeat sign plays the bar
// before at this bar's start, a two-bar sign the two bars before.
bool CScorePlayerItems::PackSymbol (CBarItem& item)
{
    auto& symbol = static_cast<CSymbol&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const int depth = m_player.m_repeatDepth;
    // A replay that filled the pool goes on where it stopped: the symbol's
    // own switches went out the first time.
    if (depth >= CScorePlayer::MAX_REPEAT_DEPTH || m_player.m_repeatResume[static_cast<size_t> (depth)].stage == -1)
    {
        const TPlayback& r = symbol.m_playback;
        if (RecordSetsAnything (r))
        {
            SwitchChannel (state, r.m_channel, voice, symbol.HasFlag (CSymbol::ALL_VOICES));
            const int tick = m_player.packBarStart + item.m_clock + item.GetOffsetClock();
            for (int v = 0; v < 8; ++v)
            {
                if (! symbol.HasFlag (CSymbol::ALL_VOICES) && v != voice)
                    continue;
                TSwitchRequest request = ItemRequest (r, v, tick, item, item.m_clock + item.GetOffsetClock(), 0x7fff, 0x7fff);
                SetMarkRamps (request);
                if (! AddSwitchEvents (request, 1, true))
                    return false;
            }
        }
    }
    // A chase replays only the symbol's controller, never the bars before it.
    if (m_player.chasing || ! symbol.HasFlag (CSymbol::MUSIC_CHAR) || (symbol.m_data != 0xE500 && symbol.m_data != 0xE501))
        return true;
    // Signs replaying signs nest one level per bar of the chain; a chain
    // deeper than the resume places plays its deepest bars no more.
    if (depth >= CScorePlayer::MAX_REPEAT_DEPTH)
        return true;
    CScorePlayer::TRepeatResume& here = m_player.m_repeatResume[static_cast<size_t> (depth)];
    const int bars = symbol.m_data == 0xE500 ? 1 : 2;
    int at = m_player.packBarStart;
    for (int stage = 0; stage < bars; ++stage)
    {
        const int source = m_player.packBar - bars + stage;
        if (source < 0)
            continue;
        if (here.stage > stage)
        {
            at += CScorePlayer::PlayedBarLength (*m_player.score->GetBar (source));
            continue;
        }
        if (! CScorePlayerWalk (m_player).PackBarAgain (source, at, stage))
            return false;
        at += CScorePlayer::PlayedBarLength (*m_player.score->GetBar (source));
    }
    here = CScorePlayer::TRepeatResume {};
    return true;
}

// A graphic with a playback record: latched switches and ramps from its start.
bool CScorePlayerItems::PackGraphic (CBarItem& item)
{
    auto& graphic = static_cast<CGraphic&> (item);
    const TPlayback& r = graphic.m_playback;
    if (! RecordSetsAnything (r))
        return true;
    CTrkBar* trkBar = m_player.score->GetTrkBar (m_player.packTrack, m_player.packBar);
    if (trkBar == nullptr)
        return true;
    TPlaybackRequest made;
    graphic.FillPlaybackSpan (*trkBar, made);
    if (m_player.IsSpanRecordMuted (made, item.GetStaff()))
        return true;
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    const bool all = item.GetOptionFlag();
    SwitchChannel (state, r.m_channel, voice, all);
    for (int v = 0; v < 8; ++v)
    {
        if (! all && v != voice)
            continue;
        TSwitchRequest request = ItemRequest (r, v, m_player.packBarStart + made.startClock, item, made.startClock, 0x7fff,
                                              0x7fff);
        SetMarkRamps (request);
        if (! AddSwitchEvents (request, 1, true))
            return false;
    }
    return true;
}

// The voice's next note applies the bend's record at the bend's offset.
bool CScorePlayerItems::PackBend (CBarItem& item)
{
    auto& bend = static_cast<CBend&> (item);
    TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    TPlayback& next = state.nextMark[static_cast<size_t> (std::clamp (item.GetVoice(), 0, 7))];
    next = bend.m_playback;
    next.m_offsetClock[0] = next.m_offsetClock[1] = item.m_offsetClock;
    m_player.bendPending = true;
    return true;
}

// Status from the kind (0xA0 key pressure ... 0xE0 pitch bend) and the two
// bytes of the data word. The last kind would make a system status followed
// by two data bytes, which no receiver reads as a message: it sends nothing.
bool CScorePlayerItems::PackMidiData (CBarItem& item)
{
    auto& data = static_cast<CData&> (item);
    if (item.m_type == DATA_LAST_OBJ || m_player.IsReplacedByRecording (item))
        return true;
    const TTrackPlayState& state = m_player.m_tracks[static_cast<size_t> (m_player.packTrack)];
    const int voice = std::clamp (item.GetVoice(), 0, 7);
    TPlayEvent* event = m_player.AddVoiceEvent (m_player.packBarStart + item.m_clock + item.GetOffsetClock(), TPlayEvent::SHORT_MESSAGE,
                                       voice, CScorePlayer::ItemChannel (state, voice, item.GetStaff()));
    if (event == nullptr)
        return false;
    event->d1 = static_cast<std::uint8_t> ((static_cast<int> (item.m_type) * 16) & 0xFF);
    event->d2 = static_cast<std::uint8_t> (data.GetData1() & 0x7F);
    event->d3 = static_cast<std::uint8_t> (data.GetData2Byte() & 0x7F);
    return true;
}
