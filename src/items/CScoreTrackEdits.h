#pragma once

// The score's track edits that rewrite the items of a track: showing it at
// written or concert pitch, taking a staff out of a multi-staff track, an
// ottava from a start to an end, and a track's instrument defaults applied
// to its dynamics, hairpins and note marks. CScore keeps the calls and
// reaches them through gDocumentEditLinks, which InstallLinks fills.

#include <functional>

class CScore;
class CScoreTask;
struct CBarItem;
struct CTrack;
struct CTrkBar;

class CScoreTrackEdits
{
public:
    explicit CScoreTrackEdits (CScore& score) : m_score (score) {}

    // Installs the entries of gDocumentEditLinks this class answers.
    static void InstallLinks();

    void SetTrackNotation (int track, bool transposed);
    void RemoveStaffItems (int track, int staff);
    CBarItem* AddOttava (int startBar, int startSlot, int endBar, int endSlot, int track, int value, int kind,
                         int flags, int staff);
    bool ChangeInstrument (int track, bool ask, CScoreTask* task);

    // The first enharmonic switch turns a transposed key 13 into 6, the
    // second a key 14 into 5.
    static int ApplyEnharmonicSwitches (const CTrack& track, int key);

private:
    // Every live item of a track's track-bars with its track-bar.
    void ForEachTrackItem (int track, const std::function<void (CTrkBar&, CBarItem*)>& visit);
    // A track-bar's items moved by semitones from one key to another under
    // the clefs in force; key signatures take their transposed keys.
    void TransposeTrkBar (CTrkBar& trkBar, CTrack& track, int steps, int& clef, int& key);

    CScore& m_score;
};

// The question ChangeInstrument asks before it replaces anything: an empty
// title, "Do you wish to replace the current track's" and on the next line
// "articulations and volume controllers with the new defaults?", "Yes" and
// "No". True for Yes; false when no question box is installed.
bool AskReplaceDefaults();
