#include "ProgramResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function in the global namespace, so it is called from outside ours.
static void registerResources()
{
    Q_INIT_RESOURCE(queyuxingpan);
}

namespace queyu {

void initProgramResources()
{
    static const bool registered = (registerResources(), true);
    Q_UNUSED(registered);
}

} // namespace queyu
