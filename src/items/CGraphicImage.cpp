#include "items/CGraphicImage.h"

#include "items/ItemXmlReading.h"
#include "model/items/CXmlAttr.h"
#include "model/items/CurrentChain.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/score/CPage.h"
#include "model/score/CScore.h"
#include "model/score/CScoreLists.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "notation/DragState.h"
#include "render/CArtist.h"

#include <algorithm>
#include <cstring>

namespace
{
    // Adds to an int16 field of a picture.
    void AddToImageField (std::int16_t& field, int delta)
    {
        field = static_cast<std::int16_t> (field + delta);
    }

    // Item units to view units at the chain's zoom.
    float ImageZoomLength (float length)
    {
        return CScoreItem::ScaleForView (length, gChainView.zoom, gPrinting);
    }

    // Whether a point lies within d of (x, y) on both axes.
    bool ImageNear (juce::Point<int> p, int x, int y, int d)
    {
        return std::abs (p.x - x) <= d && std::abs (p.y - y) <= d;
    }

    // The fields of the element, in their order.
    template <typename TImage, typename TVisitor>
    void ForEachImageField (TImage& image, TVisitor&& f)
    {
        if (! f.WRITES || image.m_opaque != 0)
            f.Switch ("opaque", image.m_opaque);
        f.Int ("width", CXmlAttr::Packed (&image.m_width));
        f.Int ("height", CXmlAttr::Packed (&image.m_height));
        f.Int ("hOffset", CXmlAttr::Packed (&image.m_hOffset));
        f.Int ("vOffset", CXmlAttr::Packed (&image.m_vOffset));
        f.Int ("borderWidth", CXmlAttr::Packed (&image.m_borderWidth));
        f.Int ("uniqueID", CXmlAttr::Packed (&image.m_uniqueId));
        f.Int ("pageNumber", CXmlAttr::Packed (&image.m_pageNumber));
    }
}

// Placed, then cleared whole: a new picture starts at clock 0, slot 0,
// staff 0 with every field 0, on no page.
void CGraphicImage::InitFromPlacement (int voice, int clock, int slot, int staff)
{
    IBarItem (voice, clock, slot);
    SetStaff (staff);
    std::memset (GetBytes() + SCORE_ITEM_HEADER_SIZE, 0, RECORD_LENGTH - SCORE_ITEM_HEADER_SIZE);
    m_pageNumber = NO_PAGE;
}

// In the chain score's store.
const TScoreImage* CGraphicImage::FindPicture() const
{
    return gChainScore != nullptr ? gChainScore->FindImage (m_uniqueId) : nullptr;
}

// A track-bar picture from its slot and staff, a page picture from the
// current page's margins; sizes scaled as the offsets are.
juce::Rectangle<int> CGraphicImage::GetBox() const
{
    if (FindPicture() == nullptr)
        return {};
    if (HasNoPage())
    {
        const CStaff* staff = gCurStaff;
        if (staff == nullptr)
            return {};
        const int row = GetStaff();
        int x = ChainSlotToX (m_slot);
        if (m_hOffset != 0)
            x += static_cast<int> (staff->Scale (static_cast<float> (m_hOffset), 0) / 16.0f);
        return { x, staff->OffsetToY (m_vOffset, row), static_cast<int> (staff->Scale (static_cast<float> (m_width), row)),
                 static_cast<int> (staff->Scale (static_cast<float> (m_height), row)) };
    }
    const CPage* page = gCurPage;
    if (page == nullptr)
        return {};
    return { page->XToView (m_hOffset), page->YToView (m_vOffset), static_cast<int> (ImageZoomLength (static_cast<float> (m_width))),
             static_cast<int> (ImageZoomLength (static_cast<float> (m_height))) };
}

// The opaque fill, the picture scaled into its box, then a border in
// palette colour 0, or (selected or dragged) the thin selection frame with
// its one handle.
void CGraphicImage::DrawPicture()
{
    const TScoreImage* picture = FindPicture();
    if (picture == nullptr)
        return;
    SetDrawColor (IsSelected() && ! gPrinting, -1);
    juce::Rectangle<int> box = GetBox();
    if (m_opaque != 0)
        gArtist->FillPatternRect ({ box.getX(), box.getY(), box.getWidth(), box.getHeight() });
    gArtist->DrawImage (picture->picture, box.getX(), box.getY(), box.getWidth(), box.getHeight(), 0, 0,
                        picture->picture.getWidth(), picture->picture.getHeight(), false);
    if (m_borderWidth != 0)
    {
        const float t = gCurStaff != nullptr ? gCurStaff->PageToViewScaled (m_borderWidth, GetStaff())
                                             : ImageZoomLength (static_cast<float> (m_borderWidth)) / 16.0f;
        const int grow = static_cast<int> (t);
        box = { box.getX() - grow, box.getY() - grow, std::max (0, box.getWidth() + 2 * grow),
                std::max (0, box.getHeight() + 2 * grow) };
        gArtist->SetPaletteColour (0);
        gArtist->DrawRect ({ box.getX(), box.getY(), box.getWidth(), box.getHeight() }, t);
    }
    else if ((IsSelected() && ! gPrinting) || gDragging)
    {
        SetDrawColor (true, -1);
        gArtist->DrawRect ({ box.getX(), box.getY(), box.getWidth(), box.getHeight() }, 1.0f);
        const int h = static_cast<int> (ImageZoomLength (3.0f));
        gArtist->DrawHandle (box.getRight() - h / 2, box.getBottom() - h / 2, h, false);
    }
    ResetDrawColor();
}

// ---------------------------------------------------------------------------
// Dispatched operations.

// A page picture draws itself on its page; a track-bar one as bar items do.
void CGraphicImage::Ops::Draw (CGraphicImage& self)
{
    if (self.HasPage())
        self.DrawPicture();
    else
        CBarItem::Ops::Draw (self);
}

// The picture.
void CGraphicImage::Ops::DrawBody (CGraphicImage& self, bool) { self.DrawPicture(); }

// A page picture is hit by its handle test alone.
bool CGraphicImage::Ops::HitTest (CGraphicImage& self, juce::Point<int> point, int part)
{
    if (self.HasPage())
        return HitTestPart (self, point);
    return CBarItem::Ops::HitTest (self, point, part);
}

// The box; the drag anchor at its top-left corner.
void CGraphicImage::Ops::GetBounds (const CGraphicImage& self, juce::Rectangle<int>& bounds)
{
    bounds = self.GetBox();
    gTextAnchorX = bounds.getX();
    gTextAnchorY = bounds.getY();
}

// The horizontal offset.
int CGraphicImage::Ops::GetHOffset (const CGraphicImage& self) { return self.m_hOffset; }
// The vertical offset.
int CGraphicImage::Ops::GetVOffset (const CGraphicImage& self) { return self.m_vOffset; }
// Sets the horizontal offset.
void CGraphicImage::Ops::SetHOffset (CGraphicImage& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// Sets the vertical offset.
void CGraphicImage::Ops::SetVOffset (CGraphicImage& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// The picture's unique id (what the score asks whether a picture is used).
int CGraphicImage::Ops::GetValue (const CGraphicImage& self) { return self.m_uniqueId; }
// Names another picture.
void CGraphicImage::Ops::SetValue (CGraphicImage& self, int value) { self.m_uniqueId = static_cast<std::int16_t> (value); }

// The anchor at the box's top-left.
void CGraphicImage::Ops::BeginDrag (CGraphicImage& self, const TDragInfo&)
{
    const juce::Rectangle<int> box = self.GetBox();
    gTextAnchorX = box.getX();
    gTextAnchorY = box.getY();
}

// Corners and edges resize (Shift squares a corner's resize), anything
// else moves; width and height never go below MIN_SIZE, whichever handle
// resized them.
void CGraphicImage::Ops::MoveTo (CGraphicImage& self, const TDragInfo& step)
{
    const bool square = gShiftDown;
    switch (gHitPart)
    {
        case TOP_LEFT:
            AddToImageField (self.m_hOffset, step.unitDelta[0]);
            AddToImageField (self.m_vOffset, step.unitDelta[1]);
            AddToImageField (self.m_width, -step.pixelDelta[0]);
            AddToImageField (self.m_height, square ? -step.pixelDelta[0] : -step.pixelDelta[1]);
            break;
        case BOTTOM_RIGHT:
            AddToImageField (self.m_width, step.pixelDelta[0]);
            AddToImageField (self.m_height, square ? step.pixelDelta[0] : step.pixelDelta[1]);
            break;
        case LEFT_EDGE:
            AddToImageField (self.m_hOffset, step.unitDelta[0]);
            AddToImageField (self.m_width, -step.pixelDelta[0]);
            break;
        case RIGHT_EDGE:
            AddToImageField (self.m_width, step.pixelDelta[0]);
            break;
        case TOP_EDGE:
            AddToImageField (self.m_vOffset, step.unitDelta[1]);
            AddToImageField (self.m_height, -step.pixelDelta[1]);
            break;
        case BOTTOM_EDGE:
            AddToImageField (self.m_height, step.pixelDelta[1]);
            break;
        default:
            AddToImageField (self.m_hOffset, step.unitDelta[0]);
            AddToImageField (self.m_vOffset, step.unitDelta[1]);
            return;
    }
    self.m_width = std::max<std::int16_t> (self.m_width, MIN_SIZE);
    self.m_height = std::max<std::int16_t> (self.m_height, MIN_SIZE);
}

// On the page of its number.
bool CGraphicImage::Ops::IsOnPage (const CGraphicImage& self, int page) { return self.m_pageNumber == page; }
// Lives on a page when it has one.
bool CGraphicImage::Ops::IsPageAnchored (const CGraphicImage& self) { return self.HasPage(); }
// The page number, NO_PAGE in a track-bar.
int CGraphicImage::Ops::GetPageNumber (const CGraphicImage& self) { return self.m_pageNumber; }
// Sets the page number.
void CGraphicImage::Ops::SetPageNumber (CGraphicImage& self, int page) { self.m_pageNumber = static_cast<std::int16_t> (page); }

// A page picture only on the page shown; the corners, the edge strips and
// the inside of the handle frame around the box.
bool CGraphicImage::Ops::HitTestPart (CGraphicImage& self, juce::Point<int> point)
{
    if (self.HasPage() && (gCurPage == nullptr || gCurPage->m_number != self.m_pageNumber))
        return false;
    const juce::Rectangle<int> b = self.GetBox();
    if (b.isEmpty())
        return false;
    const int f = static_cast<int> (ImageZoomLength (3.0f));
    const int g = std::min (f, 6);
    const int left = b.getX() + f / 2;
    const int top = b.getY() - f + 2;
    const int right = left + std::max (b.getWidth() - 2 * (f / 2), 0);
    const int bottom = top + std::max (b.getHeight() + 2 * (f - 2), 0);
    const auto hit = [] (int part) {
        gHitPart = part;
        return true;
    };
    const bool inHeight = point.y >= top && point.y <= bottom;
    const bool inWidth = point.x >= left && point.x <= right;
    if (ImageNear (point, left, top, g))
        return hit (TOP_LEFT);
    if (ImageNear (point, right, bottom, g))
        return hit (BOTTOM_RIGHT);
    if (inHeight && point.x >= left && point.x <= left + f)
        return hit (LEFT_EDGE);
    if (inWidth && point.y >= top && point.y <= b.getY() + 2)
        return hit (TOP_EDGE);
    if (inHeight && point.x >= right - f && point.x <= right)
        return hit (RIGHT_EDGE);
    if (point.x >= left && point.x < right && point.y >= bottom - f && point.y <= bottom)
        return hit (BOTTOM_EDGE);
    if (inWidth && inHeight)
        return hit (WHOLE_ITEM_PART);
    return false;
}

// A picture is not turned.
void CGraphicImage::Ops::Flip (CGraphicImage&, bool) {}

// The header and the fields; the picture itself is saved with the score's
// picture store.
void CGraphicImage::Ops::WriteXml (const CGraphicImage& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    if (self.m_length < RECORD_LENGTH)
        return;
    ForEachImageField (self, CXmlAttr::CFieldWriter { element });
}

// Missing attributes read 0 ("opaque" false).
void CGraphicImage::Ops::ReadXml (CGraphicImage& self, const juce::XmlElement& element)
{
    if (! BeginFixedReadXml (self, element, RECORD_LENGTH))
        return;
    ForEachImageField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
}
