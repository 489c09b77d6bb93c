#pragma once

#include <juce_core/juce_core.h>

// What the new-score dialog chose for a score made from a template.
struct NewScoreChoices
{
    bool keepTemplate = false;      // apply none of the choices below
    juce::String title;             // each text becomes line 1 of its block
    juce::String instructions;
    juce::String composer;
    juce::String copyright;
    int tempoBpm = 120;             // beats per minute
    int tempoBeatUnit = 3;          // note value index of the beat (3 quarter)
    int tempoDisplay = 0;           // the mark's display bits (CTempo SHOW_TEXT, SHOW_METRO, HAS_DOT,
                                    // HAS_PAREN); 0 keeps a new mark's (the metronome part shown)
    bool hideTempo = false;         // the opening tempo mark is hidden
    int meterKind = 4;              // TMeter kind (4 = 4/4)
    bool pickup = false;
    int keyIndex = 0;               // dialog order: 0 keep, 1-7 flats, 8 C, 9-15 sharps
    int keyOption = 0;
    int fontSet = 0;                // music-font set 0-2
};

// The key code of a dialog key index (0 C, 1-7 flats, 8-14 sharps): 8 gives
// 0, indexes above 8 one less, indexes below 8 themselves.
int NewScoreKeyCode (int keyIndex);

struct CTempo;

// The tempo mark of the choices: the chosen beats per minute (kept to
// 10-300) of the beat unit, dotted with HAS_DOT among the display bits.
CTempo NewScoreTempo (const NewScoreChoices& choices);

// Applies the choices to gScore: the opening tempo and key items of the
// first measure are dropped; unless the template is kept the four title
// texts go into line 1 of their blocks (their fonts into the active font
// set), a chosen music-font set becomes the score's, the first measure
// opens with the chosen tempo, every measure takes the chosen meter, every
// track opens with the chosen key (unless the key index is 0) and the bars
// are recomputed.
// The score is relinked. Always true.
bool BuildNewScore (const NewScoreChoices& choices);
