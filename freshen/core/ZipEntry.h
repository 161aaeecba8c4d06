#pragma once

#include <QString>

// Unpacking a zipped update item with libzip.
namespace freshen {

// Writes the archive's entry called name (a bare name at the archive's top,
// compared exactly) to outFile, inflating at most expectedSize bytes; false
// (with the reason) when the entry is missing, encrypted, not that size, or
// the archive is damaged. No other entry is ever written.
bool UnpackOneEntry(const QString& archive, const QString& name, qint64 expectedSize, const QString& outFile,
    QString* error = nullptr);

} // namespace freshen
