/*
 * Drives the viewer's main window and two of its widgets and checks the texts, counts and moves
 * they show. The fixture builds a fresh TMainForm for each test; a test that needs data opens a
 * GEDCOM file and picks a tab by index (0 general, 1 individual, 2 family). It then clicks, emits
 * signals or calls the panels' own methods. Moves are checked through IndScrollLite, whose current
 * individual the panels follow. That number counts records from 1 and need not equal the id in
 * square brackets.
 */
#include "TIndInfoPanel.h"
#include "TMainForm.h"
#include "ViewerGrid.h"
#include "ViewerTestEnvironment.h"
#include "WABSCollection.h"
#include "WFamPanel.h"
#include "WGenPanel.h"
#include "WIndPanel.h"
#include "WIndScrollLite.h"
#include "WSelectionButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kFamily = QStringLiteral("family.ged");

// env is declared before form, so it outlives the form when the members are destroyed.
class Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pins the locale, so texts that depend on it do not vary with the machine; TearDown puts
        // the system's locale back. The options follow before the form is built, so its
        // constructor and StartUp already find them off.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WOptions::SetBool(WOpt::GEDAssoc, false);
        WOptions::SetBool(WOpt::DispInitHelp, false);
        WOptions::SetBool(WOpt::CheckUpdates, false);
        form = std::make_unique<TMainForm>();
        form->resize(1000, 640);
        form->StartUp(QString());
        form->showNormal();
        // Sets the size again, so checks and shots run at 1000 by 640 even if StartUp or showing
        // the window changed it.
        form->resize(1000, 640);
    }
    void TearDown() override
    {
        form->close();
        form.reset();
        QLocale::setDefault(QLocale::system());
    }
    // When the open fails, ASSERT_TRUE returns only from this helper; the calling test carries on
    // with its next line.
    void Open(const QString& path) { ASSERT_TRUE(form->OpenFile(path)); }
    // Returns the 1-based row of the first match, or 0 when there is none. Callers that index
    // Rows() subtract 1, so for them the type must be present.
    int RowOfType(const QString& type)
    {
        const QList<IndInfoRec>& rows = form->IndPanel->Rows();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].Type.trimmed() == type)
                return i + 1;
        }
        return 0;
    }

    ViewerTestEnvironment env;
    std::unique_ptr<TMainForm> form;
};

// One couple with 40 children, and a second family of the father with 3.
QString ManyChildrenFile()
{
    // Three adults come first, so child c is record c + 3 while its id is 100 + c: Child42 is
    // individual 45 and shows as [142].
    QByteArray text = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Big /Family/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F2@\n"
                      "0 @I2@ INDI\n1 NAME First /Wife/\n1 SEX F\n1 FAMS @F1@\n"
                      "0 @I3@ INDI\n1 NAME Second /Wife/\n1 SEX F\n1 FAMS @F2@\n";
    QByteArray f1 = "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1800\n";
    QByteArray f2 = "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 DATE 1850\n";
    for (int c = 1; c <= 43; ++c) {
        const QByteArray id = QByteArray::number(100 + c);
        // Children 1 to 40 belong to F1 and the last three to F2. Birth years rise from 1801 to
        // 1843, so the order by birth is also the order in the file. The line below adds the CHIL
        // entry that matches each FAMC.
        text += "0 @I" + id + "@ INDI\n1 NAME Child" + QByteArray::number(c) + " /Family/\n1 BIRT\n2 DATE "
            + QByteArray::number(1800 + c) + "\n1 FAMC @F" + (c <= 40 ? "1" : "2") + "@\n";
        (c <= 40 ? f1 : f2) += "1 CHIL @I" + id + "@\n";
    }
    // The families can be added only now, when the loop has given them all their CHIL lines.
    text += f1 + f2 + "0 TRLR\n";
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/many.ged");
    cv::testing::WriteBytes(path, text);
    return path;
}

} // namespace

// Thomas has three spouses; the test cycles through them, then follows double-clicks to a child's
// spouse, a child and a parent. Grid cells are counted from 0, without the header.
TEST_F(Views, FamilyTabCyclesSpousesAndMovesByDoubleClick)
{
    Open(cv::testing::DataPath(kFamily));
    form->TCMain->setCurrentIndex(2);
    WFamPanel* fam = form->FamPanel;
    EXPECT_EQ(fam->boxActive->NameString(), QStringLiteral("Thomas /Hartley/ [1]"));
    EXPECT_EQ(fam->boxFather->NameString(), QStringLiteral("William /Hartley/ [10]"));
    EXPECT_EQ(fam->lblSpouseCounter->text(), QStringLiteral("(1 of 3)"));
    EXPECT_TRUE(fam->btnNextSpouse->isVisibleTo(fam));
    EXPECT_EQ(fam->boxSpouse->NameString(), QStringLiteral("Mary /Ellison/ [2]"));
    EXPECT_EQ(fam->lblMarriage->text(), QStringLiteral("10 May 1875, Holy Trinity, Holmfirth"));
    SaveShot(*form, QStringLiteral("sx_family_tab.png"));
    // Two clicks lead from spouse 1 to spouse 3; the next one wraps round to 1 and brings that
    // marriage's four children back.
    fam->btnNextSpouse->click();
    fam->btnNextSpouse->click();
    EXPECT_EQ(fam->lblSpouseCounter->text(), QStringLiteral("(3 of 3)"));
    EXPECT_EQ(fam->boxSpouse->NameString(), QStringLiteral("Sarah /Lockwood/ [9]"));
    EXPECT_EQ(fam->ChildrenShown(), 0);
    fam->btnNextSpouse->click();
    EXPECT_EQ(fam->lblSpouseCounter->text(), QStringLiteral("(1 of 3)"));

    // The children grid: Harriet was only christened; Joseph married twice.
    ASSERT_EQ(fam->ChildrenShown(), 4);
    EXPECT_EQ(sx::CellText(fam->grid, 0, 1), QStringLiteral("Joseph /Hartley/ [4]"));
    EXPECT_EQ(sx::CellText(fam->grid, 0, 0), QStringLiteral("+"));
    EXPECT_EQ(sx::CellText(fam->grid, 0, 5), QStringLiteral("(1 of 2) Emma /Sykes/ [13]"));
    // Children by birth; Harriet, only christened, last.
    EXPECT_EQ(sx::CellText(fam->grid, 3, 1), QStringLiteral("Harriet /Hartley/ [6]"));
    EXPECT_EQ(sx::CellText(fam->grid, 3, 3), QStringLiteral("[1880]"));
    EXPECT_EQ(fam->grid->horizontalHeaderItem(1)->text(), QStringLiteral("Children (4)"));

    // The column decides who is meant: in the same row, column 5 leads to Emma (13) and column 1
    // to Joseph (4).
    fam->DoubleClickCell(0, 5); // the child's spouse
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 13);
    form->ActToolBarGoBack->trigger();
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 1);
    fam->DoubleClickCell(0, 1); // the child
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 4);
    EXPECT_EQ(fam->boxActive->NameString(), QStringLiteral("Joseph /Hartley/ [4]"));
    fam->DoubleClickCell(0, 1);
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 14);
    Q_EMIT fam->boxFather->DoubleClicked();
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 4);
    // The father's box led from 14 up to 4, so one step back in the history is 14.
    form->ActToolBarGoBack->trigger();
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 14);
}

// The grid needs one row more than its children, for the header: 40 children make 41 rows. The
// second family has only 3, yet all 41 rows stay.
TEST_F(Views, FortyChildrenGrowTheGridWhichNeverShrinks)
{
    Open(ManyChildrenFile());
    form->TCMain->setCurrentIndex(2);
    WFamPanel* fam = form->FamPanel;
    EXPECT_EQ(fam->ChildrenShown(), 40);
    EXPECT_EQ(fam->GridRowCount(), 41);
    EXPECT_EQ(sx::CellText(fam->grid, 39, 1), QStringLiteral("Child40 /Family/ [140]"));
    fam->NextSpouse();
    EXPECT_EQ(fam->ChildrenShown(), 3);
    EXPECT_EQ(fam->GridRowCount(), 41);
    EXPECT_EQ(sx::CellText(fam->grid, 2, 1), QStringLiteral("Child43 /Family/ [143]"));
    // Rows kept from the larger family must be blanked: row 3 is the first one after the three
    // children, row 39 the last one filled before.
    EXPECT_EQ(sx::CellText(fam->grid, 3, 1), QString());
    EXPECT_EQ(sx::CellText(fam->grid, 39, 1), QString());
    fam->DoubleClickCell(1, 1);
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 45);
    fam->DoubleClickCell(5, 1); // an empty row does nothing
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 45);
}

// SelectRow and DoubleClickRow take the 1-based row that RowOfType returns, while CellText counts
// from 0, hence birth - 1 there.
TEST_F(Views, IndividualTabShowsAgesAndMovesToRelatives)
{
    Open(cv::testing::DataPath(kFamily));
    form->TCMain->setCurrentIndex(1);
    WIndPanel* ind = form->IndPanel;
    EXPECT_EQ(ind->lblSexValue->text(), QStringLiteral("M"));
    EXPECT_EQ(ind->lblModifiedValue->text(), QStringLiteral("2 Jan 2024"));
    // Read only while Thomas is shown; after the moves below, the test asks Rows() again.
    const QList<IndInfoRec>& rows = ind->Rows();
    ASSERT_GE(rows.size(), 10);
    EXPECT_EQ(rows[0].Type, QStringLiteral("REF / AFN / Custom"));
    EXPECT_EQ(rows[1].Type, QStringLiteral("Name"));
    EXPECT_EQ(rows[RowOfType(QStringLiteral("Birth")) - 1].Age, QStringLiteral("-----"));
    // Ages count from the shown person's own birth: the father, born 1820, gives 1820 - 1850 =
    // -30, and the birth itself has dashes.
    EXPECT_EQ(rows[RowOfType(QStringLiteral("Father")) - 1].Age, QStringLiteral("-30"));
    EXPECT_EQ(rows[RowOfType(QStringLiteral("Death")) - 1].Age, QStringLiteral("71"));
    // Chronological: the father (born 1820) comes before the birth.
    EXPECT_LT(RowOfType(QStringLiteral("Father")), RowOfType(QStringLiteral("Birth")));
    EXPECT_EQ(ind->GridRowCount(), rows.size() + 1);

    // The birth row has notes or sources shown below; a double-click on it
    // goes nowhere, on a son it goes to him.
    const int birth = RowOfType(QStringLiteral("Birth"));
    ind->SelectRow(birth);
    EXPECT_TRUE(ind->memSources->toPlainText().contains(QStringLiteral("Holmfirth parish register")));
    EXPECT_EQ(sx::CellText(ind->grid, birth - 1, 1), QStringLiteral("S"));
    ind->DoubleClickRow(birth);
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 1);
    SaveShot(*form, QStringLiteral("sx_individual_tab.png"));
    const int son = RowOfType(QStringLiteral("Son"));
    ASSERT_GT(son, 0);
    ind->DoubleClickRow(son);
    EXPECT_EQ(form->IndScrollLite->CurrentIndividual(), 4);

    // Harriet was only christened: her ages are in brackets.
    form->IndScrollLite->GoTo(6);
    // Her christening in 1880 takes the place of a birth date, so her father, born 1850, is again
    // at -30.
    EXPECT_EQ(ind->Rows()[RowOfType(QStringLiteral("Father")) - 1].Age, QStringLiteral("[-30]"));
    EXPECT_EQ(ind->Rows()[RowOfType(QStringLiteral("Christening")) - 1].Age, QStringLiteral("-----"));

    // Not chronological: the box switches it and the option follows.
    ind->cbChrono->click();
    EXPECT_FALSE(WOptions::GetBool(WOpt::Chrono));
    EXPECT_EQ(ind->Rows()[2].Type, QStringLiteral("Birth"));
    EXPECT_EQ(ind->Rows()[2].Information, QString()); // no birth: the type alone
}

TEST_F(Views, GeneralTabShowsSubmitterFileAndHeader)
{
    const QString path = cv::testing::DataPath(kFamily);
    Open(path);
    form->TCMain->setCurrentIndex(0);
    WGenPanel* gen = form->GenPanel;
    EXPECT_EQ(sx::CellText(gen->gridSubmitter, 0, 1), QStringLiteral("Ruth Hartley"));
    EXPECT_EQ(sx::CellText(gen->gridSubmitter, 4, 0), QStringLiteral("Country"));
    EXPECT_EQ(sx::CellText(gen->gridFile, 0, 1), path);
    // The read time differs from run to run, so only its unit is compared.
    EXPECT_TRUE(sx::CellText(gen->gridFile, 3, 1).endsWith(QLatin1String(" seconds")));
    EXPECT_EQ(sx::CellText(gen->gridFile, 4, 1), QStringLiteral("15"));
    EXPECT_EQ(sx::CellText(gen->gridFile, 5, 1), QStringLiteral("6"));
    EXPECT_FALSE(gen->Headers().isEmpty());
    EXPECT_EQ(gen->gridHeader->rowCount(), gen->Headers().size());
    SaveShot(*form, QStringLiteral("sx_general_tab.png"));

    // Closing the file (a failed open) empties what belonged to it.
    sx::SetPendingMessagesHook([] { sx::SetCancelRequested(true); });
    EXPECT_FALSE(form->OpenFile(PeopleFile(3000)));
    EXPECT_EQ(sx::CellText(gen->gridFile, 3, 1), QString());
    EXPECT_EQ(sx::CellText(gen->gridSubmitter, 0, 1), QString());
}

TEST_F(Views, NavigatorCaptionButtonsAndSpouseList)
{
    Open(cv::testing::DataPath(kFamily));
    WIndScrollLite* nav = form->IndScrollLite;
    EXPECT_EQ(nav->lblCaption->text(),
        QStringLiteral(" 1 - Thomas /Hartley/ [1], 12 Mar 1850, Holmfirth, Yorkshire, England"));
    EXPECT_TRUE(nav->btnFather->isEnabled());
    EXPECT_EQ(nav->btnFather->toolTip(), QStringLiteral("William /Hartley/ [10]"));
    nav->btnFather->click();
    EXPECT_EQ(nav->CurrentIndividual(), 10);
    EXPECT_FALSE(nav->btnFather->isEnabled());
    nav->GoTo(1);
    // The list is filled when the button is about to show it, so this signal has to come before
    // Items() is read.
    Q_EMIT nav->btnSpouses->OnBeforeShow();
    const QStringList items = nav->btnSpouses->Items();
    ASSERT_GE(items.size(), 7);
    EXPECT_EQ(items[0], QStringLiteral("Spouse: Mary /Ellison/ [2]"));
    EXPECT_EQ(items[1], QStringLiteral("   < 1876 Joseph /Hartley/ [4]"));
    EXPECT_EQ(items[3], QStringLiteral("      1882 George /Hartley/ [7]"));
    // Without a birth year, blanks fill its place and the name still lines up with the others.
    EXPECT_EQ(items[4], QStringLiteral("              Harriet /Hartley/ [6]"));
    nav->btnSpouses->ChooseItem(2);
    EXPECT_EQ(nav->CurrentIndividual(), 4);
    // Names follow the display options.
    WOptions::SetBool(WOpt::FNValueFlag, false);
    nav->RefreshCaption();
    EXPECT_EQ(nav->lblCaption->text(), QStringLiteral(" 4 - Joseph /Hartley/, 4 Jun 1876, Holmfirth"));
}

TEST_F(Views, SelectionButtonItemsAndSeparators)
{
    // A local whose parent is the form: it is destroyed at the end of the test, before TearDown
    // destroys the form.
    WSelectionButton button(form.get());
    int changes = 0;
    QObject::connect(&button, &WSelectionButton::OnItemChange, [&] { ++changes; });
    button.SetUpdateCaption(true);
    // The empty part between two semicolons is kept as an item, while the semicolon at the end
    // adds none, which makes five items.
    button.SetItemString(QStringLiteral("One;-;Two;;Three;"));
    EXPECT_EQ(button.Items(),
        (QStringList {
            QStringLiteral("One"), QStringLiteral("-"), QStringLiteral("Two"), QString(), QStringLiteral("Three")}));
    // ChooseItem sets the caption and emits OnItemChange; SetItemSelected below sets the caption
    // alone, so the count stays at 1.
    button.ChooseItem(4);
    EXPECT_EQ(button.text(), QStringLiteral("Three"));
    EXPECT_EQ(changes, 1);
    button.SetItemSelected(2);
    EXPECT_EQ(button.text(), QStringLiteral("Two"));
    EXPECT_EQ(changes, 1);
}

// A box of n lines is n line heights plus n + 1 pixels high: 3h + 4, h + 2, 2h + 3. A request for
// 4 lines is ignored and leaves 2.
TEST_F(Views, PersonBoxHeightsFollowTheLines)
{
    TIndInfoPanel box(form.get());
    const int h = box.LineHeight();
    EXPECT_EQ(box.height(), 3 * h + 4);
    box.SetLinesToShow(1);
    EXPECT_EQ(box.height(), h + 2);
    box.SetLinesToShow(2);
    EXPECT_EQ(box.height(), 2 * h + 3);
    box.SetLinesToShow(4);
    EXPECT_EQ(box.LinesToShow(), 2);
}

TEST_F(Views, IndividualViewShowsTheFilesLettersAndDates)
{
    Open(cv::testing::DataPath(QStringLiteral("characters.ged")));
    form->TCMain->setCurrentIndex(1);
    QStringList shown;
    // Joins type, date and information with bars, one row per line, so finding "8/9 Jul
    // 1713|Dvořákov" proves that date and place stand in the same row.
    for (const IndInfoRec& r : form->IndPanel->Rows())
        shown << r.Type.trimmed() + QLatin1Char('|') + r.Date + QLatin1Char('|') + r.Information;
    const QString all = shown.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("13 Jan 1712/13|Popowo, Łódź"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("8/9 Jul 1713|Dvořákov"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("DECEASED|Ştefanesti"))) << all.toStdString();
    // The picture is saved only when CV_GRAB_DIR is set, and the test's result does not depend on
    // it.
    if (const QString dir = qEnvironmentVariable("CV_GRAB_DIR"); !dir.isEmpty())
        form->grab().save(dir + QStringLiteral("/individual-view-characters.png"));
}
