// Plug-in editor windows over a real engine graph: one window per node's
// own editor, hiding and reopening in place, the place kept in the node's
// properties, generic editors, titles and closing.

#include "app/ProgramGlobals.h"
#include "audio/CAudioEngine.h"
#include "audio/CInsert.h"
#include "audio/COutputProcessor.h"
#include "audio/CReverbProcessor.h"
#include "support/FakeAudioSystem.h"
#include "support/LoopUntil.h"
#include "support/TestAudioEngine.h"
#include "ui/panels/CPluginWindow.h"
#include "ui/panels/CReverbComponent.h"

#include <gtest/gtest.h>

namespace
{
    class CPluginWindowTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            TestAudioEngine::Start (m_system, "plugin-windows", true);
            ASSERT_NE (gAudioEngine->GetCurrentGraph(), nullptr);
        }

        void TearDown() override
        {
            CloseAllPluginWindows();
            ResetProgramGlobals();
        }

        juce::AudioProcessorGraph::Node* NodeOf (int id) const
        {
            return gAudioEngine->GetCurrentGraph()->getNodeForId (juce::AudioProcessorGraph::NodeID ((juce::uint32) id));
        }

        FakeAudioSystem m_system { juce::StringArray() };
    };
}

// The same node's editor opened twice is one window; its title is the
// given title, " : " and the name; closed with its button it stays listed,
// hidden, and comes back at the same place.
TEST_F (CPluginWindowTest, OneWindowPerNodeThatHidesOnClose)
{
    const int node = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    auto* first = dynamic_cast<CPluginWindow*> (gAudioEngine->ShowPluginWindow (node, "Strings"));
    ASSERT_NE (first, nullptr);
    EXPECT_FALSE (first->m_generic);
    EXPECT_NE (dynamic_cast<CReverbComponent*> (first->getContentComponent()), nullptr);
    EXPECT_EQ (first->getName(), "Strings : Reverb");
    EXPECT_EQ (first->getTitleBarHeight(), CPluginWindow::TITLE_HEIGHT);
    EXPECT_TRUE (first->isVisible());

    const auto place = first->getPosition();
    EXPECT_GE (place.x, 200);
    EXPECT_GE (place.y, 200);

    first->closeButtonPressed();
    EXPECT_FALSE (first->isVisible());
    EXPECT_FALSE (first->m_shown);
    ASSERT_EQ (gPluginWindows.size(), 1);

    auto* again = gAudioEngine->ShowPluginWindow (node, "");
    EXPECT_EQ (again, first);
    EXPECT_EQ (first->getName(), "Reverb");
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (first->getPosition(), place);
    EXPECT_EQ (gPluginWindows.size(), 1);
    EXPECT_EQ (gAudioEngine->ShowPluginWindow (9999, "x"), nullptr);
}

// A moved window keeps its place in the node's properties, which the graph
// saves with the score; a window made again for the node opens there.
TEST_F (CPluginWindowTest, ThePlaceIsKeptInTheNode)
{
    const int node = gAudioEngine->AddNode (std::make_unique<CReverbProcessor>());
    auto* window = dynamic_cast<CPluginWindow*> (gAudioEngine->ShowPluginWindow (node, ""));
    ASSERT_NE (window, nullptr);
    window->setTopLeftPosition (321, 234);
    EXPECT_EQ ((int) NodeOf (node)->properties["uiLastX"], 321);
    EXPECT_EQ ((int) NodeOf (node)->properties["uiLastY"], 234);

    CloseNodeWindows (node);
    EXPECT_TRUE (gPluginWindows.isEmpty());
    auto* reopened = gAudioEngine->ShowPluginWindow (node, "");
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getPosition(), juce::Point<int> (321, 234));

    // Saved with the node and read back into a new node, the window opens
    // at the same place.
    const auto saved = gAudioEngine->CreateNodeXml (*NodeOf (node));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getIntAttribute ("uiLastX"), 321);
    gAudioEngine->RemovePluginNode (node);
    ASSERT_EQ (NodeOf (node), nullptr);
    EXPECT_TRUE (gPluginWindows.isEmpty());
    ASSERT_EQ (gAudioEngine->CreateNodeFromXml (*saved), node);
    auto* readBack = gAudioEngine->ShowPluginWindow (node, "");
    ASSERT_NE (readBack, nullptr);
    EXPECT_EQ (readBack->getPosition(), juce::Point<int> (321, 234));
}

// A processor without an editor gets a generic one, named after it, and
// every open makes a further window; closing all deletes them, and with
// none it returns at once, running no message.
TEST_F (CPluginWindowTest, GenericEditorsAndClosingAll)
{
    const int node = gAudioEngine->AddNode (std::make_unique<COutputProcessor>());
    auto* first = dynamic_cast<CPluginWindow*> (gAudioEngine->ShowPluginWindow (node, ""));
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->m_generic);
    EXPECT_NE (dynamic_cast<juce::GenericAudioProcessorEditor*> (first->getContentComponent()), nullptr);
    EXPECT_EQ (first->getName(), "Output");
    auto* second = gAudioEngine->ShowPluginWindow (node, "");
    EXPECT_NE (second, first);
    EXPECT_EQ (gPluginWindows.size(), 2);

    CloseAllPluginWindows();
    EXPECT_TRUE (gPluginWindows.isEmpty());

    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    CloseAllPluginWindows();
    EXPECT_FALSE (ran);
    EXPECT_TRUE (LoopUntil::Holds ([&ran] { return ran; }));
}

// A node the engine removes takes its editor windows with it, shown or
// hidden, whether removed on its own or with a group bus's effects; other
// nodes keep theirs.
TEST_F (CPluginWindowTest, RemovedNodesCloseTheirWindows)
{
    auto& engine = *gAudioEngine;
    const int removed = engine.AddNode (std::make_unique<CReverbProcessor>());
    const int kept = engine.AddNode (std::make_unique<CReverbProcessor>());
    auto* hidden = dynamic_cast<CPluginWindow*> (engine.ShowPluginWindow (removed, ""));
    ASSERT_NE (hidden, nullptr);
    hidden->closeButtonPressed();
    engine.ShowPluginWindow (kept, "");
    ASSERT_EQ (gPluginWindows.size(), 2);

    engine.RemovePluginNode (removed);
    ASSERT_EQ (gPluginWindows.size(), 1);
    EXPECT_EQ ((int) gPluginWindows[0]->m_pNode->nodeID.uid, kept);

    const int group = engine.AddGroupBus();
    auto* bus = engine.GetCurrentGraph()->GetInsert (CInsert::groupBus, group);
    ASSERT_NE (bus, nullptr);
    bus->SetEffect (0, 2000);
    ASSERT_NE (bus->m_effects[0], -1);
    engine.ShowPluginWindow (bus->m_effects[0], "Group");
    ASSERT_EQ (gPluginWindows.size(), 2);
    engine.DeleteGroupBus (group);
    ASSERT_EQ (gPluginWindows.size(), 1);
    EXPECT_EQ ((int) gPluginWindows[0]->m_pNode->nodeID.uid, kept);
}
