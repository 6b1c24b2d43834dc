// The drafts of acts on a demo body: the chapter look-up narrowed to the act's centre and manager, the
// chapter position from the server, the chapters quoted, and ODT and DOCX drafts holding the six values.

#include "corvan_paths.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/shell/Shell.h"
#include "core/table/FrmLookUp.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmAttiWord.h"
#include "platform/mailmerge/MailMerge.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

using namespace corvan;
using namespace corvan::movements;

namespace {

// Drives the act drafting form over a body prepared with four chapters and three movements, and
// checks what the form shows, asks and writes. The fixture replaces the form's surroundings with
// hooks: a look-up driver that records the rows offered and picks one, an opener that collects
// file paths, and message boxes kept for inspection. A test normally goes from FormShow to
// ChooseChapter, which fills the position panel, then to AddChapter, which quotes the chapter in
// the memo, and last to a template button, which merges a draft. The drafts are read back from
// their zip archives. The hooks are global, so TearDown has to clear them after each test.
const QString Templates = CorvanPath(CORVAN_SOURCE_DIR, "/resources/templates");

// Reads one entry of a zip archive into memory. An archive that does not open, or an entry that is
// not there, gives an empty array, so callers assert on emptiness before they search the content.
QByteArray ZipPart(const QString& file, const char* name)
{
    QByteArray bytes;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z)
        return bytes;
    zip_stat_t st;
    // The stat comes first because it gives the uncompressed size, to which the buffer is resized
    // before the read.
    if (zip_stat(z, name, 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            bytes.resize(qsizetype(st.size));
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
    // The archive is only read, so it is discarded rather than closed with a write.
    zip_discard(z);
    return bytes;
}

// Holds the form, the data modules it works with and the results the hooks collect. The base class
// supplies the body, the session and the recorded boxes; the tests here add their own rows with
// ids from 9300001 and 9400001 upwards, so that they can be told from the demo's.
class FormAttiWordTest : public budget::testing::BudgetBodyTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        // Registered once for the suite, before any test's SetUp creates its form.
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        // The base goes first: the lines below read the connection name and the user from the body
        // it prepares.
        BudgetBodyTest::SetUp();
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        // The work date lies in 2031, the year of the chapters the look-ups are expected to offer.
        // The look-up test blanks the act's own date and still expects only chapters of 2031.
        main->WorkDate = QStringLiteral("15/03/2031");
        // A global raw pointer to an object the fixture owns; TearDown sets it to null before the
        // object goes.
        DMMain = main.get();
        general = std::make_unique<TDMGestGenerale>();
        general->SetSession(&session, &proc);
        filterIni = std::make_unique<QTemporaryDir>();
        // Filters go to a file in a temporary folder of this test, so no test finds the settings
        // of another.
        table::TFilter::SetIniPath(filterIni->filePath(QStringLiteral("Filter.ini")));
        // Nothing is opened on the desktop: the path is noted and success reported. The lambda
        // holds this fixture, so it must not outlive the test.
        SetUrlOpener([this](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });

        // The codes of these two rows are the ones the position labels must show. The revenue row
        // has CODRIS and no CODINT, the expenditure row has CODSER and CODINT, which is why one
        // label stays empty for revenue.
        sql().exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODVOCE) VALUES ('E9001', 'E', '3', '05', '0510', '011')"));
        sql().exec(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) VALUES ('S9001', 'S', '2', '09', '04', '01', '020')"));
        // The act's pair of centre and manager, and another pair with a chapter of the same year.
        codCdr = sql().scalar(QStringLiteral("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toString();
        otherCdr = sql().scalar(QStringLiteral("SELECT MAX(CODCDR) FROM CFCENTRIRESPONSABILITA")).toString();
        // With a single centre MIN and MAX would give the same one, and the look-up test could not
        // tell a narrowed list from a full one.
        ASSERT_NE(codCdr, otherCdr) << "the demo body has two assignments";
        // Amounts are in cents: 1200,00 initial, 100,00 of increases and 50,50 of decreases. The
        // next three chapters each differ in what the look-up must filter on: the centre, the year
        // and the side.
        chapter(9300001, 2031, QStringLiteral("S"), codCdr, 1040, 2, QStringLiteral("S9001"), 120000, 10000, 5050);
        chapter(9300002, 2031, QStringLiteral("S"), otherCdr, 1050, 1, QStringLiteral("S9001"), 90000, 0, 0);
        chapter(9300003, 2030, QStringLiteral("S"), codCdr, 1040, 3, QStringLiteral("S9001"), 70000, 0, 0);
        chapter(9300004, 2031, QStringLiteral("E"), codCdr, 210, 1, QStringLiteral("E9001"), 5000000, 0, 0);
        // The two commitments add up to 450,50, so a total that took only one of them would show.
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), 9300001, 30000);
        movement(QStringLiteral("CFIMPEGNI"), QStringLiteral("IDIMP"), 9300001, 15050);
        movement(QStringLiteral("CFACCERTAMENTI"), QStringLiteral("IDACC"), 9300004, 1234567);

        form = std::make_unique<TFormAttiWord>();
        // Drafts are written below the fixture's temporary folder, which is removed with the
        // fixture.
        form->MailMerge->SetWorkFolder(work.filePath(QStringLiteral("bozze")));
        // The euro sign, a Cyrillic letter, the ampersand, the angle brackets and the quotes are
        // there to prove that the drafts keep the encoding and escape markup.
        form->SetAct(QStringLiteral("Dott. Mario Rossi"), QStringLiteral("Ragioneria € Ж"), QStringLiteral("12"), QStringLiteral("15/03/2031"),
            QStringLiteral("A&B<C> \"urgente\""), codCdr, QStringLiteral("ADMIN"), QStringLiteral("Bozza"));
    }
    void TearDown() override
    {
        // The form goes first, while the data modules and hooks it works with still exist. DMMain
        // is cleared before its object is destroyed, and the base takes the body down last.
        form.reset();
        SetUrlOpener({});
        table::SetLookUpDriver({});
        table::TFilter::SetIniPath(QString());
        DMMain = nullptr;
        main.reset();
        BudgetBodyTest::TearDown();
    }

    db::SqlRunner sql() { return db::SqlRunner(body->connection()); }
    // Stores a chapter of one year and centre, amounts in cents, together with the description the
    // form shows beside it.
    void chapter(qint64 id, int year, const QString& app, const QString& cdr, int cap, int art, const QString& ueb, qint64 stanzini,
        qint64 varAum, qint64 varDim)
    {
        sql().exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CODCDR, CAP, ART, UEB, STANZINI, VARAUM, VARDIM) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { id, year, app, cdr.toLongLong(), cap, art, ueb, stanzini, varAum, varDim });
        // The description belongs to side, chapter and article, not to a year, so it is inserted
        // only when missing. The ID pads chapter to 8 and article to 3 digits: S, 1040, 2 gives
        // S00001040002.
        if (!sql().exists(QStringLiteral("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = ?"), { app, cap, art }))
            sql().exec(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES (?, ?, ?, ?, ?)"),
                { app, cap, art, app + QStringLiteral("%1%2").arg(cap, 8, 10, QLatin1Char('0')).arg(art, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Spese postali %1/%2").arg(cap).arg(art) });
    }
    // Stores a commitment or an assessment of 2031 on a chapter. Table and key column are put into
    // the text because identifiers cannot be bound; the values are bound.
    void movement(const QString& table, const QString& key, qint64 chapterId, qint64 cents)
    {
        sql().exec(QStringLiteral("INSERT INTO %1 (%2, ESER, IDCAPITOLO, IMPINI) VALUES (?, 2031, ?, ?)").arg(table, key),
            { ++lastMovement, chapterId, cents });
    }
    // Replaces the template folder option of the body. A null folder leaves the option out
    // altogether, which is a case of its own in the tests.
    void setTemplateFolder(const QString& folder)
    {
        sql().exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'PATHTEMPLATE'"));
        if (!folder.isNull())
            sql().exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('pathtemplate', ?, 0, 1)"), { folder });
        // An open query would go on showing the rows it had read; once closed, it must be opened
        // again and then finds the new option.
        main->CFOpzioni->close();
    }
    // The next look-up notes the chapters it offers and picks the one of that id (0 cancels).
    void pick(qint64 id)
    {
        // The driver stays installed until another replaces it, so one pick serves several
        // look-ups. The list is cleared on each run and holds only the last look-up's chapters.
        table::SetLookUpDriver([this, id](table::TFrmLookUp& lookUp) {
            offered.clear();
            TDataSet* ds = lookUp.DataSet();
            for (ds->first(); !ds->eof(); ds->next())
                offered << ds->fieldByName(QStringLiteral("IDCAPITOLO"))->asString().toLongLong();
            // The loop has left the cursor at the end, so locate also moves it to the chosen row.
            // An id that is not offered cancels, just as 0 does, and ChooseChapter then returns
            // false.
            return id && ds->locate(QStringLiteral("IDCAPITOLO"), id) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    // Sets the side and then calls the change handler directly, as a clerk's click would lead to
    // it.
    void side(const QString& value)
    {
        form->RGApp->SetValue(value);
        form->SideChanged();
    }
    // The order is the one the expected lists are written in. The fourth label serves both sides:
    // CODSER 04 for the expenditure chapter, CODRIS 0510 for the revenue one.
    QStringList positionLabels() const
    {
        return { form->LUEB->text(), form->LTIT->text(), form->LCAT->text(), form->LRIS->text(), form->LINT->text(), form->LVE->text() };
    }
    // Initial amount, increases, decreases, total of movements, adjusted amount and availability,
    // in this order. For chapter 9300001: 1200,00 + 100,00 - 50,50 = 1249,50, and less 450,50 of
    // commitments 799,00 remain.
    QStringList amounts() const
    {
        QStringList out;
        for (controls::TCVCurrencyEdit* e : { form->EdtStanziato, form->EdtVarAum, form->EdtVarDim, form->EdtTotImp, form->EdtStanzAtt, form->EdtDisp })
            out << e->GetText();
        return out;
    }

    std::unique_ptr<TDMMain> main;
    std::unique_ptr<QTemporaryDir> filterIni;
    QTemporaryDir work;
    std::unique_ptr<TDMGestGenerale> general;
    std::unique_ptr<TFormAttiWord> form;
    QString codCdr, otherCdr;
    QList<qint64> offered;
    QStringList opened;
    // Raised before use, so the first movement gets 9400001.
    qint64 lastMovement = 9400000;
};

} // namespace

TEST_F(FormAttiWordTest, ChapterLookUpOffersTheSideCentreAndYearOfTheAct)
{
    form->FormShow();
    struct Case {
        const char* side;
        bool withManager;
        QSet<qint64> offered;
    };
    const Case cases[] = {
        { "S", true, { 9300001 } },
        { "E", true, { 9300004 } },
        // an act without manager: the chapters of every centre of the side and year
        { "S", false, { 9300001, 9300002 } },
    };
    for (const Case& c : cases) {
        // Only the manager and the user matter here; the other values of the act are left empty.
        form->SetAct(QString(), QString(), QString(), QString(), QString(), c.withManager ? codCdr : QString(), QStringLiteral("ADMIN"), QString());
        side(QString::fromLatin1(c.side));
        // Cancelling is enough: the driver has noted the offered rows before it answers, and the
        // form keeps no chapter.
        pick(0);
        EXPECT_FALSE(form->ChooseChapter());
        const QList<qint64> ids = offered;
        // Without a manager the demo's own chapters may be offered too, so the comparison is
        // limited to the ids of this test.
        QSet<qint64> mine;
        for (qint64 id : ids)
            if (id >= 9300001 && id <= 9300004)
                mine.insert(id);
        EXPECT_EQ(mine, c.offered) << c.side << c.withManager;
        // With a manager the whole list must match, so a single demo chapter slipping in fails the
        // case.
        if (c.withManager)
            EXPECT_EQ(QSet<qint64>(ids.begin(), ids.end()), c.offered) << c.side << ": only the act's pair";
    }
    EXPECT_EQ(table::LastLookUpUser(), QStringLiteral("ADMIN"));
}

TEST_F(FormAttiWordTest, ChosenChapterShowsItsPositionFromTheServer)
{
    form->FormShow();
    struct Case {
        const char* side;
        qint64 id;
        QStringList labels;
        QStringList amounts;
        bool interventionShown;
        QString category;
    };
    // The revenue chapter has no variations, so its adjusted amount equals the initial 50000,00,
    // and 50000,00 - 12345,67 leaves 37654,33.
    const Case cases[] = {
        { "S", 9300001, { "S9001", "2", "09", "04", "01", "020" }, { "1200,00", "100,00", "50,50", "450,50", "1249,50", "799,00" }, true,
            QStringLiteral("Funzione  :") },
        { "E", 9300004, { "E9001", "3", "05", "0510", "", "011" }, { "50000,00", "0,00", "0,00", "12345,67", "50000,00", "37654,33" }, false,
            QStringLiteral("Categoria :") },
    };
    for (const Case& c : cases) {
        side(QString::fromLatin1(c.side));
        pick(c.id);
        ASSERT_TRUE(form->ChooseChapter()) << c.side << " " << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(form->EdtIdCap->GetText(), QString::number(c.id));
        EXPECT_EQ(form->EdtEserCap->GetText(), QStringLiteral("2031"));
        EXPECT_EQ(positionLabels(), c.labels) << c.side;
        EXPECT_EQ(amounts(), c.amounts) << c.side;
        // isVisibleTo answers for the label itself, even though the form is not on screen.
        EXPECT_EQ(form->LINT->isVisibleTo(form.get()), c.interventionShown);
        EXPECT_EQ(form->LbCat->text(), c.category);
        EXPECT_EQ(form->LblDesCap->text(), form->EdtCap->GetText() + QLatin1Char('/') + form->EdtArt->GetText()
                + QStringLiteral(" - Spese postali ") + form->EdtCap->GetText() + QLatin1Char('/') + form->EdtArt->GetText());
    }
    // Another side empties the chapter and the panel.
    side(QStringLiteral("S"));
    EXPECT_EQ(form->EdtCap->GetText(), QString());
    // Six default strings, which compare equal to the empty texts of the labels.
    EXPECT_EQ(positionLabels(), QStringList(6));
    EXPECT_EQ(form->EdtDisp->text(), QString());
}

TEST_F(FormAttiWordTest, AFailedPositionCallLeavesThePanelAsItWas)
{
    form->FormShow();
    pick(9300001);
    ASSERT_TRUE(form->ChooseChapter());
    // Taken after a successful load, so the comparison below is against real amounts and not an
    // empty panel.
    const QStringList before = amounts();
    // a revenue chapter asked as expenditure: the server refuses and says why
    form->EdtIdCap->SetText(QStringLiteral("9300004"));
    // The side is still expenditure, and only the id in the field has changed. The refusal must
    // leave all six amounts and the labels of 9300001 in place.
    EXPECT_FALSE(form->LoadPosition());
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Il capitolo non è di spesa."));
    EXPECT_EQ(amounts(), before);
    EXPECT_EQ(form->LUEB->text(), QStringLiteral("S9001"));
}

TEST_F(FormAttiWordTest, ChaptersAreQuotedOnlyWithChapterAndArticle)
{
    form->FormShow();
    form->AddChapter();
    EXPECT_EQ(form->Capitoli->toPlainText(), QString()) << "no chapter chosen";
    pick(9300001);
    ASSERT_TRUE(form->ChooseChapter());
    form->AddChapter();
    // The expected text is built from what the fields display, so it follows their formatting; the
    // check on 799,00 ties it to the right amount.
    const QString shownAvailability = form->EdtDisp->text().trimmed();
    EXPECT_TRUE(shownAvailability.contains(QStringLiteral("799,00"))) << shownAvailability.toStdString();
    const QString expected = QStringLiteral(" Cap./Art.1040/2 Spese postali 1040/2\r Assestato: ") + form->EdtStanzAtt->text().trimmed()
        + QStringLiteral(" * Disponibilità: ") + shownAvailability + QStringLiteral(" * Impegno Corrente:     \r");
    EXPECT_EQ(form->ChaptersText().toStdString(), expected.toStdString());
    // blank lines the clerk leaves in the memo are not part of the field
    form->Capitoli->appendPlainText(QString());
    // The blank line before the note must vanish from ChaptersText: the note follows directly
    // after the quoted chapter.
    form->Capitoli->appendPlainText(QStringLiteral("Nota"));
    EXPECT_EQ(form->ChaptersText().toStdString(), (expected + QStringLiteral("Nota\r")).toStdString());
}

TEST_F(FormAttiWordTest, DraftsOfBothFormatsHoldTheSixValues)
{
    struct Case {
        // A pointer to member, because the table is written without reference to a particular
        // form; it is applied to the form at the click.
        QPushButton* TFormAttiWord::*button;
        const char* file;
        const char* ext;
        const char* part;
        QByteArray number; // the act's number where the template puts it
    };
    const Case cases[] = {
        { &TFormAttiWord::btnTempl_Liq, "Templ_Liq", ".odt", "content.xml", "n. 12 del 15/03/2031" },
        { &TFormAttiWord::btnTempl_ImpAcc, "Templ_ImpAcc", ".docx", "word/document.xml", ">12<" },
        { &TFormAttiWord::btnTempl_Prop, "Templ_Prop", ".odt", "content.xml", "n. 12 del 15/03/2031" },
        { &TFormAttiWord::btnTemplate3, "template3", ".docx", "word/document.xml", ">12<" },
    };
    // One pick is enough for the four rounds, since the driver stays installed.
    pick(9300001);
    for (const Case& c : cases) {
        // a folder of the installation with only this format of the template
        QTemporaryDir folder;
        const QString name = QString::fromLatin1(c.file) + QLatin1String(c.ext);
        // With just one format in the folder, the extension of the draft shows which template was
        // taken.
        ASSERT_TRUE(QFile::copy(QDir(Templates).filePath(name), folder.filePath(name)));
        setTemplateFolder(folder.path());
        form->FormShow();
        // The form is reused, so the chapter quoted in the previous round must go first.
        form->Capitoli->clear();
        ASSERT_TRUE(form->ChooseChapter());
        form->AddChapter();
        opened.clear();
        form->mmoStatus->clear();
        // the clerk's kind is the merge's; the chapters' line breaks turn the tabbed kind to HTML
        const bool tabs = c.button == &TFormAttiWord::btnTempl_ImpAcc;
        if (tabs) {
            // Setting the index from code does not emit activated, which Qt sends only for a
            // user's choice, so the signal follows by hand.
            form->lbxDataSource->setCurrentIndex(TMailMerge::dsWordTabs);
            emit form->lbxDataSource->activated(TMailMerge::dsWordTabs);
        }
        QTest::mouseClick(form.get()->*c.button, Qt::LeftButton);
        if (tabs) {
            EXPECT_TRUE(form->mmoStatus->toPlainText().contains(QStringLiteral("Tabbed datasource can't be used, using HTML datasource instead.")));
            EXPECT_EQ(form->MailMerge->DatasourceType(), TMailMerge::dsHtml) << "the switch stays for the next drafts";
        }

        // Exactly one path per click, as the list was cleared above; on failure the last box tells
        // why.
        ASSERT_EQ(opened.size(), 1) << c.file << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        const QString draft = form->MailMerge->WordDoc();
        EXPECT_EQ(opened.first(), draft);
        EXPECT_TRUE(draft.endsWith(QLatin1String(c.ext))) << draft.toStdString();
        const QByteArray xml = ZipPart(draft, c.part);
        ASSERT_FALSE(xml.isEmpty()) << c.file;
        // The values are compared as the UTF-8 bytes of the XML. Ampersand and angle brackets must
        // be escaped, while quotes may stand as they are in element text.
        for (const QByteArray& value : { QByteArray("Dott. Mario Rossi"), QByteArray("Ragioneria \xe2\x82\xac \xd0\x96"), c.number,
                 QByteArray("15/03/2031"), QByteArray("A&amp;B&lt;C&gt; \"urgente\""), QByteArray("Cap./Art.1040/2 Spese postali 1040/2") })
            EXPECT_TRUE(xml.contains(value)) << c.file << " lacks " << value.constData();
        EXPECT_TRUE(form->mmoStatus->toPlainText().endsWith(QStringLiteral("Done!"))) << form->mmoStatus->toPlainText().toStdString();
    }
}

TEST_F(FormAttiWordTest, TemplateFolderMustBeAFullPathThatHoldsTheTemplate)
{
    struct Case {
        QString folder; // null: no option
        QString message;
    };
    // Only the path is made up here; the folder is not created, so the template cannot be found in
    // it.
    const QString missing = work.filePath(QStringLiteral("modelli"));
    const Case cases[] = {
        { QString(), QStringLiteral("document file \"Templ_Liq.odt\" must be a full path and file name") },
        { missing, QStringLiteral("Document file not found: ") + QDir(missing).filePath(QStringLiteral("Templ_Liq.odt")) },
    };
    // Shown first, as otherwise the visibility check at the end would fail whatever the button
    // does.
    form->show();
    for (const Case& c : cases) {
        setTemplateFolder(c.folder);
        form->FormShow();
        // Boxes add up over the cases, so each case checks for one more than before.
        const int before = boxes.count();
        QTest::mouseClick(form->btnTempl_Liq, Qt::LeftButton);
        ASSERT_EQ(boxes.count(), before + 1);
        EXPECT_EQ(boxes.last().text, c.message);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(form->isVisible()) << "the form stays open";
    }
}

TEST_F(FormAttiWordTest, DemoBodyFindsTheFourSampleTemplates)
{
    // The folder option is not touched here: the folder comes from the body itself.
    form->FormShow();
    ASSERT_FALSE(form->TemplateFolder().isEmpty());
    // Base names without extension: TemplateFile resolves each to a file in the folder, and that
    // file must exist.
    for (const char* name : { "Templ_Liq", "Templ_ImpAcc", "Templ_Prop", "template3" })
        EXPECT_TRUE(QFileInfo::exists(TMailMerge::TemplateFile(form->TemplateFolder(), QString::fromLatin1(name)))) << name;
}
