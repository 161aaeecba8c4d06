// StirpexLite: a read-only viewer of genealogy files.
#include "CommandLine.h"
#include "MessageBoxPrompt.h"
#include "ModalRunner.h"
#include "PafMessage.h"
#include "Prompt.h"
#include "TMainForm.h"
#include "TSplashScreen.h"
#include "ViewerPictures.h"
#include "WaitDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// On a disc the viewer lies in "Readers" and its Qt plugins travel with the
// player's libraries in the folder beside it ("PrjFiles" on a disc,
// "prjFiles" in the per-user folder). Added before the application exists,
// so the platform plugin is found there too; Qt's own folder stays a choice.
void AddPluginsBesideThePlayer()
{
    const QFileInfo self(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    for (const char* player : {"../PrjFiles/lib/plugins", "../prjFiles/lib/plugins"}) {
        const QString plugins = QDir::cleanPath(self.dir().absoluteFilePath(QLatin1String(player)));
        if (QFileInfo(plugins).isDir()) {
            QCoreApplication::addLibraryPath(plugins);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    AddPluginsBesideThePlayer();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("StirpexLite"));
    QApplication::setWindowIcon(sx::ProgramIcon());
    sx::UseQtForPendingMessages();

    // A smoke start has no user: every question gets its default answer and
    // every dialog is closed at once.
    const bool smoke = qEnvironmentVariableIsSet("CV_SMOKE_TEST");
    sx::MessageBoxPrompt boxes;
    sx::DefaultAnswerPrompt defaults;
    sx::SetPromptHandler(smoke ? static_cast<sx::PromptHandler*>(&defaults) : &boxes);
    // Why a PAF database cannot be read is told while it loads.
    sx::SetPafMessageHook([](const QString& message) { sx::ShowMessage(message); });
    if (smoke) {
        sx::SetModalHook([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        sx::SetOpenFileHook([](const QString&) { return QString(); });
    }

    sx::ShowSplash(sx::ProgramTitle());
    TMainForm form;
    form.StartUp(sx::FileFromCommandLine(QApplication::arguments()));
    if (smoke)
        QTimer::singleShot(1500, &form, &QWidget::close);
    const int rc = QApplication::exec();
    sx::SetPafMessageHook(nullptr);
    sx::SetPromptHandler(nullptr);
    return rc;
}
