/*
 * Drives the quick find and find dialogs against a generated GEDCOM file of 250 people, both on
 * their own and through the main window. The fixture writes the file, starts a TMainForm on it and
 * closes it after each test. The individuals expected come from FinderFile, so a change to its
 * names, ids or family shifts them. Where the main window opens a dialog itself, env.OnDialog
 * plays the user.
 */
#include "FinderSearch.h"
#include "TIndInfoPanel.h"
#include "TMainForm.h"
#include "TWFindDlg.h"
#include "TdlgQuickFind.h"
#include "ViewerTestEnvironment.h"
#include "WABSCollection.h"
#include "WIndScrollLite.h"
#include "WSelectionButton.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// 250 people; 6 to 11 have the names the searches look for.
QString FinderFile()
{
    // Individuals 7 and 8 are the parents of 12 and 13 in F1, linked from both sides. Custom ids
    // run backwards, from U999 for the first person to U750 for the last, so they sort in the
    // opposite order to the index.
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n";
    const char* named[]
        = {"John /Smithers/", "Jo /SMITH/", "anna /smith/", "Joan /Smith/", "Mary /Brown/", "Walter /Jones/"};
    for (int i = 1; i <= 250; ++i) {
        // The Zz surnames sort after the named ones and so stay out of the way of the searches.
        QByteArray name = "Person" + QByteArray::number(i) + " /Zz" + QByteArray::number(i) + "/";
        if (i >= 6 && i <= 11)
            name = named[i - 6];
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME " + name + "\n1 REFN U" + QByteArray::number(1000 - i)
            + "\n1 BIRT\n2 DATE " + QByteArray::number(1800 + i % 100) + "\n";
        if (i == 7)
            text += "1 FAMS @F1@\n";
        if (i == 8)
            text += "1 FAMS @F1@\n";
        if (i == 12 || i == 13)
            text += "1 FAMC @F1@\n";
    }
    text += "0 @F1@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 CHIL @I12@\n1 CHIL @I13@\n0 TRLR\n";
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/finders.ged");
    cv::testing::WriteBytes(path, text);
    return path;
}

class Finders : public ::testing::Test {
protected:
    void SetUp() override
    {
        WOptions::SetBool(WOpt::GEDAssoc, false);
        WOptions::SetBool(WOpt::DispInitHelp, false);
        WOptions::SetBool(WOpt::CheckUpdates, false);
        form = std::make_unique<TMainForm>();
        form->StartUp(FinderFile());
        // A fatal failure here keeps the test body from running against a file that was not fully
        // read.
        ASSERT_EQ(form->Collection()->IndividualCount(), 250);
    }
    void TearDown() override
    {
        form->close();
        form.reset();
    }
    sx::FinderIterators Iterators()
    {
        return {form->GetSortIterator(2, false), form->GetSortIterator(3, false), form->GetSortIterator(4, false),
            form->GetSortIterator(5, false)};
    }
    void Type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->clear();
        box->insert(text);
    }

    // Declared before form, so it is built first and destroyed last.
    ViewerTestEnvironment env;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(Finders, QuickFindStepsByPagesAndDisablesPastTheEnd)
{
    TdlgQuickFind dialog(form.get(), Iterators(), form->Collection());
    EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("250"));
    EXPECT_EQ(dialog.PageStep(), 2);
    EXPECT_FALSE(dialog.btnOK->isEnabled()); // nothing selected yet
    dialog.SetSelected(10);
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_EQ(dialog.edNumber->text(), QStringLiteral("10"));
    // Up keys raise the number and down keys lower it: 10 goes by a page of 2 to 12, by one to 13
    // and by a page back to 11. At 1 a further step down stays put.
    dialog.Step(Qt::Key_PageUp);
    EXPECT_EQ(dialog.Selected(), 12);
    EXPECT_EQ(dialog.sbIndex->value(), 12);
    dialog.Step(Qt::Key_Up);
    EXPECT_EQ(dialog.Selected(), 13);
    dialog.Step(Qt::Key_PageDown);
    EXPECT_EQ(dialog.Selected(), 11);
    dialog.SetSelected(1);
    dialog.Step(Qt::Key_Down);
    EXPECT_EQ(dialog.Selected(), 1);

    Type(dialog.edNumber, QStringLiteral("251"));
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    Type(dialog.edNumber, QStringLiteral("25"));
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_EQ(dialog.Selected(), 25);
    Type(dialog.edNumber, QStringLiteral("2"));
    dialog.edNumber->insert(QStringLiteral("x")); // digits only
    EXPECT_EQ(dialog.edNumber->text(), QStringLiteral("2"));
    Type(dialog.edNumber, QString());
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.Step(Qt::Key_Up); // from an empty box: the first
    EXPECT_EQ(dialog.Selected(), 1);
}

TEST_F(Finders, QuickFindJumpsToParentsAndChildren)
{
    TdlgQuickFind dialog(form.get(), Iterators(), form->Collection());
    // 12 is a child of F1, so Mother leads to 8. She has no parents in the file but a husband and
    // two children, which gives the list 7, 12, 13 and makes its third item 13.
    dialog.SetSelected(12);
    EXPECT_TRUE(dialog.btnFather->isEnabled());
    EXPECT_EQ(dialog.boxSelected->NameString(), QStringLiteral("Person12 /Zz12/ [12]"));
    dialog.btnMother->click();
    EXPECT_EQ(dialog.Selected(), 8);
    EXPECT_FALSE(dialog.btnMother->isEnabled());
    EXPECT_TRUE(dialog.btnSpouses->isEnabled());
    dialog.FillRelatives();
    EXPECT_EQ(dialog.Relatives(), (QList<qint32> {7, 12, 13}));
    dialog.btnSpouses->ChooseItem(3);
    EXPECT_EQ(dialog.Selected(), 13);
    dialog.show();
    SaveShot(dialog, QStringLiteral("sx_quick_find.png"));

    // OK in the main window moves the navigator.
    env.OnDialog = [](QDialog& d) {
        auto& quick = dynamic_cast<TdlgQuickFind&>(d);
        EXPECT_EQ(quick.Selected(), 1);
        quick.SetSelected(9);
        return static_cast<int>(QDialog::Accepted);
    };
    // trigger opens the dialog, the handler above answers it with 9 and Accepted, and the form
    // then moves its navigator.
    form->actToolBarQuickFind->trigger();
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 9);
}

TEST_F(Finders, FindIndividualSearchesByNameIdAndCustomId)
{
    // 3 is the stored form of the surname mode, as the Mode check shows; choosing Custom later
    // stores 5.
    WOptions::SetInt(WOpt::FindDlg, 3);
    TWFindDlg dialog(form.get(), Iterators(), form->Collection());
    dialog.SetSelected(10);
    dialog.show();
    EXPECT_EQ(dialog.Mode(), sx::FindMode::Surname);
    EXPECT_TRUE(dialog.rbSurname->isChecked());
    EXPECT_EQ(dialog.rbRIN->text(), QStringLiteral("REF"));
    EXPECT_EQ(dialog.rbCustom->text(), QStringLiteral("User"));
    EXPECT_EQ(dialog.lblCount->text(), QStringLiteral("250 Individuals"));
    EXPECT_EQ(dialog.IndividualAtRow(dialog.CursorRow()), 10);
    EXPECT_EQ(dialog.edSearch->text(), QStringLiteral("Brown, Mary"));

    // Both parts match as beginnings, without regard to case. By surname and given name the order
    // is anna, Jo and Joan Smith, then John Smithers; anna fails on "jo", so Jo, number 7, comes
    // first.
    Type(dialog.edSearch, QStringLiteral("smi, jo"));
    EXPECT_EQ(dialog.Selected(), 7); // Jo SMITH: the first Smith whose given names start with jo
    EXPECT_EQ(dialog.boxSelected->NameString(), QStringLiteral("Jo /SMITH/ [7]"));
    EXPECT_EQ(dialog.lblMarriages->text(), QStringLiteral("Marriages (1)"));
    ASSERT_EQ(dialog.lstMarriages->count(), 3);
    EXPECT_EQ(dialog.lstMarriages->item(0)->text(), QStringLiteral("Spouse: anna /smith/"));
    SaveShot(dialog, QStringLiteral("sx_find_individual.png"));

    // A change of mode keeps the selected individual and rewrites the search box with that
    // person's key in the new mode.
    dialog.ChooseMode(sx::FindMode::Rin);
    EXPECT_EQ(dialog.edSearch->text(), QStringLiteral("7"));
    Type(dialog.edSearch, QStringLiteral("12"));
    EXPECT_EQ(dialog.Selected(), 12);
    Type(dialog.edSearch, QStringLiteral("999")); // no such id: the cursor stays
    EXPECT_EQ(dialog.Selected(), 12);
    dialog.ChooseMode(sx::FindMode::Custom);
    // u75 is the beginning of U750 to U759, and the first of them, U750, belongs to individual
    // 1000 - 750 = 250.
    Type(dialog.edSearch, QStringLiteral("u75"));
    EXPECT_EQ(dialog.Selected(), 250);
    EXPECT_EQ(WOptions::GetInt(WOpt::FindDlg), 5);
    dialog.ChooseMode(sx::FindMode::Index);
    Type(dialog.edSearch, QStringLiteral("42"));
    EXPECT_EQ(dialog.Selected(), 42);
    dialog.OkClicked();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected(), 42);
}

TEST_F(Finders, FindIndividualRemembersItsModeAndWaitsForSearchWithoutAutoSearch)
{
    WOptions::SetInt(WOpt::FindDlg, 3);
    {
        // The inner scope destroys this dialog, so the second one can learn the mode only from the
        // stored option.
        TWFindDlg dialog(form.get(), Iterators(), form->Collection());
        dialog.SetSelected(1);
        dialog.show();
        dialog.ChooseMode(sx::FindMode::Given);
    }
    WOptions::SetBool(WOpt::AutoSearch, false);
    TWFindDlg again(form.get(), Iterators(), form->Collection());
    again.SetSelected(1);
    again.show();
    EXPECT_EQ(again.Mode(), sx::FindMode::Given);
    EXPECT_TRUE(again.rbGiven->isChecked());
    EXPECT_TRUE(again.btnSearch->isVisible());
    EXPECT_FALSE(again.btnSearch->isEnabled());
    Type(again.edSearch, QStringLiteral("mary"));
    EXPECT_EQ(again.Selected(), 1); // not yet searched
    EXPECT_TRUE(again.btnSearch->isEnabled());
    // With a search pending, OK only runs it and moves to Mary Brown, number 10; with none
    // pending, the next OK accepts.
    again.OkClicked(); // searches, stays open
    EXPECT_EQ(again.Selected(), 10);
    EXPECT_FALSE(again.btnSearch->isEnabled());
    EXPECT_TRUE(again.isVisible());
    again.OkClicked();
    EXPECT_EQ(again.result(), QDialog::Accepted);
}

TEST_F(Finders, AdvancedFindFromTheMainWindowMovesTheNavigator)
{
    env.OnDialog = [this](QDialog& d) {
        auto& find = dynamic_cast<TWFindDlg&>(d);
        // The handler acts while the form waits for the dialog and hands back its result. Jones is
        // number 11, where the navigator must end up.
        find.show();
        Type(find.edSearch, QStringLiteral("jones"));
        find.OkClicked();
        return find.result();
    };
    form->ActToolBarFind->trigger();
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 11);
}
