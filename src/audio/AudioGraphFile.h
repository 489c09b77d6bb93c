#pragma once

#include "audio/CInsert.h"

#include <juce_core/juce_core.h>

#include <vector>

class CScore;

// The score's sound set-up in its file: the element "AudioEngine" holds
// "Header" (version 1), "NODES" (one "FILTER" per plug-in node: its id, the
// plug-in's description and its state in Base64), "CONNECTIONS", the track
// buses of the score's tracks, the group and effect buses when there are
// any, and the master bus. Both work on the engine's current graph.

// Appends the children of "AudioEngine" for the current graph and the
// tracks of the score (gScore when none is given); nothing without an
// engine or a current graph.
void SaveAudioGraph (juce::XmlElement& element, const CScore* score = nullptr);

// Rebuilds the current graph from an "AudioEngine" element: nodes at their
// saved ids (only plug-ins this machine knows), an audio output when none
// was saved, the connections, the buses, and the GM Players again. An empty
// element keeps the graph as it is.
void LoadAudioGraph (const juce::XmlElement& element);

// The buses from an element with "numInserts" (at most its "INSERT"
// children and 128); the list in the element, with "numInserts".
void ReadInsertList (std::vector<CInsert>& buses, const juce::XmlElement& element);
void WriteInsertList (const std::vector<CInsert>& buses, juce::XmlElement& element);

// The score file's "AudioEngine" entries: the score's own graph (made or
// selected first) written or read.
void WriteScoreAudioGraph (const CScore& score, juce::XmlElement& element);
void ReadScoreAudioGraph (CScore& score, const juce::XmlElement& element);
