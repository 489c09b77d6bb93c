#include "ui/itemdialogs/CFontDlg.h"
#include "platform/AsciiCase.h"

#include "platform/CKeyLayer.h"
#include "prefs/TPrefs.h"
#include "render/FontTable.h"

namespace
{
    constexpr int LIST_TOP = 40;
    constexpr int LIST_HEIGHT = 150;
    constexpr int FONT_LIST_X = 10, FONT_LIST_WIDTH = 200;
    constexpr int STYLE_LIST_X = 220, STYLE_LIST_WIDTH = 120;
    constexpr int SIZE_LIST_X = 350, SIZE_LIST_WIDTH = 60;
    constexpr int HEADING_RISE = 24;      // heading baseline above the list
    constexpr int SAMPLE_GAP = 10;        // sample box below the lists
    constexpr int SAMPLE_HEIGHT = 90;
    constexpr int SAMPLE_TEXT_INSET = 4;

    // The size a caption gives: its leading decimal digits when they make
    // a size of 1 to 999 points, else -1 (blank, a sign, a letter, 0 or a
    // size no font could be made at).
    int ParseCaptionSize (const juce::String& text)
    {
        const juce::String digits = text.trimStart().initialSectionContainingOnly ("0123456789");
        if (digits.isEmpty() || digits.length() > 3)
            return -1;
        const int size = digits.getIntValue();
        return size >= CFontDlg::MIN_SIZE && size <= CFontDlg::MAX_SIZE ? size : -1;
    }
}

// Named "Choose Font"; the lists come with BuildFontDlg.
CFontDlg::CFontDlg() : CDialog ({})
{
    setName (TRANS ("Choose Font"));
    for (CListBox* list : { &m_fontList, &m_styleList, &m_sizeList })
    {
        list->addMouseListener (&m_sampleRefresher, true);
        list->addKeyListener (&m_sampleRefresher);
    }
    m_sizeList.m_caption.addListener (this);
}

// The lists let go of the refresher before it goes.
CFontDlg::~CFontDlg()
{
    for (CListBox* list : { &m_fontList, &m_styleList, &m_sizeList })
    {
        list->removeMouseListener (&m_sampleRefresher);
        list->removeKeyListener (&m_sampleRefresher);
    }
    m_sizeList.m_caption.removeListener (this);
}

// Fixed places; the rows of the working record selected without a click.
void CFontDlg::BuildControls()
{
    SetDialogSize (FRAME_WIDTH - 20, FRAME_HEIGHT - 50);

    m_fontNames = gFontNames;
    m_fontList.m_rows = m_fontNames;
    m_styleList.m_rows = { TRANS ("Regular"), TRANS ("Bold"), TRANS ("Italic"), TRANS ("Bold Italic") };
    m_sizeList.m_rows.clear();
    for (const int size : SIZES)
        m_sizeList.m_rows.add (juce::String (size));

    AddChild (&m_fontList, { FONT_LIST_X, LIST_TOP, FONT_LIST_WIDTH, LIST_HEIGHT });
    AddChild (&m_styleList, { STYLE_LIST_X, LIST_TOP, STYLE_LIST_WIDTH, LIST_HEIGHT });
    AddChild (&m_sizeList, { SIZE_LIST_X, LIST_TOP, SIZE_LIST_WIDTH, LIST_HEIGHT });
    addAndMakeVisible (m_sizeList.m_caption);
    m_sizeList.m_caption.setEditable (true);
    m_sizeList.m_caption.setColour (juce::Label::textColourId, juce::Colour (gPrefs.m_theme.dlgTextC));
    m_sizeList.m_caption.setColour (juce::Label::outlineColourId, juce::Colour (gPrefs.m_theme.groupFrameC));
    for (CListBox* list : { &m_fontList, &m_styleList, &m_sizeList })
        list->updateContent();

    if (m_chosen.m_id >= 0 && m_chosen.m_id < m_fontNames.size())
        m_fontList.selectRow (m_chosen.m_id);
    if (m_chosen.m_style < m_styleList.m_rows.size())
        m_styleList.selectRow (m_chosen.m_style);
    // The caption selects the row with the same text, when there is one.
    m_sizeList.m_caption.setText (juce::String (m_chosen.m_size), juce::sendNotificationSync);
    m_sizeList.resized();

    CDialog::BuildControls();
}

// See the header.
void CFontDlg::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
    {
        ReadChoices();
        EndDialog (1);
    }
    else if (button == &m_cancel)
        EndDialog (0);
}

// See the header.
bool CFontDlg::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
    {
        EndDialog (-1);
        return true;
    }
    const auto mods = key.getModifiers();
    if ((code == juce::KeyPress::returnKey || code == CKeyLayer::KEYPAD_ENTER)
        && ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()))
    {
        ReadChoices();
        EndDialog (1);
        return true;
    }
    if (m_fontList.keyPressed (key))
        return true;

    const juce::juce_wchar typed = AsciiCase::UpperLetter (key.getTextCharacter());
    if (typed == 0)
        return true;
    for (int id = 0; id < m_fontNames.size(); ++id)
        if (GetFontName (id)[0] == typed)
        {
            m_fontList.selectRow (id);
            repaint();
            break;
        }
    return true;
}

// See the header.
void CFontDlg::labelTextChanged (juce::Label*)
{
    repaint();
}

// See the header.
void CFontDlg::paint (juce::Graphics& g)
{
    const juce::Colour text (gPrefs.m_theme.dlgTextC);
    g.setColour (text);
    g.setFont (m_font);
    const std::pair<int, juce::String> headings[] = {
        { FONT_LIST_X, TRANS ("Font") }, { STYLE_LIST_X, TRANS ("Style") }, { SIZE_LIST_X, TRANS ("Size") } };
    for (const auto& [x, heading] : headings)
        g.drawSingleLineText (heading + ":", x, LIST_TOP - HEADING_RISE);

    ReadChoices();
    const juce::Rectangle<float> box = GetSampleBox().toFloat();
    g.setColour (juce::Colour (gPrefs.m_theme.panelBackC));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (gPrefs.m_theme.groupFrameC));
    g.drawRoundedRectangle (box.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (text);
    g.setFont (MakeFont (m_chosen));
    g.drawText ("Music", box.withTrimmedLeft (static_cast<float> (SAMPLE_TEXT_INSET)), juce::Justification::centredTop, false);
}

// See the header.
void CFontDlg::ReadChoices()
{
    const int fontRow = m_fontList.getSelectedRow();
    if (fontRow >= 0 && fontRow < m_fontNames.size())
        m_chosen.m_id = static_cast<std::int16_t> (fontRow);
    const int styleRow = m_styleList.getSelectedRow();
    if (styleRow >= 0 && styleRow < m_styleList.m_rows.size())
        m_chosen.m_style = static_cast<std::uint8_t> (styleRow);
    const int size = ParseCaptionSize (m_sizeList.m_caption.getText());
    if (size > 0)
        m_chosen.m_size = static_cast<std::int16_t> (size);
}

// See the header.
juce::Rectangle<int> CFontDlg::GetSampleBox() const
{
    const int top = LIST_TOP + LIST_HEIGHT + SAMPLE_GAP;
    return { FONT_LIST_X, top, SIZE_LIST_X + SIZE_LIST_WIDTH - FONT_LIST_X, SAMPLE_HEIGHT };
}

// The record, then the controls that show it.
void BuildFontDlg (CFontDlg& dialog, const TFontInfo& font)
{
    dialog.m_chosen = font;
    dialog.BuildControls();
}

// Built on the caller's font, titled, run; the working record goes back only
// on 1 (Escape gives -1, Cancel 0).
bool RunFontDlg (const juce::String& title, TFontInfo& font)
{
    CFontDlg dialog;
    BuildFontDlg (dialog, font);
    dialog.m_frame.setName (title);
    if (dialog.RunModal() != 1)
        return false;
    font = dialog.m_chosen;
    return true;
}
