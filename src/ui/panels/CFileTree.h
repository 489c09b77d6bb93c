#pragma once

#include "ui/controls/CFileBrowser.h"

#include <atomic>

// The browser's file tree: the framework's file browser in tree mode with a
// read-only name box, listing every folder and the files of the current
// tab's kind. Its rows drag as "FileTree" onto the page and the main view.
class CFileTree : public CFileBrowser
{
public:
    static constexpr int ROW_HEIGHT = 18;
    static constexpr int INDENT = 16;
    // The space kept free inside the tree's right and bottom edges.
    static constexpr int EDGE = 4;

    explicit CFileTree (const juce::File& initial);
    // The scanning thread is stopped while the filter below still stands.
    ~CFileTree() override;

    // The framework's root change.
    void SetRoot (const juce::File& folder) { setRoot (folder); }
    // The tab whose extensions are listed; the list is not refreshed here.
    void SetFilterIndex (int index) { m_filterIndex.store (index); }

    // Whether a file of this name is listed for a tab: its extension (from
    // the last dot after the last separator), ignoring case, is one of the
    // tab's: ".stv" and ".stvx" for Scores and Templates, the extensions the
    // MusicXML import reads (GetMusicXmlExtensions) for MusicXML, ".mid" for
    // MIDI.
    static bool IsListedFor (int filterIndex, const juce::File& file);

    // The current tab's extensions (called on the scanning thread).
    bool isFileSuitable (const juce::File& file) const override;
    // Every folder.
    bool isDirectorySuitable (const juce::File& folder) const override;
    // A click on a folder first deselects every file.
    void fileClicked (const juce::File& file, const juce::MouseEvent& event) override;
    // A folder is entered and every file deselected; anything else goes on
    // to the listeners.
    void fileDoubleClicked (const juce::File& file) override;
    // The look's layout, then the path box and its go-up button pulled back
    // inside the right edge, and the list down to the bottom edge while no
    // file-name box is shown below it.
    void resized() override;

private:
    // Written on the message thread, read by the filter on the scanning thread.
    std::atomic<int> m_filterIndex { 0 };
};
