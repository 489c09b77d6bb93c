#pragma once

#include "interchange/CMusicXmlSpanEnds.h"
#include "model/items/ItemTypes.h"
#include "music/TMeter.h"
#include "notation/CTrkBarKeys.h"
#include "notation/CTrkBarVoices.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CScore;
struct CBar;
struct CTrack;
struct CTrkBar;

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
    bool placed = false;                // the direction names its side ("placement")
    std::int32_t staff = 0;             // zero-based
    std::int32_t soundTempo = 0;        // "sound" "tempo" in hundredths of quarters per minute; 0 none
    std::int32_t offset = 0;            // clocks
    std::int32_t playbackOffset = 0;    // -offset when the offset does not sound, else 0
    bool offsetSounds = false;          // the offset says sound="yes"
    // The words beside a metronome mark of the same direction, which become
    // that mark's tempo text (empty when there are none), and their font.
    juce::String tempoWords;
    TFontInfo tempoWordsFont {};
    // The "number" of the dashes that run on from the direction's words
    // (its own dashes, or those of the direction right after it); 0 none.
    std::int32_t dashesNumber = 0;
    bool hasWords = false;              // the direction holds words
};

// Words that an offset moves to a clock of their measure: the part's
// track, the measure, the staff, the clock and the text as stored.
struct TOffsetWords
{
    std::int32_t track = 0;
    std::int32_t measure = 0;
    std::int32_t staff = 0;
    std::int32_t clock = 0;
    juce::String text;
};

// A segno or coda sign that a direction writes after the measure's start
// (after notes, or moved by an offset): the part's track, the measure, the
// clock it stands at and the sign's kind (CJumper::SEGNO or CODA). Signs
// are measure items anchored at the measure's start; each is moved to its
// clock once the layout is through.
struct TOffsetSign
{
    std::int32_t track = 0;
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t kind = 0;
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
    std::int32_t tempo = 0;             // hundredths of quarter notes per minute
    TFontInfo font {};
    juce::String text;
    TFontInfo textFont {};              // the font of text on a tempo mark
    std::int32_t signSize = 0;          // points of the music font's signs in a text; 0 as the text
    std::int32_t enclosure = -1;        // the frame around a text (TEnclosure's type); -1 none
};

// A line of a direction from its start to its stop (a hairpin, a pedal):
// the measure, clock and playback offset (clocks) of both ends, the staff
// and the start's place.
struct TXmlSpan
{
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

// One place of a direction's mark (a dynamic, a pedal sign): measure,
// clock, playback offset (clocks), staff, voice and its x and y.
struct TXmlPlace
{
    std::int32_t measure = 0;
    std::int32_t clock = 0;
    std::int32_t playbackOffset = 0;
    std::int32_t staff = 0;
    std::int32_t voice = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A hairpin, open in the part's wedge list until its stop. Its x is the
// start's "default-x" in tenths; its y the words' in tenths, a wedge's the
// file's offset (the row places the item).
struct TXmlWedge : TXmlSpan
{
    bool above = false;                 // the direction's placement
    std::int32_t relativeX = 0;
    std::int32_t endX = 0;
    std::int32_t kind = 0;              // 0 crescendo, 1 diminuendo
    std::int32_t number = 0;            // "number" - 1
    juce::String text;                  // words of a hairpin made from words
    std::uint8_t textStyle = 0;         // their font's style bits (1 bold, 2 italic)
};

// Words that dashes carry on to a later point ("rit. - - -"), or dashes of
// no words (an empty text), open in the part's list until the dashes stop:
// the words as a text request (its measure and clock the start), the
// dashes' "number" - 1, and the stop's measure and clock.
struct TXmlDashedWords
{
    TXmlText words;
    std::int32_t number = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
};

// A bracket of a direction from its start to its stop: the start's place,
// its number, the hooks of both ends (CExpression's CAP_UP, CAP_DOWN,
// CAP_BOTH; 0 none) and its line (CExpression's LINE_SOLID ...).
struct TXmlBracket
{
    TXmlText start;
    std::int32_t number = 0;
    std::int32_t startHook = 0;
    std::int32_t endHook = 0;
    std::int32_t lineType = 0;
    std::int32_t endMeasure = 0;
    std::int32_t endClock = 0;
};

// A dynamic mark request. Its x is the file's default-x x 10 (the clock
// places the item), its y the file's offset (the row places the item).
struct TXmlDynamic : TXmlPlace
{
    bool above = false;
    std::int32_t relativeX = 0;
    std::int32_t value = 0;             // 0: the default of the mark
    juce::String dynamic;               // "p", "mf", "sfz" ...
};

// The part's open pedal.
struct TXmlPedal : TXmlSpan
{
    bool open = false;
    bool sign = false;                  // a line that begins with the pedal sign
    // A start ended the pedal before it at this same place: a stop that
    // follows here belongs to that one, and is done.
    bool endedBefore = false;
};

// One pedal sign to place.
struct TXmlPedalSymbol : TXmlPlace
{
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
    std::int32_t defaultY = 0;          // tenths above the staff's top line (negative below)
    bool hasDefaultY = false;           // the lyric gives its height (not absent, not 0)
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
    std::int32_t startNote = 0;         // the serial of the note that opened it
    bool grace = false;                 // it starts on a grace note
    bool leaving = false;               // it leaves its note to the right, with no note at its end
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
    bool placed = false;                // the file gave the side (placement or orientation)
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
    std::int32_t slide = 0;             // 1 for a slide: the program's slide line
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
    // Slots of the start and end, taken before the tuplets of a nested
    // group are built (their clocks move meanwhile); -1 until then.
    std::int32_t startSlot = -1;
    std::int32_t endSlot = -1;
    // The numbers the start shows ("tuplet-actual", "tuplet-normal"); 0 when not given.
    std::int32_t shownActual = 0;
    std::int32_t shownNormal = 0;
    std::int32_t startNote = 0;         // serial of the start note
    std::int32_t stopNote = 0;          // serial of the stop note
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
    bool implicit = false;       // a pickup: "implicit", or short and numbered 0 or unnumbered
    std::int32_t timeSymbol = 0; // 0 none, 1 cut, 2 common
    std::int32_t key = 0;        // key code 0-14
    std::int32_t mode = 0;       // 1 major, -1 another mode
    std::int32_t beats = 0;
    std::int32_t beatType = 0;
    std::int32_t width = 0;      // "width" in tenths; 0 when absent
    // The first half of a measure split by a barline: its content's clocks,
    // which its bar's hidden meter was fitted to (0 in other measures).
    std::int32_t fittedClocks = 0;
};

// A lyric line of a part: the "number" and "name" that name it, the how
// many-th lyric of that naming on one note it is, and its verse row.
struct TXmlLyricLine
{
    juce::String number;
    juce::String name;
    std::int32_t occurrence = 0;
    std::int32_t row = 0;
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
    std::array<std::int32_t, 4> octaveShifts {};   // size of the open octave shift of each staff; 0 none
    std::array<std::array<std::int32_t, 2>, 4> octaveStops {};   // measure + 1 and clock of a stop written before notes it still covers; measure 0 none
    std::int32_t midiChannel = 0;                  // 1-based; 0 none
    std::int32_t midiProgram = 0;                  // 1-based; 0 none
    std::array<std::int32_t, 4> clefPerStaff {};   // clef sign index of each staff
    std::array<std::int32_t, 8> verseOffsets {};
    std::vector<TXmlLyricLine> lyricLines;         // the verse rows the part's lyric lines took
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
    std::vector<TXmlWedge> dashedWords;            // "cresc." and its dashes, open until the dashes stop
    std::vector<TXmlDashedWords> dashedLines;      // other words (or none) and their dashes, open until the dashes stop
    std::vector<TXmlBracket> brackets;             // open until their stop
    const juce::XmlElement* dashesOfWords = nullptr;   // a dashes start that the words of the direction before took
    std::vector<TXmlOctave> octaves;
    TXmlPedal pedal {};
    std::int32_t pedalStyle = -1;                  // -1 no pedal open, 0 signs, 2 a line
    // The ending being read: its first measure (-1 once a stop closed it;
    // the part's first stop with no start runs from the first measure) and height.
    std::int32_t endingStart = 0;
    std::int32_t endingHeight = 30;
    // A "senza-misura" time is in force: each measure is as long as its content.
    bool unmetered = false;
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
        std::int32_t kind = 0;        // an arpeggio's arrow: 0 none, 1 down, 2 up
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
    std::uint32_t lyricRows = 0;      // bit per verse row a lyric of the note took
    std::int32_t serial = 0;          // the note's place among the notes read
    double clock = 0.0;
    bool grace = false;
    bool graceSlash = false;        // "grace" with slash="yes": a slashed grace note
    bool chord = false;
    bool cue = false;
    bool glissIn = false;
    bool glissOut = false;
    bool tieIn = false;
    bool tieOut = false;
    std::uint8_t soundTies = 0;       // the "tie" elements read: TIE_START_BIT, TIE_STOP_BIT
    std::uint8_t notatedTies = 0;     // the "tied" notations read, the same bits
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
    std::int32_t headStaff = -1;      // the staff the head stands on when not the note's; -1 the note's
    bool hidden = false;              // "print-object" "no": drawn nowhere, played and kept
    bool typeKnown = false;           // a "type" of the table was read
    bool durationRead = false;        // a "duration" was read
    bool wholeMeasure = false;        // a rest with "measure" "yes"
    // A type beyond the value table (maxima, long, 256th ...) is held as the
    // nearest value of the table times valueTop in the time of valueBottom.
    std::int32_t valueTop = 1;
    std::int32_t valueBottom = 1;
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
    // The readers of the element families, which work on the import's state.
    friend class CMusicXmlHeader;
    friend class CMusicXmlPartList;
    friend class CMusicXmlPages;
    friend class CMusicXmlAttributes;
    friend class CMusicXmlDirections;
    friend class CMusicXmlDirectionItems;
    friend class CMusicXmlBarlines;
    friend class CMusicXmlHarmony;

public:
    static constexpr int MAX_PARTS = 128;
    static constexpr int MAX_GROUPS = 128;
    static constexpr int MAX_PENDING_GRACE = 16;

    CMusicXmlImport();

    // Reads the root into the score: header, part list, parts, layout,
    // title page, systems, beat charts. A result code.
    int ReadScorePartwise (CScore& score, const juce::XmlElement& root, const juce::String& name);
    // ReadScorePartwise of a document the import owns: each part's
    // measures are freed once read, so that the allocator reuses their
    // memory for the parts that follow instead of settling the whole
    // document's worth of freed records at once after the import.
    int ReadDocument (CScore& score, std::unique_ptr<juce::XmlElement> document, const juce::String& name);

    // Page units of tenths: tenths x millimeters / tenths setting / 25.4 x
    // 1200, in single precision in that order, truncated.
    int TenthsToUnits (float tenths) const;
    // The same in hundredths of an inch (x 100).
    int TenthsToHundredths (float tenths) const;
    // Clocks of a "duration" element: its integer x 480 / divisions.
    int DurationToClocks (const juce::XmlElement& duration) const;

    // --- Header: the root's children, each family to its reader
    // (CMusicXmlHeader, CMusicXmlPartList), the parts here.
    int ReadScoreElements (const juce::XmlElement& root);
    // The font attributes of a text element (header, directions, lyrics).
    void ReadFontAttributes (const juce::XmlElement& element, TFontInfo& font) const;
    // A staff or system distance of the layout as a gap in staff page units.
    static int TenthsToGap (const juce::XmlElement& element);
    // Remembers a system distance of the file when it is the closest yet.
    void KeepClosestSystemGap (int gap);
    // The font id of a "font-family" value.
    static int TextFontIdOf (const juce::String& families);

    // --- Measures
    int ReadPart (const juce::XmlElement& element);
    int ReadMeasure (const juce::XmlElement& element);
    // A part's children freed once it is read, when the import owns the
    // document (ReadDocument); the part element itself stays.
    void ReleaseReadPart (juce::XmlElement& part);
    // The measures recalculated for the one the first part has just added
    // at the end: the last few alone, each time but the last measure of the
    // part, which recalculates and relinks the whole score, so that the
    // parts after it read the measures as they were recalculated whole.
    void RecalcAddedMeasure();

    // --- Notes, their ties, slurs, glissandi, slides, tuplets, beams and
    // lyrics: read by helpers that work on this state.
    friend class CMusicXmlNotes;
    friend class CMusicXmlTies;
    friend class CMusicXmlSlurs;
    friend class CMusicXmlTuplets;
    friend class CMusicXmlBeams;
    friend class CMusicXmlLyrics;
    // The clock of the note being read: the measure's clock less the grace
    // offset, never before 0.
    int NoteClock() const;
    // Runs an item builder with the insertion position put back after it,
    // so that the note being read keeps its place; the builder's result.
    template <typename TBuild>
    bool KeepingInsertion (TBuild build)
    {
        const TInsertion saved = m_insert;
        const bool built = build();
        m_insert = saved;
        return built;
    }

    // --- Octave shifts read by CMusicXmlDirections
    // Ends the octave shifts whose stop the reading has passed.
    void EndPassedOctaveShifts();

    // The first bar's tempo before any of the file's: a quarter of 120.
    void SetOpeningTempo();
    // Repeats played when the file gave the score repeats, endings or jumps.
    void PlayWrittenRepeats();
    static constexpr int OPENING_TEMPO = 12000;
    static constexpr int QUARTER_NOTE_VALUE = 3;


    // --- Layout of the imported score
    bool LayoutImportedScore();

    // --- The state of the import (read by the tests as well)
    bool m_autoSlurPlacement = true;
    std::int32_t m_pageIndex = 0;
    std::int32_t m_partIndex = 0;
    std::int32_t m_systemIndex = 0;
    std::int32_t m_measureIndex = 0;
    std::int32_t m_partMeasureCount = 0;  // the measure elements of the part being read
    std::int32_t m_partCount = 0;
    std::int32_t m_groupCount = 0;
    std::int32_t m_clock = 0;
    std::int32_t m_graceOffset = 0;
    std::int32_t m_noteSerial = 0;      // counts the notes read, to tell them apart
    std::int32_t m_previousClock = 0;
    std::int32_t m_divisions = 1;
    std::int32_t m_lastDuration = 0;
    // What the measure's clock dropped of the nominal durations read so far
    // (each truncated to whole clocks), carried on until it adds up to one;
    // and what it was before the last note, for the heads of its chord.
    double m_clockFraction = 0.0;
    double m_lastClockFraction = 0.0;
    std::int32_t m_lastVoice = 0;
    std::int32_t m_systemLeftMargin = 0;     // hundredths of an inch
    std::int32_t m_systemRightMargin = 0;
    std::int32_t m_systemDistance = 1200;    // page units
    std::int32_t m_topSystemDistance = 2400;
    float m_millimeters = 6.35f;
    std::int32_t m_tenths = 40;
    std::int32_t m_staffDistance = 800;
    // The gaps the file's layout gives, in staff page units (a staff space
    // is 100 at the normal staff size; tenths x 10): bottom line to top line
    // between staves and between systems, the top one's from the top margin;
    // -1 where the file says nothing. The defaults', then each system's from
    // its "print" (by system index, and system and track).
    bool m_printedPageBreak = false;    // some "print" of the file starts a new page
    CMusicXmlSpanEnds m_spanEnds;       // line ends kept as clocks until the layout is through
    std::vector<TOffsetWords> m_offsetWords;   // words moved by an offset, placed once the layout is through
    std::vector<TOffsetSign> m_offsetSigns;    // segno and coda signs written after the measure's start
    std::int32_t m_defaultStaffGap = -1;
    std::int32_t m_defaultSystemGap = -1;
    std::int32_t m_defaultTopSystemGap = -1;
    std::vector<std::int32_t> m_printedSystemGaps;
    // The closest the file sets two systems ("system-distance" of the
    // defaults or of any "print"), in staff page units; -1 when it says nothing.
    std::int32_t m_closestSystemGap = -1;
    std::vector<std::vector<std::int32_t>> m_printedStaffGaps;
    std::int32_t m_pageWidth = 10200;
    std::int32_t m_pageHeight = 13200;
    std::int32_t m_leftMargin = 600;
    std::int32_t m_rightMargin = 600;
    std::int32_t m_topMargin = 600;
    std::int32_t m_bottomMargin = 600;
    // The clock at which the measure's content starts: a pickup's content
    // ends at the barline, after the beats it lacks (0 in other measures).
    std::int32_t m_measureStart = 0;
    // The file's meter while the first half of a split measure has a meter
    // of its own; the implicit measure after it takes it back.
    TMeter m_heldMeter {};
    juce::String m_lastDirectionKind;
    CScore* m_pScore = nullptr;
    juce::String m_workTitle, m_workNumber, m_composer, m_lyricist, m_rights, m_movementNumber, m_movementTitle;
    std::int32_t m_currentPart = -1;         // index into m_parts; -1 none
    std::vector<TXmlPart> m_parts;           // MAX_PARTS records
    std::array<TXmlGroup, MAX_GROUPS> m_groups {};
    juce::StringArray m_skippedPartIds;      // ids of the "score-part"s past the table's room
    TFontInfo m_wordFont {}, m_lyricFont {}, m_tempoFont {};
    // The font the file gives its part names (the first part name or its
    // display text with font attributes), and whether one was given; else
    // the family of the file's word font (-1: none).
    TFontInfo m_partNameFont {};
    bool m_partNameFontGiven = false;
    // A harmony has named the chord font's size.
    bool m_chordFontSizeGiven = false;
    int m_wordFontFamily = -1;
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

    // A note of the measure being read whose stem the file gives, by staff,
    // voice, clock and grace (the note item holds no record of it): the
    // stem pass of a staff of several voices keeps it.
    struct TFileStem
    {
        std::int32_t staff = 0;
        std::int32_t voice = 0;
        std::int32_t clock = 0;
        bool grace = false;
        std::int32_t mode = 0;            // 1 up, 2 down
    };
    std::vector<TFileStem> m_fileStems;
    // A slur or tie whose side the file gave, by type, measure, staff,
    // voice and clock of its start: the stem pass of its measure, which
    // turns such items to their voice's side, leaves it on the file's.
    struct TPlacedSide
    {
        TItemType type = TItemType::SLUR_OBJ;
        std::int32_t measure = 0;
        std::int32_t staff = 0;
        std::int32_t voice = 0;
        std::int32_t clock = 0;
        bool above = true;
    };
    std::vector<TPlacedSide> m_placedSides;

    // Each voice's run in the measure being read: the staff it began on, the
    // clock its notes there reach, the other staves it began runs of its own on.
    struct TVoiceRun
    {
        std::int32_t staff = -1;
        std::int32_t end = 0;
        std::uint8_t ownRuns = 0;
    };
    std::array<TVoiceRun, 8> m_voiceRuns {};
    std::int32_t m_lastItemStaff = 0;        // the staff of the last note's item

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

    // Where the last clef walk of each track and clef row stopped (three
    // rows a track), so that each note's clef is walked from the measure
    // before it; forgotten when a clef item is added.
    std::vector<CTrkBarKeys::TClefRun> m_clefRuns;

private:
    // The document being read when the import owns it (ReadDocument), else null.
    std::unique_ptr<juce::XmlElement> m_document;

    // The part record being read.
    TXmlPart& Part();
    // Sets the insertion position to a measure (-1: the current one) and
    // clock; the measure's bar and the part's track-bar there, or false.
    bool PlaceAt (int measure, int clock, int staff, CBar*& bar, CTrkBar*& trkBar);
    // The beams left open and the slurs completed in the measure.
    bool FinishMeasureSpanners();
    // The clef code of the clef sign the part last read for a staff (0-3).
    int StaffSignClef (int staff);
    // The staff position of a step and octave under the clef in effect at a
    // slot of a staff; the clef's code too.
    int StaffPosition (CTrkBar& trkBar, int slot, int staff, int step, int octave, int* clef = nullptr);
    // The clef in effect at a slot of a staff (0-2) of a track-bar, walked
    // on from where the last walk of that track and staff stopped.
    int ClefAt (CTrkBar& trkBar, int slot, int staff);
    // The insertion position at a spanner's start in its voice, and the
    // track-bar there; null when the start lies outside the score.
    CTrkBar* PlaceVoiceAt (int measure, int clock, int staff, int voice);
    // The current part's track, its track-bar in a measure; null outside the score.
    CTrack* Track();
    CTrkBar* TrkBar (int measure);
    // The track's staves: 1 for drum and tablature tracks, else type + 1.
    int StaffCount();
    // Reports progress; true when cancelled.
    bool Progress (const juce::String& text, double fraction);
    // Notes whose beam flag names no beam lose it.
    void ClearLostBeamFlags();
    // The end-of-measure rests of empty staves, rest filling and stems.
    void FinishMeasureRests (CTrkBar& trkBar);
    // The clocks a measure's content lasts, walked as the reader walks it
    // (a note by its type where it has one, else its duration; chords and
    // grace notes take no time; backup and forward).
    int MeasureContentClocks (const juce::XmlElement& measure) const;
    // Whether the measure is a pickup, and where its content starts.
    void PlacePickup (const juce::XmlElement& measure, TXmlMeasure& info);
    // An unmetered measure's bar: a hidden meter as long as its content.
    bool FitUnmeteredMeasure (const juce::XmlElement& measure, TXmlMeasure& info);
    // The first half of a measure split by a barline: a hidden meter as
    // long as its content, the file's meter held for the measure after it.
    bool FitSplitMeasure (const juce::XmlElement& measure, TXmlMeasure& info);
    // The measure after a split measure's first half: the held meter back.
    bool TakeBackHeldMeter();
    // The stem pass of a staff shared by voices: each note's stem as the
    // file gives it, else by its voice (the staff's first voice up, the
    // second down, and on so); the file's tie marks and the sides of the
    // slurs and ties it placed kept.
    void SetStemsKeepingOpenTies (CTrkBar& trkBar, int staff);
    // The stem settings of a staff's voices by their order on it: the
    // first voice up, the second down, a third up, a fourth down.
    static CTrkBarVoices::TVoiceStems VoiceOrderStems (CTrkBar& trkBar, int staff);
    // The measure's rests read without a display step, placed among the
    // voices of their staff as entered rests are; the list emptied.
    void PlaceUnplacedRests (CTrkBar& trkBar);
};
