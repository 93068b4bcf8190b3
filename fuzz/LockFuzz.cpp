// Feeds any bytes to the lock file's reader, as found beside a document. A
// lock with an owner has one-line fields; one without is an unknown owner's.

#include "persistence/DocumentLock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const LockOwner owner = ParseLock(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!owner.readable) {
        if (!owner.user.empty() || !owner.host.empty() || !owner.since.empty() || owner.processId != 0)
            std::abort();
        return 0;
    }
    for (const std::string* field : {&owner.user, &owner.host, &owner.since})
        if (field->find('\n') != std::string::npos || field->size() > kMaxLockBytes)
            std::abort();
    if (owner.processId < 0 || (owner.user.empty() && owner.host.empty()))
        std::abort();
    const LockOwner self{"anna", "zuhause", 1, ""};
    if (JudgeLock(owner, self) == LockState::Free && !(owner.user == "anna" && owner.host == "zuhause"))
        std::abort();
    return 0;
}
