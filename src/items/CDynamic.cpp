#include "items/CDynamic.h"

#include "items/CarriedDrag.h"
#include "items/CTieType.h"
#include "items/ItemLinks.h"
#include "model/score/CStaff.h"
#include "model/score/TChainView.h"
#include "render/CArtist.h"
#include "render/CMeasureGraphics.h"
#include "render/FontTable.h"
#include "model/items/CBarItemPlacement.h"
#include "model/items/CBinStream.h"
#include "model/items/FileVersion.h"
#include "model/items/OldRecordReading.h"
#include "model/items/CTrack.h"
#include "model/items/CTrkBar.h"
#include "model/items/CurrentChain.h"
#include "model/score/CScore.h"
#include "model/score/TScoreContext.h"
#include "model/items/CXmlAttr.h"
#include "model/items/HitState.h"
#include "model/items/TDragInfo.h"
#include "model/items/XmlListAttributes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
    // The marks by index; the f-marks stand higher above the baseline.
    constexpr CDynamic::TMark DYNAMIC_MARKS[CDynamic::NUM_MARKS] = {
        { "pppp", U'\uE529', 11, 7 }, { "ppp", U'\uE52A', 11, 7 }, { "pp", U'\uE52B', 11, 7 },
        { "p", U'\uE520', 11, 7 },    { "mp", U'\uE52C', 11, 7 },  { "mf", U'\uE52D', 17, 7 },
        { "f", U'\uE522', 17, 7 },    { "ff", U'\uE52F', 17, 7 },  { "fff", U'\uE530', 17, 7 },
        { "ffff", U'\uE531', 17, 7 }, { "sf", U'\uE536', 17, 7 },  { "fz", U'\uE535', 17, 7 },
        { "sfz", U'\uE539', 17, 7 },  { "sffz", U'\uE53B', 17, 7 }, { "fp", U'\uE534', 17, 7 },
        { "sfp", U'\uE537', 17, 7 },
        // Marks that files of other programs carry beyond the first sixteen.
        { "sfpp", U'\uE538', 17, 7 }, { "rfz", U'\uE53D', 17, 7 },  { "rf", U'\uE53C', 17, 7 },
        { "n", U'\uE526', 11, 7 },    { "pf", U'\uE52E', 17, 7 },   { "sfzp", U'\uE53A', 17, 7 },
        { "ppppp", U'\uE528', 11, 7 }, { "pppppp", U'\uE527', 11, 7 }, { "fffff", U'\uE532', 17, 7 },
        { "ffffff", U'\uE533', 17, 7 },
    };

    // The p and the f of the table.
    constexpr std::size_t P_MARK = 3;
    constexpr std::size_t F_MARK = 6;

    // How far the ink of the marks reaches at a music size, page units:
    // above the baseline per mark, and the deepest of all below it.
    struct TInkReach
    {
        std::vector<int> above;
        int below = 0;
    };

    // The music font's outlines measured once per face and size: the
    // glyphs reach further than the mark table's extents, which were set
    // for another font.
    const TInkReach& InkReachAt (float musicSize)
    {
        // Keyed by the face the system really gives for the music font, so
        // that a stand-in's answer never stands for the font's own.
        static std::map<std::pair<juce::String, float>, TInkReach> measured;
        const juce::Font font = MakeArtistFont (gMusicFont.m_id, musicSize, 0);
        const auto typeface = font.getTypefacePtr();
        const std::pair<juce::String, float> key { typeface != nullptr ? typeface->getName() : juce::String(), musicSize };
        if (const auto found = measured.find (key); found != measured.end())
            return found->second;
        TInkReach reach;
        for (const CDynamic::TMark& mark : DYNAMIC_MARKS)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addLineOfText (font, juce::String::charToString (static_cast<juce::juce_wchar> (mark.glyph)), 0.0f, 0.0f);
            juce::Path ink;
            glyphs.createPath (ink);
            const juce::Rectangle<float> box = ink.getBounds();
            reach.above.push_back (std::max (0, static_cast<int> (std::ceil (-box.getY()))));
            reach.below = std::max (reach.below, static_cast<int> (std::ceil (box.getBottom())));
        }
        // Without the music font a stand-in draws one missing-glyph shape
        // for every mark (its f no taller than its p): the table's extents
        // alone count then.
        if (reach.above[P_MARK] >= reach.above[F_MARK])
            reach = TInkReach { std::vector<int> (reach.above.size(), 0), 0 };
        return measured.emplace (key, std::move (reach)).first->second;
    }

    // Parenthesis glyphs of the music font.
    constexpr std::uint16_t PAREN_LEFT = 0xE092;
    constexpr std::uint16_t PAREN_RIGHT = 0xE093;

    // A length in sixteenths of a scaled unit on the staff row, truncated.
    int DynamicSixteenths (const CStaff& staff, int row, int length)
    {
        return static_cast<int> (staff.Scale (static_cast<float> (length), row) / 16.0f);
    }

    // The dynamic's attributes after the bar-item ones, in writing order,
    // for the writer and the reader alike (the reader clears what the
    // element lacks; the controller reads as 7). The parentheses and the
    // centred flag come last and only when set, so that older readers and
    // files without them see what they always did.
    template <typename TDynamic, typename TVisitor>
    void ForEachDynamicField (TDynamic& d, TVisitor&& f)
    {
        f.IntIfNonZero ("hOffset", CXmlAttr::Packed (&d.m_hOffset));
        f.IntIfNonZero ("vOffset", CXmlAttr::Packed (&d.m_vOffset));
        f.IntIfNonZero ("repelHOffset", CXmlAttr::Packed (&d.m_repelHOffset));
        f.IntIfNonZero ("repelVOffset", CXmlAttr::Packed (&d.m_repelVOffset));
        if (! f.WRITES || d.m_allVoices != 0)
            f.Switch ("allVoices", d.m_allVoices);
        if (! f.WRITES || d.m_opaque != 0)
            f.Switch ("opaque", d.m_opaque);
        f.Int ("playType", CXmlAttr::Packed (&d.m_playType));
        f.Int ("index", CXmlAttr::Packed (&d.m_index));
        f.Int ("value", CXmlAttr::Packed (&d.m_value));
        f.Int ("ctrl", CXmlAttr::OrElse (CXmlAttr::Packed (&d.m_ctrl), CDynamic::DEFAULT_CONTROLLER));
        f.Int ("channelNum", CXmlAttr::Packed (&d.m_channelNum));
    }
}

// The table's row, or null for an index outside it.
const CDynamic::TMark* CDynamic::GetMark (int index)
{
    return index >= 0 && index < NUM_MARKS ? &DYNAMIC_MARKS[index] : nullptr;
}

// f, ff, fff, ffff, fp and fz.
bool CDynamic::BeginsWithF (int index)
{
    const TMark* mark = GetMark (index);
    return mark != nullptr && mark->name[0] == 'f';
}

// fp, sfp, sfpp and sfzp: an accent that falls back at once to a soft level.
bool CDynamic::FallsBackToSoft (int index)
{
    const TMark* mark = GetMark (index);
    if (mark == nullptr)
        return false;
    const std::string_view name = mark->name;
    return name == "fp" || name == "sfp" || name == "sfpp" || name == "sfzp";
}

// The marks are found by name, as FallsBackToSoft finds the accents.
int CDynamic::SoftMarkOf (int index)
{
    if (! FallsBackToSoft (index))
        return -1;
    const std::string_view soft = std::string_view (GetMark (index)->name) == "sfpp" ? "pp" : "p";
    for (int i = 0; i < NUM_MARKS; ++i)
        if (GetMark (i)->name == soft)
            return i;
    return -1;
}

// The glyph is drawn at three times the staff's font size, so at a music
// size of 300 its advance in view units is its width in hundredths of the
// font size, whatever the zoom.
int CDynamic::GetMarkWidth (int index)
{
    const TMark* mark = GetMark (index);
    if (mark == nullptr || gArtist == nullptr)
        return 0;
    constexpr float MEASURING_SIZE = 300.0f;
    CMeasureGraphics::Scope measuring;
    gArtist->PushFont();
    gArtist->SetMusicFont (MEASURING_SIZE, 0);
    const int width = gArtist->GetGlyphWidth (static_cast<std::uint16_t> (mark->glyph));
    gArtist->PopFont();
    return width;
}

// The slot's x and the staff's dynamics row, moved by the offsets.
juce::Point<int> CDynamic::GetMarkPosition() const
{
    const CStaff* staff = gCurStaff;
    if (staff == nullptr)
        return {};
    const int row = GetStaff();
    int h = m_hOffset;
    int v = staff->m_dynamicOffsets[row & 3] + m_vOffset;
    if (CTieType::InPartScore())
    {
        h += m_childOffset[0];
        v += m_childOffset[1];
    }
    else if (IsDragged())
        h += gDragDisplacementH;
    // Offsets are hundredths of the staff's music-font size (one staff
    // space), not of the three times larger size the artist's font is given.
    const float f = staff->GetFontSize (row);
    const int term = static_cast<int> (static_cast<float> (v + m_repelVOffset) * f / 100.0f);
    const int y = staff->GetTop (row) + term + (term > 0 && f > 6.0f ? 1 : 0);
    int x = ChainSlotToX (m_slot);
    if (h + m_repelHOffset != 0)
        x += DynamicSixteenths (*staff, row, h + m_repelHOffset);
    if (m_centred == 0)
        x += DynamicSixteenths (*staff, row, 50);
    return { x, y };
}

// The left parenthesis closer to soft marks and further from the f-marks,
// the right one a third of the gap after the glyph.
void CDynamic::DrawParentheses (int glyphLeft, int glyphWidth, int y) const
{
    const CStaff& staff = *gCurStaff;
    const int row = GetStaff();
    const int k = DynamicSixteenths (staff, row, 50);
    const int quarter = DynamicSixteenths (staff, row, 25);
    const int g = gArtist->GetGlyphWidth (PAREN_LEFT);
    int gap = 0;
    if (m_index >= 0 && m_index <= 3)        // pppp ... p
        gap = k;
    else if (m_index == 4 || m_index == 5)   // mp, mf
        gap = quarter;
    else if (BeginsWithF (m_index))
        gap = 3 * quarter;
    const float top = static_cast<float> (y - k);
    gArtist->DrawGlyph (static_cast<float> (glyphLeft - gap - g), top, PAREN_LEFT);
    gArtist->DrawGlyph (static_cast<float> (glyphLeft + glyphWidth + k / 3), top, PAREN_RIGHT);
}

// This record is the dragged item.
bool CDynamic::IsDragged() const { return gDraggedItem == this; }

// Stores the enclosure byte.
void CDynamic::SetEnclType (int enclosure) { m_enclosure = static_cast<std::uint8_t> (enclosure); }

// A controller number below 128, else the volume controller.
void CDynamic::SetData1 (int value)
{
    m_ctrl = static_cast<std::int16_t> (value >= 0 && value < 128 ? value : DEFAULT_CONTROLLER);
}

// The value kept to the MIDI range.
void CDynamic::SetData2 (int value) { m_value = static_cast<std::int16_t> (std::clamp (value, 0, 127)); }

// Both child offsets of the other dynamic, or none.
void CDynamic::CopyChildOffset (const CDynamic* other)
{
    for (int i = 0; i < 2; ++i)
        m_childOffset[i] = other != nullptr ? other->m_childOffset[i] : static_cast<std::int16_t> (0);
}

// The voice number's channel, plus 1.
void CDynamic::ConvertVoiceSlot (const CTrack& track)
{
    const int voice = m_channelNum;
    if (voice <= 0 || voice > CTrack::NUM_VOICES)
        return;
    m_channelNum = static_cast<std::int16_t> (track.m_voices[voice - 1].channel + 1);
}

// None: velocities and controller 7; else that controller.
void CDynamic::SetPlaybackFromTrack (const CTrack& track)
{
    const int controller = track.GetVolumeControllerNumber();
    m_playType = static_cast<std::int16_t> (controller < 0 ? PLAY_VELOCITY : PLAY_CONTROLLER);
    m_ctrl = static_cast<std::int16_t> (controller < 0 ? DEFAULT_CONTROLLER : controller);
}

// One offset unit at a time toward each edge; an edge that a step carries
// past the box's ends the walk as well as one that lands on it, so a step
// wider than a unit of the view cannot go on for ever.
bool CDynamic::NudgeOntoBox (const juce::Rectangle<int>& box)
{
    juce::Rectangle<int> now;
    Ops::GetBounds (*this, now);
    bool reached = true;
    const int dx = now.getX() < box.getX() ? 1 : -1;
    int steps = 0;
    while (now.getX() != box.getX() && (dx > 0 ? now.getX() < box.getX() : now.getX() > box.getX()))
    {
        if (++steps > MAX_NUDGE_STEPS)
        {
            reached = false;
            break;
        }
        m_hOffset = static_cast<std::int16_t> (m_hOffset + dx);
        Ops::GetBounds (*this, now);
    }
    const int dy = now.getY() < box.getY() ? 1 : -1;
    steps = 0;
    while (now.getY() != box.getY() && (dy > 0 ? now.getY() < box.getY() : now.getY() > box.getY()))
    {
        if (++steps > MAX_NUDGE_STEPS)
        {
            reached = false;
            break;
        }
        m_vOffset = static_cast<std::int16_t> (m_vOffset + dy);
        Ops::GetBounds (*this, now);
    }
    return reached;
}

// The opaque box, the glyph centred on its position, the parentheses, and in
// a part score the part-alteration colour with a dotted line from where the
// main score has it. A mark outside the table draws nothing.
void CDynamic::Ops::Draw (CDynamic& self)
{
    const TMark* mark = GetMark (self.m_index);
    const CStaff* staff = gCurStaff;
    if (mark == nullptr || staff == nullptr || gArtist == nullptr)
        return;
    const int row = self.GetStaff();
    if (self.m_opaque != 0 && ! gDragging)
    {
        juce::Rectangle<int> box;
        GetBounds (self, box);
        box = box.expanded (1);
        gArtist->EraseRect (CRect { box.getX(), box.getY(), box.getWidth(), box.getHeight() });
    }
    const juce::Point<int> at = self.GetMarkPosition();
    self.SetDrawColor (self.IsSelected() && ! gPrinting, self.GetVoice());
    const bool altered = CTieType::InPartScore() && ! gPrinting && (self.m_childOffset[0] != 0 || self.m_childOffset[1] != 0);
    if (altered)
        gArtist->SetColour (juce::Colour (CTieType::PART_OFFSET_COLOUR));

    gArtist->PushFont();
    gArtist->SetMusicFont (staff->GetMusicFontSize (row), 0);
    const auto glyph = static_cast<std::uint16_t> (mark->glyph);
    const int width = gArtist->GetGlyphWidth (glyph);
    const int left = at.x - width / 2;
    gArtist->DrawGlyph (static_cast<float> (left), static_cast<float> (at.y), glyph);
    if (self.m_enclosure == ENCLOSURE_PARENS)
        self.DrawParentheses (left, width, at.y);
    gArtist->PopFont();

    if (altered)
    {
        const int mainX = ChainSlotToX (self.m_slot) + (self.m_hOffset != 0 ? DynamicSixteenths (*staff, row, self.m_hOffset) : 0);
        const float f = staff->GetFontSize (row);
        const int mainY = staff->GetTop (row)
                          + static_cast<int> (static_cast<float> (staff->m_dynamicOffsets[row & 3] + self.m_vOffset) * f / 100.0f);
        gArtist->DrawStyledLine (static_cast<float> (mainX), static_cast<float> (mainY), static_cast<float> (at.x),
                                 static_cast<float> (at.y), 2, staff->Scale (16.0f, row) / 16.0f);
    }
    self.ResetDrawColor();
}

// The command router edits the dynamic.
void CDynamic::Ops::EditAction (CDynamic&)
{
    if (gItemLinks.doCommand != nullptr)
        gItemLinks.doCommand (EDIT_DYNAMIC_COMMAND);
}

// The glyph's box: its extents above and below the baseline (its ink where
// that reaches further), its width (wider on the left for the f-marks).
// Empty for a mark outside the table.
void CDynamic::Ops::GetBounds (const CDynamic& self, juce::Rectangle<int>& bounds)
{
    const juce::Point<int> at = self.GetMarkPosition();
    bounds = { at.x, at.y, 0, 0 };
    const TMark* mark = GetMark (self.m_index);
    const CStaff* staff = gCurStaff;
    if (mark == nullptr || staff == nullptr || gArtist == nullptr)
        return;
    const int row = self.GetStaff();
    gArtist->PushFont();
    gArtist->SetMusicFont (staff->GetMusicFontSize (row), 0);
    int width = gArtist->GetGlyphWidth (static_cast<std::uint16_t> (mark->glyph));
    gArtist->PopFont();
    // The box holds the glyph's ink where it reaches beyond the table's
    // extents; every mark of a row keeps one bottom.
    const TInkReach& ink = InkReachAt (staff->GetMusicFontSize (row));
    const int above = std::max (DynamicSixteenths (*staff, row, mark->above * 8), ink.above[static_cast<std::size_t> (self.m_index)]);
    const int below = std::max (DynamicSixteenths (*staff, row, mark->below * 8), ink.below);
    const int top = at.y - above;
    const int bottom = at.y + below;
    int x = at.x;
    if (BeginsWithF (self.m_index))
    {
        const int k = DynamicSixteenths (*staff, row, 50) / 2;
        x -= k;
        width += k;
    }
    bounds = juce::Rectangle<int>::leftTopRightBottom (x - width / 2, std::min (top, bottom), x - width / 2 + width,
                                                       std::max (top, bottom));
}

// Marks this dynamic as the dragged one, carried nowhere yet.
void CDynamic::Ops::BeginDrag (CDynamic& self, const TDragInfo&)
{
    BeginCarriedDrag (self);
}

// A part score keeps the move in the child offset; the main score carries
// the mark across until the drop places it, and moves it up or down now.
void CDynamic::Ops::MoveTo (CDynamic& self, const TDragInfo& step)
{
    CarryDragStep (self, step);
}

// The horizontal offset.
int CDynamic::Ops::GetHOffset (const CDynamic& self) { return self.m_hOffset; }
// The vertical offset.
int CDynamic::Ops::GetVOffset (const CDynamic& self) { return self.m_vOffset; }
// Stores the horizontal offset.
void CDynamic::Ops::SetHOffset (CDynamic& self, int value) { self.m_hOffset = static_cast<std::int16_t> (value); }
// Stores the vertical offset.
void CDynamic::Ops::SetVOffset (CDynamic& self, int value) { self.m_vOffset = static_cast<std::int16_t> (value); }
// Plays in every voice, or only in its own.
void CDynamic::Ops::SetOptionFlag (CDynamic& self, bool on) { self.m_allVoices = on ? 1 : 0; }
// Whether it plays in every voice.
bool CDynamic::Ops::GetOptionFlag (const CDynamic& self) { return self.m_allVoices != 0; }
// The velocity or controller value.
int CDynamic::Ops::GetValue (const CDynamic& self) { return self.m_value; }
// The low byte of the value.
void CDynamic::Ops::SetValue (CDynamic& self, int value) { self.m_value = static_cast<std::int16_t> (value & 0xFF); }

// The controller it sends; -1 when it sets a velocity.
int CDynamic::Ops::GetPlayController (const CDynamic& self, int)
{
    return self.m_playType == PLAY_CONTROLLER ? self.m_ctrl : -1;
}

// The controller's value; -1 when it sets a velocity.
int CDynamic::Ops::GetPlayControllerValue (const CDynamic& self, int)
{
    return self.m_playType == PLAY_CONTROLLER ? self.m_value : -1;
}

// The velocity it sets; -1 when it sends a controller.
int CDynamic::Ops::GetPlayVelocity (const CDynamic& self)
{
    return self.m_playType == PLAY_VELOCITY ? self.m_value : -1;
}

// Clears the automatic displacement.
void CDynamic::Ops::ClearRepel (CDynamic& self) { self.m_repelHOffset = self.m_repelVOffset = 0; }

// Adds to the automatic displacement.
void CDynamic::Ops::Repel (CDynamic& self, int dx, int dy)
{
    self.m_repelHOffset = static_cast<std::int16_t> (self.m_repelHOffset + dx);
    self.m_repelVOffset = static_cast<std::int16_t> (self.m_repelVOffset + dy);
}

// Records laid out before 768 numbered the ways of playing otherwise
// (velocity 1, volume 0, modulation 2, expression 3); files before 1026
// (and 1026 before release 7, build) lacked a mark after code 12. The mark
// rule goes by the file being read (gFileVersion), not by the layout
// version, so a record is raised once whichever reader converts it.
void CDynamic::Ops::ConvertOldVersion (CDynamic& self, int version, int build)
{
    if (self.m_length < RECORD_LENGTH)
        return;
    if (version < 768)
    {
        static constexpr int OLD_CONTROLLERS[] = { 7, 7, 1, 11 };
        const int old = self.m_playType;
        self.m_playType = static_cast<std::int16_t> (old == 1 ? PLAY_VELOCITY : PLAY_CONTROLLER);
        if (old >= 0 && old <= 3)
            self.m_ctrl = static_cast<std::int16_t> (OLD_CONTROLLERS[old]);
    }
    if ((gFileVersion < 1026 || (gFileVersion == 1026 && build < 7)) && self.m_index > 12)
        ++self.m_index;
}

// The old body: a vertical offset, the flag byte (all voices, play code,
// opaque, the mark in the high nibble), the value, a horizontal offset and,
// from 1024 on, the controller and the channel. Older files' play codes are
// the ones ConvertOldVersion also knows; their records all play velocities.
void CDynamic::Ops::ReadMacBody (CDynamic& self, CBinStream& stream, int capacity)
{
    const int bodyBytes = gFileVersion >= 1024 ? std::max (0, self.m_length - BAR_ITEM_HEADER_SIZE) : 6;
    std::vector<std::uint8_t> body (static_cast<std::size_t> (std::max (bodyBytes, 8)), 0);
    stream.ReadBytes (body.data(), bodyBytes);
    self.SetStaff (0);
    if (capacity < RECORD_LENGTH)
    {
        MarkRecordUnreadable (self);
        return;
    }
    std::uint8_t flags = CBinStream::ReorderBitFields (body[2], { 1, 1, 1, 1, 4 });
    int controller = body[6];
    if (gFileVersion < 1024)
    {
        static constexpr int NEW_CODES[] = { 1, 0, 1, 1 };
        static constexpr int CONTROLLERS[] = { 7, 7, 1, 11 };
        const int old = (flags >> 1) & 3;
        flags = static_cast<std::uint8_t> ((flags & ~0x06) | (NEW_CODES[old] << 1));
        controller = CONTROLLERS[old];
    }
    const int playCode = (flags >> 1) & 3;
    self.m_vOffset = static_cast<std::int16_t> (CBinStream::ScaleOldCoord (static_cast<std::int16_t> (BigEndianUInt16 (&body[0]))) - 400);
    self.m_hOffset = static_cast<std::int16_t> (CBinStream::ScaleOldCoord (static_cast<std::int16_t> (BigEndianUInt16 (&body[4]))) + 75);
    self.m_allVoices = flags & 0x01;
    self.m_opaque = static_cast<std::uint8_t> ((flags >> 3) & 0x01);
    self.m_centred = 0;
    self.m_enclosure = 0;
    self.m_playType = static_cast<std::int16_t> (playCode != 0 ? playCode - 1 : 0);
    self.m_index = static_cast<std::int16_t> (flags >> 4);
    self.m_value = body[3];
    self.m_ctrl = static_cast<std::int16_t> (controller);
    self.m_channelNum = body[7];
    self.m_repelHOffset = self.m_repelVOffset = 0;
    self.m_childOffset[0] = self.m_childOffset[1] = 0;
    self.m_length = RECORD_LENGTH;
}

// The given track's volume controller (-1 the current track).
void CDynamic::Ops::UpdatePlayback (CDynamic& self, int track)
{
    const CTrack* t = track < 0 ? gCurTrack : (gChainScore != nullptr ? gChainScore->GetTrack (track) : nullptr);
    if (t != nullptr)
        self.SetPlaybackFromTrack (*t);
}

// A part score gives its placement to the main score's dynamic; the main
// score places the mark where the drag left it (PlaceAt).
void CDynamic::Ops::Drop (CDynamic& self, TDropState& drop)
{
    if (CTieType::InPartScore())
        self.SyncToMainScore();
    else
        CBarItem::Ops::Drop (self, drop);
    if (gDraggedItem == &self)
        gDraggedItem = nullptr;
    gDragDisplacementH = 0;
}

// The box seen at the drop (the two corners) is kept: the hit test looks
// half its height lower, nearer the glyph's middle than its top, and the
// placed mark is nudged back onto the box's left edge and top. A mark
// that lands in another track takes that track's controller.
CBarItem* CDynamic::Ops::PlaceAt (CDynamic& self, TScoreContext& start, TScoreContext& end, const TDropState& drop)
{
    const juce::Rectangle<int> seen = juce::Rectangle<int>::leftTopRightBottom (start.m_point[0], start.m_point[1],
                                                                                 end.m_point[0], end.m_point[1]);
    gDragDisplacementH = 0;
    const int sourceTrack = CBarItemPlacement (self).HoldingTrack();
    start.m_point[1] += seen.getHeight() / 2;
    CBarItem* placed = CBarItem::Ops::PlaceAt (self, start, end, drop);
    if (placed == nullptr || placed->m_type != DYNAMIC_OBJ || placed->m_length < RECORD_LENGTH)
        return placed;
    auto& mark = static_cast<CDynamic&> (*placed);
    // The box is measured on the staff it now stands on.
    if (CTrkBar* trkBar = start.GetTrkBar (*gChainScore))
        trkBar->LinkChain();
    mark.NudgeOntoBox (seen);
    if (start.m_track != sourceTrack)
        mark.UpdatePlayback (start.m_track);
    return placed;
}

// See ConvertVoiceSlot.
void CDynamic::Ops::ConvertVoiceToChannel (CDynamic& self, const CTrack& track) { self.ConvertVoiceSlot (track); }

// The main score's copy keeps the part's placement.
void CDynamic::Ops::SyncFromPart (CDynamic& self, const CBarItem& partItem)
{
    if (partItem.m_type == DYNAMIC_OBJ && partItem.m_length >= RECORD_LENGTH)
        self.CopyChildOffset (&static_cast<const CDynamic&> (partItem));
}

// The bar-item attributes, the dynamic's, the child offset as one list,
// then the parentheses and the centred flag when set.
void CDynamic::Ops::WriteXml (const CDynamic& self, juce::XmlElement& element)
{
    CBarItem::Ops::WriteXml (self, element);
    ForEachDynamicField (self, CXmlAttr::CFieldWriter { element });
    std::int16_t child[2];
    std::memcpy (child, self.m_childOffset, sizeof (child));
    SetShortListAttribute (element, "childOffset", child, 2);
    CXmlAttr::SetIntIfNonZero (element, "enclosure", self.m_enclosure);
    CXmlAttr::SetIntIfNonZero (element, "centered", self.m_centred);
}

// Reads what WriteXml writes into the record's own storage; "voiceNum"
// stands for the channel in older files, and a missing "ctrl" gives 7.
void CDynamic::Ops::ReadXml (CDynamic& self, const juce::XmlElement& element)
{
    const int capacity = self.m_length;
    CBarItem::Ops::ReadXml (self, element);
    self.m_length = static_cast<std::int16_t> (capacity);
    if (capacity < RECORD_LENGTH)
        return;
    self.m_length = static_cast<std::int16_t> (RECORD_LENGTH);
    ForEachDynamicField (self, CXmlAttr::CFieldReader { element, CXmlAttr::TMissing::ZERO });
    if (const juce::String* voice = CXmlAttr::Find (element, "voiceNum"))
        self.m_channelNum = static_cast<std::int16_t> (CXmlAttr::ParseInt (*voice));
    std::int16_t child[2] = {};
    GetShortListAttribute (element, "childOffset", child, 2);
    std::memcpy (self.m_childOffset, child, sizeof (child));
    self.m_enclosure = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "enclosure", 0));
    self.m_centred = static_cast<std::uint8_t> (CXmlAttr::GetInt (element, "centered", 0));
}
