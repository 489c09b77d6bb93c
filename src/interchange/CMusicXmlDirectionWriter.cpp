#include "interchange/CMusicXmlDirectionWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "interchange/CMusicXmlNoteWriter.h"
#include "items/CDynamic.h"
#include "items/CExpression.h"
#include "items/CHairpin.h"
#include "items/CHarpPed.h"
#include "items/COttava.h"
#include "items/CPedal.h"
#include "items/CSymbol.h"
#include "items/CTempo.h"
#include "items/CText.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "platform/NumberText.h"
#include "render/FontTable.h"
#include "render/MusicNameTables.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // A tempo in hundredths as text: up to six significant digits, no
    // trailing zeros (12000 "120", 7250 "72.5").
    juce::String TempoText (int hundredths)
    {
        return NumberText::General (hundredths / 100.0, 6);
    }

    // The enclosure shape of a text's enclosure type; null for none.
    const char* EnclosureShape (int type)
    {
        switch (type)
        {
            case 0:
            case 1: return "square";
            case 2: return "circle";
            case 4:
            case 5: return "diamond";
            default: return nullptr;
        }
    }

    // The dynamics element's child of a mark: MusicXML 3.0 has no element
    // for n, pf and sfzp, so those are written as other-dynamics text.
    void AddDynamicsMark (juce::XmlElement& dynamics, const juce::String& name)
    {
        if (name == "n" || name == "pf" || name == "sfzp")
            dynamics.createNewChildElement ("other-dynamics")->addTextElement (name);
        else
            dynamics.createNewChildElement (name);
    }
}

// A writer of directions for the context.
CMusicXmlDirectionWriter::CMusicXmlDirectionWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// A tempo mark as a direction at the measure's start: its words ("Adagio")
// when it shows them, then its metronome part unless only the words show.
int CMusicXmlDirectionWriter::WriteMetronome (juce::XmlElement& measure, CBarItem& item)
{
    const auto& tempo = static_cast<const CTempo&> (item);
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", "above");
    const juce::String words = tempo.HasFlag1 (CTempo::SHOW_TEXT) ? tempo.GetMetroText().trim() : juce::String();
    if (words.isNotEmpty())
        WriteTempoWords (*direction, tempo, words);
    if (words.isNotEmpty() && ! tempo.HasFlag1 (CTempo::SHOW_METRO))
    {
        AddTextChild (*direction, "staff", "1");
        direction->createNewChildElement ("sound")->setAttribute ("tempo", TempoText (tempo.GetQuarterTempo()));
        return 0;
    }
    auto* metronome = direction->createNewChildElement ("direction-type")->createNewChildElement ("metronome");
    metronome->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (tempo.m_vOffset + 500, true));
    metronome->setAttribute ("font-family", GetFontName (tempo.m_font.m_id));
    metronome->setAttribute ("font-size", static_cast<int> (tempo.m_font.m_size));
    if ((tempo.m_flags1 & CTempo::HAS_PAREN) != 0)
        metronome->setAttribute ("parentheses", "yes");
    AddTextChild (*metronome, "beat-unit", CMusicXmlNoteWriter::NoteTypeName (tempo.m_flags1 >> 4));
    // The schema's dot is an empty element.
    if ((tempo.m_flags1 & CTempo::HAS_DOT) != 0)
        metronome->createNewChildElement ("beat-unit-dot");
    const juce::String perMinute = TempoText (tempo.m_displayedValue);
    AddTextChild (*metronome, "per-minute", perMinute);
    AddTextChild (*direction, "staff", "1");
    direction->createNewChildElement ("sound")->setAttribute ("tempo", perMinute);
    return 0;
}

// The words of a tempo mark in their font, above the staff as the mark.
void CMusicXmlDirectionWriter::WriteTempoWords (juce::XmlElement& direction, const CTempo& tempo, const juce::String& text)
{
    auto* words = direction.createNewChildElement ("direction-type")->createNewChildElement ("words");
    words->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (tempo.m_vOffset + 500, true));
    WriteFontAttributes (*words, tempo.m_font);
    words->addTextElement (text);
}

// A text in one font as words or a rehearsal mark.
int CMusicXmlDirectionWriter::WriteTextDirection (juce::XmlElement& measure, CBarItem& item)
{
    auto& text = static_cast<CText&> (item);
    const TFontInfo* font = text.GetSingleFont();
    if (text.m_noStyles == 0 || font == nullptr)
        return 0;
    const int l = VerticalToTenths (-(text.m_vOffset + text.m_repelVOffset) - 3 * LineDistance());
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", l > 0 ? "above" : "below");
    auto* words = direction->createNewChildElement ("direction-type")
                      ->createNewChildElement (text.m_textKind == 2 ? "rehearsal" : "words");
    words->setAttribute ("relative-x", RelativeX (item, text.m_hOffset + text.m_repelHOffset));
    words->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (l, false));
    words->addTextElement (text.GetDisplayText (m_context.m_measureIndex));
    words->setAttribute ("font-size", static_cast<int> (font->m_size));
    WriteFontStyle (*words, font->m_style);
    if (text.m_showEnclosure != 0)
        if (const char* shape = EnclosureShape (text.m_enclosure.enclType))
            words->setAttribute ("enclosure", shape);
    return 0;
}

namespace
{
    // An expression of no text whose line has a hook: a bracket.
    bool IsBracket (const CExpression& expression)
    {
        return expression.GetText().isEmpty() && expression.GetLineType() != CExpression::LINE_NONE && expression.GetEndHook() != 0;
    }

    // A hook as a bracket's "line-end".
    const char* BracketLineEnd (int hook)
    {
        switch (hook)
        {
            case CExpression::CAP_UP: return "up";
            case CExpression::CAP_DOWN: return "down";
            case CExpression::CAP_BOTH: return "both";
            default: return "none";
        }
    }

    // A line type as a bracket's "line-type".
    const char* BracketLineType (int lineType)
    {
        if (lineType == CExpression::LINE_DASHED)
            return "dashed";
        return lineType == CExpression::LINE_DOTTED ? "dotted" : "solid";
    }
}

// An expression's text as words; a dashed line as dashes after them (the
// words left out when it has none), whose stop the voice writer writes
// when it reaches the line's end; a line of no text with a hook as a
// bracket, stopped alike.
int CMusicXmlDirectionWriter::WriteExpressionWords (juce::XmlElement& measure, CBarItem& item)
{
    const auto& expression = static_cast<const CExpression&> (item);
    const bool dashed = expression.GetLineType() == CExpression::LINE_DASHED;
    const juce::String text = expression.GetText();
    const int f = VerticalToTenths (-expression.m_vOffset - 2 * LineDistance());
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", f > 0 ? "above" : "below");
    if (IsBracket (expression))
    {
        OpenDashes (*direction, item, expression.m_endBar, expression.m_endSlot);
        return 0;
    }
    if (text.isNotEmpty() || ! dashed)
    {
        auto* words = direction->createNewChildElement ("direction-type")->createNewChildElement ("words");
        words->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (f, false));
        words->setAttribute ("font-size", static_cast<int> (expression.m_font.m_size));
        WriteFontStyle (*words, expression.m_font.m_style);
        words->setAttribute ("relative-x", RelativeX (item, expression.m_hOffset));
        words->addTextElement (text);
    }
    if (dashed)
        OpenDashes (*direction, item, expression.m_endBar, expression.m_endSlot);
    return 0;
}

// Dashes (or a bracket) started in a direction under the first number no
// open dashes hold; their stop is kept for CloseDashes at the end bar and slot.
void CMusicXmlDirectionWriter::OpenDashes (juce::XmlElement& direction, CBarItem& item, int endBar, int endSlot)
{
    constexpr int MAX_DASHES_NUMBER = 6;
    TXmlVoicePoint stop;
    stop.item = &item;
    stop.staff = item.GetStaff();
    stop.voice = item.GetVoice();
    stop.measure = EndMeasure (endBar);
    stop.clock = ClockInMeasure (item, stop.measure, endSlot);
    stop.number = 1;
    while (stop.number < MAX_DASHES_NUMBER && std::any_of (m_context.m_openDashes.begin(), m_context.m_openDashes.end(),
                                                           [&stop] (const TXmlVoicePoint& open) { return open.number == stop.number; }))
        ++stop.number;
    const bool bracket = item.GetType() == EXPRESSION_OBJ && IsBracket (static_cast<const CExpression&> (item));
    auto* dashes = direction.createNewChildElement ("direction-type")->createNewChildElement (bracket ? "bracket" : "dashes");
    dashes->setAttribute ("type", "start");
    dashes->setAttribute ("number", stop.number);
    if (bracket)
    {
        const auto& expression = static_cast<const CExpression&> (item);
        dashes->setAttribute ("line-end", expression.HasStartHook() ? BracketLineEnd (expression.GetEndHook()) : "none");
        dashes->setAttribute ("line-type", BracketLineType (expression.GetLineType()));
    }
    m_context.m_openDashes.push_back (stop);
}

// A dynamic mark with its sound value, at its own clock.
int CMusicXmlDirectionWriter::WriteDynamics (juce::XmlElement& measure, CBarItem& item)
{
    const auto& dynamic = static_cast<const CDynamic&> (item);
    // A kind from a file outside the table writes no direction.
    if (dynamic.m_index < 0 || dynamic.m_index >= static_cast<int> (gXmlDynamicNames.size()))
        return 0;
    const int a = item.GetClock() - m_context.m_position;
    WriteBackupOrForward (measure, a);
    int x = dynamic.m_hOffset + dynamic.m_repelHOffset;
    int y = StaffTop (item.GetStaff()) + dynamic.m_vOffset + dynamic.m_repelVOffset;
    if (m_context.m_pScore->IsPartScore())
    {
        x += dynamic.m_childOffset[0];
        y += dynamic.m_childOffset[1];
    }
    const bool above = DrawnAboveRow (item.GetStaff(), y - StaffTop (item.GetStaff()));
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", above ? "above" : "below");
    auto* dynamics = direction->createNewChildElement ("direction-type")->createNewChildElement ("dynamics");
    const int v = VerticalToTenths ((above ? 75 : 0) - y - 275);
    dynamics->setAttribute ("halign", "left");
    dynamics->setAttribute ("default-y", (v * 10 + 49) / 100);
    dynamics->setAttribute ("relative-x", x / 10);
    AddDynamicsMark (*dynamics, gXmlDynamicNames[static_cast<std::size_t> (dynamic.m_index)]);
    AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    direction->createNewChildElement ("sound")->setAttribute ("dynamics", std::max (0, static_cast<int> (dynamic.m_value)));
    WriteBackupOrForward (measure, -a);
    return 0;
}

// A harp pedal diagram: seven pedal tunings in the pedals' order.
int CMusicXmlDirectionWriter::WriteHarpPedals (juce::XmlElement& measure, CBarItem& item)
{
    const auto& harp = static_cast<const CHarpPed&> (item);
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedals = direction->createNewChildElement ("direction-type")->createNewChildElement ("harp-pedals");
    if (m_context.m_pTrack->GetNumStaves() > 1 && item.GetStaff() > 0)
        AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    pedals->setAttribute ("relative-x", CMusicXmlExport::LengthToTenths (harp.m_hOffset - 100, true));
    pedals->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (-harp.m_vOffset - 200, true));
    static const char* const STRINGS[7] = { "D", "C", "B", "E", "F", "G", "A" };
    for (int i = 0; i < 7; ++i)
    {
        auto* tuning = pedals->createNewChildElement ("pedal-tuning");
        AddTextChild (*tuning, "pedal-step", STRINGS[i]);
        AddTextChild (*tuning, "pedal-alter", juce::String (static_cast<int> (harp.m_data[i])));
    }
    return 0;
}

// A pedal-down or pedal-up sign; other symbols are not exported.
int CMusicXmlDirectionWriter::WritePedalSymbol (juce::XmlElement& measure, CBarItem& item)
{
    const auto& symbol = static_cast<const CSymbol&> (item);
    if (symbol.m_data != 0xE650 && symbol.m_data != 0xE655)
        return 0;
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedal = direction->createNewChildElement ("direction-type")->createNewChildElement ("pedal");
    if (item.GetClock() != m_context.m_position)
        AddTextChild (*direction, "offset", juce::String (item.GetClock() - m_context.m_position));
    direction->setAttribute ("placement", "below");
    pedal->setAttribute ("type", symbol.m_data == 0xE650 ? "start" : "stop");
    pedal->setAttribute ("sign", "yes");
    pedal->setAttribute ("line", "no");
    pedal->setAttribute ("default-x", CMusicXmlExport::LengthToTenths (symbol.m_hOffset, true));
    pedal->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (-symbol.m_vOffset - 75, true));
    return 0;
}

// An ottava's start; its stop is registered for the voice writer.
int CMusicXmlDirectionWriter::WriteOctaveShift (juce::XmlElement& measure, CBarItem& item)
{
    const auto& ottava = static_cast<const COttava&> (item);
    const int kind = ottava.m_ottavaFlags >> COttava::TYPE_SHIFT;
    const bool below = (kind & 1) != 0;
    // Two octaves are written with size 15 as MusicXML has it (the import
    // reads 15 and 16).
    const int size = kind >= 2 ? 15 : 8;
    const int shift = (kind >= 2 ? 2 : 1) * (below ? 1 : -1);
    auto* direction = measure.createNewChildElement ("direction");
    auto* element = direction->createNewChildElement ("direction-type")->createNewChildElement ("octave-shift");
    if (m_context.m_pTrack->GetNumStaves() > 1 && item.GetStaff() > 0)
        AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    int f = std::abs (ottava.m_vOffset / 100) - 2;
    if (below)
        f = -f - 4;
    direction->setAttribute ("placement", below ? "below" : "above");
    element->setAttribute ("default-y", f * 10);
    element->setAttribute ("size", size);
    element->setAttribute ("type", below ? "up" : "down");
    const int staff = std::clamp (item.GetStaff(), 0, CMusicXmlExport::MAX_SHIFT_STAVES - 1);
    m_context.m_octaveShift[staff] = shift;
    TXmlOpenOctave stop;
    stop.measure = EndMeasure (ottava.m_endBar);
    stop.endSlot = ottava.m_endSlot;
    stop.staff = staff;
    m_context.m_openOctaves.push_back (stop);
    return 0;
}

// A pedal line's start (index -1) with its changes and stop registered, or
// a registered change or stop (index into the open pedal points).
int CMusicXmlDirectionWriter::WritePedal (juce::XmlElement& measure, CBarItem* item, int index)
{
    auto* direction = measure.createNewChildElement ("direction");
    auto* pedal = direction->createNewChildElement ("direction-type")->createNewChildElement ("pedal");
    if (index < 0)
    {
        if (item == nullptr)
            return 0;
        const auto& line = static_cast<const CPedal&> (*item);
        pedal->setAttribute ("type", "start");
        pedal->setAttribute ("line", "yes");
        if (line.m_kind == CPedal::WITH_SIGN)
            pedal->setAttribute ("sign", "yes");
        direction->setAttribute ("placement", "below");
        pedal->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (line.m_startSPos * 50 - line.m_startVOffset - 100, true));
        if (item->GetClock() != m_context.m_position)
            AddTextChild (*direction, "offset", juce::String (item->GetClock() - m_context.m_position));
        if (item->GetStaff() > 0)
            AddTextChild (*direction, "staff", juce::String (item->GetStaff() + 1));
        // A new pedal line drops whatever another one left open.
        m_context.m_pedalPoints.clear();
        for (int i = 0; i < line.m_numPoints; ++i)
        {
            const int position = item->GetSlot() + line.GetPointSlot (i);
            const int measureIndex = EndMeasure (position / 1024);
            const int clock = ClockInMeasure (*item, measureIndex, std::clamp (position % 1024, 0, 1023));
            m_context.m_pedalPoints.push_back (
                { item, TXmlVoicePoint::PEDAL_CHANGE, item->GetStaff(), item->GetVoice(), measureIndex, clock });
        }
        const int endMeasure = EndMeasure (line.m_endBar);
        const int endClock = ClockInMeasure (*item, endMeasure, line.m_endSlot);
        m_context.m_pedalPoints.push_back ({ item, TXmlVoicePoint::PEDAL_STOP, item->GetStaff(), item->GetVoice(), endMeasure, endClock });
        return 0;
    }
    if (index >= static_cast<int> (m_context.m_pedalPoints.size()))
        return 0;
    const TXmlVoicePoint point = m_context.m_pedalPoints[static_cast<std::size_t> (index)];
    if (point.clock != m_context.m_position)
        AddTextChild (*direction, "offset", juce::String (point.clock - m_context.m_position));
    pedal->setAttribute ("type", point.kind == TXmlVoicePoint::PEDAL_STOP ? "stop" : "change");
    pedal->setAttribute ("line", "yes");
    if (point.staff > 0)
        AddTextChild (*direction, "staff", juce::String (point.staff + 1));
    return 0;
}

// A hairpin's start or stop (and a two-way hairpin's turn) at its clock.
int CMusicXmlDirectionWriter::WriteWedge (juce::XmlElement& measure, CBarItem& item, bool start, int endClock)
{
    const auto& hairpin = static_cast<const CHairpin&> (item);
    const int clock = start ? item.GetClock() : endClock;
    const int b = clock - m_context.m_position;
    WriteBackupOrForward (measure, b);
    int y = StaffTop (item.GetStaff()) + hairpin.m_vOffset;
    if (m_context.m_pScore->IsPartScore())
        y += hairpin.m_childOffsets[1];
    const int e = hairpin.m_repelVOffset;
    const int v = VerticalToTenths (-y - e - 200);
    const int w = VerticalToTenths (hairpin.m_topVOffset + hairpin.m_botVOffset);
    const int spread = (w * 10 + 49) / 100;
    const int defaultY = (v * 10 + 49) / 100;
    const bool crescendo = hairpin.m_hairpinType == CHairpin::CRESCENDO;
    if (start && hairpin.IsText() && ! hairpin.IsDouble())
    {
        WriteWordsHairpin (measure, static_cast<CHairpin&> (item), DrawnAboveRow (item.GetStaff(), y - StaffTop (item.GetStaff()) + e), defaultY);
        WriteBackupOrForward (measure, -b);
        return 0;
    }

    auto* direction = measure.createNewChildElement ("direction");
    auto* wedge = direction->createNewChildElement ("direction-type")->createNewChildElement ("wedge");
    if (start)
        direction->setAttribute ("placement", DrawnAboveRow (item.GetStaff(), y - StaffTop (item.GetStaff()) + e) ? "above" : "below");
    wedge->setAttribute ("default-y", defaultY);
    AddTextChild (*direction, "staff", juce::String (item.GetStaff() + 1));
    if (start)
    {
        wedge->setAttribute ("type", crescendo ? "crescendo" : "diminuendo");
        if (! crescendo)
            wedge->setAttribute ("spread", spread);
    }
    else
    {
        wedge->setAttribute ("type", "stop");
        if (crescendo)
            wedge->setAttribute ("spread", spread);
    }
    WriteBackupOrForward (measure, -b);

    if (start)
    {
        const int endMeasure = EndMeasure (hairpin.m_endBar);
        RegisterWedgeStop (item, endMeasure, ClockInMeasure (item, endMeasure, hairpin.m_endSlot), hairpin.m_isBoth != 0);
        return 0;
    }
    const int lastBar = m_context.m_pScore->GetNumBars() - 1;
    for (std::size_t i = 0; i < m_context.m_wedgeTurns.size(); ++i)
    {
        if (m_context.m_wedgeTurns[i].hairpin != &item)
            continue;
        const int endMeasure = std::min (m_context.m_wedgeTurns[i].endMeasure, lastBar);
        m_context.m_wedgeTurns.erase (m_context.m_wedgeTurns.begin() + static_cast<std::ptrdiff_t> (i));
        // The second half turns the other way, from the writer's place.
        auto* second = measure.createNewChildElement ("direction");
        second->setAttribute ("placement", "below");
        auto* half = second->createNewChildElement ("direction-type")->createNewChildElement ("wedge");
        half->setAttribute ("type", crescendo ? "diminuendo" : "crescendo");
        if (crescendo)
            half->setAttribute ("spread", spread);
        half->setAttribute ("default-y", defaultY);
        AddTextChild (*second, "staff", juce::String (item.GetStaff() + 1));
        RegisterWedgeStop (item, endMeasure, ClockInMeasure (item, endMeasure, hairpin.m_endSlot), false);
        break;
    }
    return 0;
}

// A hairpin shown as its words ("cresc.", "dim.") is written as those words,
// followed by dashes to its end when its dashes reach past them, so that it
// reads back as the same words hairpin (a wedge would lose the words).
void CMusicXmlDirectionWriter::WriteWordsHairpin (juce::XmlElement& measure, CHairpin& hairpin, bool above, int defaultY)
{
    auto* direction = measure.createNewChildElement ("direction");
    direction->setAttribute ("placement", above ? "above" : "below");
    auto* words = direction->createNewChildElement ("direction-type")->createNewChildElement ("words");
    words->setAttribute ("default-y", defaultY);
    WriteFontStyle (*words, hairpin.m_font.m_style);
    words->addTextElement (hairpin.GetText());
    if (hairpin.m_showDashes != 0 && DashesPassANote (hairpin))
        OpenDashes (*direction, hairpin, hairpin.m_endBar, hairpin.m_endSlot);
    AddTextChild (*direction, "staff", juce::String (hairpin.GetStaff() + 1));
}

// Whether a words hairpin's end lies in a later measure, at a note or rest of
// its staff after its start, or at its measure's end; words read without
// dashes end just after their own clock, before any of these.
bool CMusicXmlDirectionWriter::DashesPassANote (const CHairpin& hairpin) const
{
    constexpr int LAST_SLOT = 1023;
    if (hairpin.m_endBar > 0 || hairpin.m_endSlot >= LAST_SLOT)
        return true;
    CBarItem* cursor = nullptr;
    while (m_context.m_pTrkBar->GetNextHead (cursor, { hairpin.GetStaff(), -1 }))
        if (! cursor->IsGrace() && cursor->GetSlot() > hairpin.GetSlot() && cursor->GetSlot() <= hairpin.m_endSlot)
            return true;
    return false;
}

// Closes the first due wedge and every due pedal point of a staff and voice.
void CMusicXmlDirectionWriter::CloseWedgesAndPedals (juce::XmlElement& measure, int staff, int voice, bool afterWalk)
{
    for (std::size_t i = 0; i < m_context.m_openWedges.size(); ++i)
    {
        const TXmlVoicePoint wedge = m_context.m_openWedges[i];
        if (wedge.staff != staff || wedge.voice != voice)
            continue;
        const bool due = afterWalk ? wedge.measure <= m_context.m_measureIndex
                                   : wedge.measure == m_context.m_measureIndex && wedge.clock <= m_context.m_position;
        if (! due)
            continue;
        m_context.m_openWedges.erase (m_context.m_openWedges.begin() + static_cast<std::ptrdiff_t> (i));
        WriteWedge (measure, *wedge.item, false, wedge.clock);
        break;
    }
    for (std::size_t i = 0; i < m_context.m_pedalPoints.size();)
    {
        const TXmlVoicePoint& point = m_context.m_pedalPoints[i];
        const bool due = point.staff == staff && point.voice == voice && point.measure == m_context.m_measureIndex
                      && (afterWalk || point.clock <= m_context.m_position);
        if (! due)
        {
            ++i;
            continue;
        }
        WritePedal (measure, nullptr, static_cast<int> (i));
        m_context.m_pedalPoints.erase (m_context.m_pedalPoints.begin() + static_cast<std::ptrdiff_t> (i));
        i = 0;
    }
}

// A stop is due once the writer has passed its clock in its measure; once
// the voice is walked, every stop of this measure or an earlier one.
void CMusicXmlDirectionWriter::CloseDashes (juce::XmlElement& measure, int staff, int voice, bool afterWalk)
{
    for (std::size_t i = 0; i < m_context.m_openDashes.size();)
    {
        const TXmlVoicePoint stop = m_context.m_openDashes[i];
        const bool due = stop.staff == staff && stop.voice == voice
                      && (afterWalk ? stop.measure <= m_context.m_measureIndex
                                    : stop.measure == m_context.m_measureIndex && stop.clock <= m_context.m_position);
        if (! due)
        {
            ++i;
            continue;
        }
        m_context.m_openDashes.erase (m_context.m_openDashes.begin() + static_cast<std::ptrdiff_t> (i));
        const auto* expression = stop.item != nullptr && stop.item->GetType() == EXPRESSION_OBJ
                                     ? static_cast<const CExpression*> (stop.item) : nullptr;
        const bool bracket = expression != nullptr && IsBracket (*expression);
        auto* direction = measure.createNewChildElement ("direction");
        if (bracket)
            direction->setAttribute ("placement", expression->m_vOffset < 0 ? "above" : "below");
        auto* dashes = direction->createNewChildElement ("direction-type")->createNewChildElement (bracket ? "bracket" : "dashes");
        dashes->setAttribute ("type", "stop");
        dashes->setAttribute ("number", stop.number);
        if (bracket)
            dashes->setAttribute ("line-end", BracketLineEnd (expression->GetEndHook()));
    }
}

// The octave-shift stops of a staff that end in this measure.
void CMusicXmlDirectionWriter::CloseOctaveShifts (juce::XmlElement& measure, int staff)
{
    for (std::size_t i = 0; i < m_context.m_openOctaves.size();)
    {
        const TXmlOpenOctave entry = m_context.m_openOctaves[i];
        if (entry.measure != m_context.m_measureIndex || entry.staff != staff)
        {
            ++i;
            continue;
        }
        m_context.m_openOctaves.erase (m_context.m_openOctaves.begin() + static_cast<std::ptrdiff_t> (i));
        const float space = m_context.m_pStaff != nullptr ? std::max (1.0f, m_context.m_pStaff->GetFontSize (0)) : 1.0f;
        const int distance = m_context.m_pBar->GetRight() - m_context.m_pBar->PosToX (entry.endSlot);
        WriteOctaveStop (measure, staff).setAttribute ("default-x", -10 * static_cast<int> (static_cast<float> (distance) / space));
    }
}

// The octave shifts of a note's staff that end at or before the note, stopped
// in front of it.
void CMusicXmlDirectionWriter::CloseOctaveShiftsBefore (juce::XmlElement& measure, const CBarItem& note, int staff)
{
    const int index = m_context.m_measureIndex;
    for (std::size_t i = 0; i < m_context.m_openOctaves.size();)
    {
        const TXmlOpenOctave entry = m_context.m_openOctaves[i];
        const bool ends = entry.staff == staff
                       && (index > entry.measure || (index == entry.measure && note.GetSlot() >= entry.endSlot));
        if (! ends)
        {
            ++i;
            continue;
        }
        m_context.m_openOctaves.erase (m_context.m_openOctaves.begin() + static_cast<std::ptrdiff_t> (i));
        WriteOctaveStop (measure, entry.staff);
    }
}

// An octave shift's stop as a direction of its own, the staff's shift ended;
// the "octave-shift" element for the caller's place.
juce::XmlElement& CMusicXmlDirectionWriter::WriteOctaveStop (juce::XmlElement& measure, int staff)
{
    m_context.m_octaveShift[std::clamp (staff, 0, CMusicXmlExport::MAX_SHIFT_STAVES - 1)] = 0;
    auto* direction = measure.createNewChildElement ("direction");
    auto* shift = direction->createNewChildElement ("direction-type")->createNewChildElement ("octave-shift");
    shift->setAttribute ("type", "stop");
    if (m_context.m_pTrack->GetNumStaves() > 1 && staff > 0)
        AddTextChild (*direction, "staff", juce::String (staff + 1));
    return *shift;
}

// An amount of the score's vertical lengths through the staff's scale,
// truncated toward zero.
int CMusicXmlDirectionWriter::VerticalToTenths (int amount) const
{
    const CStaff* staff = m_context.m_pStaff;
    const float value = staff != nullptr ? staff->ScaleValue (static_cast<float> (amount)) : static_cast<float> (amount);
    return static_cast<int> (value);
}

// 10 x the staff spaces from the writer's place to the item's x.
int CMusicXmlDirectionWriter::RelativeX (const CBarItem& item, int hOffset) const
{
    if (m_context.m_pStaff == nullptr)
        return 0;
    m_context.m_pTrkBar->LinkChain();
    const float space = std::max (1.0f, m_context.m_pStaff->GetFontSize (0));
    const int itemX = m_context.m_pBar->PosToXOffset (item.GetSlot(), hOffset);
    const int currentX = m_context.m_pBar->PosToX (m_context.m_pBar->ClockToPos (m_context.m_position, false));
    return 10 * static_cast<int> (static_cast<float> (itemX - currentX) / space);
}

// The distance of the staff's lines: the staff's space.
int CMusicXmlDirectionWriter::LineDistance() const
{
    return m_context.m_pStaff != nullptr ? m_context.m_pStaff->m_spaceSize : 96;
}

// The vertical place of an inner staff of the track within the system staff.
int CMusicXmlDirectionWriter::StaffTop (int staff) const
{
    int top = 0;
    for (int n = 1; n <= staff && m_context.m_pStaff != nullptr; ++n)
        top += m_context.m_pStaff->GetDistance (n);
    return top;
}

// The side is the one the page shows: the row's dynamics line lies below
// the staff, so an item a little above that line (the import puts a
// hairpin's middle a quarter space up, level with the marks) still stands
// below the staff.
bool CMusicXmlDirectionWriter::DrawnAboveRow (int row, int offset) const
{
    const CStaff* staff = m_context.m_pStaff;
    const int line = staff != nullptr ? staff->m_dynamicOffsets[row & 3] : 0;
    return line + offset < 0;
}

// The clock of a slot for a staff and voice of a track-bar: the clock of
// the first note or rest there at or after the slot, else the bar's length.
int CMusicXmlDirectionWriter::ClockOfSlot (CTrkBar& trkBar, int staff, int voice, int slot) const
{
    CBarItem* cursor = nullptr;
    while (trkBar.GetNextHead (cursor, { staff, voice }))
        if (! cursor->IsGrace() && cursor->GetSlot() >= slot)
            return cursor->GetClock();
    CBar* bar = trkBar.GetBar();
    return bar != nullptr ? bar->GetLength() : 0;
}

// The measure an item's end bar (bars after the current one) falls in,
// held to the score's last.
int CMusicXmlDirectionWriter::EndMeasure (int endBar) const
{
    return std::min (m_context.m_measureIndex + std::max (0, endBar), m_context.m_pScore->GetNumBars() - 1);
}

// The clock of a slot in a measure of the part for the item's staff and voice.
int CMusicXmlDirectionWriter::ClockInMeasure (const CBarItem& item, int measure, int slot) const
{
    CTrkBar* trkBar = m_context.m_pScore->GetTrkBar (m_context.m_partIndex, measure);
    return ClockOfSlot (*trkBar, item.GetStaff(), item.GetVoice(), slot);
}

// Registers the stop (or a two-way hairpin's middle) of a hairpin.
void CMusicXmlDirectionWriter::RegisterWedgeStop (CBarItem& item, int endMeasure, int endClock, bool twoWay)
{
    if (twoWay)
    {
        CScore& score = *m_context.m_pScore;
        const int lastBar = score.GetNumBars() - 1;
        int length = score.GetBar (m_context.m_measureIndex)->GetLength() - item.GetClock();
        for (int m = m_context.m_measureIndex + 1; m < endMeasure; ++m)
            length += score.GetBar (m)->GetLength();
        length += endClock;
        int middle = item.GetClock() + length / 2;
        int count = 0;
        for (int m = m_context.m_measureIndex; middle >= score.GetBar (m)->GetLength() && m < lastBar; ++m)
        {
            middle -= score.GetBar (m)->GetLength();
            ++count;
        }
        m_context.m_wedgeTurns.push_back ({ &item, endMeasure });
        endMeasure = m_context.m_measureIndex + count;
        // A middle on a bar's first clock stays in that bar: a backup may
        // not reach back past the measure's start.
        endClock = std::max (0, middle - 1);
    }
    m_context.m_openWedges.push_back ({ &item, 0, item.GetStaff(), item.GetVoice(), endMeasure, endClock });
}
