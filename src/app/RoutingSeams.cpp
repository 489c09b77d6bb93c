#include "app/RoutingSeams.h"

TRoutes gRoutes;

// Nothing installed: start-up and the main view put their entries in again.
void ResetRoutingSeams()
{
    gRoutes = TRoutes {};
}
