/*
 * Forwards the application-data folder query to the installed platform.
 */
#include "core/GlobalsFolders.h"

#include "platform/Platform.h"

namespace Globals {

QString GetApplecationDataFolder()
{
    return Platform::get().folders->applicationDataFolder();
}

} // namespace Globals
