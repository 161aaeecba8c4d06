/*
 * Checks how mdlToolbar changes the look of toolbar buttons, first with fakes and then with real
 * picture buttons. FakeHost logs the picture keys it is asked to show, so a table of Scenario rows
 * can state the exact pictures for a series of steps. The state that links the steps is the host's
 * tbHighlightedButton, together with the tag and enabled flag of the buttons. ToolbarWindow
 * repeats a few steps with a loaded picture list.
 */
#include "ControlTag.h"
#include "ImageList.h"
#include "RaisedError.h"
#include "ToolbarPictureButton.h"
#include "mdlToolbar.h"

#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

struct FakeButton final : cv::ToolbarButton {
    FakeButton(QString n, QString t = {}) : name(std::move(n)), tag(std::move(t)) { }
    QString ToolbarName() const override { return name; }
    QString ToolbarTag() const override { return tag; }
    bool ToolbarEnabled() const override { return enabled; }
    void SetToolbarEnabled(bool e) override { enabled = e; }
    QString name, tag, shown;
    bool enabled = true;
};

// Records every picture shown; knows the full picture set of its buttons.
struct FakeHost final : cv::ToolbarHost {
    void ShowToolbarPicture(cv::ToolbarButton& button, const QString& key, bool large) override
    {
        // Thrown before shown and log are touched, so a failed request leaves no trace in either.
        // The real list raises the same error type for an unknown key.
        if (!known.contains(key))
            throw cv::RaisedError(35601, QStringLiteral("ImageList"), QStringLiteral("Element not found"));
        // The cast holds because the tests hand this host FakeButton objects and no other kind.
        auto& b = static_cast<FakeButton&>(button);
        b.shown = key;
        log.append(key + (large ? QStringLiteral(" (large)") : QString()));
    }
    // A toggle gets seven keys and a plain button four. There is no _Disabled_On look, so asking
    // for one throws, as does asking for an _On look of a plain button.
    void AddPictures(const QString& stem, bool toggle)
    {
        for (const char* look : {"_Normal", "_Hi", "_Down", "_Disabled"})
            known.insert(stem + QLatin1String(look));
        if (toggle)
            for (const char* look : {"_Normal_On", "_Hi_On", "_Down_On"})
                known.insert(stem + QLatin1String(look));
    }
    QSet<QString> known;
    QStringList log;
};

// One step of a scenario: an operation on a button (by letter) and its
// argument (force or enabled), or a tag change.
struct Step {
    char op; // H highlight, P press, R release, U unhighlight, S reset, E enable, D disable, T set tag
    char button;
    // Read by H alone, as the tag below is read by T alone.
    bool force = false;
    const char* tag = "";
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    QStringList pictures; // every picture shown, in order
    char highlighted; // the window's highlighted button afterwards, or 0
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os)
{
    *os << s.name;
}

class ToolbarScenario : public ::testing::TestWithParam<Scenario> { };

TEST_P(ToolbarScenario, ShowsThePicturesOfTheTable)
{
    FakeHost host;
    // Map elements keep their address, which matters because the host stores a pointer to the
    // highlighted button and the test compares it at the end.
    std::map<char, FakeButton> buttons;
    buttons.emplace('a', FakeButton(QStringLiteral("pctHelp")));
    buttons.emplace('b', FakeButton(QStringLiteral("pctImport")));
    buttons.emplace('c', FakeButton(QStringLiteral("pctFind")));
    buttons.emplace('g', FakeButton(QStringLiteral("pctGrid"))); // a toggle
    buttons.emplace('l', FakeButton(QStringLiteral("pctShapes"), QStringLiteral("Large"))); // a large button
    for (auto& [k, b] : buttons)
        host.AddPictures(b.name, k == 'g');
    for (const Step& s : GetParam().steps) {
        // U works on the host and names no button, so its 0 is mapped to a, which gives at() an
        // existing key.
        FakeButton& b = buttons.at(s.button ? s.button : 'a');
        switch (s.op) {
        case 'H':
            mdlToolbar::HighlightToolbarButton(host, b, s.force);
            break;
        case 'P':
            mdlToolbar::PressToolbarButton(host, b);
            break;
        case 'R':
            mdlToolbar::ReleaseToolbarButton(host, b);
            break;
        case 'U':
            mdlToolbar::UnhighlightToolbarButton(host);
            break;
        case 'S':
            mdlToolbar::ResetToolbarButton(host, b);
            break;
        case 'E':
            mdlToolbar::EnableToolbarButton(host, b, true);
            break;
        case 'D':
            mdlToolbar::EnableToolbarButton(host, b, false);
            break;
        case 'T':
            b.tag = QString::fromLatin1(s.tag);
            break;
        }
    }
    // The whole log is compared, so a needless repaint or a wrong order fails as surely as a wrong
    // picture.
    EXPECT_EQ(host.log, GetParam().pictures);
    const char h = GetParam().highlighted;
    EXPECT_EQ(host.tbHighlightedButton, h ? static_cast<cv::ToolbarButton*>(&buttons.at(h)) : nullptr);
}

// In the forced row g shows pctGrid_Hi, then its tag turns to _On, which draws nothing by itself,
// and the forced highlight first shows pctGrid_Normal_On and then pctGrid_Hi_On. Without force a
// repeat loads nothing, as the row before it shows. In the row that disables b while a is
// highlighted, the host drops the highlight without repainting a, so highlighting c adds
// pctFind_Hi and no pctHelp_Normal.
INSTANTIATE_TEST_SUITE_P(Transitions, ToolbarScenario,
    ::testing::Values(Scenario {"AcrossThreeButtons", {{'H', 'a'}, {'H', 'b'}, {'H', 'c'}},
                          {"pctHelp_Hi", "pctHelp_Normal", "pctImport_Hi", "pctImport_Normal", "pctFind_Hi"}, 'c'},
        Scenario {"RepeatedHighlightLoadsNothing", {{'H', 'a'}, {'H', 'a'}, {'H', 'a'}}, {"pctHelp_Hi"}, 'a'},
        Scenario {"ForcedHighlightPicksUpTheOnState", {{'H', 'g'}, {'T', 'g', false, "_On"}, {'H', 'g', true}},
            {"pctGrid_Hi", "pctGrid_Normal_On", "pctGrid_Hi_On"}, 'g'},
        Scenario {"DisabledToggleShowsDisabledThenNormal", {{'T', 'g', false, "_On"}, {'D', 'g'}, {'E', 'g'}},
            {"pctGrid_Disabled", "pctGrid_Normal"}, 0},
        Scenario {"EnablingAnotherForgetsTheHighlightWithoutRepainting", {{'H', 'a'}, {'D', 'b'}, {'H', 'c'}},
            {"pctHelp_Hi", "pctImport_Disabled", "pctFind_Hi"}, 'c'},
        Scenario {"EnablingToTheSameStateDoesNothing", {{'H', 'a'}, {'E', 'b'}}, {"pctHelp_Hi"}, 'a'},
        Scenario {"PressThenHighlightKeepsThePressedPicture", {{'H', 'a'}, {'P', 'a'}, {'H', 'a'}},
            {"pctHelp_Hi", "pctHelp_Down"}, 'a'},
        Scenario {"PressAnotherRestoresTheFirst", {{'H', 'a'}, {'P', 'b'}, {'R', 'b'}, {'U', 0}},
            {"pctHelp_Hi", "pctHelp_Normal", "pctImport_Down", "pctImport_Hi", "pctImport_Normal"}, 0},
        Scenario {"ReleaseWithNothingHighlightedJustHighlights", {{'R', 'g'}}, {"pctGrid_Hi"}, 'g'},
        Scenario {"ReleaseOfAToggleThatIsOn", {{'T', 'g', false, "_On"}, {'R', 'g'}}, {"pctGrid_Hi_On"}, 'g'},
        Scenario {"LargeButtonHasNoOnVariant", {{'H', 'l'}, {'P', 'l'}, {'R', 'l'}, {'U', 0}, {'D', 'l'}},
            {"pctShapes_Hi (large)", "pctShapes_Down (large)", "pctShapes_Hi (large)", "pctShapes_Normal (large)",
                "pctShapes_Disabled (large)"},
            0},
        Scenario {"ResetShowsNormalAndLeavesNoneHighlighted", {{'H', 'a'}, {'T', 'g', false, "_On"}, {'S', 'g'}},
            {"pctHelp_Hi", "pctGrid_Normal_On"}, 0},
        Scenario {"UnhighlightWithNoneDoesNothing", {{'U', 0}}, {}, 0}));

TEST(Toolbar, MissingPicturesGoToTheCallerExceptWhenPressing)
{
    FakeHost host;
    FakeButton odd(QStringLiteral("pctOdd"));
    EXPECT_THROW(mdlToolbar::HighlightToolbarButton(host, odd, false), cv::RaisedError);
    // Cleared so that the pointer checked below can come from the press alone, which swallows the
    // missing picture error but still records the button.
    host.tbHighlightedButton = nullptr;
    EXPECT_NO_THROW(mdlToolbar::PressToolbarButton(host, odd));
    EXPECT_EQ(host.tbHighlightedButton, &odd);
    EXPECT_TRUE(odd.shown.isEmpty());
}

// The real thing: picture buttons of a window with the organizer's pictures.
class ToolbarWindow final : public QWidget, public cv::PictureToolbarHost {
public:
    ToolbarWindow()
    {
        // Button names are the stems of the picture keys, so they must match what is loaded here:
        // pctHelp leads to pctHelp_Hi.
        imgListToolbar().LoadFolder(QStringLiteral(":/pictures/toolbar/frmOrganizer/imgListToolbar"));
        pctHelp = new cv::ToolbarPictureButton(QStringLiteral("pctHelp"), this);
        pctFind = new cv::ToolbarPictureButton(QStringLiteral("pctFind"), this);
    }
    cv::ToolbarPictureButton* pctHelp;
    cv::ToolbarPictureButton* pctFind;
};

TEST(Toolbar, PictureButtonsShowTheirListsPictures)
{
    ToolbarWindow w;
    // Eleven stems with four looks give 44 pictures. The list has no _On look for pctFind, so the
    // request at the end throws.
    EXPECT_EQ(w.imgListToolbar().Count(), 11 * 4);
    mdlToolbar::HighlightToolbarButton(w, *w.pctHelp, false);
    EXPECT_EQ(w.pctHelp->pixmap().toImage(), w.imgListToolbar().ItemPicture(QStringLiteral("pctHelp_Hi")).toImage());
    mdlToolbar::EnableToolbarButton(w, *w.pctFind, false);
    EXPECT_FALSE(w.pctFind->isEnabled());
    EXPECT_EQ(
        w.pctFind->pixmap().toImage(), w.imgListToolbar().ItemPicture(QStringLiteral("pctFind_Disabled")).toImage());
    EXPECT_THROW(w.imgListToolbar().ItemPicture(QStringLiteral("pctFind_Hi_On")), cv::RaisedError);
}

} // namespace
