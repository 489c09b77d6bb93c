/*
 * Builds small MusicXML documents as plain text. Document writes the header and one part, then for
 * each measure its directions followed by one Quarter per step.
 */
#include "support/QuarterPieces.h"

// One division is a quarter.
juce::String QuarterPieces::Quarter (const char* step)
{
    return "<note><pitch><step>" + juce::String (step)
           + "</step><octave>5</octave></pitch><duration>1</duration><type>quarter</type></note>";
}

// The first measure carries the attributes.
juce::String QuarterPieces::Document (const juce::String& partName, const std::vector<TMeasure>& measures)
{
    juce::String text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                        "<part-name>" + partName + "</part-name></score-part></part-list><part id=\"P1\">";
    for (std::size_t m = 0; m < measures.size(); ++m)
    {
        text << "<measure number=\"" << juce::String (static_cast<int> (m + 1)) << "\">";
        // Later measures inherit these attributes, so they are written once. With one division a
        // quarter, four steps fill a 4/4 measure.
        if (m == 0)
            text << "<attributes><divisions>1</divisions><key><fifths>0</fifths></key><time><beats>4</beats><beat-type>4</beat-type></time>"
                    "<clef><sign>G</sign><line>2</line></clef></attributes>";
        // Directions come before the notes, so they apply from the start of the measure.
        text << measures[m].directions;
        for (const char* step : measures[m].steps)
            text << Quarter (step);
        text << "</measure>";
    }
    return text + "</part></score-partwise>";
}
