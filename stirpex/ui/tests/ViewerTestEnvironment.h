#pragma once

#include "IniFile.h"
#include "FakeLinkOpener.h"
#include "ModalRunner.h"
#include "PendingMessages.h"
#include "FakeViewerPrompt.h"
#include "WOptions.h"
#include "WaitDialog.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QWidget>

#include <functional>

// A fresh start of the viewer for each test: an empty ini file, scripted
// message boxes, dialogs answered by the test (closed at once unless a
// handler is given) and links recorded instead of opened.
class ViewerTestEnvironment {
public:
    ViewerTestEnvironment()
    {
        WOptions::Forget();
        sx::FreeIniFile();
        QFile::remove(sx::IniFilePath());
        QFile::remove(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list"));
        sx::UseQtForPendingMessages();
        sx::SetCancelRequested(false);
        m_previousModal = sx::SetModalHook([this](QDialog& dialog) {
            dialogs << dialog.windowTitle();
            if (OnDialog)
                return OnDialog(dialog);
            return static_cast<int>(QDialog::Rejected);
        });
    }
    ~ViewerTestEnvironment()
    {
        sx::SetModalHook(std::move(m_previousModal));
        while (sx::WaitDialogDepth() > 0)
            sx::HideWaitDialog();
        sx::SetPendingMessagesHook({});
        WOptions::Forget();
        sx::FreeIniFile();
    }
    ViewerTestEnvironment(const ViewerTestEnvironment&) = delete;
    ViewerTestEnvironment& operator=(const ViewerTestEnvironment&) = delete;

    // Texts of the message boxes that contain the part.
    QStringList PromptsWith(const QString& part) const { return prompt.Texts().filter(part); }

    sx::FakePrompt prompt;
    sx::FakeLinkOpener links;
    QStringList dialogs; // window titles of the modal dialogs, in order
    std::function<int(QDialog&)> OnDialog;

private:
    sx::ModalHook m_previousModal;
};

// A GEDCOM file with the given number of people, each named and born.
inline QString PeopleFile(int count, const QString& name = QStringLiteral("people.ged"))
{
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n";
    for (int i = 1; i <= count; ++i) {
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Given" + QByteArray::number(i) + " /Surname"
            + QByteArray::number(i % 7) + "/\n1 BIRT\n2 DATE " + QByteArray::number(1800 + i % 150) + "\n";
    }
    text += "0 TRLR\n";
    const QString path = cv::testing::MakeTempDir() + QLatin1Char('/') + name;
    cv::testing::WriteBytes(path, text);
    return path;
}

// Saves a picture of the widget for a person to look at.
inline void SaveShot(QWidget& widget, const QString& name)
{
    // Layouts settle on posted events.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    widget.grab().save(QStringLiteral("/tmp/") + name);
}
