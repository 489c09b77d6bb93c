#include "interchange/CMusicXmlBarlineWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "items/CEnding.h"
#include "items/CJumper.h"
#include "items/CTextJumper.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <vector>

namespace
{
    // The bar-style text of a barline code; null for codes that write none.
    const char* BarStyleOfCode (int code)
    {
        switch (code)
        {
            case 1: return "light-light";
            case 4: return "light-heavy";
            case 5: return "dashed";
            case 6: return "none";
            case 7: return "heavy-light";
            default: return nullptr;
        }
    }

    // The passes of an ending's mask as MusicXML lists them ("1", "1, 2");
    // "1" for an empty mask.
    juce::String EndingNumbers (const CJumper& ending)
    {
        juce::StringArray passes;
        for (int bit = 0; bit < 8; ++bit)
            if ((ending.m_numPasses & (1 << bit)) != 0)
                passes.add (juce::String (bit + 1));
        return passes.isEmpty() ? juce::String ("1") : passes.joinIntoString (", ");
    }

    // The children of a barline in the order the schema gives them.
    void OrderBarlineChildren (juce::XmlElement& barline)
    {
        static const char* const ORDER[] = { "bar-style", "segno", "coda", "ending", "repeat" };
        std::vector<juce::XmlElement*> children;
        for (const char* tag : ORDER)
            for (auto* child : barline.getChildWithTagNameIterator (tag))
                children.push_back (child);
        for (auto* child : children)
            barline.removeChildElement (child, false);
        for (auto* child : children)
            barline.addChildElement (child);
    }
}

// A writer of barlines for the context.
CMusicXmlBarlineWriter::CMusicXmlBarlineWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// Forward repeats, endings, coda and segno at the start of the bar.
int CMusicXmlBarlineWriter::WriteMeasureStart (juce::XmlElement& measure)
{
    const int startCode = m_context.m_pBar->GetLeftType();
    if (startCode == 2 || startCode == 9)
        WriteRepeatBarline (measure, true);
    if (CBarItem* ending = m_context.m_pBar->FindEnding())
    {
        m_context.m_pOpenEnding = ending;
        const int span = std::max (1, static_cast<int> (static_cast<CJumper&> (*ending).m_targetBar));
        m_context.m_openEndingEnd = m_context.m_measureIndex + span - 1;
        WriteEnding (measure, true);
    }
    if (m_context.m_pOpenEnding != nullptr && m_context.m_openEndingEnd == m_context.m_measureIndex)
        WriteEnding (measure, false);
    CBarItem* cursor = nullptr;
    while (m_context.m_pBar->FindItemAt (cursor, ANY_ITEM_TYPE))
    {
        const TItemType type = cursor->GetType();
        if (type != JUMPER_OBJ && type != TEXTJUMPER_OBJ && type != ENDING_OBJ)
            continue;
        const int kind = static_cast<CJumper&> (*cursor).m_kind;
        if (kind == 0 || kind == 1)
            WriteCodaSegno (measure, *cursor);
    }
    return 0;
}

// This bar's end code wins over the next bar's start code; a repeat
// (written by the measure) over both.
void CMusicXmlBarlineWriter::WriteEndBarStyle (juce::XmlElement& measure, int endCode, bool lastBar)
{
    if (endCode == 3 || endCode == 10)
        return;
    if (BarStyleOfCode (endCode) != nullptr)
        SetBarStyle (measure, endCode, false);
    else if (! lastBar)
    {
        const int nextStart = m_context.m_pScore->GetBar (m_context.m_measureIndex + 1)->GetLeftType();
        if (BarStyleOfCode (nextStart) != nullptr)
            SetBarStyle (measure, nextStart, false);
    }
}

// An ending's start on the left barline or its stop on the right one.
int CMusicXmlBarlineWriter::WriteEnding (juce::XmlElement& measure, bool start)
{
    if (m_context.m_pOpenEnding == nullptr)
        return 0;
    auto& ending = static_cast<CEnding&> (*m_context.m_pOpenEnding);
    // Every ending used to be numbered 1, so a second ending came back as
    // a first one: the number is the ending's pass.
    const juce::String pass = EndingNumbers (ending);
    if (start)
    {
        auto* element = GetBarline (measure, true).createNewChildElement ("ending");
        element->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (ending.m_vOffset, true));
        element->setAttribute ("type", "start");
        element->addTextElement (ending.GetText());
        element->setAttribute ("number", pass);
        element->setAttribute ("text-x", CMusicXmlExport::LengthToTenths (ending.m_textHOffset, false));
        element->setAttribute ("text-y", CMusicXmlExport::LengthToTenths (ending.m_textVOffset + ending.m_startHeight, false));
    }
    else
    {
        auto* element = GetBarline (measure, false).createNewChildElement ("ending");
        element->setAttribute ("number", pass);
        element->setAttribute ("type", ending.m_endHeight != 0 ? "stop" : "discontinue");
        m_context.m_pOpenEnding = nullptr;
    }
    return 0;
}

// A forward (left) or backward (right) repeat.
int CMusicXmlBarlineWriter::WriteRepeatBarline (juce::XmlElement& measure, bool left)
{
    SetBarStyle (measure, left ? -1 : 1, true);
    auto* repeat = GetOrCreateChild (GetBarline (measure, left), "repeat");
    repeat->setAttribute ("direction", left ? "forward" : "backward");
    const int code = left ? m_context.m_pBar->GetLeftType() : m_context.m_pBar->GetRightType();
    if (m_context.m_pScore->m_settings.wingedRepeats || code == 9 || code == 10)
        repeat->setAttribute ("winged", "curved");
    return 0;
}

// A segno or coda sign as a direction above the staff.
int CMusicXmlBarlineWriter::WriteCodaSegno (juce::XmlElement& measure, CBarItem& jumper)
{
    const auto& record = static_cast<const CJumper&> (jumper);
    int hOffset = 0;
    int vOffset = 0;
    if (jumper.GetType() == TEXTJUMPER_OBJ)
    {
        hOffset = static_cast<const CTextJumper&> (jumper).m_textHOffset;
        vOffset = static_cast<const CTextJumper&> (jumper).m_textVOffset;
    }
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", "above");
    auto* sign = direction->createNewChildElement ("direction-type")
                     ->createNewChildElement (record.m_kind == 1 ? "coda" : "segno");
    sign->setAttribute ("relative-x", CMusicXmlExport::LengthToTenths (hOffset - 100, true));
    sign->setAttribute ("relative-y", CMusicXmlExport::LengthToTenths (vOffset, true));
    return 0;
}

// "#1" and "#2" in a mark's text are the segno and coda signs; the rest is
// words. The sound tells other programs (and our import) which jump it is.
int CMusicXmlBarlineWriter::WriteJumpDirections (juce::XmlElement& measure)
{
    CBarItem* cursor = nullptr;
    while (m_context.m_pBar->FindItemAt (cursor, TEXTJUMPER_OBJ))
    {
        const auto& jumper = static_cast<const CTextJumper&> (*cursor);
        const int kind = jumper.m_kind;
        if (kind < CJumper::TO_CODA || kind > CJumper::FINE)
            continue;
        auto* direction = measure.createNewChildElement ("direction");
        direction->setAttribute ("placement", "above");
        const juce::String text = jumper.GetText();
        juce::String words;
        const auto addWords = [&] {
            if (words.trim().isNotEmpty())
                direction->createNewChildElement ("direction-type")->createNewChildElement ("words")->addTextElement (words.trim());
            words.clear();
        };
        for (int i = 0; i < text.length(); ++i)
        {
            if (text[i] == '#' && (text[i + 1] == '1' || text[i + 1] == '2'))
            {
                addWords();
                direction->createNewChildElement ("direction-type")->createNewChildElement (text[i + 1] == '1' ? "segno" : "coda");
                ++i;
            }
            else
                words += juce::String::charToString (text[i]);
        }
        addWords();
        if (FindChildNamed (*direction, "direction-type") == nullptr)
            direction->createNewChildElement ("direction-type")->createNewChildElement ("words");
        auto* sound = direction->createNewChildElement ("sound");
        if (kind == CJumper::TO_CODA)
            sound->setAttribute ("tocoda", "coda");
        else if (kind == CJumper::DS_AL_CODA || kind == CJumper::DS_AL_FINE)
            sound->setAttribute ("dalsegno", "segno");
        else if (kind == CJumper::DC_AL_CODA || kind == CJumper::DC_AL_FINE)
            sound->setAttribute ("dacapo", "yes");
        else
            sound->setAttribute ("fine", "yes");
    }
    return 0;
}

// The schema wants a measure's barlines after its notes and the right one
// last; the left one was made first to keep the writers simple.
void CMusicXmlBarlineWriter::OrderBarlines (juce::XmlElement& measure)
{
    for (const char* location : { "left", "right" })
        for (auto* child : measure.getChildWithTagNameIterator ("barline"))
            if (child->getStringAttribute ("location") == location)
            {
                measure.removeChildElement (child, false);
                OrderBarlineChildren (*child);
                if (juce::String (location) == "left")
                    measure.prependChildElement (child);
                else
                    measure.addChildElement (child);
                break;
            }
}

// The barline of one side of the measure, made on first need.
juce::XmlElement& CMusicXmlBarlineWriter::GetBarline (juce::XmlElement& measure, bool left)
{
    const char* location = left ? "left" : "right";
    for (auto* child : measure.getChildWithTagNameIterator ("barline"))
        if (child->getStringAttribute ("location") == location)
            return *child;
    auto* barline = measure.createNewChildElement ("barline");
    barline->setAttribute ("location", location);
    return *barline;
}

// Gives the barline of a side its one bar-style, the schema's first child.
void CMusicXmlBarlineWriter::SetBarStyle (juce::XmlElement& measure, int code, bool repeat)
{
    const bool left = code < 0;
    const char* style = nullptr;
    if (repeat)
        style = left ? "heavy-light" : "light-heavy";
    else
        style = BarStyleOfCode (code);
    if (style == nullptr)
        return;
    juce::XmlElement& barline = GetBarline (measure, left);
    juce::XmlElement* barStyle = FindChildNamed (barline, "bar-style");
    if (barStyle == nullptr)
    {
        barStyle = new juce::XmlElement ("bar-style");
        barline.prependChildElement (barStyle);
    }
    barStyle->deleteAllTextElements();
    barStyle->addTextElement (style);
}
