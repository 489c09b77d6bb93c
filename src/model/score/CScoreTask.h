#pragma once

// The base of every undoable edit. A task is bound to one score and carries
// the name the Edit menu shows ("Undo Add Tie"). Before it changes anything
// it saves a snapshot of what it is about to change: the array skeletons
// (tracks, pages, systems, measures, page items) once per task, the item
// buffers of a track-bar or measure only when that unit is saved. A
// snapshot record whose buffer pointer is null was not saved and shares the
// live buffer. SwapUndoState exchanges every snapshot with the live score,
// handing the unsaved buffers over by measure index (measures) and by unique
// id and measure index (track-bars), so calling it twice restores the state
// it started from.
//
// Because of that hand-over, a task that inserts or removes measures or
// tracks must save every unit from the change onward (SaveAll, then each
// track-bar and measure from the first changed index to the end).
//
// The task also collects repaint records (kind, two indices, a rectangle),
// deduplicated on (kind, A, B), and turns them into page rectangles grown by
// the repaint margin when it finishes.
//
// The score runs a task (CScore::DoTask: PrepareTask, DoIt, FinishTask) and
// files it when both m_bAddToUndo and m_bUndoValid are set; undo and redo
// call SwapUndoState and FinishTask.

#include "model/items/TItemSV.h"
#include "model/score/CScore.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <vector>

class CScore;
class CSelect;
class CPageItemArray;
struct CBar;
struct CBarItem;
struct CScoreItem;
struct CTrack;
struct CTrkBar;
struct CStaff;
template <class T> class CArray;

// A place to repaint: kind, two indices and (kind 8) a page rectangle.
struct TUpdateRecord
{
    std::int32_t kind = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A rectangle of a page (page units) to repaint.
struct TPageRect
{
    std::int32_t page = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What a task asks of modules above the score: the selection, the views and
// panels, note audition and the audio graph. Each module installs its
// entries; a missing entry skips its step.
struct TTaskLinks
{
    // A copy of the score's selection (null without one).
    CSelect* (*copySelection) (CScore& score) = nullptr;
    // Frees a selection copy.
    void (*freeSelection) (CSelect* selection) = nullptr;
    // Exchanges the score's selection with a copy.
    void (*swapSelection) (CScore& score, CSelect*& selection) = nullptr;
    // Empties a selection copy (no item is selected in it).
    void (*resetSelection) (CSelect* selection) = nullptr;
    // Adds a head of a note to the score's selection.
    void (*selectItem) (CScore& score, CBarItem& item, int head, CTrkBar* trkBar) = nullptr;
    // Repaints page rectangles of the score.
    void (*repaintPageRects) (CScore& score, const std::vector<TPageRect>& rects) = nullptr;
    // Repaints the whole score view.
    void (*repaintScoreView) () = nullptr;
    // Repaints the page pane of a page.
    void (*repaintPage) (int page) = nullptr;
    // Repaints the graphic editor and the track view.
    void (*repaintViews) () = nullptr;
    // Repaints the tool panel's symbol palette.
    void (*repaintPalette) () = nullptr;
    // Rebuilds the page panes of the score view.
    void (*updatePagePanes) (CScore& score) = nullptr;
    // Scrolls the score view to the score's current position (or page).
    void (*scrollToPosition) (CScore& score, bool blankPage) = nullptr;
    // Refreshes the engraver panel from the score.
    void (*refreshEngraverPanel) () = nullptr;
    // Sounds (velocity above 0) or silences a pitch on a voice of a track.
    void (*playNote) (CTrack& track, int pitch, int velocity, int voice) = nullptr;
    // Releases an audio-graph node of the score's graph (its windows
    // closed, removed when no channel refers to it, the invalid connections
    // dropped); nothing when that graph is gone or is not the one playing.
    void (*releaseNode) (CScore& score, int nodeId) = nullptr;
    // The number of part scores of a main score.
    int (*countParts) (CScore& score) = nullptr;
    // Rebuilds the parts panel.
    void (*rebuildPartsPanel) () = nullptr;
    // Shows a part of the main score (-1 the full score).
    void (*showPart) (CScore& score, int part) = nullptr;
    // Closes the views of the main score's part scores.
    void (*closePartViews) (CScore& score) = nullptr;
    // Makes a score the shown one.
    void (*setCurrentScore) (CScore& score) = nullptr;
    // The rectangle of a track's name in a system (view units).
    juce::Rectangle<int> (*trackNameRect) (CScore& score, int track, int system) = nullptr;
};

extern TTaskLinks gTaskLinks;

// Removes the installed entries.
void ResetTaskLinks();

class CScoreTask
{
public:
    // Highest track index a track-bar save accepts.
    static constexpr int MAX_SAVED_TRACK = 127;
    // Repaint margin while printing, page units.
    static constexpr int PRINT_REPAINT_MARGIN = 300;
    // Repaint record kinds.
    static constexpr int UPDATE_PAGE = 0;
    static constexpr int UPDATE_TRACK = 1;
    static constexpr int UPDATE_SYSTEM = 2;
    static constexpr int UPDATE_TRKBAR = 4;
    static constexpr int UPDATE_TITLE = 5;
    static constexpr int UPDATE_HEADER = 6;
    static constexpr int UPDATE_HEADER_BLOCK = 7;
    static constexpr int UPDATE_RECT = 8;
    // A head argument that means every head of a note.
    static constexpr int ALL_HEADS = -32767;

    // Empty arrays and pointers, factory engraver settings, an empty page
    // and system; BeginTask binds it to a score.
    CScoreTask();
    // Clears the score's current task when it is this one, then FreeUndoData.
    virtual ~CScoreTask();

    // Puts the running task's entry into the repaint links.
    static void InstallLinks();

    CScoreTask (const CScoreTask&) = delete;
    CScoreTask& operator= (const CScoreTask&) = delete;

    // Binds the task to a score under a name and records the state it will
    // swap back: flags, counts, context, selection, embedded page and
    // system, engraver settings, note spacing. Always true.
    virtual bool BeginTask (CScore* score, const juce::String& name);
    // Frees every snapshot and releases the graph nodes queued for release.
    virtual void FreeUndoData();
    // Gets the task ready (a dialog task runs its dialog here); false cancels.
    virtual bool PrepareTask();
    // Saves pages, systems, the measures of a range and the track-bars of
    // the box; m_bUndoValid only when all of it succeeded.
    virtual bool SaveRange (int firstTrack, int firstBar, int lastTrack, int lastBar);
    // Every measure of the tracks.
    virtual bool SaveTrackRange (int firstTrack, int lastTrack);
    // The bar-level items of the measures from a to b (either order).
    virtual bool SaveBars (int a, int b);
    // The bar-level items of one measure.
    virtual bool SaveBar (int bar);
    // A track-bar by its own track and measure.
    virtual bool SaveTrkBar (CTrkBar& trkBar);
    // A track-bar (track 0-127, measure inside the score), its measure and
    // the track array skeleton; one kind-4 record when its items are copied.
    virtual bool SaveTrkBar (int track, int bar);
    // Every track in the measures.
    virtual bool SaveBarRange (int firstBar, int lastBar);
    // The box of track-bars, each pair put in order and clamped to the score.
    virtual bool SaveTrkBars (int firstTrack, int firstBar, int lastTrack, int lastBar);
    // A system (-1 the current one): its track-bars to two measures past it.
    virtual bool SaveLine (int line);
    virtual bool SaveTracks();
    virtual bool SavePages();
    virtual bool SaveLines();
    virtual bool SaveBarArray();
    // Every array skeleton; a swap then re-lays out every page.
    virtual bool SaveAll();
    // SaveAll, the items of every measure and track-bar and the page items:
    // for a task that may change any item of the score.
    bool SaveWholeScore();
    virtual bool SavePageItems();
    // Exchanges the track arrays, handing unsaved track-bar buffers over.
    virtual void SwapTracks();
    // Undo and redo: exchanges every snapshot with the live score.
    virtual void SwapUndoState();
    // Repaints what the task touched.
    virtual void FinishTask();
    // The three hooks of the mouse-drag tasks; nothing here.
    virtual void MouseDown() {}
    virtual void MouseDrag() {}
    virtual void MouseUp() {}
    // Carries the edit out; the base edits nothing.
    virtual void DoIt();

    // --- Name and flags ---
    void SetName (const juce::String& name) { m_name = name; }
    const juce::String& GetName() const { return m_name; }
    CScore* GetScore() const { return m_pScore; }
    void SetAutoDeselect (bool on) { m_bAutoDeselect = on; }
    void SetRepaintAll (bool on) { m_bRepaintAll = on; }
    void SetRepaintPage (bool on) { m_bRepaintPage = on; }
    bool IsUndoValid() const { return m_bUndoValid; }
    bool IsAddToUndo() const { return m_bAddToUndo; }
    bool IsUndone() const { return m_bUndone; }
    // A tempo mark or expression of the edit changed between bar-wide and
    // track-bound, so the tempo map was built again.
    void SetTempoChanged() { m_bTempoChanged = true; }
    bool IsTempoChanged() const { return m_bTempoChanged; }

    // --- Repaint records ---
    // Adds a record unless one with the same kind, A and B is there.
    void AddUpdateRecord (const TUpdateRecord& record);
    void AddUpdateSystem (int line);
    void AddUpdateLine (const CLine& line);
    void AddUpdateTrkBar (int track, int bar);
    void AddUpdateTrkBar (const CTrkBar& trkBar);
    // A kind-8 record of a rectangle on a page.
    void AddPageRect (int page, const juce::Rectangle<int>& rect);
    // What must be repainted for an item of a track-bar (null: none).
    void AddItemRect (CScoreItem& item, CTrkBar* trkBar);
    const std::vector<TUpdateRecord>& GetUpdates() const { return m_updates; }
    // The page rectangles built by the last FinishTask.
    const std::vector<TPageRect>& GetRects() const { return m_rects; }
    // The margin page rectangles are grown by: 300 while printing, else
    // (zoom + 25) x 1200 / 1600 at the score's zoom.
    int GetRepaintMargin() const;

    // --- Other snapshots and helpers ---
    bool SaveGroupNames();
    bool SaveMarkers();
    // Queues a graph node for release when the task is destroyed (-1 ignored).
    void ReleaseNodeLater (int nodeId);
    // Extends the selection over the notes tied to selected heads in the
    // box, widening the bar range in place.
    void SelectTiedNotes (int& firstTrack, int& firstBar, int& lastTrack, int& lastBar);
    // Sounds or silences the heads of a note (ALL_HEADS: every head) while
    // it is edited: notes and raw notes, "DragNote" on, no tablature track.
    void PlayNoteParts (CBarItem& note, int head);
    void StopNoteParts (CBarItem& note, int head);

    // The snapshots, for the tests of what a task saved.
    const CArray<CTrack>* GetSavedTracks() const { return m_pSavedTracks.get(); }
    const CArray<CBar>* GetSavedBars() const { return m_pSavedBars.get(); }

protected:
    // Page rectangles of one repaint record.
    void AddRecordRects (const TUpdateRecord& record);
    // Adds a page rectangle grown by the margin; empty ones are dropped.
    void AddRect (int page, const juce::Rectangle<int>& rect);
    // Sounds the heads at a velocity (0 silences).
    void SendNoteParts (CBarItem& note, int head, bool on);
    // Exchanges the measure arrays, handing unsaved buffers over.
    void SwapBars();
    // Follows the ties of a selected head in one direction.
    void SelectTieChain (CBarItem& note, int head, bool forward, int& firstBar, int& lastBar);

public:
    std::int32_t m_clickCommand = 0;
    bool m_bFound = false;
    bool m_bRepaintViews = false;
    bool m_bRefreshEngraver = false;
    std::int32_t m_numTracks = 0;
    std::int32_t m_numPages = 0;
    std::int32_t m_numLines = 0;
    std::int32_t m_numBars = 0;
    std::int32_t m_zoom = 100;
    std::int16_t m_pageScale = 100;
    std::int16_t m_fontSet = 0;
    juce::String m_name;
    TScoreContext m_context {};
    std::vector<TUpdateRecord> m_updates;
    std::vector<TPageRect> m_rects;
    std::uint8_t m_leftEdge = 0;
    bool m_bRelayoutPages = false;
    bool m_bRepaintAll = false;
    bool m_bRepaintPage = false;
    bool m_bAddToUndo = false;
    bool m_bUndoValid = false;
    bool m_bUndone = false;
    bool m_bContinuable = false;            // a nudge task later nudges extend; BeginTask clears it
    bool m_bAutoDeselect = false;
    bool m_bTempoChanged = false;
    std::int32_t m_bar = 0;
    std::int32_t m_line = 0;
    std::int32_t m_page = 0;
    std::int32_t m_curTrack = 0;
    std::int32_t m_staff = 0;
    std::int32_t m_voice = 0;
    TItemSV m_itemSV;
    CScoreItem* m_pCurItem = nullptr;   // not owned
    CScore* m_pScore = nullptr;         // not owned
    CPage* m_pPage = nullptr;           // not owned
    CLine* m_pLine = nullptr;
    CBar* m_pBar = nullptr;
    CStaff* m_pStaff = nullptr;
    CTrack* m_pTrack = nullptr;
    CTrkBar* m_pTrkBar = nullptr;
    std::unique_ptr<CArray<CTrack>> m_pSavedTracks;
    std::unique_ptr<CPageArray> m_pSavedPages;
    std::unique_ptr<CLineArray> m_pSavedLines;
    std::unique_ptr<CArray<CBar>> m_pSavedBars;
    std::unique_ptr<CPageItemArray> m_pSavedPageItems;
    CSelect* m_pSavedSelection = nullptr;   // owned, freed through gTaskLinks
    TEngraverSettings m_engraver;
    TNoteSpacing m_noteSpacing;
    TScoreContext* m_pContext = nullptr;    // the score's live record, not owned
    std::unique_ptr<TMarkerList> m_pSavedMarkers;
    std::unique_ptr<std::vector<TGroupName>> m_pSavedGroupNames;
    std::vector<std::int32_t> m_releasedNodes;
    CPage m_savedPage;
    CLine m_savedLine;
    CScore* m_pShadowScore = nullptr;       // not owned
    std::unique_ptr<CScoreTask> m_pShadowTask;
};
