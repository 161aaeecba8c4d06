#pragma once

#include "SettingsStore.h"

#include <QString>

// The settings store as INI files: one file per application in the product's
// config folder ($XDG_CONFIG_HOME/Corvanta/<application>.ini), one group per
// section. Secrets go to <application>.protected, readable by the owner only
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

    QString m_folder;
};

}  // namespace cv
