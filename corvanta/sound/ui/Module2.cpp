/*
 * Passes the command on to the panel's module and logs a std::exception it throws, so the error
 * does not reach the caller.
 */
#include "Module2.h"

#include "SoundSourceWindows.h"
#include "mdlAutoPlaySound.h"
#include "mdlRaredoErrorLog.h"

#include <exception>

namespace Module2 {

void AS_AddToSoundLibrary()
{
    try {
        mdlAutoPlaySound::AS_AddToSoundLibrary();
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("AS_AddToSoundLibrary"), QString(), false);
    }
}

} // namespace Module2
