/*
 * Drives an open film from its own controls and from the score's clock. The play buttons do not
 * start the film themselves: they send transport commands through DoCommand, and the film follows
 * when Tick picks up gVideoStartRequest, gVideoStopRequest or gVideoSeekSeconds. Tick then shows
 * the film's position and posts it in gVideoChaseSeconds, where -1.0 stands for nothing to chase.
 * A successful OpenMediaFile starts the timer behind Tick, and Tick stops it once the film is
 * closed. Slider changes made by code are sent silently unless the film is really meant to stop
 * and move.
 */
#include "ui/panels/TransportControl.h"

#include "audio/CMidi.h"
#include "commands/CommandRouter.h"
#include "commands/DocumentLinks.h"
#include "commands/PanelItemCommands.h"
#include "commands/TOpenScoreList.h"
#include "model/items/AlertLinks.h"
#include "model/score/CScore.h"
#include "render/BundledResources.h"
#include "ui/panels/CShowComponent.h"
#include "ui/panels/CVideoTimePane.h"
#include "ui/panels/CVideoView.h"
#include "ui/panels/VideoOperations.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Transport commands of the deck.
    constexpr int TRANSPORT_PLAY_FROM_START = 0x3001;
    constexpr int TRANSPORT_PLAY = 0x3002;
    constexpr int TRANSPORT_STOP = 0x3003;
    // The size without a picture, and the narrowest picture.
    constexpr int FILM_EMPTY_WIDTH = 320;
    constexpr int FILM_EMPTY_HEIGHT = 400;
    constexpr int FILM_MIN_WIDTH = 320;
    // The strip's cells are square.
    constexpr int STRIP_CELL = 24;
    constexpr int SIZE_RADIO_GROUP = 1;
    // The chosen size's button lights up in this colour.
    constexpr juce::uint32 SIZE_LIT_COLOUR = 0xff2f7fd0;
    // Rows of the transport.
    constexpr int SLIDER_TOP = 2;
    constexpr int SLIDER_HEIGHT = 20;
    constexpr int TIME_TOP = 22;
    constexpr int TIME_HEIGHT = 14;
    constexpr int BUTTON_TOP = 40;
    constexpr int BUTTON_HEIGHT = 26;
    constexpr int VOLUME_WIDTH = 76;
    constexpr int MARGIN = 4;
    constexpr int GAP = 2;
    // The smallest length the position slider takes (a film without one).
    constexpr double MIN_RANGE = 0.001;

    // One cell of the "Transport_png" strip.
    juce::Image TransportCell (int cell)
    {
        const juce::Image strip = LoadResourceImage ("Transport_png");
        if (! strip.isValid())
            return {};
        // Cell 2 is the square that starts at x = 48. The clipped image refers to the strip's
        // pixels instead of copying them.
        return strip.getClippedImage ({ cell * STRIP_CELL, 0, STRIP_CELL, STRIP_CELL });
    }

    // A picture button of one image, dimmed when hovered and pressed.
    void SetButtonPicture (juce::ImageButton& button, const juce::Image& picture)
    {
        // The three flags leave the button's bounds alone, scale the picture to them and keep its
        // proportions, so resized() alone decides the size. The empty colours add no tint.
        button.setImages (false, true, true, picture, 1.0f, {}, picture, 0.8f, {}, picture, 0.6f, {});
    }
}

// The controls, their tooltips and listeners, and the timer running.
TransportControl::TransportControl (CVideoView& view, CShowComponent& movie, CVideoTimePane& timePane)
    : m_position ("Position"), m_volume ("Volume"), m_playFromStart ("Play From Beginning"), m_play ("Play"),
      m_marker ("Marker"), m_open ("Open"), m_view (view), m_movie (movie), m_timePane (timePane)
{
    m_position.setSliderStyle (juce::Slider::LinearHorizontal);
    m_position.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // A placeholder that keeps the range from being empty until OpenMediaFile sets the film's
    // length.
    m_position.setRange (0.0, MIN_RANGE);
    m_position.addListener (this);
    addAndMakeVisible (m_position);

    m_volume.setSliderStyle (juce::Slider::LinearHorizontal);
    m_volume.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    m_volume.setRange (0.0, 100.0, 1.0);
    // Set silently and before the listener is added, so that building the control does not touch
    // the film's volume.
    m_volume.setValue (100.0, juce::dontSendNotification);
    m_volume.addListener (this);
    addAndMakeVisible (m_volume);

    SetButtonPicture (m_playFromStart, TransportCell (CELL_PLAY_FROM_START));
    m_playFromStart.setTooltip ("Play From Beginning");
    m_play.setTooltip ("Play (Space Bar)");
    // The label is already "Play" from the constructor's list; it is the missing picture that
    // makes this call do its work.
    ShowPlayButton (false);
    for (auto* button : { &m_playFromStart, &m_play })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }

    // The order is that of SetSize's indices, because buttonClicked passes a button's place in the
    // array on as the size index.
    const char* const names[] = { "25%", "50%", "100%", "200%" };
    for (size_t i = 0; i < m_sizes.size(); ++i)
    {
        m_sizes[i].setButtonText (names[i]);
        m_sizes[i].setClickingTogglesState (true);
        // Within one radio group, turning a button on turns its siblings off, so SetSize only has
        // to light the chosen one.
        m_sizes[i].setRadioGroupId (SIZE_RADIO_GROUP);
        m_sizes[i].setColour (juce::TextButton::buttonOnColourId, juce::Colour (SIZE_LIT_COLOUR));
        m_sizes[i].addListener (this);
        addAndMakeVisible (m_sizes[i]);
    }
    // Silent, so it only lights the button that matches m_sizeIndex's initial 0; no sizing happens
    // before a film is there.
    m_sizes[0].setToggleState (true, juce::dontSendNotification);

    SetButtonPicture (m_marker, LoadResourceImage ("MovieMarker_png"));
    m_marker.setTooltip ("Click to add marker");
    m_marker.addListener (this);
    addAndMakeVisible (m_marker);
    m_open.addListener (this);
    addAndMakeVisible (m_open);
}

// The timer stops with the transport.
TransportControl::~TransportControl()
{
    // The Timer base is destroyed only after this class's members, which Tick uses, so the timer
    // is stopped here first.
    stopTimer();
}

// See the header.
void TransportControl::OpenMediaFile (const juce::String& path)
{
    // An empty or relative path becomes an empty File, which does not exist and so leads to the
    // chooser.
    juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    if (! file.existsAsFile())
    {
        TFileChoice choice;
        choice.title = "Please find the video " + path.fromLastOccurrenceOf ("/", false, false);
        choice.pattern = "*";
        choice.start = file.getParentDirectory();
        // Without a chooser installed the result is an empty File, which gives up just as
        // cancelling does.
        file = gDocumentLinks.chooseFile ? gDocumentLinks.chooseFile (choice) : juce::File();
        if (! file.existsAsFile())
            return;
    }

    if (! m_movie.LoadMovie (file))
    {
        ShowAlert ("Could not load the file!", "Sorry, the file is not a compatible file!");
        return;
    }
    m_position.setRange (0.0, std::max (m_movie.GetDuration(), MIN_RANGE));
    // Silent, because a notification would run sliderValueChanged, which stops the film and seeks
    // it.
    m_position.setValue (m_movie.GetPosition(), juce::dontSendNotification);
    m_volume.setValue (GetVideoVolume(), juce::dontSendNotification);
    // Differs from any position from 0 upwards, so the next Tick shows the new film's position
    // even when it is 0.
    m_lastShown = -1.0;
    SetSize (0);
    m_view.repaint();

    // Requests made while no film was open were for none; the clock's
    // next start, stop or seek reaches this one.
    gVideoStartRequest = false;
    gVideoStopRequest = false;
    gVideoSeekSeconds = -1.0;
    // Tick ends the timer when it finds no film open, so each successful load has to start it
    // again.
    startTimer (TIMER_MS);
}

// See the header.
void TransportControl::SetPlaying (bool playing)
{
    // Asks the film and not m_playState, which can lag: sliderValueChanged stops the film directly
    // and leaves the state for the next Tick to correct.
    if (playing == m_movie.IsPlaying())
        return;
    if (playing)
    {
        m_movie.Play();
        m_playState = STATE_PLAYING;
        ShowPlayButton (true);
        return;
    }
    m_movie.Stop();
    m_playState = STATE_STOPPED;
    ShowPlayButton (false);
    // Read after the stop, so that the score gets the place where the film came to rest. Seconds
    // become milliseconds: 2.5 gives 2500.
    SetPlayPosFromTime (m_movie.GetPosition() * 1000.0);
}

// The window (the view's parent) takes the size at its place; a framework
// window is sized by its content, so that the picture gets the whole size.
void TransportControl::SetSize (int index)
{
    int width = 0;
    int height = 0;
    m_movie.GetMovieSize (width, height);
    // Index 2 needs no branch, since the film's own size is already right. An index outside 0 to 3
    // also gives that size but leaves m_sizeIndex and the lit button unchanged.
    if (index == 0)
    {
        width /= 4;
        height /= 4;
    }
    else if (index == 1)
    {
        width /= 2;
        height /= 2;
    }
    else if (index == 3)
    {
        width *= 2;
        height *= 2;
    }
    if (index >= 0 && index < static_cast<int> (m_sizes.size()))
    {
        m_sizeIndex = index;
        m_sizes[static_cast<size_t> (index)].setToggleState (true, juce::dontSendNotification);
    }

    // Tested after the scaling, so a picture so small that the integer division yields 0 is
    // treated like none.
    if (width == 0 || height == 0)
    {
        width = FILM_EMPTY_WIDTH;
        height = FILM_EMPTY_HEIGHT;
    }
    else if (width < FILM_MIN_WIDTH)
    {
        // The height is worked out first because it needs the old width. A 640 x 480 film at "25%"
        // is 160 x 120, which becomes 120 * 320 / 160 = 240 high and 320 wide.
        height = height * FILM_MIN_WIDTH / width;
        width = FILM_MIN_WIDTH;
    }
    // Added after the scaling so that the controls keep their fixed height: the 320 x 240 picture
    // with the transport alone makes 310. With the controls hidden the time pane adds nothing
    // either.
    if (m_view.m_controlsShown)
        height += m_view.IsTimePaneShown() ? HEIGHT + CVideoTimePane::HEIGHT : HEIGHT;

    auto* parent = m_view.getParentComponent();
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (parent))
        window->setContentComponentSize (width, height);
    else if (parent != nullptr)
        parent->setSize (width, height);
    m_view.setSize (width, height);
}

// Requests first (start before stop), then the seek, then the position
// shown and posted for the chase while the film plays.
void TransportControl::Tick()
{
    const bool loaded = m_movie.IsMovieOpen();
    if (! loaded)
    {
        // The film was closed: nothing to carry out until the next opens.
        stopTimer();
        // Requests still pending are not consumed on this path; OpenMediaFile clears them before
        // the timer runs again.
        m_playState = STATE_STOPPED;
        ShowPlayButton (false);
        if (gMainScore != nullptr)
            gVideoChaseSeconds = -1.0;
        return;
    }
    double position = m_movie.GetPosition();

    // exchange reads and clears a request in one step, so it is carried out once. If both are
    // pending, the start goes first and the stop stays set for the next Tick, about 20 ms later.
    if (gVideoStartRequest.exchange (false))
        SetPlaying (true);
    else if (gVideoStopRequest.exchange (false))
        SetPlaying (false);

    // Taking the value puts -1.0 back, the mark for no seek, so a target is applied once. The
    // target then serves as the position to show, without asking the film again.
    const double seek = gVideoSeekSeconds.exchange (-1.0);
    if (seek != -1.0)
    {
        m_movie.SetPosition (seek);
        position = seek;
    }

    // Asked after the requests, so a start or stop made in this Tick already counts below.
    const bool playing = m_movie.IsPlaying();
    // The exact comparison works because m_lastShown is a copy of the last position; a resting
    // film therefore causes no repaints.
    if (position != m_lastShown)
    {
        m_timePane.SetTime (position);
        m_timePane.repaint();
        // Silent, since sliderValueChanged would stop the playing film at every step.
        m_position.setValue (position, juce::dontSendNotification);
        repaint();
        if (gMainScore != nullptr && playing)
            gVideoChaseSeconds = position;
        m_lastShown = position;
    }
    // Also catches a film that stopped without SetPlaying, for example through the position
    // slider: the button returns to "Play" and the chase is called off.
    if (! playing)
    {
        m_playState = STATE_STOPPED;
        ShowPlayButton (false);
        if (gMainScore != nullptr)
            gVideoChaseSeconds = -1.0;
    }
}

// See the header.
void TransportControl::resized()
{
    const int width = getWidth();
    // At a width of 320 the slider gets 320 - 8 - 76 - 2 = 234 pixels from x = 4, and the volume
    // starts at 240. max keeps a very narrow panel from giving a negative width.
    m_position.setBounds (MARGIN, SLIDER_TOP, std::max (0, width - 2 * MARGIN - VOLUME_WIDTH - GAP), SLIDER_HEIGHT);
    m_volume.setBounds (width - MARGIN - VOLUME_WIDTH, SLIDER_TOP, VOLUME_WIDTH, SLIDER_HEIGHT);

    juce::Rectangle<int> row (MARGIN, BUTTON_TOP, std::max (0, width - 2 * MARGIN), BUTTON_HEIGHT);
    // Each removeFrom call shortens row, so the order of these lines is the order on screen. A
    // slot is 26 wide, and trimming the gap leaves the 24 of a strip cell.
    m_playFromStart.setBounds (row.removeFromLeft (STRIP_CELL + GAP).withTrimmedRight (GAP));
    m_play.setBounds (row.removeFromLeft (STRIP_CELL + GAP).withTrimmedRight (GAP));
    m_open.setBounds (row.removeFromRight (44));
    row.removeFromRight (GAP);
    m_marker.setBounds (row.removeFromRight (STRIP_CELL + GAP).withTrimmedLeft (GAP));
    // The size buttons share what the others leave. At a width of 320 that is 312 - 52 - 44 - 2 -
    // 26 = 188, so 47 each, 45 of them visible.
    const int sizeWidth = row.getWidth() / static_cast<int> (m_sizes.size());
    for (auto& button : m_sizes)
        button.setBounds (row.removeFromLeft (sizeWidth).withTrimmedRight (GAP));
}

// See the header.
void TransportControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2a2e33));
    g.setColour (juce::Colours::lightgrey);
    g.setFont (11.0f);
    const auto slider = m_position.getBounds();
    const juce::Rectangle<int> row (slider.getX(), TIME_TOP, slider.getWidth(), TIME_HEIGHT);
    g.drawText ("0", row, juce::Justification::centredLeft);
    // Taken from the slider, so the text follows a drag at once. Without a film the slider may
    // still hold the last one's position, hence the plain 0.
    g.drawText (FilmTimeCode (m_movie.IsMovieOpen() ? m_position.getValue() : 0.0), row, juce::Justification::centredRight);
}

// The play buttons go through the deck's transport commands.
void TransportControl::buttonClicked (juce::Button* button)
{
    if (button == &m_play)
    {
        DoCommand (gOpenScores, m_movie.IsPlaying() ? TRANSPORT_STOP : TRANSPORT_PLAY, -1);
        return;
    }
    if (button == &m_playFromStart)
    {
        // The synchronous notification runs sliderValueChanged before this call returns, so the
        // film is stopped and rewound before IsPlaying is asked below. A slider already at 0 sends
        // nothing.
        m_position.setValue (0.0, juce::sendNotificationSync);
        DoCommand (gOpenScores, m_movie.IsPlaying() ? TRANSPORT_STOP : TRANSPORT_PLAY_FROM_START, -1);
        return;
    }
    for (size_t i = 0; i < m_sizes.size(); ++i)
        if (button == &m_sizes[i])
        {
            SetSize (static_cast<int> (i));
            // Moves the position slider forward and back so that a paused film draws its frame at
            // the new size; a playing film is skipped.
            RefreshVideoFrame();
            return;
        }
    if (button == &m_marker)
    {
        // With a film open the marker goes to the film's time, otherwise to the clock time of the
        // score's cursor. With neither film nor score the click does nothing.
        if (m_movie.IsMovieOpen())
            SetHitPoint (m_movie.GetPosition() * 1000.0);
        else if (gMainScore != nullptr && gScore != nullptr)
        {
            const TScoreContext& cursor = gScore->GetContext();
            SetHitPoint (gMainScore->GetClockTime (cursor.m_measure, static_cast<int> (cursor.m_clock)));
        }
        return;
    }
    if (button == &m_open)
    {
        TFileChoice choice;
        choice.title = "Choose Video or Audio file";
        choice.pattern = "*";
        const juce::File file = gDocumentLinks.chooseFile ? gDocumentLinks.chooseFile (choice) : juce::File();
        if (file.existsAsFile())
        {
            OpenMediaFile (file.getFullPathName());
            SetSize (0);
        }
        return;
    }
    DoCommand (gOpenScores, TRANSPORT_STOP, -1);
}

// See the header.
void TransportControl::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &m_volume)
    {
        m_movie.SetMovieVolume (static_cast<float> (m_volume.getValue() / 100.0));
        return;
    }
    if (slider != &m_position)
        return;
    // Reached by code as well as by the user, through RefreshVideoFrame and the play-from-start
    // button. The film is stopped directly and not through SetPlaying, which would also move the
    // score's play position.
    const double seconds = m_position.getValue();
    m_movie.Stop();
    m_movie.SetPosition (seconds);
    // Only a drag moves the score; the forward and back steps of RefreshVideoFrame must leave it
    // where it is.
    if (m_position.isMouseButtonDown() && gMainScore != nullptr)
        SetPlayPosFromTime (seconds * 1000.0);
    m_timePane.SetTime (seconds);
    m_timePane.repaint();
    repaint();
}

// See the header.
void TransportControl::timerCallback()
{
    Tick();
}

// See the header.
void TransportControl::ShowPlayButton (bool playing)
{
    const juce::String label = playing ? "Stop" : "Play";
    // Tick calls this every 20 ms while the film rests, so an unchanged button returns early. The
    // picture is checked too, so that one which failed to load is tried again.
    if (m_play.getButtonText() == label && m_play.getNormalImage().isValid())
        return;
    m_play.setButtonText (label);
    SetButtonPicture (m_play, TransportCell (playing ? CELL_STOP : CELL_PLAY));
}
