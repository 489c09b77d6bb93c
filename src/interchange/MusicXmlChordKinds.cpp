#include "interchange/MusicXmlChordKinds.h"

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
int ChordTypeOfHarmony (const juce::String& kind, const std::vector<TXmlDegree>& degrees)
{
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

    int kindAlone = -1;
    for (int row = 0; row < NUM_CHORD_SUFFIXES; ++row)
    {
        const TChordXmlKind& entry = gChordXmlKinds[static_cast<std::size_t> (row)];
        if (tableKind != entry.kind)
            continue;
        juce::StringArray wanted;
        for (const char* degree : { entry.degree1, entry.degree2 })
            if (*degree != 0)
                wanted.add (degree);
        if (wanted.isEmpty() && kindAlone < 0)
            kindAlone = row;
        if (wanted.size() == texts.size()
            && std::all_of (wanted.begin(), wanted.end(), [&texts] (const juce::String& d) { return texts.contains (d); }))
            return row;
    }
    return kindAlone;
}
