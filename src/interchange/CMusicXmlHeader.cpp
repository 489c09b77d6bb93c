/*
 * Turns the header elements of a MusicXML document into the import's state and the text blocks of
 * the score's title page. CMusicXmlImport::ReadScoreElements calls the readers in document order,
 * so a length is converted with the scaling read so far and a credit is judged against the titles
 * and creators read so far. ReadCredit writes straight into the score's blocks; the other readers
 * store their values in m_import. FillTitlePage comes last, once the parts are read and laid out,
 * and adds the stored texts to the blocks.
 */
#include "interchange/CMusicXmlHeader.h"

#include "interchange/MusicXmlReading.h"

#include "model/score/CScore.h"
#include "model/score/TTextBlock.h"
#include "platform/XmlNames.h"

#include <algorithm>

namespace
{
    // Puts a text into a block from a line on: each line break starts the
    // next line, up to line 3.
    void PutBlockText (TTextBlock& block, int line, const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (text);
        // JUCE makes no lines of an empty text; the one empty line added here lets the loop still
        // write the start line.
        if (lines.isEmpty())
            lines.add ({});
        for (int i = 0; i < lines.size() && line + i < TTextBlock::NUM_LINES; ++i)
            CopyUtf8 (block.m_lines[line + i], TTextBlock::LINE_SIZE, lines[i]);
    }
}

// Title from the work or movement title and the work number's first three
// lines; composer, lyricist (instructions) and rights into line 0 of theirs.
void CMusicXmlHeader::FillTitlePage()
{
    TTextBlock title;
    m_import.m_pScore->GetTitleText (0, title);
    if (title.m_lines[0][0] == 0)
    {
        const juce::String text = m_import.m_workTitle.isNotEmpty() ? m_import.m_workTitle : m_import.m_movementTitle;
        if (text.isNotEmpty())
            CopyUtf8 (title.m_lines[0], TTextBlock::LINE_SIZE, text);
    }
    if (m_import.m_workNumber.isNotEmpty())
    {
        juce::StringArray lines;
        lines.addLines (m_import.m_workNumber);
        for (int i = 0; i < 3 && i < lines.size(); ++i)
            CopyUtf8 (title.m_lines[1 + i], TTextBlock::LINE_SIZE, lines[i]);
    }
    m_import.m_pScore->SetTitleText (0, title);

    // Block numbers are fixed: 0 title, 1 lyricist, 2 composer, 3 rights. ReadCredit,
    // RepeatsHeaderText and the constants of CMusicXmlHeaderWriter.cpp use the same ones, so a
    // change must be made in all of them.
    const std::pair<int, const juce::String*> blocks[] = { { 2, &m_import.m_composer }, { 1, &m_import.m_lyricist }, { 3, &m_import.m_rights } };
    for (const auto& [index, text] : blocks)
    {
        TTextBlock block;
        m_import.m_pScore->GetTitleText (index, block);
        PutBlockText (block, 0, *text);
        m_import.m_pScore->SetTitleText (index, block);
    }
}

// Work number and title; later elements replace earlier ones.
int CMusicXmlHeader::ReadWork (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "work-number"))
            m_import.m_workNumber = GetElementText (*child);
        else if (IsNamed (*child, "work-title"))
            m_import.m_workTitle = GetElementText (*child);
    }
    return 0;
}

// Composer, lyricist (or poet) and rights.
int CMusicXmlHeader::ReadIdentification (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "creator"))
        {
            // Creators of other types, or of none, are ignored. A poet and a lyricist share one
            // field, so the later of the two in the file stays.
            const juce::String type = child->getStringAttribute ("type");
            if (type == "composer")
                m_import.m_composer = GetElementText (*child);
            else if (type == "poet" || type == "lyricist")
                m_import.m_lyricist = GetElementText (*child);
        }
        else if (IsNamed (*child, "rights"))
            m_import.m_rights = GetElementText (*child);
    }
    return 0;
}

// Scaling, page, system and staff layout, and the word and lyric fonts.
int CMusicXmlHeader::ReadDefaults (const juce::XmlElement& element)
{
    // Scaling has to come before the layouts, as MusicXML orders them, because lengths are
    // converted the moment they are read. With 6.35 mm to 40 tenths, one tenth is 7.5 page units
    // and a width of 1200 tenths becomes 9000.
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "scaling")
        {
            // A scale of no length, or of more than a metre per tenths setting, keeps 6.35.
            if (const auto* mm = FindChildIgnoringCase (*child, "millimeters"))
                if (const float value = GetElementText (*mm).getFloatValue(); value > 0.0f && value <= 1000.0f)
                    m_import.m_millimeters = value;
            // A tenths setting of 0 or below would divide every conversion by it: keep 40.
            if (const auto* tenths = FindChildIgnoringCase (*child, "tenths"); tenths != nullptr && GetElementInt (*tenths) > 0)
                m_import.m_tenths = GetElementInt (*tenths);
        }
        else if (tag == "page-layout")
            ReadPageLayout (*child);
        else if (tag == "system-layout")
            ReadSystemLayout (*child);
        else if (tag == "staff-layout")
            ReadStaffLayout (*child);
        else if (tag == "word-font")
        {
            // The family is also kept by itself, since ReadPart sets m_wordFont anew for every
            // part it reads. Without a "font-family" attribute m_wordFontFamily keeps the -1 it
            // had at the start of the import.
            m_import.ReadFontAttributes (*child, m_import.m_wordFont);
            if (child->hasAttribute ("font-family"))
                m_import.m_wordFontFamily = m_import.m_wordFont.m_id;
        }
        else if (tag == "lyric-font")
            m_import.ReadFontAttributes (*child, m_import.m_lyricFont);
    }
    return 0;
}

// Page size and margins in page units; every "page-margins" applies.
int CMusicXmlHeader::ReadPageLayout (const juce::XmlElement& element)
{
    const auto units = [this] (const juce::XmlElement& e) { return m_import.TenthsToUnits (static_cast<float> (GetElementInt (e))); };
    // What the file leaves out keeps the values set in ReadScorePartwise: 10200 by 13200 units
    // (8.5 by 11 inches) with margins of 600 (half an inch).
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "page-width"))
            m_import.m_pageWidth = units (*child);
        else if (IsNamed (*child, "page-height"))
            m_import.m_pageHeight = units (*child);
        else if (IsNamed (*child, "page-margins"))
            for (const auto* margin : child->getChildIterator())
            {
                // The type of the margins is not looked at: when a file has one set for odd and
                // one for even pages, the later set wins for the sides it names.
                if (IsNamed (*margin, "left-margin"))
                    m_import.m_leftMargin = units (*margin);
                else if (IsNamed (*margin, "right-margin"))
                    m_import.m_rightMargin = units (*margin);
                else if (IsNamed (*margin, "top-margin"))
                    m_import.m_topMargin = units (*margin);
                else if (IsNamed (*margin, "bottom-margin"))
                    m_import.m_bottomMargin = units (*margin);
            }
    }
    return 0;
}

// The defaults' system distances.
int CMusicXmlHeader::ReadSystemLayout (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        if (IsNamed (*child, "system-distance"))
        {
            // The distance is kept twice, in page units through the file's scaling and as a gap of
            // tenths x 10 without it. At the default scaling, 80 tenths give 600 page units and a
            // gap of 800.
            m_import.m_systemDistance = m_import.TenthsToUnits (static_cast<float> (GetElementInt (*child)));
            m_import.m_defaultSystemGap = m_import.TenthsToGap (*child);
            m_import.KeepClosestSystemGap (m_import.m_defaultSystemGap);
        }
        else if (IsNamed (*child, "top-system-distance"))
        {
            // This is the space above the first system of a page, not one between systems, so it
            // does not count for the closest system gap.
            m_import.m_topSystemDistance = m_import.TenthsToUnits (static_cast<float> (GetElementInt (*child)));
            m_import.m_defaultTopSystemGap = m_import.TenthsToGap (*child);
        }
    }
    return 0;
}

// The defaults' staff distance, tenths x 10.
int CMusicXmlHeader::ReadStaffLayout (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
        if (IsNamed (*child, "staff-distance"))
        {
            // Clamping first keeps the product well within an int. The two values have different
            // ranges: 2500 tenths give a staff distance of 25000 but a gap of 20000, and only the
            // distance can be negative.
            m_import.m_staffDistance = std::clamp (GetElementInt (*child), -12000, 12000) * 100 / 10;
            m_import.m_defaultStaffGap = m_import.TenthsToGap (*child);
        }
    return 0;
}

// The credits of page 1 into the title page's blocks by their alignment.
int CMusicXmlHeader::ReadCredit (const juce::XmlElement& element)
{
    // A credit without a page number counts as one of page 1.
    if (IntAttribute (element, "page", 1) != 1)
        return 0;
    for (const auto* words : element.getChildWithTagNameIterator ("credit-words"))
    {
        const int defaultX = LeadingInt (words->getStringAttribute ("default-x"));
        const juce::String text = GetElementText (*words);
        const juce::String halign = words->getStringAttribute ("halign");
        const juce::String valign = words->getStringAttribute ("valign");
        const juce::String justify = words->getStringAttribute ("justify");
        if (words->hasAttribute ("xml:space") || text.isEmpty())
            continue;

        // The block follows from the exact mix of valign, halign and justify. Words that fit none
        // of the four cases keep -1 and are left out.
        int block = -1;
        int startLine = 0;
        if (valign == "top" && halign.isEmpty() && justify == "center")
        {
            block = 0;
            startLine = (m_import.m_workTitle.isNotEmpty() || m_import.m_movementTitle.isNotEmpty() ? 1 : 0) + (m_import.m_workNumber.isNotEmpty() ? 1 : 0);
        }
        else if (valign == "top" && halign == "right")
        {
            block = 2;
            startLine = m_import.m_composer.isNotEmpty() ? 1 : 0;
        }
        else if (valign == "top" && halign == "left")
        {
            block = 1;
            startLine = m_import.m_lyricist.isNotEmpty() ? 1 : 0;
        }
        else if (valign == "bottom" && halign.isEmpty() && justify == "center")
        {
            block = 3;
            startLine = m_import.m_rights.isNotEmpty() ? 1 : 0;
        }
        if (block < 0)
            continue;
        // A credit of the header's own words gives their line its font only.
        if (RepeatsHeaderText (block, text))
        {
            // The words are not written here, as FillTitlePage brings them in from the header; a
            // second copy would show them twice.
            TTextBlock header;
            m_import.m_pScore->GetTitleText (block, header);
            m_import.ReadFontAttributes (*words, header.m_fonts[0]);
            m_import.m_pScore->SetTitleText (block, header);
            continue;
        }

        TTextBlock copy;
        m_import.m_pScore->GetTitleText (block, copy);
        int line = startLine;
        // Several credits of one block stack up, each taking the first empty line from the start
        // line on.
        while (line < TTextBlock::NUM_LINES && copy.m_lines[line][0] != 0)
            ++line;
        if (block == 0)
            line = std::min (line, TTextBlock::NUM_LINES - 1);
        else if (line >= TTextBlock::NUM_LINES)
            continue;
        // Only the first line of the credit takes its font; lines that follow from line breaks
        // keep the fonts they had.
        m_import.ReadFontAttributes (*words, copy.m_fonts[line]);
        PutBlockText (copy, line, text);
        // MusicXML measures default-x from the page's left edge, the block from the left margin:
        // 160 tenths at the default scaling are 1200 units, which a margin of 600 turns into an
        // offset of 600.
        if (block == 1)
            copy.m_xOffset = m_import.TenthsToUnits (static_cast<float> (defaultX)) - m_import.m_pScore->m_paper.leftMargin;
        m_import.m_pScore->SetTitleText (block, copy);
    }
    return 0;
}

// The title block holds the work or movement title and the work number,
// the others the composer, the lyricist and the rights.
bool CMusicXmlHeader::RepeatsHeaderText (int block, const juce::String& text) const
{
    const juce::String words = text.trim();
    // Spaces at the ends do not count, upper and lower case do, and an empty header text matches
    // nothing.
    const auto same = [&words] (const juce::String& header) { return header.isNotEmpty() && header.trim() == words; };
    switch (block)
    {
        // The title is chosen as in FillTitlePage. A movement title beside a work title is
        // therefore no repeat, and its credit gets a line of its own.
        case 0: return same (m_import.m_workTitle.isNotEmpty() ? m_import.m_workTitle : m_import.m_movementTitle) || same (m_import.m_workNumber);
        case 1: return same (m_import.m_lyricist);
        case 2: return same (m_import.m_composer);
        case 3: return same (m_import.m_rights);
        default: return false;
    }
}
