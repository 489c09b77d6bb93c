#pragma once

// The stem and ties of a raw note (or note): where the stem points (by the
// track's voice setting, the other voices of the track-bar and the heads'
// distances from the middle line), the head at its base, its length, and
// the side each tie from a head bows to. It reads the drawing chain
// (gCurTrack, gCurTrkBar, gCurStaff). CRawNote forwards its stem and tie
// members here, so callers go on asking the note. Positions in half
// spaces, lengths in quarter spaces.
//
// Works on the note it is given for as long as it lives; make one where it
// is needed: CNoteStem (note).GetStemLength (false).

struct CRawNote;

class CNoteStem
{
public:
    explicit CNoteStem (CRawNote& note) noexcept : m_note (note) {}

    // See CRawNote::SetStemDir.
    void SetStemDir (int mode, bool refindTies);
    // See CRawNote::GetBasePos.
    int GetBasePos() const;
    // See CRawNote::GetStemLength.
    int GetStemLength (bool storedOnly) const;
    // See CRawNote::GetTieDir.
    bool GetTieDir (int position, int voiceStemDir) const;

private:
    // Flags what hangs on a pitched note for re-layout; nothing on a raw note.
    void FlagAttachedItemsOfNote();

    CRawNote& m_note;
};
