#pragma once

// Chord names set in pieces: a chord text such as "Bb7(b9)" or "F#m7/C#"
// becomes a run of placed glyphs, each part in its own size and raise, the
// accidentals and the diminished, half-diminished and major-seventh signs
// in music-font glyphs. Sizes are points of the artist, positions its page
// units from the run's left end and baseline. Everything draws through
// gArtist on the message thread.

#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class CScore;

// One placed glyph of a run. The record whose code is 0 ends the run and
// carries the run's whole width in x.
struct TChordGlyph
{
    TFontInfo font;               // the font and its size, points
    std::int32_t x = 0;           // from the run's left end
    std::int32_t y = 0;           // from the baseline, negative up
    std::int32_t spare[2] = {};   // never read
    std::int32_t code = 0;        // character code; 0 ends the run
    std::int32_t fitHeight = 0;   // when not 0 the character is drawn this tall (tall parentheses)
};

// A run holds at most 255 glyphs and its end record.
constexpr int CHORD_RUN_LENGTH = 256;
constexpr int MAX_CHORD_GLYPHS = CHORD_RUN_LENGTH - 1;

// The roles of the score's chord settings a part of a name is set in.
enum class TChordRole
{
    major,
    minor,
    major7,
    sus,
    aug,
    alterations,
};
constexpr int NUM_CHORD_ROLES = 6;

// The music glyphs of chord names.
constexpr std::uint16_t CHORD_FLAT_GLYPH = 0xE260;
constexpr std::uint16_t CHORD_NATURAL_GLYPH = 0xE261;
constexpr std::uint16_t CHORD_SHARP_GLYPH = 0xE262;
constexpr std::uint16_t CHORD_DIMINISHED_GLYPH = 0xE870;
constexpr std::uint16_t CHORD_HALF_DIMINISHED_GLYPH = 0xE871;
constexpr std::uint16_t CHORD_MAJOR_SEVENTH_GLYPH = 0xE873;
// The half-diminished marker of typed names ("Ø").
constexpr juce::juce_wchar CHORD_HALF_DIMINISHED_MARK = 0x00D8;

// The score's chord settings that names and frames are set with. A score
// present refreshes the program-wide copy; without one the copy's switches
// hold and every role is 90 % on the baseline.
struct TChordSettings
{
    int roleScale[NUM_CHORD_ROLES] = { 90, 90, 90, 90, 90, 90 };   // percent of the base size
    int roleBaseline[NUM_CHORD_ROLES] = {};                          // not 0: raised to the letters' top
    bool stackAlterations = false;     // the alterations role's spelling
    bool parenAlterations = false;     // "Parentheses": alterations, modifiers, major7th
    bool parenModifiers = false;
    bool parenMajor7 = false;
    bool omitMaj7 = false;
    bool grooveSymbols = false;
    bool jazz = false;                 // the jazz font set (font set 1) is active
    bool showFrames = false;
    bool bassBelow = false;
    bool largeChords = false;
    bool solidBarre = false;
    bool nashville = false;
    int belowStyle = 0;                // 0 under a rule, 1 diagonal slash, 2 slash under the root
};

extern TChordSettings gChordSettings;

// The settings of a score (null: the copy's switches with the plain roles).
const TChordSettings& GetChordSettings (const CScore* score);

// Back to the settings of no score.
void ResetChordSettings();

// Fills a run (CHORD_RUN_LENGTH records) from a chord text at a base size
// in the artist's current text font and answers the run's width. The
// lengths of the root and bass parts (as ParseChordName gives them) tell
// where the suffix begins and how far the bass reaches; no root makes the
// whole text a bass.
int LayoutChordText (float baseSize, const juce::String& text, TChordGlyph* run, const juce::String& rootPart,
                     const juce::String& bassPart, const CScore* score);

// Draws a run with its left end and baseline at a point.
void DrawChordGlyphs (float x, float y, const TChordGlyph* run);

// Draws a short chord text character by character at once, without a run.
// Answers the x reached.
float DrawChordTextDirect (float x, float y, float size, const juce::String& text, const CScore* score);

// Root and suffix with the bass: side by side after a "/" (stacked false)
// or the bass under a rule (stacked true), centred on x. Answers the width drawn.
int DrawChordTextPair (float xCentre, float y, float gap, float size, const juce::String& root,
                       const juce::String& suffix, const juce::String& bass, bool stacked, const CScore* score);

// A quick width in the current font: brackets and letters whole, "b", "#"
// and other non-letters two thirds, "o" and "^" a half.
int EstimateChordTextWidth (const juce::String& text);
