#pragma once

// The drawing of one track in one measure (CTrkBar) through gArtist, view
// units of its page: the ossia staves, every item of the track-bar in one
// pass or two (the current voice on top), whole rests in empty rows, the
// selection fill and the current-position marks. It keeps nothing of its own
// besides the list of items that the page draws after all its systems; the
// track-bar's Draw calls it with the track-bar current.

#include <vector>

struct CBar;
struct CBarItem;
struct CTrkBar;

// An item the page draws after every system: texts, expressions and
// graphics that reach into the repainted area, and the item an in-place
// editor is creating. The track-bar is null for bar-level items, the
// measure null for track items.
struct TDeferredItem
{
    CBarItem* m_pItem = nullptr;
    CTrkBar* m_pTrkBar = nullptr;
    CBar* m_pBar = nullptr;
};

extern std::vector<TDeferredItem> gDeferredItems;
// Set while a multi-measure rest whose range is shown is drawn in the
// measure (the measure's own bar number is then left out).
extern bool gMultiRestShowsRange;

// What the track-bar drawing asks of item classes built on the score model.
// Installed at start-up; while a look-up is missing, no item answers it.
struct TTrackBarDrawLinks
{
    // The music glyph of a symbol item drawn as a music character (0 for
    // other symbols).
    int (*getSymbolGlyph) (const CBarItem& item) = nullptr;
    // Whether a symbol stands for a barline (drawn even off the staff).
    bool (*isBarTypeSymbol) (const CBarItem& item) = nullptr;
    // Whether a multi-measure rest shows its range.
    bool (*showsRange) (const CBarItem& item) = nullptr;
    // Whether the track-bar (track, measure) is being recorded now (from
    // the transport deck).
    bool (*isBeingRecorded) (int track, int measure) = nullptr;
};

extern TTrackBarDrawLinks gTrackBarDrawLinks;

// Empties the deferred list and the links and clears the flag.
void ResetTrackBarDrawGlobals();

class CTrkBarDrawing
{
public:
    explicit CTrkBarDrawing (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Everything the track-bar draws.
    void Draw();

private:
    // One pass over the items: the voice filter (-1 every voice, else the
    // current voice drawn or left out by onlyVoice).
    void DrawItems (int voice, bool onlyVoice);
    // Draws one item, or hands it to the page's deferred list.
    void DrawItem (CBarItem& item);
    // The whole rests of the rows left marked.
    void DrawWholeRests();
    // The ossia staves above and below.
    void DrawOssias();
    // The measure's own staff lines and end clef of a staff map.
    void DrawStaffMap();
    // Selection fill and the current-position line (screen only).
    void DrawMarks();
    // Clears the fill marks an item rules out.
    void ClearFillMarks (const CBarItem& item);
    // Whether the previous track-bar of the track has a two-bar repeat sign
    // on the row.
    bool FollowsTwoBarRepeat (int row) const;

    CTrkBar& m_trkBar;
    bool m_bFill = false;
    bool m_bShowHidden = false;
    bool m_bAllVoices = false;
    bool m_bShown = false;
    bool m_bOutside = false;
    int m_currentVoice = 0;
    bool m_rowMarks[8] = {};
};
