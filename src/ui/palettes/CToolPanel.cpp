#include "ui/palettes/CToolPanel.h"

#include "audio/CMidi.h"
#include "platform/AsciiCase.h"

#include "commands/CommandLinks.h"
#include "commands/CommandRouter.h"
#include "commands/CurrentScore.h"
#include "commands/DocumentLinks.h"
#include "commands/EditKeys.h"
#include "commands/ScoreAccessors.h"
#include "commands/TOpenScoreList.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/score/CScore.h"
#include "model/score/CScoreTask.h"
#include "notation/CRawNote.h"
#include "notation/CTrkBarKeys.h"
#include "notation/TToolState.h"
#include "prefs/PreferencesStore.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "tasks/core/CSelect.h"
#include "ui/palettes/CNoteTools.h"
#include "ui/palettes/StepInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

CToolPanel* gToolPanelPane = nullptr;
TToolPanelShellLinks gToolPanelShellLinks;

namespace
{
    // The pages sit below the strip and leave this much of the panel's
    // height below them.
    constexpr int TOOL_PAGE_TOP = CPanelContainer::TAB_STRIP_HEIGHT;
    constexpr int TOOL_PAGE_BOTTOM_GAP = 23;

    // The note box's kind, and its last cell that the step timer serves
    // (the double whole rest; the note values come before it).
    constexpr int NOTE_BOX_KIND = 0;
    constexpr int LAST_STEP_TICK_CODE = 9;
    // The transpose operation's mode that moves by semitones.
    constexpr int SEMITONE_MODE = 2;
    constexpr int TYPED_PITCH_MAX = 127;

    // Whether the key is pressed without Shift, Ctrl and Alt.
    bool IsPlainKey (const juce::KeyPress& key)
    {
        const auto mods = key.getModifiers();
        return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
    }

    // Backspace, Delete and the four arrows: the main view's editing keys
    // of a selection.
    bool IsSelectionEditKey (const juce::KeyPress& key)
    {
        const int code = key.getKeyCode();
        return code == juce::KeyPress::backspaceKey || code == juce::KeyPress::deleteKey
               || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey
               || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey;
    }

    // The note box's quarter note, chosen when the panel is built.
    constexpr int QUARTER_NOTE_CELL = 3;

    // Repaints the main view when it is there.
    void RepaintMainViewOfPanel()
    {
        if (gDocumentLinks.repaintMainView)
            gDocumentLinks.repaintMainView();
    }

    // Called on the MIDI input thread after a message was queued: the tool
    // panel reads the queue on the message thread (chord or step input).
    void WakeToolPanelForInput()
    {
        juce::MessageManager::callAsync ([] {
            if (gToolPanelPane != nullptr)
                gToolPanelPane->PanelTick();
        });
    }
}

// Four tabs over four pages, the symbol page shown with the quarter note
// chosen; the edge line on the right (the panel lies on the window's
// left). Published at once. The palette layout stored in the preferences
// is applied, or the default one stored there; the note box is current.
// The panel looks (PanelTick) at each MIDI input from here on.
CToolPanel::CToolPanel()
{
    setName ("CToolPanel");
    gToolPanelPane = this;
    m_numTabs = NUM_TOOL_TABS;

    addAndMakeVisible (m_symbolPage);
    for (auto* page : std::initializer_list<juce::Component*> { &m_textPage, &m_chordPage, &m_lyricPage })
        addChildComponent (page);

    CToolBox* noteBox = m_symbolPage.GetBox (CSymbolPanel::NOTE_KIND);
    gToolState.m_noteCell = QUARTER_NOTE_CELL;
    noteBox->SelectCell (QUARTER_NOTE_CELL);

    m_pCurPanel = &m_symbolPage;
    m_bLineRight = 1;
    SetNoteInputWake (WakeToolPanelForInput);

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
    {
        SetNoteInputWake (nullptr);
        gToolPanelPane = nullptr;
    }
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

    const int oldTab = gToolState.m_tab;

    if (tab == oldTab)
        return;

    gToolState.m_tab = tab;
    m_curTab = tab;
    repaint();

    if (animate)
        SlideToPanel (oldTab < tab, page);
}

// The page of the record's tab; a tab outside 0-3 has none.
void CToolPanel::PaneActivated (bool active)
{
    if (auto* page = dynamic_cast<CPane*> (GetSubPanel (gToolState.m_tab)))
        page->PaneActivated (active);
}

// The four flags are the chord-row, lyric, slash-chord and dynamics flags
// of the context (the tools that show baselines on the page); the time
// code flag is not a tool's and stays.
void CToolPanel::SlideStart (bool opening)
{
    ++m_slidesStarted;

    // The lyric text box lets the main window's keys go before the panel leaves.
    if (! opening)
        m_lyricPage.m_editor.EndEditing();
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

// The chord page polls MIDI chord input; step input enters the chord
// played since the last tick. What puts music or text into the shown
// score waits for the full score while a part is shown (InsertToolRefused):
// a part's texts, music, fonts and chord settings are copies its next
// showing builds again from the main score. The text and lyric font
// sections' font, size, style and "Replace in score", the Chords tab's
// chord entry, the Settings and Font tabs' settings and the lyric page's
// "Apply" are greyed here; the tool boxes' cells and the text page's rows
// and cells dim themselves, and the repaint shows it.
void CToolPanel::PanelTick()
{
    const bool refused = InsertToolRefused();
    if (refused != m_bInsertRefused)
    {
        m_bInsertRefused = refused;
        std::vector<juce::Component*> waiting = m_chordPage.ScoreSettingControls();
        for (CFontSectionPane* fonts : { static_cast<CFontSectionPane*> (&m_textPage.m_fontSection),
                                         static_cast<CFontSectionPane*> (&m_lyricPage.m_fontSection) })
            for (juce::Component* control : fonts->ScoreFontControls())
                waiting.push_back (control);
        waiting.push_back (&m_chordPage.m_entrySection);
        waiting.push_back (&m_lyricPage.m_applyButton);
        for (juce::Component* waits : waiting)
            waits->setEnabled (! refused);
        repaint();
    }

    switch (ToolPanelTickFor (gToolState))
    {
        case EToolTick::STEP_INPUT:
            StepInputTick();
            break;
        case EToolTick::CHORD_INPUT:
            m_chordPage.PollMidiInput();
            break;
        case EToolTick::NOTHING:
            break;
    }
}

// The pages' keys come first, then Escape and the quick symbols, which work
// with any tool; the typed pitch and the step keys only while step entry is
// ready.
bool CToolPanel::HandleToolKey (const juce::KeyPress& key)
{
    if (gToolState.m_tool == TToolState::INSERT_TOOL && PageTakesKey (key))
        return true;

    if (key.getKeyCode() == juce::KeyPress::escapeKey && IsPlainKey (key))
    {
        ChooseSelectionTool();
        return true;
    }

    // Ctrl and Alt are left out as well as Shift, so that Ctrl+P and the
    // like still reach their menu commands; while the program has no quick
    // symbols to show, "P" is left to the main view.
    const juce::juce_wchar typed = AsciiCase::UpperLetter (key.getTextCharacter());

    if (typed == 'P' && IsPlainKey (key) && gCommandLinks.showQuickSymbols)
    {
        DoCommand (gOpenScores, QUICK_SYMBOLS_COMMAND, -1);
        return true;
    }

    if (CSelect::CurrentScoreHasSelection() && IsPlainKey (key) && IsSelectionEditKey (key))
        return false;

    if (! IsStepEntryReady())
        return false;

    if (typed == '+' || typed == '-')
    {
        StepTypedPitch (typed == '+' ? 1 : -1);
        return true;
    }

    return gPaletteNoteTools != nullptr && gPaletteNoteTools->HandleStepKey (key);
}

// The chord page's typed chord names (capital letters too) and the
// expression list's typed names (the Text tab with the type "Expression")
// come before the swallowed keys. Each tab swallows the keys that must not
// reach the score while its page is being typed into.
bool CToolPanel::PageTakesKey (const juce::KeyPress& key)
{
    if (gToolState.m_tab == CHORDS_TAB && m_chordPage.HandleChordKey (key))
        return true;
    if (gToolState.m_tab == TEXT_TAB && m_textPage.m_textType == CTextPanel::EXPRESSION_TYPE
        && m_textPage.m_exprSection.TypeAhead (key))
        return true;

    if (! IsPlainKey (key))
        return false;

    const int code = key.getKeyCode();

    switch (gToolState.m_tab)
    {
        case CHORDS_TAB:
        case TEXT_TAB:
            return code == juce::KeyPress::backspaceKey;
        case LYRICS_TAB:
            return code == juce::KeyPress::backspaceKey || code == juce::KeyPress::spaceKey;
        default:
            return false;
    }
}

// The transport shows the tool when it is there. The score's selection goes
// and the views that show it or the tool are repainted.
void CToolPanel::ChooseSelectionTool()
{
    if (gDocumentLinks.setTool)
        gDocumentLinks.setTool (TToolState::SELECT_TOOL);
    else
        gToolState.m_tool = TToolState::SELECT_TOOL;

    if (gScore == nullptr)
        return;

    DeselectAll();
    RepaintMainViewOfPanel();
    RepaintEditViews();
}

// The note box shows the typed pitch, so the panel repaints either way.
void CToolPanel::StepTypedPitch (int step)
{
    if (! (gPrefs.m_stepEnterTypedPitch && CSelect::CurrentScoreHasSelection() && TransposeFirstSelected (step)))
        gToolState.SetStepPitch (std::min (gToolState.m_stepPitch + step, TYPED_PITCH_MAX));

    repaint();
}

// The undo step saves the track-bar of the note it transposes, wherever the
// cursor stands, so that Undo gives the note its pitch back. The note is
// looked up again after the save: the pointer is not kept across it.
bool CToolPanel::TransposeFirstSelected (int step)
{
    CScore& score = *gScore;
    CSelect& selection = CSelect::Of (score);
    CTrkBar* trkBar = nullptr;

    if (selection.FindFirstSelected (true, &trkBar) == nullptr || trkBar == nullptr)
        return false;

    const int track = trkBar->GetResolvedTrackIndex();
    const int bar = trkBar->GetResolvedBarIndex();

    if (CreateUndoTask ("Transpose", track, bar, track, bar) == nullptr)
        return true;

    auto* note = static_cast<CRawNote*> (selection.FindFirstSelected (true, &trkBar));

    if (note == nullptr || trkBar == nullptr)
        return true;

    int clef = 0;
    int key = 0;
    trkBar->LinkChain();
    CTrkBarKeys (*trkBar).GetClefAndKey (note->m_slot, note->GetStaff(), clef, key, nullptr);
    note->Transpose (step, SEMITONE_MODE, true, clef, key);

    if (selection.m_numSelected == 1)
        if (CTrack* owner = trkBar->GetTrack(); owner != nullptr)
            for (int n = 0; n < note->m_numParts; ++n)
                if (const THeadPart* head = note->GetPart (n); head != nullptr && head->IsSelected())
                {
                    owner->PlayNote (head->m_pitch, head->m_onVelocity, note->GetVoice(), true);
                    break;
                }

    trkBar->LinkChain();
    CTrkBarKeys (*trkBar).RedoAccidentals();
    RepaintMainViewOfPanel();
    return true;
}

// See the header.
EToolTick ToolPanelTickFor (const TToolState& tool)
{
    if (tool.m_tab == CToolPanel::CHORDS_TAB)
        return EToolTick::CHORD_INPUT;

    if (tool.m_tab == CToolPanel::SYMBOLS_TAB && tool.m_tool == TToolState::INSERT_TOOL && tool.m_kind == NOTE_BOX_KIND
        && tool.m_code <= LAST_STEP_TICK_CODE)
        return EToolTick::STEP_INPUT;

    return EToolTick::NOTHING;
}

// See the header.
bool IsStepEntryReady()
{
    return gToolState.m_tool == TToolState::INSERT_TOOL && gToolState.m_tab == CToolPanel::SYMBOLS_TAB
           && gToolState.m_kind == NOTE_BOX_KIND && gStepInputOn && ! gPlaying;
}

// See the header.
bool IsToolPanelCloseSwipe (float dx, float dy)
{
    return std::abs (dx) > std::abs (dy) && dx < 0.0f && dx < 2.0f * dy;
}
