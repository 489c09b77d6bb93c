#include "ui/dialogs/CTemplatePane.h"
#include "platform/AsciiCase.h"

#include "files/ScoreFileOpen.h"
#include "prefs/TPrefs.h"

// The list's own scroll-bar look.
CTemplatePane::CTemplatePane()
{
    setLookAndFeel (&m_scrollLF);
}

// The look released before the list goes.
CTemplatePane::~CTemplatePane()
{
    setLookAndFeel (nullptr);
}

// Gradient, stripe, white text.
void CTemplatePane::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (selected)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (gPrefs.m_theme.accentC), 0.0f,
                                                           juce::Colour (gPrefs.m_theme.panelBackC),
                                                           static_cast<float> (height)));
        g.fillRect (0, 0, width, height);
    }
    else if (m_bStripes && (row & 1) != 0)
    {
        g.setColour (juce::Colour (0xFF808080).withAlpha (0.25f));
        g.fillRect (0, 0, width, height);
    }
    g.setColour (juce::Colours::white);
    g.drawSingleLineText (m_rows[row], 3, height - 3);
}

// Left clicks only; the click count tells a single click from a double.
void CTemplatePane::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return;
    if (onRowClicked)
        onRowClicked (row, event.getNumberOfClicks() < 2);
}

// Left double clicks only.
void CTemplatePane::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        return;
    if (onRowDoubleClicked)
        onRowDoubleClicked (row);
}

// Rows, names and paths emptied.
void CTemplatePane::ClearFiles()
{
    m_rows.clear();
    m_names.clear();
    m_paths.clear();
    updateContent();
}

// The row text, the path and the bare name.
void CTemplatePane::AddFileRow (const juce::File& file)
{
    const juce::String extension = file.getFileExtension();
    const bool bare = extension == ".stvx" || extension == ".lrwx";
    m_rows.add (bare ? file.getFileNameWithoutExtension() : file.getFileName());
    m_paths.add (file.getFullPathName());
    m_names.add (file.getFileNameWithoutExtension());
}

// The folder's files of the kind, in the order the folder gives them.
void CTemplatePane::FillFromFolder (const juce::File& folder, int mode)
{
    ClearFiles();
    static const juce::StringArray scoreExtensions { ".stv", ".stvx" };
    static const juce::StringArray importExtensions = [] {
        juce::StringArray extensions { ".mid" };
        extensions.addArray (GetMusicXmlExtensions());
        return extensions;
    }();
    const juce::StringArray* wanted = mode == SCORE_FILES ? &scoreExtensions
                                    : mode == IMPORT_FILES ? &importExtensions
                                                           : nullptr;
    if (wanted != nullptr && folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
            if (wanted->contains (AsciiCase::Lower (entry.getFile().getFileExtension())))
                AddFileRow (entry.getFile());
    updateContent();
    repaint();
}

// Empty beyond the list.
juce::String CTemplatePane::GetPath (int row) const
{
    return row >= 0 && row < m_paths.size() ? m_paths[row] : juce::String();
}
