#pragma once

#include "ui/controls/CPane.h"

#include <juce_gui_basics/juce_gui_basics.h>

struct CPage;
class CScore;
struct CScoreItem;

// One page of the shown score on screen, inside the score view. Its
// coordinates are the page's view coordinates: (0, 0) is the paper's top
// left corner, one unit one pixel; the pane is 2 pixels wider and higher
// than the paper for its shadow. It paints the paper, the shadow, the
// measuring grid and the page's own drawing, then the rubber band or the
// data curve of a mouse drag (render/PageViewGlobals). The mouse, its menus
// and drops come with the page's editing.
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

    // Draws a page of the current score (-1: the current page) through
    // gArtist on the measuring context, with no component involved.
    static void DrawPage (int page);
    // The measuring grid over width x height pixels: lines every 2.5 mm
    // (centimetres) or every eighth of an inch, every 4th or 8th darker.
    static void DrawPageGrid (juce::Graphics& g, int width, int height);

    // Drops come with the page's editing; until then the pane takes none.
    bool isInterestedInDragSource (const SourceDetails&) override { return false; }
    void itemDropped (const SourceDetails&) override {}
    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    void filesDropped (const juce::StringArray&, int, int) override {}

    bool m_bBlankPage = false;            // copy of the page's blank flag
    bool m_bOverHandle = false;           // the pointer is over a handle
    int m_page = 0;                       // page index, -1 the current page
    int m_hitKind = 0;                    // kind of the last hover hit
    juce::Component m_cursor;             // the note-entry cursor, hidden until the insert tool shows it
    bool m_bPainted = false;              // set at the start of every paint
    bool m_bMouseDown = false;            // between a press and its release
    CScoreItem* m_pClickedItem = nullptr; // hit by the last press (not owned)

private:
    // The rubber band or, without one, the data curve.
    void PaintOverlays (juce::Graphics& g);
};

// The shadow lines' colour; the outer line at half its alpha.
constexpr juce::uint32 PAGE_SHADOW_COLOUR = 0xff555555;
// The grid's light and darker lines.
constexpr juce::uint32 GRID_LIGHT_COLOUR = 0xffd3d3d3;
constexpr juce::uint32 GRID_DARK_COLOUR = 0xffb0b0b0;
