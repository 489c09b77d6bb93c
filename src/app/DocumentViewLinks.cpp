#include "app/DocumentViewLinks.h"

#include "audio/CMidiFileWriter.h"
#include "audio/CScorePlayer.h"
#include "audio/TapeDeckSeams.h"

#include "app/CAlert.h"
#include "app/CBarSlider.h"
#include "app/CMainView.h"
#include "app/ContentComp.h"
#include "app/CMainWindow.h"
#include "app/CPagePane.h"
#include "app/CProgressBar.h"
#include "app/CScoreView.h"
#include "app/CTransport.h"
#include "app/PrintScore.h"
#include "commands/DocumentLinks.h"
#include "commands/PlayFollower.h"
#include "interchange/CMusicXmlExport.h"
#include "music/PitchTables.h"
#include "notation/TToolState.h"
#include "prefs/TPrefs.h"
#include "render/CArtist.h"
#include "ui/controls/CFileBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // The browser's captions ("file:") in the dialogs' text colour.
    void ShowCaptionsOnTheme (juce::FileBrowserComponent& browser)
    {
        const juce::Colour text = TTheme::C (gPrefs.m_theme.dlgTextC);
        for (auto* child : browser.getChildren())
            if (auto* caption = dynamic_cast<juce::Label*> (child))
                caption->setColour (juce::Label::textColourId, text);
    }

    // The transport bar of the main view, if any.
    CTransport* FindTransport()
    {
        return gMainView != nullptr ? &gMainView->GetTransport() : nullptr;
    }
}

// The sequencer's bar and the ticks into it, with the quarter beat they
// fall on; false while nothing plays.
bool ReadPlayPosition (TPlayPosition& position)
{
    if (! gPlaying)
        return false;
    const TBarPosition now = gScorePlayer.GetPlayPosition();
    position.measure = now.bar;
    position.clock = std::max (0, now.tick);
    position.beat = position.clock / CLOCKS_PER_QUARTER;
    position.tick = position.clock % CLOCKS_PER_QUARTER;
    return true;
}

// The framework's file browser in a dialog box of our own rather than the
// system's chooser: it shows the choice's title above the list on any
// desktop, and its name box and path box take a typed or pasted path (a
// path in the name box and Return go to its folder and file). The keyboard
// focus goes back where it was (the main view when nothing had it) when the
// box closes.
juce::File RunFileChooser (const TFileChoice& choice)
{
    using Browser = juce::FileBrowserComponent;
    const int flags = choice.folder ? Browser::canSelectDirectories | Browser::openMode
                                    : Browser::canSelectFiles
                                          | (choice.save ? Browser::saveMode | Browser::warnAboutOverwriting
                                                         : Browser::openMode);
    const juce::String pattern = choice.pattern.trim().isEmpty() ? juce::String ("*") : choice.pattern;
    juce::WildcardFileFilter filter (pattern, {}, choice.title);
    CFileBrowser browser (flags, choice.start, choice.folder ? nullptr : &filter, nullptr);
    const bool save = choice.save && ! choice.folder;
    juce::FileChooserDialogBox box (choice.title, TRANS ("Type or paste a path into the file name box and press Return."),
                                    browser, save, TTheme::C (gPrefs.m_theme.dlgBackC).withAlpha (1.0f),
                                    nullptr);
    ShowCaptionsOnTheme (browser);

    juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());
    if (focused == nullptr)
        focused = gMainView;
    const bool chosen = box.show();

    if (focused != nullptr && focused->isShowing())
        focused->grabKeyboardFocus();
    return chosen ? browser.getSelectedFile (0) : juce::File();
}

// The entries that need no desktop.
void InstallDocumentViewLinks()
{
    gDocumentLinks.askYesNoCancel = [] (const juce::String& title, const juce::String& line, const juce::String& line2) {
        return CAlert::AskYesNoCancel (title, line, line2);
    };
    gDocumentLinks.askYesCancel = [] (const juce::String& title, const juce::String& message) {
        return CAlert::AskYesCancelAt (title, message, std::nullopt);
    };
    gDocumentLinks.hasScoreView = [] { return gScoreView != nullptr; };
    gDocumentLinks.exportMusicXml = ExportMusicXmlScore;
    gDocumentLinks.exportMidi = [] (CScore& score, const juce::File& file) { return ExportMidiFile (score, file); };
    gDocumentLinks.stopMainTimer = [] {
        if (gMainView != nullptr)
            gMainView->stopTimer();
    };
    // A running panel slide keeps its 10 ms steps; its end starts the
    // 100 ms look again.
    gDocumentLinks.startMainTimer = [] {
        if (gMainView != nullptr && gSlideCounter == 0)
            gMainView->Wake();
    };
    gDocumentLinks.setWindowTitle = [] (const juce::String& title) {
        if (gMainWindow != nullptr)
            gMainWindow->setName (title);
    };
    gDocumentLinks.refreshMainView = [] (int percent) {
        if (gMainView != nullptr)
            gMainView->ShowScoreOpened (percent);
    };
    gDocumentLinks.resetProgress = [] { StepProgressIfReady (0.0f); };
    gDocumentLinks.repaintMainView = [] {
        WakeMainView();
        if (gMainView != nullptr)
            gMainView->repaint();
    };
    gDocumentLinks.getTool = [] { return gToolState.m_tool; };
    gDocumentLinks.setTool = [] (int tool) {
        if (auto* transport = FindTransport())
            transport->SetTool (tool, -1);
        else
            gToolState.m_tool = tool;
    };
    gDocumentLinks.showPanelAfterNew = [] (bool tools) {
        if (gMainView != nullptr)
            gMainView->ShowPanel (tools ? CMainView::TOOL_PANEL : CMainView::LIBRARY_PANEL, true);
    };
    gDocumentLinks.printScore = [] (TPrinterSettings& settings, const juce::String& title, int pages) {
        return PrintScore (settings, title, pages);
    };
    gDocumentLinks.updatePlayButtons = [] {
        if (auto* transport = FindTransport())
            transport->UpdatePlayButtons();
    };
    gDocumentLinks.showHiddenPanels = [] {
        if (gMainView != nullptr)
            gMainView->HidePanels (false);
    };
    gDocumentLinks.showPlayPosition = [] (int measure, int clock) {
        if (gMainView != nullptr)
            gMainView->SetPlayLine (measure, clock);
    };
    gDocumentLinks.setBarSliderValue = [] (int measure) {
        if (gMainView != nullptr)
            gMainView->GetBarSlider().setValue (measure, juce::dontSendNotification);
    };
    gDocumentLinks.placePlayLine = [] (int page, juce::Rectangle<int> area) {
        juce::Component& line = GetPlayLine();
        auto* pane = page >= 0 ? CScoreView::GetValidPagePane (page) : nullptr;
        if (pane == nullptr || gScoreView == nullptr)
        {
            line.setVisible (false);
            return;
        }
        if (line.getParentComponent() != gScoreView)
            gScoreView->addChildComponent (line);
        line.setBounds (gScoreView->getLocalArea (pane, area));
        line.setVisible (true);
        line.toFront (false);
    };
    gDocumentLinks.getViewArea = [] {
        return gScoreViewPort != nullptr ? gScoreViewPort->getViewArea() : juce::Rectangle<int>();
    };
    gDocumentLinks.getContentWidth = [] {
        return gScoreViewPort != nullptr && gScoreViewPort->getViewedComponent() != nullptr
                   ? gScoreViewPort->getViewedComponent()->getWidth()
                   : 0;
    };
    gDocumentLinks.setViewX = [] (int x) {
        if (gScoreViewPort != nullptr)
            gScoreViewPort->setViewPosition (x, gScoreViewPort->getViewPositionY());
    };
    gDocumentLinks.wait = [] (int ms) { juce::Thread::sleep (ms); };
    gDocumentLinks.getPlayPosition = ReadPlayPosition;
    gDocumentLinks.showPreviewPane = [] (bool shown) {
        if (gMainView != nullptr)
            gMainView->ShowPreviewPane (shown);
    };
    // The page pane under the mouse takes the pointer's place for its hover;
    // the others show no note cursor, so none is left behind on a page the
    // pointer has left.
    gDocumentLinks.updateHover = [] {
        if (gScoreView == nullptr)
            return;
        const juce::Point<int> mouse = juce::Desktop::getMousePosition();
        CPagePane* under = gScoreView->GetPagePaneAt (mouse.x, mouse.y);
        for (int i = 0; i < gScoreView->GetNumPanes(); ++i)
            if (CPagePane* pane = gScoreView->GetPagePane (i); pane != nullptr && pane != under)
                pane->HideNoteCursor();
        if (under != nullptr)
            under->HoverHitTest (under->getLocalPoint (nullptr, mouse));
    };
    gDocumentLinks.tapeDeckCommand = [] (int command) { HandleRecordCommand (command); };
}
