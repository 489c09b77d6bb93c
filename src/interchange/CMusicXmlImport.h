#pragma once

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

class CScore;
struct CBar;
struct CBarItem;
struct CNote;
struct CTrack;
struct CTrkBar;
struct TItemSV;

// The import of a partwise MusicXML file into a new score: one track per
// part (two or three staves of a part make one track of that many staves),
// one measure per MusicXML measure, the notes, rests, clefs and keys as
// items of the track-bars, and the imported score laid out into systems
// and pages.
//
// Units: clocks 480 per quarter; page units 1/1200 inch; MusicXML tenths
// are converted with the file's scaling (millimeters per tenths setting).
// Result codes: 0 done, 1 cancelled, 2 out of memory, 3 not a readable
// partwise MusicXML file.

// Opens the file (".mxl" through its container, ".xml" or ".musicxml" as a
// plain document, any letter case) and reads it into the score. Whatever
// the result the score's document name becomes the file's name without
// extension and the score is marked changed. A refusal (3) leaves the score
// as it was given.
int ImportMusicXmlFile (CScore& score, const juce::File& file);

// What a "direction" gives all its types: placement, staff, offset, tempo.
struct TXmlDirection
{
    bool above = true;                  // "placement" neither "below" nor "under"
    std::int32_t staff = 0;             // zero-based
    std::int32_t soundTempo = 0;        // "sound" "tempo"; 96 without it; 0 without "sound"
    std::int32_t offset = 0;            // clocks
    std::int32_t playbackOffset = 0;    // -offset when the offset does not sound, else 0
};

// A text, tempo text or metronome request.
struct TXmlText
{
    bool above = false;
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t x = 0;                 // "default-x", tenths; 0 for metronome marks
    std::int32_t y = 0;                 // tenths
    bool metronome = false;
    bool dotted = false;
    bool parentheses = false;
    std::int32_t beatUnit = 0;          // 1 whole .. 7 64th; 0 none
    std::int32_t tempo = 0;             // beats per minute
    TFontInfo font {};
    juce::String text;
};

// A hairpin, open in the part's wedge list until its stop.
struct TXmlWedge
{
    bool above = false;                 // hairpins made from words only
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t startPlaybackOffset = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t endPlaybackOffset = 0;
    std::int32_t staff = 0;
    std::int32_t x = 0;                 // start "default-x", tenths
    std::int32_t y = 0;                 // words: tenths; wedges: the item's offset already
    std::int32_t relativeX = 0;
    std::int32_t endX = 0;
    std::int32_t kind = 0;              // 0 crescendo, 1 diminuendo
    std::int32_t number = 0;            // "number" - 1
    juce::String text;                  // words of a hairpin made from words
};

// A dynamic mark request.
struct TXmlDynamic
{
    bool above = false;
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t playbackOffset = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t x = 0;                 // the item's offset unit (tenths x 10)
    std::int32_t y = 0;
    std::int32_t relativeX = 0;
    std::int32_t value = 0;             // 0: the default of the mark
    juce::String dynamic;               // "p", "mf", "sfz" ...
};

// The part's open pedal.
struct TXmlPedal
{
    bool open = false;
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t startPlaybackOffset = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t endPlaybackOffset = 0;
    std::int32_t staff = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// One pedal sign to place.
struct TXmlPedalSymbol
{
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t playbackOffset = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t code = 0;              // music-font code point
};

// An octave shift, open in the part's list until its stop.
struct TXmlOctave
{
    bool up = false;
    std::int32_t number = 0;            // "number" - 1
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t staff = 0;
    std::int32_t size = 8;              // 8, 15 or 16; negative for an upward shift
};

// A syllable of a note's lyric.
struct TXmlLyric
{
    std::int32_t verse = 0;             // zero-based, 0-7
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;             // the note's
    std::int32_t defaultX = 0;          // read, not used
    std::int32_t defaultY = 40;         // 40 when absent or 0
    bool dash = false;                  // a hyphen follows ("begin", "middle")
    bool extend = false;                // an extender line follows
    TFontInfo font {};
    juce::String text;
};

// A tie waiting for its stop note. Staff and voice are zero-based, step 0 C .. 6 B.
struct TXmlTie
{
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t step = 0;              // of the start note, as are octave and alter
    std::int32_t octave = 0;
    std::int32_t alter = 0;
    std::int32_t string = -1;           // tablature; -1 none
    std::int32_t fret = -1;
    std::int32_t side = 0;              // 1 above, -1 below, 0 automatic
    std::int32_t heightFactor = 3;
};

// A slur from its start note to its end note.
struct TXmlSlur
{
    std::int32_t number = 0;            // zero-based; -1 a dead entry
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t step = 0;
    std::int32_t octave = 0;
    std::int32_t alter = 0;
    std::int32_t endVoice = 0;
    std::int32_t side = 1;              // 1 above, -1 below
    std::int32_t endStep = 0;
    std::int32_t endOctave = 0;
    std::int32_t endAlter = 0;
    std::int32_t endStaff = 0;
    std::int32_t lineType = 0;          // 0 solid, 1 dashed, 2 dotted
};

// A glissando waiting for its stop note.
struct TXmlGliss
{
    std::int32_t number = 0;            // as written; 0 when absent
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t octave = 0;
    std::int32_t alter = 0;
    std::int32_t step = 0;
    std::int32_t endStep = 0;
    std::int32_t endVoice = 0;
    std::int32_t endStaff = 0;
    std::int32_t endAlter = 0;
    std::int32_t straight = 1;          // 0 for a wavy line
    std::int32_t endOctave = 0;
};

// A tuplet from its start to its stop.
struct TXmlTuplet
{
    std::int32_t number = 1;
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t step = 0;
    std::int32_t octave = 0;
    std::int32_t alter = 0;
    bool started = false;
    bool stopped = false;
    bool bracket = true;
    std::int32_t shape = 4;             // 1 curved, -1 no bracket, 4 bracket
    std::int32_t numberDisplay = 0;     // 0 the actual number, 1 "actual", 2 "both"
    std::int32_t actual = 0;
    std::int32_t normal = 0;
};

// One line of a pending beam.
struct TXmlBeamLevel
{
    std::int32_t level = 0;             // zero-based: 0 the primary beam
    bool started = false;
    bool ended = false;
    std::int32_t startMeasure = 0;
    std::int32_t startClock = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
    std::int32_t startStaff = 0;
    std::int32_t endStaff = 0;
    std::int32_t hook = 0;              // -1 a backward hook
    std::int8_t tuplet = 0;
    bool leftUp = false;
    bool rightUp = false;
};

// The pending beam of one voice; filled by the beam reader.
struct TXmlBeam
{
    static constexpr int MAX_LINES = 16;

    std::int32_t measure = 0;           // of the last note that began a line
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    bool grace = false;
    std::int32_t count = 0;             // lines in use
    std::array<TXmlBeamLevel, MAX_LINES> lines {};
};

// One measure of a part as the import has read it.
struct TXmlMeasure
{
    bool implicit = false;       // numbered 0 or unnumbered (or after such a measure), or "implicit"
    std::int32_t timeSymbol = 0; // 0 none, 1 cut, 2 common
    std::int32_t key = 0;        // key code 0-14
    std::int32_t mode = 0;       // 1 major, -1 another mode
    std::int32_t beats = 0;
    std::int32_t beatType = 0;
    std::int32_t width = 0;      // "width" in tenths; 0 when absent
};

// One "score-part" and what its "part" collects while it is read.
struct TXmlPart
{
    juce::String partName;
    juce::String partAbbreviation;
    juce::String id;
    juce::String scoreInstrumentId;
    juce::String instrumentName;
    juce::String midiInstrumentId;
    std::int32_t octaveShift = 0;                  // size of the open octave shift; 0 none
    std::int32_t midiChannel = 0;                  // 1-based; 0 none
    std::int32_t midiProgram = 0;                  // 1-based; 0 none
    std::array<std::int32_t, 4> clefPerStaff {};   // clef sign index of each staff
    std::array<std::int32_t, 8> verseOffsets {};
    bool showName = false;
    std::array<TXmlBeam, 8> voiceBeams {};         // normal beams of the eight voices
    std::array<TXmlBeam, 8> voiceGraceBeams {};
    std::vector<TXmlMeasure> measures;
    // Spanners waiting for their other end, and slurs complete in this measure.
    std::vector<TXmlTie> ties;
    std::vector<TXmlSlur> slurs;
    std::vector<TXmlSlur> finishedSlurs;
    // Slur stops read before their start in this measure (the start in
    // another voice after a backup); only their end fields are set.
    std::vector<TXmlSlur> earlySlurStops;
    std::vector<TXmlGliss> glisses;
    std::vector<TXmlTuplet> tuplets;
    // Directions left open until their stop.
    std::vector<TXmlWedge> wedges;
    std::vector<TXmlOctave> octaves;
    TXmlPedal pedal {};
    std::int32_t pedalStyle = -1;                  // -1 no pedal open, 0 signs, 2 a line
    // The ending being read: its first measure and height.
    std::int32_t endingStart = 0;
    std::int32_t endingHeight = 30;
};

// A part group by number: first and last part index, symbol 0 none, 1 brace, 2 bracket.
struct TXmlGroup
{
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t symbol = 0;
};

// A request for a clef change inside a part.
struct TXmlClef
{
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t staff = 0;
    std::int32_t clef = 0;
};

// One "note" element while it is read.
struct TXmlNote
{
    struct TMark
    {
        std::int32_t placement = 0;   // 1 above, -1 below, 0 automatic
        std::int32_t code = 0;        // 0 a free slot
    };

    std::int32_t measure = 0;
    std::int32_t staff = 0;           // zero-based
    std::int32_t voice = 0;           // zero-based
    std::int32_t octave = 0;
    std::int32_t alter = 0;
    std::int32_t string = -1;         // zero-based tablature string
    std::int32_t fret = -1;
    std::int32_t typeIndex = 0;       // 0 breve .. 8 128th
    std::int32_t headType = 0;
    std::int32_t duration = 0;        // performed clocks
    std::int32_t dots = 0;
    std::int32_t stem = 0;            // 0 automatic, 1 up, 2 down
    std::int32_t step = -1;           // 0 C .. 6 B; -1 none
    std::int32_t onVelocity = 0;
    std::int32_t offVelocity = 0;
    std::int32_t tupletActual = 0;
    std::int32_t tupletNormal = 0;
    std::int32_t slurNumber = 0;
    double clock = 0.0;
    bool grace = false;
    bool graceSlash = false;        // "grace" with slash="yes": a slashed grace note
    bool chord = false;
    bool cue = false;
    bool glissIn = false;
    bool glissOut = false;
    bool tieIn = false;
    bool tieOut = false;
    bool slurEnd = false;
    bool slurStart = false;
    bool hasAccidental = false;
    bool accidentalParentheses = false;
    bool hasBeam = false;
    bool beamBegins = false;
    bool beamComplete = false;
    bool rest = false;
    bool hiddenRest = false;
    bool slideIn = false;
    bool slideOut = false;
    std::array<TMark, 4> marks {};
};

// What the import asks of the windows and the audio engine; the program
// installs them, an empty entry is skipped. Tests install stand-ins.
struct TMusicXmlLinks
{
    // Opens the progress window with its title.
    void (*openProgress) (const juce::String& title) = nullptr;
    // Shows a text and a fraction (0-1); true when the user has cancelled.
    bool (*updateProgress) (const juce::String& text, double fraction) = nullptr;
    void (*closeProgress)() = nullptr;
    // Sends a track's program, volume, pan and effect settings to its device.
    void (*sendVoiceSetup) (CTrack& track) = nullptr;
    // Gives the score its audio graph, makes it current and lets every track
    // take its instrument instance on the first built-in player.
    void (*attachScore) (CScore& score) = nullptr;
};

extern TMusicXmlLinks gMusicXmlLinks;

// Empties the links.
void ResetMusicXmlLinks();

class CMusicXmlImport
{
public:
    static constexpr int MAX_PARTS = 128;
    static constexpr int MAX_GROUPS = 128;
    static constexpr int MAX_PENDING_GRACE = 16;

    CMusicXmlImport();

    // Reads the root into the score: header, part list, parts, layout,
    // title page, systems, beat charts. A result code.
    int ReadScorePartwise (CScore& score, const juce::XmlElement& root, const juce::String& name);

    // Page units of tenths: tenths x millimeters / tenths setting / 25.4 x
    // 1200, in single precision in that order, truncated.
    int TenthsToUnits (float tenths) const;
    // The same in hundredths of an inch (x 100).
    int TenthsToHundredths (float tenths) const;
    // Clocks of a "duration" element: its integer x 480 / divisions.
    int DurationToClocks (const juce::XmlElement& duration) const;

    // --- Header
    int ReadScoreElements (const juce::XmlElement& root);
    int ReadWork (const juce::XmlElement& element);
    int ReadIdentification (const juce::XmlElement& element);
    int ReadDefaults (const juce::XmlElement& element);
    int ReadPageLayout (const juce::XmlElement& element);
    int ReadSystemLayout (const juce::XmlElement& element);
    int ReadStaffLayout (const juce::XmlElement& element);
    void ReadFontAttributes (const juce::XmlElement& element, TFontInfo& font) const;
    int ReadCredit (const juce::XmlElement& element);

    // --- Part list
    int ReadPartList (const juce::XmlElement& element);
    void ReadScorePart (const juce::XmlElement& element);
    void ReadPartGroup (const juce::XmlElement& element);

    // --- Measures
    int ReadPart (const juce::XmlElement& element);
    int ReadMeasure (const juce::XmlElement& element);
    int ReadPrint (const juce::XmlElement& element);

    // --- Attributes
    int ReadAttributes (const juce::XmlElement& element);
    int ReadKey (const juce::XmlElement& element);
    int ReadTime (const juce::XmlElement& element);
    int ReadClef (const juce::XmlElement& element);
    int ReadStaffDetails (const juce::XmlElement& element);
    bool AddClef (const TXmlClef& request);

    // --- Notes
    int ReadNote (const juce::XmlElement& element);
    bool AddNoteOrRest (TXmlNote& note);
    void ReadNoteMarks (TXmlNote& note, const juce::XmlElement& element) const;

    // --- Directions (each reader: 0, or 2 when its builder failed)
    int ReadDirection (const juce::XmlElement& element);
    int ReadWords (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadWedge (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadDynamics (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadMetronome (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadPedal (const juce::XmlElement& element, const TXmlDirection& direction);
    int ReadOctaveShift (const juce::XmlElement& element, const TXmlDirection& direction);

    // --- Direction items (false when the item could not be made)
    bool AddText (const TXmlText& request);
    bool AddTempo (const TXmlText& request);
    bool AddHairpin (const TXmlWedge& request);
    bool AddDynamic (const TXmlDynamic& request);
    bool AddPedal (const TXmlPedal& request);
    bool AddPedalSymbol (const TXmlPedalSymbol& request);
    bool AddOttava (const TXmlOctave& request);
    // The value a dynamic mark of an index (0-15) plays at when the file gives none.
    static int DefaultDynamicValue (int index);

    // --- Barlines, repeats, endings, segno and coda
    int ReadBarline (const juce::XmlElement& element);
    int AddSegno (const juce::XmlElement& element);
    int AddCoda (const juce::XmlElement& element);

    // --- Ties, slurs, glissandi, slides, tuplets
    void ReadTied (TXmlNote& note, const juce::XmlElement& element);
    void ReadSlur (TXmlNote& note, const juce::XmlElement& element);
    void ReadGlissando (TXmlNote& note, const juce::XmlElement& element);
    void ReadSlide (TXmlNote& note, const juce::XmlElement& element);
    void ReadTuplet (TXmlNote& note, const juce::XmlElement& element);
    bool AddTie (const TXmlTie& request);
    // The note at the slot of the staff and voice whose head at the staff
    // position starts a tie; null when none.
    static CBarItem* FindTieOwner (CTrkBar& trkBar, TItemSV sv, int slot, int sPos);
    void PlaceOwnedTies (CTrkBar& trkBar, CNote& note);
    bool AddSlur (const TXmlSlur& request);
    bool AddGlissando (const TXmlGliss& request);
    bool AddTuplet (const TXmlTuplet& request);
    // The most notes and rests one tuplet collects.
    static constexpr int MAX_TUPLET_MEMBERS = 128;

    // --- Beams
    void ReadBeam (TXmlNote& note, const juce::XmlElement& element);
    bool AddBeam (const TXmlBeam& beam);

    // --- Lyrics and chord symbols
    void ReadLyric (TXmlNote& note, const juce::XmlElement& element);
    bool AddLyric (const TXmlLyric& request);
    int ReadHarmony (const juce::XmlElement& element);

    // --- Layout of the imported score
    bool LayoutImportedScore();

    // --- The state of the import (read by the tests as well)
    bool m_autoSlurPlacement = true;
    std::int32_t m_pageIndex = 0;
    std::int32_t m_partIndex = 0;
    std::int32_t m_systemIndex = 0;
    std::int32_t m_measureIndex = 0;
    std::int32_t m_partCount = 0;
    std::int32_t m_groupCount = 0;
    std::int32_t m_clock = 0;
    std::int32_t m_graceOffset = 0;
    std::int32_t m_previousClock = 0;
    std::int32_t m_divisions = 1;
    std::int32_t m_lastDuration = 0;
    std::int32_t m_lastVoice = 0;
    std::int32_t m_systemLeftMargin = 0;     // hundredths of an inch
    std::int32_t m_systemRightMargin = 0;
    std::int32_t m_systemDistance = 1200;    // page units
    std::int32_t m_topSystemDistance = 2400;
    float m_millimeters = 6.35f;
    std::int32_t m_tenths = 40;
    std::int32_t m_staffDistance = 800;
    std::int32_t m_pageWidth = 10200;
    std::int32_t m_pageHeight = 13200;
    std::int32_t m_leftMargin = 600;
    std::int32_t m_rightMargin = 600;
    std::int32_t m_topMargin = 600;
    std::int32_t m_bottomMargin = 600;
    bool m_implicitSeen = false;
    juce::String m_lastDirectionKind;
    CScore* m_pScore = nullptr;
    juce::String m_workTitle, m_workNumber, m_composer, m_lyricist, m_rights, m_movementNumber, m_movementTitle;
    std::int32_t m_currentPart = -1;         // index into m_parts; -1 none
    std::vector<TXmlPart> m_parts;           // MAX_PARTS records
    std::array<TXmlGroup, MAX_GROUPS> m_groups {};
    juce::StringArray m_skippedPartIds;      // ids of the "score-part"s past the table's room
    TFontInfo m_wordFont {}, m_lyricFont {}, m_tempoFont {};
    // A reader below the measure ran out of memory: the import goes on and
    // answers 2 at its end.
    bool m_memoryFailed = false;
    // The rests of the measure being read that carry no display step, by
    // staff, voice and clock: their place waits for every voice of the measure.
    struct TUnplacedRest
    {
        std::int32_t staff = 0;
        std::int32_t voice = 0;
        std::int32_t clock = 0;
    };
    std::vector<TUnplacedRest> m_unplacedRests;

    // The insertion position: track (the part), measure, clock, slot,
    // voice, staff. Objects are looked up from the indexes when needed.
    struct TInsertion
    {
        std::int32_t track = 0;
        std::int32_t measure = 0;
        double clock = 0.0;
        std::int32_t slot = 0;
        std::int32_t voice = 0;
        std::int32_t staff = 0;
    };
    TInsertion m_insert;

private:
    // The part record being read.
    TXmlPart& Part();
    // The start clock of a direction: clock less the grace offset plus its offset.
    int DirectionClock (const TXmlDirection& direction) const;
    // Sets the insertion position to a measure (-1: the current one) and
    // clock; the measure's bar and the part's track-bar there, or false.
    bool PlaceAt (int measure, int clock, int staff, CBar*& bar, CTrkBar*& trkBar);
    // A slot from a "default-x" in tenths (edge: the system's first measure
    // starts 60 tenths further left); false when the measure has no width
    // and the item has no other way to place it.
    bool SlotFromDefaultX (int x, bool edge, bool byPageUnits, CBar& bar, CTrkBar& trkBar, int& slot);
    // The spanners that end on the note just made; false when a tie or
    // glissando could not be made.
    bool CompleteSpanners (const TXmlNote& note);
    // The beams left open and the slurs completed in the measure.
    bool FinishMeasureSpanners();
    // The staff position of a step and octave under the clef in effect at a
    // slot of a staff; the clef's code too.
    int StaffPosition (CTrkBar& trkBar, int slot, int staff, int step, int octave, int* clef = nullptr);
    // A segno or coda into the current measure.
    int AddTextJumper (const juce::XmlElement& element, int kind);
    // The ending that the part's ending start began, closed at this measure.
    void AddEnding (const juce::XmlElement& element, CBar& bar);
    // The current part's track, its track-bar in a measure; null outside the score.
    CTrack* Track();
    CTrkBar* TrkBar (int measure);
    // The track's staves: 1 for drum and tablature tracks, else type + 1.
    int StaffCount();
    // Reports progress; true when cancelled.
    bool Progress (const juce::String& text, double fraction);
    // The title page's blocks from the identification.
    void FillTitlePage();
    // Systems: kept from "print" elements or broken automatically.
    void FormatSystems();
    // Notes whose beam flag names no beam lose it.
    void ClearLostBeamFlags();
    // The end-of-measure rests of empty staves, rest filling and stems.
    void FinishMeasureRests (CTrkBar& trkBar);
    // The measure's rests read without a display step, placed among the
    // voices of their staff as entered rests are; the list emptied.
    void PlaceUnplacedRests (CTrkBar& trkBar);
    // A new system (and page) asked for by "print" in the first part.
    int StartPrintedSystem (bool newPage, bool newSystem);
    // "print"'s "system-layout" and "staff-layout" children.
    void ReadPrintLayout (const juce::XmlElement& element);
    // The opening clef of a part (staff 0 applies to the track).
    void ApplyOpeningClef (int staff, int signIndex, int clef);
    // "transpose" in the first measure.
    void ReadTranspose (const juce::XmlElement& element);
    // "staves" 1-3.
    void ReadStaves (const juce::XmlElement& element);
    // One child of "note" (not "notations").
    void ReadNoteChild (TXmlNote& note, const juce::XmlElement& child, const juce::XmlElement& element);
    // The children of "notations".
    void ReadNotations (TXmlNote& note, const juce::XmlElement& element);
    // A rest item of the note; false when it could not be made.
    bool AddRest (TXmlNote& note, int clef);
    // A note item, or a head added to the chord's note; the note or null.
    CBarItem* AddNoteHead (TXmlNote& note, int clef);
    // A main note moved behind the grace notes of its voice at its clock; where it lies.
    CBarItem* MoveBehindGraceNotes (CTrkBar& trkBar, CBarItem* note, int voice);
    // The marks of a one-headed note.
    void AddNoteMarks (CBarItem* note, const TXmlNote& xml);
};
