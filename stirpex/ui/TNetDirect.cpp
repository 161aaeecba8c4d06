/*
 * Keeps one dialog for its whole life, hands each request to it, shows it modally and passes its
 * chosen addresses on to OnURLSelected.
 */
#include "TNetDirect.h"

#include "ModalRunner.h"
#include "TNetDialog.h"

TNetDirect::TNetDirect() : m_dialog(std::make_unique<TNetDialog>())
{
    connect(m_dialog.get(), &TNetDialog::UrlSelected, this, [this](const QString& address) {
        if (OnURLSelected)
            OnURLSelected(this, address);
    });
}

// Defined here because unique_ptr needs the complete TNetDialog type to delete it.
TNetDirect::~TNetDirect() = default;

QString TNetDirect::Title() const
{
    return m_dialog->windowTitle();
}

void TNetDirect::SetTitle(const QString& title)
{
    m_dialog->setWindowTitle(title);
}

void TNetDirect::Show(const QString& key, const QString& currentVersion, const QString& product)
{
    m_dialog->SetRequest(key, currentVersion, product, m_url);
    // Set before showing, since Qt hides a visible window when its flags change.
    m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    sx::ExecModal(*m_dialog);
}
