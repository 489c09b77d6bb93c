// Guitar chord frames: the new frame, the played pitches, the chord and
// fingering comparisons, the drag and page snap, and the "GuitarFrame"
// element with what it does with damaged values.

#include "items/CGuitarFrame.h"
#include "items/ItemLinks.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/HitState.h"
#include "model/items/ItemOps.h"
#include "model/items/TDragInfo.h"
#include "prefs/ChordTunings.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // A frame record of its own, made new.
    struct TFrameRecord
    {
        TFrameRecord() : bytes (RawItems::Record (GUITARFRAME_OBJ, CGuitarFrame::RECORD_LENGTH, 240, 300, 0, 2))
        {
            Item().InitNew();
        }
        CGuitarFrame& Item() { return reinterpret_cast<CGuitarFrame&> (RawItems::Item (bytes)); }
        RawItems::TBytes bytes;
    };

    // An element read into a new frame.
    void ReadFrameElement (CGuitarFrame& frame, const juce::String& xml)
    {
        const std::unique_ptr<juce::XmlElement> element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr);
        frame.ReadXml (*element);
    }

    // A G major fingering: 3 2 0 0 0 3 from the low string, stored from the high one.
    void FingerGMajor (CGuitarFrame& frame)
    {
        const std::int8_t frets[6] = { 3, 0, 0, 0, 2, 3 };
        std::memcpy (frame.m_fretPos, frets, sizeof (frets));
        frame.m_root = 7;
        frame.m_bass = 7;
    }
}

TEST (GuitarFrameTest, NewFrameAndClassTable)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    EXPECT_STREQ (GetItemOps (GUITARFRAME_OBJ).className, "CGuitarFrame");
    EXPECT_EQ (frame.m_numStrings, 6);
    EXPECT_EQ (frame.m_numFrets, 4);
    EXPECT_EQ (frame.m_minNumFrets, 4);
    EXPECT_EQ (frame.m_pageNumber, -1);
    EXPECT_EQ (frame.m_velocity, 80);
    EXPECT_EQ (frame.m_duration, 480);
    EXPECT_EQ (frame.m_frameFlags & CGuitarFrame::FLAG_FINGERS_IN_DOTS, 0);
    EXPECT_EQ (frame.m_clock, 240) << "the header stays";
    EXPECT_EQ (frame.GetVoice(), 2);

    CBarItem& item = frame;
    item.SetKind (51);
    EXPECT_EQ (item.GetKind(), 51);
    EXPECT_TRUE (item.QueryItemOption());
    EXPECT_FALSE (item.IsPageAnchored());
    item.SetPageNumber (3);
    EXPECT_TRUE (item.IsPageAnchored());
    EXPECT_TRUE (item.IsOnPage (3));
    EXPECT_FALSE (item.IsOnPage (2));
    EXPECT_EQ (item.GetPageNumber(), 3);

    static int command = 0;
    gItemLinks.doCommand = [] (int id) { command = id; };
    item.EditAction();
    EXPECT_EQ (command, 13064);
    ResetItemLinks();
}

// The played strings with the start fret on fretted strings and the capo
// on all of them; muted strings give nothing, an unknown tuning nothing.
TEST (GuitarFrameTest, ChordPitches)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    FingerGMajor (frame);
    EXPECT_EQ (frame.GetChordPitches(), (std::vector<int> { 79, 71, 67, 62, 59, 55 }));

    frame.m_fretPos[0] = CGuitarFrame::MUTED;
    frame.m_fretPos[5] = CGuitarFrame::MUTED;
    frame.m_capo = 2;
    frame.m_startFret = 1;
    // 71 + 2, 67 + 2, 62 + 2, 57 + 2 + 1 + 2.
    EXPECT_EQ (frame.GetChordPitches(), (std::vector<int> { 73, 69, 64, 62 }));

    frame.m_tuning = 4;   // bass guitar: four strings only
    EXPECT_EQ (frame.GetChordPitches().size(), 3u);
    frame.m_tuning = 200;
    EXPECT_TRUE (frame.GetChordPitches().empty());
}

TEST (GuitarFrameTest, SameChordSameFingeringAndCopy)
{
    TFrameRecord a;
    TFrameRecord b;
    FingerGMajor (a.Item());
    FingerGMajor (b.Item());
    b.Item().m_hOffset = 40;
    b.Item().SetName ("G");
    EXPECT_TRUE (a.Item().SameChord (b.Item())) << "offsets and names are not the chord";
    EXPECT_TRUE (a.Item().SameFingering (b.Item()));
    b.Item().m_fretPos[15] = 1;
    EXPECT_FALSE (a.Item().SameChord (b.Item())) << "the last fret byte counts";
    EXPECT_FALSE (a.Item().SameFingering (b.Item()));
    b.Item().m_fretPos[15] = 0;
    b.Item().m_tuning = 1;
    EXPECT_FALSE (a.Item().SameChord (b.Item()));
    EXPECT_TRUE (a.Item().SameFingering (b.Item()));
    b.Item().m_barre[2] = 1;
    EXPECT_FALSE (a.Item().SameFingering (b.Item()));

    b.Item().m_frameFlags = 0xFF;
    b.Item().m_reserved2[0] = 9;
    a.Item().CopyFrom (b.Item());
    EXPECT_EQ (a.Item().m_frameFlags, CGuitarFrame::DEFINED_FLAGS) << "bits 6 and 7 are not copied";
    EXPECT_EQ (a.Item().m_reserved2[0], 0);
    EXPECT_EQ (a.Item().m_hOffset, 40);
    EXPECT_EQ (a.Item().GetName(), "G");
    EXPECT_TRUE (a.Item().SameChord (b.Item()));
}

// A page frame snaps to the middle of a 600-wide column and the top of a
// 720-high row; free placement keeps it where it was let go; a frame in a
// part score moves its child offsets.
TEST (GuitarFrameTest, DragAndPageSnap)
{
    ResetHitState();
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    CBarItem& item = frame;
    frame.m_pageNumber = 0;
    frame.m_hOffset = 700;
    frame.m_vOffset = 990;
    item.BeginDrag (TDragInfo {});
    EXPECT_EQ (gDraggedItem, &frame);
    TDragInfo step;
    step.unitDelta[0] = 300;
    step.unitDelta[1] = 10;
    item.MoveTo (step);
    EXPECT_EQ (gDragDisplacementH, 300);
    EXPECT_EQ (frame.m_vOffset, 1000);
    EXPECT_EQ (frame.m_hOffset, 700) << "the horizontal move waits for the drop";
    TDropState drop;
    item.Drop (drop);
    EXPECT_EQ (frame.m_hOffset, 900);
    EXPECT_EQ (frame.m_vOffset, 720);
    EXPECT_EQ (gDraggedItem, nullptr);
    EXPECT_EQ (gDragDisplacementH, 0);

    const int cases[][4] = {
        // h, v, snapped h, snapped v
        { 0, 0, 300, 0 }, { 599, 359, 300, 0 }, { 600, 360, 900, 720 }, { -1, -361, -300, -720 },
    };
    for (const auto& c : cases)
    {
        frame.m_hOffset = static_cast<std::int16_t> (c[0]);
        frame.m_vOffset = static_cast<std::int16_t> (c[1]);
        item.Drop (drop);
        EXPECT_EQ (frame.m_hOffset, c[2]) << c[0];
        EXPECT_EQ (frame.m_vOffset, c[3]) << c[1];
    }

    gFreePlacement = true;
    frame.m_hOffset = 1000;
    frame.m_vOffset = 1000;
    gDragDisplacementH = 5;
    item.Drop (drop);
    EXPECT_EQ (frame.m_hOffset, 1005);
    EXPECT_EQ (frame.m_vOffset, 1000);
    ResetHitState();
}

TEST (GuitarFrameTest, ChildOffsetsComeOnlyFromFrames)
{
    TFrameRecord part;
    TFrameRecord main;
    part.Item().m_childOffset[0] = 30;
    part.Item().m_childOffset[1] = -12;
    CBarItem& mainItem = main.Item();
    mainItem.SyncFromPart (part.Item());
    EXPECT_EQ (main.Item().m_childOffset[0], 30);
    EXPECT_EQ (main.Item().m_childOffset[1], -12);

    RawItems::TBytes other = RawItems::Record (DYNAMIC_OBJ, 46, 0, 0);
    main.Item().CopyChildOffset (&RawItems::Item (other));
    EXPECT_EQ (main.Item().m_childOffset[0], 0);
    EXPECT_EQ (main.Item().m_childOffset[1], 0);
}

// Every field written, read back into a new frame and written again gives
// the same element; a muted string is written 255 and reads back -1.
TEST (GuitarFrameTest, ElementWritesReadsAndWritesAgain)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    FingerGMajor (frame);
    frame.m_fretPos[5] = CGuitarFrame::MUTED;
    frame.m_barre[1] = 2;
    frame.m_fingerPos[0] = CGuitarFrame::THUMB;
    frame.m_chordType = 16;
    frame.m_bass = 11;
    frame.m_tuning = 1;
    frame.m_startFret = 2;
    frame.m_bassBelow = 1;
    frame.m_alwaysShow = 1;
    frame.m_frameOnly = 1;
    frame.m_uniqueID = -7;
    frame.m_hOffset = -40;
    frame.m_vOffset = 25;
    frame.m_capo = 3;
    frame.m_frameFlags = 0x02 | CGuitarFrame::FLAG_SHOW_PAREN | CGuitarFrame::FLAG_USE_INTERNAL_TEXT | CGuitarFrame::FLAG_BASS_ONLY;
    frame.m_enharmonic = 1;
    frame.m_bassEnharmonic = 2;
    frame.m_pageNumber = 2;
    frame.m_rollStartClock = -5;
    frame.m_rollEndClock = 30;
    frame.m_row = 3;
    frame.m_childOffset[0] = -3;
    frame.m_childOffset[1] = 8;
    frame.SetName (juce::String::fromUTF8 ("G7/B \xc3\xb8"));

    juce::XmlElement first ("GuitarFrame");
    frame.WriteXml (first);
    EXPECT_EQ (first.getStringAttribute ("fretPos"), "3,0,0,0,2,255,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ (first.getStringAttribute ("showCapo"), "2");
    EXPECT_EQ (first.getStringAttribute ("bassOnly"), "1");

    TFrameRecord copy;
    copy.Item().ReadXml (first);
    EXPECT_EQ (copy.Item().m_fretPos[5], -1);
    EXPECT_EQ (copy.Item().m_fingerPos[0], 6);
    EXPECT_EQ (copy.Item().GetName(), frame.GetName());
    EXPECT_EQ (copy.Item().m_frameFlags & ~CGuitarFrame::FLAG_FINGERS_IN_DOTS, frame.m_frameFlags);
    juce::XmlElement second ("GuitarFrame");
    copy.Item().WriteXml (second);
    EXPECT_EQ (XmlText::Line (second), XmlText::Line (first));
    EXPECT_EQ (std::memcmp (copy.bytes.data() + 20, record.bytes.data() + 20, 100), 0);

    // A plain frame leaves the optional attributes out.
    TFrameRecord plain;
    juce::XmlElement bare ("GuitarFrame");
    plain.Item().WriteXml (bare);
    for (const char* name : { "bassBelow", "alwaysShow", "frameOnly", "hOffset", "vOffset", "capo", "showCapo",
                              "showParen", "useInternalText", "bassOnly", "enharmonic", "bassEnharmonic" })
        EXPECT_FALSE (bare.hasAttribute (name)) << name;
    for (const char* name : { "root", "type", "uniqueID", "pageNumber", "row", "barre", "text", "childOffset" })
        EXPECT_TRUE (bare.hasAttribute (name)) << name;
}

// What the element lacks reads as 0, except the row, which stays; the
// flag bits a file does not hold keep their place.
TEST (GuitarFrameTest, MissingAttributes)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    frame.m_row = 2;
    frame.m_capo = 4;
    frame.m_velocity = 99;
    frame.m_fretPos[3] = 2;
    frame.SetName ("Am");
    frame.m_frameFlags = CGuitarFrame::FLAG_SHOW_PAREN | CGuitarFrame::FLAG_FINGERS_IN_DOTS;
    ReadFrameElement (frame, "<GuitarFrame root=\"9\" type=\"1\"/>");
    EXPECT_EQ (frame.m_row, 2);
    EXPECT_EQ (frame.m_root, 9);
    EXPECT_EQ (frame.m_capo, 0);
    EXPECT_EQ (frame.m_velocity, 0);
    EXPECT_EQ (frame.m_numStrings, 0);
    EXPECT_EQ (frame.m_pageNumber, 0);
    EXPECT_EQ (frame.m_fretPos[3], 0);
    EXPECT_EQ (frame.GetName(), "");
    EXPECT_EQ (frame.m_frameFlags, CGuitarFrame::FLAG_FINGERS_IN_DOTS);
}

// Names keep at most 15 bytes of whole characters, whether typed or read.
TEST (GuitarFrameTest, NameKeepsWholeCharactersInFifteenBytes)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    const juce::String twoByte = juce::String::fromUTF8 ("\xc3\xb8");   // two bytes in UTF-8
    const struct
    {
        juce::String text;
        juce::String kept;
    } cases[] = {
        { "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO" },
        { "ABCDEFGHIJKLMN" + twoByte, "ABCDEFGHIJKLMN" },          // its second byte would be the 16th
        { "ABCDEFGHIJKLM" + twoByte + "Z", "ABCDEFGHIJKLM" + twoByte },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        frame.SetName (c.text);
        EXPECT_EQ (frame.GetName(), c.kept) << c.text;
        EXPECT_EQ (frame.m_name[CGuitarFrame::NAME_BYTES - 1], 0);
        ReadFrameElement (frame, "<GuitarFrame text=\"" + c.text + "\"/>");
        EXPECT_EQ (frame.GetName(), c.kept) << c.text;
    }
}

// Values that would index past the string arrays or the name tables read
// as values that name something.
TEST (GuitarFrameTest, DamagedValuesReadSafely)
{
    TFrameRecord record;
    CGuitarFrame& frame = record.Item();
    ReadFrameElement (frame, "<GuitarFrame numStrings=\"40\" root=\"30\" bass=\"-3\" type=\"200\" enharmonic=\"7\" "
                     "bassEnharmonic=\"3\" fretPos=\"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\"/>");
    EXPECT_EQ (frame.m_numStrings, 16);
    EXPECT_EQ (frame.m_root, 0);
    EXPECT_EQ (frame.m_bass, 0);
    EXPECT_EQ (frame.m_chordType, 0);
    EXPECT_EQ (frame.m_enharmonic, 0);
    EXPECT_EQ (frame.m_bassEnharmonic, 0);
    EXPECT_EQ (frame.m_fretPos[15], 16);
    EXPECT_EQ (frame.m_alwaysShow, 0) << "the list stops at its sixteen entries";
    EXPECT_EQ (frame.GetStringCount(), 16);

    ReadFrameElement (frame, "<GuitarFrame root=\"11\" bass=\"4\" type=\"83\" enharmonic=\"2\" bassEnharmonic=\"1\"/>");
    EXPECT_EQ (frame.m_root, 11);
    EXPECT_EQ (frame.m_bass, 4);
    EXPECT_EQ (frame.m_chordType, 83);
    EXPECT_EQ (frame.m_enharmonic, 2);
    EXPECT_EQ (frame.m_bassEnharmonic, 1);

    // A record short of the frame's length reads its header only.
    RawItems::TBytes shortBytes = RawItems::Record (GUITARFRAME_OBJ, 40, 0, 0);
    auto& shortFrame = reinterpret_cast<CGuitarFrame&> (RawItems::Item (shortBytes));
    const std::unique_ptr<juce::XmlElement> element = juce::parseXML ("<GuitarFrame clock=\"120\" root=\"5\" numStrings=\"6\"/>");
    shortFrame.ReadXml (*element);
    EXPECT_EQ (shortBytes.size(), 40u);
    EXPECT_EQ (shortFrame.m_length, 40);
}
