#include "interchange/TMidiImport.h"

#include "music/TMeter.h"
#include "render/GeneralMidiNames.h"

#include <algorithm>
#include <cstring>

namespace
{
    constexpr int DRUM_CHANNEL = 9;
    constexpr int MAX_BAR_INDEX = 0x7FFE;

    // Whether a meta event's text starts with the given characters.
    bool TextStartsWith (const TMIDIEvent& event, const char* prefix)
    {
        const auto n = static_cast<int> (std::strlen (prefix));
        return event.length >= n && std::memcmp (event.data, prefix, static_cast<size_t> (n)) == 0;
    }

    // The Latin-1 text of a meta event, up to its length or first zero byte.
    juce::String MetaText (const TMIDIEvent& event, int maxChars)
    {
        juce::String text;
        for (int i = 0; i < event.length && i < maxChars && event.data[i] != 0; ++i)
            text += static_cast<juce::juce_wchar> (event.data[i]);
        return text;
    }

    // The name a channel gives a slot: a drum channel's single key or
    // "Drums", another channel's program; empty when it gives none.
    juce::String ChannelName (int channel, const TMidiChannelStats& stats)
    {
        if (channel == DRUM_CHANNEL)
        {
            const char* key = stats.highest == stats.lowest ? GetGMPercussionName (stats.highest) : nullptr;
            return key != nullptr ? juce::String (key) : juce::String ("Drums");
        }
        const char* program = GetGMProgramName (stats.program);
        return program != nullptr ? juce::String (program) : juce::String();
    }

    // What one pass over a track needs to know of the slot it fills.
    struct TFirstPassTrack
    {
        int number = 0;                      // track chunk
        bool first = false;                  // the file's first track
        bool firstMusic = false;             // its notes go into the note list
        TMidiImportTrack* slot = nullptr;    // null for a conductor track
    };

    // A time signature of the first track: the meter and the track's
    // multiplier; one whose fields are short or out of range is ignored.
    void ReadFirstPassMeter (const TMIDIEvent& event, TMeter& meter, TMIDIEvent& state)
    {
        if (event.length < 4 || event.data[0] == 0 || event.data[1] > 6)
            return;
        TMeter changed = meter;
        changed.m_topNum = event.data[0];
        changed.m_botNum = static_cast<std::uint8_t> (1 << event.data[1]);
        changed.m_numPulses = 0;
        if (! changed.HasValidNumbers())
            return;
        changed.CalcWidth();
        meter = changed;
        const int thirtySeconds = event.data[3];
        state.multiplier = (thirtySeconds == 0 || thirtySeconds > 8) ? CMidiFileReader::TICKS_PER_QUARTER
                                                                      : (8 / thirtySeconds) * CMidiFileReader::TICKS_PER_QUARTER;
    }

    // Names and karaoke markers of a text or track name at tick 0 of a later track.
    void ReadFirstPassName (TMidiImport& import, const TMIDIEvent& event, TMidiImportTrack& slot)
    {
        CMidiFileReader& reader = *import.reader;
        if (TextStartsWith (event, "@K"))
            reader.m_karaoke = true;
        if (slot.named != 0)
            return;
        if (TextStartsWith (event, "@L"))
            slot.SetName ("Lyrics");
        if (reader.m_karaoke && TextStartsWith (event, "@"))
            return;
        slot.SetName (MetaText (event, TMidiImportTrack::NAME_CHARS));
        slot.named = 1;
    }

    // The meta events the first pass reads: meters, keys, channels, names, lyrics.
    void ReadFirstPassMeta (TMidiImport& import, const TFirstPassTrack& track, const TMIDIEvent& event, TMeter& meter,
                            TMIDIEvent& state)
    {
        TMidiImportTrack* slot = track.slot;
        switch (event.metaType)
        {
            case 0x58:
                if (track.first)
                    ReadFirstPassMeter (event, meter, state);
                break;
            case 0x59:
            {
                if (event.tick != 0 || event.length < 1)
                    break;
                const int code = MidiKeyCode (static_cast<std::int8_t> (event.data[0]));
                if (code < 0)
                    break;
                if (track.first)
                    for (auto& s : import.slots)
                        s.key = code;
                else if (slot != nullptr)
                    slot->key = code;
                break;
            }
            case 0x20:
                if (! track.first && slot != nullptr && event.tick == 0 && event.length >= 1 && event.data[0] <= 15)
                    slot->channel = event.data[0];
                break;
            case 0x05:
                if (slot != nullptr)
                    slot->lyrics = 1;
                break;
            case 0x01:
            case 0x03:
                if (event.metaType == 0x01 && slot != nullptr && import.reader->m_karaoke && ! TextStartsWith (event, "@"))
                    slot->lyrics = 1;
                if (! track.first && slot != nullptr && event.tick == 0)
                    ReadFirstPassName (import, event, *slot);
                break;
            default:
                break;
        }
    }

    // Channel statistics, pitch classes and the note list.
    void ReadFirstPassChannel (TMidiImport& import, const TFirstPassTrack& track, const TMIDIEvent& event)
    {
        TMidiChannelStats& stats = track.slot->channels[static_cast<size_t> (event.status & 15)];
        stats.used = 1;
        const int kind = event.status & 0xF0;
        const bool noteOn = kind == 0x90 && event.data2 > 0;
        if (noteOn)
        {
            if (track.firstMusic)
            {
                TMIDIEvent listed = event;
                listed.length = 0;
                import.noteList.Add (listed);
            }
            stats.highest = std::max<std::int32_t> (stats.highest, event.data1);
            stats.lowest = std::min<std::int32_t> (stats.lowest, event.data1);
            stats.above55 += event.data1 > 55 ? 1 : 0;
            stats.below67 += event.data1 < 67 ? 1 : 0;
            ++stats.noteOns;
            ++import.pitchClassCounts[static_cast<size_t> (event.data1 % 12)];
        }
        else if (kind == 0x80 || kind == 0x90)
        {
            if (track.firstMusic)
                for (int i = 0; i < import.noteList.GetCount(); ++i)
                {
                    TMIDIEvent& listed = import.noteList[i];
                    if (listed.length == 0 && listed.data1 == event.data1)
                    {
                        listed.length = static_cast<std::int16_t> (std::clamp (event.tick - listed.tick, 0, 0x7FFF));
                        break;
                    }
                }
        }
        else if (kind == 0xC0 && event.bar == 0 && stats.noteOns == 0)
            stats.program = event.data1;
        else if (kind == 0xB0 && event.bar == 0 && event.data1 == 7 && stats.volume == -1)
            stats.volume = event.data2;
    }

    // Listed notes of the track still sounding at its end close there.
    void CloseListedNotes (TMidiImport& import, int firstOfTrack, int endTick)
    {
        for (int i = firstOfTrack; i < import.noteList.GetCount(); ++i)
        {
            TMIDIEvent& listed = import.noteList[i];
            if (listed.length == 0)
                listed.length = static_cast<std::int16_t> (std::clamp (endTick - listed.tick, 0, 0x7FFF));
        }
    }

    // One track of the first pass: bars counted with the first track's
    // meter, then each event by its kind.
    bool ReadFirstPassTrack (TMidiImport& import, const TFirstPassTrack& track, TMeter& meter)
    {
        CMidiFileReader& reader = *import.reader;
        if (reader.SeekMidiTrack (track.number) == nullptr)
            return false;
        const int listStart = import.noteList.GetCount();
        TMIDIEvent event;
        event.Reset (1920);
        int lastBar = -1;
        for (;;)
        {
            const bool more = reader.ReadMidiEvent (event);
            const int length = meter.m_barClocks;
            while (event.tick >= event.barStart + length && event.bar < MAX_BAR_INDEX)
            {
                if (event.OnlyEnds() && event.tick == event.barStart + length)
                    break;
                event.barStart += length;
                ++event.bar;
            }
            event.barLength = static_cast<std::int16_t> (length);
            import.barCount = std::max<std::int32_t> (import.barCount, event.bar + 1);
            if (! event.IsEndOfTrack() && lastBar != event.bar)
            {
                import.eventBars.push_back (event.bar);
                lastBar = event.bar;
            }
            if (event.status == 0xFF)
                ReadFirstPassMeta (import, track, event, meter, event);
            else if (event.status >= 0x80 && event.status <= 0xEF && track.slot != nullptr)
                ReadFirstPassChannel (import, track, event);
            if (! more)
                break;
        }
        if (track.firstMusic)
            CloseListedNotes (import, listStart, event.tick);
        return true;
    }

    // A format 0 file's one slot becomes one slot per used channel.
    void SplitSlotByChannel (TMidiImport& import)
    {
        const TMidiImportTrack whole = import.slots[0];
        int count = 0;
        for (int channel = 0; channel < 16; ++channel)
        {
            const TMidiChannelStats& stats = whole.channels[static_cast<size_t> (channel)];
            if (stats.used == 0)
                continue;
            TMidiImportTrack& slot = import.slots[static_cast<size_t> (count)];
            TMidiImportTrack split = whole;
            std::memcpy (split.name, slot.name, sizeof (split.name));
            split.named = slot.named;
            split.voices = 0;
            split.sourceTrack = 0;
            split.channel = channel;
            split.channels = {};
            split.channels[0] = stats;
            const juce::String name = ChannelName (channel, stats);
            if (name.isNotEmpty())
            {
                split.SetName (name);
                split.named = 1;
            }
            slot = split;
            ++count;
        }
        import.slotCount = count;
    }

    // A format 1 slot without a name takes the name of its first channel that gives one.
    void NameSlotsByChannel (TMidiImport& import)
    {
        for (int s = 0; s < import.slotCount; ++s)
        {
            TMidiImportTrack& slot = import.slots[static_cast<size_t> (s)];
            for (int channel = 0; channel < 16 && slot.named == 0; ++channel)
            {
                const TMidiChannelStats& stats = slot.channels[static_cast<size_t> (channel)];
                const juce::String name = stats.used != 0 ? ChannelName (channel, stats) : juce::String();
                if (name.isNotEmpty())
                {
                    slot.SetName (name);
                    slot.named = 1;
                }
            }
        }
    }
}

// Bytes taken as Latin-1 characters.
juce::String TMidiImportTrack::GetName() const
{
    juce::String text;
    for (int i = 0; i < NAME_SIZE && name[i] != 0; ++i)
        text += static_cast<juce::juce_wchar> (static_cast<std::uint8_t> (name[i]));
    return text;
}

// Characters above Latin-1 are stored as "?".
void TMidiImportTrack::SetName (const juce::String& text, int maxChars)
{
    std::memset (name, 0, sizeof (name));
    const int n = std::min ({ text.length(), maxChars, NAME_SIZE - 1 });
    for (int i = 0; i < n; ++i)
    {
        const juce::juce_wchar c = text[i];
        name[i] = static_cast<char> (c < 256 ? c : '?');
    }
}

// Channels marked used by any channel message.
int TMidiImportTrack::CountUsedChannels() const
{
    return static_cast<int> (std::count_if (channels.begin(), channels.end(),
                                            [] (const TMidiChannelStats& c) { return c.used != 0; }));
}

// Only channels that played notes count for the range.
TMidiChannelStats TMidiImportTrack::Totals() const
{
    TMidiChannelStats totals;
    totals.program = channels[0].program;
    totals.volume = channels[0].volume;
    for (const TMidiChannelStats& channel : channels)
    {
        totals.used |= channel.used;
        if (channel.noteOns > 0)
        {
            totals.highest = std::max (totals.highest, channel.highest);
            totals.lowest = std::min (totals.lowest, channel.lowest);
        }
        totals.above55 += channel.above55;
        totals.below67 += channel.below67;
        totals.noteOns += channel.noteOns;
    }
    return totals;
}

// Ties go to the lower channel.
int TMidiImportTrack::BusiestChannel() const
{
    int busiest = 0;
    for (int c = 1; c < 16; ++c)
        if (channels[static_cast<size_t> (c)].noteOns > channels[static_cast<size_t> (busiest)].noteOns)
            busiest = c;
    return busiest;
}

// The note list keeps its storage; the rest starts empty.
void TMidiImport::ClearPassFields()
{
    std::memset (fileName, 0, sizeof (fileName));
    mapChannelsToStaves = 0;
    barCount = 0;
    slotCount = 0;
    format = 0;
    hideEmptyStaves = 0;
    pitchClassCounts = {};
    slots = {};
    noteList.SetCount (0);
    eventBars.clear();
}

// The bars sorted; the count grows while the next one lies near enough.
int TMidiImport::MusicBarCount() const
{
    std::vector<std::int32_t> bars = eventBars;
    std::sort (bars.begin(), bars.end());
    int count = 1;
    for (const std::int32_t bar : bars)
    {
        if (bar - (count - 1) > FAR_GAP_BARS)
            break;
        count = std::max (count, bar + 1);
    }
    return count;
}

// Flats give 1-7, sharps 8-14, none 0.
int MidiKeyCode (int sharps)
{
    if (sharps < -7 || sharps > 7)
        return -1;
    if (sharps < 0)
        return -sharps;
    return sharps > 0 ? sharps + 7 : 0;
}

// Refuses what is not a metrical format 0 or 1 file, sets up the slots,
// reads every track for bars, names, keys and statistics, then names the
// slots from their channels.
int ReadMidiFile (TMidiImport& import)
{
    const TMidiFileHeader& header = import.header;
    if (std::memcmp (header.magic, "MThd", 4) != 0 || header.format < 0 || header.format > 1 || header.division < 1
        || header.numTracks < 1)
        return 3;

    import.ClearPassFields();
    import.format = header.format;
    import.mapChannelsToStaves = header.format == 0 ? 1 : 0;
    import.slotCount = header.format == 0 ? 1 : std::min (header.numTracks - 1, TMidiImport::MAX_SLOTS);
    const bool singleTrackFormat1 = header.format == 1 && header.numTracks == 1;
    for (int s = 0; s < TMidiImport::MAX_SLOTS; ++s)
    {
        TMidiImportTrack& slot = import.slots[static_cast<size_t> (s)];
        slot = TMidiImportTrack {};
        slot.SetName ("Track " + juce::String (s + 1));
        slot.sourceTrack = singleTrackFormat1 ? 0 : s + 1;
        slot.filePosition = s;
    }

    TMeter meter {};
    meter.Init (TMeter::KIND_4_4, false);
    meter.CalcWidth();
    for (int n = 0; n < header.numTracks; ++n)
    {
        TFirstPassTrack track;
        track.number = n;
        track.first = n == 0;
        track.firstMusic = header.format == 0 || n == 1;
        if (header.format == 0)
            track.slot = &import.slots[0];
        else if (n >= 1 && n - 1 < TMidiImport::MAX_SLOTS)
        {
            track.slot = &import.slots[static_cast<size_t> (n - 1)];
            track.slot->sourceTrack = n;
        }
        if (! ReadFirstPassTrack (import, track, meter))
            return 3;
    }

    for (int s = 0; s < import.slotCount; ++s)
    {
        TMidiImportTrack& slot = import.slots[static_cast<size_t> (s)];
        const int used = slot.CountUsedChannels();
        if (used == 0)
            slot.channels[0].used = 1;
        else if (import.slotCount == 1 && used > 1)
            import.mapChannelsToStaves = 1;
        else
            slot.voices = used > 1 ? 1 : 0;
    }
    if (header.format == 0)
        SplitSlotByChannel (import);
    else
        NameSlotsByChannel (import);
    return 0;
}

// The steps every reader of a MIDI file takes before it looks at the slots.
int BeginMidiImport (TMidiImport& import, CMidiFileReader& reader)
{
    import.reader = &reader;
    import.score = reader.m_score;
    if (! reader.OpenMidiReader (import.header))
        return 3;
    const int limit = import.header.format == 0 ? TMidiImport::MAX_SLOTS : TMidiImport::MAX_SLOTS + 1;
    if (import.header.numTracks > limit)
        import.header.numTracks = static_cast<std::int16_t> (limit);
    reader.m_header.numTracks = import.header.numTracks;
    reader.m_karaoke = false;
    return ReadMidiFile (import);
}
