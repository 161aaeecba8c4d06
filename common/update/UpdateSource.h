#pragma once

#include <QByteArray>
#include <QString>

// Where this installation's updates come from: the update base address and
// the release key whose signatures it trusts. Shared by the update checker
// and by the main program's timed check, which starts no check that could
// never succeed.
namespace freshen {

// A value of the "Update" settings section, else the installation's
// "install.ini" [Update] value of the same name; trimmed, "" when neither.
QString UpdateSetting(const QString& key, const QString& installIniPath);

// The update base address ("https://host/software/Updates/"): the setting
// "UpdateBase" of "Update", else the installation's "install.ini" [Update]
// UpdateBase; "" when neither is set.
QString UpdateBaseAddress(const QString& installIniPath);

// False for the stand-in key the sources carry (no update is ever signed
// with it) and for no key at all.
bool IsReleaseKey(const QByteArray& publicKeyPem);

enum class UpdateSourceState { Ready, NoReleaseKey, NoAddress };

// Whether a check can find anything: an update address and a release key.
UpdateSourceState SourceState(const QString& updateBase, const QByteArray& publicKeyPem);

// What the update window says when a check cannot run ("" when it can).
QString SourceStateText(UpdateSourceState state);

} // namespace freshen
