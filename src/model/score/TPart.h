#pragma once

// A part record: the settings of one part of a main score (its name, page,
// printer and layout, where its title, header and instrument-name texts
// stand relative to the main score's, its engraver and note spacing, and
// the main-score tracks it shows). Kept by value in the main score's parts
// list whether or not the part score exists; filed as one "part" element.
// Page units are 1/1200 inch.

#include "prefs/TEngraverSettings.h"
#include "prefs/TNoteSpacing.h"
#include "render/TFontInfo.h"

#include <juce_core/juce_core.h>

#include <cstdint>

class CScore;
struct TBarsPerSystem;

// The placement of one title text of the part: an offset from the main
// score's position of that text, and one font per text line.
struct TPartTitleItem
{
    std::uint8_t allPages = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    TFontInfo fonts[4] = {};
};

// A header, footer or instrument-name text of the part: an offset from the
// main score's position and a font.
struct TPartTextItem
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    TFontInfo font = {};
};

// One main-score track shown by the part, with the divisi settings that
// extraction applies to its chords.
struct TPartTrack
{
    static constexpr int NUM_UNISON = 10;
    static constexpr int NUM_DIVISI = 8;
    static constexpr int NO_TRACK = 255;

    std::int32_t splitVoices = 0;
    std::int32_t unisonType[NUM_UNISON] = {};
    std::int32_t divisiType = 0;
    std::int32_t diviSelection[NUM_DIVISI] = {};
    std::int32_t trackId = NO_TRACK;    // the main-score track's unique id
};

struct TPart
{
    static constexpr int NAME_SIZE = 128;
    static constexpr int MAX_NAME_BYTES = 63;          // kept on reading a file
    static constexpr int PRINTER_NAME_SIZE = 32;
    static constexpr int NUM_TITLE_ITEMS = 4;
    static constexpr int NUM_HEADER_ITEMS = 4;         // two headers, then two footers
    static constexpr int NUM_INSTRUMENT_ITEMS = 2;
    static constexpr int MAX_TRACKS = 8;

    static constexpr int TRACK_NAME_SIZE = 64;

    char name[NAME_SIZE] = {};          // UTF-8, zero-terminated
    // A name per part track that replaces the one made from the part's
    // name; empty: made from the name. Not filed.
    char trackNames[MAX_TRACKS][TRACK_NAME_SIZE] = {};
    CScore* partScore = nullptr;        // the part's score while it is shown; owned here, never filed
    TPartTitleItem titleItems[NUM_TITLE_ITEMS];
    TPartTextItem headerItems[NUM_HEADER_ITEMS];
    TPartTextItem instrumentItems[NUM_INSTRUMENT_ITEMS];
    std::uint8_t leftEdge = 1;
    std::int32_t showClefs = 1;
    std::int32_t showKeySigs = 0;
    std::uint8_t trackChords = 0;
    std::int32_t chordTrackId = -1;     // the track whose guitar frames trackChords copies; -1 none (not filed)
    std::int32_t size = 24;             // staff size, points
    std::uint8_t multiRests = 1;
    std::uint8_t showMRRange = 0;
    std::uint8_t showMRBelow = 0;
    std::int32_t minMulti = 3;
    std::int32_t maxMulti = 16;
    std::uint8_t barsPerSystem = 0;
    std::uint8_t barsEvenly = 0;
    std::int32_t minBarsPerSystem = 2;
    std::int32_t maxBarsPerSystem = 4;
    std::uint8_t systemsPerPage = 0;
    std::int32_t minSystemsPerPage = 2;
    std::int32_t maxSystemsPerPage = 9;
    std::int32_t width = 10200;
    std::int32_t height = 13200;
    std::int32_t topMargin = 600;
    std::int32_t bottomMargin = 600;
    std::int32_t leftMargin = 600;
    std::int32_t rightMargin = 600;
    std::int32_t marginType = 0;        // 1 mirrored margins
    std::int32_t scoreSize = 80;        // page scale, percent
    std::int32_t viewPct = 100;         // zoom while the part is shown, percent
    std::int32_t textureIndex = 4;
    std::uint8_t landScape = 0;
    std::int32_t duplex = 0;
    std::int32_t sizeIndex = 0;
    std::int32_t scale = 0;             // printer scale, percent
    std::int32_t source = 0;
    char printerName[PRINTER_NAME_SIZE] = {};
    TNoteSpacing noteSpacing;
    TEngraverSettings engraver;
    std::int32_t fontType = 0;          // music-font set
    std::int32_t numTracks = 1;         // track entries in use, 0-8
    TPartTrack tracks[MAX_TRACKS];

    // The defaults: note spacing at 100 %, the program's current engraver
    // settings, one track entry with no track (its first unisonType 1).
    TPart();
    // Every field back to the defaults.
    void Init();

    juce::String GetName() const;
    // A part track's own name (empty when it has none), and storing one cut
    // on whole characters to 63 bytes.
    juce::String GetTrackName (int track) const;
    void SetTrackName (int track, const juce::String& text);
    // At most 63 bytes of whole characters.
    void SetName (const juce::String& text);
    juce::String GetPrinterName() const;
    // At most 31 bytes of whole characters.
    void SetPrinterName (const juce::String& text);
    // The bars-per-system settings as the re-flow takes them.
    void GetBarsPerSystem (TBarsPerSystem& out) const;

    // One "part" element: the name, the text placements, "staff", "layout",
    // "page" with "Printer", "noteSpacing", "engraver", "voiceTable" and
    // "tracks".
    void WriteXml (juce::XmlElement& element) const;
    // Reads what the element has into a record prepared by Init. A "tracks"
    // element keeps its first eight children; a layout without
    // "minBarsPerSystem" (older files) takes the maximum for both counts.
    void ReadXml (const juce::XmlElement& element);
};
