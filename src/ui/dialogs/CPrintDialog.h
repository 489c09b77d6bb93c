#pragma once

#include "model/score/TPrinterSettings.h"
#include "platform/CPrintDestinations.h"
#include "ui/controls/CButton.h"
#include "ui/controls/CComboBox.h"
#include "ui/controls/CDialog.h"
#include "ui/controls/CEditBox.h"
#include "ui/controls/CLabel.h"
#include "ui/controls/CNumeric.h"
#include "ui/controls/CRadioBtn.h"

// What the user chose in the print dialog.
struct TPrintChoice
{
    TPrintDestination destination;
    int firstPage = 1;          // 1-based, within 1 ... the page count
    int lastPage = 1;           // not before firstPage
    bool landscape = false;
    int paperCode = 0;          // a paper of CPrintDestinations::Papers; 0 the destination's own
    int duplex = 1;             // 1 one-sided, 2 long edge, 3 short edge
    juce::File file;            // the PDF file of the file destination
};

// The print dialog: the destination (the printers the system knows and
// "PDF File", with the file for the latter), the paper (a printer's own or
// the score's page for a file, or a named paper), the range of pages, the
// orientation and, where the destination offers it, two-sided printing.
// "Print" ends it with 1, "Cancel" and Escape with 0.
class CPrintDialog : public CDialog
{
public:
    // Filled from the settings (an unknown or empty printer name chooses the
    // default destination), the range 1 to pageCount, the file proposed as
    // the document's name with ".pdf" in the user's documents folder (the
    // home folder when there is none).
    CPrintDialog (const TPrinterSettings& settings, const juce::String& documentName, int pageCount);

    // The choice as the controls show it (the range put in order).
    TPrintChoice GetChoice() const;

    // Selects a destination by name; false when the list has none of it.
    bool SelectDestination (const juce::String& name);

    // Print and Cancel end the run; Choose... asks for the PDF file.
    void buttonClicked (juce::Button* button) override;
    // A new destination shows or hides the file row and the duplex choice.
    void comboBoxChanged (juce::ComboBox* box) override;
    // Keeps the range within the pages and in order.
    void labelTextChanged (juce::Label* label) override;

    juce::Array<TPrintDestination> m_destinations;
    int m_pageCount = 1;

    CLabel m_destinationLabel, m_fileLabel, m_paperLabel, m_pagesLabel, m_toLabel, m_ofLabel, m_orientationLabel, m_duplexLabel;
    CComboBox m_destination;
    CEditBox m_file;
    CButton m_choose;
    CComboBox m_paper;
    CNumeric m_from, m_to;
    CRadioBtn m_portrait, m_landscape;
    CComboBox m_duplex;

private:
    // The destination shown in the combo box.
    const TPrintDestination* Current() const;
    // The file row for the file destination, duplex where it is offered,
    // the words of the destination's own paper.
    void UpdateForDestination();
};

// Runs the print dialog; true, with the choice, when the user chose Print.
bool RunPrintDialog (const TPrinterSettings& settings, const juce::String& documentName, int pageCount,
                     TPrintChoice& choice);
