// A page file from outside: every section read into a fresh page the way an
// open reads it, then the page written again and that text read once more.
#include "ErrorReport.h"
#include "FakePageHost.h"
#include "MenuPage.h"
#include "PageSectionReaders.h"
#include "PageWriter.h"
#include "Prompt.h"
#include "TextCodec.h"
#include "mdlFileFormat.h"
#include "mdlKNVLFonts.h"

#include <cstdint>
#include <memory>

namespace {

// Answers every box with its default button, without a word.
class QuietPrompt final : public cv::Prompt {
public:
    cv::PromptAnswer Ask(const cv::PromptRequest& request) override { return cv::DefaultAnswer(request); }
};

QString ReadAndWrite(const QString& text, qint32 mode)
{
    auto page = std::make_unique<cv::menu::MenuPage>();
    page->DesignerMode = mode;
    cv::menu::FakePageHost host(*page);
    cv::menu::PageSectionReaders readers(*page, host);
    const ParsedRecord file = mdlFileFormat::ParseRecord(text);
    for (qsizetype i = 0; i < file.ObjectCount; ++i) {
        const QString name = file.ObjectNames[i].toUpper();
        const QString& body = file.ObjectBodies[i];
        (void)cv::menu::PageSectionReaders::IsObjectPartOfButton(body);
        if (name == QLatin1String("FORM"))
            readers.LoadForm(body);
        else if (name == QLatin1String("BACKGROUND"))
            readers.LoadBackground(body);
        else if (name == QLatin1String("PICTURE"))
            readers.LoadPic(body);
        else if (name == QLatin1String("TEXT OBJECT"))
            readers.LoadText(body);
        else if (name == QLatin1String("BUTTON"))
            readers.LoadButton(body);
        else if (name == QLatin1String("SHAPE"))
            readers.LoadShapeFromFile(body);
    }
    const QString written = cv::menu::PageWriter(*page).SaveFrontPageKNVL(QString(), true);
    // The writer always closes what it opens, and always writes the two page sections.
    if (mdlFileFormat::RecordDepth != 0 || mdlFileFormat::ParseRecord(written).ObjectCount < 2)
        __builtin_trap();
    readers.ClearFrontPage();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietPrompt prompt;
    static const bool once = [] {
        cv::SetPrompt(&prompt);
        cv::SetErrorReporter([](const cv::ErrorReport&) { });
        mdlKNVL::InstalledFonts = QStringLiteral("~@~Arial~@~Times New Roman~@~");
        mdlKNVL::InstalledFontsUpper = mdlKNVL::InstalledFonts.toUpper();
        return true;
    }();
    (void)once;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = cv::TextCodec::DecodeStored(bytes);
    const qint32 mode = size > 0 ? qint32(data[size - 1] % 4) : 0;
    const QString first = ReadAndWrite(text, mode);
    (void)ReadAndWrite(first, mode);
    return 0;
}
