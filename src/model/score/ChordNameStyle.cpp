/*
 * Builds a chord-name style by value from one score's settings, except the note-name type, which
 * comes from the global preferences.
 */
#include "model/score/ChordNameStyle.h"

#include "model/score/CScore.h"
#include "prefs/TPrefs.h"

// The score's chord settings as the chord-name texts take them.
TChordNameStyle GetChordNameStyle (const CScore& score)
{
    const CScore::TSettings& settings = score.m_settings;
    TChordNameStyle style;
    // The cast keeps the low eight bits: a spelling of 256 would become 0.
    for (int k = 0; k < 5; ++k)
        style.spellings[k] = static_cast<std::uint8_t> (settings.chordSpelling[k]);
    style.halfDim = settings.halfDim;
    style.susAsSus = settings.omitSus4;
    style.omitAsNo = settings.replaceOmit;
    style.noteNameType = gPrefs.m_noteNameType;
    return style;
}
