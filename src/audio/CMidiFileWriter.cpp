#include "audio/CMidiFileWriter.h"

#include "audio/CMidi.h"
#include "audio/CMidiRedirect.h"
#include "audio/CScorePlayer.h"
#include "devices/DevicePortLinks.h"
#include "items/CExpression.h"
#include "items/CTempo.h"
#include "model/items/AlertLinks.h"
#include "model/items/CRawMemory.h"
#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TTempoMap.h"
#include "model/score/TTextBlock.h"
#include "platform/ScopedCMessages.h"
#include "prefs/TPrefs.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

TMidiExportPlayer gMidiExportPlayer;
int gPlaybackMode = 0;

namespace
{
    constexpr int EXPORT_PACK_TICKS = 120;
    // Bars walked at most in play order: jumps that loop for ever end here.
    constexpr int MAX_PLAYED_BARS = 100000;

    // Where the file's tick 0 lies in the first bar: after a pickup's gap,
    // on the interpreter's step of 120 ticks, as a run started there plays.
    int FirstBarStart (CScore& score)
    {
        const CBar* first = score.GetBar (0);
        return first != nullptr ? first->GetPickupGap() / 120 * 120 : 0;
    }

    // Ticks the file gives the grace notes before beat one of a score that
    // starts on its bar line (a pickup's gap already holds them).
    int FileLeadIn (CScore& score)
    {
        return FirstBarStart (score) == 0 ? PlayLeadIn (score) : 0;
    }

    // The real interpreter over one track, its set-up sent; a pickup's
    // notes come at once, not after the beats it lacks; grace notes before
    // the first beat have the lead-in to sound in.
    void StartScorePlayer (CScore& score, int track)
    {
        TPlayerRange range;
        range.firstTrack = track;
        range.lastTrack = track;
        gScorePlayer.StartAt (&score, range, 0, FirstBarStart (score), FileLeadIn (score), false, true);
    }

    bool ScorePlayerAtEnd (CScore& score)
    {
        return gScorePlayer.score == nullptr || gScorePlayer.playBar.load() >= score.GetNumBars();
    }

    void PackScorePlayer() { gScorePlayer.Pack (480); }
    void PlayScorePlayer() { gScorePlayer.PlayDueEvents(); }
    void SilenceScorePlayer (int track) { gScorePlayer.SilenceTracks (track, true); }

    // Big-endian bytes of a number.
    void PutBig (std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
    {
        for (int i = bytes - 1; i >= 0; --i)
            out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
    }

    // Latin-1 bytes of a text ("?" for what Latin-1 lacks), at most maxBytes.
    std::vector<std::uint8_t> Latin1Bytes (const juce::String& text, int maxBytes)
    {
        std::vector<std::uint8_t> out;
        for (int i = 0; i < text.length() && static_cast<int> (out.size()) < maxBytes; ++i)
        {
            const juce::juce_wchar c = text[i];
            out.push_back (static_cast<std::uint8_t> (c < 256 ? c : '?'));
        }
        return out;
    }

    // Hub, playback mode, play flags and the interpreter's score come back
    // on every way out of a file's writing.
    struct TExportState
    {
        explicit TExportState (CScore& s) : score (s) {}
        TExportState (const TExportState&) = delete;
        TExportState& operator= (const TExportState&) = delete;

        CScore& score;
        CMidi* keptHub = gMidi;
        CScore* keptPlayerScore = gScorePlayer.score;
        std::vector<std::uint8_t> exportFlags;
        std::unique_ptr<CMidiRedirect> redirect;

        ~TExportState()
        {
            if (redirect != nullptr)
            {
                redirect->StopPlayback();
                gScorePlayer.Reset();
            }
            gScorePlayer.score = keptPlayerScore;
            gPlaybackMode = 0;
            gMidi = keptHub;
            redirect.reset();
            for (int t = 0; t < score.GetNumTracks() && t < static_cast<int> (exportFlags.size()); ++t)
            {
                CTrack& track = *score.GetTrack (t);
                track.m_flags = static_cast<std::uint8_t> (exportFlags[static_cast<size_t> (t)] != 0 ? (track.m_flags | CTrack::PLAY)
                                                                                                      : (track.m_flags & ~CTrack::PLAY));
            }
        }
    };
}

// The interpreter itself drives the export.
void ResetMidiFileWriter()
{
    gMidiExportPlayer.start = StartScorePlayer;
    gMidiExportPlayer.atEnd = ScorePlayerAtEnd;
    gMidiExportPlayer.pack = PackScorePlayer;
    gMidiExportPlayer.playDueEvents = PlayScorePlayer;
    gMidiExportPlayer.silence = SilenceScorePlayer;
    gPlaybackMode = 0;
}

// Bound to the score; the buffer comes with the writing.
CMidiFileWriter::CMidiFileWriter (CScore& score) : m_score (score)
{
    if (gMidiExportPlayer.start == nullptr)
        ResetMidiFileWriter();
}

CMidiFileWriter::~CMidiFileWriter()
{
    CRawMemory::Free (m_buffer);
}

// Doubles the buffer until n more bytes fit; a refusal is an out-of-memory error.
bool CMidiFileWriter::Reserve (size_t n)
{
    if (m_used + n <= m_capacity)
        return true;
    size_t capacity = std::max<size_t> (m_capacity, MIN_BUFFER);
    while (m_used + n > capacity)
        capacity *= 2;
    void* grown = CRawMemory::Reallocate (m_buffer, capacity);
    if (grown == nullptr)
        return false;
    m_buffer = static_cast<std::uint8_t*> (grown);
    m_capacity = capacity;
    return true;
}

// Into the track's event buffer.
void CMidiFileWriter::WriteMidiBytes (const std::uint8_t* bytes, int count)
{
    if (count <= 0)
        return;
    if (! Reserve (static_cast<size_t> (count)))
        ThrowMemoryError();
    std::memcpy (m_buffer + m_used, bytes, static_cast<size_t> (count));
    m_used += static_cast<size_t> (count);
}

// Seven bits a byte, the most significant first, the high bit on all but the last.
void CMidiFileWriter::WriteMidiVarLen (std::uint32_t value)
{
    std::uint8_t groups[5];
    int n = 0;
    do
    {
        groups[n++] = static_cast<std::uint8_t> (value & 0x7F);
        value >>= 7;
    } while (value != 0 && n < 5);
    std::uint8_t bytes[5];
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t> (groups[n - 1 - i] | (i < n - 1 ? 0x80 : 0));
    WriteMidiBytes (bytes, n);
}

// The time since the last event written.
void CMidiFileWriter::WriteMidiDelta()
{
    WriteMidiVarLen (static_cast<std::uint32_t> (std::max (0, m_currentTick - m_lastTick)));
    m_lastTick = std::max (m_lastTick, m_currentTick);
}

// Meta lengths are variable-length quantities, so that a text of 128 bytes
// or more is not read as a continuation byte.
void CMidiFileWriter::WriteMidiMeta (int type, const std::uint8_t* data, int count)
{
    WriteMidiDelta();
    const std::uint8_t head[2] = { 0xFF, static_cast<std::uint8_t> (type) };
    WriteMidiBytes (head, 2);
    WriteMidiVarLen (static_cast<std::uint32_t> (std::max (0, count)));
    WriteMidiBytes (data, count);
}

// Names and texts as Latin-1, cut to their limit.
void CMidiFileWriter::WriteMidiText (int type, const juce::String& text, int maxBytes)
{
    const auto bytes = Latin1Bytes (text, maxBytes);
    WriteMidiMeta (type, bytes.data(), static_cast<int> (bytes.size()));
}

// The syllable and its space; a word's end is an empty lyric at the same tick.
void CMidiFileWriter::WriteMidiLyric (const juce::String& text, bool joined, bool end)
{
    auto bytes = Latin1Bytes (text, MAX_LYRIC_BYTES);
    if (! joined)
        bytes.push_back (' ');
    WriteMidiMeta (0x05, bytes.data(), static_cast<int> (bytes.size()));
    if (end)
        WriteMidiMeta (0x05, nullptr, 0);
}

// Sharps and flats from the key code; codes outside 0-14 write nothing.
void CMidiFileWriter::WriteMidiKeySig (int keyCode)
{
    if (keyCode < 0 || keyCode > 14)
        return;
    const int sharps = keyCode == 0 ? 0 : (keyCode <= 7 ? -keyCode : keyCode - 7);
    const std::uint8_t data[2] = { static_cast<std::uint8_t> (static_cast<std::int8_t> (sharps)), 0 };
    WriteMidiMeta (0x59, data, 2);
}

// Microseconds per quarter: (600000000 / tempo) x 10.
void CMidiFileWriter::WriteMidiTempo (int tempo)
{
    tempo = std::clamp (tempo, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
    const std::uint32_t microseconds = static_cast<std::uint32_t> (600000000 / tempo) * 10;
    const std::uint8_t data[3] = { static_cast<std::uint8_t> (microseconds >> 16), static_cast<std::uint8_t> (microseconds >> 8),
                                   static_cast<std::uint8_t> (microseconds) };
    WriteMidiMeta (0x51, data, 3);
}

// Numerator, the denominator's power of two, the click in MIDI clocks, 8.
void CMidiFileWriter::WriteMidiTimeSig (int numerator, int denominator, int click)
{
    int power = 0;
    while ((1 << power) < denominator && power < 7)
        ++power;
    const std::uint8_t data[4] = { static_cast<std::uint8_t> (numerator), static_cast<std::uint8_t> (power),
                                   static_cast<std::uint8_t> (click / 20), 8 };
    WriteMidiMeta (0x58, data, 4);
}

// A failed append is remembered and reported when the file is finished.
void CMidiFileWriter::AppendToFile (const void* bytes, size_t count)
{
    if (m_out == nullptr || ! m_out->write (bytes, count))
        m_failed = true;
}

// "MThd", 6, format 1, the track count, 480.
void CMidiFileWriter::WriteMidiHeader()
{
    std::vector<std::uint8_t> header { 'M', 'T', 'h', 'd' };
    PutBig (header, 6, 4);
    PutBig (header, 1, 2);
    PutBig (header, static_cast<std::uint32_t> (m_numTracks), 2);
    PutBig (header, DIVISION, 2);
    AppendToFile (header.data(), header.size());
}

// The end-of-track event, then the chunk header and the data.
void CMidiFileWriter::EndMidiTrack()
{
    WriteMidiMeta (0x2F, nullptr, 0);
    std::vector<std::uint8_t> chunk { 'M', 'T', 'r', 'k' };
    PutBig (chunk, static_cast<std::uint32_t> (m_used), 4);
    AppendToFile (chunk.data(), chunk.size());
    AppendToFile (m_buffer, m_used);
    m_used = 0;
}

// The tempo list walks the bars as playback does (repeats and jumps
// unfolded): each bar's tempo at its start, its tempo marks and the tempo
// changes of its expressions; then time signatures where the meter changes
// and tempos where the tempo does.
void CMidiFileWriter::WriteMidiConductor()
{
    TPlayerRange none;
    none.firstTrack = 0;
    none.lastTrack = -1;
    gScorePlayer.StartAt (&m_score, none, 0, 0, 0, false, false);
    m_currentTick = m_lastTick = 0;
    m_used = 0;
    TTextBlock title;
    m_score.GetTitleText (0, title);
    WriteMidiText (0x03, juce::String::fromUTF8 (title.m_lines[0]), MAX_NAME_BYTES);

    TTempoMap tempos;
    std::vector<int> barAtTick;
    int noteValue = 3;
    bool dotted = false;
    std::int64_t tick = 0;
    int walked = 0;
    for (int b = 0; b >= 0 && b < m_score.GetNumBars() && walked < MAX_PLAYED_BARS && tick < INT32_MAX / 2; ++walked)
    {
        CBar* bar = m_score.GetBar (b);
        // A pickup bar sounds without the beats it lacks (the interpreter
        // skips them at its bar marker); the first bar as the tracks start it.
        const int gap = walked == 0 ? FirstBarStart (m_score) : bar->GetPickupGap();
        const auto atClock = [&] (std::int64_t clock) { return static_cast<int> (tick + std::max<std::int64_t> (0, clock - gap)); };
        const int barTempo = std::clamp<int> (bar->m_tempo, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
        if (! tempos.InsertTempoChange (b, static_cast<int> (tick), TempoToQuarterBpm (barTempo, noteValue, dotted), barTempo))
            ThrowMemoryError();
        CBarItem* cursor = nullptr;
        while (bar->FindItemAt (cursor, ANY_ITEM_TYPE))
        {
            if (cursor->GetType() == TEMPO_OBJ)
            {
                const auto& mark = static_cast<const CTempo&> (*cursor);
                noteValue = mark.GetNoteHead();
                dotted = mark.HasFlag1 (CTempo::HAS_DOT);
                const int value = std::clamp<int> (mark.m_displayedValue, CTempo::MIN_VALUE, CTempo::MAX_VALUE);
                if (! tempos.InsertTempoChange (b, atClock (mark.m_clock),
                                                TempoToQuarterBpm (value, noteValue, dotted), value))
                    ThrowMemoryError();
            }
            else if (cursor->GetType() == EXPRESSION_OBJ)
            {
                const auto& expression = static_cast<const CExpression&> (*cursor);
                if (expression.GetExprKind() != CExpression::TEMPO_CHANGE)
                    continue;
                // The expression counts from the bar's score time; here the bar
                // starts where play order has reached.
                TTempoMap changes;
                if (! expression.AddTempoChanges (changes, m_score, b, noteValue, dotted))
                    ThrowMemoryError();
                for (const TTempoEntry& entry : changes.m_entries)
                    if (! tempos.InsertTempoChange (b, atClock (entry.clock - bar->m_scoreTime), entry.quarterTempo, entry.value))
                        ThrowMemoryError();
            }
        }
        tick += std::max (0, bar->GetLength() - gap);
        b = gScorePlayer.GetNextBar (b);
    }
    // The music starts after the grace notes' lead-in; the opening tempo
    // and meter hold from tick 0.
    const int leadIn = FileLeadIn (m_score);
    const int end = static_cast<int> (tick) + leadIn;

    int lastNumerator = 0, lastDenominator = 0, lastTempo = -1;
    for (const TTempoEntry& entry : tempos.m_entries)
    {
        m_currentTick = entry.clock > 0 ? entry.clock + leadIn : entry.clock;
        const CBar* bar = m_score.GetBar (entry.bar);
        if (bar != nullptr && (bar->m_meter.m_topNum != lastNumerator || bar->m_meter.m_botNum != lastDenominator))
        {
            lastNumerator = bar->m_meter.m_topNum;
            lastDenominator = bar->m_meter.m_botNum;
            const int click = bar->m_meter.m_unAccentedClocks > 0 ? bar->m_meter.m_unAccentedClocks : bar->m_meter.m_beatClocks;
            WriteMidiTimeSig (lastNumerator, lastDenominator, click);
        }
        if (entry.quarterTempo > 0 && entry.quarterTempo != lastTempo)
        {
            lastTempo = entry.quarterTempo;
            WriteMidiTempo (entry.quarterTempo);
        }
    }
    // The conductor lasts as long as the music it leads.
    m_currentTick = std::max (m_currentTick, end);
    EndMidiTrack();
}

// The track's name, then the interpreter tick by tick, packing every 120
// ticks, until it passes the last bar; the notes still sounding end there.
void CMidiFileWriter::WriteMidiTrack (int track)
{
    m_currentTick = m_lastTick = 0;
    m_used = 0;
    CTrack* scoreTrack = m_score.GetTrack (track);
    if (scoreTrack == nullptr)
        return;
    WriteMidiText (0x03, juce::String::fromUTF8 (scoreTrack->m_name), MAX_NAME_BYTES);
    const int port = scoreTrack->m_voices[0].deviceId;
    if (port >= 0)
        if (const juce::String name = GetPortName (port, false); name.isNotEmpty())
            WriteMidiText (0x04, name, MAX_PORT_NAME_BYTES);
    m_score.LinkBarItems();
    gMidiExportPlayer.start (m_score, track);
    // Jumps that loop for ever end after this many ticks.
    std::int64_t total = 0;
    for (int b = 0; b < m_score.GetNumBars(); ++b)
        total += m_score.GetBar (b)->GetLength();
    const std::int64_t limit = std::min<std::int64_t> (INT32_MAX / 2, total * 64 + 100000);
    std::int64_t ticks = 0;
    while (! gMidiExportPlayer.atEnd (m_score) && ticks < limit)
    {
        if (ticks % EXPORT_PACK_TICKS == 0)
            gMidiExportPlayer.pack();
        gMidiExportPlayer.playDueEvents();
        ++ticks;
        ++m_currentTick;
    }
    m_currentTick = std::max (0, m_currentTick - 1);
    gMidiExportPlayer.silence (track);
    EndMidiTrack();
}

// Buffer, export flags, the redirect in the hub's place, the tracks, then
// the finished file over the target.
int CMidiFileWriter::WriteMidiFile (const juce::File& target)
{
    const std::int64_t size = std::max<std::int64_t> (MIN_BUFFER, m_score.GetMemorySize() / 4);
    m_buffer = static_cast<std::uint8_t*> (CRawMemory::Reallocate (nullptr, static_cast<size_t> (size)));
    if (m_buffer == nullptr)
    {
        gErrorCode = ERROR_OUT_OF_MEMORY;
        return ERROR_OUT_OF_MEMORY;
    }
    m_capacity = static_cast<size_t> (size);

    TExportState state (m_score);
    m_score.UpdateTrackFlags();
    m_numTracks = 1;
    for (int t = 0; t < m_score.GetNumTracks(); ++t)
    {
        CTrack& track = *m_score.GetTrack (t);
        const bool plays = (track.m_flags & CTrack::PLAY) != 0;
        state.exportFlags.push_back (plays ? 1 : 0);
        m_numTracks = static_cast<std::int16_t> (m_numTracks + (plays ? 1 : 0));
        track.m_flags = static_cast<std::uint8_t> (track.m_flags & ~CTrack::PLAY);
    }
    if (m_numTracks == 1)
        return ERROR_NONE;

    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return gErrorCode = ERROR_WRITE_FAILED;
    const ScopedCMessages cMessages;
    const juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    auto stream = std::make_unique<juce::FileOutputStream> (temp.getFile(), 16384);
    if (! stream->openedOk())
    {
        stream.reset();
        temp.deleteTemporaryFile();
        return gErrorCode = ERROR_WRITE_FAILED;
    }
    m_out = stream.get();

    gErrorCode = ERROR_NONE;
    gPlaybackMode = 1;
    state.redirect = std::make_unique<CMidiRedirect> (*this);
    gMidi = state.redirect.get();
    try
    {
        WriteMidiHeader();
        WriteMidiConductor();
        for (int t = 0; t < m_score.GetNumTracks(); ++t)
        {
            if (state.exportFlags[static_cast<size_t> (t)] == 0)
                continue;
            CTrack& track = *m_score.GetTrack (t);
            track.m_flags = static_cast<std::uint8_t> (track.m_flags | CTrack::PLAY);
            WriteMidiTrack (t);
            track.m_flags = static_cast<std::uint8_t> (track.m_flags & ~CTrack::PLAY);
        }
    }
    catch (const TError& error)
    {
        if (gErrorCode == ERROR_NONE)
            gErrorCode = error.m_code != ERROR_NONE ? error.m_code : ERROR_WRITE_FAILED;
    }
    catch (const std::bad_alloc&)
    {
        gErrorCode = ERROR_OUT_OF_MEMORY;
    }

    stream->flush();
    if (! stream->getStatus().wasOk())
        m_failed = true;
    m_out = nullptr;
    stream.reset();
    if (gErrorCode == ERROR_NONE && (m_failed || ! temp.overwriteTargetFileWithTemporary()))
        gErrorCode = ERROR_WRITE_FAILED;
    temp.deleteTemporaryFile();
    return gErrorCode;
}

// "SendSync" is off while the file is written; any failure above a cancel
// is shown under "File Write Error".
bool ExportMidiFile (CScore& score, const juce::File& target)
{
    const bool sendSync = gPrefs.m_sendSync;
    gPrefs.m_sendSync = false;
    int result = ERROR_NONE;
    try
    {
        CMidiFileWriter writer (score);
        result = writer.WriteMidiFile (target);
    }
    catch (...)
    {
        result = gErrorCode != ERROR_NONE ? gErrorCode : ERROR_WRITE_FAILED;
    }
    gPrefs.m_sendSync = sendSync;
    if (result > ERROR_CANCELLED)
        ShowAlert ("File Write Error", result == ERROR_OUT_OF_MEMORY ? "Memory Error" : "Unknown Error");
    return result <= ERROR_CANCELLED;
}

// The current score.
bool ExportMidiFile (const juce::File& target)
{
    return gScore != nullptr && ExportMidiFile (*gScore, target);
}
