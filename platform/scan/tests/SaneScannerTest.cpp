/*
 * Drives the SANE scanner from start to page images against SANE's own "test" backend, then checks
 * that a factory can replace it. The fixture points SANE_CONFIG_DIR at a temporary folder before a
 * scanner starts, because the backend list comes from there. The device test then goes through
 * Start, Sources, Open, SetOption and Acquire, and lets go of the device before it closes the
 * scanner.
 */
#include "Scanner.h"
#include "TestEnvironment.h"

#include <QFile>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

// SANE reads its backends from SANE_CONFIG_DIR: here only the "test" one.
class SaneScanner : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = qgetenv("SANE_CONFIG_DIR");
        dir = cv::testing::MakeTempDir(QStringLiteral("sane"));
        cv::testing::WriteBytes(dir + "/dll.conf", "test\n");
        cv::testing::WriteBytes(dir + "/test.conf", "number_of_devices 2\n");
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir));
        // A static initialiser runs once per process, at the first SetUp. It tries the folders in
        // turn and stops at the first that holds the backend. RTLD_NODELETE keeps the library
        // mapped even after SANE closes it. When none is found the tests still run, since the
        // result is not used.
        static const bool kept = [] {
            for (const char* d : {"/usr/lib/x86_64-linux-gnu/sane/", "/usr/lib/aarch64-linux-gnu/sane/", "/usr/lib64/sane/",
                     "/usr/lib/sane/"})
                if (dlopen(QByteArray(QByteArray(d) + "libsane-test.so.1").constData(), RTLD_NOW | RTLD_NODELETE))
                    return true;
            return false;
        }();
        Q_UNUSED(kept)
    }
    void TearDown() override { qputenv("SANE_CONFIG_DIR", saved); }

    // Options are looked up by name on a fresh Options() list at each call, so no index is carried
    // over a change of source or mode. A name that is not there gives -1.
    static int Index(cv::ScanDevice& device, const QString& name)
    {
        for (const cv::ScanOption& o : device.Options())
            if (o.name == name)
                return o.index;
        return -1;
    }
    QByteArray saved;
    QString dir;
};

TEST_F(SaneScanner, OpensADeviceByNameAndReadsItsOptions)
{
    std::unique_ptr<cv::Scanner> scanner = cv::NewSaneScanner();
    ASSERT_TRUE(scanner->Start());
    EXPECT_TRUE(scanner->Start()); // once is enough
    EXPECT_EQ(scanner->Sources(), QStringList({"test:0", "test:1"}));
    // An unknown name gives a null device, and the scanner stays usable for the next Open.
    EXPECT_EQ(scanner->Open(QStringLiteral("no such scanner")), nullptr);
    std::unique_ptr<cv::ScanDevice> device = scanner->Open(QStringLiteral("test:1"));
    ASSERT_TRUE(device);
    EXPECT_EQ(device->Name(), QStringLiteral("test:1"));
    // Without this flag the checks inside the loop would pass unnoticed if no option were called
    // "source".
    bool sawSource = false;
    for (const cv::ScanOption& o : device->Options()) {
        if (o.name != QLatin1String("source"))
            continue;
        sawSource = true;
        EXPECT_EQ(o.kind, cv::ScanOption::Kind::String);
        EXPECT_TRUE(o.choices.contains(QStringLiteral("Automatic Document Feeder")));
        EXPECT_EQ(o.value.toString(), QStringLiteral("Flatbed"));
    }
    EXPECT_TRUE(sawSource);
    // A value outside the list is refused.
    EXPECT_FALSE(device->SetOption(Index(*device, "mode"), QStringLiteral("Purple")));

    // The feeder gives its ten pages, then is empty.
    ASSERT_TRUE(device->SetOption(Index(*device, "source"), QStringLiteral("Automatic Document Feeder")));
    QList<QImage> pages;
    // The callback gets the pages one by one; 0 is the result for a scan that ended well, also
    // when the feeder ran empty.
    EXPECT_EQ(device->Acquire([&](const QImage& p) { pages << p; }), 0);
    EXPECT_EQ(pages.size(), 10);
    EXPECT_EQ(pages.value(0).format(), QImage::Format_Grayscale8);

    // A flatbed gives one page a scan, in the chosen mode.
    ASSERT_TRUE(device->SetOption(Index(*device, "source"), QStringLiteral("Flatbed")));
    ASSERT_TRUE(device->SetOption(Index(*device, "mode"), QStringLiteral("Color")));
    pages.clear();
    EXPECT_EQ(device->Acquire([&](const QImage& p) { pages << p; }), 0);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].format(), QImage::Format_RGB888);
    EXPECT_GT(pages[0].width(), 0);
    // The device goes before Close(), so that it does not outlive the scanner session it was
    // opened in.
    device.reset();
    scanner->Close();
}

TEST(Scanner, AFactoryStandsInForSane)
{
    struct None final : cv::Scanner {
        bool Start() override { return false; }
        QStringList Sources() override { return {}; }
        std::unique_ptr<cv::ScanDevice> Open(const QString&) override { return nullptr; }
        void Close() override { }
    };
    cv::SetScannerFactory([] { return std::make_unique<None>(); });
    EXPECT_FALSE(cv::NewScanner()->Start());
    // Taking the factory out again keeps later tests in this process from getting the scanner that
    // never starts.
    cv::SetScannerFactory(nullptr);
}

} // namespace
