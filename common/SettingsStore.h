#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

// The per-user settings store: application name, section and key address one
// text value; a key never written is absent. Every program of the system
// reaches it through the current store, which tests replace.
namespace cv {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // nullopt when absent. ok (when given) turns false when the store could
    // not be read.
    virtual std::optional<QString> read(const QString& app, const QString& section, const QString& key,
                                        bool* ok = nullptr) = 0;
    virtual bool write(const QString& app, const QString& section, const QString& key, const QString& value) = 0;
    virtual bool removeKey(const QString& app, const QString& section, const QString& key) = 0;
    virtual bool removeSection(const QString& app, const QString& section) = 0;
    virtual QStringList sections(const QString& app) = 0;
    virtual QStringList keys(const QString& app, const QString& section) = 0;
    // Every application of the product that has settings.
    virtual QStringList applications() = 0;
    virtual bool removeApplication(const QString& app) = 0;

    // Secrets are kept protected for the user, never beside the plain values.
    virtual std::optional<QString> readSecret(const QString& app, const QString& section, const QString& key) = 0;
    virtual bool writeSecret(const QString& app, const QString& section, const QString& key,
                             const QString& value) = 0;
};

// The store in use. Until a program installs one, an in-memory store.
SettingsStore& Settings();
// Installs a store (the program's real one, or a test's); nullptr restores
// the in-memory default.
void SetSettingsStore(std::shared_ptr<SettingsStore> store);

// A store held in memory, for tests and as the default.
class MemorySettingsStore final : public SettingsStore {
public:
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

    // Makes every read fail, as a broken store would.
    bool failReads = false;

private:
    using Key = std::tuple<QString, QString, QString>;
    std::map<Key, QString> m_values;
    std::map<Key, QString> m_secrets;
};

}  // namespace cv
