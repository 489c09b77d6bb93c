#include "render/ChordSpellings.h"

namespace
{
    constexpr const char* STEP_LETTERS = "CDEFGAB";

    // The black keys as bits of their pitch classes.
    constexpr int BLACK_KEYS = 0x54A;

    // Whether a character continues a root's accidentals.
    bool IsAccidentalChar (juce::juce_wchar c) { return c == 'b' || c == '#' || c == 'x'; }

    // A root or bass spelling in another column of its row; unknown texts stay.
    juce::String RespellPart (const juce::String& part, int column)
    {
        int row = 0;
        int found = 0;
        if (column < 0 || column >= NUM_CHORD_SPELLING_COLUMNS || ! FindChordSpelling (part, row, found))
            return part;
        return gChordSpellings[row][column];
    }
}

const char* const gChordSpellings[12][NUM_CHORD_SPELLING_COLUMNS] = {
    { "C", "B#", "Dbb" }, { "C#", "Db", "C#" }, { "D", "Cx", "Ebb" }, { "D#", "Eb", "D#" },
    { "E", "Fb", "Dx" },  { "F", "E#", "Gbb" }, { "F#", "Gb", "F#" }, { "G", "Fx", "Abb" },
    { "G#", "Ab", "G#" }, { "A", "Gx", "Bbb" }, { "A#", "Bb", "A#" }, { "B", "Cb", "Ax" },
};

// The cell, when both indexes name one.
juce::String GetRootSpelling (int pitchClass, int column)
{
    if (pitchClass < 0 || pitchClass > 11 || column < 0 || column >= NUM_CHORD_SPELLING_COLUMNS)
        return {};
    return gChordSpellings[pitchClass][column];
}

// Row by row; a black key's column 2 repeats column 0, so column 0 is found.
bool FindChordSpelling (const juce::String& text, int& pitchClass, int& column)
{
    for (int row = 0; row < 12; ++row)
        for (int c = 0; c < NUM_CHORD_SPELLING_COLUMNS; ++c)
            if (text == gChordSpellings[row][c])
            {
                pitchClass = row;
                column = c;
                return true;
            }
    return false;
}

// Black keys have two spellings, white keys three.
int NextSpellingColumn (int pitchClass, int column)
{
    const bool black = pitchClass >= 0 && pitchClass < 12 && ((BLACK_KEYS >> pitchClass) & 1) != 0;
    const int count = black ? 2 : 3;
    return column >= 0 && column < count - 1 ? column + 1 : 0;
}

// One pass splits root, suffix and bass; each end is respelled apart.
void RespellChordText (juce::String& text, int rootColumn, int bassColumn)
{
    juce::String root;
    juce::String suffix;
    juce::String bass;
    int i = 0;
    const int n = text.length();
    if (n > 0)
    {
        root << juce::String::charToString (text[0]);
        i = 1;
        while (i < n && IsAccidentalChar (text[i]))
            root << juce::String::charToString (text[i++]);
    }
    while (i < n && text[i] != '/')
        suffix << juce::String::charToString (text[i++]);
    for (; i < n; ++i)
        if (text[i] != '/')
            bass << juce::String::charToString (text[i]);

    text = RespellPart (root, rootColumn) + suffix;
    if (bass.isNotEmpty())
        text << "/" << RespellPart (bass, bassColumn);
}

// German B is the English B flat, German H the English B.
void ApplyGermanNoteNames (juce::String& text)
{
    if (! text.startsWithChar ('B'))
        return;
    if (text.length() > 1 && text[1] == 'b')
        text = "B" + text.substring (2);
    else
        text = "H" + text.substring (1);
}

// The letter's place in "CDEFGAB" and the accidental characters after it.
void SpellingToStep (int pitchClass, int column, int& step, int& alteration)
{
    const juce::String spelling = GetRootSpelling (pitchClass, column);
    step = 0;
    alteration = 0;
    if (spelling.isEmpty())
        return;
    step = juce::String (STEP_LETTERS).indexOfChar (spelling[0]);
    if (step < 0)
        step = 0;
    const juce::juce_wchar second = spelling.length() > 1 ? spelling[1] : 0;
    if (second == 'b')
        alteration = spelling.length() > 2 && spelling[2] == 'b' ? -2 : -1;
    else if (second == '#')
        alteration = 1;
    else if (second == 'x')
        alteration = 2;
}

// Single alterations keep the letter; double ones move to the neighbour
// letter with the accidental that keeps the pitch.
void StepToSpelling (int step, int alteration, int& pitchClass, int& column)
{
    const int s = ((step % 7) + 7) % 7;
    juce::String text;
    if (alteration == 2)
    {
        const int next = (s + 1) % 7;
        text = juce::String::charToString (STEP_LETTERS[next]);
        if (s == 2 || s == 6)   // E and B: a semitone to the next letter
            text << "#";
    }
    else if (alteration == -2)
    {
        const int below = (s + 6) % 7;
        text = juce::String::charToString (STEP_LETTERS[below]);
        if (s == 3 || s == 0)   // F and C: a semitone to the letter below
            text << "b";
    }
    else
    {
        text = juce::String::charToString (STEP_LETTERS[s]);
        if (alteration == 1)
            text << "#";
        else if (alteration == -1)
            text << "b";
    }
    if (! FindChordSpelling (text, pitchClass, column))
    {
        pitchClass = 0;
        column = 0;
    }
}

// The codes of the key operations.
int AlterationToAccidental (int alteration)
{
    switch (alteration)
    {
        case -2: return 5;
        case -1: return 2;
        case 1: return 1;
        case 2: return 4;
        default: return 3;
    }
}

// Unknown codes, and the natural, are no alteration.
int AccidentalToAlteration (int accidental)
{
    switch (accidental)
    {
        case 5: return -2;
        case 2: return -1;
        case 1: return 1;
        case 4: return 2;
        default: return 0;
    }
}
