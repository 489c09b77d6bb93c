#include "interchange/CMusicXmlLyrics.h"

#include "interchange/MusicXmlReading.h"

#include "items/CLyric.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CStaff.h"

#include <algorithm>

namespace
{
    // The row a lyric line already took: the same number and name, or, when
    // the lyric leaves one of them out, the first line of the other; -1 none.
    int KnownLyricRow (const TXmlPart& part, const juce::String& number, const juce::String& name, int occurrence)
    {
        for (const TXmlLyricLine& line : part.lyricLines)
            if (line.occurrence == occurrence && line.number == number && line.name == name)
                return line.row;
        for (const TXmlLyricLine& line : part.lyricLines)
            if (line.occurrence == occurrence
                && ((name.isEmpty() && line.number == number) || (number.isEmpty() && line.name == name)))
                return line.row;
        return -1;
    }

    // A new line takes the row of its number when that row is free (number
    // "2" the second row), else the first free row; with every row taken, the last.
    int ClaimLyricRow (TXmlPart& part, const juce::String& number, const juce::String& name, int occurrence)
    {
        std::uint32_t taken = 0;
        for (const TXmlLyricLine& line : part.lyricLines)
            taken |= 1u << line.row;
        int row = number.containsOnly ("0123456789") && number.isNotEmpty() ? LeadingInt (number) - 1 : -1;
        if (row < 0 || row >= CLyric::NUM_VERSES || (taken & (1u << row)) != 0)
        {
            row = CLyric::NUM_VERSES - 1;
            for (int r = 0; r < CLyric::NUM_VERSES; ++r)
                if ((taken & (1u << r)) == 0)
                {
                    row = r;
                    break;
                }
        }
        part.lyricLines.push_back ({ number, name, occurrence, row });
        return row;
    }

    // The verse row of a lyric line. A line is known by its "number" and
    // "name" together: a number that is no row ("iij"), and lines of one
    // number told apart by their names, take free rows of their own; a
    // second lyric of the same line on one note is a line of its own too, so
    // no syllable of a note covers another.
    int LyricRow (TXmlPart& part, TXmlNote& note, const juce::String& number, const juce::String& name)
    {
        const juce::String lineNumber = number.isEmpty() && name.isEmpty() ? juce::String ("1") : number;
        int row = 0;
        for (int occurrence = 0; occurrence < CLyric::NUM_VERSES; ++occurrence)
        {
            row = KnownLyricRow (part, lineNumber, name, occurrence);
            if (row < 0)
                row = ClaimLyricRow (part, lineNumber, name, occurrence);
            if ((note.lyricRows & (1u << row)) == 0)
                break;
        }
        note.lyricRows |= 1u << row;
        return row;
    }
}

// Verse, syllable, hyphen and extender of a note's lyric; the syllable at the note,
// none for a lyric that only carries an extender on.
void CMusicXmlLyrics::ReadLyric (TXmlNote& note, const juce::XmlElement& element)
{
    TXmlLyric lyric;
    lyric.measure = note.measure;
    lyric.staff = note.staff;
    // The syllable belongs to its note's voice.
    lyric.voice = note.voice;
    lyric.font = m_import.m_lyricFont;
    m_import.ReadFontAttributes (element, lyric.font);
    lyric.defaultX = IntAttribute (element, "default-x", 0);
    lyric.defaultY = IntAttribute (element, "default-y", 0);
    lyric.hasDefaultY = lyric.defaultY != 0;
    const juce::String number = element.getStringAttribute ("number").trim();
    lyric.verse = LyricRow (m_import.Part(), note, number, element.getStringAttribute ("name").trim());
    bool hasText = false;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "syllabic")
        {
            const juce::String syllabic = GetElementText (*child).trim();
            lyric.dash = syllabic == "begin" || syllabic == "middle";
        }
        else if (tag == "extend")
            lyric.extend = true;
        else if (tag == "text")
        {
            lyric.text = GetElementText (*child);
            hasText = true;
        }
    }
    // A lyric with an extender but no text only carries the line of the
    // syllable before it on (or ends it there): it is no syllable itself.
    if (lyric.extend && ! hasText)
        return;
    lyric.clock = m_import.NoteClock();
    AddLyric (lyric);
}

// The syllable's record with its text (cut to what a record holds), and
// the verse's row offset, set once per part.
bool CMusicXmlLyrics::AddLyric (const TXmlLyric& request)
{
    CBar* bar = nullptr;
    CTrkBar* trkBar = nullptr;
    if (! m_import.PlaceAt (request.measure, request.clock, request.staff, bar, trkBar))
        return true;
    alignas (CLyric) std::uint8_t storage[CLyric::MAX_RECORD_LENGTH + 2] = {};
    auto& lyric = *reinterpret_cast<CLyric*> (storage);
    lyric.Init (LYRIC_OBJ, CLyric::RECORD_LENGTH);
    lyric.IBarItem (request.voice, request.clock, m_import.m_insert.slot);
    lyric.SetStaff (request.staff);
    lyric.SetFlag (CLyric::IS_DASH, request.dash);
    lyric.SetFlag (CLyric::HAS_UNDERLINE, request.extend);
    lyric.m_verse = static_cast<std::int16_t> (std::clamp (request.verse, 0, CLyric::NUM_VERSES - 1));
    lyric.m_font = request.font;
    lyric.SetText (request.text);
    trkBar->InsertItem (lyric, false);

    // A lyric that does not say how high it stands leaves its verse on the
    // staff's own line below the staff (taking some fixed height there put
    // a file's lyrics above the staff).
    const auto verse = static_cast<std::size_t> (lyric.m_verse);
    std::int32_t& offset = m_import.Part().verseOffsets[verse];
    if (offset == 0 && ! request.hasDefaultY)
        return true;
    if (offset == 0)
        offset = static_cast<std::int32_t> (std::clamp<std::int64_t> (-200 - static_cast<std::int64_t> (request.defaultY) * 100 / 10, -32768, 32767));
    if (const CLine* line = bar->GetLine())
        if (CStaff* staff = line->GetStaff (m_import.m_partIndex))
            staff->m_lyricOffsets[verse] = static_cast<std::int16_t> (offset);
    return true;
}
