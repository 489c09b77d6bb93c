/*
 * Keeps a growable list of instrument records, filled from the constant built-in table, and
 * answers lookups over both. Filling uses the same append as later additions, and the sound search
 * hashes each record's stored text afresh on every call. Indexes mean two things: the record
 * functions and FindInstrument work on the list, while the name, picture and program lookups work
 * on table rows and need no filled list. The list starts empty, so a sound search finds nothing
 * until records are added.
 */
#include "render/InstrumentList.h"

#include "platform/AsciiCase.h"
#include "render/InstrumentTable.h"

#include <algorithm>
#include <cstring>

namespace
{
    std::vector<TInstrumentRecord> gInstrumentList;

    // The leading run of non-zero components.
    int CountComponents (const TSoundComponents& values)
    {
        int n = 0;
        // An empty component ends the count: "a..b" hashes to 97, 0, 98 and counts as 1.
        while (n < static_cast<int> (values.size()) && values[static_cast<std::size_t> (n)] != 0)
            ++n;
        return n;
    }

    // Copies text into a fixed field, cut on a character boundary.
    template <std::size_t N>
    void CopyField (char (&field)[N], const char* text)
    {
        std::memset (field, 0, N);
        const juce::String cut = juce::String::fromUTF8 (text);
        std::size_t used = 0;
        for (auto p = cut.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const std::size_t size = juce::CharPointer_UTF8::getBytesRequiredFor (*p);
            // One byte is held back for the NUL: with 30 bytes used in a 32-byte field, a two-byte
            // character would make 32, over the limit of 31, and is dropped whole.
            if (used + size > N - 1)
                break;
            juce::CharPointer_UTF8 dest (field + used);
            dest.write (*p);
            used += size;
        }
    }

    // The list's capacity after growing from n entries when full.
    std::size_t GrownCapacity (std::size_t n)
    {
        // About half as much again, in multiples of 8: 0 gives 8, 8 gives 16, 16 gives 32 and 32
        // gives 56.
        return ((n + (n + 1) / 2 + 9) / 8) * 8;
    }
}

// Lowered text summed per dotted component.
TSoundComponents HashSoundId (const juce::String& sound)
{
    TSoundComponents id {};
    std::size_t component = 0;
    const juce::String lowered = AsciiCase::Lower (sound);
    for (auto p = lowered.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        if (c == ' ' || c == '-')
            continue;
        if (c == '.')
        {
            // An eighth dot would open a ninth component, so the rest of the text is ignored.
            if (++component >= id.size())
                break;
            continue;
        }
        // A plain sum forgets letter order, so "ab" and "ba" both give 195; the cast keeps the low
        // 16 bits.
        id[component] = static_cast<std::uint16_t> (id[component] + static_cast<std::uint32_t> (c));
    }
    return id;
}

// One record per table row, the name twice.
void CopyInstrumentTable()
{
    // Starting from an empty list makes each record's index equal its table row.
    gInstrumentList.clear();
    for (int row = 0; row < NUM_INSTRUMENTS; ++row)
    {
        const TInstrumentEntry& entry = gInstrumentTable[static_cast<std::size_t> (row)];
        TInstrumentRecord record;
        InitInstrumentRecord (record);
        record.tableIndex = static_cast<std::int16_t> (row);
        record.clef = entry.clef;
        CopyField (record.name, entry.name);
        CopyField (record.displayName, entry.name);
        CopyField (record.soundId, entry.soundId);
        AddInstrument (record);
    }
}

// Appended after growing by the list's rule when full.
int AddInstrument (const TInstrumentRecord& record)
{
    // Growing before the push keeps the vector from applying its own growth rule. It moves the
    // records, so references into the list do not survive it.
    if (gInstrumentList.size() == gInstrumentList.capacity())
        gInstrumentList.reserve (GrownCapacity (gInstrumentList.size()));
    gInstrumentList.push_back (record);
    return static_cast<int> (gInstrumentList.size()) - 1;
}

// A copy, or zeros outside the list.
TInstrumentRecord GetInstrumentRecord (int index)
{
    TInstrumentRecord record;
    // The struct has no member initialisers, so the zeros must be written; inUse stays 0 for a bad
    // index.
    std::memset (&record, 0, sizeof record);
    if (index >= 0 && index < GetInstrumentCount())
        record = gInstrumentList[static_cast<std::size_t> (index)];
    return record;
}

// The number of records.
int GetInstrumentCount()
{
    return static_cast<int> (gInstrumentList.size());
}

// Zeros and the in-use mark.
void InitInstrumentRecord (TInstrumentRecord& record)
{
    std::memset (&record, 0, sizeof record);
    record.inUse = 1;
}

// The list as at start-up: empty.
void ResetInstrumentList()
{
    gInstrumentList.clear();
    gInstrumentList.shrink_to_fit();
}

// The row's picture.
juce::String GetInstrumentImageName (int index)
{
    return GetInstrumentPicture (index);
}

// The row's program, -1 outside the table.
int GetInstrumentProgram (int index)
{
    return index >= 0 && index < NUM_INSTRUMENTS ? gInstrumentTable[static_cast<std::size_t> (index)].program : -1;
}

// The walk over every component pair, then the walk over common prefixes.
int FindInstrument (const TSoundComponents& values)
{
    const int n = CountComponents (values);
    int result = -1;
    int bestCount = 0;
    int bestLast = -1;
    for (int j = 0; j < GetInstrumentCount(); ++j)
    {
        const TSoundComponents list = HashSoundId (juce::String::fromUTF8 (gInstrumentList[static_cast<std::size_t> (j)].soundId));
        const int length = CountComponents (list);
        int matches = 0;
        int last = -1;
        for (int c = 0; c < n; ++c)
            for (int d = 0; d < length; ++d)
                if (values[static_cast<std::size_t> (c)] == list[static_cast<std::size_t> (d)])
                {
                    ++matches;
                    last = c;
                }
        if (matches > bestCount)
        {
            if (last > bestLast)
            {
                result = j;
                bestLast = last;
            }
            bestCount = matches;
        }
        // Without n > 0, an empty search would count as an exact match of a record that has no
        // sound text.
        if (matches == n && length == matches && n > 0)
            return j;
    }
    // The second walk looks for a record that is wholly a prefix of the search: for "a.b.c", a
    // record "a.b" shares 2 leading components and is returned if 2 was the best count.
    if (bestCount > 1)
    {
        for (int k = 0; k < GetInstrumentCount(); ++k)
        {
            const TSoundComponents list = HashSoundId (juce::String::fromUTF8 (gInstrumentList[static_cast<std::size_t> (k)].soundId));
            const int length = CountComponents (list);
            int prefix = 0;
            // Values below n are non-zero, so the walk stops at the zero after a shorter record's
            // last component.
            while (prefix < n && values[static_cast<std::size_t> (prefix)] == list[static_cast<std::size_t> (prefix)])
                ++prefix;
            if (prefix == bestCount)
            {
                if (length == bestCount)
                    return k;
                if (result < 0)
                    result = k;
            }
        }
    }
    return result;
}

// Cleaned name, then the first matching row, then program and drum key.
int FindInstrumentByName (const juce::String& trackName, int program, int drumKey)
{
    // Digits go before the trim, so "Violin 2" loses its space too and becomes "Violin".
    juce::String name = trackName.removeCharacters ("1234567890&/-,").trim();
    for (const char* ending : { "s", " IV", " III", " II", " I" })
        if (name.endsWith (ending))
        {
            name = name.dropLastCharacters (juce::String (ending).length());
            // Only one ending is removed: "Horns II" becomes "Horns", not "Horn".
            break;
        }

    for (int row = 0; row < NUM_INSTRUMENTS; ++row)
    {
        const juce::String rowName (gInstrumentTable[static_cast<std::size_t> (row)].name);
        // Equality ignores case, but containment does not.
        if (! (AsciiCase::Equal (rowName, name) || name.isEmpty() || rowName.contains (name)))
            continue;
        if (! rowName.contains ("Guitar"))
            return row;
        for (int i = row; i <= row + 15 && i < NUM_INSTRUMENTS; ++i)
            if (gInstrumentTable[static_cast<std::size_t> (i)].program == program)
                return i;
        return row + 2;
    }
    for (int row = 0; row < NUM_INSTRUMENTS; ++row)
    {
        const TInstrumentEntry& entry = gInstrumentTable[static_cast<std::size_t> (row)];
        // Pitched rows carry drum key -1 and single percussion sounds program -1, so the caller
        // must pass -1 for the part that does not apply.
        if (entry.program == program && entry.drumKey == drumKey)
            return row;
    }
    return 0;
}

// First row of each picture, family by family in picker order.
std::vector<int> BuildTrackImageList()
{
    static constexpr int familyOrder[] = { 0, 1, 2, 3, 5, 6, 7, 8, 9, 10 };
    std::vector<int> rows;
    juce::StringArray taken;
    for (const int family : familyOrder)
        for (int row = 0; row < NUM_INSTRUMENTS; ++row)
        {
            const TInstrumentEntry& entry = gInstrumentTable[static_cast<std::size_t> (row)];
            // The taken pictures span all families, so one shared by two families appears once,
            // under the earlier in familyOrder.
            if (entry.family != family || taken.contains (entry.picture))
                continue;
            taken.add (entry.picture);
            rows.push_back (row);
        }
    return rows;
}
