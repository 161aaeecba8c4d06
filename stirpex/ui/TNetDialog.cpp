/*
 * Builds a window whose tree is filled again from the update file each time the window is shown or
 * the refresh button is clicked. SetRequest has to come before the first showing, because Refresh
 * works from the address, key, version and product stored there. Refresh collects the openable
 * addresses in m_addresses and leaves the index of each on its tree item; NodeClicked follows that
 * index back to the address, announces it and opens it.
 */
#include "TNetDialog.h"

#include "LinkOpener.h"
#include "ScreenHelpers.h"
#include "UpdateCheck.h"
#include "ViewerPictures.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role for an index into m_addresses. Headings and links that can't be opened never get
// it, so a missing value marks an item with nothing to open.
constexpr int kAddressRole = Qt::UserRole + 1;
}

TNetDialog::TNetDialog() : QDialog(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setMinimumSize(470, 310);
    resize(470, 310);
    btnRefresh = new QToolButton;
    btnRefresh->setText(QStringLiteral("Refresh Info"));
    btnRefresh->setIcon(sx::RefreshGlyph());
    btnRefresh->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnRefresh->setAutoRaise(true);
    labLastestVersion = new QLabel;
    QPalette red = labLastestVersion->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    labLastestVersion->setPalette(red);
    QFont bold = labLastestVersion->font();
    bold.setBold(true);
    labLastestVersion->setFont(bold);
    labLastestVersion->setAlignment(Qt::AlignCenter);
    // Stays hidden until Refresh has a version message to put in it.
    labLastestVersion->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(btnRefresh);
    top->addWidget(labLastestVersion, 1);

    tvDirect = new QTreeWidget;
    tvDirect->setHeaderHidden(true);
    tvDirect->setIndentation(24);
    tvDirect->setMouseTracking(true);
    tvDirect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StatusBar = new QStatusBar;
    StatusBar->setSizeGripEnabled(false);

    // The widgets above were made without a parent; adding them and the top row to this layout
    // makes the dialog their owner.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(top);
    layout->addWidget(tvDirect, 1);
    layout->addWidget(StatusBar);

    connect(btnRefresh, &QToolButton::clicked, this, &TNetDialog::Refresh);
    connect(tvDirect, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { NodeClicked(item); });
}

void TNetDialog::SetRequest(
    const QString& key, const QString& currentVersion, const QString& product, const QString& url)
{
    // Only stores the values; a window already showing keeps its old contents until the next
    // Refresh.
    m_key = key;
    m_currentVersion = currentVersion;
    m_product = product;
    m_url = url;
}

void TNetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetStatus(QString());
    Refresh();
}

QString TNetDialog::StatusText() const
{
    return StatusBar->currentMessage();
}

void TNetDialog::SetStatus(const QString& text)
{
    if (text.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(text);
    // Refresh reports progress through here while it is still running, before the event loop can
    // paint, so the new text has to be drawn at once.
    StatusBar->repaint();
}

void TNetDialog::Refresh()
{
    // Both are emptied together: indexes start again at 0, and an item left from an earlier run
    // would lead to the wrong address.
    m_addresses.clear();
    tvDirect->clear();
    sx::BusyCursor(true);
    const sx::UpdateRefresh r
        = sx::RefreshUpdateFile(m_url, sx::UpdateCacheFolder(), {}, [this](const QString& s) { SetStatus(s); });
    sx::BusyCursor(false);
    SetStatus(r.status);
    // Hidden before the early return, so that a message from an earlier refresh doesn't outlive a
    // failed one.
    labLastestVersion->hide();
    if (!r.hasFile)
        return;
    const QString message = r.file.VersionMessage(m_key, m_currentVersion, m_product);
    if (!message.isEmpty()) {
        labLastestVersion->setText(message);
        labLastestVersion->show();
    }
    QTreeWidgetItem* first = nullptr;
    for (const sx::UpdateHeading& heading : r.file.Headings()) {
        auto* node = new QTreeWidgetItem(tvDirect, QStringList {heading.text});
        node->setIcon(0, sx::UpdateTreeIcon(sx::UpdateLink::HeadingPicture));
        if (!first)
            first = node;
        for (const sx::UpdateLink& link : heading.links) {
            auto* child = new QTreeWidgetItem(node, QStringList {link.caption});
            child->setIcon(0, sx::UpdateTreeIcon(link.picture));
            if (link.openable) {
                // The size before the append is the index the address is about to get, so this
                // must come before it. The first openable link gets 0 and the next one 1, even
                // with an unopenable link between them.
                child->setData(0, kAddressRole, static_cast<int>(m_addresses.size()));
                child->setToolTip(0, link.address);
                m_addresses << link.address;
            } else {
                // Not a web address: shown, never opened.
                child->setText(0, link.caption + QStringLiteral(" (") + link.address + QLatin1Char(')'));
                child->setForeground(0, QColor(128, 128, 128));
            }
        }
    }
    if (first)
        first->setExpanded(true);
}

void TNetDialog::NodeClicked(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QVariant index = item->data(0, kAddressRole);
    // Clicking a heading or a greyed link gives an invalid value here and only clears the
    // selection.
    if (index.isValid()) {
        const int i = index.toInt();
        const QString address = i >= 0 && i < m_addresses.size() ? m_addresses[i] : QString();
        if (!address.isEmpty()) {
            Q_EMIT UrlSelected(address);
            sx::OpenWebLink(address);
        }
    }
    tvDirect->clearSelection();
}
