#pragma once

// The last steps of reading an older binary score file into a score: the
// stored font ids mapped to this machine's fonts, the track voices pointed
// at the outputs this machine has, and the repairs that bring such a score
// to the current model. The score keeps the calls (RemapBinaryFonts,
// RebindBinaryDevices, FinishBinaryRead); this class does the work and keeps
// nothing of its own.

#include "render/TFontStorage.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <span>

class CScore;
struct TTextBlock;

// This machine's MIDI output port of a stored device name; -1 when none.
using TFindMidiOutput = std::function<int (const juce::String&)>;

class CScoreBinaryFinish
{
public:
    explicit CScoreBinaryFinish (CScore& score) : m_score (score) {}

    // Every stored font through the file's font table: each element's and
    // item's own fonts, the title blocks (sizes × 0.7), headers and footers
    // (× 0.7 before 5.0), the page items and the font sets (set 0 only
    // before 5.19; eight slots, × 0.7 before 5.0, the guitar font 2 more).
    void RemapFonts (std::span<const TFontStorage> fontTable);

    // Tracks on a stored output this machine lacks play through port 0 and
    // lose their bank selects; without a device list every track plays
    // through port 0.
    void RebindDevices (const TFindMidiOutput& findOutput);

    // Measure lengths and old tempos, the layout values, the lyric
    // extensions, the device binding (not while previewing) and the score's
    // version and scales.
    void Finish (const TFindMidiOutput& findOutput);

private:
    // Each of the block's fonts mapped, its size × 0.7 rounded.
    static void RemapTitleBlock (TTextBlock& block, std::span<const TFontStorage> fontTable);
    // The track's voices on the port; those of a lost output also lose their
    // bank bytes, their drum setup (channel 10) and their bank selects.
    void PointTrackAt (int track, int port, bool lost);
    // Lyrics whose extension flag is set and whose text is empty lengthen
    // the syllable before them and are deleted.
    void JoinLyricExtensions();

    CScore& m_score;
};
