/*
 * Turns the chunks of a Standard MIDI File into items and notation in a score that already has its
 * tracks and first measures. ConvertMidiTracks drives the work: the conductor pass lays down
 * tempos, meters, keys and markers, then the kept slots are read one after another into raw notes
 * and other items and notated. Both passes take events from the reader one at a time and let
 * AdvanceToEventBar find the measure, appending measures when the music outruns the score. The
 * conductor has to come first, because the measure lengths it sets decide where later events fall.
 * The track being read keeps its state in reader.m_track, sounding notes included, so one track
 * must be finished before the next begins.
 */
#include "interchange/MidiTrackConversion.h"

#include "interchange/MidiFileImport.h"
#include "items/CData.h"
#include "items/CExpression.h"
#include "items/CLyric.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CItemArray.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreStructure.h"
#include "model/score/TTextBlock.h"
#include "notation/AutoBeam.h"
#include "notation/CNotationEngine.h"
#include "notation/MergeNotePair.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarServices.h"
#include "music/PitchTables.h"
#include "notation/TNotationSettings.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"
#include "render/GeneralMidiNames.h"
#include "render/InstrumentList.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
    // The clock AutoBeam reads as the end of the bar.
    constexpr int kMidiBarEndClock = 0x7fff;
    // Counted from 0, as the low four bits of a status byte give it; musicians know it as channel
    // 10.
    constexpr int MIDI_DRUM_CHANNEL = 9;
    // The tracks are notated one after another over every measure: the
    // measures are repaired once after the last (ConvertMidiTracks), not
    // once per track and voice.
    constexpr auto kLater = CNotationEngine::ERepair::byCaller;
    constexpr int MIDI_PEDAL_DOWN_GLYPH = 0xE650;
    constexpr int MIDI_PEDAL_UP_GLYPH = 0xE655;
    constexpr int MIDI_PEDAL_V_OFFSET = 600;
    constexpr int MIDI_TEXT_V_OFFSET = -600;
    constexpr int MIDI_LYRIC_BYTES = 255;
    constexpr int MIDI_NAME_BYTES = 31;
    // The highest bar index an event can be given. AdvanceToEventBar adds one to make a measure
    // count of it, 0x7FFF, the largest value a signed 16-bit number holds.
    constexpr int MIDI_LAST_BAR_INDEX = 0x7FFE;
    constexpr int MIDI_DOUBLE_BARLINE = 1;

    // Where AdvanceToEventBar leaves an event.
    enum class EBarOfEvent { inBar, beyondLimit, failed };

    // The bar the event lies in: later bars are appended as the event
    // passes them (an end of track or note-off on a barline opens none); the conductor
    // pass hands each new bar the meter and tempo of the one before.
    // Missing measures come in one structural edit each time the score runs
    // out: as many as the track's last event needs at this bar's length
    // (lastTick, read ahead), but no more than half as many again as the
    // score holds, so that a meter that lengthens the bars later cannot
    // have thousands made in vain; past the last event read ahead (a meter
    // that speeds up the ticks), at least half as many again, so that a
    // track of many short measures costs a few edits, not one per measure.
    // The conversion removes the ones no event reached afterwards. An event
    // past the reader's measure limit lies beyond the score.
    EBarOfEvent AdvanceToEventBar (CMidiFileReader& reader, TMIDIEvent& event, bool conductor, int tempo, std::int32_t lastTick)
    {
        CScore& score = *reader.m_score;
        // m_barLimit is a count of measures, not an index: with a limit of 40 the last bar an
        // event may enter has index 39. At least one measure is allowed whatever the reader holds.
        const int limit = std::clamp (reader.m_barLimit, 1, MIDI_LAST_BAR_INDEX + 1);
        for (;;)
        {
            CBar* bar = score.GetBar (event.bar);
            // The length is read anew for every bar, since the meter can change from one to the
            // next. The minimum of 1 keeps the divisions below defined and makes barStart move
            // forward on each turn of the loop.
            const int length = bar != nullptr ? std::max<int> (1, bar->m_meter.m_barClocks) : 1920;
            event.barLength = static_cast<std::int16_t> (length);
            // A bar owns its first tick but not its last edge: with barStart 0 and length 1920,
            // tick 1919 is still inside and tick 1920 belongs to the next bar.
            if (event.tick < event.barStart + length)
                break;
            // An event kept here has a clock equal to the bar's length, one past the last regular
            // clock, so callers that compute tick - barStart must be able to take that value.
            if (event.OnlyEnds() && event.tick == event.barStart + length)
                break;
            // The event would need a bar past the limit. At the highest index possible it stays in
            // that bar however late its tick is; under a lower limit both reading loops stop at
            // this event and leave the rest of the chunk.
            if (event.bar + 1 >= limit)
                return event.bar >= MIDI_LAST_BAR_INDEX ? EBarOfEvent::inBar : EBarOfEvent::beyondLimit;
            event.barStart += length;
            ++event.bar;
            CBar* next = score.GetBar (event.bar);
            if (next == nullptr)
            {
                // Worked through with 100 measures of 1920 clocks, so that barStart is now 192000,
                // and an event at 200000: reach is 8000 / 1920 + 1 = 5 and grow is max (5, 50) =
                // 50. A last tick of 211200 gives ahead = 11, and 11 measures are made; a last
                // tick of 400000 gives ahead = 109, which is cut to 50.
                const int have = score.GetNumBars();
                const std::int64_t reach = (static_cast<std::int64_t> (event.tick) - event.barStart) / length + 1;
                const std::int64_t ahead = (static_cast<std::int64_t> (lastTick) - event.barStart) / length + 1;
                const std::int64_t grow = std::max<std::int64_t> (reach, have / 2);
                const std::int64_t wanted = lastTick >= event.tick ? std::min (ahead, grow) : grow;
                // The sums stay in 64 bits until this clamp has brought them into range. The bar
                // at event.bar was just found missing and lies below limit, so there is room for
                // at least one more and the clamp's bounds are in order.
                const int count = static_cast<int> (std::clamp<std::int64_t> (wanted, 1, limit - have));
                // The conductor passes false as the last argument, because ConvertMidiTracks
                // paginates once after that whole pass; a music track's additions pass true.
                if (CScoreStructure (score).AddBars (have, count, ! conductor) == nullptr)
                    return EBarOfEvent::failed;
                next = score.GetBar (event.bar);
                // Both bars are fetched again after the edit, so that no pointer from before it is
                // used below.
                bar = score.GetBar (event.bar - 1);
                if (next == nullptr)
                    return EBarOfEvent::failed;
            }
            if (conductor && bar != nullptr)
            {
                next->m_meter = bar->m_meter;
                next->m_tempoNoteHead = bar->m_tempoNoteHead;
                next->m_tempoNoteDot = bar->m_tempoNoteDot;
                // The tempo comes from the pass and not from the bar before: a tempo change in the
                // middle of a bar leaves that bar's own m_tempo alone, and only the running value
                // carries the change into the next one.
                next->m_tempo = static_cast<std::uint16_t> (tempo);
                // A bar that merely inherits its meter shows no time signature. SetMidiMeter runs
                // after the event has been placed here, so it can set the flag again on the bar
                // where a meter event lies.
                next->m_flags = static_cast<std::uint8_t> (next->m_flags & ~CBar::SHOW_METER);
            }
        }
        // This only grows, through the conductor and all tracks alike, so trimming after a short
        // track cannot remove measures that an earlier, longer one has filled.
        reader.m_furthestBar = std::max (reader.m_furthestBar, static_cast<int> (event.bar));
        return EBarOfEvent::inBar;
    }

    // The measures appended ahead of the events that no event reached go
    // again, in one edit; the measures the first pass counted stay. True
    // when some went (the edit paginates the score).
    bool TrimUnreachedBars (TMidiImport& import)
    {
        CScore& score = *import.score;
        // The furthest bar is an index, hence the + 1. With a barCount of 40, a furthest index of
        // 43 and 60 measures in the score, 44 are kept and the 16 from index 44 on are deleted.
        const int keep = std::max ({ 1, import.barCount, import.reader->m_furthestBar + 1 });
        if (score.GetNumBars() <= keep)
            return false;
        score.DeleteBars (keep, score.GetNumBars() - keep);
        return true;
    }

    // A text item of a kind at the clock, 600 units above the staff.
    bool AddMidiText (CScore& score, int track, int bar, int clock, int kind, const juce::String& text)
    {
        CTrkBar* trkBar = score.GetTrkBar (track, bar);
        CBar* measure = score.GetBar (bar);
        if (trkBar == nullptr || measure == nullptr)
            return false;
        CBarItem* item = trkBar->CreateItem (TEXT_OBJ, clock);
        if (item == nullptr)
            return false;
        item->IBarItem (0, clock, std::clamp (measure->ClockToPos (clock, false), 0, 1023));
        const juce::String cut = text.substring (0, 250);
        // Rounded up to an even size that leaves at least one byte after the text: 5 bytes give 6,
        // 6 bytes give 8. The cut above counts characters, and a Latin-1 character takes at most
        // two bytes in UTF-8, so the text itself stays within 500 bytes.
        const int dataLength = (static_cast<int> (cut.getNumBytesAsUTF8()) + 2) & ~1;
        // The record grows by the text and by one font entry, which is filled in at the end. From
        // here on the code uses the returned pointer and no longer item, as resizing can move the
        // record.
        auto* grown = static_cast<CText*> (trkBar->GetItems()->ResizeItem (item, dataLength + static_cast<int> (sizeof (TFontInfo))));
        if (grown == nullptr)
            return false;
        grown->m_vOffset = MIDI_TEXT_V_OFFSET;
        grown->m_dataLength = static_cast<std::int16_t> (dataLength);
        grown->m_noStyles = 1;
        grown->m_textKind = static_cast<std::uint8_t> (kind);
        grown->SetText (cut);
        if (TFontInfo* font = grown->GetSingleFont())
            *font = gTextFont;
        return true;
    }

    // A key change at a bar start: the double barline before it (with the
    // preference), and the key on every staff that shows keys.
    bool AddMidiKeyChange (CScore& score, int bar, int code, int onlyTrack)
    {
        if (gPrefs.m_doubleBar && bar > 0)
            if (CBar* before = score.GetBar (bar - 1))
                before->SetRightType (MIDI_DOUBLE_BARLINE);
        // An onlyTrack of -1 puts the key on all tracks that take one, as the conductor wants it;
        // a music track passes its own index and leaves the others as they are.
        for (int t = 0; t < score.GetNumTracks(); ++t)
        {
            if (onlyTrack >= 0 && t != onlyTrack)
                continue;
            CTrack* track = score.GetTrack (t);
            CTrkBar* trkBar = score.GetTrkBar (t, bar);
            if (track == nullptr || trkBar == nullptr || track->m_trackType == CTrack::TYPE_DRUM
                || track->m_trackType == CTrack::TYPE_TABLATURE)
                continue;
            trkBar->LinkChain();
            if (! CTrkBarKeys (*trkBar).AddKeySig (0, score.GetNumBars() - 1, code, false, true, false, 0, false, false, 0))
                return false;
        }
        return true;
    }

    // A tempo mark for the meter's beat and the bar tempos from here on.
    bool AddMidiTempo (CScore& score, const TMIDIEvent& event, int clock, int& currentTempo)
    {
        // A malformed or zero tempo is passed over and still answers true, since false makes the
        // caller end the import with out of memory.
        if (event.length < 3)
            return true;
        // Three bytes, the highest first, give the microseconds of a quarter note: 07 A1 20 is
        // 500000, which MidiTempoFromMicroseconds turns into 12000, or 120 quarters a minute.
        const std::uint32_t microseconds = (std::uint32_t (event.data[0]) << 16) | (std::uint32_t (event.data[1]) << 8) | event.data[2];
        const int tempo = MidiTempoFromMicroseconds (microseconds);
        if (tempo == 0)
            return true;
        CBar* bar = score.GetBar (event.bar);
        if (bar == nullptr)
            return false;
        const int denominator = std::max (1, static_cast<int> (bar->m_meter.m_botNum));
        // noteValue 1 stands for a whole note, 2 for a half, 3 for a quarter and so on: a
        // denominator of 4 stops the loop at 3, since 1 << 2 is 4, and a denominator of 8 stops it
        // at 4.
        int noteValue = 1;
        while ((1 << (noteValue - 1)) < denominator && noteValue < NUM_NOTE_VALUES - 1)
            ++noteValue;
        const bool dotted = 3 * bar->m_meter.m_beatClocks / 2 == gNoteDurations[noteValue];
        // The file counts quarters, the mark counts notes of the meter's denominator. At 12000 a
        // meter over 8 gives 8 * 12000 / 4 = 24000 and a meter over 2 gives 6000, before the clamp
        // to the range of CTempo.
        const int beatTempo = std::clamp (denominator * tempo / 4, CTempo::MIN_VALUE, CTempo::MAX_VALUE);

        CTempo mark {};
        mark.InitTempo (beatTempo, noteValue, dotted);
        mark.m_isChange = event.tick == 0 ? 0 : 1;
        mark.SetClock (std::max (0, clock));
        mark.SetSlot (std::min (1023, bar->ClockToFraction (std::max (0, clock))));
        if (bar->AddBarItem (mark) == nullptr)
            return false;
        // When the change falls inside a bar, that bar keeps the tempo it began with and the mark
        // alone carries the new one; the bars after it take the new tempo. A change at clock 0
        // applies to its own bar as well.
        for (int b = event.bar; b < score.GetNumBars(); ++b)
            if (CBar* later = score.GetBar (b); later != nullptr && (b > event.bar || event.tick == 0 || clock == 0))
            {
                later->m_tempo = static_cast<std::uint16_t> (beatTempo);
                later->m_tempoNoteHead = noteValue;
                later->m_tempoNoteDot = dotted ? 1 : 0;
            }
        // Handed back to the conductor loop, which passes it to AdvanceToEventBar for the measures
        // entered later.
        currentTempo = beatTempo;
        return true;
    }

    // A time signature: this bar shows it, this and the following bars take
    // it; the pass's multiplier follows the file's thirty-second count.
    void SetMidiMeter (CScore& score, TMIDIEvent& event)
    {
        // The second byte is the power of two of the denominator, so 3 means 8 and the highest
        // accepted, 6, means 64. An event that fails these tests leaves the earlier meter in
        // force.
        if (event.length < 4 || event.data[0] == 0 || event.data[1] > 6)
            return;
        CBar* bar = score.GetBar (event.bar);
        if (bar == nullptr)
            return;
        TMeter meter = bar->m_meter;
        meter.m_topNum = event.data[0];
        meter.m_botNum = static_cast<std::uint8_t> (1 << event.data[1]);
        // The copy still holds what the previous meter was made of. Its pulses, its common and cut
        // time signs and its compound parts are cleared, or they would be carried over to the new
        // numbers.
        meter.m_numPulses = 0;
        meter.m_flags1 = static_cast<std::uint8_t> (meter.m_flags1 & ~(TMeter::FLAG1_COMMON_TIME | TMeter::FLAG1_CUT_TIME));
        std::fill (std::begin (meter.m_compTop), std::end (meter.m_compTop), std::uint8_t { 0 });
        std::fill (std::begin (meter.m_compBot), std::end (meter.m_compBot), std::uint8_t { 0 });
        // Everything so far has happened in a local copy, so numbers refused here leave every bar
        // untouched.
        if (! meter.HasValidNumbers())
            return;
        meter.m_secondaryPat = 0;
        meter.SetDefaultGrouping();
        meter.CalcWidth();
        bar->m_flags = static_cast<std::uint8_t> (bar->m_flags | CBar::SHOW_METER);
        // The meter is written through to the last measure of the score; a later meter event
        // simply writes over the measures from its own bar on.
        for (int b = event.bar; b < score.GetNumBars(); ++b)
            score.GetBar (b)->m_meter = meter;
        // The fourth byte says how many thirty-seconds the file counts to a MIDI quarter. The
        // usual 8 gives a factor of 1, 4 gives 2 and 2 gives 4. The division is in whole numbers,
        // so 3 gives 2; a count of 0 or above 8 falls back to the plain TICKS_PER_QUARTER.
        const int thirtySeconds = event.data[3];
        event.multiplier = (thirtySeconds == 0 || thirtySeconds > 8) ? CMidiFileReader::TICKS_PER_QUARTER
                                                                      : (8 / thirtySeconds) * CMidiFileReader::TICKS_PER_QUARTER;
        event.barLength = static_cast<std::int16_t> (meter.m_barClocks);
    }

    // Where the last lyric of the track lies: its bar and clock; the item
    // is looked up again each time, as insertions move the buffer.
    struct TLyricPlace
    {
        // -1 until the track has its first lyric; Get then answers null, and the rules that change
        // the lyric before have nothing to act on.
        int bar = -1;
        int clock = 0;

        CLyric* Get (CScore& score, int track) const
        {
            CTrkBar* trkBar = bar >= 0 ? score.GetTrkBar (track, bar) : nullptr;
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                return nullptr;
            CLyric* found = nullptr;
            // The search does not stop at a match, so where several lyrics share the clock, the
            // last one in the buffer is the one returned.
            for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                if (item->GetType() == LYRIC_OBJ && item->m_clock == clock)
                    found = static_cast<CLyric*> (item);
            return found;
        }
    };

    // The lyric rules: underline and dash flags from the text, a space
    // after the first byte ends it, a leading space, "/" or "\" takes the
    // dash off the lyric before, an empty text underlines the lyric before.
    bool AddMidiLyric (CMidiFileReader& reader, const TMIDIEvent& event, CTrkBar& trkBar, CBar& bar, TLyricPlace& lastLyric)
    {
        const int count = std::min<int> (event.length, MIDI_LYRIC_BYTES);
        std::string bytes (reinterpret_cast<const char*> (event.data), static_cast<size_t> (std::max (0, count)));
        if (const auto zero = bytes.find ('\0'); zero != std::string::npos)
            bytes.resize (zero);
        // Both flags have to be read before the text is cut at the space, because the cut removes
        // the very space that ends a word: "Glo" gets a dash to the next syllable, while "ria "
        // gets none and is stored as "ria".
        const bool underline = bytes.find ('_') != std::string::npos;
        const bool dash = bytes.empty() || bytes.back() != ' ';
        // The search starts at the second byte so that a leading space survives for the test
        // further down, where it marks the start of a new word.
        if (const auto space = bytes.find (' ', 1); space != std::string::npos)
            bytes.resize (space);
        // A text that begins with a carriage return is a line break; it makes no lyric and leaves
        // the one before unchanged.
        if (! bytes.empty() && bytes[0] == '\r')
            return true;
        CLyric* before = lastLyric.Get (*reader.m_score, reader.m_track.scoreTrack);
        if (bytes.empty())
        {
            if (before != nullptr)
                before->SetFlag (CLyric::HAS_UNDERLINE, true);
            return true;
        }
        if (bytes[0] == ' ' || bytes[0] == '/' || bytes[0] == '\\')
        {
            if (before != nullptr)
                before->SetFlag (CLyric::IS_DASH, false);
            bytes.erase (0, 1);
        }
        bool karaokeUnderline = false;
        if (reader.m_karaoke)
        {
            // In karaoke files a text starting with "@" holds information about the file and not a
            // syllable.
            if (! bytes.empty() && bytes[0] == '@')
                return true;
            // Looks past this event at the delta time of the next one. The bytes 0x89 0x00 are a
            // variable-length number, 9 * 128 + 0 = 1152 ticks, and exactly this wait after a
            // syllable with a dash adds the underline. Fits is asked first, so that the two bytes
            // are read only when the reader has them.
            const std::uint8_t* after = event.data + event.length;
            karaokeUnderline = dash && reader.Fits (after, 2) && after[0] == 0x89 && after[1] == 0x00;
        }
        // A lone "/", "\" or space ends here: it has already taken the dash off the lyric before
        // and leaves no text to insert.
        if (bytes.empty())
            return true;

        juce::String text;
        for (unsigned char c : bytes)
            text += static_cast<juce::juce_wchar> (c);
        const int clock = reader.m_track.clock;
        // The text makes the record longer than the fixed part of a CLyric, so it is built in a
        // zeroed, aligned buffer with room for the longest record, not in a plain CLyric variable.
        alignas (CLyric) std::uint8_t storage[CLyric::MAX_RECORD_LENGTH + 2] = {};
        auto& lyric = *reinterpret_cast<CLyric*> (storage);
        lyric.Init (LYRIC_OBJ, CLyric::RECORD_LENGTH);
        lyric.IBarItem (0, clock, std::clamp (bar.ClockToPos (clock, false), 0, 1023));
        lyric.SetFlag (CLyric::IS_DASH, dash);
        lyric.SetFlag (CLyric::HAS_UNDERLINE, underline || karaokeUnderline);
        lyric.SetText (text);
        CBarItem* inserted = trkBar.InsertItem (lyric, true);
        if (inserted == nullptr)
            return false;
        lastLyric.bar = event.bar;
        lastLyric.clock = clock;
        return true;
    }

    // A program change after the first note: an expression that plays it,
    // named after the technique or the program.
    bool AddProgramExpression (CTrkBar& trkBar, CBar& bar, int clock, int program)
    {
        CBarItem* item = trkBar.CreateItem (EXPRESSION_OBJ, clock);
        if (item == nullptr)
            return false;
        item->IBarItem (0, clock, std::clamp (bar.ClockToPos (clock, false), 0, 1023));
        auto* expression = static_cast<CExpression*> (item);
        expression->m_vOffset = -300;
        expression->SetExprKind (CExpression::PLAYBACK_EVENT);
        expression->m_playback = TExprPlayback {};
        expression->m_playback.m_ksVelocity = TExprPlayback::DEFAULT_KS_VELOCITY;
        expression->m_playback.m_prgChg = static_cast<std::int8_t> (program + 1);
        expression->m_enclosure = TEnclosure {};
        expression->m_font = gFallbackFont;
        expression->m_font.m_size = 9;
        expression->m_endSlot = expression->m_slot;
        juce::String text = program == 44 ? juce::String ("Tremolo")
                          : program == 45 ? juce::String ("pizz")
                                          : "PC:" + juce::String (GetGMProgramName (program) != nullptr ? GetGMProgramName (program) : "");
        // The size counts the closing zero and is then rounded up to even: "pizz" needs 4 + 1 = 5
        // bytes and gets 6, "Tremolo" needs 8 and gets 8.
        const int bytes = static_cast<int> (text.getNumBytesAsUTF8()) + 1;
        auto* grown = static_cast<CExpression*> (trkBar.GetItems()->ResizeItem (item, (bytes + 1) & ~1));
        if (grown == nullptr)
            return false;
        grown->SetFlag (CExpression::HAS_TEXT, true);
        grown->SetFlag2 (CExpression::PRINT_TEXT, true);
        grown->SetText (text);
        return true;
    }

    // The sustain pedal as a pedal sign that presses or releases it.
    bool AddPedalSign (CTrkBar& trkBar, CBar& bar, int clock, bool down, int staff)
    {
        CBarItem* item = trkBar.CreateItem (SYMBOL_OBJ, clock);
        if (item == nullptr)
            return false;
        item->IBarItem (0, clock, std::clamp (bar.ClockToPos (clock, false), 0, 1023));
        item->SetStaff (staff);
        auto& symbol = static_cast<CSymbol&> (*item);
        symbol.m_vOffset = MIDI_PEDAL_V_OFFSET;
        symbol.m_data = static_cast<std::uint16_t> (down ? MIDI_PEDAL_DOWN_GLYPH : MIDI_PEDAL_UP_GLYPH);
        symbol.m_font = gMusicFont;
        // The controller number is stored one higher than MIDI's own, so the sustain pedal, 64, is
        // written as 65. The file's value is reduced to pressed or released: AddPedalSign learns
        // only whether it was zero.
        symbol.m_playback.m_ctrlNum[0] = 64 + 1;
        symbol.m_playback.m_ctrlValue[0] = static_cast<std::uint8_t> (down ? 127 : 0);
        return true;
    }

    // A channel message kept as data: controllers, aftertouch, pressure, bend.
    bool AddMidiData (CTrkBar& trkBar, int type, int clock, int voice, int data1, int data2)
    {
        CBarItem* item = trkBar.CreateItem (static_cast<TItemType> (type), clock);
        if (item == nullptr)
            return false;
        item->IBarItem (voice, clock, 0);
        static_cast<CData&> (*item).SetData (data1, data2);
        return true;
    }

    // A released note into the track-bar of its start bar.
    bool AddPendingNote (CScore& score, TMidiPendingNote& note, int tick, int releaseVelocity)
    {
        // The entry is given back before anything can fail or return, so a note that is dropped
        // for having no length does not block a place in the table.
        note.inUse = 0;
        note.duration = tick - note.startTick;
        if (note.duration <= 0)
            return true;
        // A velocity of 0 stands for a release without one, as from a note-on used as note-off or
        // from CloseSoundingNotes, and becomes 64, the middle value.
        note.releaseVelocity = static_cast<std::uint8_t> (releaseVelocity != 0 ? releaseVelocity : 64);
        // The note goes into the bar where it began, with its whole duration, even when the
        // release came several bars later; the notation divides it afterwards.
        CTrkBar* trkBar = score.GetTrkBar (note.track, note.bar);
        if (trkBar == nullptr)
            return false;
        trkBar->LinkChain();
        return CTrkBarServices (*trkBar).AddRawNote (note, -1);
    }

    // A note-on into the first free pending entry; none free drops it.
    void StartPendingNote (CMidiFileReader& reader, const TMIDIEvent& event, int transposition)
    {
        TMidiTrackState& state = reader.m_track;
        // Counted even when the table has no free entry. ReadTrackChannelMessage takes a count of
        // 0 to mean that a program change still sets the track's own instrument.
        ++state.noteCount;
        int voice = 0;
        // Without a filter, channels become voices in the order of their first notes: an entry of
        // 255 is free and is claimed by the channel at hand. Notes on channels 4, 2, 4 thus get
        // voices 0, 1, 0. A channel that finds no entry goes to voice 7; a filtered track puts
        // everything into voice 0.
        if (state.channelFilter == -1)
        {
            voice = 7;
            for (int i = 0; i < TMidiTrackState::NUM_MAPPED_CHANNELS; ++i)
            {
                auto& place = state.channelVoices[static_cast<size_t> (i)];
                if (place == 255)
                    place = static_cast<std::uint8_t> (state.channel);
                if (place == state.channel)
                {
                    voice = i;
                    break;
                }
            }
        }
        for (auto& note : state.pending)
            if (note.inUse == 0)
            {
                note = TMidiPendingNote {};
                note.inUse = 1;
                note.track = state.scoreTrack;
                note.bar = event.bar;
                note.clock = state.clock;
                note.startTick = event.tick;
                note.splitPoint = static_cast<std::uint8_t> (std::clamp (state.splitPoint, 0, 127));
                note.channel = static_cast<std::uint8_t> (state.channel);
                note.voice = static_cast<std::uint8_t> (voice);
                // The pitch is kept without the track's transposition, and the release adds it
                // again to find the note. With a transposition of -12, key 60 is stored as 72 and
                // matched as 72 - 12 = 60, so both places must use the same value.
                note.pitch = static_cast<std::uint8_t> (std::clamp (event.data1 - transposition, 0, 127));
                note.velocity = event.data2;
                return;
            }
    }

    // The channel messages of a track: notes, programs, controllers and data.
    bool ReadTrackChannelMessage (CMidiFileReader& reader, const TMIDIEvent& event, CTrkBar& trkBar, CBar& bar)
    {
        TMidiTrackState& state = reader.m_track;
        CScore& score = *reader.m_score;
        CTrack& track = *state.track;
        const int transposition = track.GetTransposition();
        const int kind = event.status & 0xF0;
        const int clock = state.clock;
        state.statusKind = kind;
        if (kind == 0x90 && event.data2 > 0)
        {
            StartPendingNote (reader, event, transposition);
            return true;
        }
        // A note-on with velocity 0 arrives here too, since MIDI treats it as a release.
        if (kind == 0x80 || kind == 0x90)
        {
            // One release closes one note, the first in table order with that key and channel, so
            // a key struck twice needs two releases. A release that matches nothing is ignored.
            for (auto& note : state.pending)
                if (note.inUse != 0 && note.pitch + transposition == event.data1 && note.channel == state.channel)
                    return AddPendingNote (score, note, event.tick, event.data2);
            return true;
        }
        if (kind == 0xC0)
        {
            const int program = event.data1;
            // Before the first note a program change chooses the instrument of all the track's
            // voices, and a later one in that stretch replaces it; on the drum channel the patch
            // is set to 0. After the first note it becomes an item at its clock instead.
            if (state.noteCount == 0)
            {
                for (int v = 0; v < CTrack::NUM_VOICES; ++v)
                    track.m_voices[v].patchId = state.channel == MIDI_DRUM_CHANNEL ? 0 : program;
                state.lastProgram = program;
                return true;
            }
            // Files often repeat the current program; a repeat makes no expression.
            if (program == state.lastProgram)
                return true;
            state.lastProgram = program;
            return AddProgramExpression (trkBar, bar, clock, program);
        }
        if (kind == 0xB0)
        {
            const int controller = event.data1;
            // On a grand staff the sign belongs to the lower staff, number 1. With the option off
            // the pedal is stored further down like any other controller.
            if (controller == 64 && state.sustainAsPedal != 0)
                return AddPedalSign (trkBar, bar, clock, event.data2 != 0, track.m_trackType == 1 ? 1 : 0);
            // Bank select (0 and 32) and data entry (6 and 38) make no item, and they leave
            // lastControllerClock as it was.
            if (controller == 0 || controller == 32 || controller == 6 || controller == 38)
                return true;
            state.lastControllerClock = clock;
            return AddMidiData (trkBar, static_cast<int> (CONTROLLER_OBJ), clock, 0, event.data1, event.data2);
        }
        // The item type is computed from the status: 0xA0 gives 10 + 160 = 170, 0xD0 gives 173 and
        // 0xE0 gives 174. The values of TItemType must keep this spacing for the cast in
        // AddMidiData to hold.
        if (kind == 0xA0 || kind == 0xD0 || kind == 0xE0)
            return AddMidiData (trkBar, (kind >> 4) + 160, clock, 0, event.data1, event.data2);
        return true;
    }

    // The meta events of a music track.
    int ReadTrackMeta (CMidiFileReader& reader, const TMIDIEvent& event, CTrkBar& trkBar, CBar& bar, TLyricPlace& lastLyric)
    {
        TMidiTrackState& state = reader.m_track;
        CScore& score = *reader.m_score;
        CTrack& track = *state.track;
        const int format = reader.m_header.format;
        switch (event.metaType)
        {
            case 0x01:
                // The channels of a format 0 file share one chunk, which is read again for each
                // slot. A text is taken only where the channel last read is the slot's filter.
                if (format == 0 && state.channel != state.channelFilter)
                    return 0;
                if (reader.m_karaoke)
                    return AddMidiLyric (reader, event, trkBar, bar, lastLyric) ? 0 : 2;
                return AddMidiText (score, state.scoreTrack, event.bar, state.clock, 0, MidiTextToString (event)) ? 0 : 2;
            case 0x03:
                // Only in format 1 does a chunk's name belong to a single track. ConvertMidiTracks
                // writes the slot's name over m_name after this pass, but not over m_shortName.
                if (format == 1)
                {
                    const juce::String name = MidiTextToString (event).substring (0, MIDI_NAME_BYTES);
                    name.copyToUTF8 (track.m_name, CTrack::NAME_SIZE);
                    name.copyToUTF8 (track.m_shortName, CTrack::NAME_SIZE);
                }
                return 0;
            case 0x04:
                // The device of an instrument name: the name lookup answers device 0.
                for (auto& voice : track.m_voices)
                    voice.deviceId = 0;
                return 0;
            case 0x05:
                // Outside format 1 a single slot, the one filtered to channel index 3, takes the
                // lyrics; reading them for every slot would repeat the words under each staff.
                if (format == 1 || state.channelFilter == 3)
                    return AddMidiLyric (reader, event, trkBar, bar, lastLyric) ? 0 : 2;
                return 0;
            case 0x06:
            case 0x07:
                // On the score's first track markers and cue points become texts of kind 1, as the
                // conductor pass writes them. Other tracks keep them as ordinary texts, and only
                // in format 1.
                if (state.scoreTrack == 0)
                    return AddMidiText (score, 0, event.bar, state.clock, 1, MidiTextToString (event)) ? 0 : 2;
                if (format == 1)
                    return AddMidiText (score, state.scoreTrack, event.bar, state.clock, 0, MidiTextToString (event)) ? 0 : 2;
                return 0;
            case 0x20:
                // The channel prefix counts only at the very start of a track read without a
                // filter; a filtered track has its channel already.
                if (event.tick == 0 && state.channelFilter == -1 && event.length >= 1 && event.data[0] <= 15)
                    for (auto& voice : track.m_voices)
                        voice.channel = event.data[0];
                return 0;
            case 0x59:
            {
                if (event.length < 1 || track.m_trackType == CTrack::TYPE_DRUM || track.m_trackType == CTrack::TYPE_TABLATURE)
                    return 0;
                const int code = MidiKeyCode (static_cast<std::int8_t> (event.data[0]));
                if (code < 0)
                    return 0;
                // A key is written only on a barline and only if it differs from the last one
                // read. In the first bar it must also differ from the key BuildMidiScore gave the
                // track, or the same signature would be entered twice. lastKey follows each key
                // read, written or not.
                const bool change = event.tick == event.barStart && code != state.lastKey && (event.bar > 0 || code != track.GetKey());
                state.lastKey = code;
                if (change && ! AddMidiKeyChange (score, event.bar, code, state.scoreTrack))
                    return 2;
                return 0;
            }
            default:
                return 0;
        }
    }

    // Notes still sounding at the end of the track close at its last tick.
    bool CloseSoundingNotes (CMidiFileReader& reader, int endTick)
    {
        for (auto& note : reader.m_track.pending)
            if (note.inUse != 0 && ! AddPendingNote (*reader.m_score, note, endTick, 0))
                return false;
        return true;
    }

    // Fills the engine's settings for one slot and notates its track.
    int NotateMidiTrack (TMidiImport& import, int slotIndex, int scoreTrack)
    {
        TMidiImportTrack& slot = import.slots[static_cast<size_t> (slotIndex)];
        CScore& score = *import.score;
        CTrack* track = score.GetTrack (scoreTrack);
        if (slot.transcribe == 0 || track == nullptr)
            return 0;
        const int base = gNoteDurations[std::clamp<int> (slot.quantize, 0, NUM_NOTE_VALUES - 1)];
        // Each dot adds half of the part before it: a base of 240 with one dot gives 240 + 120 =
        // 360, with two dots 420.
        double grid = base;
        double part = base;
        for (int d = 0; d < slot.quantizeDots; ++d)
        {
            part /= 2;
            grid += part;
        }
        const int gridClocks = std::max (1, static_cast<int> (grid));
        // The test compares raw notes, so it has to run before NotateBars turns them into written
        // ones. Its answer is stored in the slot, where the drum branch below reads it again.
        if (slot.voices == 0 && DetectMultipleVoices (import, scoreTrack, gridClocks))
            slot.voices = 2;
        const bool drums = track->m_trackType == CTrack::TYPE_DRUM;
        InitNotationForImport (&score, gridClocks, true, slot.voices > 0, drums);
        // Set after InitNotationForImport, so that this value stands. It is one clock short of
        // half the grid: 119 for a grid of 240.
        gNotation.offset = gridClocks / 2 - 1;
        const int lastBar = score.GetNumBars() - 1;
        if (drums)
        {
            // A drum track is notated voice by voice on its single staff, where a pitched track
            // takes all its staves in one call.
            for (int voice = 0; voice < 4; ++voice)
                if (CNotationEngine::NotateBars (scoreTrack, 0, lastBar, 0, 0, voice, kLater) != CNotationEngine::NOTATE_OK)
                    return 2;
            // Single-voice slots: every further voice the drum map gives a
            // sound (once: a second run over written notes finds no raw note).
            if (slot.voices == 0)
                for (int voice = 4; voice < CTrack::NUM_VOICES; ++voice)
                {
                    bool used = false;
                    for (int d = 0; d < CTrack::NUM_DRUM_PARTS && ! used; ++d)
                        used = track->GetDrumPartVoice (d) == voice;
                    if (used && CNotationEngine::NotateBars (scoreTrack, 0, lastBar, 0, 0, voice, kLater) != CNotationEngine::NOTATE_OK)
                        return 2;
                }
            return 0;
        }
        const int lastStaff = track->GetNumStaves() - 1;
        return CNotationEngine::NotateBars (scoreTrack, 0, lastBar, 0, std::max (0, lastStaff), 0, kLater)
                   != CNotationEngine::NOTATE_OK ? 2 : 0;
    }

    // A drum track's voices, bar by bar: each note takes in the rest after
    // it where the sum is one note value, then the voice is beamed again.
    void MergePercussionRests (CScore& score, int scoreTrack)
    {
        CTrack* track = score.GetTrack (scoreTrack);
        if (track == nullptr)
            return;
        // Only voices that some drum part is mapped to are visited below; numbers outside the
        // track's voices are left out, as they would index past the array.
        std::array<bool, CTrack::NUM_VOICES> used {};
        for (int d = 0; d < CTrack::NUM_DRUM_PARTS; ++d)
            if (const int voice = track->GetDrumPartVoice (d); voice >= 0 && voice < CTrack::NUM_VOICES)
                used[static_cast<size_t> (voice)] = true;
        for (int b = 0; b < score.GetNumBars(); ++b)
        {
            CTrkBar* trkBar = score.GetTrkBar (scoreTrack, b);
            if (trkBar == nullptr || trkBar->GetItems() == nullptr)
                continue;
            for (int voice = 0; voice < CTrack::NUM_VOICES; ++voice)
            {
                if (! used[static_cast<size_t> (voice)])
                    continue;
                trkBar->LinkChain();
                std::vector<CBarItem*> items;
                for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
                    if ((item->m_type == NOTE_OBJ || item->m_type == REST_OBJ) && item->GetVoice() == voice)
                        items.push_back (item);
                // After a merge the index also skips the rest that was taken in, so a note absorbs
                // one rest at most: of note, rest, rest the second rest stays. Notes and rests on
                // different staves are not joined.
                for (size_t i = 0; i + 1 < items.size(); ++i)
                    if (items[i]->m_type == NOTE_OBJ && items[i + 1]->m_type == REST_OBJ
                        && items[i]->GetStaff() == items[i + 1]->GetStaff() && MergeNotePair (*trkBar, *items[i], *items[i + 1]))
                        ++i;
                InitAutoBeam (&score, *trkBar, true, 0, false);
                AutoBeam (scoreTrack, { 0, voice }, 0, kMidiBarEndClock);
            }
        }
    }
}

// 600000000 / us is hundredths of a beat per minute, computed in 64 bits.
int MidiTempoFromMicroseconds (std::uint32_t microseconds)
{
    if (microseconds == 0)
        return 0;
    // The whole-number division comes before the factor 10, so results move in steps of ten, a
    // tenth of a beat: 350000 microseconds give 1714 * 10 = 17140, or 171.4 beats a minute.
    const std::int64_t tempo = (600000000LL / microseconds) * 10;
    return static_cast<int> (std::clamp<std::int64_t> (tempo, CTempo::MIN_VALUE, CTempo::MAX_VALUE));
}

// Latin-1: one character per byte.
juce::String MidiTextToString (const TMIDIEvent& event)
{
    juce::String text;
    // The text ends at the event's length or at the first zero byte, whichever comes first; an
    // event without data gives an empty string.
    for (int i = 0; i < event.length && event.data != nullptr && event.data[i] != 0; ++i)
        text += static_cast<juce::juce_wchar> (event.data[i]);
    return text;
}

// Tempos, meters, keys, markers, title and copyright of the first chunk.
int ReadConductorTrack (CMidiFileReader& reader, juce::String& title, juce::String& copyright)
{
    CScore& score = *reader.m_score;
    CBar* first = score.GetBar (0);
    if (first == nullptr)
        return 2;
    // MIDI's tempo until a file sets one is 120 quarters a minute. The running value starts the
    // same, as new measures take their tempo from it.
    first->m_tempo = 12000;
    int tempo = 12000;
    if (reader.SeekMidiTrack (0) == nullptr)
        return 3;
    reader.m_chunkStart = reader.GetData();
    const std::int32_t lastTick = reader.ReadLastTick();
    TMIDIEvent event;
    event.Reset (first->m_meter.m_barClocks);
    int lastKey = -1;
    for (;;)
    {
        // The answer is tested at the foot of the loop, so the event that comes with false, the
        // last one, is still placed in its bar and handled.
        const bool more = reader.ReadMidiEvent (event);
        const EBarOfEvent place = AdvanceToEventBar (reader, event, true, tempo, lastTick);
        if (place == EBarOfEvent::failed)
            return 2;
        if (place == EBarOfEvent::beyondLimit)
            break;
        const int clock = event.tick - event.barStart;
        if (event.status == 0xFF)
            switch (event.metaType)
            {
                case 0x02: copyright = MidiTextToString (event); break;
                case 0x03: title = MidiTextToString (event); break;
                case 0x06:
                case 0x07:
                    if (! AddMidiText (score, 0, event.bar, clock, 1, MidiTextToString (event)))
                        return 2;
                    break;
                case 0x51:
                    if (! AddMidiTempo (score, event, clock, tempo))
                        return 2;
                    break;
                case 0x58: SetMidiMeter (score, event); break;
                case 0x59:
                {
                    if (event.length < 1)
                        break;
                    const int code = MidiKeyCode (static_cast<std::int8_t> (event.data[0]));
                    if (code < 0)
                        break;
                    // A key in the first bar is only remembered, because BuildMidiScore has
                    // already given the tracks their keys from the slots. It still serves for
                    // comparison, so that a later event with the same key adds no change.
                    if (event.tick == event.barStart && event.bar > 0 && code != lastKey && ! AddMidiKeyChange (score, event.bar, code, -1))
                        return 2;
                    lastKey = code;
                    break;
                }
                default: break;
            }
        if (! more)
            break;
    }
    return 0;
}

// Bars advanced as the conductor pass does, each event into the track-bar
// of its bar; notes still sounding at the end close there; grand staves
// split, every track-bar sorted.
int ReadMidiTrackEvents (CMidiFileReader& reader, int sourceTrack, int scoreTrack, int channelFilter, int splitPoint,
                         bool sustainAsPedal, bool volumeFromModWheel)
{
    CScore& score = *reader.m_score;
    TMidiTrackState& state = reader.m_track;
    state.Reset (channelFilter, scoreTrack, splitPoint, sustainAsPedal, volumeFromModWheel);
    // Filled in after the reset, because the functions that handle the events reach the track
    // through the state.
    state.track = score.GetTrack (scoreTrack);
    CBar* first = score.GetBar (0);
    if (state.track == nullptr || first == nullptr)
        return 2;
    if (reader.SeekMidiTrack (sourceTrack) == nullptr)
        return 3;
    const std::int32_t lastTick = reader.ReadLastTick();
    TMIDIEvent event;
    event.Reset (first->m_meter.m_barClocks);
    TLyricPlace lastLyric;
    for (;;)
    {
        const bool more = reader.ReadMidiEvent (event);
        // Run before the channel filter, so events of other channels move the bar along as well.
        // The meters are left as the conductor set them, and the tempo of 0 is unused when the
        // conductor flag is false.
        const EBarOfEvent place = AdvanceToEventBar (reader, event, false, 0, lastTick);
        if (place == EBarOfEvent::failed)
            return 2;
        if (place == EBarOfEvent::beyondLimit)
            break;
        state.clock = event.tick - event.barStart;
        CTrkBar* trkBar = score.GetTrkBar (scoreTrack, event.bar);
        CBar* bar = score.GetBar (event.bar);
        if (trkBar == nullptr || bar == nullptr)
            return 2;
        trkBar->LinkChain();
        if (event.status == 0xFF)
        {
            if (const int result = ReadTrackMeta (reader, event, *trkBar, *bar, lastLyric); result != 0)
                return result;
        }
        else if (event.status >= 0x80 && event.status <= 0xEF)
        {
            // Other statuses, such as system exclusive data, match neither branch: they have moved
            // the bar forward and leave nothing in the score.
            const int channel = event.status & 15;
            if (channelFilter == -1 || channel == channelFilter)
            {
                state.channel = channel;
                if (! ReadTrackChannelMessage (reader, event, *trkBar, *bar))
                    return 2;
            }
        }
        if (! more)
            break;
    }
    // The notes still open must be written before the loop below, or they would miss the split
    // between the staves and the sorting.
    if (! CloseSoundingNotes (reader, event.tick))
        return 2;
    for (int b = 0; b < score.GetNumBars(); ++b)
        if (CTrkBar* trkBar = score.GetTrkBar (scoreTrack, b))
        {
            trkBar->LinkChain();
            // The notes are split between the staves before the sort, so that the final order
            // reflects the staff each one ended up on.
            if (splitPoint > 0)
                CTrkBarServices (*trkBar).SplitStaves (scoreTrack, state.quantize, splitPoint);
            trkBar->SortItems();
        }
    return 0;
}

// Raw notes of one grid cell where one lasts more than twice the other, in two bars.
bool DetectMultipleVoices (TMidiImport& import, int scoreTrack, int grid)
{
    CScore& score = *import.score;
    int found = 0;
    grid = std::max (1, grid);
    // Two such bars are needed, so one odd bar does not change the notation; the search ends as
    // soon as the second is found.
    for (int b = 0; b < score.GetNumBars() && found < 2; ++b)
    {
        CTrkBar* trkBar = score.GetTrkBar (scoreTrack, b);
        if (trkBar == nullptr || trkBar->GetItems() == nullptr)
            continue;
        std::vector<std::pair<int, int>> notes;   // cell, duration
        for (CBarItem* item : trkBar->GetItems()->GetLiveRecords())
            if (item->GetType() == RAWNOTE_OBJ)
            {
                const THeadPart* head = static_cast<const CRawNote&> (*item).GetPart (0);
                // The clock is rounded down to the start of its grid cell: with a grid of 240, a
                // note at 250 belongs to cell 240 and one at 239 to cell 0.
                notes.emplace_back (item->m_clock - item->m_clock % grid, head != nullptr ? head->m_clocks : 0);
            }
        bool counts = false;
        // Any pair in one cell is enough for the bar. Lengths of 960 and 240 count, as 960 is more
        // than 480; lengths of 480 and 240 do not, since exactly twice is not more than twice.
        for (size_t a = 0; a < notes.size() && ! counts; ++a)
            for (size_t c = a + 1; c < notes.size() && ! counts; ++c)
                counts = notes[a].first == notes[c].first
                      && (notes[a].second > 2 * notes[c].second || notes[c].second > 2 * notes[a].second);
        if (counts)
            ++found;
    }
    return found >= 2;
}

// The conductor, the title and copyright, then each kept slot: volume,
// events, drum map, name, picture, notation.
int ConvertMidiTracks (TMidiImport& import)
{
    CMidiFileReader& reader = *import.reader;
    CScore& score = *import.score;
    juce::String title;
    juce::String copyright;
    reader.m_furthestBar = 0;
    // The conductor's measures are paginated once, after its last edit.
    const int built = score.GetNumBars();
    if (const int result = ReadConductorTrack (reader, title, copyright); result != 0)
        throw TError { static_cast<TErrorCode> (result) };
    // Trimming is an edit that paginates by itself, so this call is needed only when measures were
    // added and none of them was removed again.
    if (! TrimUnreachedBars (import) && score.GetNumBars() != built)
        score.Paginate (true, false, nullptr);

    TTextBlock block;
    // The block is read first because SplitTitleLines replaces its lines alone; whatever else it
    // holds goes back unchanged.
    score.GetTitleText (0, block);
    SplitTitleLines (title, block);
    score.SetTitleText (0, block);
    TTextBlock rights;
    score.GetTitleText (3, rights);
    SplitTitleLines (copyright, rights);
    score.SetTitleText (3, rights);

    for (int i = 0; i < import.slotCount; ++i)
    {
        TMidiImportTrack& slot = import.slots[static_cast<size_t> (i)];
        // Used in the progress text only: channels are shown counting from 1, otherwise the number
        // is that of the source chunk.
        const int number = import.mapChannelsToStaves != 0 ? slot.channel + 1 : (import.format == 1 ? slot.sourceTrack : 1);
        // Cancelling is returned while failures are thrown; ConvertMidiFile brings both back to a
        // result code.
        if (MidiImportProgress ("Converting Track " + juce::String (number), static_cast<double> (i) / std::max (1, import.slotCount)))
            return 1;
        CTrack* track = score.GetTrack (i);
        if (track == nullptr)
            throw TError { ERROR_OUT_OF_MEMORY };
        // -1 means that SlotVolume found no controller 7 in the slot's channels; the track then
        // starts at 96.
        const int volume = slot.volume == -1 ? 96 : slot.volume;
        for (auto& voice : track->m_voices)
            voice.volume = static_cast<std::int8_t> (std::clamp (volume, 0, 127));
        if (gMidiImportLinks.setBusVolume != nullptr)
            gMidiImportLinks.setBusVolume (score, i, volume);

        // Put into the state before the events are read, since ReadMidiTrackEvents takes it from
        // there when it splits the staves.
        reader.m_track.quantize = slot.quantize;
        const int filter = import.mapChannelsToStaves != 0 ? slot.channel : -1;
        if (const int result = ReadMidiTrackEvents (reader, slot.sourceTrack, i, filter, slot.splitPoint, slot.sustainAsPedal != 0,
                                                    slot.volumeFromModWheel != 0);
            result != 0)
            throw TError { static_cast<TErrorCode> (result) };
        // Done before the notation, which runs to the last measure of the score and would
        // otherwise also work through measures made ahead in vain.
        TrimUnreachedBars (import);
        const bool drums = track->m_trackType == CTrack::TYPE_DRUM;
        // The map is applied once the events are in the track and before NotateMidiTrack, whose
        // extra drum voices depend on it under the same condition.
        if (drums && slot.voices == 0)
            track->ApplyDrumMap();
        // Written after the events, because a name event in the chunk has set m_name meanwhile;
        // the slot's name is the one that stays.
        slot.GetName().copyToUTF8 (track->m_name, CTrack::NAME_SIZE);
        const int drumKey = slot.channel == MIDI_DRUM_CHANNEL ? slot.channels[0].highest : -1;
        // The program is asked for only now, as program changes at the start of the track have
        // just set it. The highest key helps the search only for the drum channel and is -1
        // otherwise.
        track->m_imageIndex = FindInstrumentByName (slot.GetName(), track->GetVoiceProgram (0), drumKey);
        if (drums)
            track->RenotateTrack();
        if (NotateMidiTrack (import, i, i) != 0)
            throw TError { ERROR_OUT_OF_MEMORY };
    }
    // Makes up for the repairs that NotateBars left to its caller through kLater. It comes before
    // the drum rests are merged, so that MergePercussionRests works on measures that are already
    // put right.
    CNotationEngine::RepairMeasures (score, 0, score.GetNumBars() - 1);
    score.RelinkAll (false);
    for (int t = 0; t < score.GetNumTracks(); ++t)
        if (score.GetTrack (t)->m_trackType == CTrack::TYPE_DRUM)
            MergePercussionRests (score, t);
    return 0;
}
