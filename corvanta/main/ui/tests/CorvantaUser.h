#pragma once

// What a user does first in the built Corvanta on a fresh account, shared by
// the tests that drive it on a display of its own. Each step checks what it
// waits for; call it with ASSERT_NO_FATAL_FAILURE.

#include "ProgramOnDisplay.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace cv::testing {

inline const QString kCorvanta = QStringLiteral(CV_BIN_DIR "/Corvanta");

// Corvanta started with args, with no update check on this run (it would ask
// the network).
inline bool StartCorvanta(ProgramOnDisplay& corvanta, const QStringList& args = {})
{
    corvanta.WriteIni(
        QStringLiteral(".config/Corvanta/Corvanta.ini"), QStringLiteral("Corvanta/Auto Update How Often"), 0);
    return corvanta.Start(kCorvanta, args);
}

class CorvantaUser {
public:
    // settle: waits until the program waits for the user; each window is
    // answered only then.
    CorvantaUser(const Desktop& desk, QString home, std::function<void()> settle)
            : m_desk(desk), m_home(std::move(home)), m_settle(std::move(settle))
    {
    }

    // The tip of the day answered with Enter: main is the main window (900
    // wide), menuBar the height of its menu bar.
    void AnswerTheTip(QString& main, int& menuBar) const
    {
        // The first window of a fresh start: a sanitized build on a busy
        // machine may take long to get there.
        const QString tip = m_desk.WaitForWindow(QStringLiteral("Tip of the Day"));
        if (tip.isEmpty())
            m_desk.Grab(QStringLiteral("root"), QStringLiteral("no_tip"));
        ASSERT_FALSE(tip.isEmpty()) << "no tip of the day within 4 minutes (the screen: no_tip.png)";
        m_settle();
        m_desk.Keys(tip, {QStringLiteral("Return")});
        ASSERT_TRUE(m_desk.Gone(QStringLiteral("Tip of the Day")));
        main = m_desk.WaitForWindow(QStringLiteral("Corvanta"));
        ASSERT_FALSE(main.isEmpty());
        m_settle();
        const QSize mainSize = m_desk.Size(main);
        ASSERT_EQ(mainSize.width(), 900);
        menuBar = mainSize.height() - 560;
    }

    // File > New Project (Ctrl+N): the title typed (the dialog pictured as
    // picture), then OK; the account's first project is made.
    void NewProject(const QString& main, const QString& title, const QString& picture) const
    {
        m_desk.Keys(main, {QStringLiteral("ctrl+n")});
        const QString details = m_desk.WaitForWindow(QStringLiteral("New Project"));
        ASSERT_FALSE(details.isEmpty()) << "no project details dialog";
        m_settle();
        m_desk.Focus(details);
        m_desk.Type(title);
        m_desk.Grab(details, picture);
        m_desk.Click(details, 295, 304);
        ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(FirstProject() + QStringLiteral("project.knvl")); }))
            << "no project made";
        ASSERT_TRUE(m_desk.Gone(QStringLiteral("New Project")));
        m_settle();
    }

    // The folder of the account's first project.
    QString FirstProject() const { return m_home + QStringLiteral("/.local/share/Corvanta/Projects/KVP00001/"); }

    // The pictures DesignBlankMenu keeps; an empty name keeps none. screen
    // is the whole screen while Getting Started asks.
    struct BlankMenuPictures {
        QString start, size, designer, screen;
    };

    // Design Menu on a blank page (the jump-start templates are offered
    // first; the blank page is the second choice) of the presentation size:
    // the designer window.
    void DesignBlankMenu(const QString& main, int menuBar, const BlankMenuPictures& pictures, QString& designer) const
    {
        m_desk.Click(main, 150, menuBar + 266);
        const QString start = m_desk.WaitForWindow(QStringLiteral("Getting Started"));
        ASSERT_FALSE(start.isEmpty()) << "no getting-started dialog";
        m_settle();
        if (!pictures.screen.isEmpty())
            m_desk.Grab(QStringLiteral("root"), pictures.screen);
        // The question stands alone: the loading wait window (titled as the
        // main window) has stepped aside.
        EXPECT_EQ(m_desk.Windows(QStringLiteral("Corvanta")), QStringList {main})
            << "a wait window beside Getting Started (" << pictures.screen.toStdString() << ".png)";
        m_desk.Click(start, 52, 105);
        m_settle();
        if (!pictures.start.isEmpty())
            m_desk.Grab(start, pictures.start);
        m_desk.Keys(start, {QStringLiteral("alt+o")});
        const QString size = m_desk.WaitForWindow(QStringLiteral("Image Size"));
        ASSERT_FALSE(size.isEmpty()) << "no image size dialog";
        m_settle();
        if (!pictures.size.isEmpty())
            m_desk.Grab(size, pictures.size);
        m_desk.Keys(size, {QStringLiteral("alt+o")});
        designer = m_desk.WaitForWindow(QStringLiteral("Presentation Menu"));
        ASSERT_FALSE(designer.isEmpty()) << "the designer did not open";
        m_settle();
        if (!pictures.designer.isEmpty())
            m_desk.Grab(designer, pictures.designer);
    }

private:
    const Desktop& m_desk;
    QString m_home;
    std::function<void()> m_settle;
};

} // namespace cv::testing
