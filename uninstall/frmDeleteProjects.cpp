/*
 * Builds and runs the window that asks whether found projects may be deleted. The static Ask
 * creates the form, puts the folder path into it and blocks in exec() until the window closes. The
 * answer travels back through the global Module1::ConfirmFlag rather than through a return value,
 * since Ask drops the result of exec(). Only the two button handlers write that flag: Escape or
 * the close box runs neither and leaves it as it was, so it has to be false before Ask is called.
 */
#include "frmDeleteProjects.h"

#include "Module1.h"
#include "Prompt.h"
#include "Twips.h"
#include "mdlGeneralTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A path may hold characters such as < or &; plain text shows them as they are instead of
    // letting Qt take them for markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
    // "Delete Projects". With this off, neither button becomes the dialog's default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmDeleteProjects::frmDeleteProjects(QWidget* parent)
        : QDialog(parent,
            Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDeleteProjects"));
    setWindowTitle(QStringLiteral("Delete Projects?"));

    Label1 = NewLabel(QStringLiteral("Label1"),
        QStringLiteral("At least one project was found under the Corvanta installation folder.  Would you like to "
                       "permanently delete them at this time?"),
        this);
    lblPath = NewLabel(QStringLiteral("lblPath"), QString(), this);
    QFont bold = lblPath->font();
    bold.setBold(true);
    lblPath->setFont(bold);
    Label2 = NewLabel(QStringLiteral("Label2"),
        QStringLiteral("Make sure you have burned them to disc and have verified that they are in working order if "
                       "you value the information in your projects."),
        this);
    cmdDelete = NewButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete Projects"), this);
    cmdDoNotDelete = NewButton(QStringLiteral("cmdDoNotDelete"), QStringLiteral("Do NOT Delete Projects"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(cmdDoNotDelete);
    auto* column = new QVBoxLayout(this);
    // A twip is 1/1440 inch, so at 96 dpi 120 twips are 8 pixels.
    const int margin = cv::TwipsToPixels(120);
    column->setContentsMargins(margin, margin, margin, margin);
    column->addWidget(Label1);
    column->addWidget(lblPath);
    column->addWidget(Label2);
    column->addStretch(1);
    column->addLayout(buttons);

    connect(cmdDelete, &QPushButton::clicked, this, &frmDeleteProjects::DeleteClicked);
    connect(cmdDoNotDelete, &QPushButton::clicked, this, &frmDeleteProjects::DoNotDeleteClicked);

    // About 5775 x 3195 twips with its frame; the height follows the texts.
    const int width = cv::TwipsToPixels(5655);
    setFixedWidth(width);
    // Wrapped labels get taller as the window gets narrower, so the width is settled first and the
    // height computed from it. The floor of 2700 twips is 180 pixels at 96 dpi. lblPath is still
    // empty here, which is why Ask measures again.
    setFixedHeight(std::max(column->heightForWidth(width), cv::TwipsToPixels(2700)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmDeleteProjects::~frmDeleteProjects() = default;

void frmDeleteProjects::DeleteClicked()
{
    const cv::PromptAnswer answer = cv::Ask(
        QStringLiteral("You have selected to permanently delete your projects from your installation folder.  Are you "
                       "sure?"),
        cv::PromptButtons::YesNo, cv::PromptIcon::Question, QStringLiteral("Are you sure?"), 1);
    // Only a plain Yes deletes; No, or a box closed without an answer, leaves
    // the window up for another choice.
    if (answer != cv::PromptAnswer::Yes)
        return;
    // Set before accept() ends the modal loop, so the flag is ready when Ask returns.
    Module1::ConfirmFlag = true;
    accept();
}

void frmDeleteProjects::DoNotDeleteClicked()
{
    Module1::ConfirmFlag = false;
    reject();
}

void frmDeleteProjects::Ask(const QString& projectsFolder)
{
    frmDeleteProjects form;
    form.lblPath->setText(QDir::toNativeSeparators(projectsFolder));
    // The path may need several lines at this width. The height from the constructor serves as the
    // floor, so the window can grow here but not shrink.
    form.setFixedHeight(std::max(form.layout()->heightForWidth(form.width()), form.height()));
    form.exec();
}
