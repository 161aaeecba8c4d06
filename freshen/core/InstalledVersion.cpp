/*
 * Turns the installed program's record into version numbers and names, with defaults standing in
 * for what the record lacks.
 */
#include "InstalledVersion.h"

#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <cmath>

namespace freshen {

bool ToInt16(const QString& text, qint16* out)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    // The range is tested after rounding, so 32767.4 is accepted as 32767 while 32767.5 becomes
    // 32768 and is refused.
    if (rounded < -32768.0 || rounded > 32767.0)
        return false;
    *out = static_cast<qint16>(rounded);
    return true;
}

InstalledVersion ReadInstalledVersion(const QString& recordPath)
{
    InstalledVersion v;
    ParsedRecord record;
    if (mdlKNVL::FileExists(recordPath))
        record = mdlFileFormat::ParseRecord(mdlFileFormat::LoadFile(recordPath));
    for (auto [name, field] : {std::pair {"version1", &v.version1}, std::pair {"version2", &v.version2},
             std::pair {"version3", &v.version3}}) {
        // A failed conversion leaves its field untouched: "3" followed by "x" returns 3, 1, 1 with
        // the default program, type and unique.
        if (!ToInt16(mdlFileFormat::GetField(record, QLatin1String(name), QStringLiteral("1")), field))
            return v;
    }
    v.program = mdlFileFormat::GetField(record, QStringLiteral("program"), v.program);
    v.type = mdlFileFormat::GetField(record, QStringLiteral("type"), v.type);
    v.unique = mdlFileFormat::GetField(record, QStringLiteral("unique"), v.unique);
    return v;
}

} // namespace freshen
