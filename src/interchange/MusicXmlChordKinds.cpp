#include "interchange/MusicXmlChordKinds.h"

#include "items/CGuitarFrame.h"
#include "render/ChordTables.h"

#include <algorithm>

namespace
{
    // The tables' own names of three schema kinds.
    juce::String TableKindOf (const juce::String& kind)
    {
        if (kind == "minor-11th")
            return "minor-eleventh";
        if (kind == "major-13th")
            return "major-thirteenth";
        if (kind == "augmented-seventh")
            return "aug-seventh";
        return kind;
    }

    // A degree as the tables write it: "b5", "#11", "9", "no 3".
    juce::String DegreeText (const TXmlDegree& degree)
    {
        if (degree.type == "subtract")
            return "no " + juce::String (degree.value);
        return juce::String (degree.alter < 0 ? "b" : (degree.alter > 0 ? "#" : "")) + juce::String (degree.value);
    }

    // Whether the degrees hold a seventh of the dominant (written with or
    // without its flat), and a plain ninth.
    bool HasDegree (const std::vector<TXmlDegree>& degrees, int value, int lowest, int highest)
    {
        return std::any_of (degrees.begin(), degrees.end(), [=] (const TXmlDegree& d) {
            return d.type != "subtract" && d.value == value && d.alter >= lowest && d.alter <= highest;
        });
    }
}

// The suspensions first, then the row by kind and degrees, then by kind alone.
int ChordTypeOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees, bool* kindAlone)
{
    if (kindAlone != nullptr)
        *kindAlone = false;
    juce::String tableKind = TableKindOf (kind.trim());
    juce::StringArray texts;
    for (const TXmlDegree& degree : degrees)
        texts.add (DegreeText (degree));

    if (tableKind == "suspended-fourth" && HasDegree (degrees, 7, -1, 0))
    {
        const bool ninth = HasDegree (degrees, 9, 0, 0);
        tableKind = ninth ? "dominant-ninth" : "dominant";
        texts.clear();
        texts.add ("suspended-fourth");
    }

    int kindRow = -1;
    for (int row = 0; row < NUM_CHORD_SUFFIXES; ++row)
    {
        const TChordXmlKind& entry = gChordXmlKinds[static_cast<std::size_t> (row)];
        if (tableKind != entry.kind)
            continue;
        juce::StringArray wanted;
        for (const char* degree : { entry.degree1, entry.degree2 })
            if (*degree != 0)
                wanted.add (degree);
        if (wanted.isEmpty() && kindRow < 0)
            kindRow = row;
        if (wanted.size() == texts.size()
            && std::all_of (wanted.begin(), wanted.end(), [&texts] (const juce::String& d) { return texts.contains (d); }))
            return row;
    }
    if (kindAlone != nullptr)
        *kindAlone = kindRow >= 0 && ! texts.isEmpty();
    return kindRow;
}

// The schema's list of kind values.
const juce::StringArray& HarmonyKindValues()
{
    static const juce::StringArray KINDS {
        "major", "minor", "augmented", "diminished", "dominant", "major-seventh", "minor-seventh",
        "diminished-seventh", "augmented-seventh", "half-diminished", "major-minor", "major-sixth",
        "minor-sixth", "dominant-ninth", "major-ninth", "minor-ninth", "dominant-11th", "major-11th",
        "minor-11th", "dominant-13th", "major-13th", "minor-13th", "suspended-second", "suspended-fourth",
        "Neapolitan", "Italian", "French", "German", "pedal", "power", "Tristan", "other", "none",
    };
    return KINDS;
}

namespace
{
    // A kind the tables have no row of, the built type that sounds nearest
    // to it and the suffix it shows without a text of the file's.
    struct TStandIn
    {
        const char* kind;
        int type;
        const char* symbol;
    };

    // Rows: 0 major, 13 "5", 16 "7", 17 "7 b5", 58 "major9 sus4", 78 "half-dim".
    constexpr TStandIn STAND_INS[] = {
        { "major-11th", 58, "maj11" }, { "Neapolitan", 0, "N6" },   { "Italian", 16, "It6" }, { "French", 17, "Fr6" },
        { "German", 16, "Ger6" },      { "pedal", 13, "ped" },      { "Tristan", 78, "Tristan" }, { "other", 0, "" },
        { "none", 0, "N.C." },
    };

    const TStandIn* StandInOf (const juce::String& kind)
    {
        for (const TStandIn& standIn : STAND_INS)
            if (kind == standIn.kind)
                return &standIn;
        return nullptr;
    }

    // The rows of a suspended fourth's dominant: "7 sus4" and "9 sus4".
    constexpr int SEVENTH_SUSPENSION = 25;
    constexpr int NINTH_SUSPENSION = 29;

    // The record bytes that keep the remembered kind and the seventh's spelling.
    constexpr std::size_t KIND_BYTE = 0;
    constexpr std::size_t SPELLING_BYTE = 1;
}

// The row by kind and degrees; a kind without one stands in by its nearest
// built type; a suspension with its seventh remembers its own kind.
THarmonyChord ChordOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees)
{
    THarmonyChord chord;
    const juce::String trimmed = kind.trim();
    const int place = HarmonyKindValues().indexOf (trimmed);
    if (const TStandIn* standIn = StandInOf (trimmed))
    {
        chord.type = standIn->type;
        chord.rememberedKind = place + 1;
        chord.standIn = true;
        return chord;
    }
    chord.type = ChordTypeOfHarmony (trimmed, degrees, &chord.degreesLeftOut);
    if (trimmed == "suspended-fourth" && (chord.type == SEVENTH_SUSPENSION || chord.type == NINTH_SUSPENSION))
    {
        chord.rememberedKind = place + 1;
        chord.flatSeventh = HasDegree (degrees, 7, -1, -1) && ! HasDegree (degrees, 7, 0, 0);
    }
    return chord;
}

// The table's symbol of a stand-in kind; empty for another kind.
juce::String StandInSymbol (const juce::String& kind)
{
    const TStandIn* standIn = StandInOf (kind.trim());
    return standIn != nullptr ? juce::String (standIn->symbol) : juce::String();
}

// The kind's place in the reserved bytes, the seventh's spelling beside it.
void RememberHarmonyKind (CGuitarFrame& frame, const THarmonyChord& chord)
{
    frame.m_reserved2[KIND_BYTE] = static_cast<std::uint8_t> (std::clamp (chord.rememberedKind, 0, HarmonyKindValues().size()));
    frame.m_reserved2[SPELLING_BYTE] = chord.flatSeventh ? 1 : 0;
}

// The remembered kind, checked against the type it came in as.
juce::String RememberedHarmonyKind (const CGuitarFrame& frame)
{
    const int place = frame.m_reserved2[KIND_BYTE] - 1;
    if (place < 0 || place >= HarmonyKindValues().size())
        return {};
    const juce::String kind = HarmonyKindValues()[place];
    if (const TStandIn* standIn = StandInOf (kind))
        return standIn->type == frame.m_chordType ? kind : juce::String();
    if (kind == "suspended-fourth" && (frame.m_chordType == SEVENTH_SUSPENSION || frame.m_chordType == NINTH_SUSPENSION))
        return kind;
    return {};
}

// The spelling byte beside a remembered suspension.
bool RemembersFlatSeventh (const CGuitarFrame& frame)
{
    return RememberedHarmonyKind (frame) == "suspended-fourth" && frame.m_reserved2[SPELLING_BYTE] == 1;
}
