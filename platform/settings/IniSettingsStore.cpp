#include "IniSettingsStore.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <sys/stat.h>

namespace cv {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString SafeFileName(const QString& app)
{
    QString name = app;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name;
}

// QSettings reads a hand-edited value with commas as a list; a value is text.
QString AsText(const QVariant& v)
{
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

QByteArray Mask(const QByteArray& data, const QByteArray& key)
{
    QByteArray out = data;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}
}  // namespace

IniSettingsStore::IniSettingsStore(QString folder) : m_folder(folder.isEmpty() ? DefaultFolder() : folder)
{
    if (!m_folder.isEmpty() && !m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
}

QString IniSettingsStore::DefaultFolder()
{
    QString base = QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
    if (base.trimmed().isEmpty() || !QDir::isAbsolutePath(base)) {
        const QString home = QFile::decodeName(qgetenv("HOME"));
        // Without a home folder there is no place of the user's for settings.
        if (home.trimmed().isEmpty() || !QDir::isAbsolutePath(home))
            return QString();
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base) + QStringLiteral("/Corvanta/");
}

QString IniSettingsStore::iniPath(const QString& app) const
{
    return m_folder.isEmpty() ? QString() : m_folder + SafeFileName(app) + ".ini";
}

QString IniSettingsStore::protectedPath(const QString& app) const
{
    return m_folder.isEmpty() ? QString() : m_folder + SafeFileName(app) + ".protected";
}

bool IniSettingsStore::ensureFolder() const
{
    if (m_folder.isEmpty())
        return false;
    if (QFileInfo(m_folder).isDir())
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    return QFile::setPermissions(m_folder, kOwnerOnly | QFileDevice::ExeOwner);
}

std::optional<QString> IniSettingsStore::read(const QString& app, const QString& section, const QString& key,
                                              bool* ok)
{
    if (ok)
        *ok = true;
    const QString path = iniPath(app);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QSettings s(path, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) {
        if (ok)
            *ok = false;
        return std::nullopt;
    }
    s.beginGroup(section);
    if (!s.contains(key))
        return std::nullopt;
    return AsText(s.value(key));
}

bool IniSettingsStore::write(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (!ensureFolder())
        return false;
    QSettings s(iniPath(app), QSettings::IniFormat);
    s.beginGroup(section);
    s.setValue(key, value);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool IniSettingsStore::removeKey(const QString& app, const QString& section, const QString& key)
{
    if (!QFileInfo::exists(iniPath(app)))
        return true;
    QSettings s(iniPath(app), QSettings::IniFormat);
    s.beginGroup(section);
    s.remove(key);
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

bool IniSettingsStore::removeSection(const QString& app, const QString& section)
{
    bool ok = true;
    for (const QString& path : {iniPath(app), protectedPath(app)}) {
        if (!QFileInfo::exists(path))
            continue;
        QSettings s(path, QSettings::IniFormat);
        s.remove(section);
        s.sync();
        ok = ok && s.status() == QSettings::NoError;
    }
    return ok;
}

QStringList IniSettingsStore::sections(const QString& app)
{
    if (!QFileInfo::exists(iniPath(app)))
        return {};
    QSettings s(iniPath(app), QSettings::IniFormat);
    return s.childGroups();
}

QStringList IniSettingsStore::keys(const QString& app, const QString& section)
{
    if (!QFileInfo::exists(iniPath(app)))
        return {};
    QSettings s(iniPath(app), QSettings::IniFormat);
    s.beginGroup(section);
    return s.childKeys();
}

QStringList IniSettingsStore::applications()
{
    QStringList apps;
    if (m_folder.isEmpty())
        return apps;
    const QDir dir(m_folder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.ini"), QStringLiteral("*.protected")},
                                                QDir::Files, QDir::Name)) {
        if (!apps.contains(f.completeBaseName()))
            apps << f.completeBaseName();
    }
    return apps;
}

bool IniSettingsStore::removeApplication(const QString& app)
{
    bool ok = true;
    for (const QString& path : {iniPath(app), protectedPath(app)}) {
        if (QFileInfo::exists(path))
            ok = QFile::remove(path) && ok;
    }
    return ok;
}

QByteArray IniSettingsStore::maskKey(bool create) const
{
    if (m_folder.isEmpty())
        return {};
    const QString path = m_folder + QStringLiteral(".mask");
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray key = f.readAll();
        if (key.size() >= 16)
            return key;
    }
    if (!create || !ensureFolder())
        return {};
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / 4);
    if (!ReplaceFileContents(path, key, 0600).ok)
        return {};
    return key;
}

std::optional<QString> IniSettingsStore::readSecret(const QString& app, const QString& section, const QString& key)
{
    const QString path = protectedPath(app);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QByteArray mask = maskKey(false);
    if (mask.isEmpty())
        return std::nullopt;
    QSettings s(path, QSettings::IniFormat);
    s.beginGroup(section);
    if (!s.contains(key))
        return std::nullopt;
    const QByteArray stored = QByteArray::fromBase64(s.value(key).toString().toLatin1());
    return QString::fromUtf8(Mask(stored, mask));
}

bool IniSettingsStore::writeSecret(const QString& app, const QString& section, const QString& key,
                                   const QString& value)
{
    const QByteArray mask = maskKey(true);
    if (mask.isEmpty())
        return false;
    const QString path = protectedPath(app);
    {
        QSettings s(path, QSettings::IniFormat);
        s.beginGroup(section);
        s.setValue(key, QString::fromLatin1(Mask(value.toUtf8(), mask).toBase64()));
        s.endGroup();
        s.sync();
        if (s.status() != QSettings::NoError)
            return false;
    }
    return QFile::setPermissions(path, kOwnerOnly);
}

}  // namespace cv
