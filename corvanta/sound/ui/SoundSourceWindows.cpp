#include "SoundSourceWindows.h"

#include "Prompt.h"

namespace {

class NotYetAvailable final : public SoundSourceWindows {
public:
    QString ChooseFromSoundLibrary(QWidget*) override
    {
        Say(QStringLiteral("The sound library"));
        return QString();
    }
    Grab GrabFromCD(QWidget*, bool) override
    {
        Say(QStringLiteral("Grabbing a CD track"));
        return {};
    }
    void AddToSoundLibrary(QWidget*, const QString&) override { Say(QStringLiteral("The sound library")); }

private:
    static void Say(const QString& what)
    {
        cv::ShowMessage(what + QStringLiteral(" is not available in this version."), cv::PromptIcon::Information);
    }
};

SoundSourceWindows* g_windows = nullptr;

} // namespace

void SetSoundSourceWindows(SoundSourceWindows* windows)
{
    g_windows = windows;
}

SoundSourceWindows& CurrentSoundSourceWindows()
{
    static NotYetAvailable standIn;
    return g_windows ? *g_windows : standIn;
}
