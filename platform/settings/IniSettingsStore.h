#pragma once

#include "SettingsStore.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class QSettings;

// The settings store as INI files: one file per application in the product's
// config folder ($XDG_CONFIG_HOME/Corvanta/<application>.ini), one group per
// section. A file is only ever replaced whole (AtomicFile), so a full disk
// leaves the old one as it was; the failure goes to the error log once. A
// damaged file reads as the keys that can still be read; before it is
// written anew its bytes are kept beside as "<application>.ini.damaged". Secrets go to <application>.protected, readable by the owner only
// and masked with a per-user random key, so they never stand in plain text
// in the INI files, backups or logs.
namespace cv {

class IniSettingsStore final : public SettingsStore {
public:
    // folder: where the files live; empty for the product's config folder.
    explicit IniSettingsStore(QString folder = QString());

    // $XDG_CONFIG_HOME/Corvanta/ (or ~/.config/Corvanta/), ending with "/".
    static QString DefaultFolder();
    QString folder() const { return m_folder; }

    std::optional<QString> read(const QString& app, const QString& section, const QString& key,
                                bool* ok = nullptr) override;
    bool write(const QString& app, const QString& section, const QString& key, const QString& value) override;
    bool removeKey(const QString& app, const QString& section, const QString& key) override;
    bool removeSection(const QString& app, const QString& section) override;
    QStringList sections(const QString& app) override;
    QStringList keys(const QString& app, const QString& section) override;
    QStringList applications() override;
    bool removeApplication(const QString& app) override;
    std::optional<QString> readSecret(const QString& app, const QString& section, const QString& key) override;
    bool writeSecret(const QString& app, const QString& section, const QString& key, const QString& value) override;

private:
    QString iniPath(const QString& app) const;
    QString protectedPath(const QString& app) const;
    bool ensureFolder() const;
    QByteArray maskKey(bool create) const;

    struct LoadedFile {
        bool exists = false;
        bool readable = true;
        bool damaged = false;
        QByteArray bytes;   // as on disk
        QByteArray usable;  // what reads as settings
    };
    LoadedFile load(const QString& path) const;
    // Reads the file, applies the change to a working copy and replaces the
    // file with the result.
    bool modify(const QString& path, const std::function<void(QSettings&)>& change);
    bool failed(const QString& path, int number, const QString& message);

    QString m_folder;
    // The last bytes of each file known to read whole, so that a file is
    // checked once after each change only.
    mutable QHash<QString, QByteArray> m_clean;
    QSet<QString> m_reported;
};

}  // namespace cv
