#pragma once

// Dragging a note, raw note or rest on the page. A press on a head part
// selects and sounds it; dragging up or down moves the selected heads (and
// the notes tied to the pressed one) by staff steps, slowed so that a step
// takes about as many move events at every distance; dragging sideways
// moves the note along the measure and re-times the voice at the release,
// or, for a raw note and in the "Edit MIDI Data" mode, moves the edited
// end or start of the head's performed time (never below 15 clocks). Ctrl
// at the press drags a copy: sideways a copy stays behind, up or down a new
// chord head follows the pointer. On a drum track Ctrl cycles the
// percussion head shape (32-58). On the velocity bar the drag sets the
// selected heads' velocities and a click sets one from its height.

#include "notation/CRawNote.h"
#include "notation/NoteLinks.h"
#include "tasks/core/CDragTask.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <vector>

struct CRawHead;
struct CRawNote;

// What the note drags need of the page view: the pointer hidden or shown
// again over the view, and placed at a page point, and the drum map menu.
// Installed by the page view or the tests; without an entry the view given
// in the drag record (a juce::Component, points in its own coordinates) is
// used directly: its cursor becomes juce::MouseCursor::NoCursor and the
// pointer is put with juce::Desktop::setMousePosition.
struct TNoteDragLinks
{
    std::function<void (void* view, bool hidden)> hidePointer;
    std::function<void (void* view, juce::Point<int> pagePoint)> setPointer;
    // Shows a menu at the pointer in a number of columns and answers the
    // chosen item id (0: dismissed); without it the menu itself is shown.
    std::function<int (const juce::PopupMenu& menu, int columns)> showMenu;
    // Asks whether a note that overfills its voice stays (the "Caution"
    // box): TOO_MANY_BEATS_NO takes it back, any other answer (Yes, or 0
    // for Escape) keeps it. Without it nothing is asked.
    std::function<int()> askTooManyBeats;
    static constexpr int TOO_MANY_BEATS_NO = 2;
};

extern TNoteDragLinks gNoteDragLinks;

class CDragNoteTask : public CDragTask
{
public:
    // The shortest performed length a time drag leaves, clocks.
    static constexpr int MIN_PLAYED = 15;
    // Velocity limits of the velocity bar.
    static constexpr int MIN_VELOCITY = 1;
    static constexpr int MAX_VELOCITY = 127;
    // Percussion head shapes a Ctrl-drag cycles through.
    static constexpr int FIRST_DRUM_SHAPE = 32;
    static constexpr int LAST_DRUM_SHAPE = 58;

    ~CDragNoteTask() override;

    // Selects and sounds the pressed head; notes the edited end of a time drag.
    void OnMouseDown (TDragInfo& drag) override;
    // Velocity, pitch, time or slot by the drag's axis and mode.
    void OnMouseDrag (TDragInfo& drag) override;
    // Silences, drops, and re-times the voice after a horizontal move.
    void OnMouseUp (TDragInfo& drag) override;

    // Clocks for a horizontal movement in a measure: pixels × clocks / width,
    // worked in 64 bits; 0 when the measure has no width.
    static int PixelsToClocks (int pixels, int barClocks, int barWidth);
    // The same for the steps of one drag: the part of a clock that a step
    // leaves over (rest, in pixel × clock units) is carried to the next
    // step, so that small steps in a wide measure add up.
    static int PixelsToClocks (int pixels, int barClocks, int barWidth, std::int64_t& rest);
    // The time rule for one head part moved by amount clocks (edited end or
    // start, Shift moving it in time); false when it would leave the head
    // shorter than 15 clocks.
    static bool ApplyHeadTime (THeadPart& part, int amount, bool editEnd, bool shift);
    // Stems, heads and ties of the selected notes of a track-bar after a move.
    static void RelayoutSelectedNotes (CTrkBar& trkBar, int track);
    // The pointer over the view hidden for the drag or shown again.
    static void HidePointer (void* view, bool hidden);
    // The pointer put at a point of the view.
    static void PlacePointer (void* view, juce::Point<int> point);
    // The vertical step a move event adds to the accumulator at a zoom.
    static float AccumStep (int zoom) { return static_cast<float> (zoom + 25) / 100.0f; }

    std::int32_t m_clock = 0;           // the item's clock at the press
    std::int32_t m_chainLen = 0;        // played length of the pressed head (its whole chain)
    std::int32_t m_ownLen = 0;          // played length of the pressed head alone
    float m_accum = 0.0f;               // vertical movement counter
    TAttachedItems m_attached;          // the beams, tuplets, ties and slurs at the note
    CRawHead* m_pHead = nullptr;        // the pressed note or rest, where it now lies
    std::uint8_t m_inserted = 0;        // set by the insertion task
    std::uint8_t m_copied = 0;          // the copy of a Ctrl-drag was made
    std::uint8_t m_firstMove = 0;       // no move handled yet
    std::int32_t m_part = 0;            // the pressed head part
    bool m_bEditEnd = false;            // a time drag edits the end, not the start
    bool m_bShapeDrag = false;          // Ctrl pressed on a percussion head: the drag cycles its shape
    std::int64_t m_timeRest = 0;        // what the time drag's steps left over (pixels × clocks)
    std::int32_t m_firstChainBar = 0;   // measures of the dragged tie chain
    std::int32_t m_lastChainBar = 0;
    std::int32_t m_clef = 0;            // clef and key at the note
    std::int32_t m_key = 0;

    // A later note of the pressed head's tie chain in the "Edit MIDI Data"
    // mode: its head part, the note and its track-bar.
    struct TChainLink
    {
        int part = 0;
        CRawNote* note = nullptr;
        CTrkBar* trkBar = nullptr;
    };
    std::vector<TChainLink> m_chain;
    // The chain mark in a head part's spare byte while the drag runs.
    static constexpr std::uint8_t CHAIN_MARK = 1;

    // The pressed head part as the tests read it.
    THeadPart* PressedPartForTest() const { return PressedPart(); }

protected:
    // The pressed item as a raw note (null for a rest or other item).
    CRawNote* PressedNote() const;
    // The pressed head part, or null.
    THeadPart* PressedPart() const;
    // Whether the drag edits performed time instead of the slot.
    bool EditsTime() const;
    // Whether the note stands on a drum track.
    bool IsPercussion() const;
    // The head index PlayNoteParts and StopNoteParts take.
    int SoundedParts() const;
    // The duplicate of a Ctrl-drag: false when the move must be dropped.
    bool CopyOnce (const TDragInfo& drag);
    // Selects the notes tied to the pressed head and widens the chain measures.
    void CollectTieChain();
    // Moves the edited end or start of the pressed head by pixels.
    void AdjustHeadTime (int pixels);
    // "Edit MIDI Data": the later heads of the pressed head's chain are
    // marked and recorded, the pressed head plays the whole chain.
    void RecordChain();
    // At the release: the chain's heads take back what the drag changed of
    // the whole length; answers whether the chain grew (renotation asked).
    bool SettleChain();
    // The chain lengthened: the track-bars it now reaches saved and the
    // pressed note notated again ("Drag Note Time", never filed).
    void RenotateChain();
    // The velocities of the selected heads follow the pointer.
    void DragVelocity (const TDragInfo& drag);
    // One staff step of every selected note of the chain's measures.
    void StepSelectedNotes (bool up);
    // Stems, heads and ties of the selected notes and the attached items laid out.
    void RelayoutTrkBar();
};
