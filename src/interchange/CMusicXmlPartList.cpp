#include "interchange/CMusicXmlPartList.h"

#include "interchange/MusicXmlReading.h"

#include "model/items/CTrack.h"
#include "model/items/TError.h"
#include "model/score/CScore.h"
#include "render/InstrumentList.h"
#include "platform/XmlNames.h"

#include <algorithm>

namespace
{
    // The smallest page, and the margins put back when they leave no room.
    constexpr int MIN_PAGE_SIZE = 1200;
    constexpr int DEFAULT_MARGIN = 600;

    // A page side within MIN_PAGE_SIZE and 100 inches, and two margins that
    // leave at least MIN_PAGE_SIZE of it (else both are the default).
    void BoundPageSide (std::int32_t& size, std::int32_t& margin1, std::int32_t& margin2)
    {
        size = std::clamp (size, MIN_PAGE_SIZE, static_cast<int> (MAX_PAGE_UNITS));
        if (margin1 < 0 || margin2 < 0 || static_cast<std::int64_t> (margin1) + margin2 > size - MIN_PAGE_SIZE)
            margin1 = margin2 = std::min (DEFAULT_MARGIN, (size - MIN_PAGE_SIZE) / 2);
    }
}

// The first part name whose element names a font sets it.
void CMusicXmlPartList::ReadPartNameFont (const juce::XmlElement& element)
{
    if (m_import.m_partNameFontGiven)
        return;
    if (! element.hasAttribute ("font-family") && ! element.hasAttribute ("font-size") && ! element.hasAttribute ("font-weight")
        && ! element.hasAttribute ("font-style"))
        return;
    m_import.m_partNameFont = m_import.m_pScore->GetActiveFont (TFontSet::TRACK_NUM);
    m_import.ReadFontAttributes (element, m_import.m_partNameFont);
    m_import.m_partNameFontGiven = true;
}

// Into the active set's instrument-name slot, as a title takes its credit's
// font: a serif family the system lacks comes out in the serif text font.
void CMusicXmlPartList::ApplyPartNameFont()
{
    TFontInfo font = m_import.m_pScore->GetActiveFont (TFontSet::TRACK_NUM);
    if (m_import.m_partNameFontGiven)
        font = m_import.m_partNameFont;
    else if (m_import.m_wordFontFamily >= 0)
        font.m_id = static_cast<std::int16_t> (m_import.m_wordFontFamily);
    else
        return;
    // Only the slot changes: setting the whole sets would give the tempo
    // marks and bar numbers read so far the set's fonts again.
    m_import.m_pScore->m_fontSets[m_import.m_pScore->m_fontType].m_fonts[TFontSet::TRACK_NUM] = font;
}

// Parts and groups, then the score's tracks, paper and the tracks' settings.
int CMusicXmlPartList::ReadPartList (const juce::XmlElement& element)
{
    m_import.m_groups.fill ({});
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "score-part"))
        {
            // The table holds 128 parts: further ones are left out with their "part" elements.
            if (m_import.m_partCount < CMusicXmlImport::MAX_PARTS)
                ReadScorePart (*child);
            else
                m_import.m_skippedPartIds.add (child->getStringAttribute ("id"));
        }
        else if (IsNamed (*child, "part-group"))
            ReadPartGroup (*child);
    }
    if (m_import.m_partCount == 0)
        return ERROR_INVALID_FILE;

    CScore& score = *m_import.m_pScore;
    if (! score.BuildStructure (m_import.m_partCount, 1, 0))
        return ERROR_OUT_OF_MEMORY;
    // A page too small for its margins, or beyond any paper, is held to one that can be laid out.
    BoundPageSide (m_import.m_pageWidth, m_import.m_leftMargin, m_import.m_rightMargin);
    BoundPageSide (m_import.m_pageHeight, m_import.m_topMargin, m_import.m_bottomMargin);
    score.m_paper.width = m_import.m_pageWidth;
    score.m_paper.height = m_import.m_pageHeight;
    score.m_paper.leftMargin = m_import.m_leftMargin;
    score.m_paper.topMargin = m_import.m_topMargin;
    score.m_paper.rightMargin = m_import.m_rightMargin;
    score.m_paper.bottomMargin = m_import.m_bottomMargin;

    const float size = m_import.m_millimeters * 2.9f / static_cast<float> (m_import.m_tenths) / 25.4f * 1200.0f;
    const int staffSize = std::clamp (TruncateToInt (size, 255.0f), 1, 255);
    for (int i = 0; i < m_import.m_partCount; ++i)
    {
        const TXmlPart& part = m_import.m_parts[static_cast<std::size_t> (i)];
        CTrack* track = score.GetTrack (i);
        track->SetStaffSize (staffSize, true);
        CopyUtf8 (track->m_name, CTrack::NAME_SIZE, part.partName);
        CopyUtf8 (track->m_abbr, CTrack::NAME_SIZE, part.partAbbreviation);
        track->m_flags = static_cast<std::uint8_t> (track->m_flags & ~(CTrack::SHOW_NAME | CTrack::SHOW_ABBR));
        const int channel = std::clamp (part.midiChannel - 1, 0, 15);
        const int program = std::clamp (part.midiProgram - 1, 0, 127);
        for (auto& voice : track->m_voices)
        {
            voice.channel = static_cast<std::uint8_t> (channel);
            voice.patchId = program;
        }
    }
    return ERROR_NONE;
}

// One part record: names, instrument sound, MIDI channel and program.
void CMusicXmlPartList::ReadScorePart (const juce::XmlElement& element)
{
    TXmlPart& part = m_import.m_parts[static_cast<std::size_t> (m_import.m_partCount)];
    part.id = element.getStringAttribute ("id");
    m_import.m_partIndex = m_import.m_partCount;
    part.showName = true;
    part.octaveShifts = {};
    part.octaveStops = {};
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "part-name")
        {
            part.partName = GetElementText (*child);
            ReadPartNameFont (*child);
        }
        else if (tag == "part-abbreviation")
            part.partAbbreviation = GetElementText (*child);
        else if (tag == "part-name-display")
        {
            part.showName = true;
            for (const auto* text : child->getChildWithTagNameIterator ("display-text"))
                ReadPartNameFont (*text);
        }
        else if (tag == "score-instrument")
        {
            part.scoreInstrumentId = child->getStringAttribute ("id");
            if (const auto* name = FindChildNamed (*child, "instrument-name"))
                part.instrumentName = GetElementText (*name);
            if (const auto* sound = FindChildNamed (*child, "instrument-sound"))
            {
                const int index = FindInstrument (HashSoundId (GetElementText (*sound)));
                const int program = index >= 0 ? GetInstrumentProgram (GetInstrumentRecord (index).tableIndex) : -1;
                if (program != -1)
                    part.midiProgram = program + 1;
            }
        }
        else if (tag == "midi-instrument")
        {
            part.midiInstrumentId = child->getStringAttribute ("id");
            for (const auto* value : child->getChildIterator())
            {
                if (IsNamed (*value, "midi-channel"))
                    part.midiChannel = std::clamp (GetElementInt (*value), 0, 16);
                else if (IsNamed (*value, "midi-program"))
                    part.midiProgram = std::clamp (GetElementInt (*value), 0, 128);
            }
        }
    }
    ++m_import.m_partCount;
    ++m_import.m_partIndex;
}

// A group's start, stop and symbol by its number.
void CMusicXmlPartList::ReadPartGroup (const juce::XmlElement& element)
{
    const int number = LeadingInt (element.getStringAttribute ("number"));
    const int slot = number >= 2 ? number - 1 : 0;
    // The table has 128 slots: higher numbers are left out.
    if (slot >= CMusicXmlImport::MAX_GROUPS)
        return;
    TXmlGroup& group = m_import.m_groups[static_cast<std::size_t> (slot)];
    const juce::String type = element.getStringAttribute ("type");
    if (type == "start")
        group.first = m_import.m_partIndex;
    else if (type == "stop")
    {
        m_import.m_groupCount = std::max (m_import.m_groupCount, slot + 1);
        group.last = m_import.m_partIndex - 1;
    }
    for (const auto* symbol : element.getChildWithTagNameIterator ("group-symbol"))
    {
        const juce::String text = GetElementText (*symbol);
        if (text == "bracket")
            group.symbol = 2;
        else if (text == "brace")
            group.symbol = 1;
    }
}
