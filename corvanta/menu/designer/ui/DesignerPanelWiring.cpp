/*
 * Fills in the two-way connection between the property panel and the designer's commands. Going
 * one way, the hooks let a command read the panel's values and write them back through the
 * controller, redrawing the view where values changed. Going the other way, the view reports a
 * control by its object name and the matching command runs. The callbacks hold references to the
 * window, the view, its controller and the commands, so all of these must be alive whenever one is
 * called.
 */
#include "DesignerPanelWiring.h"

#include "DesignerPanelCommands.h"
#include "PropertyPanelView.h"
#include "frmSelectDVDMovie.h"
#include "mdiFrontPage.h"

#include <QMenu>
#include <QPushButton>

namespace cv::menu {

namespace {

// The "Align all buttons with this one" commands as a pop-up below the
// panel's button.
void PopUpAlignMenu(mdiFrontPage& window, QWidget* below)
{
    // The menu is built anew for each pop-up and deletes itself on closing. It lives on the heap
    // because popup() returns while the menu is still open.
    auto* menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("mnuAlignButtons"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const char* const captions[] = {"Align &Left Edges", "Align &Top Edges", "Align &Center"};
    // The position of a caption is the index handed to mnuAlign_Click: 0 left edges, 1 top edges,
    // 2 center. Reordering the captions would change what they do.
    for (int i = 0; i < 3; ++i)
        QObject::connect(menu->addAction(QString::fromLatin1(captions[i])), &QAction::triggered, &window,
            [&window, i] { window.editor.mnuAlign_Click(i); });
    QObject::connect(menu->addAction(QStringLiteral("&Horizontal Spacing Equal")), &QAction::triggered, &window,
        [&window] { window.editor.mnuSpacingEqual_Click(0); });
    QObject::connect(menu->addAction(QStringLiteral("Vertical Spacing &Equal")), &QAction::triggered, &window,
        [&window] { window.editor.mnuSpacingEqual_Click(1); });
    menu->popup(below->mapToGlobal(QPoint(0, below->height() + 1)));
}

} // namespace

void ConnectPanelCommands(mdiFrontPage& window, PropertyPanelView& view, DesignerPanelCommands& commands)
{
    PanelController& c = view.Controller();
    DesignerPanelCommands::PanelHooks& h = commands.hooks;
    h.checkSettingsEnables = [&c] { c.CheckSettingsEnables(); };
    h.saveSettingsPanel = [&c] { c.SaveSettingsPanel(); };
    // Loading changes only the controller's values, so the widgets are refreshed after it.
    h.loadSettingsPanel = [&c, &view] {
        c.LoadSettingsPanel();
        view.Refresh();
    };
    // The font's text is rendered at once, not after the typing pause.
    h.textChanged = [&c] {
        c.TextChanged();
        c.tmrTextUpdate_Timer();
    };
    h.fontLabel = [&c] { return c.values.lblFont; };
    h.setFontLabel = [&c, &view](const QString& name) {
        c.values.lblFont = name;
        view.Refresh();
    };
    // The controller keeps check boxes as numbers, with 1 for checked.
    h.edgeBoxChecked = [&c] { return c.values.chkEdge == 1; };
    h.setButtonStyleOption = [&c, &view](int style) {
        // The value is stored before the enables are worked out, and the view is drawn last from
        // both.
        c.values.optButtonStyle = style;
        c.CheckSettingsEnables();
        view.Refresh();
    };
    h.popUpChangePictureMenu = [&window, &view] {
        // The editor is told what the next picture command is for before the menu opens, so that a
        // choice in it changes the selected picture.
        window.editor.ArmPictureCommands(CanvasEditor::PictureCommand::ChangePicture);
        QWidget* below = view.cmdChangePicture;
        window.mnuChangePicture->popup(below->mapToGlobal(QPoint(0, below->height() + 1)));
    };
    h.chooseDvdMovie = [&window](const QString& preset) -> std::optional<PanelCommandsHost::DvdMovie> {
        QString key, title;
        // Key and title are filled by the chooser and count only when it returns true.
        if (!::ChooseDvdMovie(&window, preset, key, title))
            return std::nullopt;
        return PanelCommandsHost::DvdMovie {key, title};
    };

    // Rows dropped on the function panel: the organizer's "Set as Front Page
    // Button Function" on its current row.
    view.functionPanelRowsDropped = [&window] { window.GiveButtonOrganizerItem(); };
    PanelCommands& run = commands.commands;
    // Names that match no branch only cause a refresh. For the style options the number follows
    // the 14 letters of "optButtonStyle", so "optButtonStyle2" runs style 2. The object names
    // given in PropertyPanelView must therefore match the names tested here.
    view.command = [&window, &view, &c, &run](const QString& control) {
        // While the controller is loading values into the panel, a control's notice is not a
        // user's command.
        if (c.LoadingSettingsPanel)
            return;
        if (control == QLatin1String("cmdFont"))
            run.cmdFont_Click();
        else if (control == QLatin1String("cmdChooseBackgroundImage"))
            run.cmdChooseBackgroundImage();
        else if (control == QLatin1String("cmdChooseEdge"))
            run.cmdChooseEdge_Click();
        else if (control == QLatin1String("chkEdge"))
            run.chkEdge_Click();
        else if (control == QLatin1String("chkProportion"))
            run.chkProportion_Click(c.values.chkProportion == 1);
        else if (control == QLatin1String("cmdNaturalSize"))
            run.cmdNaturalSize_Click(c.values.chkProportion == 1);
        else if (control == QLatin1String("cmdChangePicture"))
            run.cmdChangePicture_Click();
        else if (control == QLatin1String("cmdChooseShape"))
            run.cmdChooseShape();
        else if (control.startsWith(QLatin1String("optButtonStyle")))
            run.optButtonStyle_Click(control.mid(14).toInt());
        else if (control == QLatin1String("cmdAllButtons"))
            window.editor.mnuAllButtons_Click();
        else if (control == QLatin1String("cmdAlignButtons"))
            PopUpAlignMenu(window, view.cmdAlignButtons);
        else if (control == QLatin1String("cmdButtonFunction"))
            window.cmdButtonFunction_Click();
        // Commands can change the controller's values, so the widgets are drawn again afterwards.
        // For the align menu this happens while the menu is still open, before an alignment is
        // chosen.
        view.Refresh();
    };
}

} // namespace cv::menu
