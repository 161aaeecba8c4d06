/*
 * Forwards both conversion calls to the installed conversion, or to the built-in converter when
 * none is set; the installed object is not owned and must outlive its installation.
 */
#include "OldProjectConversion.h"

#include "OldProjectConverter.h"

namespace mdlRaredo {

namespace {

OldProjectConverter g_converter;
OldProjectConversion* g_conversion = nullptr;

} // namespace

void SetOldProjectConversion(OldProjectConversion* conversion)
{
    g_conversion = conversion;
}

OldProjectConversion& CurrentOldProjectConversion()
{
    return g_conversion ? *g_conversion : g_converter;
}

void ConvertOldProject()
{
    CurrentOldProjectConversion().ConvertOldProject();
}

void DeleteOldFormatFiles()
{
    CurrentOldProjectConversion().DeleteOldFormatFiles();
}

} // namespace mdlRaredo
