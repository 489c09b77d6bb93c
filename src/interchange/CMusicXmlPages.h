#pragma once

// The MusicXML import's printed layout: the systems and pages that the
// "print" elements start, the system margins and the staff and system
// distances they give, and after the layout the file's gaps and page breaks
// put back on the score (or its pages filled as the file's distances stack
// them), with the page furniture the printed pages show. What it reads and
// keeps lives in the import's state (CMusicXmlImport).
//
// Units: page units 1/1200 inch; margins in hundredths of an inch; gaps in
// staff page units (tenths x 10).

#include "interchange/CMusicXmlImport.h"

class CMusicXmlPages
{
public:
    explicit CMusicXmlPages (CMusicXmlImport& import) : m_import (import) {}

    // A measure's "print": new systems and pages in the first part, system
    // margins and distances, staff distances; a result code.
    int ReadPrint (const juce::XmlElement& element);
    // Systems: kept from "print" elements or broken automatically.
    void FormatSystems();
    // The staff and system gaps of the file's layout put back on the
    // systems, which the post-import layout gave the program's defaults.
    void ApplyPrintedDistances();
    // The pages the file's "print new-page" breaks made, when each page's
    // staves fit on it: the pagination's room under the last system is for
    // the next system and does not count at the foot of a page.
    void KeepPrintedPages();
    // Without page breaks of the file, each page takes the systems whose
    // staves fit on it as the file's distances stack them, every page's
    // first system at the file's top-system distance: the pagination's room
    // under the last system is for the next system and does not count at
    // the foot of a page.
    void FillPagesAsLaidOut();
    // The pages laid out as the program lays out its own, so that the
    // same pages come back whenever the score is paginated again (a switch
    // to the linear view and back, an edit): the file's breaks, distances
    // and footers decide them through the score's own settings.
    void PaginateAsTheProgramDoes();
    // What the printed pages of the file show beside the music and the
    // score does not yet: measure numbers at the systems' starts, a page
    // number on the pages after the first, the copyright on every page and
    // the short names on the later systems.
    void AddPageFurniture();

private:
    // A new system (and page) asked for by "print" in the first part.
    int StartPrintedSystem (bool newPage, bool newSystem);
    // "print"'s "system-layout" and "staff-layout" children.
    void ReadPrintLayout (const juce::XmlElement& element);
    // Remembers a gap of the file's layout for a system (staff -1: the gap
    // above the system, else the gap above that staff).
    void KeepPrintedGap (int system, int staff, int gap);

    CMusicXmlImport& m_import;
};
