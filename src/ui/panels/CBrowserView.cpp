#include "ui/panels/CBrowserView.h"
#include "platform/AsciiCase.h"

#include "commands/OpenScores.h"
#include "commands/TOpenScoreList.h"
#include "model/score/CScore.h"
#include "platform/DataFolders.h"
#include "prefs/TPrefs.h"
#include "ui/panels/CInfoPanel.h"

CBrowserView* gBrowserView = nullptr;
TBrowserShellLinks gBrowserShellLinks;

namespace
{
    constexpr int BROWSER_SECTION_TITLE = 25;
    constexpr int BROWSER_MARGIN = 8;
    constexpr int BROWSER_TOP = 28;
}

// Section, tree and preview; the tree's first root is the folder kept for
// the tabs other than "Templates".
CBrowserView::CBrowserView (const juce::File& start)
{
    setName ("CBrowserView");
    m_section.m_titleHeight = BROWSER_SECTION_TITLE;
    addAndMakeVisible (m_section);
    gBrowserView = this;
    m_numTabs = NUM_BROWSER_TABS;
    m_pTree = std::make_unique<CFileTree> (start);
    m_pTree->addListener (this);
    m_section.addAndMakeVisible (*m_pTree);
    m_savedRoot = m_pTree->getRoot().getFullPathName();
    m_pTree->setLookAndFeel (&m_look);
    m_pPreview = std::make_unique<CPlayMidiFile>();
    gMidiPreview = m_pPreview.get();
}

// The preview first, then the tree; unpublished.
CBrowserView::~CBrowserView()
{
    m_pTree->setLookAndFeel (nullptr);
    if (gMidiPreview == m_pPreview.get())
        gMidiPreview = nullptr;
    m_pPreview.reset();
    m_pTree->removeListener (this);
    m_section.removeChildComponent (m_pTree.get());
    m_pTree.reset();
    if (gBrowserView == this)
        gBrowserView = nullptr;
}

// The four titles.
juce::String CBrowserView::GetTabName (int tab)
{
    switch (tab)
    {
        case SCORES_TAB: return TRANS ("Scores");
        case TEMPLATES_TAB: return TRANS ("Templates");
        case MUSICXML_TAB: return TRANS ("MusicXML");
        case MIDI_TAB: return TRANS ("MIDI");
        default: return {};
    }
}

// See the header.
juce::Component* CBrowserView::GetSubPanel (int)
{
    return nullptr;
}

// "Templates" keeps the folder shown and goes to the shared templates;
// every other tab goes back to the kept folder.
void CBrowserView::SelectTab (int tab, bool)
{
    if (tab < 0 || tab >= NUM_BROWSER_TABS)
        return;
    const bool wasTemplates = m_tab == TEMPLATES_TAB;
    m_tab = tab;
    m_curTab = tab;
    repaint();
    if (tab == TEMPLATES_TAB)
    {
        if (! wasTemplates)
            m_savedRoot = m_pTree->getRoot().getFullPathName();
        m_pTree->SetRoot (GetSharedDataFolder ("Templates"));
    }
    else
        m_pTree->SetRoot (juce::File (m_savedRoot));
    m_pTree->SetFilterIndex (tab);
    m_pTree->refresh();
    resized();
    repaint();
}

// See the header.
void CBrowserView::resized()
{
    CPanelContainer::resized();
    m_section.setBounds (BROWSER_MARGIN, BROWSER_TOP, std::max (0, getWidth() - 2 * BROWSER_MARGIN),
                         std::max (0, getHeight() - BROWSER_TOP - BROWSER_MARGIN));
    m_pTree->setBounds (m_section.getLocalBounds());
}

// Through the main view's button, as a click on it.
void CBrowserView::GesturePan (const juce::MouseEvent&, float dx, float dy)
{
    if (IsInfoPanelCloseSwipe (dx, dy) && gBrowserShellLinks.clickPanelButton)
        gBrowserShellLinks.clickPanelButton();
}

// The file list's highlight and text.
void CBrowserView::ColoursChanged()
{
    m_look.setColour (juce::DirectoryContentsDisplayComponent::highlightColourId,
                      juce::Colour (gPrefs.m_theme.accentC));
    m_look.setColour (juce::DirectoryContentsDisplayComponent::textColourId,
                      juce::Colour (gPrefs.m_theme.panelTextC));
    m_pTree->sendLookAndFeelChange();
}

// See the header.
void CBrowserView::fileClicked (const juce::File& file, const juce::MouseEvent&)
{
    m_pPreview->Stop();
    if (! AsciiCase::HasExtension (file, "mid") || gScore == nullptr)
        return;
    if (m_pPreview->Load (file))
        m_pPreview->Start();
}

// See the header.
void CBrowserView::fileDoubleClicked (const juce::File& file)
{
    m_pPreview->Stop();
    if (gOpenScores.GetOpenScoreCount() < TOpenScoreList::MAX_OPEN_SCORES)
        OpenScoreFile (gOpenScores, file, true);
    else
        ShowNoRoomToOpen (file);
}
