#pragma once

// Reads a track-bar's items from the program's binary score format: the
// "BDAT" block (tag, big-endian block length, 16-bit item count, the item
// records in the old layout). A damaged record cuts the buffer: it is closed
// with the end-of-bar item there, the user is told which track and measure
// needed repair, and the file goes on with the next track-bar.

class CBinStream;
class CScore;
struct CTrkBar;

class CTrkBarReader
{
public:
    // The room beyond the records' own bytes that the buffer is given.
    static constexpr int EXTRA_ROOM = 8196;
    // Bytes of room given for each record counted (records read from older
    // files grow by a few bytes).
    static constexpr int ROOM_PER_RECORD = 8;
    // The old picture record: read, then overwritten by the next one.
    static constexpr int OLD_PICTURE_CODE = 26;

    explicit CTrkBarReader (CTrkBar& trkBar) : m_trkBar (trkBar) {}

    // Links the track-bar to the score and replaces its buffer by the items
    // of the block. While a score is opened only to be previewed, the
    // measures after the first page read nothing and no alert is shown.
    // A refused allocation throws TError 2.
    void ReadItems (CScore* score, CBinStream& in);

private:
    // The measures of the systems of the score's first page.
    static int CountFirstPageBars (CScore* score);
    // Tells the user that the track-bar was damaged and repaired.
    void ShowRepairAlert() const;

    CTrkBar& m_trkBar;
};
