#include "ui/panels/CPluginWindow.h"

#include "prefs/TPrefs.h"

TPluginWindowLinks gPluginWindowLinks;
juce::Array<CPluginWindow*> gPluginWindows;

// The window around the editor, at its remembered or a default place.
CPluginWindow::CPluginWindow (juce::AudioProcessorEditor* editor, juce::AudioProcessorGraph::Node* node, bool generic)
    : juce::DocumentWindow (editor->getName(), juce::Colour (192, 192, 192), juce::DocumentWindow::closeButton, true),
      m_generic (generic), m_pNode (node), m_baseName (editor->getName())
{
    setLookAndFeel (&m_look);
    setSize (400, 300);
    setTitleBarHeight (TITLE_HEIGHT);
    setResizable (false, false);
    setContentOwned (editor, true);

    auto& properties = node->properties;
    if (properties.contains ("uiLastX") && properties.contains ("uiLastY"))
        setTopLeftPosition ((int) properties["uiLastX"], (int) properties["uiLastY"]);
    else
    {
        auto& random = juce::Random::getSystemRandom();
        setTopLeftPosition (juce::jmax (200, random.nextInt (600)), juce::jmax (200, random.nextInt (600)));
    }

    gPluginWindows.add (this);
    if (gPrefs.m_pluginsOnTop && gPluginWindowLinks.getMainWindow && gPluginWindowLinks.getMainWindow() != nullptr)
        toFront (false);
}

// Out of the list; the processor lets go of its editor before the editor
// goes (else it would keep pointing at it), then content and look go.
CPluginWindow::~CPluginWindow()
{
    gPluginWindows.removeFirstMatchingValue (this);
    if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
        editor->processor.editorBeingDeleted (editor);
    clearContentComponent();
    setLookAndFeel (nullptr);
}

// The open window with the node's own editor, else a new one.
CPluginWindow* CPluginWindow::GetWindowFor (juce::AudioProcessorGraph::Node* node)
{
    if (node == nullptr || node->getProcessor() == nullptr)
        return nullptr;

    for (auto* window : gPluginWindows)
        if (window->m_pNode == node && ! window->m_generic)
            return window;

    auto* processor = node->getProcessor();
    bool generic = false;
    juce::AudioProcessorEditor* editor = processor->createEditorIfNeeded();
    if (editor == nullptr)
    {
        editor = new juce::GenericAudioProcessorEditor (*processor);
        generic = true;
        if (auto* plugin = dynamic_cast<juce::AudioPluginInstance*> (processor))
            editor->setName (plugin->getName());
    }

    // Built-in editors carry no name of their own: the window shows the
    // processor's.
    if (editor->getName().isEmpty())
        editor->setName (processor->getName());
    return new CPluginWindow (editor, node, generic);
}

// "<title> : <name>", or the name alone for an empty title.
void CPluginWindow::SetTitle (const juce::String& title)
{
    setName (title.isEmpty() ? m_baseName : title + " : " + m_baseName);
    repaint();
}

// Meant to be seen, and seen.
void CPluginWindow::Show()
{
    m_shown = true;
    setVisible (true);
}

// Hidden, not deleted.
void CPluginWindow::closeButtonPressed()
{
    setVisible (false);
    m_shown = false;
}

// The new place into the node's properties.
void CPluginWindow::moved()
{
    if (m_pNode == nullptr)
        return;
    m_pNode->properties.set ("uiLastX", getX());
    m_pNode->properties.set ("uiLastY", getY());
}

// With the windows kept on top, the order is made again and this one
// comes first.
void CPluginWindow::mouseUp (const juce::MouseEvent&)
{
    if (! gPrefs.m_pluginsOnTop)
        return;
    ArrangePluginWindows();
    if (auto* main = gPluginWindowLinks.getMainWindow ? gPluginWindowLinks.getMainWindow() : nullptr)
        main->toFront (false);
    toFront (false);
}

// The program's keys work while a plug-in window has the focus.
bool CPluginWindow::keyPressed (const juce::KeyPress& key)
{
    if (auto* main = gPluginWindowLinks.getMainWindow ? gPluginWindowLinks.getMainWindow() : nullptr)
    {
        main->toFront (true);
        return main->keyPressed (key);
    }
    return false;
}

// Every window, last first, then a short wait for the editors to close.
void CloseAllPluginWindows()
{
    if (gPluginWindows.isEmpty())
        return;

    while (! gPluginWindows.isEmpty())
        delete gPluginWindows.getLast();

    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
    {
        juce::Component waiter;
        waiter.enterModalState (false);
        const auto end = juce::Time::getMillisecondCounter() + 50;
        while (waiter.isCurrentlyModal (false) && juce::Time::getMillisecondCounter() < end)
            manager->runDispatchLoopUntil (1);
        waiter.exitModalState (0);
    }
}

// The node's windows, last first.
void CloseNodeWindows (int nodeId)
{
    for (int i = gPluginWindows.size(); --i >= 0;)
        if (auto* window = gPluginWindows[i]; window->m_pNode != nullptr && (int) window->m_pNode->nodeID.uid == nodeId)
            delete window;
}

// Shown ones in front of the main window, hidden ones behind it.
void ArrangePluginWindows()
{
    auto* main = gPluginWindowLinks.getMainWindow ? gPluginWindowLinks.getMainWindow() : nullptr;
    if (main == nullptr)
        return;
    for (auto* window : gPluginWindows)
    {
        if (window->m_shown)
            window->toFront (false);
        else
            window->toBehind (main);
    }
}

// The node's window brought forward under the title, and shown.
juce::Component* ShowPluginWindow (juce::AudioProcessorGraph::Node* node, const juce::String& title)
{
    auto* window = CPluginWindow::GetWindowFor (node);
    if (window == nullptr)
        return nullptr;
    window->toFront (true);
    window->SetTitle (title);
    window->Show();
    return window;
}
