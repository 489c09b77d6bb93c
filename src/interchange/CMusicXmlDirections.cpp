#include "interchange/CMusicXmlDirections.h"
#include "platform/AsciiCase.h"

#include "interchange/CMusicXmlBarlines.h"
#include "interchange/CMusicXmlDirectionItems.h"
#include "interchange/MusicXmlReading.h"

#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/items/TError.h"
#include "model/score/CBar.h"
#include "model/score/CScore.h"
#include "model/score/TFontSet.h"
#include "items/CBend.h"
#include "items/CExpression.h"
#include "items/CPedal.h"
#include "items/CTempo.h"
#include "prefs/TPrefs.h"
#include "render/MusicNameTables.h"
#include "platform/XmlNames.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
    // The name a child of "dynamics" gives its mark: the element's own name,
    // or for "other-dynamics" the words it holds.
    juce::String DynamicsChildName (const juce::XmlElement& mark)
    {
        return IsNamed (mark, "other-dynamics") ? mark.getAllSubText().trim() : mark.getTagName();
    }
    constexpr int PEDAL_POINT_BYTES = 10;

    // Whether a direction holds words.
    bool HasWords (const juce::XmlElement& direction)
    {
        for (const auto* type : direction.getChildWithTagNameIterator ("direction-type"))
            if (type->getChildByName ("words") != nullptr)
                return true;
        return false;
    }

    // A tempo of a file ("70.9998") in hundredths, rounded; 0 for no
    // number, and never more than a tempo mark can hold many times over.
    int TempoHundredths (const juce::String& text)
    {
        const double value = text.trim().getDoubleValue();
        if (! std::isfinite (value) || value <= 0.0)
            return 0;
        return static_cast<int> (std::lround (std::min (value, 100000.0) * 100.0));
    }
}

// A tempo that a sound of the measure sets, outside any direction: a
// tempo mark that shows nothing and plays from its place.
bool CMusicXmlDirections::ReadSoundTempo (const juce::XmlElement& sound)
{
    const int tempo = TempoHundredths (sound.getStringAttribute ("tempo"));
    if (tempo == 0)
        return true;
    TXmlText text;
    text.above = true;
    text.measure = m_import.m_measureIndex;
    text.clock = std::max (0, m_import.m_clock);
    text.beatUnit = 3;
    text.tempo = tempo;
    text.font = m_import.m_tempoFont;
    return CMusicXmlDirectionItems (m_import).AddTempo (text);
}

// Shared settings first, then the first child of each "direction-type".
int CMusicXmlDirections::ReadDirection (const juce::XmlElement& element)
{
    // The builders move the insertion position; a sign of this direction
    // belongs to the measure being read.
    m_import.m_insert.measure = m_import.m_measureIndex;
    TXmlDirection direction;
    direction.above = ! IsPlacementBelow (element.getStringAttribute ("placement"));
    direction.placed = element.hasAttribute ("placement");
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "staff")
            // A staff the track lacks is its last one.
            direction.staff = std::clamp (GetElementInt (*child) - 1, 0, m_import.StaffCount() - 1);
        else if (tag == "offset")
        {
            direction.offset = static_cast<int> (std::clamp<std::int64_t> (
                static_cast<std::int64_t> (GetElementInt (*child)) * 480 / std::max (1, m_import.m_divisions), -MAX_MEASURE_CLOCK,
                MAX_MEASURE_CLOCK));
            direction.playbackOffset = child->getStringAttribute ("sound") == "no" ? -direction.offset : 0;
            direction.offsetSounds = child->getStringAttribute ("sound") == "yes";
        }
        else if (tag == "sound")
            // A sound without a tempo (a jump's, a sign's, a dynamic's) leaves the tempo alone.
            direction.soundTempo = TempoHundredths (child->getStringAttribute ("tempo"));
    }
    CollectTempoWords (element, direction);
    direction.dashesNumber = DashesAfterWords (element);
    direction.hasWords = HasWords (element);
    // Dashes that the words take from the direction after them are not
    // dashes of their own when that direction is read.
    if (direction.hasWords && DashesStart (element) == nullptr)
        if (const auto* next = element.getNextElement(); next != nullptr && IsNamed (*next, "direction") && ! HasWords (*next))
            m_import.Part().dashesOfWords = DashesStart (*next);
    // A jump's words and signs are the jump mark's own text.
    const auto* sound = FindChildNamed (element, "sound");
    const bool jumped = sound != nullptr && CMusicXmlBarlines (m_import).ReadSoundJump (*sound, &element, DirectionClock (direction));
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
    {
        const auto* first = type->getFirstChildElement();
        if (first == nullptr)
            continue;
        const juce::String name = first->getTagName();
        if (jumped && (name == "words" || name == "segno" || name == "coda"))
        {
        }
        else if (name == "wedge")
            ReadWedge (*first, direction);
        // Words that are the metronome mark's tempo text come in with it.
        else if (name == "words" && direction.tempoWords.isNotEmpty() && ! IsHairpinWords (GetElementText (*first)))
            ;
        else if (name == "words")
            ReadWords (*first, direction, JoinedWords (*type));
        else if (name == "dynamics")
            ReadDynamics (*first, direction);
        else if (name == "octave-shift")
            ReadOctaveShift (*first, direction);
        else if (name == "metronome")
            ReadMetronome (*first, direction);
        else if (name == "pedal")
            ReadPedal (*first, direction);
        else if (name == "dashes")
            ReadDashes (*first, direction);
        else if (name == "bracket")
            ReadBracket (*first, direction);
        else if (name == "rehearsal")
            ReadRehearsal (*first, direction);
        else if (name == "coda")
            CMusicXmlBarlines (m_import).AddCoda (*first, DirectionClock (direction));
        // A segno written as a direction (as this program's export writes it)
        // is the same sign as one on a barline.
        else if (name == "segno")
            CMusicXmlBarlines (m_import).AddSegno (*first, DirectionClock (direction));
        m_import.m_lastDirectionKind = name;
    }
    return 0;
}

// "Allegretto" and "(quarter = 84)" written as two direction types of one
// direction are one mark in print: the words lead, the metronome follows on
// their baseline. The words' font is the tempo font with the file's
// attributes; words that name no weight or style keep the tempo font's.
void CMusicXmlDirections::CollectTempoWords (const juce::XmlElement& element, TXmlDirection& direction) const
{
    bool metronome = false;
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
        if (const auto* first = type->getFirstChildElement(); first != nullptr && IsNamed (*first, "metronome"))
            metronome = true;
    if (! metronome)
        return;
    juce::StringArray words;
    for (const auto* type : element.getChildWithTagNameIterator ("direction-type"))
    {
        const auto* first = type->getFirstChildElement();
        if (first == nullptr || ! IsNamed (*first, "words"))
            continue;
        const juce::String text = GetElementText (*first).trim();
        if (text.isEmpty() || IsHairpinWords (text))
            continue;
        if (words.isEmpty())
        {
            direction.tempoWordsFont = m_import.m_tempoFont;
            m_import.ReadFontAttributes (*first, direction.tempoWordsFont);
            if (! first->hasAttribute ("font-weight") && ! first->hasAttribute ("font-style"))
                direction.tempoWordsFont.m_style = m_import.m_tempoFont.m_style;
        }
        words.add (text);
    }
    direction.tempoWords = words.joinIntoString (" ");
}

// See the header.
bool CMusicXmlDirections::IsHairpinWords (const juce::String& text)
{
    return text.contains ("cresc") || text.contains ("diminuendo");
}

namespace
{
    // The words that a line of dashes after them turns into a dying away:
    // a words hairpin of the program whose text is one of them was written
    // so, and read back as a line of words that plays nothing.
    bool IsDyingAwayWords (const juce::String& text)
    {
        static const char* const WORDS[] = { "morendo", "smorz", "calando", "perdendo", "mancando" };
        const juce::String lower = AsciiCase::Lower (text.trim());
        return std::any_of (std::begin (WORDS), std::end (WORDS), [&lower] (const char* word) { return lower.startsWith (word); });
    }
}

// See the header.
bool CMusicXmlDirections::IsDashedHairpinWords (const juce::String& text)
{
    return IsHairpinWords (text) || text.trim().startsWith ("dim") || IsDyingAwayWords (text);
}

// See the header.
bool CMusicXmlDirections::IsDiminuendoWords (const juce::String& text)
{
    return text.contains ("dim") || text.contains ("decresc") || IsDyingAwayWords (text);
}

// See the header.
const juce::XmlElement* CMusicXmlDirections::DashesStart (const juce::XmlElement& direction)
{
    for (const auto* type : direction.getChildWithTagNameIterator ("direction-type"))
        for (const auto* dashes : type->getChildWithTagNameIterator ("dashes"))
            if (dashes->getStringAttribute ("type") == "start")
                return dashes;
    return nullptr;
}

// "cresc." and its dashes come as two direction types of one direction,
// or as two directions one after the other at the same place.
int CMusicXmlDirections::DashesAfterWords (const juce::XmlElement& direction)
{
    const juce::XmlElement* dashes = DashesStart (direction);
    if (dashes == nullptr)
        if (const auto* next = direction.getNextElement(); next != nullptr && IsNamed (*next, "direction") && ! HasWords (*next))
            dashes = DashesStart (*next);
    return dashes != nullptr ? std::max (1, IntAttribute (*dashes, "number", 1)) : 0;
}

// Clock less grace offset, plus the direction's offset.
int CMusicXmlDirections::DirectionClock (const TXmlDirection& direction) const
{
    return std::clamp (m_import.m_clock - m_import.m_graceOffset + direction.offset, 0, MAX_MEASURE_CLOCK);
}

// A tempo mark is shown where it plays. An offset of whole beats takes it
// to another beat, in sight and in sound (a measure's marks written together
// at its start, as a written-out ritardando is); an offset of part of a beat
// only nudges it in sight, and it stays at its note unless the offset says
// it sounds.
int CMusicXmlDirections::TempoClock (const TXmlDirection& direction) const
{
    constexpr int BEAT_CLOCKS = 480;
    if (direction.offset % BEAT_CLOCKS == 0 || direction.offsetSounds)
        return DirectionClock (direction);
    return std::max (0, m_import.m_clock - m_import.m_graceOffset);
}

// The words of a direction-type are one text, run after run as the file
// gives them (a word in another font, a sign of the music font); its lines
// are the line breaks they hold.
juce::String CMusicXmlDirections::JoinedWords (const juce::XmlElement& type)
{
    juce::String text;
    for (const auto* words : type.getChildWithTagNameIterator ("words"))
        text += GetElementText (*words);
    return text;
}

// A direction that names no side puts its words where their height says:
// a default-y under the staff's bottom line (STAFF_HEIGHT_TENTHS under its
// top line) is below the staff. A "rit." written so was drawn over the
// staff.
bool CMusicXmlDirections::WordsAbove (const juce::XmlElement& words, const TXmlDirection& direction)
{
    constexpr int STAFF_HEIGHT_TENTHS = 40;
    if (direction.placed || ! words.hasAttribute ("default-y"))
        return direction.above;
    return IntAttribute (words, "default-y", 0) >= -STAFF_HEIGHT_TENTHS;
}

// Words: a hairpin for crescendo words, a tempo with a sound tempo, else a text.
int CMusicXmlDirections::ReadWords (const juce::XmlElement& element, const TXmlDirection& direction, const juce::String& words)
{
    TXmlText text;
    text.above = WordsAbove (element, direction);
    text.measure = m_import.m_measureIndex;
    text.clock = DirectionClock (direction);
    text.staff = direction.staff;
    text.font = direction.soundTempo != 0 ? m_import.m_tempoFont : m_import.m_wordFont;
    m_import.ReadFontAttributes (element, text.font);
    text.text = words;
    text.enclosure = EnclosureOf (element, -1);
    text.x = IntAttribute (element, "default-x", 0);
    text.y = IntAttribute (element, "default-y", 0);
    if (element.hasAttribute ("relative-y"))
        text.y = IntAttribute (element, "relative-y", 0) + (text.above ? 0 : 40);
    else if (! text.above)
        text.y = std::abs (text.y);

    if (IsHairpinWords (text.text) || (direction.dashesNumber != 0 && IsDashedHairpinWords (text.text)))
    {
        TXmlWedge wedge;
        wedge.above = text.above;
        wedge.startMeasure = wedge.endMeasure = m_import.m_measureIndex;
        wedge.startClock = DirectionClock (direction);
        wedge.startPlaybackOffset = direction.playbackOffset;
        wedge.endClock = text.clock + 1;
        wedge.staff = direction.staff;
        wedge.x = text.x;
        wedge.y = text.y;
        wedge.text = text.text;
        wedge.textStyle = text.font.m_style;
        // "decresc." and "diminuendo" get softer with dashes or without: a
        // decrescendo in words read as a crescendo played the wrong way.
        wedge.kind = IsDiminuendoWords (text.text) ? 1 : 0;
        if (direction.dashesNumber != 0)
        {
            // Open until its dashes stop; a start of the same number still
            // open ends here.
            TXmlPart& part = m_import.Part();
            wedge.number = direction.dashesNumber - 1;
            int result = 0;
            if (auto open = TakeFirst (part.dashedWords, [&wedge] (const TXmlWedge& w) { return w.number == wedge.number; }))
            {
                open->endMeasure = m_import.m_measureIndex;
                open->endClock = wedge.startClock;
                result = CMusicXmlDirectionItems (m_import).AddHairpin (*open) ? 0 : ERROR_OUT_OF_MEMORY;
            }
            part.dashedWords.push_back (wedge);
            return result;
        }
        return CMusicXmlDirectionItems (m_import).AddHairpin (wedge) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    // Other words with dashes ("rit.", "poco a poco") draw their dashed
    // line on to the dashes' stop.
    if (direction.dashesNumber != 0 && direction.soundTempo == 0)
        return OpenDashedLine (text, direction.dashesNumber - 1);
    if (direction.soundTempo != 0)
    {
        text.clock = TempoClock (direction);
        text.beatUnit = 3;
        text.tempo = direction.soundTempo;
        text.text = text.text.trim();
        text.textFont = text.font;
        return CMusicXmlDirectionItems (m_import).AddTempo (text) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    // Words moved by an offset into a note are put back at their beat once
    // the measure is laid out (CImportedWords).
    if (direction.offset != 0)
        m_import.m_offsetWords.push_back ({ m_import.m_partIndex, text.measure, text.staff, text.clock, text.text.removeCharacters ("\r") });
    return CMusicXmlDirectionItems (m_import).AddText (text) ? 0 : ERROR_OUT_OF_MEMORY;
}

// Boxed unless the file says otherwise, as MusicXML has it.
int CMusicXmlDirections::ReadRehearsal (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlText text;
    text.above = direction.above;
    text.measure = m_import.m_measureIndex;
    text.clock = DirectionClock (direction);
    text.font = m_import.m_pScore->GetActiveFont (TFontSet::MEASURE + 2);
    m_import.ReadFontAttributes (element, text.font);
    text.text = GetElementText (element);
    text.enclosure = EnclosureOf (element, 0);
    return CMusicXmlDirectionItems (m_import).AddRehearsal (text) ? 0 : ERROR_OUT_OF_MEMORY;
}

// Rectangles and squares (and the shapes without a frame of ours) a
// rectangle, ovals and circles an oval, a diamond the diamond frame.
int CMusicXmlDirections::EnclosureOf (const juce::XmlElement& element, int fallback)
{
    constexpr int RECTANGLE = 0;
    constexpr int OVAL = 2;
    constexpr int DIAMOND = 4;
    if (! element.hasAttribute ("enclosure"))
        return fallback;
    const juce::String shape = element.getStringAttribute ("enclosure");
    if (shape == "none")
        return -1;
    if (shape == "oval" || shape == "circle")
        return OVAL;
    if (shape == "diamond")
        return DIAMOND;
    return RECTANGLE;
}

// A start of words was taken with them (DashesAfterWords); dashes of no
// words are a dashed line of no text. A stop ends the words hairpin or the
// dashed line of its number.
int CMusicXmlDirections::ReadDashes (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = m_import.Part();
    const juce::String type = element.getStringAttribute ("type");
    const int number = std::max (1, IntAttribute (element, "number", 1));
    if (type == "start")
    {
        if (direction.hasWords || &element == part.dashesOfWords)
            return 0;
        TXmlText line;
        line.above = direction.above;
        line.measure = m_import.m_measureIndex;
        line.clock = DirectionClock (direction);
        line.staff = direction.staff;
        line.font = m_import.m_wordFont;
        line.y = std::abs (IntAttribute (element, "default-y", 0));
        return OpenDashedLine (line, number - 1);
    }
    if (type != "stop")
        return 0;
    if (auto line = TakeFirst (part.dashedLines, [number] (const TXmlDashedWords& d) { return d.number == number - 1; }))
    {
        line->endMeasure = m_import.m_measureIndex;
        line->endClock = DirectionClock (direction);
        return CMusicXmlDirectionItems (m_import).AddDashedWords (*line) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    auto open = TakeFirst (part.dashedWords, [number] (const TXmlWedge& w) { return w.number == number - 1; });
    if (! open)
        return 0;
    TXmlWedge wedge = *open;
    wedge.endMeasure = m_import.m_measureIndex;
    wedge.endClock = DirectionClock (direction);
    wedge.endPlaybackOffset = direction.playbackOffset;
    return CMusicXmlDirectionItems (m_import).AddHairpin (wedge) ? 0 : ERROR_OUT_OF_MEMORY;
}

namespace
{
    // The hook a "line-end" names, as an expression's end cap; "none",
    // "arrow" and a missing one draw none.
    int BracketHookOf (const juce::String& lineEnd)
    {
        if (lineEnd == "up")
            return CExpression::CAP_UP;
        if (lineEnd == "down")
            return CExpression::CAP_DOWN;
        return lineEnd == "both" ? CExpression::CAP_BOTH : 0;
    }

    // The line a "line-type" names; a wavy line is drawn solid.
    int BracketLineOf (const juce::String& lineType)
    {
        if (lineType == "dashed")
            return CExpression::LINE_DASHED;
        return lineType == "dotted" ? CExpression::LINE_DOTTED : CExpression::LINE_SOLID;
    }
}

// A start of a number still open ends that bracket where the new one
// starts; a stop that no start opened, and a "continue", draw nothing.
int CMusicXmlDirections::ReadBracket (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = m_import.Part();
    const juce::String type = element.getStringAttribute ("type");
    const int number = std::max (1, IntAttribute (element, "number", 1));
    if (type != "start" && type != "stop")
        return 0;
    int result = 0;
    if (auto open = TakeFirst (part.brackets, [number] (const TXmlBracket& b) { return b.number == number; }))
    {
        open->endMeasure = m_import.m_measureIndex;
        open->endClock = DirectionClock (direction);
        if (type == "stop")
            open->endHook = BracketHookOf (element.getStringAttribute ("line-end"));
        result = CMusicXmlDirectionItems (m_import).AddBracket (*open) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type == "stop")
        return result;
    TXmlBracket bracket;
    bracket.start.above = direction.above;
    bracket.start.measure = m_import.m_measureIndex;
    bracket.start.clock = DirectionClock (direction);
    bracket.start.staff = direction.staff;
    bracket.start.font = m_import.m_wordFont;
    bracket.start.y = std::abs (IntAttribute (element, "default-y", 0));
    bracket.number = number;
    bracket.startHook = BracketHookOf (element.getStringAttribute ("line-end"));
    bracket.lineType = BracketLineOf (element.getStringAttribute ("line-type"));
    part.brackets.push_back (bracket);
    return result;
}

// Each as its words of one clock, as words without dashes are; dashes of
// no words that never stopped draw nothing.
bool CMusicXmlDirections::FinishDashedWords()
{
    bool made = true;
    for (TXmlWedge wedge : m_import.Part().dashedWords)
    {
        wedge.endMeasure = wedge.startMeasure;
        wedge.endClock = wedge.startClock + 1;
        made = CMusicXmlDirectionItems (m_import).AddHairpin (wedge) && made;
    }
    m_import.Part().dashedWords.clear();
    for (const TXmlDashedWords& line : m_import.Part().dashedLines)
        if (line.words.text.isNotEmpty())
            made = CMusicXmlDirectionItems (m_import).AddText (line.words) && made;
    m_import.Part().dashedLines.clear();
    // A bracket that never stopped has no end to draw to.
    m_import.Part().brackets.clear();
    return made;
}

// Open until its dashes stop; a line of the same number still open ends
// where this one begins.
int CMusicXmlDirections::OpenDashedLine (const TXmlText& words, int number)
{
    TXmlPart& part = m_import.Part();
    int result = 0;
    if (auto open = TakeFirst (part.dashedLines, [number] (const TXmlDashedWords& d) { return d.number == number; }))
    {
        open->endMeasure = words.measure;
        open->endClock = words.clock;
        result = CMusicXmlDirectionItems (m_import).AddDashedWords (*open) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    TXmlDashedWords line;
    line.words = words;
    line.number = number;
    part.dashedLines.push_back (line);
    return result;
}

// A wedge's start opens it, its stop builds the hairpin.
int CMusicXmlDirections::ReadWedge (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = m_import.Part();
    const int number = IntAttribute (element, "number", 1);
    int y = -60;
    if (element.hasAttribute ("default-y"))
        y = m_import.TenthsToHundredths (static_cast<float> (IntAttribute (element, "default-y", 0)));
    else if (element.hasAttribute ("relative-y"))
        y = m_import.TenthsToHundredths (static_cast<float> (IntAttribute (element, "relative-y", 0)));
    y = y * -10 - (direction.above ? 400 : 0);
    int x = IntAttribute (element, "default-x", 0);
    const int relativeX = IntAttribute (element, "relative-x", 0);
    const juce::String type = element.getStringAttribute ("type");

    if (type == "stop")
    {
        // A stop that no start opened is passed over.
        auto open = TakeFirst (part.wedges, [number] (const TXmlWedge& w) { return w.number == number - 1; });
        if (! open)
            return 0;
        TXmlWedge wedge = *open;
        wedge.endMeasure = m_import.m_measureIndex;
        if (wedge.endMeasure == wedge.startMeasure && m_import.m_clock == wedge.startClock)
            wedge.startClock = m_import.m_previousClock;
        wedge.endClock = DirectionClock (direction);
        wedge.endPlaybackOffset = direction.playbackOffset;
        if (m_import.m_lastDirectionKind == "dynamics")
            wedge.endX = x != 0 ? x : wedge.endX - 10;
        return CMusicXmlDirectionItems (m_import).AddHairpin (wedge) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type == "continue")
        return 0;
    if (m_import.m_lastDirectionKind == "dynamics")
        x += 20;
    TXmlWedge wedge;
    wedge.above = direction.above;
    wedge.startMeasure = m_import.m_measureIndex;
    wedge.startClock = DirectionClock (direction);
    wedge.startPlaybackOffset = direction.playbackOffset;
    wedge.staff = direction.staff;
    wedge.x = x;
    wedge.y = y;
    wedge.relativeX = relativeX;
    wedge.kind = type == "diminuendo" ? 1 : 0;
    wedge.number = number - 1;
    part.wedges.push_back (wedge);
    return 0;
}

// The dynamic named by the element's first child, placed by its attributes.
int CMusicXmlDirections::ReadDynamics (const juce::XmlElement& element, const TXmlDirection& direction)
{
    int y = -60;
    if (element.hasAttribute ("default-y"))
        y = m_import.TenthsToHundredths (static_cast<float> (IntAttribute (element, "default-y", 0)));
    else if (element.hasAttribute ("relative-y"))
        y = m_import.TenthsToHundredths (static_cast<float> (IntAttribute (element, "relative-y", 0)));
    const int x = IntAttribute (element, "default-x", 0) * 10;
    int relativeX = IntAttribute (element, "relative-x", 0) * 10;
    if (element.getStringAttribute ("halign") != "left")
        relativeX += 100;
    y = y * -10 - (direction.above ? 600 : 300);
    y += y + 400 < 0 ? -150 : 150;
    // Every child is a mark of its own; the later ones stand beside the
    // first (AddDynamic).
    int result = 0;
    for (const auto* mark : element.getChildIterator())
        if (ReadDynamicsMark (*mark, direction, x, y, relativeX) != 0)
            result = ERROR_OUT_OF_MEMORY;
    return result;
}

// One mark of a dynamics element: a dynamic, or the words of one no mark has.
int CMusicXmlDirections::ReadDynamicsMark (const juce::XmlElement& mark, const TXmlDirection& direction, int x, int y,
                                           int relativeX)
{
    TXmlDynamic dynamic;
    dynamic.above = direction.above;
    dynamic.staff = direction.staff;
    dynamic.measure = m_import.m_measureIndex;
    // At the direction's own beat: an offset that does not sound moves only
    // the mark, and its playback offset takes the sound back to the note.
    dynamic.clock = DirectionClock (direction);
    dynamic.playbackOffset = direction.playbackOffset;
    dynamic.x = x;
    dynamic.y = y;
    dynamic.relativeX = relativeX;
    dynamic.dynamic = DynamicsChildName (mark);
    if (DynamicIndexOf (dynamic.dynamic) < 0)
        return CMusicXmlDirectionItems (m_import).AddUnknownDynamic (dynamic) ? 0 : ERROR_OUT_OF_MEMORY;
    return CMusicXmlDirectionItems (m_import).AddDynamic (dynamic) ? 0 : ERROR_OUT_OF_MEMORY;
}

// Beat unit, dot and number of a metronome mark, as a tempo item.
int CMusicXmlDirections::ReadMetronome (const juce::XmlElement& element, const TXmlDirection& direction)
{
    // Beat units whole (1) to 64th (7), by their note type index.
    constexpr int FIRST_BEAT_UNIT = 1;
    constexpr int LAST_BEAT_UNIT = 7;
    TXmlText text;
    text.measure = m_import.m_measureIndex;
    text.clock = TempoClock (direction);
    text.metronome = true;
    text.parentheses = element.getStringAttribute ("parentheses") == "yes";
    text.font = PreferenceFont (gPrefs.m_fonts[PREF_FONT_METRONOME], 0);
    m_import.ReadFontAttributes (element, text.font);
    text.tempo = direction.soundTempo;
    std::int64_t perMinute = 0;
    for (const auto* child : element.getChildIterator())
    {
        const juce::String tag = child->getTagName();
        if (tag == "beat-unit")
        {
            const juce::String unit = GetElementText (*child).trim();
            for (int i = FIRST_BEAT_UNIT; i <= LAST_BEAT_UNIT; ++i)
                if (unit == gXmlNoteTypes[static_cast<std::size_t> (i)])
                    text.beatUnit = i;
        }
        else if (tag == "beat-unit-dot")
            text.dotted = true;
        else if (tag == "per-minute")
        {
            // An approximate number ("c. 100") counts from its first digit.
            const juce::String number = GetElementText (*child);
            perMinute = TempoHundredths (number.substring (std::max (0, number.indexOfAnyOf ("0123456789"))));
        }
    }
    // The number counts the beat unit; the tempo counts quarter notes.
    if (perMinute > 0)
    {
        std::int64_t beat = gNoteDurations[text.beatUnit != 0 ? std::clamp (text.beatUnit, 0, 7) : QUARTER_NOTE_INDEX];
        if (text.dotted)
            beat += beat / 2;
        text.tempo = static_cast<int> (std::min<std::int64_t> ((perMinute * beat + 240) / 480, INT32_MAX));
    }
    // A mark without a number (a metric modulation) keeps the tempo in force.
    if (text.tempo <= 0)
        text.tempo = TempoInForce (m_import.m_measureIndex, text.clock);
    text.above = direction.above;
    text.y = IntAttribute (element, "default-y", 0);
    text.text = direction.tempoWords;
    text.textFont = direction.tempoWordsFont;
    // Beside words, "= 84" is set as the words are unless the mark says.
    if (text.text.isNotEmpty() && ! element.hasAttribute ("font-size"))
        text.font.m_size = direction.tempoWordsFont.m_size;
    return CMusicXmlDirectionItems (m_import).AddTempo (text) ? 0 : ERROR_OUT_OF_MEMORY;
}

// The last tempo mark up to a measure and clock, in hundredths of a
// quarter per minute; the opening tempo before any.
int CMusicXmlDirections::TempoInForce (int measure, int clock) const
{
    int tempo = CMusicXmlImport::OPENING_TEMPO;
    for (int b = 0; b <= measure && b < m_import.m_pScore->GetNumBars(); ++b)
    {
        CBarItem* cursor = nullptr;
        int latest = -1;
        while (m_import.m_pScore->GetBar (b)->FindItemAt (cursor, TEMPO_OBJ))
        {
            const auto& mark = static_cast<const CTempo&> (*cursor);
            if ((b < measure || mark.GetClock() <= clock) && mark.GetClock() >= latest)
            {
                latest = mark.GetClock();
                tempo = TempoToQuarterBpm (mark.m_displayedValue, mark.GetNoteHead(), mark.HasFlag1 (CTempo::HAS_DOT));
            }
        }
    }
    return tempo;
}

// Pedal start, stop and change points: a pedal line or a pair of pedal signs.
// A start while a pedal is open ends that one where the new one begins.
int CMusicXmlDirections::ReadPedal (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = m_import.Part();
    m_import.m_insert.staff = direction.staff;
    const juce::String type = element.getStringAttribute ("type");
    const int clock = DirectionClock (direction);
    if (type == "start")
    {
        const bool endedBefore = part.pedalStyle != -1;
        if (endedBefore && EndPedal (clock, false) != 0)
            return ERROR_OUT_OF_MEMORY;
        TXmlPedal& pedal = part.pedal;
        pedal = TXmlPedal {};
        pedal.open = true;
        pedal.endedBefore = endedBefore;
        pedal.startMeasure = pedal.endMeasure = m_import.m_measureIndex;
        pedal.startClock = pedal.endClock = clock;
        pedal.staff = direction.staff;
        pedal.x = element.hasAttribute ("default-x") ? 0 : IntAttribute (element, "relative-x", 0);
        if (element.hasAttribute ("default-y"))
            pedal.y = -10 * IntAttribute (element, "default-y", 0);
        else
        {
            // A pedal mark belongs under the staff: a direction that names
            // no side puts it there, not over the staff as other marks go.
            const bool above = direction.placed && direction.above;
            const int r = IntAttribute (element, "relative-y", 0);
            pedal.y = r == 0 ? 400 : -10 * r;
            pedal.y = above ? -pedal.y : pedal.y + 400;
        }
        // A line is a bracket; it begins with the pedal sign only when the
        // file asks for the sign too (a line's sign is off unless it says;
        // "line" "no" still makes a line, after the sign).
        pedal.sign = element.getStringAttribute ("sign") == "yes" || element.getStringAttribute ("line") == "no";
        part.pedalStyle = element.hasAttribute ("line") ? 2 : 0;
        // A line is made at once and lengthened later; signs wait for the
        // stop, where the release sign stands.
        return part.pedalStyle == 0 || CMusicXmlDirectionItems (m_import).AddPedal (pedal) ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (type != "stop" && type != "change")
        return 0;
    if (part.pedalStyle == -1)
        return 0;
    // The stop of the pedal that the start at this place already ended.
    const bool atStart = part.pedal.startMeasure == m_import.m_measureIndex && part.pedal.startClock == clock;
    if (type == "stop" && atStart && part.pedal.endedBefore)
    {
        part.pedal.endedBefore = false;
        return 0;
    }
    return EndPedal (clock, type == "change");
}

// The open pedal's line item: in the track-bar of its start measure, on its
// staff at its start clock, whatever voice the notes read since are in.
CBarItem* CMusicXmlDirections::OpenPedalLine (CTrkBar& startBar) const
{
    const TXmlPedal& pedal = m_import.Part().pedal;
    startBar.LinkChain();
    CBarItem* found = nullptr;
    for (CBarItem* cursor = nullptr; startBar.GetNextItemOfType (cursor, PEDAL_OBJ, { pedal.staff, -1 });)
        if (! cursor->IsDeleted() && cursor->GetClock() == pedal.startClock)
            found = cursor;
    return found;
}

// Ends the open pedal at a clock of the current measure, or adds a change
// point there: the release sign of a signed pedal, the end or the point of
// its line.
int CMusicXmlDirections::EndPedal (int clock, bool change)
{
    TXmlPart& part = m_import.Part();
    const int staff = part.pedal.staff;
    if (part.pedalStyle == 0)
    {
        if (change)
            return 0;
        part.pedal.endMeasure = m_import.m_measureIndex;
        part.pedal.endClock = clock;
        const bool made = CMusicXmlDirectionItems (m_import).AddPedal (part.pedal);
        part.pedalStyle = -1;
        return made ? 0 : ERROR_OUT_OF_MEMORY;
    }
    if (! change)
        part.pedalStyle = -1;

    CTrkBar* startBar = m_import.TrkBar (part.pedal.startMeasure);
    CTrkBar* current = m_import.TrkBar (m_import.m_measureIndex);
    if (startBar == nullptr || current == nullptr)
        return 0;
    CBarItem* found = OpenPedalLine (*startBar);
    if (found == nullptr)
        return 0;
    current->LinkChain();
    const int slot = current->ClockToSlot (clock);
    const int measures = m_import.m_measureIndex - part.pedal.startMeasure;
    if (! change)
    {
        part.pedal.endMeasure = m_import.m_measureIndex;
        part.pedal.endClock = clock;
        found->SetEnd (measures, slot);
        m_import.m_spanEnds.SetPedalEnd (m_import.m_partIndex, staff, m_import.m_measureIndex, clock);
        return 0;
    }
    // A change point: the record grows (and may move), the newest point first.
    const int pedalSlot = found->GetSlot();
    auto* grown = static_cast<CPedal*> (startBar->GetItems()->ResizeItem (found, PEDAL_POINT_BYTES));
    if (grown == nullptr)
        return ERROR_OUT_OF_MEMORY;
    const int count = std::max<int> (0, grown->m_numPoints);
    auto* points = grown->GetBytes() + CBend::RECORD_LENGTH;
    const int stored = std::min (count, (grown->m_length - CBend::RECORD_LENGTH) / PEDAL_POINT_BYTES - 1);
    std::memmove (points + PEDAL_POINT_BYTES, points, static_cast<std::size_t> (std::max (0, stored)) * PEDAL_POINT_BYTES);
    std::memset (points, 0, PEDAL_POINT_BYTES);
    CBendPoint first {};
    first.m_slot = Clamp16 (static_cast<std::int64_t> (slot) - pedalSlot + static_cast<std::int64_t> (measures) * 1024);
    std::memcpy (points, &first, sizeof (first));
    grown->m_numPoints = static_cast<std::int16_t> (stored + 1);
    m_import.m_spanEnds.AddPedalChange (m_import.m_partIndex, staff, m_import.m_measureIndex, clock);
    return 0;
}

// Octave shifts by number; the part's shift moves the pitches the notes read.
int CMusicXmlDirections::ReadOctaveShift (const juce::XmlElement& element, const TXmlDirection& direction)
{
    TXmlPart& part = m_import.Part();
    const int number = IntAttribute (element, "number", 1);
    const juce::String type = element.getStringAttribute ("type");
    if (type == "stop")
    {
        // A shift belongs to its own staff: the stop ends the shift of the
        // staff it opened on.
        auto open = TakeFirst (part.octaves, [number] (const TXmlOctave& o) { return o.number == number - 1; });
        const auto staff = static_cast<std::size_t> (std::clamp (open ? open->staff : direction.staff, 0, 3));
        // A stop written before the notes it still covers (placed after
        // them by its offset) ends the shift when the reading reaches it.
        const int stopClock = DirectionClock (direction);
        if (open && stopClock > m_import.m_clock - m_import.m_graceOffset)
            part.octaveStops[staff] = { m_import.m_measureIndex + 1, stopClock };
        else
            part.octaveShifts[staff] = 0;
        if (! open)
            return 0;
        TXmlOctave octave = *open;
        octave.endMeasure = m_import.m_measureIndex;
        octave.endClock = DirectionClock (direction);
        CMusicXmlDirectionItems (m_import).AddOttava (octave);
        return 0;
    }
    TXmlOctave octave;
    octave.up = type == "up";
    octave.number = number - 1;
    octave.startMeasure = m_import.m_measureIndex;
    octave.startClock = DirectionClock (direction);
    octave.staff = direction.staff;
    octave.size = std::clamp (IntAttribute (element, "size", 8), -64, 64);
    if (octave.up)
        octave.size = -octave.size;
    part.octaves.push_back (octave);
    part.octaveShifts[static_cast<std::size_t> (std::clamp (octave.staff, 0, 3))] = octave.size;
    part.octaveStops[static_cast<std::size_t> (std::clamp (octave.staff, 0, 3))] = {};
    return 0;
}
