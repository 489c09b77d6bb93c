#include "items/CHitPoint.h"

#include "model/items/CXmlAttr.h"
#include "model/items/Utf8Field.h"
#include "render/FontTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// See the header.
void CHitPoint::SetTitle (const juce::String& title) { StoreUtf8Field (m_title, TITLE_SIZE, title); }
// See the header.
juce::String CHitPoint::GetTitle() const { return ReadUtf8Field (m_title, TITLE_SIZE); }

// Edited through the hit-point dialog only.
void CHitPoint::Ops::EditAction (CHitPoint&) {}
// Hit points are not dragged.
void CHitPoint::Ops::MoveTo (CHitPoint&, const TDragStep&) {}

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
