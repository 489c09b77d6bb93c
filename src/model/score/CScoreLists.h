#pragma once

// The score's document lists that views and items ask for: the picture
// store (each picture under a unique id that picture items refer to), the
// staff-group names by index, the search for the next measure whose
// content does not add up, and the rehearsal marks of the measures, found
// and numbered. The score keeps the calls; this class does the
// work and keeps nothing of its own.

#include <juce_graphics/juce_graphics.h>

class CScore;
struct TGroupName;

// A picture of the score and the id its picture items (type 80) name.
struct TScoreImage
{
    juce::Image picture;
    int uniqueId = 0;
};

struct CBarItem;

class CScoreLists
{
public:
    explicit CScoreLists (CScore& score) : m_score (score) {}

    // Stores a picture under the smallest id from 0 up that no picture has;
    // the id.
    int AddImage (const juce::Image& picture);
    // The picture of an id, or null.
    const TScoreImage* FindImage (int id) const;
    // Whether a live picture item of any track-bar or of the page items
    // names the id.
    bool IsImageUsed (int id);
    // A copy of group name n; an empty record (zero numbers, empty texts)
    // for an index outside the list.
    void GetGroupName (int n, TGroupName& out) const;
    // From the current measure on, the first measure and track whose
    // content does not fill the measure becomes the position (staff 0, the
    // middle of the measure, 512); nothing moves when none is found. True
    // when one was found.
    bool FindNextMisfit();
    // From the current measure on, the first head of a note in the current
    // track whose pitch (folded into 0-127 by octaves) lies above the
    // track's high limit or below its low limit: its measure becomes
    // current and its slot the horizontal position. True when one was found.
    bool FindNextOutOfRange();

    // --- The lists' accessors (see CScore) ---
    void AddPageItem (const CBarItem& item);
    int GetFirstFilledLine();
    bool GetStaffClefAndKey (int staff, int kind, int& clef, int& key);
    CBarItem* FindFirstRehearsalText (int numBars);
    void NumberRehearsalMarks();
    void ResetJumps();
    void RepaintSelectedPageItems();

private:
    CScore& m_score;
};
