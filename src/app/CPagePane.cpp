#include "app/CPagePane.h"

#include "app/ContentComp.h"
#include "app/PageMouseState.h"
#include "app/PageMouseTasks.h"
#include "app/PageDataMode.h"
#include "app/PageDrops.h"
#include "app/PageTextEntry.h"
#include "commands/CurrentScore.h"
#include "commands/ScoreAccessors.h"
#include "items/CBend.h"
#include "items/CExpression.h"
#include "items/CText.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBarSearch.h"
#include "model/items/HitState.h"
#include "model/items/ItemTypes.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScoreHitTest.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/DragState.h"
#include "notation/EditActionLinks.h"
#include "music/PitchSpelling.h"
#include "notation/TToolState.h"
#include "platform/CStartupClock.h"
#include "render/Cursors.h"
#include "tasks/core/CDragSelect.h"
#include "tasks/core/CSelect.h"
#include "model/items/CTrkBarDrawing.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "render/CArtist.h"
#include "render/CArtistScope.h"
#include "render/CMeasureGraphics.h"
#include "render/PageViewGlobals.h"
#include "render/UiNameTables.h"
#include "ui/controls/CTextInputBox.h"
#include "ui/panels/FillPaperBackground.h"

#include <algorithm>
#include <cstdlib>

namespace
{
    // One centimetre and one inch in paper units at a page scale of 1 %.
    constexpr double CENTIMETRE_UNITS = 47244.094;
    constexpr int INCH_UNITS = 120000;
    // The rubber band and the data curve: red at this alpha.
    constexpr float OVERLAY_ALPHA = 0.3f;
    // Edit commands a release runs.
    constexpr int EDIT_COPY_COMMAND = 0x2111;
    constexpr int EDIT_PASTE_COMMAND = 0x2112;
    constexpr int EDIT_QUICK_COPY_COMMAND = 0x2114;
    // The graphics palette's picture-of-the-page tool, and the smallest
    // band (pixels each way) it saves instead of the whole page.
    constexpr int PAGE_PICTURE_TYPE = 12;
    // How long a Ctrl-clicked head sounds.
    constexpr int AUDITION_MS = 200;
    // How far from the middle line (in half spaces) a press on an empty
    // place still names a pitch for note entry: the staff and four ledger
    // lines above and below it.
    constexpr int CLICKED_PITCH_REACH = 12;
    constexpr int MIN_PICTURE_BAND = 4;

    // A paper length in view units, as the page pane's paint converts it.
    double PaperToView (const CScore& score, double length)
    {
        return gPrinting ? length * 0.25 : length * (score.GetZoom() + 25) / 1600.0;
    }
}

// The cursor child (hidden, disabled and deaf to clicks) knows its page.
CPagePane::CPagePane()
{
    m_cursor.m_context = TScoreContext {};
    m_cursor.m_context.m_page = m_page;
    addChildComponent (m_cursor);
}

// The cursor child goes with the pane, and so does a text box open on it
// (it is no child the pane owns: left behind, its timer would go on
// reaching the item it edits).
CPagePane::~CPagePane()
{
    if (gTextInputBox != nullptr && gTextInputBox->getParentComponent() == this)
        CloseTextInputBox();
    removeChildComponent (&m_cursor);
}

// Stores the index and blank flag; nothing is clicked or painted yet.
void CPagePane::SetPage (int page, bool blank)
{
    m_page = page;
    m_bBlankPage = blank;
    m_pClickedItem = nullptr;
    m_bMouseDown = false;
}

// The embedded page in the linear view, else the indexed page.
CPage* CPagePane::FindPage (CScore* score) const
{
    if (score == nullptr)
        return nullptr;

    if (score->IsLinearView())
        return &score->m_linePage;

    const int index = m_page == -1 ? score->m_context.m_page : m_page;

    if (index < 0 || index >= score->GetNumPages())
        return nullptr;

    return score->GetPage (index);
}

// Paper, shadow, grid and page, then the overlays; the artist's context and
// the painted area are put back afterwards, so that drawing outside a pane
// culls nothing.
void CPagePane::paint (juce::Graphics& g)
{
    CScore* score = gScore;
    CPage* page = FindPage (score);
    const CRect previousClip = gClipRect;
    const auto clip = g.getClipBounds();
    gClipRect = CRect { clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight() };
    const bool previousGroove = gGrooveSet;
    m_bPainted = true;
    const CArtistScope drawing (g);

    const int paper = score != nullptr ? score->m_background : 0;
    gArtist->SetPattern (paper);
    FillPaperBackground (g, paper);
    const int width = getWidth();
    const int height = getHeight();
    g.fillRect (0, 0, width - 2, height - 2);

    // Two passes: the outer line half transparent, the inner one opaque.
    for (int d = 1; d <= 2; ++d)
    {
        const int n = 3 - d;
        g.setColour (juce::Colour (PAGE_SHADOW_COLOUR).withAlpha (static_cast<float> (d) * 0.5f));

        if (height - 1 > n)
            g.fillRect (width - 3 + n, n, 1, (height - 1) - n);
        if (width + n - 2 > d)
            g.fillRect (d, height - 3 + n, (width + n - 2) - d, 1);
    }

    gGrooveSet = score != nullptr && score->m_fontType == CScore::RAZIRO_FONT_SET;

    if (page != nullptr)
    {
        if (score->m_settings.showGrid)
            DrawPageGrid (g, score->GetPageWidth(), score->GetPageHeight());

        gArtist->SetColour (juce::Colours::black);
        page->Draw();
        gDeferredItems.clear();

        // The first page drawn ends the program's start-up.
        FinishStartupClock();
    }

    gGrooveSet = previousGroove;
    PaintOverlays (g);
    gClipRect = previousClip;
}

// The rubber band when it lies on this page; otherwise a data curve of more
// than one point.
void CPagePane::PaintOverlays (juce::Graphics& g)
{
    const juce::Colour red (0xffff0000u);

    if (gRubberRect.m_width > 0 && gRubberRect.m_height > 0)
    {
        if (gRubberPage != m_page)
            return;

        const juce::Rectangle<int> band (gRubberRect.m_x, gRubberRect.m_y, gRubberRect.m_width, gRubberRect.m_height);
        g.setColour (red.withAlpha (OVERLAY_ALPHA));
        g.fillRect (band);
        g.setColour (red);
        g.drawRect (band.toFloat(), 1.0f);
        return;
    }

    if (gDataPoints.size() <= 1 || g.getClipBounds().isEmpty())
        return;

    const float bottom = gDataStaff != nullptr ? static_cast<float> (gDataStaff->GetBottomLineY (gDataStaffRow)) : 0.0f;
    const auto first = gDataPoints.getFirst().toFloat();
    const auto last = gDataPoints.getLast().toFloat();
    juce::Path path;

    if (gDataStraight)
    {
        path.startNewSubPath (first.x + 0.5f, bottom + 0.5f);
        path.lineTo (first.x + 0.5f, first.y + 0.5f);
        path.lineTo (last.x + 0.5f, last.y + 0.5f);
        path.lineTo (last.x + 0.5f, bottom - 0.5f);
    }
    else
    {
        path.startNewSubPath (first.x, bottom);
        for (const auto& point : gDataPoints)
            path.lineTo (point.toFloat());
        path.lineTo (last.x, bottom);
    }

    path.closeSubPath();
    g.setColour (red.withAlpha (OVERLAY_ALPHA));
    g.fillPath (path);
}

// An open text box goes back to its row at the new size.
void CPagePane::resized()
{
    PageTextEntry::PlaceOpenBox (*this);
}

// The drop rules of the page.
bool CPagePane::isInterestedInDragSource (const SourceDetails& details)
{
    return PageDrops::IsInterestedInSource (*this, details.description.toString());
}

// The dropped thing to its operation at the drop point.
void CPagePane::itemDropped (const SourceDetails& details)
{
    PageDrops::ItemDropped (*this, details.description.toString(), details.sourceComponent.get(), details.localPosition);
}

// A MIDI or native score file first in the list.
bool CPagePane::isInterestedInFileDrag (const juce::StringArray& files)
{
    // No drop while a dialog runs: it may point into the page's items.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return false;
    return PageDrops::IsInterestedInFiles (files);
}

// Imported or opened at the drop point.
void CPagePane::filesDropped (const juce::StringArray& files, int x, int y)
{
    PageDrops::FilesDropped (*this, files, { x, y });
}

// The entry's own handling of the finished syllable.
void CPagePane::LyricTyped (const juce::String& text, int code)
{
    PageTextEntry::LyricTyped (*this, text, code);
}

// The entry's own handling of the finished chord symbol.
void CPagePane::ChordTyped (const juce::String& text, int code)
{
    PageTextEntry::ChordTyped (*this, text, code);
}

// The page through gArtist on the measuring context, its bounds the area.
void CPagePane::DrawPage (int page)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    const CMeasureGraphics::Scope measuring;
    CPagePane pane;
    pane.m_page = page;
    CPage* found = pane.FindPage (score);

    if (found == nullptr)
        return;

    juce::Rectangle<int> bounds;
    CPage::Ops::GetBounds (*found, bounds);
    gClipRect = CRect { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };
    gArtist->ClipToRect (gClipRect);
    const bool previousGroove = gGrooveSet;
    gGrooveSet = score->m_fontType == CScore::RAZIRO_FONT_SET;
    found->Draw();
    gDeferredItems.clear();
    gGrooveSet = previousGroove;
}

// Lines from 0 by the step while either side still has room; a counter
// marks every period-th line after the first darker.
void CPagePane::DrawPageGrid (juce::Graphics& g, int width, int height)
{
    const CScore* score = gScore;

    if (score == nullptr)
        return;

    const int pageScale = score->m_pageScale > 0 ? score->m_pageScale : 100;
    const bool centimetres = score->m_settings.numberSystem == 1;
    double step = 0.0;
    int period = 0;

    if (centimetres)
    {
        step = PaperToView (*score, CENTIMETRE_UNITS / pageScale) * 0.25;
        period = 4;
    }
    else
    {
        step = PaperToView (*score, static_cast<double> ((INCH_UNITS + pageScale / 2 - 1) / pageScale)) * 0.125;
        period = 8;
    }

    if (step <= 0.0)
        return;

    int counter = 0;

    for (double s = 0.0; s < width || s < height; s += step)
    {
        if (counter == period)
        {
            g.setColour (juce::Colour (GRID_DARK_COLOUR));
            counter = 1;
        }
        else
        {
            g.setColour (juce::Colour (GRID_LIGHT_COLOUR));
            ++counter;
        }

        const int at = static_cast<int> (s);

        if (s < height && width > 0)
            g.fillRect (0, at, width, 1);
        if (s < width && height > 0)
            g.fillRect (at, 0, 1, height);
    }
}

// --- The mouse ---

namespace
{
    // Hit kinds of the page's hit tests that the page view treats apart.
    constexpr int HIT_NOTHING = 0;
    constexpr int HIT_ITEM = 1;
    constexpr int HIT_INDICATOR = 4;
    constexpr int HIT_HANDLE_AREA = 14;
    // Pointer slots.
    constexpr int POINTER_HIDDEN = 0;
    constexpr int POINTER_ARROW = 1;
    constexpr int POINTER_CROSS = 2;
    constexpr int POINTER_ERASER = 3;
    constexpr int POINTER_HAND = 4;
    constexpr int POINTER_SCALE = 5;
    constexpr int POINTER_ZOOM_IN = 6;
    constexpr int POINTER_ZOOM_OUT = 7;
    constexpr int POINTER_TEXT = 8;
    constexpr int POINTER_DRAG = 10;
    // The note cursor's size in score units, and the staff positions near
    // enough to a staff for note entry.
    constexpr int CURSOR_WIDTH = 60;
    constexpr int DRUM_CURSOR_WIDTH = 250;
    constexpr int CURSOR_HEIGHT = 90;
    constexpr int ENTRY_REACH = 23;
    // A drag of the select tool with Alt further than this zooms.
    constexpr int ZOOM_DRAG_DISTANCE = 2;
    // Drag events repeat this often while the button is held.
    constexpr int DRAG_REPEAT_MS = 100;
    // The hand scrolls by the pointer's movement over this.
    constexpr float HAND_SCROLL_DIVISOR = 225.0f;

    // The page-level kinds that are always grabbed: names, title blocks,
    // headers and footers, the instrumentation text.
    bool IsGrabbedKind (int kind)
    {
        return kind == CScoreHitTest::HIT_TRACK_NAME || kind == CScoreHitTest::HIT_GROUP_NAME
            || kind == CScoreHitTest::HIT_TITLE_BLOCK || kind == CScoreHitTest::HIT_HEADER_FOOTER
            || kind == CScoreHitTest::HIT_INSTRUMENT_NAMES;
    }

    bool HasTracksAndBars (const CScore& score)
    {
        return score.GetNumTracks() > 0 && score.GetNumBars() > 0;
    }

    int TypeOf (const CScoreItem* item)
    {
        return item != nullptr ? static_cast<int> (item->GetType()) : -1;
    }
}

// Shift, Alt and Ctrl as every handler records them first.
void CPagePane::RecordModifiers (const juce::MouseEvent& event)
{
    gShiftDown = event.mods.isShiftDown();
    gAltDown = event.mods.isAltDown();
    gCtrlDown = event.mods.isCtrlDown();
    gCopyDrag = gCtrlDown;
    gCommandDown = gCtrlDown;
}

// The slot goes to the pane at once and is remembered.
void CPagePane::SetPointer (int slot)
{
    m_pointerShape = slot;
    SetCursor (this, slot);
}

// The tool's own pointer on entering.
void CPagePane::mouseEnter (const juce::MouseEvent& event)
{
    RecordModifiers (event);

    switch (gToolState.m_tool)
    {
        case 0: SetPointer (POINTER_ARROW); break;
        case 1: SetPointer (POINTER_CROSS); break;
        case 2: SetPointer (POINTER_ERASER); break;
        case 3: SetPointer (POINTER_SCALE); break;
        case 4: SetPointer (POINTER_HAND); break;
        default: break;
    }
}

// The arrow again outside, and the note cursor goes with the pointer: left
// behind, it would stand on the page as a note that is not there.
void CPagePane::mouseExit (const juce::MouseEvent& event)
{
    RecordModifiers (event);
    SetPointer (POINTER_ARROW);
    HideNoteCursor();
}

// Hidden, when shown.
void CPagePane::HideNoteCursor()
{
    if (m_cursor.isVisible())
        m_cursor.setVisible (false);
}

// The cursor child centred on the point: 60 units wide (250 on a drum
// track) and 90 high, in view units.
void CPagePane::PlaceNoteCursor (CScore& score, juce::Point<int> point)
{
    const CTrack* track = m_cursor.m_context.GetTrack (score);
    const int width = score.ToView (track != nullptr && track->IsDrumTrack() ? DRUM_CURSOR_WIDTH : CURSOR_WIDTH);
    const int height = score.ToView (CURSOR_HEIGHT);
    m_cursor.setBounds (point.x - width / 2, point.y - height / 2, width, height);
    m_cursor.m_mousePos = point;
    m_cursor.setVisible (true);
    m_cursor.repaint();
}

// The pointer by tool; in plain note entry inside the margins the system
// pointer hides and the note cursor follows the point.
void CPagePane::mouseMove (const juce::MouseEvent& event)
{
    RecordModifiers (event);
    CScore* score = gScore;

    if (score == nullptr || ! HasTracksAndBars (*score))
        return;

    setTooltip ({});

    if (gPlaying)
    {
        SetPointer (POINTER_ARROW);
        return;
    }

    if (m_bOverHandle || gPageCommandRunning)
        return;

    const juce::Point<int> point = event.getPosition();
    m_cursor.m_context = score->m_context;
    m_cursor.m_context.m_page = m_page;
    score->HitTest (point, m_cursor.m_context);

    switch (gToolState.m_tool)
    {
        case 1:
        {
            const bool inside = point.x > score->GetLeftMargin() && point.x < score->GetPageWidth() - score->GetRightMargin()
                             && point.y > score->GetTopMargin() && point.y < score->GetPageHeight() - score->GetBottomMargin();

            const int staffPos = m_cursor.m_context.m_hitValues[0];
            const bool nearStaff = staffPos >= -ENTRY_REACH && staffPos <= ENTRY_REACH;

            if (inside && nearStaff && gToolState.IsPlainNoteEntry())
            {
                SetPointer (POINTER_HIDDEN);
                PlaceNoteCursor (*score, point);
            }
            else if (inside && ! gToolState.IsPlainNoteEntry())
            {
                SetPointer (POINTER_CROSS);
            }
            else
            {
                SetPointer (POINTER_ARROW);
                m_cursor.setVisible (false);
            }
            break;
        }
        case 2: break;
        case 3: SetPointer (POINTER_SCALE); break;
        case 4: SetPointer (POINTER_HAND); break;
        case 5: SetPointer (event.mods.isCtrlDown() ? POINTER_ZOOM_OUT : POINTER_ZOOM_IN); break;
        default: SetPointer (POINTER_ARROW); break;
    }
}

// The bar under the point, then the other bars of its system, stopping at
// the first item found; the context then names the found item's bar.
int CPagePane::HitItems (CScore& score, juce::Point<int> point)
{
    if (CBar* bar = gMouseContext.GetBar (score))
        if (CScoreItem* item = bar->HitItem (point, gMouseContext))
        {
            gMouseContext.m_pItem = item;
            return HIT_ITEM;
        }

    const CLine* line = gMouseContext.GetLine (score);

    if (line == nullptr)
        return HIT_NOTHING;

    const int end = std::min (line->m_firstBar + line->m_numBars, score.GetNumBars());

    for (int b = std::max (0, static_cast<int> (line->m_firstBar)); b < end; ++b)
    {
        if (b == gMouseContext.m_measure)
            continue;

        TScoreContext found = gMouseContext;
        if (CScoreItem* item = score.GetBar (b)->HitItem (point, found))
        {
            gMouseContext = found;
            gMouseContext.m_pItem = item;
            return HIT_ITEM;
        }
    }

    return HIT_NOTHING;
}

// The grab rules by tool, item type and handle.
bool CPagePane::IsGrabbed (const CScoreItem* item) const
{
    const TToolState& tool = gToolState;
    const int type = TypeOf (item);

    if (IsGrabbedKind (m_hitKind))
        return true;
    if (type == static_cast<int> (TItemType::STAFF_OBJ) && m_hitKind == HIT_INDICATOR)
        return true;

    if (type == static_cast<int> (TItemType::NOTE_OBJ) || type == static_cast<int> (TItemType::REST_OBJ))
    {
        if (tool.IsPlainNoteEntry())
            return type == static_cast<int> (TItemType::NOTE_OBJ) && tool.m_sub == 0;
        if (gHitArea == HIT_AREA_MARK)
            return true;
        if (tool.m_tool == 1 && ((tool.m_tab == 0 && tool.m_kind == 9 && tool.m_code == 6) || tool.m_tab == 2 || tool.m_tab == 3))
            return false;
        if (gHitArea != 0 || tool.m_tool != 1)
            return true;
        return ! ((tool.m_tab == 0 && tool.m_kind >= 1 && tool.m_kind <= 7) || tool.m_tab == 1);
    }

    if (type == static_cast<int> (TItemType::GUITARFRAME_OBJ))
        return ! (tool.m_tool == 1 && tool.m_tab == 0 && tool.m_kind == 1 && tool.m_code == 12);

    if (type == static_cast<int> (TItemType::LYRIC_OBJ) && tool.m_tool == 1)
        return tool.m_tab != 1 && tool.m_tab != 3;

    if (tool.m_tool == 0)
        return true;
    if (tool.m_tool == 1)
        return tool.m_tab != 3;
    return false;
}

// Pointer and cursor for the select, insert and other tools.
void CPagePane::ShowHoverShape (CScore& score, juce::Point<int> point)
{
    const TToolState& tool = gToolState;
    const CScoreItem* item = gMouseContext.m_pItem;

    if (m_hitKind == HIT_NOTHING)
    {
        if (tool.IsPlainNoteEntry())
            return;
        SetPointer (tool.m_tool == 0 ? POINTER_ARROW : POINTER_CROSS);
        return;
    }

    m_bOverHandle = IsGrabbed (item);

    if (tool.IsPlainNoteEntry())
    {
        const int staffPos = gMouseContext.m_hitValues[0];
        const bool onPage = getLocalBounds().contains (point);
        const CLine* line = gMouseContext.GetLine (score);
        const bool leftOfSystem = line != nullptr && point.x < line->GetStartX();

        if (! onPage || staffPos < -ENTRY_REACH || staffPos > ENTRY_REACH || leftOfSystem)
        {
            m_bOverHandle = false;
            SetPointer (POINTER_ARROW);
            m_cursor.setVisible (false);
            return;
        }
    }

    if (m_bOverHandle || m_hitKind == HIT_HANDLE_AREA)
    {
        m_cursor.setVisible (false);
        SetPointer (POINTER_DRAG);
        return;
    }

    const bool lyricText = TypeOf (item) == static_cast<int> (TItemType::LYRIC_OBJ) && tool.m_tool == 1 && tool.m_tab == 1;

    if (lyricText)
        SetPointer (POINTER_TEXT);
    else if (tool.IsPlainNoteEntry())
        PlaceNoteCursor (score, point);
    else
        SetPointer (tool.m_tool == 1 ? POINTER_CROSS : POINTER_ARROW);
}

// The hit tests in their order, then the pointer by tool.
void CPagePane::HoverHitTest (juce::Point<int> point)
{
    CScore* score = gScore;

    if (score == nullptr || gDragging || gPageCommandRunning || isCurrentlyBlockedByAnotherModalComponent())
        return;

    gMouseContext = score->m_context;
    m_bOverHandle = false;

    if (! HasTracksAndBars (*score))
    {
        m_hitKind = score->HitPageObjects (point, gMouseContext);
        m_bOverHandle = IsGrabbedKind (m_hitKind);
        SetPointer (m_bOverHandle ? POINTER_DRAG : POINTER_ARROW);
        return;
    }

    const CMeasureGraphics::Scope measuring;
    gMouseContext.m_page = m_page;
    gMouseContext.m_pView = this;
    gMouseContext.m_point[0] = point.x;
    gMouseContext.m_point[1] = point.y;
    gMouseContext.m_pItem = nullptr;
    score->HitTest (point, gMouseContext);

    const auto bounds = getLocalBounds();
    const CRect clip { bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight() };
    int kind = HIT_NOTHING;

    if (m_bBlankPage)
    {
        kind = score->HitPageObjects (point, gMouseContext);
    }
    else
    {
        kind = score->HitBars (point, gMouseContext, clip);
        if (kind == HIT_NOTHING)
            kind = HitItems (*score, point);
        if (kind == HIT_NOTHING)
        {
            bool extra = false;
            for (int f = TScoreContext::FLAG_CHORD_ROWS; f <= TScoreContext::FLAG_TIME_CODE; ++f)
                extra = extra || gMouseContext.m_flags[f] != 0;
            if (extra)
                kind = score->HitBaselines (point, gMouseContext);
        }
        if (kind == HIT_NOTHING)
            kind = score->HitPageObjects (point, gMouseContext);
        if (kind == HIT_NOTHING)
            kind = score->HitStaffArea (point, gMouseContext);
    }

    m_hitKind = kind;

    switch (gToolState.m_tool)
    {
        case 2: m_cursor.setVisible (false); SetPointer (POINTER_ERASER); break;
        case 3: m_cursor.setVisible (false); SetPointer (POINTER_SCALE); break;
        case 4: m_cursor.setVisible (false); SetPointer (POINTER_HAND); break;
        case 5: m_cursor.setVisible (false); SetPointer (gCtrlDown ? POINTER_ZOOM_OUT : POINTER_ZOOM_IN); break;
        case 6: break;
        default: ShowHoverShape (*score, point); break;
    }
}

// Empty selection; the score's current bar and track-bar current again.
void CPagePane::DeselectAndRelink()
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    DeselectAll();

    if (HasTracksAndBars (*score))
        score->LinkChainAt (score->m_context.m_track, score->m_context.m_measure);
}

// The press: focus, hit test, selection by click and the tool's task.
void CPagePane::mouseDown (const juce::MouseEvent& event)
{
    CScore* score = gScore;

    if (score == nullptr || ! m_bPainted)
        return;

    if (getWantsKeyboardFocus() && isShowing())
        grabKeyboardFocus();
    m_bMouseDown = true;
    m_pClickedItem = nullptr;
    gDragTask = nullptr;
    RecordModifiers (event);
    m_lastDrag = event.getPosition();

    const juce::Point<int> point = event.getPosition();
    const bool tracks = HasTracksAndBars (*score);

    if (gPlaying)
    {
        if (! tracks)
            return;
        gMouseContext = score->m_context;
        gMouseContext.m_page = m_page;
        gMouseContext.m_pView = this;
        score->HitTest (point, gMouseContext);
        MoveCursor (false, gMouseContext.m_track, gMouseContext.m_measure, gMouseContext.m_staff);
        return;
    }

    if (PageDataMode::IsActive() && ! event.mods.isPopupMenu())
    {
        if (tracks)
            PageDataMode::Press (*this, event);
        return;
    }

    gClickCount = event.getNumberOfClicks();
    const bool sideButton = event.mods.isPopupMenu() || event.mods.isMiddleButtonDown();
    gMouseContext.m_pItem = nullptr;

    if (tracks)
    {
        gMouseContext = score->m_context;
        gMouseContext.m_page = m_page;
        gMouseContext.m_pView = this;
        score->HitTest (point, gMouseContext);
        HoverHitTest (point);
        gHitKind = m_hitKind;
        if (m_hitKind == CScoreHitTest::HIT_PAGE_ITEM)
            gHitItem = gMouseContext.m_pItem;
        gMouseContext.m_page = m_page;
        gMouseContext.m_pView = this;
        score->m_context.m_pView = this;
        StoreClickedPitch (*score);
    }

    CScoreItem* item = gMouseContext.m_pItem;

    if (item != nullptr)
    {
        score->m_context = gMouseContext;
        if (sideButton)
            return;
        if (TypeOf (item) == static_cast<int> (TItemType::GUITARFRAME_OBJ) && gToolState.m_tool == 1 && gToolState.m_tab == 2)
        {
            if (gPageMouseLinks.editChord)
                gPageMouseLinks.editChord (*this, point);
            return;
        }
    }
    else if (tracks)
    {
        MoveCursor (false, gMouseContext.m_track, gMouseContext.m_measure, -1);
        score->m_context = gMouseContext;
        score->m_context.m_page = m_page;
        score->HitTest (point, score->m_context);
    }

    score->m_context.m_page = gMouseContext.m_page;

    if (sideButton)
        return;
    if (gToolState.m_tool == 1 && gToolState.m_tab == 1 && gToolState.m_code == 4 && gShiftDown)
        return;

    m_pClickedItem = item;

    if (tracks)
    {
        score->SetCurPosition (gMouseContext.m_track, gMouseContext.m_staff, gMouseContext.m_measure, -1);
        MoveCursor (false, gMouseContext.m_track, gMouseContext.m_measure, gMouseContext.m_staff);
    }

    if (item == nullptr)
    {
        if (! gShiftDown && ! gCtrlDown && ! gAltDown)
            DeselectAndRelink();
        StartMouseTask (event);
        return;
    }

    if (gClickCount == 2)
        return;

    CSelect& selection = CSelect::Of (*score);
    auto* barItem = static_cast<CBarItem*> (static_cast<CScoreItem*> (item));
    const bool selectable = TypeOf (item) != static_cast<int> (TItemType::STAFF_OBJ);
    const bool note = TypeOf (item) == static_cast<int> (TItemType::NOTE_OBJ);

    // A Ctrl-press on fret heads steps the pressed head alone.
    if (gCtrlDown && PageMouseTasks::HasFretHeads (item))
        DeselectAndRelink();

    if (item->IsSelected() && gCtrlDown)
    {
        if (selectable && barItem->IsPartSelected (gHitPart))
            selection.DeselectItemPart (barItem, gHitPart, gFoundTrkBar, true);
        else
        {
            if (note)
                AuditionHead (*barItem, gHitPart, gMouseContext.m_track);
            if (selectable)
                selection.AddItem (barItem, gHitPart, gFoundTrkBar, true);
        }
        selection.CountItems();
        const int type = TypeOf (item);
        if (type == static_cast<int> (TItemType::TEXT_OBJ) || type == static_cast<int> (TItemType::PAGETEXT_OBJ))
            StartMouseTask (event);
        else
            m_pClickedItem = nullptr;
        return;
    }

    // A note whose clicked head is not among its selected heads is pressed
    // as an unselected note: the selection gives way to that head.
    if (item->IsSelected() && (gShiftDown || ! note || barItem->IsPartSelected (gHitPart)))
    {
        StartMouseTask (event);
        return;
    }

    if (! gShiftDown && ! gCtrlDown)
        DeselectAndRelink();
    if (selectable && ! (note && gHitArea != 0))
        selection.AddItem (barItem, gHitPart, gFoundTrkBar, true);
    StartMouseTask (event);
}

// The text panel follows a grabbed text (measure 0, system 1, rehearsal 2,
// page 3) or expression (4; 5 for a divisi word, whose extraction type the
// tool record takes).
void CPagePane::ChooseTextType (CScoreItem& item)
{
    const int type = TypeOf (&item);
    int textType = -1;

    if (type == static_cast<int> (TItemType::TEXT_OBJ) || type == static_cast<int> (TItemType::PAGETEXT_OBJ))
    {
        const auto& text = static_cast<const CText&> (static_cast<CBarItem&> (item));
        if (text.m_textKind == CText::PAGE_TEXT)
            textType = CText::PAGE_TEXT;
        else if (CText::Ops::IsSystemText (text))
            textType = CText::SYSTEM_TEXT;
        else if (CText::Ops::IsRehearsalText (text))
            textType = CText::REHEARSAL_TEXT;
        else
            textType = CText::MEASURE_TEXT;
    }
    else if (type == static_cast<int> (TItemType::EXPRESSION_OBJ))
    {
        const auto& expression = static_cast<const CExpression&> (static_cast<CBarItem&> (item));
        textType = CText::EXPRESSION_TEXT;
        if (IsExtractionWord (expression.GetText()))
        {
            textType = CText::EXTRACT_PART_TEXT;
            gToolState.m_extractKind = expression.m_unisonType;
        }
    }

    if (textType >= 0 && gPageMouseLinks.selectTextType)
        gPageMouseLinks.selectTextType (textType);
}

// The clicked staff position read with the clef and key in force there:
// the pitch note entry from the keys goes on from. Only a press that names a
// pitch moves it: on a note, the pressed head's own pitch; on an empty place
// of the staff or its ledger lines, the position's. A press on a lyric, a
// dynamic or any other item, or far off the staff, leaves it as it was, so
// that the next typed letter still lands near the last note.
void CPagePane::StoreClickedPitch (CScore& score)
{
    CTrkBar* trkBar = gMouseContext.GetTrkBar (score);

    if (trkBar == nullptr)
        return;

    if (CScoreItem* item = gMouseContext.m_pItem)
    {
        const int type = TypeOf (item);
        if (type != static_cast<int> (TItemType::NOTE_OBJ) && type != static_cast<int> (TItemType::RAWNOTE_OBJ))
            return;
        const auto& note = static_cast<const CRawNote&> (*static_cast<CBarItem*> (item));
        if (const THeadPart* head = note.GetPart (std::clamp (gHitPart, 0, std::max (note.m_numParts - 1, 0))))
            gToolState.SetStepPitch (head->m_pitch);
        return;
    }

    if (std::abs (gMouseContext.m_hitValues[0]) > CLICKED_PITCH_REACH)
        return;

    int clef = 0;
    int key = 0;
    CTrkBarKeys (*trkBar).GetClefAndKey (gMouseContext.m_hPos, gMouseContext.m_staff, clef, key, nullptr);
    gToolState.SetStepPitch (ScalePosToPitch (gMouseContext.m_hitValues[0], clef, key));
}

// The clicked head of a note heard on its track and voice (not on a
// tablature track), stopped again shortly after.
void CPagePane::AuditionHead (CBarItem& note, int part, int track)
{
    CScore* score = gScore;
    CTrack* owner = score != nullptr ? score->GetTrack (track) : nullptr;

    if (owner == nullptr || owner->IsTablature() || gTaskLinks.playNote == nullptr
        || (note.m_type != NOTE_OBJ && note.m_type != RAWNOTE_OBJ))
        return;

    const THeadPart* head = static_cast<CRawNote&> (note).GetPart (part < 0 ? 0 : part);

    if (head == nullptr)
        return;

    if (m_auditionStop.isTimerRunning())
        m_auditionStop.timerCallback();
    m_auditionStop.m_pScore = score;
    m_auditionStop.m_track = track;
    m_auditionStop.m_pitch = head->m_pitch;
    m_auditionStop.m_voice = note.GetVoice();
    gTaskLinks.playNote (*owner, head->m_pitch, std::max<int> (head->m_onVelocity, 1), note.GetVoice());
    m_auditionStop.startTimer (AUDITION_MS);
}

// A head still sounding is silenced with the pane.
CPagePane::TAuditionStop::~TAuditionStop()
{
    if (isTimerRunning())
        timerCallback();
}

// The note-off of the sounded head, on the score it was sounded in.
void CPagePane::TAuditionStop::timerCallback()
{
    stopTimer();
    if (m_pScore != nullptr && gScore == m_pScore && gTaskLinks.playNote != nullptr)
        if (CTrack* track = m_pScore->GetTrack (m_track))
            gTaskLinks.playNote (*track, m_pitch, 0, m_voice);
    m_pScore = nullptr;
}

// The tool's task made and pressed; a failure undoes its partial edit.
void CPagePane::StartMouseTask (const juce::MouseEvent& event)
{
    CScore* score = gScore;

    if (score == nullptr)
        return;

    const int tool = gToolState.m_tool;

    if (m_bOverHandle && tool != 2)
        gToolState.m_tool = 0;
    if (m_bOverHandle && gMouseContext.m_pItem != nullptr)
        ChooseTextType (*gMouseContext.m_pItem);

    const CMeasureGraphics::Scope measuring;
    CDragTask* task = nullptr;
    CScoreItem* item = gMouseContext.m_pItem;

    try
    {
        if (HasTracksAndBars (*score))
        {
            switch (gToolState.m_tool)
            {
                case 0:
                case 5: task = PageMouseTasks::CreateSelectTask (*this, event, item); break;
                case 1: task = PageMouseTasks::CreateInsertTask (*this, event, item); break;
                case 2: task = PageMouseTasks::CreateEraseTask (*this, event, item); break;
                case 3: task = PageMouseTasks::CreateScaleTask (item); break;
                case 4: task = PageMouseTasks::CreateHandTask (*this, event); break;
                default: break;
            }
        }

        gDragTask = task;

        if (task != nullptr)
        {
            task->MouseDown (event.getPosition());

            if (gToolState.m_tool == 1 && gToolState.m_tab == 0 && gToolState.m_kind == 9 && gToolState.m_code == 6)
            {
                m_bMouseDown = true;
                gToolState.m_tool = tool;
                mouseUp (event);
            }
        }
    }
    catch (const std::exception&)
    {
        if (task != nullptr)
        {
            task->SwapUndoState();
            delete task;
        }
        gDragTask = nullptr;
    }

    CSelect::Of (*score).CountItems();
    gToolState.m_tool = tool;
    repaint();
}

// The drag to the task, or the hand's scroll; repeated while held.
void CPagePane::mouseDrag (const juce::MouseEvent& event)
{
    RecordModifiers (event);
    CScore* score = gScore;

    if (score == nullptr || gPlaying || event.mods.isPopupMenu())
        return;
    if (gToolState.m_tool == 1 && gToolState.m_tab == 1 && gToolState.m_code == 4 && gShiftDown)
        return;

    const juce::Point<int> point = event.getPosition();

    if (PageDataMode::IsActive())
    {
        PageDataMode::Drag (*this, event);
        return;
    }

    if (gDragTask != nullptr)
    {
        const CMeasureGraphics::Scope measuring;
        gDragTask->MouseDrag (point);
        // The selection rectangle of the task is what the panes paint.
        gRubberRect = CRect { gDragRect.getX(), gDragRect.getY(), gDragRect.getWidth(), gDragRect.getHeight() };
        gRubberPage = gDragRectPage;
    }
    else if (gToolState.m_tool == 4 && gPageMouseLinks.scroll)
    {
        const auto moved = point - m_lastDrag;
        gPageMouseLinks.scroll (static_cast<float> (moved.x) / HAND_SCROLL_DIVISOR,
                                static_cast<float> (moved.y) / HAND_SCROLL_DIVISOR);
    }

    m_lastDrag = point;
    beginDragAutoRepeat (DRAG_REPEAT_MS);
}

// The chosen amount on the bend's part, filed as "Set Bend Amount" over
// the current track and measure; a dismissed menu changes nothing.
void CPagePane::SetBendAmount (CBend& bend, int part, juce::Point<int> screenPoint)
{
    const int amount = bend.ChooseAmount (screenPoint, part);
    CScore* score = gScore;

    if (amount < 0 || score == nullptr)
        return;

    const TScoreContext& context = score->m_context;
    if (CreateUndoTask ("Set Bend Amount", context.m_track, context.m_measure, context.m_track, context.m_measure) == nullptr)
        return;
    bend.SetAmount (part, amount);
    repaint();
}

// Double clicks, page pictures and the right and middle buttons: true when
// the release goes on to the task.
bool CPagePane::ReleaseButtons (const juce::MouseEvent& event)
{
    const juce::Point<int> point = event.getPosition();

    if (gClickCount == 2 && m_pClickedItem != nullptr)
    {
        DeselectAndRelink();
        if (gPageMouseLinks.doubleClickEdit)
            gPageMouseLinks.doubleClickEdit (*this, point);
        m_pClickedItem = nullptr;
        return false;
    }

    if (gToolState.m_tool == 1 && gToolState.m_tab == 0 && gToolState.m_kind == 9 && gToolState.m_code == PAGE_PICTURE_TYPE)
    {
        delete gDragTask;
        gDragTask = nullptr;
        CRect area = gRubberRect;
        if (area.m_width < MIN_PICTURE_BAND || area.m_height < MIN_PICTURE_BAND)
            area = {};
        gRubberRect = {};
        if (gPageMouseLinks.savePageImage)
            gPageMouseLinks.savePageImage (area);
        repaint();
        return false;
    }

    if (gToolState.m_tool == 1 && gToolState.m_tab == 1 && gToolState.m_code == 4 && gShiftDown && gDragTask == nullptr)
    {
        if (gPageMouseLinks.insertExpression)
        {
            CScore* score = gScore;
            const CStaff* staff = score != nullptr ? score->m_context.GetStaff (*score) : nullptr;
            gPageMouseLinks.insertExpression (*this, point, staff != nullptr && point.y < staff->GetTop (score->m_context.m_staff));
        }
        return false;
    }

    if (event.mods.isPopupMenu() && m_pClickedItem == nullptr && gScore != nullptr
        && gScore->m_context.m_pItem != nullptr && TypeOf (gScore->m_context.m_pItem) == static_cast<int> (TItemType::BEND_OBJ))
    {
        if (gHitPart != 0)
            SetBendAmount (*static_cast<CBend*> (static_cast<CBarItem*> (gScore->m_context.m_pItem)), gHitPart,
                           localPointToGlobal (point));
        return false;
    }

    if (event.mods.isPopupMenu())
    {
        gRubberRect = {};
        if (gPageMouseLinks.contextMenu)
            gPageMouseLinks.contextMenu (*this, point);
        return false;
    }

    if (event.mods.isMiddleButtonDown())
    {
        gRubberRect = {};
        if (gEditActionLinks.doCommand)
        {
            gEditActionLinks.doCommand (EDIT_COPY_COMMAND, -1);
            gEditActionLinks.doCommand (EDIT_PASTE_COMMAND, -1);
        }
        return false;
    }

    if (! m_bMouseDown || gPlaying)
    {
        gRubberRect = {};
        return false;
    }

    m_bMouseDown = false;
    m_cursor.setVisible (false);
    return true;
}

// The release: the task filed or deleted, then a zoom or its command.
void CPagePane::mouseUp (const juce::MouseEvent& event)
{
    gDragging = false;
    CScore* score = gScore;

    if (score == nullptr || ! m_bPainted)
        return;

    RecordModifiers (event);
    const bool moved = event.getDistanceFromDragStart() > ZOOM_DRAG_DISTANCE;
    bool zoomClick = gToolState.m_tool == 5 || (gToolState.m_tool == 0 && event.mods.isAltDown() && moved);
    const CSelect& selection = CSelect::Of (*score);

    if (event.mods.isAltDown() && event.mods.isCtrlDown() && m_pClickedItem == nullptr && ! event.mods.isShiftDown()
        && selection.HasSelection() && ! zoomClick)
    {
        if (gEditActionLinks.doCommand)
            gEditActionLinks.doCommand (EDIT_QUICK_COPY_COMMAND, -1);
        return;
    }

    if (PageDataMode::IsActive() && ! event.mods.isPopupMenu())
    {
        m_bMouseDown = false;
        PageDataMode::Release (*this, event);
        return;
    }

    if (HasTracksAndBars (*score))
    {
        if (! ReleaseButtons (event))
        {
            delete gDragTask;
            gDragTask = nullptr;
            return;
        }
        if (m_pClickedItem != nullptr)
            zoomClick = false;
    }

    if (gDragTask != nullptr)
    {
        CDragTask* task = gDragTask;
        gDragTask = nullptr;
        const CMeasureGraphics::Scope measuring;
        task->MouseUp (event.getPosition());
        CDragTask::FileReleasedTask (task);
    }

    const juce::Rectangle<int> band (gRubberRect.m_x, gRubberRect.m_y, gRubberRect.m_width, gRubberRect.m_height);
    gRubberRect = {};

    if (gToolState.IsPlainNoteEntry())
        m_cursor.setVisible (true);

    if (zoomClick)
    {
        DeselectAndRelink();
        if (gPageMouseLinks.zoom)
        {
            if (event.mods.isCtrlDown())
                gPageMouseLinks.zoom (-1, *this, {});
            else if (band.isEmpty())
                gPageMouseLinks.zoom (1, *this, {});
            else
                gPageMouseLinks.zoom (0, *this, band);
        }
    }

    if (HasTracksAndBars (*score))
        MoveCursor (false, score->m_context.m_track, score->m_context.m_measure, -1);
    repaint();
}
