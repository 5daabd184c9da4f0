#pragma once
// Globals: folders of the user's system.

#include <QString>

namespace Globals {

// The user's application-data folder (the platform's per-user special folder).
QString GetApplecationDataFolder();

} // namespace Globals
