/*
 * Fills a list with applications under one or two headings and tells which application is
 * selected. Rows and applications do not line up because of the headings, so each application row
 * carries its own index and a heading carries none. A selection change runs UpdateButtons, which
 * asks SelectedIndex whether OK may be pressed.
 */
#include "OpenWithDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace cv {

namespace {

constexpr int kIndexRole = Qt::UserRole + 1;

QIcon IconOf(const DesktopEntry& app, const QIcon& fallback)
{
    // A leading slash means an icon file; anything else is looked up as a theme icon name.
    if (app.icon.startsWith(QLatin1Char('/')))
        return QIcon(app.icon);
    return QIcon::fromTheme(app.icon, fallback);
}

void AddHeading(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    // Without flags the row can be neither selected nor activated.
    item->setFlags(Qt::NoItemFlags);
}

} // namespace

OpenWithDialog::OpenWithDialog(QWidget* parent)
        : QDialog(parent), lblPrompt(new QLabel(tr("Choose the program you want to use to open this file:"), this)),
          lblFile(new QLabel(this)), lstPrograms(new QListWidget(this)), cmdOK(new QPushButton(tr("OK"), this)),
          cmdCancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(tr("Open With"));
    QFont bold = lblFile->font();
    bold.setBold(true);
    lblFile->setFont(bold);
    // Keeps a file name with angle brackets from being read as markup.
    lblFile->setTextFormat(Qt::PlainText);
    lstPrograms->setIconSize(QSize(24, 24));
    lstPrograms->setMinimumSize(360, 300);
    cmdOK->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(lblFile);
    layout->addWidget(lstPrograms, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstPrograms, &QListWidget::itemSelectionChanged, this, &OpenWithDialog::UpdateButtons);
    connect(lstPrograms, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->data(kIndexRole).isValid())
            accept();
    });
    UpdateButtons();
}

void OpenWithDialog::SetApplications(
    const QString& filePath, const QList<DesktopEntry>& applications, int recommendedCount)
{
    lblFile->setText(QFileInfo(filePath).fileName());
    lstPrograms->clear();
    const QIcon fallback = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < applications.size(); ++i) {
        if (i == 0 && recommendedCount > 0)
            AddHeading(lstPrograms, tr("Recommended Programs"));
        // With three applications and a count of 1 the rows are heading, 0, heading, 1, 2; a count
        // of 0 gives just this heading, a count of 3 just the first.
        if (i == recommendedCount)
            AddHeading(lstPrograms, tr("Other Programs"));
        const DesktopEntry& app = applications.at(i);
        auto* item = new QListWidgetItem(IconOf(app, fallback), app.name.isEmpty() ? app.id : app.name, lstPrograms);
        item->setData(kIndexRole, i);
        if (!app.genericName.isEmpty())
            item->setToolTip(app.genericName);
        // Row 0 is a heading, so the first application is selected by its item.
        if (i == 0)
            lstPrograms->setCurrentItem(item);
    }
    // An empty list of applications leaves nothing selected, so OK is disabled.
    UpdateButtons();
}

int OpenWithDialog::SelectedIndex() const
{
    const QListWidgetItem* item = lstPrograms->currentItem();
    // A heading can become the current row without being selected, so being current is not enough.
    if (!item || !item->isSelected() || !item->data(kIndexRole).isValid())
        return -1;
    return item->data(kIndexRole).toInt();
}

void OpenWithDialog::UpdateButtons()
{
    cmdOK->setEnabled(SelectedIndex() >= 0);
}

} // namespace cv
