/*
 * Builds a short piano piece as one MusicXML string and can write it to disk. Text goes through
 * the measures in order: Note and TripletNote make the upper staff's notes, then Lower steps back
 * in time and adds the lower staff. Durations are counted in divisions, twelve to a quarter, and
 * the upper staff of each measure has to fill exactly MEASURE of them, since Lower steps back by
 * that much. Nothing is kept between calls, so equal arguments give equal text.
 */
#include "support/MorningPiece.h"

namespace
{
    // Divisions per quarter: an eighth is 6, a triplet eighth 4.
    constexpr int DIVISIONS = 12;
    constexpr int EIGHTH = 6;
    // Three of these last 12 divisions, as long as two plain eighths (2 * 6). With 12 divisions to
    // a quarter both lengths are whole numbers.
    constexpr int TRIPLET_EIGHTH = 4;
    constexpr int DOTTED_QUARTER = 18;
    // A full 6/8 measure: six eighths (6 * 6) or two dotted quarters (18 + 18).
    constexpr int MEASURE = 36;

    // One upper-staff note; beam "" for none; lyric "" for none, with its
    // syllabic word.
    juce::String Note (const char* step, int alter, int octave, int duration, const char* type, bool dotted,
                       const juce::String& beam = {}, const juce::String& lyric = {}, const char* syllabic = "single",
                       const juce::String& extra = {})
    {
        // The schema fixes the order of a note's children: pitch, duration, voice, type, dot, time
        // change, staff, beam, notations, lyric. An element added here has to keep to that order,
        // or the document is no longer valid.
        juce::String text;
        text << "      <note><pitch><step>" << step << "</step>";
        if (alter != 0)
            text << "<alter>" << alter << "</alter>";
        text << "<octave>" << octave << "</octave></pitch><duration>" << duration << "</duration><voice>1</voice><type>"
             << type << "</type>";
        if (dotted)
            text << "<dot/>";
        // The extra text lands between the dot and the staff, which is the place of a
        // time-modification; other elements would be out of order here.
        text << extra << "<staff>1</staff>";
        if (beam.isNotEmpty())
            text << "<beam number=\"1\">" << beam << "</beam>";
        if (lyric.isNotEmpty())
            text << "<lyric number=\"1\"><syllabic>" << syllabic << "</syllabic><text>" << lyric << "</text></lyric>";
        text << "</note>\n";
        return text;
    }

    // A note of the triplet: the time change, and the tuplet's start or stop.
    juce::String TripletNote (const char* step, int alter, int octave, const char* beam, const char* tuplet, bool bracketed)
    {
        juce::String extra = "<time-modification><actual-notes>3</actual-notes><normal-notes>2</normal-notes></time-modification>";
        juce::String text = Note (step, alter, octave, TRIPLET_EIGHTH, "eighth", false, beam, {}, "single", extra);
        // The middle note of the triplet passes an empty tuplet word and keeps only its time
        // change; the start and stop marks stand on the outer notes.
        if (juce::String (tuplet).isNotEmpty())
        {
            juce::String notation;
            notation << "<notations><tuplet type=\"" << tuplet << "\"" << (bracketed ? " bracket=\"yes\"" : " bracket=\"no\"")
                     << "/></notations>";
            // Notations belong right after the beam, a place that Note's extra text cannot reach,
            // so they are put in afterwards. This works only for a note with a beam: without a
            // closing beam tag nothing is replaced and the tuplet mark is lost.
            text = text.replace ("</beam>", "</beam>" + notation);
        }
        return text;
    }

    // The lower staff's part of a measure after the upper one's.
    juce::String Lower (bool first)
    {
        juce::String text;
        // The upper staff has moved the time on by 36 divisions; going back by 36 puts voice 2 at
        // the start of the same measure.
        text << "      <backup><duration>" << MEASURE << "</duration></backup>\n";
        if (first)
            text << "      <note><pitch><step>E</step><alter>-1</alter><octave>3</octave></pitch><duration>" << MEASURE
                 << "</duration><voice>2</voice><type>half</type><dot/><staff>2</staff></note>\n";
        else
            text << "      <note><rest measure=\"yes\"/><duration>" << MEASURE << "</duration><voice>2</voice><staff>2</staff></note>\n";
        return text;
    }
}

namespace MorningPiece
{
    // The measures one after another, attributes in the first.
    juce::String Text (bool bracketed)
    {
        juce::String text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.1\">\n"
             << "  <work><work-title>Morning Song</work-title></work>\n"
             << "  <part-list><score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list>\n"
             << "  <part id=\"P1\">\n";
        for (int m = 0; m < NUM_MEASURES; ++m)
        {
            text << "    <measure number=\"" << (m + 1) << "\">\n";
            // Key, time, staves and clefs hold until they are changed, so the first measure alone
            // states them.
            if (m == 0)
                text << "      <attributes><divisions>" << DIVISIONS << "</divisions><key><fifths>-3</fifths><mode>major</mode></key>"
                     << "<time><beats>6</beats><beat-type>8</beat-type></time><staves>2</staves>"
                     << "<clef number=\"1\"><sign>G</sign><line>2</line></clef><clef number=\"2\"><sign>F</sign><line>4</line></clef>"
                     << "</attributes>\n";
            if (m == 0)
            {
                text << Note ("E", -1, 5, EIGHTH, "eighth", false, "begin", "Sing")
                     << Note ("F", 0, 5, EIGHTH, "eighth", false, "continue", "a")
                     << Note ("G", 0, 5, EIGHTH, "eighth", false, "end", "mor", "begin")
                     << Note ("A", -1, 5, EIGHTH, "eighth", false, "begin", "ning", "end")
                     << Note ("G", 0, 5, EIGHTH, "eighth", false, "continue", "song,")
                     << Note ("F", 0, 5, EIGHTH, "eighth", false, "end", "now");
            }
            else if (m == TRIPLET_MEASURE)
            {
                // The durations are 3 * 4 + 6 + 18 = 36, a full measure.
                text << TripletNote ("B", -1, 4, "begin", "start", bracketed) << TripletNote ("C", 0, 5, "continue", "", bracketed)
                     << TripletNote ("D", 0, 5, "end", "stop", bracketed)
                     << Note ("E", -1, 5, EIGHTH, "eighth", false) << Note ("B", -1, 4, DOTTED_QUARTER, "quarter", true);
            }
            else if (m >= KEY_CHANGE_MEASURE)
                text << Note ("D", 0, 5, DOTTED_QUARTER, "quarter", true) << Note ("G", 0, 4, DOTTED_QUARTER, "quarter", true);
            else
                text << Note ("E", -1, 5, DOTTED_QUARTER, "quarter", true) << Note ("B", -1, 4, DOTTED_QUARTER, "quarter", true);
            text << Lower (m == 0);
            // The closing barline comes after both staves, when the time stands at the measure's
            // end again.
            if (m == NUM_MEASURES - 1)
                text << "      <barline location=\"right\"><bar-style>light-heavy</bar-style></barline>\n";
            text << "    </measure>\n";
        }
        text << "  </part>\n</score-partwise>\n";
        return text;
    }

    // Replaces an older file of that name.
    juce::File Write (const juce::File& folder, const juce::String& name, bool bracketed)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (Text (bracketed));
        return file;
    }
}
