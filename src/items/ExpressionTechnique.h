#pragma once

struct CExpression;
struct CTrack;

// Fits a new expression to the track's playing technique of the same name
// (names compared ignoring case and the part after a dot): the technique's
// channel, else its program, makes the expression a playback event on it;
// its key switch adds the key. No such technique, or one that sends none of
// the three, leaves the expression unchanged.
void ApplyTechniqueToExpression (CExpression& expression, const CTrack& track);
