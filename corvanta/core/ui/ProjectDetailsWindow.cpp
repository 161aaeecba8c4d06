/*
 * Runs the project-details dialog for the project procedures: the request fills the boxes, exec()
 * blocks until the user is done, and the boxes are read back into the answer. One window is
 * reused, so Show resets what an earlier showing left behind.
 */
#include "ProjectDetailsWindow.h"

#include "frmProjectDetails.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

ProjectDetailsWindow::ProjectDetailsWindow(QWidget* owner)
        : m_owner(owner), m_previous(mdlRaredo::CurrentProjectDetailsDialog())
{
    mdlRaredo::SetProjectDetailsDialog(this);
}

ProjectDetailsWindow::~ProjectDetailsWindow()
{
    mdlRaredo::SetProjectDetailsDialog(m_previous);
}

frmProjectDetails& ProjectDetailsWindow::Window()
{
    if (!m_window)
        m_window = std::make_unique<frmProjectDetails>(m_owner);
    return *m_window;
}

mdlRaredo::ProjectDetailsAnswer ProjectDetailsWindow::Show(const mdlRaredo::ProjectDetailsRequest& request)
{
    frmProjectDetails& w = Window();
    if (request.layOut)
        w.LayOut(request.showImportNote);
    else
        w.lblFTM->setVisible(request.showImportNote);
    // A cancel from the previous showing would otherwise still be set.
    w.cancelPressed = false;
    w.setWindowTitle(request.caption);
    w.txtTitle->setText(request.title);
    // The notes keep their line breaks as CR LF, as the record stores them.
    QString notes = request.notes;
    notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    w.txtDescription->setPlainText(notes);
    w.txtAuthor->setText(request.author);
    // setText signals only a changed text, so the state of the OK button is brought up to date by
    // hand.
    w.txtTitle_Change();
    w.txtTitle->setFocus();
    w.exec();
    mdlRaredo::ProjectDetailsAnswer answer;
    // The boxes are read after a cancel too, so the caller must look at cancelPressed before using
    // them.
    answer.cancelPressed = w.cancelPressed;
    answer.title = w.txtTitle->text();
    answer.author = w.txtAuthor->text();
    answer.notes = w.txtDescription->toPlainText();
    // The box works with bare LF, so a note of two lines goes in with one LF and comes out with
    // one CR LF.
    answer.notes.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return answer;
}
