#pragma once

class CScore;

// The repairs that make a score read from the native file consistent:
// relinking, measure lengths and timing, older item records brought up to
// the current layout, empty systems removed and page counts trimmed.
namespace ScoreRepairs
{
    // Files before this version stored note-mark kinds 22, 23 and 49 under
    // other codes.
    constexpr int MARK_KIND_VERSION = 1297;   // 5.17
    // Files before this version muted notes that carry the note flag of
    // byte 29, bit 1; such notes are unmuted.
    constexpr int NOTE_MUTE_VERSION = 1344;   // 5.64
    // Files before this version kept slur offsets against other reference
    // points (CSlur::UpgradeOffsets).
    constexpr int SLUR_OFFSET_VERSION = 1296;  // 5.16
    // Files before this version stored a voice number where slurs,
    // dynamics and expressions keep their playback channel
    // (CBarItem::ConvertVoiceToChannel).
    constexpr int VOICE_CHANNEL_VERSION = 1360; // 5.80

    // The pass at the end of reading the root: relinks the score, recounts
    // the measures, walks every track-bar below the root's counts (old voice
    // numbers made channels, old muted notes unmuted, marks flagged removed
    // dropped, old mark kinds converted, key signatures of atonal tracks
    // marked, hit points moved into the score's list, tempo expressions and
    // those extracted on all tracks moved to their measure's bar-level items,
    // deleted items purged), recomputes bars and timing, puts the lyric
    // syllables under the notes their texts overlap (not for a preview) and
    // makes sure one track draws bar numbers.
    void RepairItems (CScore& score, int numTracks, int numBars);

    // The program's engraving (gEngraver) becomes the score's just read,
    // except while a template preview is read: the preview must not change
    // the engraving of the score that is open.
    void AdoptEngraving (const CScore& score);

    // The last step of opening a file: relinks, removes systems without
    // measures (re-flowing when any went), trims page counts to the systems
    // that exist and recomputes the systems' spacing.
    void FixUpAfterLoad (CScore& score);
}
