#pragma once

#include "music/TMeter.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

class CScore;
struct CBar;
struct CBarItem;
struct CLine;
struct CStaff;
struct CTrack;
struct CTrkBar;

// The export of the current score as one MusicXML 3.0 partwise document:
// one part per track, one measure per bar, the notes, rests, beams and their
// notations per staff and voice, the directions and the chord symbols. The
// whole element tree is built first and the file written once at the end,
// into a temporary file beside the target that then replaces it.
//
// Units: clocks 480 per quarter, written unchanged as durations (divisions
// 480); lengths of the score in 1/1200 inch, written as tenths with the
// scaling 40 tenths = 6.35 mm (one tenth 1/160 inch).

// Exports the current score (gScore) to the file. On a failed write the old
// file stays, the temporary file goes and "File Write Error" is shown.
void ExportMusicXmlFile (const juce::File& file);

// The same for a given score; true when the file now holds its document.
bool ExportMusicXmlScore (CScore& score, const juce::File& file);

class CMusicXmlExport;

// Builds the document of the score and writes it to the file; true when the
// file now holds it (on failure the target is left as it was).
bool WriteScorePartwise (CMusicXmlExport& context, CScore& score, const juce::File& file);

// The document text of the score: declaration, DOCTYPE, the element tree
// indented, lines ended by CR LF.
juce::String MakeScorePartwiseText (CMusicXmlExport& context, CScore& score);

// Sets "font-family", "font-size" and, from the style bits, "font-weight"
// and "font-style" on an element.
void WriteFontAttributes (juce::XmlElement& element, const TFontInfo& font);

// Sets "font-weight" and "font-style" on an element from a font's style bits
// (1 bold, 2 italic).
void WriteFontStyle (juce::XmlElement& element, int style);

// The first child whose tag equals the tag ignoring ASCII case; a new child
// appended when there is none.
juce::XmlElement* GetOrCreateChild (juce::XmlElement& element, const juce::String& tag);

// A new child element holding a text, appended.
juce::XmlElement* AddTextChild (juce::XmlElement& parent, const juce::String& tag, const juce::String& text);

// "backup" of -amount when negative, "forward" of amount when positive.
int WriteBackupOrForward (juce::XmlElement& measure, int amount);

// A tuplet waiting for its start and stop note. The number is the lowest
// one (1-6) free among the open tuplets when the entry is made, written at
// the start and again at the stop.
struct TXmlTupletEntry
{
    bool stopped = false;
    CBarItem* tuplet = nullptr;     // the tuplet item, or none
    CBarItem* beam = nullptr;       // a beam level showing a tuplet number, or none
    CBarItem* first = nullptr;
    CBarItem* last = nullptr;
    int number = 0;                 // 1-6; 0 when all six were taken
};

// A tie or slur waiting for its notes; slurs keep their number as tuplets do.
struct TXmlSpannerEntry
{
    CBarItem* item = nullptr;
    CBarItem* startNote = nullptr;
    CBarItem* endNote = nullptr;
    int number = 0;
    bool startsLater = false;   // its end note is written first (an earlier voice of the measure)
    bool stopWritten = false;   // that end note is written; the start is still to come
};

// A point the voice writer writes when it passes its clock in its staff and
// voice: a hairpin's stop (or a two-way hairpin's middle), a pedal line's
// change or stop, or the stop of an expression's dashes.
struct TXmlVoicePoint
{
    static constexpr int PEDAL_CHANGE = 1;
    static constexpr int PEDAL_STOP = 2;

    CBarItem* item = nullptr;   // the hairpin, the pedal line or the expression
    int kind = 0;               // PEDAL_CHANGE or PEDAL_STOP; 0 for a hairpin or dashes
    int staff = 0;
    int voice = 0;
    int measure = 0;
    int clock = 0;              // clocks into the measure
    int number = 0;             // the dashes' "number" (1-6); 0 for the others
};

// An octave shift's stop.
struct TXmlOpenOctave
{
    int measure = 0;
    int endSlot = 0;
    int staff = 0;
};

// A two-way hairpin past its middle, and the measure of its end.
struct TXmlWedgeTurn
{
    CBarItem* hairpin = nullptr;
    int endMeasure = 0;
};

// The state of one export, shared by every writer: the writer of each
// element family (CMusicXmlHeaderWriter, CMusicXmlMeasureWriter,
// CMusicXmlNoteWriter, CMusicXmlDirectionWriter and the others of
// README.md) holds the context and works on this state.
class CMusicXmlExport
{
public:
    static constexpr int DIVISIONS = 480;
    static constexpr int MAX_STAVES = 4;
    static constexpr int MAX_SHIFT_STAVES = 8;
    static constexpr int NUM_BEAM_LISTS = 256;
    // Slurs and tuplets open at once that get a number of their own.
    static constexpr int MAX_SPANNER_NUMBERS = 6;

    CMusicXmlExport();

    // A length in 1/1200 inch as tenths: whole, or with two decimals when
    // it has a fractional part.
    static juce::String LengthToTenths (int length, bool whole);

    // The lowest number 1-6 that no open slur (slurs) or tuplet holds; 0
    // when all six are taken.
    int NextSpannerNumber (bool slurs) const;

    // --- Fields
    std::int32_t m_key[MAX_STAVES] {};          // key code last written per staff
    std::int32_t m_clef[MAX_STAVES] {};         // clef code last written per staff
    std::int32_t m_position = 0;                // clocks into the current measure
    std::int32_t m_chordStart = 0;              // position before the last note written
    std::int32_t m_octaveShift[MAX_SHIFT_STAVES] {};   // -2 .. +2 octaves per staff
    float m_millimeters = 6.35f;
    std::int32_t m_tenths = 40;
    TMeter m_lastMeter {};
    CScore* m_pScore = nullptr;
    std::int32_t m_partIndex = 0;
    std::int32_t m_measureIndex = 0;
    CBar* m_pBar = nullptr;
    CLine* m_pSystem = nullptr;
    CStaff* m_pStaff = nullptr;
    CTrack* m_pTrack = nullptr;
    CTrkBar* m_pTrkBar = nullptr;
    std::int32_t m_openEndingEnd = 0;
    CBarItem* m_pOpenEnding = nullptr;
    CBarItem* m_pCurBeam = nullptr;
    CBarItem* m_pCurGraceBeam = nullptr;
    std::array<std::vector<CBarItem*>, NUM_BEAM_LISTS> m_beamMarks;
    std::array<std::vector<CBarItem*>, NUM_BEAM_LISTS> m_graceBeamMarks;
    std::vector<TXmlTupletEntry> m_tuplets;
    std::vector<TXmlSpannerEntry> m_slurs;
    std::vector<TXmlSpannerEntry> m_ties;
    std::vector<TXmlVoicePoint> m_openWedges;
    std::vector<TXmlVoicePoint> m_pedalPoints;
    std::vector<TXmlVoicePoint> m_openDashes;     // the stops of expressions' dashed lines
    std::vector<TXmlOpenOctave> m_openOctaves;
    std::vector<TXmlWedgeTurn> m_wedgeTurns;
    TFontInfo m_wordFont {};
    TFontInfo m_lyricFont {};
    TFontInfo m_musicFont {};
};
