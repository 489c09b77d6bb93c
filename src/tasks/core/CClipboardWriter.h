#pragma once

// Serialises the selection of a score into the clipboard block
// (ClipboardBlock.h gives the layout): the header with its statistics and
// per-track records, the bar block, the track-bar block and the page-item
// block. One writer serves one copy.

#include <cstddef>
#include <cstdint>
#include <vector>

class CScore;
struct CBarItem;
struct CTrkBar;

class CClipboardWriter
{
public:
    explicit CClipboardWriter (CScore& score) : m_score (score) {}

    // Builds the block of the score's selection into the work buffer; false
    // when memory ran out.
    bool Build();
    // The bytes built.
    const std::vector<std::uint8_t>& GetBytes() const { return m_bytes; }

private:
    void InitHeader();
    void FillTrackRecords();
    void WriteTrkBarBlock();
    void WriteTrkBarItems (int track, int bar, CTrkBar& trkBar);
    void WriteBarBlock();
    void WritePageItemBlock();
    void FinishHeader();

    // Appends an item's record (a partial chord keeps its selected heads;
    // a tempo mark gets its transient bit) and answers its offset.
    void AppendItem (const CBarItem& item);
    void AppendEndItem();
    // The copy at an offset of an item that ends on a later note takes the
    // clock distance to that note (or to its end slot) in place of its end.
    void StoreEndDistance (std::size_t at, const CBarItem& item, CTrkBar& trkBar, int track, int bar);
    // After a copied item: the header statistics and the track's voices.
    void CountItem (const CBarItem& item, int track, int bar);
    // Whether a clef or key signature lies inside the selection's range.
    bool InsideRange (int bar, int slot) const;

    void PutInt (int offset, std::int32_t value);
    std::int32_t GetInt (int offset) const;
    void AppendInt (std::int32_t value);
    void AppendBytes (const void* data, std::size_t size);

    CScore& m_score;
    std::vector<std::uint8_t> m_bytes;
    // The selection's range, as the copy began.
    int m_firstTrack = 0, m_firstBar = 0, m_firstSlot = 0;
    int m_lastTrack = 0, m_lastBar = 0, m_lastSlot = 0;
    // The running statistics of the track-bar block.
    int m_barOffset = 0;              // clocks of the copied bars before this one, per track
    bool m_notesCopied = false;
    int m_lastNoteVoice = -1;         // voice of the track's previous copied note or rest
    int m_notesEnd = 0;               // highest bar offset + end clock of a note or rest
    int m_totalEnd = 0;               // highest bar offset + end clock of any counted item
};

// Copies the selection of gScore into the clipboard block; false when
// memory ran out (the clipboard is then empty).
bool CopySelectionToClipboard();
