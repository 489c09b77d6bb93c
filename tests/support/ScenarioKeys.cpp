#include "support/ScenarioKeys.h"

#include "support/LoopUntil.h"
#include "support/ScenarioClicks.h"

#include <gtest/gtest.h>

// Handed to the window's peer; what the key posted is delivered before the
// next step.
bool ScenarioKeys::Press (juce::Component& window, const juce::KeyPress& key)
{
    auto* peer = window.getPeer();
    if (peer == nullptr)
        return false;
    const bool taken = peer->handleKeyPress (key);
    EXPECT_TRUE (LoopUntil::MessagesDelivered()) << "what the key posted";
    return taken;
}

// Every character is typed even after one that was refused.
bool ScenarioKeys::Type (juce::Component& window, const juce::String& text)
{
    bool allTaken = true;
    for (auto c : text)
        allTaken = Press (window, juce::KeyPress (static_cast<int> (c), {}, c)) && allTaken;
    return allTaken;
}

// The field's whole text selected first, as Ctrl+A does in a text editor.
bool ScenarioKeys::TypeOver (juce::Component& window, const juce::String& text)
{
    const bool selected = Press (window, juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
    return Type (window, text) && selected;
}

// The field held safely until the step runs.
ScenarioClicks::TStep ScenarioKeys::Typed (juce::Label& field, const juce::String& text)
{
    juce::Component::SafePointer<juce::Label> safe (&field);
    return [safe, text] (std::function<void()> next) {
        if (safe == nullptr)
        {
            ADD_FAILURE() << "a field to type " << text << " into went before its turn";
            next();
            return;
        }
        TypeIntoField (*safe, text, std::move (next));
    };
}

// The keys go to the window the field is on once its editor has the keyboard.
void ScenarioKeys::TypeIntoField (juce::Label& field, const juce::String& text, std::function<void()> next)
{
    juce::Component::SafePointer<juce::Label> safe (&field);
    ScenarioClicks::ClickWithPointer (field, [safe, text, next] {
        const auto editing = [safe] {
            auto* editor = safe != nullptr ? safe->getCurrentTextEditor() : nullptr;
            return editor != nullptr && editor->hasKeyboardFocus (false);
        };
        ScenarioClicks::WhenTrue (editing, [safe, text, next, editing] {
            if (! editing())
            {
                ADD_FAILURE() << "the field " << (safe != nullptr ? safe->getName() : juce::String ("(gone)"))
                              << " opened no editor that takes the keyboard";
                next();
                return;
            }
            auto& window = *safe->getTopLevelComponent();
            EXPECT_TRUE (TypeOver (window, text)) << text;
            EXPECT_TRUE (Press (window, juce::KeyPress (juce::KeyPress::returnKey)));
            next();
        });
    });
}
