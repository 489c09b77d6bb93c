#include "items/CHitPoint.h"

#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/score/CBar.h"
#include "model/score/CLine.h"
#include "model/score/CScore.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "music/TMeter.h"
#include "render/CArtist.h"
#include "render/SaturatedShort.h"
#include "render/TimeHelpers.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// See the header.
void CHitPoint::SetTitle (const juce::String& title) { StoreUtf8Field (m_title, TITLE_SIZE, title); }
// See the header.
juce::String CHitPoint::GetTitle() const { return ReadUtf8Field (m_title, TITLE_SIZE); }

namespace
{
    // The marker glyph drawn on the grid.
    constexpr std::uint16_t HIT_MARKER_GLYPH = 0xE091;
    // The widest time code, which sizes the box.
    constexpr const char* WIDEST_TIME_CODE = "00:00:00:00";

    // The main score of the score being drawn.
    const CScore* HitPointMainScore()
    {
        const CScore* score = gChainScore != nullptr ? gChainScore : gScore;
        return score != nullptr && score->m_pParent != nullptr ? score->m_pParent : score;
    }

    // The system's first shown staff, which the hit points stand on.
    const CStaff* HitPointStaff()
    {
        const CLine* line = gCurLine;
        if (line == nullptr || line->m_numStaves <= 0)
            return gCurStaff;
        return line->GetStaff (line->GetFirstStaff());
    }

    // The staff's marker line: its top moved by its time-code offset in
    // hundredths of the music-font size, the line the time line's grid
    // and time code stand on.
    int HitPointMarkerY (const CStaff& staff)
    {
        const float f = staff.GetMusicFontSize (0);
        float v = static_cast<float> (staff.m_timeCodeVOffset) * f / 100.0f;
        if (v > 0.0f && f > 6.0f)
            v += 1.0f;
        return staff.GetTop (0) + static_cast<int> (v);
    }

    // The slot's x in the current measure.
    int HitPointX (const CHitPoint& point)
    {
        return gCurBar != nullptr ? gCurBar->PosToX (point.m_slot) : ChainSlotToX (point.m_slot);
    }

    // Selects the main score's bar-number font (one and a half times as large
    // in the box) and answers its scaled size.
    int SelectHitPointFont (const CHitPoint& point, bool box)
    {
        const CScore* main = HitPointMainScore();
        TFontInfo font = main != nullptr ? main->GetActiveFont (TFontSet::BAR_NUM) : point.m_font;
        if (box)
            font.m_size = SaturatedShort (font.m_size * 1.5);
        point.SetFont (font);
        return static_cast<int> (SaturatedShort (point.Scale (static_cast<float> (font.m_size))));
    }
}

// See the header.
bool CHitPoint::UsesMarkerMode (const CScore& mainScore)
{
    return mainScore.m_settings.timeCode.pos != 0 || mainScore.m_settings.timeCode.drawGrid;
}

// Beats of the measure's meter; a measure without one counts quarters.
juce::String CHitPoint::GetBarBeatTick() const
{
    const int bar = gCurBar != nullptr ? gCurBar->m_number + 1 : 1;
    const int beat = gCurBar != nullptr && gCurBar->m_meter.m_beatClocks > 0 ? gCurBar->m_meter.m_beatClocks : 480;
    return juce::String (bar) + ":" + juce::String (m_clock / beat + 1) + ":" + juce::String (m_clock % beat);
}

// Nothing in a part score. The marker: the title under the marker line and
// the marker glyph on it with the grid. The box: title, bar:beat:tick and
// time code centred in a frame standing on the staff.
void CHitPoint::Ops::Draw (CHitPoint& self)
{
    const CScore* score = gChainScore != nullptr ? gChainScore : gScore;
    const CStaff* staff = HitPointStaff();
    if (score == nullptr || score->m_pParent != nullptr || staff == nullptr || gArtist == nullptr)
        return;
    const CScore& main = *HitPointMainScore();
    const int y0 = HitPointMarkerY (*staff);
    const int x0 = HitPointX (self);
    gArtist->PushFont();
    if (UsesMarkerMode (main))
    {
        const int s = SelectHitPointFont (self, false);
        gArtist->TextLeft (static_cast<float> (x0), static_cast<float> (s) * 1.75f + static_cast<float> (y0), self.GetTitle());
        if (main.m_settings.timeCode.drawGrid)
        {
            gArtist->SetMusicFont (static_cast<float> (2 * s), 0);
            const int w = gArtist->GetCharWidth (HIT_MARKER_GLYPH);
            gArtist->DrawCharAt (static_cast<float> (x0 - w / 2), static_cast<float> (y0), HIT_MARKER_GLYPH);
        }
        gArtist->PopFont();
        return;
    }
    const int s = SelectHitPointFont (self, true);
    TFontMetrics metrics;
    gArtist->GetFontMetrics (metrics);
    const float d = metrics.m_descent;
    juce::Rectangle<int> r;
    GetBounds (self, r);
    SelectHitPointFont (self, true);
    const int y1 = r.getY() + static_cast<int> (staff->Scale (40.0f, 0) * 0.0625f) + s;
    self.SetDrawColor (self.IsSelected() && ! gPrinting, -1);
    const float centre = static_cast<float> (r.getX() + r.getWidth() / 2);
    gArtist->TextCentred (centre, static_cast<float> (y1), self.GetTitle());
    const int y2 = static_cast<int> (d * 1.5f + static_cast<float> (s + y1));
    gArtist->TextCentred (centre, static_cast<float> (y2), self.GetBarBeatTick());
    const int y3 = static_cast<int> (d * 1.5f + static_cast<float> (s + y2));
    gArtist->TextCentred (centre, static_cast<float> (y3),
                          FormatTimeCode (score->m_settings.timeCode.frames, 0, static_cast<int> (self.m_videoPosition)));
    gArtist->DrawRect (CRect { r.getX(), r.getY(), r.getWidth(), r.getHeight() }, self.Scale (0.8f));
    self.ResetDrawColor();
    gArtist->PopFont();
}

// The title's line under the marker, or the box of three lines centred on
// the hit point's x, standing on the staff.
void CHitPoint::Ops::GetBounds (const CHitPoint& self, juce::Rectangle<int>& bounds)
{
    bounds = {};
    const CStaff* staff = HitPointStaff();
    const CScore* main = HitPointMainScore();
    if (staff == nullptr || main == nullptr || gArtist == nullptr)
        return;
    const int h = static_cast<int> (staff->Scale (3.0f, 0));
    const int y0 = HitPointMarkerY (*staff) - (h + 1) / 2;
    const int x0 = HitPointX (self);
    gArtist->PushFont();
    const bool marker = UsesMarkerMode (*main);
    const int s = SelectHitPointFont (self, ! marker);
    const int titleWidth = gArtist->GetStringWidth (self.GetTitle());
    if (marker)
        bounds = { x0, y0 + s, titleWidth, s };
    else
    {
        const int w = std::max (gArtist->GetStringWidth (WIDEST_TIME_CODE), titleWidth);
        const int u = static_cast<int> (static_cast<float> (s) * 3.75f);
        bounds = { x0 - w / 2 - h, y0 - u - h, std::max (0, w + 2 * h), std::max (0, u + 2 * h) };
    }
    gArtist->PopFont();
}

// "numItems", then one "Hit" each.
void CHitPoint::WriteHitPoints (const CScore& score, juce::XmlElement& root)
{
    const int count = score.GetNumHitPoints();
    if (count == 0)
        return;
    auto& section = CXmlAttr::NewChild (root, "HitPoints");
    CXmlAttr::SetInt (section, "numItems", count);
    for (int n = 0; n < count; ++n)
    {
        const std::vector<std::uint8_t> record = score.GetHitPoint (n);
        if (static_cast<int> (record.size()) < RECORD_LENGTH)
            continue;
        CHitPoint point;
        std::memcpy (static_cast<void*> (&point), record.data(), sizeof (CHitPoint));
        point.WriteXml (CXmlAttr::NewChild (section, "Hit"));
    }
}

// The first "numItems" children present, each into a fresh record.
void CHitPoint::ReadHitPoints (CScore& score, const juce::XmlElement& root)
{
    const auto* section = CXmlAttr::FindChild (root, "HitPoints");
    if (section == nullptr)
        return;
    const int count = CXmlAttr::GetInt (*section, "numItems", 0);
    for (int n = 0; n < count; ++n)
    {
        const juce::XmlElement* child = section->getChildElement (n);
        if (child == nullptr)
            break;
        CHitPoint point;
        point.Init (HITPOINT_OBJ, RECORD_LENGTH);
        point.Clear();
        point.ReadXml (*child);
        point.SetType (HITPOINT_OBJ);
        point.SetLength (RECORD_LENGTH);
        score.AddHitPoint (point);
    }
}

// See the header.
std::vector<int> CHitPoint::GetHitPointTimes (const CScore& mainScore)
{
    std::vector<int> times;
    for (int n = 0; n < mainScore.GetNumHitPoints(); ++n)
    {
        const std::vector<std::uint8_t> record = mainScore.GetHitPoint (n);
        double ms = 0.0;
        if (record.size() >= sizeof (CHitPoint))
        {
            CHitPoint point;
            std::memcpy (static_cast<void*> (&point), record.data(), sizeof (CHitPoint));
            ms = point.m_videoPosition;
        }
        times.push_back (std::isfinite (ms) ? static_cast<int> (std::clamp (ms, 0.0, 2.0e9)) : 0);
    }
    return times;
}

namespace
{
    // A copy of hit point index at the clock and slot (not below 0, at most
    // 1023); false when there is no such hit point.
    bool HitPointCopyAt (const CScore& mainScore, int index, int clock, int slot, CHitPoint& point)
    {
        const std::vector<std::uint8_t> record = mainScore.GetHitPoint (index);
        if (record.size() < sizeof (CHitPoint))
            return false;
        std::memcpy (static_cast<void*> (&point), record.data(), sizeof (CHitPoint));
        point.m_clock = static_cast<std::int16_t> (std::clamp (clock, 0, 32767));
        point.m_slot = static_cast<std::int16_t> (std::clamp (slot, 0, MAX_SLOT));
        return true;
    }
}

// The copy placed for the measure, drawn.
void CHitPoint::DrawHitPointAt (const CScore& mainScore, int index, int clock, int slot)
{
    CHitPoint point;
    if (HitPointCopyAt (mainScore, index, clock, slot, point))
        point.Draw();
}

// The copy placed for the measure, measured.
juce::Rectangle<int> CHitPoint::GetBoundsAt (const CScore& mainScore, int index, int clock, int slot)
{
    CHitPoint point;
    juce::Rectangle<int> bounds;
    if (HitPointCopyAt (mainScore, index, clock, slot, point))
        point.GetBounds (bounds);
    return bounds;
}

// Edited through the hit-point dialog only.
void CHitPoint::Ops::EditAction (CHitPoint&) {}
// Hit points are not dragged.
void CHitPoint::Ops::MoveTo (CHitPoint&, const TDragInfo&) {}

// See the header.
void CHitPoint::Ops::StoreFont (CHitPoint& self, const TFontInfo& font)
{
    TFontInfo stored;
    std::memcpy (&stored, &self.m_font, sizeof (TFontInfo));
    stored.Take (font);
    std::memcpy (&self.m_font, &stored, sizeof (TFontInfo));
}

// "font", "Text", "videoPosition" and the enclosure.
void CHitPoint::Ops::WriteXml (const CHitPoint& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    SetFontAttribute (element, "font", self.m_font);
    element.setAttribute (CXmlAttr::Name ("Text"), self.GetTitle());
    element.setAttribute (CXmlAttr::Name ("videoPosition"), self.m_videoPosition);
    self.m_enclosure.WriteXml (element);
}

// A record shorter than the class reads its header only; a video time that
// is no finite number reads as 0.
void CHitPoint::Ops::ReadXml (CHitPoint& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (std::min (capacity, RECORD_LENGTH));
    if (capacity < RECORD_LENGTH)
        return;
    GetFontAttribute (element, "font", self.m_font);
    const juce::String* title = CXmlAttr::Find (element, "Text");
    self.SetTitle (title != nullptr ? *title : juce::String());
    const double position = element.getDoubleAttribute (CXmlAttr::Name ("videoPosition"), 0.0);
    self.m_videoPosition = std::isfinite (position) ? position : 0.0;
    self.m_enclosure.ReadXml (element);
}
