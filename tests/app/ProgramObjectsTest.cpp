// The program-wide objects as start-up finds them: the palette, the settings
// record, and the MIDI input queue with the hub.

#include "app/ProgramGlobals.h"
#include "audio/CMidi.h"
#include "audio/CQueue.h"
#include "prefs/TEngraverSettings.h"
#include "prefs/TPrefs.h"
#include "render/Palette.h"

#include <gtest/gtest.h>

// Cell 0 is opaque black, every stored cell opaque, cell 200 zero; the
// settings record carries version 1284, then 1280, and the engraver's
// factory values; the queue has its 16000 bytes and is empty, the hub runs
// without MIDI input.
TEST (ProgramObjects, StartUpFindsTheirEndStates)
{
    ResetProgramGlobals();

    EXPECT_EQ (gPalette[0].getARGB(), 0xFF000000u);
    for (int i = 0; i < PALETTE_SIZE; ++i)
        EXPECT_EQ (gPalette[i].getAlpha(), 255) << i;
    EXPECT_EQ (gPalette[200].getARGB(), 0u);

    EXPECT_EQ (gPrefs.m_version, 1284);
    EXPECT_EQ (gPrefs.m_version2, 1280);
    juce::XmlElement factory ("Engraver");
    juce::XmlElement held ("Engraver");
    WriteEngraverSettings (TEngraverSettings {}, factory);
    WriteEngraverSettings (gPrefs.m_engraver, held);
    EXPECT_TRUE (held.isEquivalentTo (&factory, false));

    ASSERT_NE (gMidiInQueue, nullptr);
    ASSERT_NE (gMidi, nullptr);
    EXPECT_EQ (gMidiInQueue->GetCapacity(), 16000);
    EXPECT_EQ (gMidiInQueue->GetCount(), 0);
    EXPECT_TRUE (gMidi->IsRunning());
    EXPECT_FALSE (gMidi->IsMidiInputOn());
}

// A queue whose buffer cannot be had keeps its inline 1024 bytes.
TEST (ProgramObjects, QueueKeepsItsInlineBufferWhenRefused)
{
    CQueue queue;
    EXPECT_EQ (queue.GetCapacity(), CQueue::INLINE_CAPACITY);
    queue.UseBuffer (0);
    EXPECT_EQ (queue.GetCapacity(), CQueue::INLINE_CAPACITY);
    EXPECT_EQ (queue.GetCount(), 0);
}
