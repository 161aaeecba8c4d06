/*
 * Keeps one callback for the whole program, which SetOpener replaces and OpenOrganizer runs,
 * returning false while it is empty.
 */
#include "OrganizerOpener.h"

namespace OrganizerOpener {

namespace {
std::function<void()>& Opener()
{
    static std::function<void()> opener;
    return opener;
}
} // namespace

void SetOpener(std::function<void()> opener) { Opener() = std::move(opener); }

bool OpenOrganizer()
{
    if (!Opener())
        return false;
    Opener()();
    return true;
}

} // namespace OrganizerOpener
