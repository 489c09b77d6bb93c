#pragma once

// What the items of this folder ask of modules built above them: each
// module installs its entry (InstallProgramLinks); an empty entry skips the
// step.

#include <cstdint>
#include <functional>
#include <vector>

namespace juce { class PopupMenu; }

class CScore;
struct CBarItem;
struct TDragInfo;

struct TItemLinks
{
    // Hands a command id to the command router (a slur's 13072 "Edit
    // Playback", a tuplet's 13073 "Edit Tuplet").
    void (*doCommand) (int commandId) = nullptr;
    // The drag task's reading of its pointer for one step: the score's
    // measure under it, the slot there and the pointer's distance from
    // that slot's x in offset units; false when it lies over no measure.
    // An ottava's end follows it.
    bool (*barUnderPointer) (const TDragInfo& step, int& bar, int& slot, int& offset) = nullptr;
    // Starts the page view's in-place editor on a text ("Edit Text").
    std::function<void (CBarItem& text)> editText;
    // Keeps a move made in a part score as a part alteration of its main
    // score: the alteration of the item's type code, index (expressions
    // their top-staff flag, texts their inConductor flag, tempo marks
    // isReal) and key (ItemAlterationKey) is found or made and given the
    // values (CScore::StorePartAlteration, installed by InstallItemLinks).
    std::function<void (CScore& partScore, int typeCode, int index, std::uint64_t key, const std::vector<int>& values)>
        storeAlteration;
    // Runs an item's own pop-up menu at a screen point (x, y) and answers
    // the chosen id, 0 when dismissed; empty: the framework's menu. Tests
    // answer it.
    std::function<int (const juce::PopupMenu& menu, int screenX, int screenY)> showMenu;
};

extern TItemLinks gItemLinks;

// The key of an item's part alteration (CScoreParts::MakeKey): the main
// score's index of the current track (found by its unique id, 0xFFFF when
// the main score has no such track), the current measure, the item's voice
// and its alteration id.
std::uint64_t ItemAlterationKey (const CBarItem& item);
// While a part score is shown, hands the values to storeAlteration with
// the item's key; nothing in a main score.
void RecordPartAlteration (const CBarItem& item, int index, const std::vector<int>& values);

// Empties the links and installs the part alterations' store, the track-bar's slur, tuplet and hairpin
// entries (gMarkedItemServices), its ottava entries (gOttavaLinks), note
// entry's tuplet entries (gTupletLinks), the time line's hit-point entries
// (gTimeLineLinks), the playing-technique entry that answers expressions
// (gTechniqueLinks) and the maker of a title page's page texts
// (gScoreFontLinks.addPageText).
void InstallItemLinks();
// Empties every link of this folder.
void ResetItemLinks();
