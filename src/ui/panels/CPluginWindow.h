#pragma once

#include "ui/panels/CPWLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// The floating window of one graph node's editor (a generic one when the
// processor has none). Its screen place is kept in the node's properties
// "uiLastX" and "uiLastY", so it is saved with the score's graph and used
// again; without them it opens at a random place at least 200 from the
// screen's corner. The close button hides it; it stays listed in
// gPluginWindows until its node or the score goes.
class CPluginWindow : public juce::DocumentWindow
{
public:
    static constexpr int TITLE_HEIGHT = 20;

    CPluginWindow (juce::AudioProcessorEditor* editor, juce::AudioProcessorGraph::Node* node, bool generic);
    ~CPluginWindow() override;

    // The node's open window with its own editor, else a new window (a
    // generic editor when the processor has none); null when no editor.
    static CPluginWindow* GetWindowFor (juce::AudioProcessorGraph::Node* node);

    // The title bar shows the title, " : " and the editor's name.
    void SetTitle (const juce::String& title);

    // Marked shown and made visible.
    void Show();

    void closeButtonPressed() override;
    void moved() override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    CPWLookAndFeel m_look;
    bool m_generic;
    bool m_shown = false;
    juce::AudioProcessorGraph::Node* m_pNode;
    juce::String m_baseName;
};

// What the windows ask of the main window: the window to stay in front of
// or behind (null without one). Installed at start-up.
struct TPluginWindowLinks
{
    std::function<juce::Component*()> getMainWindow;
};

extern TPluginWindowLinks gPluginWindowLinks;

// The open plug-in windows in the order they were made.
extern juce::Array<CPluginWindow*> gPluginWindows;

// Deletes every window, last first, then gives their editors 50 ms of the
// message loop to finish; nothing at all without windows.
void CloseAllPluginWindows();
// Deletes the windows of the node, last first.
void CloseNodeWindows (int nodeId);
// Shown windows in front of the main window, hidden ones behind it.
void ArrangePluginWindows();
// The node's window (made when needed), titled, in front and shown; null
// when no editor could be made.
juce::Component* ShowPluginWindow (juce::AudioProcessorGraph::Node* node, const juce::String& title);
