#pragma once

// The repairs after one source staff of a paste was laid into a target
// staff, run by the paste in this order on the items carrying the pasted
// mark: the clefs (AdjustClefs), the staff made whole again (RepairStaff:
// tie and spanner ends, notes split at barlines, stems, tie bits,
// accidentals, rests, beams), a merge into the target's chords
// (MergeIntoChords, with the ties made again) and the strings of a
// tablature staff (AssignTabStrings). CPasteTask keeps the calls and the
// state the repairs read (its target, the clefs of the walk, the
// transposition difference); this class does the work and keeps nothing of
// its own.

class CPasteTask;
struct CTrkBar;
struct CBarItem;

class CPasteRepair
{
public:
    explicit CPasteRepair (CPasteTask& task) : m_task (task) {}

    // See CPasteTask::AdjustClefs.
    void AdjustClefs (int track, int staff);
    // See CPasteTask::RepairStaff.
    void RepairStaff (int track, int staff);
    // See CPasteTask::MergeIntoChords.
    void MergeIntoChords (int track, int staff);
    // See CPasteTask::AssignTabStrings.
    void AssignTabStrings (int track, int staff);

private:
    // A pasted tie's end on the first note after it that holds its head.
    void AttachTieEnd (CTrkBar& trkBar, CBarItem& tie);
    // A spanner's end on the nearest head at its end slot.
    void SnapSpannerEnd (CTrkBar& trkBar, CBarItem& item);
    // Each head part keeps its tie bits only where a tie starts or ends.
    static void KeepRealTieBits (CTrkBar& trkBar, CBarItem& note);
    // The tie task over the pasted tracks and bars, never filed.
    void RetieRange();

    CPasteTask& m_task;
};
