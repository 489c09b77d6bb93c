#pragma once

// The edits the page view starts without a drag: what a double click
// edits, texts and expressions placed at a point, and chord frames and
// expressions dropped from the side panels. The dialogs and tasks these
// open belong to parts built elsewhere; they are reached through
// gPageEditLinks, each handed what it needs (a name, a box in top-level
// coordinates, the pane).

#include "items/CExpression.h"
#include "render/TFontInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class CDragTask;
class CPagePane;
struct CGuitarFrame;
struct CScoreItem;
struct TContextMenuEntry;
using TContextMenu = std::vector<TContextMenuEntry>;

// What an editing task of a text is handed: its undo name, its box in
// top-level window coordinates, the pane and the item (or none).
struct TPageEditRequest
{
    juce::String name;
    juce::Rectangle<int> box;
    CPagePane* pane = nullptr;
    CScoreItem* item = nullptr;
    juce::Point<int> point;        // a new text's click, pane coordinates
    int block = 0;                 // title block (0-3) or header and footer (0-3)
    int textType = 0;              // text kind of the insert tool (0 measure ... 3 page)
};

struct TPageEditLinks
{
    // The title-block, header-or-footer and text tasks: each opens its
    // editor and answers true when it was confirmed (and filed).
    std::function<bool (const TPageEditRequest& request)> editTitleBlock;
    std::function<bool (const TPageEditRequest& request)> editHeader;
    std::function<bool (const TPageEditRequest& request)> editText;
    // The expression dialog on a record, titled, at a screen rectangle;
    // true when confirmed.
    std::function<bool (TExprAttributes& record, const juce::String& title, juce::Rectangle<int> screen)> editExpression;
    // The expression menu at a screen point with at most the columns
    // given; the chosen id (0 none). Defaults to the framework's menu.
    std::function<int (const TContextMenu& menu, juce::Point<int> screen, int columns)> runExpressionMenu;
    // The main view's "Open Inspector" and the tool panel's lyrics box.
    std::function<void()> openInspector;
    std::function<void()> selectLyricsToolBox;
    // The tool panel's divisi text, and whether a name is one of its
    // divisi names (those are not offered without "New Expression").
    std::function<juce::String()> divisiText;
    std::function<bool (const juce::String& name)> isDivisiName;
    // The chord panel: its reading of a typed chord text into a frame of
    // the chord library (false: not a known chord), and the frame it shows.
    std::function<bool (const juce::String& text, CGuitarFrame& frame)> parseChord;
    std::function<void (const CGuitarFrame& frame)> loadChordPanel;
    // The lyric page shows the position and the font of a lyric opened on
    // the page.
    std::function<void (const TFontInfo& font)> showLyric;
    // The expression defaults of a track and staff row for a new record.
    std::function<void (TExprAttributes& record, int track, int staffRow)> expressionDefaults;
};

extern TPageEditLinks gPageEditLinks;

// The defaults back (the framework's menu for expressions).
void ResetPageEditLinks();

namespace PageEditing
{
    // Undo names of the title blocks by index, and of the headers and footers.
    juce::String TitleBlockTaskName (int block);

    // The double click at a pane point on an item (or none), by the pane's
    // hit kind; false when nothing handled it.
    bool DoubleClickEdit (CPagePane& pane, juce::Point<int> point, CScoreItem* item);
    // A text or expression placed at the point by the insert tool's text
    // kind: the expression task to drive as the mouse task, or null.
    CDragTask* EditTextAt (CPagePane& pane, juce::Point<int> point, CScoreItem* item);
    // The text task on the item (or a new text of the insert tool's kind
    // at the point), whatever tool is chosen.
    void EditTextItem (CPagePane& pane, juce::Point<int> point, CScoreItem* item);
    // An expression at the point: with Shift the menu's choice is placed at
    // once; otherwise the task is returned for the press to drive.
    CDragTask* InsertExpressionAt (CPagePane& pane, juce::Point<int> point, bool above);
    // The expression menu: 0 dismissed, 1 the first entry ("New Expression"
    // or "Remove"), then 2 + i the library entry i (1 + i without a first).
    int ChooseExpression (juce::Point<int> screen, bool withNew, bool withRemove);
    // The menu ChooseExpression shows, as data.
    TContextMenu BuildExpressionMenu (bool withNew, bool withRemove);
    // A chord frame dropped at a pane point: on the chord chart grid of the
    // first system, or snapped to a note as a bar item.
    void DropChordSymbol (CPagePane& pane, const CGuitarFrame& frame, juce::Point<int> point);
    // An expression record dropped at a pane point, placed at once.
    void DropExpression (CPagePane& pane, const TExprAttributes& record, juce::Point<int> point);
    // A library entry as the record an expression task inserts.
    TExprAttributes RecordFromLibrary (int index);

    // The double click, the text editor and the expression placement go
    // into the page's mouse links.
    void InstallPageEditing();
}
