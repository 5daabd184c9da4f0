/*
 * Keeps the in-memory server list in step with the store. Load and Adopt replace the list and
 * clear mIsDirty, while Add and Remove go through Changed, which marks the list and saves at once.
 * Store errors from loading or saving are shown in a message box rather than thrown.
 */
#include "core/RegisteredServerList.h"

#include "core/AppException.h"
#include "core/BMString.h"
#include "core/GlobalsFolders.h"
#include "core/ServerStore.h"
#include "platform/Platform.h"

#include <utility>

namespace {
QString storeFolder()
{
    return ServerStore::StoreFolder(Globals::GetApplecationDataFolder());
}
} // namespace

void RegisteredServerList::Load()
{
    try {
        // nullopt, for a missing folder or file, leaves the list as it was.
        if (std::optional<QList<ServerInfo>> loaded = ServerStore::Load(storeFolder()))
            Adopt(std::move(*loaded));
    } catch (const AppException& e) {
        // A store that cannot be read must not keep the application from
        // starting.
        Adopt({});
        Platform::get().messageBox->showMessage(
            BMString::FormatString(StoreStrings::LoadFailed(), {e.message()}));
    }
}

void RegisteredServerList::Adopt(QList<ServerInfo> servers)
{
    mServers = std::move(servers);
    mIsDirty = false;
}

void RegisteredServerList::Add(const ServerInfo& server)
{
    mServers.append(server.Clone());
    Changed();
}

bool RegisteredServerList::Remove(qsizetype index)
{
    // For example, index 3 with three entries returns false and saves nothing.
    if (index < 0 || index >= mServers.size())
        return false;
    mServers.removeAt(index);
    Changed();
    return true;
}

void RegisteredServerList::Changed()
{
    mIsDirty = true;
    Save();
}

void RegisteredServerList::Save()
{
    if (!mIsDirty)
        return;
    // The list equals what this run last wrote, so there is nothing to write.
    if (mSaved && *mSaved == mServers)
        return;
    try {
        ServerStore::Save(storeFolder(), mServers);
        // mSaved is set only after a successful write, so a failed save is tried again next time.
        mSaved = mServers;
    } catch (const AppException& e) {
        Platform::get().messageBox->showMessage(
            BMString::FormatString(StoreStrings::SaveFailed(), {e.message()}));
    }
}
