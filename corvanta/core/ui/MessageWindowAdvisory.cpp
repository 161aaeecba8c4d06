/*
 * Shows advisory texts and questions in a modal message window and maps the screen's pointer onto
 * Qt's stack of override cursors. The object is installed for its lifetime, so several of them
 * must be destroyed in the reverse order of their making, or a dead one could be put back.
 * m_pushed counts the cursors pushed here, and each push needs one restore.
 */
#include "MessageWindowAdvisory.h"

#include "frmMessage.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QPushButton>

MessageWindowAdvisory::MessageWindowAdvisory() : m_previous(&mdlRaredo::CurrentAdvisoryWindow())
{
    mdlRaredo::SetAdvisoryWindow(this);
}

MessageWindowAdvisory::~MessageWindowAdvisory()
{
    // Cursors left on the stack would outlast this object, so they come off first.
    while (m_pushed > 0) {
        QApplication::restoreOverrideCursor();
        --m_pushed;
    }
    mdlRaredo::SetAdvisoryWindow(m_previous);
}

mdlRaredo::AdvisoryAnswer MessageWindowAdvisory::Show(const mdlRaredo::AdvisoryRequest& request)
{
    frmMessage window(QApplication::activeWindow());
    window.chkDontShowAgain->setChecked(false);
    window.chkDontShowAgain->setVisible(request.boxShown);
    window.lblMessage->setText(request.text);
    const bool question = request.kind == mdlRaredo::AdvisoryKind::Question;
    window.cmdYes->setVisible(question);
    window.cmdNo->setVisible(question);
    window.cmdOK->setVisible(!question);
    (question ? window.cmdYes : window.cmdOK)->setDefault(true);
    window.exec();
    // The window is local, so the answer and the check box are read before it goes.
    return {window.OptionSelected == frmMessage::AnswerNo, window.chkDontShowAgain->isChecked()};
}

int MessageWindowAdvisory::Pointer()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? int(cursor->shape()) : mdlRaredo::kNormalPointer;
}

void MessageWindowAdvisory::SetPointer(int pointer)
{
    // Asking twice for the same shape pushes nothing the second time, so one return to normal is
    // enough.
    if (pointer == Pointer())
        return;
    if (pointer == mdlRaredo::kNormalPointer) {
        // Only what this object put there is taken off again.
        if (m_pushed > 0) {
            QApplication::restoreOverrideCursor();
            --m_pushed;
        }
        return;
    }
    // A caller's pointer (the hourglass) is changed in place and later put
    // back in place, so that the caller's own restore still matches.
    if (QApplication::overrideCursor()) {
        QApplication::changeOverrideCursor(QCursor(Qt::CursorShape(pointer)));
        return;
    }
    QApplication::setOverrideCursor(QCursor(Qt::CursorShape(pointer)));
    ++m_pushed;
}
