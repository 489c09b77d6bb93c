#include "render/ToolGlyphFaces.h"

namespace
{
    // A stroked outline as a fillable path.
    juce::Path Outline (const juce::Path& p, float width)
    {
        juce::Path out;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (out, p);
        return out;
    }

    // A triangle pointing right (or left) in a box.
    void AddPlayTriangle (juce::Path& p, float x, float y, float w, float h, bool left)
    {
        if (left)
            p.addTriangle (x + w, y, x + w, y + h, x, y + h / 2);
        else
            p.addTriangle (x, y, x, y + h, x + w, y + h / 2);
    }

    // A page frame with lines of text (library, score view, page view).
    juce::Path PageFace (bool lines)
    {
        juce::Path frame;
        frame.addRectangle (0.2f, 0.08f, 0.6f, 0.84f);
        juce::Path p = Outline (frame, 0.08f);
        if (lines)
            for (int i = 0; i < 4; ++i)
                p.addRectangle (0.3f, 0.25f + 0.15f * static_cast<float> (i), 0.4f, 0.05f);
        return p;
    }

    // A curved arrow for undo (pointing left) or redo (pointing right).
    juce::Path UndoFace (bool redo)
    {
        juce::Path arc;
        arc.addCentredArc (0.5f, 0.6f, 0.3f, 0.25f, 0.0f, -juce::MathConstants<float>::halfPi * 1.6f,
                           juce::MathConstants<float>::halfPi * 1.6f, true);
        juce::Path p = Outline (arc, 0.09f);
        p.addTriangle (0.05f, 0.45f, 0.35f, 0.3f, 0.3f, 0.62f);
        if (redo)
            p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f, 0.5f, 0.5f));
        return p;
    }

    // Vertical sliders (mixer) or columns (data view).
    juce::Path BarsFace (bool knobs)
    {
        juce::Path p;
        for (int i = 0; i < 3; ++i)
        {
            const float x = 0.2f + 0.25f * static_cast<float> (i);
            p.addRectangle (x, 0.1f, 0.06f, 0.8f);
            if (knobs)
                p.addRectangle (x - 0.07f, 0.25f + 0.2f * static_cast<float> (i), 0.2f, 0.1f);
        }
        if (! knobs)
            p.addRectangle (0.1f, 0.86f, 0.8f, 0.06f);
        return p;
    }

    // A side panel drawn on the left, middle or right of a frame.
    juce::Path PanelFace (int side)
    {
        juce::Path frame;
        frame.addRectangle (0.1f, 0.15f, 0.8f, 0.7f);
        juce::Path p = Outline (frame, 0.07f);
        const float x = side == 0 ? 0.1f : (side == 1 ? 0.4f : 0.62f);
        p.addRectangle (x, 0.15f, side == 1 ? 0.2f : 0.28f, 0.7f);
        return p;
    }
}

// See the header.
bool HasToolGlyphFace (juce::juce_wchar code)
{
    return code >= TOOL_GLYPH_FIRST && code <= TOOL_GLYPH_LAST;
}

// One icon per character; characters without a drawing of their own get none.
juce::Path GetToolGlyphFace (juce::juce_wchar code)
{
    juce::Path p;
    switch (code)
    {
        case 0x2600:  // select: an arrow pointer
            p.startNewSubPath (0.25f, 0.05f);
            p.lineTo (0.25f, 0.8f);
            p.lineTo (0.42f, 0.63f);
            p.lineTo (0.56f, 0.95f);
            p.lineTo (0.68f, 0.89f);
            p.lineTo (0.54f, 0.58f);
            p.lineTo (0.78f, 0.58f);
            p.closeSubPath();
            break;
        case 0x2601:  // insert: a pencil
            p.addRectangle (0.4f, 0.1f, 0.2f, 0.6f);
            p.addTriangle (0.4f, 0.72f, 0.6f, 0.72f, 0.5f, 0.95f);
            p.applyTransform (juce::AffineTransform::rotation (0.6f, 0.5f, 0.5f));
            break;
        case 0x2602:  // eraser: a tilted block with its rubber end
            p.addRectangle (0.2f, 0.35f, 0.6f, 0.3f);
            p = Outline (p, 0.07f);
            p.addRectangle (0.2f, 0.35f, 0.22f, 0.3f);
            p.applyTransform (juce::AffineTransform::rotation (-0.6f, 0.5f, 0.5f));
            break;
        case 0x2603:  // hand
            p.addRoundedRectangle (0.25f, 0.4f, 0.5f, 0.5f, 0.12f);
            for (int i = 0; i < 4; ++i)
                p.addRoundedRectangle (0.25f + 0.13f * static_cast<float> (i), 0.12f, 0.1f, 0.4f, 0.05f);
            break;
        case 0x2604: p = PageFace (true); break;                  // score view
        case 0x2605:                                               // tools panel: a grid of cells
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    p.addRectangle (0.12f + 0.27f * static_cast<float> (c), 0.12f + 0.27f * static_cast<float> (r),
                                    0.2f, 0.2f);
            break;
        case 0x2606: p = BarsFace (true); break;                  // mixer
        case 0x2607: p = BarsFace (false); break;                 // data view
        case 0x2608: p = PanelFace (2); break;                    // score layout
        case 0x2609: p = PanelFace (2); p.addEllipse (0.68f, 0.3f, 0.16f, 0.16f); break;  // inspector
        case 0x260A: p = PanelFace (0); break;                    // browser
        case 0x260B:                                               // loop: a round arrow
        {
            juce::Path arc;
            arc.addCentredArc (0.5f, 0.5f, 0.32f, 0.32f, 0.0f, 0.4f, juce::MathConstants<float>::twoPi - 0.2f, true);
            p = Outline (arc, 0.09f);
            p.addTriangle (0.56f, 0.04f, 0.56f, 0.32f, 0.78f, 0.18f);
            break;
        }
        case 0x260C:                                               // metronome
            p.addTriangle (0.5f, 0.05f, 0.18f, 0.95f, 0.82f, 0.95f);
            p = Outline (p, 0.07f);
            p.addRectangle (0.47f, 0.2f, 0.06f, 0.6f);
            p.applyTransform (juce::AffineTransform());
            break;
        case 0x260D:                                               // page or linear view: two pages side by side
            p.addRectangle (0.08f, 0.2f, 0.38f, 0.6f);
            p.addRectangle (0.54f, 0.2f, 0.38f, 0.6f);
            p = Outline (p, 0.07f);
            break;
        case 0x260E:                                               // score or part: a page with a corner
            p = PageFace (false);
            p.addTriangle (0.55f, 0.08f, 0.8f, 0.08f, 0.8f, 0.33f);
            break;
        case 0x260F: p = PageFace (false); p.addRectangle (0.3f, 0.2f, 0.12f, 0.6f); break;  // library
        case 0x2610:                                               // rewind
            AddPlayTriangle (p, 0.08f, 0.2f, 0.42f, 0.6f, true);
            AddPlayTriangle (p, 0.5f, 0.2f, 0.42f, 0.6f, true);
            break;
        case 0x2611:                                               // play from start
            p.addRectangle (0.15f, 0.2f, 0.1f, 0.6f);
            AddPlayTriangle (p, 0.32f, 0.2f, 0.52f, 0.6f, false);
            break;
        case 0x2612: AddPlayTriangle (p, 0.25f, 0.15f, 0.6f, 0.7f, false); break;  // play
        case 0x2613: p.addRectangle (0.22f, 0.22f, 0.56f, 0.56f); break;        // stop
        case 0x2614: p.addEllipse (0.2f, 0.2f, 0.6f, 0.6f); break;              // record
        case 0x2615:                                               // pause
            p.addRectangle (0.25f, 0.2f, 0.17f, 0.6f);
            p.addRectangle (0.58f, 0.2f, 0.17f, 0.6f);
            break;
        case 0x2616: p = UndoFace (false); break;
        case 0x2617: p = UndoFace (true); break;
        default: break;
    }
    return p;
}

// See the header.
void DrawToolGlyph (juce::Graphics& g, juce::juce_wchar code, juce::Rectangle<float> area)
{
    const juce::Path face = GetToolGlyphFace (code);
    if (face.isEmpty())
        return;
    const float side = std::min (area.getWidth(), area.getHeight());
    const auto box = juce::Rectangle<float> (side, side).withCentre (area.getCentre());
    g.fillPath (face, juce::AffineTransform::scale (side).translated (box.getX(), box.getY()));
}
