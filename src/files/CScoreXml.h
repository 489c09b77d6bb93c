#pragma once

#include "model/items/TError.h"

#include <juce_core/juce_core.h>

class CScore;
class CSafeXmlReader;
class CXmlSink;

// The "Score" root element of the native score file: its attributes, the
// order of its sections, the structure sections ("Tracks", "Pages",
// "Systems", "Measures", "TrackData", "PageItems") and the order in which a
// file is read back. Each element of the structure is written and read by
// its own class; the settings and the other lists by CScoreSettingsXml and
// CScoreListsXml.
class CScoreXml
{
public:
    // Most tracks a score holds; larger counts read as this.
    static constexpr int MAX_TRACKS = 128;
    // Most measures, pages and systems a file may state, and most track-bars
    // (tracks times measures); files beyond these are refused.
    static constexpr int MAX_COUNT = 32767;
    static constexpr int MAX_TRKBARS = 1000000;
    // Most entries a count may state beyond the elements its section holds;
    // those read as defaults, the rest of the claim is dropped. Missing
    // tracks multiply with missing systems (a staff each) and measures (a
    // track-bar each), so the allowance stays small.
    static constexpr int MAX_MISSING_ENTRIES = 16;

    // Fills the empty element "Score" from the score; the score's version
    // fields become the program's.
    static void WriteXml (CScore& score, juce::XmlElement& root);
    // The same document handed to a sink element by element (the track-bars
    // one at a time), so that a text writer never holds the whole tree.
    static void WriteXml (CScore& score, CXmlSink& sink);
    // Fills a score just created empty from the root; 0, or 3 when the
    // counts are negative or beyond the limits above. Runs the repairs after
    // reading (ScoreRepairs::RepairItems).
    static TErrorCode ReadXml (CScore& score, const juce::XmlElement& root);
    // The same from a reader that has just entered the root (whose name and
    // attributes rootHead holds), the track-bars read as the text brings
    // them when every section read before them has come first (as in every
    // file the program writes), else from the whole tree; 3 as well when
    // the rest of the text is refused. The score is discarded on any code
    // but 0.
    static TErrorCode ReadXml (CScore& score, CSafeXmlReader& reader, const juce::XmlElement& rootHead);

    // A version as the text M.m ("5.82").
    static juce::String VersionToText (int version);
    // The text M.m as M x 256 + m (missing or non-numeric parts read as 0),
    // cut to 16 bits as the score's version fields hold it.
    static int TextToVersion (const juce::String& text);
    // Whether a "minVersion" text names a version later than this program:
    // major and minor compared as whole numbers, so that no large number
    // wraps into an older-looking one.
    static bool IsLaterThanProgram (const juce::String& text);
};
