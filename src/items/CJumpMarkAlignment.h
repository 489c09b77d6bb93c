#pragma once

// Endings and jump texts lined up after an import has placed each at its
// own height: an ending and the ending that follows it share one height,
// and a jump text before an ending or coda stands no lower than that mark.
// CScore::AlignJumpMarks reaches it through gDocumentEditLinks.

class CScore;
struct CEnding;

class CJumpMarkAlignment
{
public:
    explicit CJumpMarkAlignment (CScore& score) : m_score (score) {}

    // Installs the entry of gDocumentEditLinks.
    static void InstallLinks();

    void AlignJumpMarks();

    // A jump text before an ending stays this far below the ending's line,
    // sixteenths.
    static constexpr int ENDING_TEXT_GAP = 200;

private:
    // A first ending and the ending after its span: one height on one
    // system, else the first one's later pieces at the following one's.
    void AlignEndingPair (CEnding& first, int bar);
    // The jump texts of kinds 2-6 of a measure raised to the marks of the next.
    void RaiseJumpTexts (int bar);

    CScore& m_score;
};
