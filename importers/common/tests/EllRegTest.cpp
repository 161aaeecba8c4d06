/*
 * Checks the text GetKeyValue returns, first with no look-up installed and then against a fake
 * that holds values in a map. The fake installs itself for as long as it lives, so each test
 * decides by its local variables whether a registry exists.
 */
#include "EllReg.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

class FakeRegistry final : public EllReg::RegistryLookup {
public:
    FakeRegistry() { EllReg::SetRegistryLookup(this); }
    // Resets the shared pointer, so a later test does not reach a dead object. Two fakes alive at
    // once would disturb each other.
    ~FakeRegistry() override { EllReg::SetRegistryLookup(nullptr); }
    std::optional<EllReg::RegistryValue> Query(quint32 root, const QString& key, const QString& name) override
    {
        if (root != EllReg::HKEY_LOCAL_MACHINE || key != "SOFTWARE\\Brinmoor")
            return std::nullopt;
        const auto it = values.constFind(name);
        if (it == values.constEnd())
            return std::nullopt;
        return *it;
    }
    QMap<QString, EllReg::RegistryValue> values;
};

TEST(GetKeyValue, WithoutARegistryEveryAnswerIsNotFound)
{
    EXPECT_EQ(EllReg::GetKeyValue(EllReg::HKEY_LOCAL_MACHINE, "SOFTWARE\\Brinmoor", "InstallPath"), "Not Found");
}

TEST(GetKeyValue, FormatsEachValueType)
{
    FakeRegistry registry;
    auto dword = [](quint32 v) {
        // Stores the lowest byte first, the order FormatValue reads: 1234 is 0x4D2 and becomes D2
        // 04 00 00.
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xFF);
        return EllReg::RegistryValue {EllReg::REG_DWORD, b};
    };
    registry.values["Five"] = dword(5);
    registry.values["Big"] = dword(1234);
    registry.values["Max"] = dword(0xFFFFFFFFu);
    registry.values["Bytes"] = {EllReg::REG_BINARY, QByteArray("\x0A\xFF", 2)};
    // The explicit length keeps the closing NUL in the data: 11 characters and the NUL make 12.
    // Without it QByteArray would stop before the NUL.
    registry.values["Path"] = {EllReg::REG_SZ, QByteArray("C:\\Brinmoor\0", 12)};
    registry.values["Empty"] = {EllReg::REG_SZ, QByteArray("\0", 1)};

    struct Case {
        QString key, name, expected;
    };
    const Case cases[] = {
        {"SOFTWARE\\Brinmoor", "Five", "005"},
        {"SOFTWARE\\Brinmoor", "Big", "1234"},
        {"SOFTWARE\\Brinmoor", "Max", "4294967295"},
        {"SOFTWARE\\Brinmoor", "Bytes", "0AFF"},
        {"SOFTWARE\\Brinmoor", "Path", "C:\\Brinmoor"},
        {"SOFTWARE\\Brinmoor", "Empty", ""},
        {"SOFTWARE\\Brinmoor", "Missing", "Not Found"},
        {"SOFTWARE\\Other", "Five", "Not Found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EllReg::GetKeyValue(EllReg::HKEY_LOCAL_MACHINE, c.key, c.name), c.expected) << c.name.toStdString();
}

} // namespace
