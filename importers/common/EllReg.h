#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading one value of another program's settings as text. This desktop has
// no registry of other programs: the look-up is a read-only seam that
// answers nothing unless a test installs one, so every answer is then
// "Not Found" and the callers take their fall-backs.
namespace EllReg {

constexpr quint32 HKEY_CLASSES_ROOT = 0x80000000u;
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr quint32 HKEY_USERS = 0x80000003u;

constexpr quint32 REG_SZ = 1;
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;

inline const QString kNotFound = QStringLiteral("Not Found");

struct RegistryValue {
    quint32 type = REG_SZ;
    QByteArray data; // as stored; a text ends with its NUL
};

class RegistryLookup {
public:
    virtual ~RegistryLookup() = default;
    // nullopt when the key or the value is missing.
    virtual std::optional<RegistryValue> Query(quint32 rootKey, const QString& keyPath, const QString& valueName) = 0;
};

// Installs the look-up; nullptr restores the empty one.
void SetRegistryLookup(RegistryLookup* lookup);

// The value as text: a DWORD in decimal with at least three digits, binary
// data as upper-case hex pairs, anything else as text without its NUL;
// "Not Found" for every failure.
QString GetKeyValue(quint32 rootKey, const QString& keyPath, const QString& valueName);

// The text GetKeyValue gives for a value that was found.
QString FormatValue(const RegistryValue& value);

} // namespace EllReg
