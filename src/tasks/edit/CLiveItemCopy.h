#pragma once

// The byte copy of a live item that an item edit works on: the edits of
// ottavas, barres, dynamics, hairpins, expressions and glissandi take the
// context's current item, check that it is of their type and that its
// record fits their copy, and keep its bytes. A live edit (a dialog that
// changes the item in the score while it is open) puts the kept bytes back
// on anything but Done. "Repeat Last Command" replays an edit on whatever
// item is current; an item of another type, or one too long for the copy,
// is refused and the task does nothing and files nothing.

#include "model/items/ItemTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

class CScore;
struct CBarItem;
struct CScoreItem;
struct CTrkBar;

class CLiveItemCopy
{
public:
    // The score's current item when it is a live record of one of the
    // score's lists (a stale pointer is never read), of the type, and its
    // record (its own length) is at least minBytes and at most maxBytes;
    // else null.
    static CBarItem* CurrentItem (CScore& score, TItemType type, int minBytes, int maxBytes);
    // The same checks on another pointer (the page view's last hit item).
    static CBarItem* LiveItem (CScore& score, const CScoreItem* item, TItemType type, int minBytes, int maxBytes);

    // Where a live item lies: the track-bar holding it (its track and
    // measure into track and bar; the context's track-bar is looked at
    // first), or null, with bar set to the measure whose bar-level list
    // holds it when it is one of those (-1 when neither).
    static CTrkBar* FindHolder (CScore& score, const CBarItem& item, int& track, int& bar);

    // Keeps the item's bytes (its own record length).
    void Keep (const CBarItem& item);
    // Whether bytes are kept.
    bool IsKept() const { return ! m_bytes.empty(); }
    // The kept bytes written back over the item (whose record length must
    // still be the kept one); false, changing nothing, otherwise.
    bool Restore (CBarItem& item) const;
    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }

    // A live edit: the item's bytes kept, the edit run, and the bytes put
    // back unless it answered Done (true). Answers the edit's answer.
    bool RunLiveEdit (CBarItem& item, const std::function<bool()>& edit);

private:
    std::vector<std::uint8_t> m_bytes;
};
