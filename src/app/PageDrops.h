#pragma once

// What a page pane does with a drop: a MIDI file from the desktop is
// imported at the drop point, a native score file opened (at most four
// scores open); the program's own panels drop chord frames ("FrameDrop"),
// expressions ("ExprDrop"), instruments ("InstrumentDrop"), sound presets
// ("UserPresetDrop") and files of the file browser ("FileTree"). What is
// dropped comes from the source, through gPageDropLinks.

#include "items/CExpression.h"
#include "model/items/CTrack.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

class CPagePane;
struct CGuitarFrame;

// The instrument a track operation is asked to use.
struct TInstrumentRequest
{
    int track = 0;
    int second = -1;
    int device = 0;                 // output device id (2000+ plug-ins, 3000+ graph nodes)
    int channel = 0;                // 0 based
    TSoundId sound {};              // the library entry's sound
    bool below = false;             // placed below the staff
};

struct TPageDropLinks
{
    // The MIDI file imported into the current score at a pane point.
    std::function<void (const juce::File& file, CPagePane& pane, juce::Point<int> point)> importMidi;
    // Opens a score file (with its prompts); the number of open scores.
    std::function<void (const juce::File& file)> openScore;
    std::function<int()> countOpenScores;
    // The library panel's selected instrument (device, channel, sound) and
    // its selected preset's file path.
    std::function<std::optional<TInstrumentRequest>()> libraryInstrument;
    std::function<juce::String()> libraryPreset;
    // The expression record of a dragged expression frame (none for other
    // sources), and the file a file browser has selected.
    std::function<std::optional<TExprAttributes> (juce::Component* source)> draggedExpression;
    std::function<juce::File (juce::Component* source)> selectedFile;
    // The track operations: the preset applied to a track ("Change Track's
    // Instrument"), a track inserted ("Insert Track"), a track's instrument
    // changed ("Change Track's Instrument").
    std::function<void (int track, bool onStaff, bool below, const juce::String& preset)> applyPreset;
    std::function<void (const TInstrumentRequest& request, bool below)> insertTrack;
    std::function<void (const TInstrumentRequest& request)> changeTrackDevice;
    // The display name of an output device.
    std::function<juce::String (int device)> deviceName;
    // The pane and the track and graphic views repainted.
    std::function<void()> repaintViews;
};

extern TPageDropLinks gPageDropLinks;

// The defaults back: score files open through the open-score list,
// selected files come from the framework's file tree.
void ResetPageDropLinks();

namespace PageDrops
{
    // The most scores open at once.
    constexpr int MAX_OPEN_SCORES = 4;
    // Tracks a score can hold; a drop off the staff inserts no more.
    constexpr int MAX_TRACKS = 127;

    bool IsInterestedInFiles (const juce::StringArray& files);
    void FilesDropped (CPagePane& pane, const juce::StringArray& files, juce::Point<int> point);
    bool IsInterestedInSource (const CPagePane& pane, const juce::String& description);
    void ItemDropped (CPagePane& pane, const juce::String& description, juce::Component* source, juce::Point<int> point);

    // The first channel (0-15) that no track's voice of the device uses, or
    // -1 when all are taken.
    int FindFreeChannel (int device);
}
