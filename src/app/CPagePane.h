#pragma once

#include "app/CCursorComponent.h"
#include "ui/controls/CPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

struct CPage;
class CScore;
struct CBarItem;
struct CBend;
struct CScoreItem;

// One page of the shown score on screen, inside the score view. Its
// coordinates are the page's view coordinates: (0, 0) is the paper's top
// left corner, one unit one pixel; the pane is 2 pixels wider and higher
// than the paper for its shadow. It paints the paper, the shadow, the
// measuring grid and the page's own drawing, then the rubber band or the
// data curve of a mouse drag (render/PageViewGlobals). The mouse: the
// pointer shape and the note cursor while it moves, the hit test under it,
// selection by click, and the mouse task of the current tool that a press
// starts, gets the drags and is filed or deleted at the release.
class CPagePane : public CPane,
                  public juce::DragAndDropTarget,
                  public juce::FileDragAndDropTarget
{
public:
    CPagePane();
    ~CPagePane() override;

    // Binds the pane to a page index (-1: the score's current page) and the
    // page's blank flag.
    void SetPage (int page, bool blank);
    int GetPageIndex() const { return m_page; }
    bool IsBlankPage() const { return m_bBlankPage; }
    bool HasPainted() const { return m_bPainted; }

    // The page the pane shows: the score's own page in the linear view, else
    // its page at the index (or at the current page for -1); null outside
    // the pages or without a score.
    CPage* FindPage (CScore* score) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Pointer shape by tool on entering (select 1, insert 2, eraser 3,
    // scale 5, hand 4); the arrow on leaving.
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    // Pointer shape and, in plain note entry, the note cursor on the page.
    void mouseMove (const juce::MouseEvent& event) override;
    // Selection by click and the mouse task of the current tool.
    void mouseDown (const juce::MouseEvent& event) override;
    // The point to the running task, or the hand's scroll.
    void mouseDrag (const juce::MouseEvent& event) override;
    // The task's release and filing; zoom clicks, the right and middle
    // buttons and double-click edits.
    void mouseUp (const juce::MouseEvent& event) override;

    // What lies under a pane point into gMouseContext and m_hitKind, and the
    // pointer shape and grab flag (m_bOverHandle) that go with the tool.
    void HoverHitTest (juce::Point<int> point);
    // The current tool's task for the press into gDragTask, sent the press.
    void StartMouseTask (const juce::MouseEvent& event);
    // Empties the selection and makes the score's current bar and track-bar
    // current again.
    static void DeselectAndRelink();
    // Sounds the clicked head of a note on its track for a moment.
    void AuditionHead (CBarItem& note, int part, int track);
    // The pitch of a pressed note head, or of a pressed empty place on or
    // near the staff, into the tool record; other presses leave it.
    static void StoreClickedPitch (CScore& score);
    // The text panel's type chosen after a grabbed text or expression.
    static void ChooseTextType (CScoreItem& item);
    // Places the note cursor centred on a page point (its size by track).
    void PlaceNoteCursor (CScore& score, juce::Point<int> point);
    // The note cursor goes (the pointer is no longer over this page).
    void HideNoteCursor();
    // The pointer slot set last by this pane's mouse handling.
    int GetPointerShape() const { return m_pointerShape; }

    // Draws a page of the current score (-1: the current page) through
    // gArtist on the measuring context, with no component involved.
    static void DrawPage (int page);
    // The measuring grid over width x height pixels: lines every 2.5 mm
    // (centimetres) or every eighth of an inch, every 4th or 8th darker.
    static void DrawPageGrid (juce::Graphics& g, int width, int height);

    // A syllable or chord symbol finished in the page's text box, with the
    // box's finish code (1 Escape, 2 Return, 3 Space, 4 hyphen, 6 Tab,
    // 7 Backspace): the score changed and the box moved on.
    void LyricTyped (const juce::String& text, int code);
    void ChordTyped (const juce::String& text, int code);

    // The program's own drags by description ("FrameDrop", "ExprDrop",
    // "InstrumentDrop" (not onto a blank page), "UserPresetDrop",
    // "FileTree"), and MIDI and native score files from the desktop.
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    bool m_bBlankPage = false;            // copy of the page's blank flag
    bool m_bOverHandle = false;           // the pointer is over a handle
    int m_page = 0;                       // page index, -1 the current page
    int m_hitKind = 0;                    // kind of the last hover hit
    CCursorComponent m_cursor;            // the note-entry cursor, hidden until the insert tool shows it
    bool m_bPainted = false;              // set at the start of every paint
    bool m_bMouseDown = false;            // between a press and its release
    CScoreItem* m_pClickedItem = nullptr; // hit by the last press (not owned)

protected:
    // Shift, Alt and Ctrl of the event into the program's modifier flags.
    static void RecordModifiers (const juce::MouseEvent& event);
    // Sets the pointer slot (render/Cursors) and remembers it.
    void SetPointer (int slot);

    int m_pointerShape = 1;               // slot set last
    juce::Point<int> m_lastDrag;          // the previous drag point, for the hand's scroll

private:
    // The rubber band or, without one, the data curve.
    void PaintOverlays (juce::Graphics& g);
    // The item hit tests of the bar under the point and of the bars whose
    // items reach into it; the found item's bar becomes the context's.
    int HitItems (CScore& score, juce::Point<int> point);
    // Whether the thing under the pointer is grabbed by the current tool.
    bool IsGrabbed (const CScoreItem* item) const;
    // The pointer and cursor for a hit by the select, insert and other tools.
    void ShowHoverShape (CScore& score, juce::Point<int> point);
    // The release with tracks and measures: double clicks, page pictures,
    // the right and middle buttons, then the task. False: stop there.
    bool ReleaseButtons (const juce::MouseEvent& event);
    // A right release on a bend's handle: its amount from the bend's menu.
    void SetBendAmount (CBend& bend, int part, juce::Point<int> screenPoint);

    // Silences the head a Ctrl-click sounded when its moment is over (or
    // the pane goes first).
    struct TAuditionStop : juce::Timer
    {
        ~TAuditionStop() override;
        void timerCallback() override;

        CScore* m_pScore = nullptr;
        int m_track = 0;
        int m_pitch = 0;
        int m_voice = 0;
    };
    TAuditionStop m_auditionStop;
};

// The shadow lines' colour; the outer line at half its alpha.
constexpr juce::uint32 PAGE_SHADOW_COLOUR = 0xff555555;
// The grid's light and darker lines.
constexpr juce::uint32 GRID_LIGHT_COLOUR = 0xffd3d3d3;
constexpr juce::uint32 GRID_DARK_COLOUR = 0xffb0b0b0;
