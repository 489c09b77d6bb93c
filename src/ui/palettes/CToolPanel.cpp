#include "ui/palettes/CToolPanel.h"

#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "model/score/CScore.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"

#include <cmath>

CToolPanel* gToolPanelPane = nullptr;
TToolPanelShellLinks gToolPanelShellLinks;

namespace
{
    // The pages sit below the strip and leave this much of the panel's
    // height below them.
    constexpr int TOOL_PAGE_TOP = CPanelContainer::TAB_STRIP_HEIGHT;
    constexpr int TOOL_PAGE_BOTTOM_GAP = 23;

    // The tool record's selection tool.
    constexpr int SELECTION_TOOL = 0;

    // The note box's quarter note, chosen when the panel is built.
    constexpr int QUARTER_NOTE_CELL = 3;

    // Repaints the main view when it is there.
    void RepaintMainViewOfPanel()
    {
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }
}

// Four tabs over four pages, the symbol page shown with the quarter note
// chosen; the edge line on the right (the panel lies on the window's
// left). Published at once. The palette layout stored in the preferences
// is applied, or the default one stored there; the note box is current.
CToolPanel::CToolPanel()
{
    setName ("CToolPanel");
    gToolPanelPane = this;
    m_numTabs = NUM_TOOL_TABS;

    addAndMakeVisible (m_symbolPage);
    for (auto* page : { &m_textPage, &m_chordPage, &m_lyricPage })
        addChildComponent (page);

    CToolBox* noteBox = m_symbolPage.GetBox (CSymbolPanel::NOTE_KIND);
    gToolState.m_noteCell = QUARTER_NOTE_CELL;
    noteBox->SelectCell (QUARTER_NOTE_CELL);

    m_pCurPanel = &m_symbolPage;
    m_bLineRight = 1;

    juce::XmlElement layout ("ToolPanel");
    if (gToolPanelLayout != nullptr && GetToolPanelLayout (layout))
    {
        ReadPaletteLayout (m_symbolPage, layout);
        noteBox->SelectCell (noteBox->m_cell);
        noteBox->PublishTool();
    }
    else
        StoreToolPanelLayout();

    m_symbolPage.MakeBoxCurrent (CSymbolPanel::NOTE_KIND);
}

// Moving pages are put at their ends before the pages go; unpublished.
CToolPanel::~CToolPanel()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    for (auto* page : std::initializer_list<juce::Component*> { &m_symbolPage, &m_textPage, &m_chordPage, &m_lyricPage })
        animator.cancelAnimation (page, false);

    if (gToolPanelPane == this)
        gToolPanelPane = nullptr;
}

// The names as the program translates its interface.
juce::String CToolPanel::GetTabName (int tab)
{
    switch (tab)
    {
        case SYMBOLS_TAB: return TRANS ("Symbols");
        case TEXT_TAB: return TRANS ("Text");
        case CHORDS_TAB: return TRANS ("Chords");
        case LYRICS_TAB: return TRANS ("Lyrics");
        default: return {};
    }
}

// In tab order.
juce::Component* CToolPanel::GetSubPanel (int tab)
{
    switch (tab)
    {
        case SYMBOLS_TAB: return &m_symbolPage;
        case TEXT_TAB: return &m_textPage;
        case CHORDS_TAB: return &m_chordPage;
        case LYRICS_TAB: return &m_lyricPage;
        default: return nullptr;
    }
}

// The highlight may lag the tool record (a command can set the record's
// tab first), so it is brought in step on its own before the slide.
void CToolPanel::SelectTab (int tab, bool animate)
{
    juce::Component* page = GetSubPanel (tab);

    if (page == nullptr)
        return;

    if (m_curTab != tab)
    {
        m_curTab = tab;
        repaint();
    }

    const int oldTab = gToolState.m_toolPanelTab;

    if (tab == oldTab)
        return;

    gToolState.m_toolPanelTab = tab;
    m_curTab = tab;
    repaint();

    if (animate)
        SlideToPanel (oldTab < tab, page);
}

// The page of the record's tab; a tab outside 0-3 has none.
void CToolPanel::PaneActivated (bool active)
{
    if (auto* page = dynamic_cast<CPane*> (GetSubPanel (gToolState.m_toolPanelTab)))
        page->PaneActivated (active);
}

// The four flags are the chord-row, lyric, slash-chord and dynamics flags
// of the context (the tools that show baselines on the page); the time
// code flag is not a tool's and stays.
void CToolPanel::SlideStart (bool opening)
{
    ++m_slidesStarted;

    if (opening || gScore == nullptr)
        return;

    auto& flags = gScore->GetContext().m_flags;
    for (int flag = TScoreContext::FLAG_CHORD_ROWS; flag <= TScoreContext::FLAG_DYNAMICS; ++flag)
        flags[flag] = 0;

    RepaintMainViewOfPanel();
}

// Counted; the pages come with the panel.
void CToolPanel::SlideEnd (bool)
{
    ++m_slidesEnded;
}

// Every page gets the same place, shown or not; the symbol page stacks its
// sections again (a drag needs the page's height).
void CToolPanel::resized()
{
    CPanelContainer::resized();

    const juce::Rectangle<int> pageArea (0, TOOL_PAGE_TOP, getWidth(), getHeight() - TOOL_PAGE_BOTTOM_GAP);
    for (auto* page : std::initializer_list<juce::Component*> { &m_symbolPage, &m_textPage, &m_chordPage, &m_lyricPage })
        page->setBounds (pageArea);

    m_symbolPage.Layout();
}

// The page's own writer.
void CToolPanel::WriteToolPanelLayout (juce::XmlElement& element) const
{
    WritePaletteLayout (m_symbolPage, element);
}

// The page's own reader.
void CToolPanel::ReadToolPanelLayout (const juce::XmlElement& element)
{
    ReadPaletteLayout (m_symbolPage, element);
}

// The tab width is a quarter of the panel's (whole pixels); outside the
// four tabs the tooltip stays as it was.
void CToolPanel::mouseMove (const juce::MouseEvent& event)
{
    const int tab = TabAt (event.x);

    if (tab < 0 || ! gToolPanelShellLinks.describeCommand)
        return;

    setTooltip (gToolPanelShellLinks.describeCommand (FIRST_TAB_COMMAND + tab));
}

// The click is the button's own, so the panel closes the way a click on
// the tool bar closes it.
void CToolPanel::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsToolPanelCloseSwipe (dx, dy) && gToolPanelShellLinks.clickPanelButton)
        gToolPanelShellLinks.clickPanelButton();
}

// Only a plain Escape is the panel's so far: the palette keys, the page
// keys and step entry come with the pages.
bool CToolPanel::HandleToolKey (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (key.getKeyCode() != juce::KeyPress::escapeKey || mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown())
        return false;

    if (gDocumentLinks.setTool)
        gDocumentLinks.setTool (SELECTION_TOOL);
    else
        gToolState.m_tool = SELECTION_TOOL;

    if (gScore == nullptr)
        return true;

    DeselectAll();
    RepaintMainViewOfPanel();
    RepaintEditViews();
    return true;
}

// See the header.
bool IsToolPanelCloseSwipe (float dx, float dy)
{
    return std::abs (dx) > std::abs (dy) && dx < 0.0f && dx < 2.0f * dy;
}
