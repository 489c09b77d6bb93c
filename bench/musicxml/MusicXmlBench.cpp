// Times the MusicXML import: the conformance suite's largest file and a
// generated 1,000-measure piano part (a chord in the lower staff and a
// melody in the upper one in every measure), each imported several times;
// prints the least time and the time per MB of MusicXML.
//
// Usage: staverly_musicxml_bench <source folder> [measures]

#include "app/ProgramGlobals.h"
#include "interchange/CMusicXmlImport.h"
#include "model/score/CScore.h"
#include "render/InstrumentList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr int RUNS = 3;

    // A partwise document of one two-staff piano part of the measures.
    juce::String MakePianoPart (int measures)
    {
        // The steps are indexed modulo 7 while the octave stays fixed, so a line that passes B
        // drops back to the C below. Measure index 5 runs A B C D E F G A, all in octave 5.
        const char* const steps = "CDEFGAB";
        juce::String text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"3.0\">"
             << "<work><work-title>Generated Piano Piece</work-title></work>"
             << "<part-list><score-part id=\"P1\"><part-name>Piano</part-name></score-part></part-list><part id=\"P1\">";
        for (int m = 0; m < measures; ++m)
        {
            text << "<measure number=\"" << (m + 1) << "\">";
            // MusicXML attributes stay in force until changed, so the first measure alone carries
            // them. With 2 divisions to a quarter, an eighth lasts 1 and a whole note 8.
            if (m == 0)
                text << "<attributes><divisions>2</divisions><key><fifths>0</fifths></key><time><beats>4</beats>"
                        "<beat-type>4</beat-type></time><staves>2</staves><clef number=\"1\"><sign>G</sign><line>2</line></clef>"
                        "<clef number=\"2\"><sign>F</sign><line>4</line></clef></attributes>";
            for (int n = 0; n < 8; ++n)
                text << "<note><pitch><step>" << juce::String::charToString (steps[(m + n) % 7]) << "</step><octave>5</octave>"
                     << "</pitch><duration>1</duration><voice>1</voice><type>eighth</type><stem>up</stem><staff>1</staff></note>";
            // The eight eighths have moved the position on by 8; going back 8 starts the lower
            // staff at the barline. Without this the chord would follow the melody and overfill
            // the 4/4 measure.
            text << "<backup><duration>8</duration></backup>";
            // The notes after the first carry the chord mark and so share its start instead of
            // adding 8 each. Steps lie two apart: measure index 0 gives C E G, index 3 gives F A C
            // with that C below the F.
            for (int h = 0; h < 3; ++h)
                text << "<note>" << (h > 0 ? "<chord/>" : "") << "<pitch><step>" << juce::String::charToString (steps[(m + 2 * h) % 7])
                     << "</step><octave>3</octave></pitch><duration>8</duration><voice>5</voice><type>whole</type><staff>2</staff></note>";
            text << "</measure>";
        }
        text << "</part></score-partwise>";
        return text;
    }

    // Imports the file RUNS times; prints the least time and the time per MB.
    void Time (const char* what, const juce::File& file)
    {
        double best = 1.0e30;
        int result = -1;
        int bars = 0;
        for (int run = 0; run < RUNS; ++run)
        {
            // The reset, the table copy and the new score come before the clock starts, so each
            // run begins alike and their cost stays out of the figure.
            ResetProgramGlobals();
            CopyInstrumentTable();
            CScore score;
            const auto start = std::chrono::steady_clock::now();
            // The result and the measure count printed are those of the last run, whichever run
            // was fastest.
            result = ImportMusicXmlFile (score, file);
            const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            best = std::min (best, seconds);
            bars = score.GetNumBars();
        }
        const double megabytes = static_cast<double> (file.getSize()) / (1024.0 * 1024.0);
        std::printf ("%-28s %8.1f KB %6d measures  result %d  %9.1f ms  %9.1f ms per MB\n", what, megabytes * 1024.0, bars, result,
                     best * 1000.0, best * 1000.0 / megabytes);
    }
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <source folder> [measures]\n", argv[0]);
        return 1;
    }
    const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // Text that is no number reads as 0 and, like a negative count, is raised to 1 measure.
    const int measures = argc > 2 ? std::max (1, std::atoi (argv[2])) : 1000;
    const juce::File home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("staverly_musicxml_bench", "");
    home.createDirectory();
    // Set before the links and the framework start, so that whatever looks up HOME from here on
    // finds the temporary folder.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    InstallProgramLinks();
    {
        juce::ScopedJuceInitialiser_GUI framework;
        Time ("32a-Notations.xml", source.getChildFile ("tests/interchange_data/musicxml-suite/32a-Notations.xml"));
        const juce::File generated = home.getChildFile ("piano.xml");
        generated.replaceWithText (MakePianoPart (measures));
        // The temporary string lives until the call returns, so the pointer to its text stays
        // valid throughout.
        Time ((juce::String (measures) + "-measure piano").toRawUTF8(), generated);
        // Runs inside the block, while the framework is still up.
        ResetProgramGlobals();
    }
    home.deleteRecursively();
    return 0;
}
