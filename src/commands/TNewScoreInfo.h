#pragma once

#include "files/BuildNewScore.h"
#include "tasks/edit/KeySigName.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The New Score dialog's choices, kept from one run of the dialog to the
// next (one instance, gNewScoreInfo).
struct TNewScoreInfo
{
    static constexpr int TITLE_BYTES = 64;
    static constexpr int TEXT_BYTES = 128;
    static constexpr int NO_KEY_POSITION = NO_KEY_CHOICE;
    static constexpr int DONE_MARK = 100;

    std::int32_t page = 0;           // 0 create from template, 1 open recent, 2 open existing, 3 import
    std::int32_t meter = 4;          // meter button index 0-10 (4 is 4/4)
    std::uint8_t showTempo = 0;      // the opening tempo mark is shown
    std::uint8_t dotted = 0;         // the tempo mark's note value is dotted
    std::int32_t tempoNote = 2;      // 0 whole, 1 half, 2 quarter, 3 eighth, 4 sixteenth
    std::uint16_t tempo = 9600;      // hundredths of a beat per minute
    std::int32_t keyPos = 0;         // 0 C major, 1-7 flats, 8 "No Key", 9-15 sharps
    std::uint8_t noKey = 0;          // set exactly when keyPos is 8
    std::uint8_t pickup = 0;         // the first measure is a pickup measure
    std::int32_t musicFont = 0;      // 0 Corvane, 1 Corvane Raziro, 2 Bravura
    std::int32_t initialised = 0;    // 0 until the dialog first runs, then 100
    char title[TITLE_BYTES] {};      // UTF-8, NUL-terminated
    char subtitle[TEXT_BYTES] {};    // never written by the dialog
    char composer[TEXT_BYTES] {};
    char copyright[TEXT_BYTES] {};
    std::int32_t recentFilter = 0;   // 0 "All", 1 "Today", 2 "This week", 3 "This month"

    // The score's key code of the key position: 0-7 as they are, 8 ("No
    // Key") C major, 9-15 one less.
    static int KeyCodeOfPosition (int position);

    // The choices as the opener applies them to a template.
    NewScoreChoices ToChoices() const;
};

// Copies a text into a NUL-terminated field, cut on a whole UTF-8
// character so that the field never ends inside one.
void CopyTextField (char* field, int fieldBytes, const juce::String& text);

// The program's one record of the choices, and the dialog's other lasting
// state: the selected template row, the open page's folder, the import
// page's folder, the folder last shown on either page and the folder last
// clicked in a browser's tree.
extern TNewScoreInfo gNewScoreInfo;
extern int gTemplateRow;
extern juce::String gOpenFolder;
extern juce::String gImportFolder;
extern juce::String gLastFolder;
extern juce::String gLastTreeFolder;

// Every value above back to its start.
void ResetNewScoreInfo();
