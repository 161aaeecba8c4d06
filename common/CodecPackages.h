#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Which Debian packages a feature needs and which of them are missing. The
// program only names them; installing is the user's (or the administrator's)
// business with the system's package manager.
namespace cv {

// The libraries that MPEG-4 movie making is built on.
QStringList Mpeg4CodecPackages();

// The packages of the list that are not installed, in list order; a package
// also counts as installed when an installed package provides it. nullopt
// (and the reason in error) when the package database cannot be read.
std::optional<QStringList> MissingPackages(const QStringList& packages, QString* error = nullptr);

// Tests point the package database at a fixture; "" restores the system's.
void SetPackageDatabaseForTesting(const QString& statusFile);

} // namespace cv
