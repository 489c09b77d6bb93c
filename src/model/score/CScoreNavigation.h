#pragma once

// Making a score the active one and keeping the drawing chain on it: the
// program-wide settings taken from the score, the chain set to a track and
// measure, the measures recomputed with the chain kept, the score's size
// estimate, the play position split into beats, and the cursor's steps
// from note to note (StepCursor, FindNoteStep, HitRawHead) with the
// selection of a measure's first note (SelectAtCursor). The score keeps the
// calls (CScore::Activate, ...); this class does the work and keeps
// nothing of its own.

#include "model/score/CScore.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// A play position as beats: the measure, the beat in it, the clocks past
// that beat, and the clocks from the measure's start.
struct TBeatPosition
{
    std::int32_t measure = 0;
    std::int32_t beat = 0;
    std::int32_t tick = 0;
    std::int32_t clocks = 0;
};

// What activation and saving ask of the symbol panel (the tool panel); the
// program installs the entries at start-up and they answer through the
// panel while it lives. Without them the panel's layout is neither read
// nor stored.
struct TToolPanelLinks
{
    // Whether the tool panel exists.
    bool (*exists)() = nullptr;
    // The panel reads its palette layout from a "ToolPanel" element.
    void (*readLayout) (const juce::XmlElement& element) = nullptr;
    // The panel writes its palette layout into a "ToolPanel" element.
    void (*writeLayout) (juce::XmlElement& element) = nullptr;
    // Copies the panel's stored layout into an element; false without one.
    bool (*getStoredLayout) (juce::XmlElement& element) = nullptr;
};

extern TToolPanelLinks gToolPanelLinks;

// Empties every entry.
void ResetToolPanelLinks();

// What activation asks of the program above the score, installed at
// start-up; without the entries those steps are left out.
struct TActivationLinks
{
    // The score's chord settings become the program-wide copies that the
    // chord symbols read.
    void (*copyChordSettings) (const CScore& score) = nullptr;
    // The chord panel's suffix settings and, unless a new score is being
    // built, the score, parts, engraver and text panels refreshed.
    void (*refreshPanels)() = nullptr;
    // The cursor shown again where the activated score has it.
    void (*moveCursor) (CScore& score) = nullptr;
};

extern TActivationLinks gActivationLinks;

// Empties every entry.
void ResetActivationLinks();

class CScoreNavigation
{
public:
    explicit CScoreNavigation (CScore& score) : m_score (score) {}

    void Activate();
    void LinkChainAt (int track, int measure);
    void RecalcBarsKeepChain();
    std::int64_t GetMemorySize();
    void SplitBeats (TBeatPosition& position);
    CBarItem* StepCursor (int direction, bool atCursor, bool select);
    void SelectAtCursor (int track, int measure);
    CScore::TNoteStep FindNoteStep (bool forward, bool vertical);
    void HitRawHead (bool forward, bool vertical, int option);
    void SaveToolPanel();

private:
    // FindNoteStep's step in time without a current note or rest.
    CScore::TNoteStep FindNoteStepFromCursor (bool forward);

    CScore& m_score;
};
