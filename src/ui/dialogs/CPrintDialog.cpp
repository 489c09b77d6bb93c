#include "ui/dialogs/CPrintDialog.h"

#include "commands/DocumentLinks.h"

#include <algorithm>

namespace
{
    // The content's size; the buttons stand at the right of it.
    constexpr int DIALOG_WIDTH = 470;
    constexpr int DIALOG_HEIGHT = 200;
    // The column of the controls and the height of a row.
    constexpr int LABEL_WIDTH = 90;
    constexpr int FIELD_X = 105;
    constexpr int ROW_HEIGHT = 22;
    constexpr int ORIENTATION_GROUP = 7301;
    // The duplex choices' item ids are the settings' codes.
    constexpr int ONE_SIDED = 1;
    constexpr int LONG_EDGE = 2;
    constexpr int SHORT_EDGE = 3;
    // The paper box's first item is the destination's own paper; the named
    // papers follow in the list's order.
    constexpr int OWN_PAPER = 1;

    // The rows' tops.
    constexpr int rowTop (int row) { return 10 + row * 30; }
}

// Controls in six rows; Done becomes "Print".
CPrintDialog::CPrintDialog (const TPrinterSettings& settings, const juce::String& documentName, int pageCount)
    : CDialog ({}), m_destinations (CPrintDestinations::List()), m_pageCount (std::max (1, pageCount))
{
    SetDialogSize (DIALOG_WIDTH, DIALOG_HEIGHT);
    BuildControls();
    m_done.setButtonText (TRANS ("Print"));

    const auto left = juce::Justification::centredLeft;
    AddLabel (m_destinationLabel, { 10, rowTop (0), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("Printer"), left);
    AddComboBox (m_destination, this, { FIELD_X, rowTop (0), 240, ROW_HEIGHT }, true);
    for (int i = 0; i < m_destinations.size(); ++i)
        m_destination.addItem (m_destinations[i].name, i + 1);

    AddLabel (m_fileLabel, { 10, rowTop (1), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("File"), left);
    AddEditBox (m_file, this, { FIELD_X, rowTop (1), 160, ROW_HEIGHT }, true);
    AddButton (m_choose, this, { FIELD_X + 165, rowTop (1), 75, ROW_HEIGHT }, 1, TRANS ("Choose..."));
    m_choose.m_bDlgStyle = true;
    const auto stem = juce::File::createLegalFileName (documentName.isEmpty() ? juce::String ("Untitled") : documentName);
    // A folder that exists: the documents folder is not made on every machine.
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (! folder.isDirectory())
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    m_file.setText (folder.getChildFile (stem)
                        .withFileExtension (".pdf")
                        .getFullPathName(),
                    juce::dontSendNotification);

    AddLabel (m_paperLabel, { 10, rowTop (2), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("Paper"), left);
    AddComboBox (m_paper, this, { FIELD_X, rowTop (2), 240, ROW_HEIGHT }, true);
    m_paper.addItem (TRANS ("Printer's paper"), OWN_PAPER);
    const auto papers = CPrintDestinations::Papers();
    for (std::size_t i = 0; i < papers.size(); ++i)
        m_paper.addItem (TRANS (papers[i].name), OWN_PAPER + 1 + static_cast<int> (i));
    m_paper.setSelectedId (OWN_PAPER, juce::dontSendNotification);
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (papers[i].code == settings.paperSize)
            m_paper.setSelectedId (OWN_PAPER + 1 + static_cast<int> (i), juce::dontSendNotification);

    AddLabel (m_pagesLabel, { 10, rowTop (3), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("Pages"), left);
    AddNumeric (m_from, this, { FIELD_X, rowTop (3), 50, ROW_HEIGHT }, true, 0);
    AddLabel (m_toLabel, { FIELD_X + 55, rowTop (3), 25, ROW_HEIGHT }, true, TRANS ("to"), juce::Justification::centred);
    AddNumeric (m_to, this, { FIELD_X + 85, rowTop (3), 50, ROW_HEIGHT }, true, 0);
    AddLabel (m_ofLabel, { FIELD_X + 140, rowTop (3), 100, ROW_HEIGHT }, true,
              TRANS ("of") + " " + juce::String (m_pageCount), left);
    m_from.SetRange (1, m_pageCount, 1);
    m_to.SetRange (1, m_pageCount, m_pageCount);

    AddLabel (m_orientationLabel, { 10, rowTop (4), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("Orientation"), left);
    // Radio buttons draw their circle and text for a height of 16.
    AddButton (m_portrait, this, { FIELD_X, rowTop (4) + 3, 110, 16 }, 1, TRANS ("Portrait"));
    AddButton (m_landscape, this, { FIELD_X + 120, rowTop (4) + 3, 110, 16 }, 1, TRANS ("Landscape"));
    for (auto* radio : { &m_portrait, &m_landscape })
    {
        radio->m_bDlgStyle = true;
        radio->setRadioGroupId (ORIENTATION_GROUP, juce::dontSendNotification);
    }
    (settings.landscape != 0 ? m_landscape : m_portrait).setToggleState (true, juce::dontSendNotification);

    AddLabel (m_duplexLabel, { 10, rowTop (5), LABEL_WIDTH, ROW_HEIGHT }, true, TRANS ("Two-sided"), left);
    AddComboBox (m_duplex, this, { FIELD_X, rowTop (5), 160, ROW_HEIGHT }, true);
    m_duplex.addItem (TRANS ("Off"), ONE_SIDED);
    m_duplex.addItem (TRANS ("Long edge"), LONG_EDGE);
    m_duplex.addItem (TRANS ("Short edge"), SHORT_EDGE);
    m_duplex.setSelectedId (settings.duplex == LONG_EDGE || settings.duplex == SHORT_EDGE ? settings.duplex : ONE_SIDED,
                            juce::dontSendNotification);

    // The list read once: its default entry, else the file destination last.
    const auto stored = settings.GetPrinterName();
    if (stored.isEmpty() || ! SelectDestination (stored))
    {
        juce::String fallback = CPrintDestinations::FILE_DESTINATION;
        for (const auto& d : m_destinations)
            if (d.isDefault)
            {
                fallback = d.name;
                break;
            }
        SelectDestination (fallback);
    }
    UpdateForDestination();
}

// Picks the entry of the name without telling the listener.
bool CPrintDialog::SelectDestination (const juce::String& name)
{
    for (int i = 0; i < m_destinations.size(); ++i)
    {
        if (m_destinations[i].name == name)
        {
            m_destination.setSelectedId (i + 1, juce::dontSendNotification);
            UpdateForDestination();
            return true;
        }
    }
    return false;
}

// The entry of the selected id.
const TPrintDestination* CPrintDialog::Current() const
{
    const int index = m_destination.getSelectedId() - 1;
    return index >= 0 && index < m_destinations.size() ? &m_destinations.getReference (index) : nullptr;
}

// The file row belongs to the file destination; duplex to those that offer it.
void CPrintDialog::UpdateForDestination()
{
    const auto* destination = Current();
    const bool file = destination != nullptr && destination->isFile;
    for (juce::Component* c : std::initializer_list<juce::Component*> { &m_fileLabel, &m_file })
        c->setEnabled (file);
    // Choose... needs the program's chooser.
    m_choose.setEnabled (file && static_cast<bool> (gDocumentLinks.chooseFile));
    const bool duplex = destination != nullptr && destination->offersDuplex;
    m_duplexLabel.setEnabled (duplex);
    m_duplex.setEnabled (duplex);
    // A file has no paper of its own: its sheets are the score's pages.
    const bool ownPaper = m_paper.getSelectedId() == OWN_PAPER;
    m_paper.changeItemText (OWN_PAPER, file ? TRANS ("Page size of the score") : TRANS ("Printer's paper"));
    if (ownPaper)
        m_paper.setSelectedId (OWN_PAPER, juce::dontSendNotification);
}

// The controls' values, the range in order.
TPrintChoice CPrintDialog::GetChoice() const
{
    TPrintChoice choice;
    if (const auto* destination = Current())
        choice.destination = *destination;
    const int from = std::clamp (m_from.GetValue(), 1, m_pageCount);
    const int to = std::clamp (m_to.GetValue(), 1, m_pageCount);
    choice.firstPage = std::min (from, to);
    choice.lastPage = std::max (from, to);
    choice.landscape = m_landscape.getToggleState();
    const auto papers = CPrintDestinations::Papers();
    const int paperIndex = m_paper.getSelectedId() - OWN_PAPER - 1;
    choice.paperCode = paperIndex >= 0 && paperIndex < static_cast<int> (papers.size())
                           ? papers[static_cast<std::size_t> (paperIndex)].code
                           : 0;
    choice.duplex = choice.destination.offersDuplex ? std::max (ONE_SIDED, m_duplex.getSelectedId()) : ONE_SIDED;
    choice.file = juce::File::isAbsolutePath (m_file.getText()) ? juce::File (m_file.getText()) : juce::File();
    return choice;
}

// Print 1, Cancel 0; Choose... puts the chosen file in the field.
void CPrintDialog::buttonClicked (juce::Button* button)
{
    if (button == &m_done)
        EndDialog (1);
    else if (button == &m_cancel)
        EndDialog (0);
    else if (button == &m_choose)
    {
        TFileChoice choice;
        choice.title = TRANS ("Print to File");
        choice.pattern = "*.pdf";
        choice.start = juce::File::isAbsolutePath (m_file.getText()) ? juce::File (m_file.getText()) : juce::File();
        choice.save = true;
        const juce::File chosen = gDocumentLinks.chooseFile ? gDocumentLinks.chooseFile (choice) : juce::File();
        if (chosen != juce::File())
            m_file.setText (chosen.withFileExtension (".pdf").getFullPathName(), juce::dontSendNotification);
    }
}

// The destination's rows follow the choice.
void CPrintDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &m_destination)
        UpdateForDestination();
}

// The other end of the range follows when they cross.
void CPrintDialog::labelTextChanged (juce::Label* label)
{
    if (label == &m_from && m_from.GetValue() > m_to.GetValue())
        m_to.SetValue (m_from.GetValue());
    else if (label == &m_to && m_to.GetValue() < m_from.GetValue())
        m_from.SetValue (m_to.GetValue());
}

// Made, titled "Print", run; the choice kept when Print ended it.
bool RunPrintDialog (const TPrinterSettings& settings, const juce::String& documentName, int pageCount,
                     TPrintChoice& choice)
{
    CPrintDialog dialog (settings, documentName, pageCount);
    if (dialog.RunWithTitle (TRANS ("Print")) != 1)
        return false;
    choice = dialog.GetChoice();
    return true;
}
