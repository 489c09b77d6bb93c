/*
 * Sets chord options on a score and a note-name preference, takes one style from both, and checks
 * the suffix texts it gives as the chord parts change.
 */
#include "app/ProgramGlobals.h"
#include "model/score/CScore.h"
#include "model/score/ChordNameStyle.h"
#include "prefs/TPrefs.h"
#include "render/ChordNames.h"

#include <gtest/gtest.h>

// A score's chord settings and the note-name preference shape its chord texts.
TEST (ChordNameStyle, ScoreSettingsGiveTheStyle)
{
    ResetProgramGlobals();
    CScore score;
    score.m_settings.chordSpelling[0] = 6;
    score.m_settings.chordSpelling[4] = 1;
    score.m_settings.halfDim = true;
    score.m_settings.replaceOmit = true;
    gPrefs.m_noteNameType = 1;
    const TChordNameStyle style = GetChordNameStyle (score);
    TChordNameParts parts;
    // Under note-name type 1, root 10 is written B and bass 11 H, the German names for B flat and
    // B natural.
    parts.root = 10;
    parts.bass = 11;
    EXPECT_EQ (GetChordSuffixText (parts, style), "B^/H");
    parts.mask = HALF_DIMINISHED_MASK;
    EXPECT_EQ (GetChordSuffixText (parts, style), juce::String::fromUTF8 ("B\xc3\x98/H"));
    // The parts are reused, so the mask is cleared to let type 10 alone shape the last text.
    parts.mask = 0;
    parts.type = 10;
    EXPECT_EQ (GetChordSuffixText (parts, style), "Bno3/H");
    ResetProgramGlobals();
}
