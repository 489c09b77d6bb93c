#include "interchange/CMusicXmlBarlines.h"
#include "platform/AsciiCase.h"

#include "interchange/CMusicXmlDirectionItems.h"
#include "interchange/MusicXmlReading.h"

#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "items/CEnding.h"
#include "items/CTextJumper.h"
#include "prefs/TPrefs.h"

#include <algorithm>

// The side's type by the code table; repeats, segno and endings on the way.
int CMusicXmlBarlines::ReadBarline (const juce::XmlElement& element)
{
    struct TBarStyle
    {
        const char* name;
        int code;
    };
    static constexpr TBarStyle STYLES[] = {
        { "light-light", 1 }, { "light-heavy", 4 }, { "dotted", 5 }, { "dashed", 5 }, { "none", 6 }, { "heavy-light", 7 },
    };
    const bool right = element.getStringAttribute ("location") == "right";
    m_import.m_insert.measure = m_import.m_measureIndex;
    CBar* bar = m_import.m_pScore->GetBar (m_import.m_measureIndex);
    if (bar == nullptr)
        return 0;
    TXmlPart& part = m_import.Part();
    int type = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "bar-style")
        {
            const juce::String style = GetElementText (*child).trim();
            for (const TBarStyle& entry : STYLES)
                if (style == entry.name)
                    type = entry.code;
        }
        else if (tag == "repeat")
        {
            const juce::String direction = child->getStringAttribute ("direction");
            if (direction == "forward")
                type = 2;
            else if (direction == "backward")
            {
                bar->AddRepeat();
                type = 3;
            }
        }
        else if (tag == "segno")
            AddSegno (*child);
        else if (tag == "ending")
        {
            const juce::String kind = child->getStringAttribute ("type");
            if (kind == "start")
            {
                part.endingStart = m_import.m_measureIndex;
                const int height = IntAttribute (*child, "default-y", 0);
                part.endingHeight = height >= 31 ? std::min (height, 3000) : 30;
            }
            // A stop closes the ending its start opened; a second stop after
            // it (files that overlap endings) has no start of its own and
            // makes no ending over measures another ending already holds.
            else if ((kind == "stop" || kind == "discontinue") && part.endingStart >= 0)
            {
                AddEnding (*child, *bar);
                part.endingStart = -1;
            }
        }
    }
    if (right)
        bar->SetRightType (type);
    else
        bar->SetLeftType (type);
    return 0;
}

// An ending over the measures from the part's ending start to this one.
// Its text is its number and a full stop; its passes are the numbers it lists.
void CMusicXmlBarlines::AddEnding (const juce::XmlElement& element, CBar& bar)
{
    TXmlPart& part = m_import.Part();
    const int number = std::clamp (LeadingInt (element.getStringAttribute ("number")), 0, 255);
    CEnding ending {};
    std::memset (static_cast<void*> (&ending), 0, sizeof (ending));
    ending.Init (ENDING_OBJ, CEnding::RECORD_LENGTH);
    ending.InitType (number != 1 && number != 0 ? CJumper::FINAL_ENDING : CJumper::FIRST_ENDING);
    if (gChainScore == nullptr)
        ending.m_font = PreferenceFont (gPrefs.m_fonts[PREF_FONT_ENDING], 12);
    const int start = std::clamp (part.endingStart, 0, m_import.m_measureIndex);
    // The passes are a mask (bit 0 the first pass) of every number the
    // ending lists ("1, 2" plays in the first two); numbers past the eighth
    // pass have no bit and keep the first pass.
    int passes = 0;
    for (const juce::String& listed : juce::StringArray::fromTokens (element.getStringAttribute ("number"), ", ", ""))
        if (const int pass = LeadingInt (listed); pass >= 1 && pass <= 8)
            passes |= 1 << (pass - 1);
    if (passes != 0)
        ending.m_numPasses = static_cast<std::uint8_t> (passes);
    ending.m_targetBar = Clamp16 (m_import.m_measureIndex - start + 1);
    if (number != 1)
    {
        if (element.getStringAttribute ("type") == "discontinue")
            ending.m_endHeight = 0;
        else
            ending.m_endHeight = ending.m_startHeight;
    }
    ending.m_vOffset = Clamp16 (100 + 10 * static_cast<std::int64_t> (part.endingHeight));
    if (number > 0)
        ending.SetText (juce::String (number) + ".");
    CBar* first = start == m_import.m_measureIndex ? &bar : m_import.m_pScore->GetBar (start);
    if (first != nullptr && first->AddBarItem (ending) == nullptr)
        m_import.m_memoryFailed = true;
}

// A segno sign; its text is the sign, which a marker without text would not draw.
int CMusicXmlBarlines::AddSegno (const juce::XmlElement& element, int clock)
{
    return AddTextJumper (element, CJumper::SEGNO, "#1", nullptr, clock);
}

// A coda sign, drawn as its text like the segno.
int CMusicXmlBarlines::AddCoda (const juce::XmlElement& element, int clock)
{
    return AddTextJumper (element, CJumper::CODA, "#2", nullptr, clock);
}

// The jump a sound's attributes name, the direction's words and signs its
// text ("#1" the segno, "#2" the coda sign), else the usual text of its kind.
// D.S. and D.C. go on to the coda unless their words, or a Fine before
// them, say they end at the Fine.
bool CMusicXmlBarlines::ReadSoundJump (const juce::XmlElement& sound, const juce::XmlElement* direction, int clock)
{
    static const char* const DEFAULT_TEXTS[] = { "#1", "#2", "To Coda #2", "D.S. al Coda", "D.S. al Fine",
                                                 "D.C. al Coda", "D.C. al Fine", "Fine" };
    juce::String text;
    bool hasSegno = false, hasCoda = false;
    // The instruction is set as the file's words are, in their font and
    // size; without words, as the score's other words.
    TFontInfo font = m_import.m_wordFont;
    bool fontRead = false;
    if (direction != nullptr)
        for (const auto* type : direction->getChildWithTagNameIterator ("direction-type"))
            for (const auto* child : type->getChildIterator())
            {
                const juce::String name = child->getTagName();
                if (name == "words" && ! fontRead)
                {
                    m_import.ReadFontAttributes (*child, font);
                    fontRead = true;
                }
                if (name == "words")
                    text += (text.isEmpty() || text.endsWithChar (' ') ? "" : " ") + WithSigns (GetElementText (*child).trim());
                else if (name == "segno" || name == "coda")
                {
                    text += text.isEmpty() || text.endsWithChar (' ') ? "" : " ";
                    text += name == "segno" ? "#1" : "#2";
                    (name == "segno" ? hasSegno : hasCoda) = true;
                }
            }
    const bool toFine = AsciiCase::Lower (text).contains ("fine")
                     || (! AsciiCase::Lower (text).contains ("coda") && [this] {
                            for (int b = 0; b <= m_import.m_measureIndex; ++b)
                                if (CBar* bar = m_import.m_pScore->GetBar (b))
                                    for (int n = 0; const CBarItem* jump = bar->GetJump (n); ++n)
                                        if (jump->m_type == TEXTJUMPER_OBJ && static_cast<const CJumper&> (*jump).m_kind == CJumper::FINE)
                                            return true;
                            return false;
                        }());
    int kind = -1;
    if (sound.hasAttribute ("dalsegno"))
        kind = toFine ? CJumper::DS_AL_FINE : CJumper::DS_AL_CODA;
    else if (sound.hasAttribute ("dacapo") && sound.getStringAttribute ("dacapo") != "no")
        kind = toFine ? CJumper::DC_AL_FINE : CJumper::DC_AL_CODA;
    else if (sound.hasAttribute ("tocoda"))
        kind = CJumper::TO_CODA;
    else if (sound.hasAttribute ("fine"))
        kind = CJumper::FINE;
    else if (sound.hasAttribute ("segno") && ! hasSegno)
        kind = CJumper::SEGNO;
    else if (sound.hasAttribute ("coda") && ! hasCoda)
        kind = CJumper::CODA;
    if (kind < 0)
        return false;
    m_import.m_insert.measure = m_import.m_measureIndex;
    // The words of a target stay a text of their own; its mark is the sign.
    if (kind == CJumper::SEGNO || kind == CJumper::CODA)
    {
        AddTextJumper (sound, kind, DEFAULT_TEXTS[kind], nullptr, clock);
        return false;
    }
    AddTextJumper (sound, kind, text.isNotEmpty() ? text : juce::String (DEFAULT_TEXTS[kind]), &font);
    return true;
}

// A jump mark's words with the music font's segno and coda (or Unicode's)
// written as the mark's own signs ("#1", "#2"): the mark draws its text in a
// text font, which has no such sign, and its signs in the music font.
juce::String CMusicXmlBarlines::WithSigns (const juce::String& words)
{
    juce::String text;
    for (auto p = words.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const juce::juce_wchar sign = CMusicXmlDirectionItems::MusicFontSign (*p);
        if (sign == CTextJumper::SEGNO_GLYPH)
            text += "#1";
        else if (sign == CTextJumper::CODA_GLYPH)
            text += "#2";
        else
            text += juce::String::charToString (*p);
    }
    return text;
}

// The sign replaces one of its kind in the measure; its offset is kept within 16 bits.
int CMusicXmlBarlines::AddTextJumper (const juce::XmlElement& element, int kind, const juce::String& text, const TFontInfo* font, int clock)
{
    CBar* bar = m_import.m_pScore->GetBar (m_import.m_insert.measure);
    if (bar == nullptr)
        return 0;
    CTextJumper jumper {};
    std::memset (static_cast<void*> (&jumper), 0, sizeof (jumper));
    jumper.Init (TEXTJUMPER_OBJ, CTextJumper::RECORD_LENGTH);
    jumper.InitType (kind);
    jumper.m_textHOffset = Clamp16 (static_cast<std::int64_t> (IntAttribute (element, "relative-x", 0)) * 1000);
    // A sign written after its measure's start stands inside the measure
    // from the first layout on (CImportedSigns then moves it to its beat,
    // whatever it held): a coda there does not start a system with its
    // measure.
    if (clock > 0 && (kind == CJumper::SEGNO || kind == CJumper::CODA))
        jumper.m_textHOffset = static_cast<std::int16_t> (std::max<int> (jumper.m_textHOffset, 1));
    if (text.isNotEmpty())
        jumper.SetText (text);
    if (font != nullptr && font->m_size > 0)
        jumper.m_font = *font;
    for (int n = 0; CBarItem* old = bar->GetJump (n); ++n)
        if (old->m_type == TEXTJUMPER_OBJ && static_cast<const CJumper&> (*old).m_kind == kind)
        {
            bar->RemoveBarItem (old);
            break;
        }
    if (bar->AddBarItem (jumper) == nullptr)
        m_import.m_memoryFailed = true;
    // The sign is anchored at the measure's start; the one the measure now
    // holds goes to its clock once the measure is laid out.
    std::erase_if (m_import.m_offsetSigns, [&] (const TOffsetSign& s) { return s.measure == m_import.m_insert.measure && s.kind == kind; });
    if (clock > 0 && (kind == CJumper::SEGNO || kind == CJumper::CODA))
        m_import.m_offsetSigns.push_back ({ m_import.m_partIndex, m_import.m_insert.measure, clock, kind });
    return 0;
}
