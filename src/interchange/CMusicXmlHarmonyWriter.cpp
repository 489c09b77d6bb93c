#include "interchange/CMusicXmlHarmonyWriter.h"

#include "interchange/CMusicXmlExport.h"
#include "interchange/MusicXmlChordKinds.h"
#include "items/CGuitarFrame.h"
#include "model/score/CScore.h"
#include "music/PitchSpelling.h"
#include "render/ChordNames.h"
#include "render/ChordTables.h"

#include <algorithm>

namespace
{
    // A pitch class as a step and an alteration.
    struct TSpelling
    {
        const char* step;
        int alter;
    };

    // Pitch classes spelled the first and the second way.
    constexpr TSpelling FIRST_SPELLINGS[12] = {
        { "C", 0 }, { "C", 1 }, { "D", 0 }, { "D", 1 }, { "E", 0 }, { "F", 0 },
        { "F", 1 }, { "G", 0 }, { "G", 1 }, { "A", 0 }, { "A", 1 }, { "B", 0 },
    };
    constexpr TSpelling SECOND_SPELLINGS[12] = {
        { "B", 1 }, { "D", -1 }, { "C", 2 }, { "E", -1 }, { "F", -1 }, { "E", 1 },
        { "G", -1 }, { "F", 2 }, { "A", -1 }, { "G", 2 }, { "B", -1 }, { "C", -1 },
    };

    // A pitch class, any whole number, spelled the first or the second way.
    const TSpelling& Spell (int pitchClass, bool second)
    {
        const int pc = FloorMod (pitchClass, 12);
        return second ? SECOND_SPELLINGS[pc] : FIRST_SPELLINGS[pc];
    }

    // The kind values of the schema, and the table's own names of three of them.
    juce::String SchemaKind (const juce::String& kind)
    {
        if (kind == "minor-eleventh")
            return "minor-11th";
        if (kind == "major-thirteenth")
            return "major-13th";
        if (kind == "aug-seventh")
            return "augmented-seventh";
        return HarmonyKindValues().contains (kind) ? kind : juce::String();
    }

    // The text of a kind that a frame remembers: the suffix of the name it
    // shows ("none" its whole name), none when that is the kind's usual symbol.
    juce::String RememberedKindText (const CGuitarFrame& frame, const juce::String& kind)
    {
        if (! frame.UsesInternalText())
            return {};
        juce::String suffix = frame.GetName();
        if (kind != "none")
        {
            juce::String root;
            juce::String bass;
            const juce::String name = suffix;
            ParseChordName (name, root, suffix, bass);
        }
        return suffix == StandInSymbol (kind) ? juce::String() : suffix;
    }

    // The degrees a remembered suspension came in with: its seventh (spelled
    // as the file spelled it) and, for the ninth's row, the ninth.
    void WriteSuspensionDegrees (juce::XmlElement& harmony, const CGuitarFrame& frame)
    {
        const int alters[] = { RemembersFlatSeventh (frame) ? -1 : 0, 0 };
        const int values[] = { 7, 9 };
        const int type = std::clamp (static_cast<int> (frame.m_chordType), 0, NUM_CHORD_SUFFIXES - 1);
        const int count = juce::String (gChordXmlKinds[static_cast<std::size_t> (type)].kind) == "dominant-ninth" ? 2 : 1;
        for (int d = 0; d < count; ++d)
        {
            auto* degree = harmony.createNewChildElement ("degree");
            AddTextChild (*degree, "degree-value", juce::String (values[d]));
            AddTextChild (*degree, "degree-alter", juce::String (alters[d]));
            AddTextChild (*degree, "degree-type", "add");
        }
    }
}

// A writer of chord symbols for the context.
CMusicXmlHarmonyWriter::CMusicXmlHarmonyWriter (CMusicXmlExport& context)
    : m_context (context)
{
}

// A chord frame as a harmony: root, bass, kind and up to two degrees.
int CMusicXmlHarmonyWriter::WriteHarmony (juce::XmlElement& measure, CBarItem& item)
{
    const auto& frame = static_cast<const CGuitarFrame&> (item);
    if (item.GetClock() > m_context.m_position)
        WriteBackupOrForward (measure, item.GetClock() - m_context.m_position);
    auto* harmony = measure.createNewChildElement ("harmony");
    harmony->setAttribute ("default-y", CMusicXmlExport::LengthToTenths (300 - frame.m_vOffset, true));
    // A symbol at a beat inside a note comes after that note in the
    // measure's order: an offset takes it back to its beat, after the
    // chord it names (the schema's order).
    struct TOffsetLast
    {
        juce::XmlElement& harmony;
        int clocks;
        ~TOffsetLast()
        {
            if (clocks != 0)
                harmony.createNewChildElement ("offset")->addTextElement (juce::String (clocks));
        }
    } const offsetLast { *harmony, std::min (0, item.GetClock() - m_context.m_position) };
    // The schema wants a root and a kind in every harmony, also in one that
    // only shows its frame.
    const TSpelling& root = Spell (frame.m_root, frame.m_enharmonic != 0);
    auto* rootElement = harmony->createNewChildElement ("root");
    AddTextChild (*rootElement, "root-step", root.step);
    if (root.alter != 0)
        AddTextChild (*rootElement, "root-alter", juce::String (root.alter));

    const int type = std::clamp (static_cast<int> (frame.m_chordType), 0, NUM_CHORD_SUFFIXES - 1);
    const TChordXmlKind& row = gChordXmlKinds[static_cast<std::size_t> (type)];
    // A kind the file gave the chord goes back out as it came in.
    const juce::String remembered = RememberedHarmonyKind (frame);
    const juce::String schemaKind = remembered.isNotEmpty() ? remembered : SchemaKind (row.kind);
    auto* kind = AddTextChild (*harmony, "kind", schemaKind.isNotEmpty() ? schemaKind : juce::String ("other"));
    kind->setAttribute ("halign", "center");
    kind->setAttribute ("use-symbols", "no");
    if (schemaKind.isEmpty())
        kind->setAttribute ("text", GetChordSuffixName (type));
    else if (const juce::String text = RememberedKindText (frame, remembered); remembered.isNotEmpty() && text.isNotEmpty())
        kind->setAttribute ("text", text);

    // A frame shown whatever the score hides, or a score showing its
    // frames, keeps only what the schema asks for.
    if (frame.m_alwaysShow != 0 || m_context.m_pScore->m_settings.showFrames)
        return 0;
    if (frame.m_bass != frame.m_root)
    {
        const TSpelling& bass = Spell (frame.m_bass, frame.m_bassEnharmonic != 0);
        auto* bassElement = harmony->createNewChildElement ("bass");
        AddTextChild (*bassElement, "bass-step", bass.step);
        if (bass.alter != 0)
            AddTextChild (*bassElement, "bass-alter", juce::String (bass.alter));
    }

    // A stand-in's row says nothing of the file's chord; a suspension has its own degrees.
    if (remembered.isNotEmpty())
    {
        if (remembered == "suspended-fourth")
            WriteSuspensionDegrees (*harmony, frame);
        return 0;
    }
    const CScore::TSettings& settings = m_context.m_pScore->m_settings;
    // Degrees that only the name holds go out as the file gave them.
    if (const auto shown = ShownDegrees (frame); ! shown.empty())
    {
        for (const TDegree& d : shown)
        {
            auto* degree = harmony->createNewChildElement ("degree");
            AddTextChild (*degree, "degree-value", juce::String (d.value));
            AddTextChild (*degree, "degree-alter", juce::String (d.alter));
            AddTextChild (*degree, "degree-type", d.type);
        }
        return 0;
    }
    const char* const degrees[2] = { row.degree1, row.degree2 };
    for (int d = 0; d < 2; ++d)
    {
        const juce::String text (degrees[d]);
        if (text.isEmpty())
            continue;
        juce::String value;
        int alter = 0;
        const char* degreeType = "add";
        bool parentheses = false;
        if (text == "no 3" || text == "no 5")
        {
            value = text.getLastCharacters (1);
            degreeType = "subtract";
            parentheses = settings.parenAlterations;
        }
        else if (text == "suspended-fourth" || text == "suspended-second")
        {
            // MusicXML has no suspending degree: the step is added.
            value = text == "suspended-fourth" ? "4" : "2";
            parentheses = settings.parenMajor7;
        }
        else if (text == "major-seventh" || text == "major-sixth")
        {
            value = text == "major-seventh" ? "7" : "6";
            parentheses = settings.parenMajor7;
        }
        else if (text.startsWithChar ('b') || text.startsWithChar ('#'))
        {
            value = text.substring (1);
            alter = text.startsWithChar ('b') ? -1 : 1;
            degreeType = d == 1 ? "alter" : "add";
            parentheses = settings.parenAlterations;
        }
        else
        {
            value = text;
            parentheses = settings.parenMajor7;
        }
        auto* degree = harmony->createNewChildElement ("degree");
        AddTextChild (*degree, "degree-value", value);
        AddTextChild (*degree, "degree-alter", juce::String (alter));
        AddTextChild (*degree, "degree-type", degreeType);
        if (parentheses)
            kind->setAttribute ("parentheses-degrees", "yes");
    }
    return 0;
}

// The name's last word before its bass, read as runs of an accidental or
// a word and a number: "#11b13" is a sharp eleventh and a flat thirteenth,
// "add9" an added ninth, "omit5" or "no5" the fifth left out. An altered
// fifth changes the chord's own fifth; other altered degrees are added, as
// files write a seventh chord's tensions.
std::vector<CMusicXmlHarmonyWriter::TDegree> CMusicXmlHarmonyWriter::ShownDegrees (const CGuitarFrame& frame)
{
    constexpr int ALTERED_FIFTH = 5;
    constexpr int HIGHEST_DEGREE = 13;
    if (! frame.UsesInternalText())
        return {};
    juce::String name = frame.GetName().trim();
    if (frame.m_bass != frame.m_root && name.containsChar ('/'))
        name = name.upToLastOccurrenceOf ("/", false, false).trimEnd();
    if (! name.containsChar (' '))
        return {};
    const juce::String word = name.fromLastOccurrenceOf (" ", false, false);
    std::vector<TDegree> degrees;
    int i = 0;
    while (i < word.length())
    {
        TDegree degree;
        degree.type = "add";
        if (word[i] == 'b' || word[i] == '#')
        {
            const juce::juce_wchar sign = word[i];
            while (i < word.length() && word[i] == sign)
            {
                degree.alter += sign == '#' ? 1 : -1;
                ++i;
            }
        }
        else if (word.substring (i).startsWith ("add"))
            i += 3;
        else if (word.substring (i).startsWith ("omit") || word.substring (i).startsWith ("no"))
        {
            i += word.substring (i).startsWith ("omit") ? 4 : 2;
            degree.type = "subtract";
        }
        const int digits = i;
        while (i < word.length() && juce::CharacterFunctions::isDigit (word[i]))
            ++i;
        if (i == digits)
            return {};
        degree.value = word.substring (digits, i).getIntValue();
        if (degree.value < 2 || degree.value > HIGHEST_DEGREE || std::abs (degree.alter) > 2)
            return {};
        if (degree.alter != 0 && degree.value == ALTERED_FIFTH)
            degree.type = "alter";
        degrees.push_back (degree);
    }
    return degrees;
}
