#pragma once

// The track-bar score of the spanner tests: one track of four measures, a
// recording artist, and a measure made current. Slots become x through the
// current measure; the chain view's stand-in (a note area of 1024 view
// units from x 1000, the next measure's from x 2100) gives the lengths and
// system ends the items read besides.

#include "model/items/TrkBarFixture.h"

#include "model/items/CurrentChain.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "support/CRecordingArtist.h"
#include "support/RawItems.h"
#include "support/XmlText.h"

namespace SpannerFixture
{
    // Writes an item's element, reads it into a new record of its type with
    // room bytes of storage, and expects that record to write the same
    // element again; answers the record read.
    inline RawItems::TBytes RereadXml (const CBarItem& item, int room, const juce::String& name)
    {
        juce::XmlElement first (name);
        item.WriteXml (first);
        RawItems::TBytes bytes (static_cast<std::size_t> (room), 0);
        CBarItem& read = RawItems::Item (bytes);
        read.SetType (item.m_type);
        read.SetLength (room);
        read.ReadXml (first);
        juce::XmlElement second (name);
        read.WriteXml (second);
        EXPECT_EQ (XmlText::Line (second), XmlText::Line (first)) << name;
        return bytes;
    }

    class Test : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (1, 4);
            gArtist = &m_artist;
        }

        // Makes a measure current (see the top).
        void LinkBar (int bar)
        {
            TrkBar (0, bar).LinkChain();
            if (gCurStaff == nullptr)
                gCurStaff = TrkBar (0, bar).GetStaff();
            gChainView.bars = { TChainBar { 1000, 1024 }, TChainBar { 2100, 1024 } };
        }

        // The calls of one name made by the drawing itself.
        std::vector<CRecordingArtist::TCall> TopNamed (const std::string& name) const
        {
            std::vector<CRecordingArtist::TCall> calls;
            for (const auto& call : m_artist.TopLevel())
                if (call.m_name == name)
                    calls.push_back (call);
            return calls;
        }

        CRecordingArtist m_artist;
    };

    // The score of one track (or m_trackCount, set before SetUp) of four
    // measures, two a system and one system a page, so that items can reach
    // the next system; a recording artist whose fonts rise 12 units.
    class SystemsTest : public TrkBarFixture::Test
    {
    protected:
        void SetUp() override
        {
            TrkBarFixture::Test::SetUp();
            Build (m_trackCount, 4, 2);
            gArtist = &m_artist;
            m_artist.m_metrics.m_ascent = 12.0f;
        }

        int m_trackCount = 1;
        CRecordingArtist m_artist;
    };
}
