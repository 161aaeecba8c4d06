#include "frmMain.h"

#include "AppInfo.h"
#include "ProjectState.h"
#include "SettingsStore.h"
#include "ProjectManagerGlobals.h"
#include "Prompt.h"
#include "frmProjects.h"
#include "frmSettings.h"
#include "frmSplash.h"
#include "frmTip.h"
#include "Module3.h"
#include "TipOfTheDay.h"
#include "mdlSettings.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoProject.h"
#include "mdlRaredoStartup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const QColor kSlate(61, 94, 109);
const QColor kCream(250, 244, 230);

// The band across the top of the window with the program's name.
class TitleBand final : public QWidget {
public:
    explicit TitleBand(QWidget* parent) : QWidget(parent) { setFixedHeight(96); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, kSlate.lighter(115));
        g.setColorAt(1, kSlate.darker(120));
        p.fillRect(rect(), g);
        p.setPen(QPen(QColor(196, 160, 82), 2));
        p.drawLine(0, height() - 1, width(), height() - 1);
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(48);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kCream);
        p.drawText(rect().adjusted(28, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter, App::Title());
    }
};

QLabel* TitleLabel(const QString& name, QWidget* parent, int px, bool bold, QColor color)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(App::Title());
    resize(800, 560);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuNewProject = file->addAction(QStringLiteral("&New Project..."));
    connect(mnuNewProject, &QAction::triggered, this, [] { mdlRaredo::NewProject(false); });
    mnuOpenProject = file->addAction(QStringLiteral("&Open Project"));
    mnuOpenProject->setObjectName(QStringLiteral("mnuOpenProject"));
    mnuOpenProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuOpenProject, &QAction::triggered, this, [this] { mnuOpenProject_Click(); });
    mnuProjectDetails = file->addAction(QStringLiteral("Project &Details..."));
    connect(mnuProjectDetails, &QAction::triggered, this, [] { mdlRaredo::EditProjectDetails(); });
    file->addSeparator();
    mnuSettings = file->addAction(QStringLiteral("&Settings..."));
    connect(mnuSettings, &QAction::triggered, this, [this] { frmSettings::Open(this); });
    file->addSeparator();
    mnuExit = file->addAction(QStringLiteral("E&xit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuAbout = help->addAction(QStringLiteral("&About"));
    connect(mnuAbout, &QAction::triggered, this, [this] { mnuAbout_Click(); });

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("picBody"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new TitleBand(body));
    auto* page = new QWidget(body);
    page->setObjectName(QStringLiteral("picProject"));
    // The title twice, the first a little lower and lighter: its shadow.
    lblProjectTitle[0] = TitleLabel(QStringLiteral("lblProjectTitle_0"), page, 26, true, kCream.darker(125));
    lblProjectTitle[1] = TitleLabel(QStringLiteral("lblProjectTitle_1"), page, 26, true, kSlate.darker(130));
    lblProjectTitle[0]->setGeometry(38, 34, 700, 40);
    lblProjectTitle[1]->setGeometry(36, 32, 700, 40);
    layout->addWidget(page, 1);
    setCentralWidget(body);

    mdlKNVL::FormLoaded(this);
    mdlGeneralTheme::ApplyFormTheme(this);
    mdlRaredo::SetMainWindowHost(this);
    CheckEnables();
    TipOfTheDay::StartupTip::Inputs tipInputs;
    tipInputs.showTips = [] { return Preferences.ShowTips; };
    tipInputs.commandLine = [] { return mdlRaredo::CommandLine(); };
    tipInputs.programFolder = cv::ProgramFolder();
    tipInputs.dataFolder = Module3::GetDataFolder(1);
    tmrShowTips = std::make_unique<TipOfTheDay::StartupTip>(std::move(tipInputs), [this] { ShowTip(); });
    tmrShowTips->Start();
}

void frmMain::ShowTip()
{
    // A window already closed (the program on its way out) shows no tip.
    if (!isVisible())
        return;
    frmTip tip(this);
    tip.exec();
}

frmMain::~frmMain()
{
    if (mdlRaredo::CurrentMainWindowHost() == this)
        mdlRaredo::SetMainWindowHost(nullptr);
    mdlKNVL::FormUnloaded(this);
}

void frmMain::CheckEnables()
{
    const bool open = ProjectState.ProjectNumber >= 0;
    ShowProjectTitle(open ? ProjectState.ProjectTitle : QStringLiteral("(no project selected)"));
    mnuProjectDetails->setEnabled(open);
}

void frmMain::ShowProjectTitle(const QString& title)
{
    for (QLabel* label : lblProjectTitle)
        label->setText(title);
}

// The menu pictures and the test run come with the full main window.
void frmMain::DisplayFrontPageThumb(qint32, bool) { }
void frmMain::StartTestWatch() { }

void frmMain::mnuOpenProject_Click()
{
    ProjectManagerMode = 1;
    cmdProjects_Click();
}

void frmMain::cmdProjects_Click()
{
    const struct {
        const char* window;
        const char* warning;
    } busy[] = {
        {"frmOrganizer", "Please close your Project Builder before entering the project manager."},
        {"mdiFrontPage", "Please close the Presentation Menu Designer before entering the project manager."},
    };
    for (const auto& b : busy) {
        if (!mdlKNVL::IsFormLoaded(QString::fromLatin1(b.window)))
            continue;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(b.window) && w->isVisible()) {
                w->raise();
                w->activateWindow();
            }
        cv::ShowMessage(QString::fromLatin1(b.warning), cv::PromptIcon::Exclamation, App::Title());
        return;
    }
    {
        frmProjects projects(this);
        projects.exec();
    }
    cv::Settings().write(App::Title(), QStringLiteral("Projects Folder"), QStringLiteral("Projects Folder"),
        ProjectState.ProjectsFolder);
    CheckEnables();
    if (ProjectState.ProjectNumber == -1)
        DisplayFrontPageThumb(0, true);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

void frmMain::mnuAbout_Click()
{
    mdlRaredo::SplashAtStartUp = false;
    frmSplash about(this);
    about.exec();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QMainWindow::closeEvent(event);
}

void frmMain::Form_Unload()
{
    // Errors are ignored: the window closes whatever the store says.
    const QString app = App::Title();
    cv::Settings().write(app, app, QStringLiteral("LastOpenProject"), QString::number(ProjectState.ProjectNumber));
    cv::Settings().write(app, app, QStringLiteral("LastVolumeSet"), QString::number(mdlRaredo::CurrentVolume));
}
