/*
 * Gives repositories a null extra note and an empty record text unless overridden.
 */
#include "WABSRepo.h"

#include "WABSAddress.h"
#include "WABSNote.h"

std::unique_ptr<WABSNote> WABSRepo::ExtraInfo()
{
    return nullptr;
}
QString WABSRepo::RecordText()
{
    return {};
}
