// The information pages of the chapters form over the movements of the chapter, the loans that pay on
// it and the sibling schemas of the personnel forecast and of the cost-centre objectives.

#include "PegLinkedFixture.h"

#include "budget/structure/PegInfoPages.h"
#include "budget/structure/FrmDlgClass.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/menu/CommandDispatcher.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace corvan::budget::testing {

namespace {
// Reads the literal as UTF-8, which the § in the objectives' keys needs; it also turns the char
// pointers of the case tables into QString.
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

// Tests write their movements, loans or sibling tables first, then call showInfo() and compare the
// grids and total labels with amounts worked out by hand. Amounts are whole cents: 50000 is
// 500,00.
class PegInfoPagesTest : public PegLinkedTest {
protected:
    void TearDown() override
    {
        // The form goes before the sibling schema, because its queries may still be reading there
        // and the schema cannot be taken away under an open reader.
        form.reset();
        if (!m_sibling.isEmpty()) {
            QSqlQuery q(body->connection());
            q.exec(postgres() ? QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_sibling) : QStringLiteral("DETACH DATABASE %1").arg(m_sibling));
        }
        // The handler registered by the double-click test captures that test's local variables, so
        // it must not stay in the dispatcher after the test. The call is made after every test,
        // whether or not it registered one.
        CommandDispatcher::instance().Unregister(L("TFormGestSpesa.ShowForm"));
        CapitoliPEGTest::TearDown();
    }
    bool postgres() const { return body->database().engineName().contains(L("postgres"), Qt::CaseInsensitive); }

    // A movement header of a table (key, number and date columns as named there) on a chapter.
    void header(const QString& table, const char* prefix, int id, int year_, int chapter, qint64 amount, const char* day, bool cancelled)
    {
        // The prefix makes the column names: IMP gives IDIMP, NUMIMP and DTAIMP.
        const QString p = QString::fromLatin1(prefix);
        // The first arg call fills %1 and %2 together; each later one fills the lowest marker
        // left. %3 and %4 stand twice, so the number equals the id and the date starts with the
        // year: id 7001, year 2026 and day "02-01" give number 7001 and date 2026-02-01. A
        // cancelled movement gets 10 December of its year in DTAANN, a live one NULL.
        exec(QStringLiteral("INSERT INTO %1 (ID%2, ESER, NUM%2, DTA%2, IDCAPITOLO, IMPINI, DTAANN) VALUES (%3, %4, %3, '%4-%5', %6, %7, %8)")
                 .arg(table, p)
                 .arg(id)
                 .arg(year_)
                 .arg(QString::fromLatin1(day))
                 .arg(chapter)
                 .arg(amount)
                 .arg(cancelled ? QStringLiteral("'%1-12-10'").arg(year_) : L("NULL")));
    }
    // A commitment (or assessment) with one detail, and its orders: {amount, cancelled}.
    void commitment(bool revenue, int id, int chapter, int year_, qint64 amount, const QList<std::pair<qint64, bool>>& orders,
                    bool cancelled = false)
    {
        // The side of the budget chooses the tables and the key columns; the rest of the method is
        // the same for revenue and expenditure.
        const char* kind = revenue ? "ACC" : "IMP";
        header(revenue ? L("CFACCERTAMENTI") : L("CFIMPEGNI"), kind, id, year_, chapter, amount, "02-01", cancelled);
        exec(QStringLiteral("INSERT INTO %1 (ID%2, NUMDETT%2, IMPINI) VALUES (%3, 1, %4)")
                 .arg(revenue ? L("CFDETTACCERTAMENTI") : L("CFDETTIMPEGNI"), QString::fromLatin1(kind))
                 .arg(id)
                 .arg(amount));
        int n = 0;
        for (const auto& [cents, off] : orders) {
            // Order ids come from the commitment's: 7001 gives 70011, 70012 and so on. Tests rely
            // on this when they name an order, and an eleventh order would take 70021, the first
            // id of commitment 7002.
            const int order = id * 10 + ++n;
            const char* orderKind = revenue ? "REV" : "MAND";
            header(revenue ? L("CFREVERSALI") : L("CFMANDATI"), orderKind, order, year_, chapter, cents, "03-01", off);
            // The order is tied to the commitment here, detail 1 to detail 1; its header names
            // only the chapter.
            exec(QStringLiteral("INSERT INTO %1 (ID%2, NUMDETT%2, ID%3, NUMDETT%3, IMPINI) VALUES (%4, 1, %5, 1, %6)")
                     .arg(revenue ? L("CFDETTREVERSALI") : L("CFDETTMANDATI"), QString::fromLatin1(orderKind), QString::fromLatin1(kind))
                     .arg(order)
                     .arg(id)
                     .arg(cents));
        }
    }
    // The form on a chapter, its "Informazioni" page shown.
    TPegInfoPages* showInfo(const QString& id)
    {
        // A form already open is used again. A test that changes an option between two calls
        // therefore resets form first, so that the next call opens a new one.
        TFormCapitoliPEG* f = form ? form.get() : open();
        EXPECT_TRUE(selectChapter(f->DBTreeCDR, id));
        // The chapter is chosen before the page is brought to the front; a chapter chosen while
        // the page is already shown is a separate case, tried in the residual test.
        f->PagePeg->setCurrentWidget(f->TSInfo);
        return f->Info();
    }
    // -1 tells a grid without a model from a grid with no rows, so an expected 0 cannot be met by
    // a grid that was never filled.
    int rows(QAbstractItemView* grid) const { return grid->model() ? grid->model()->rowCount() : -1; }

    // A schema of a sibling product beside the body's: an attached file or a PostgreSQL schema.
    QString sibling(const char* prefix, const QStringList& ddl)
    {
        // The session text keeps the name apart from that of other sessions. It is stored before
        // anything is created, so TearDown also removes a schema whose tables were only partly
        // made.
        m_sibling = QString::fromLatin1(prefix) + body->sessionText();
        // Either way the tables are then reached as schema.table, so the statements that follow
        // are the same on both engines.
        if (postgres())
            exec(QStringLiteral("CREATE SCHEMA %1").arg(m_sibling));
        else
            exec(QStringLiteral("ATTACH DATABASE '%1/%2.sqlite' AS %2").arg(body->database().dataFolder(), m_sibling));
        for (const QString& s : ddl)
            exec(QString(s).replace(L("<S>"), m_sibling));
        return m_sibling;
    }

    // Empty as long as the test has made no sibling schema, which is how TearDown knows there is
    // nothing to remove.
    QString m_sibling;
};

TEST_F(PegInfoPagesTest, ACancelledOrderIsListedWithItsDateButLeftOutOfTheTotals)
{
    // expenditure 12/1: a commitment of 500,00, an order of 200,00 and a cancelled one of 100,00;
    // revenue 12/1: an assessment of 800,00, a collection of 300,00 and a cancelled one of 50,00
    commitment(false, 7001, 9001, year, 50000, {{20000, false}, {10000, true}});
    commitment(true, 7101, 9003, year, 80000, {{30000, false}, {5000, true}});
    // Expected amounts: for 9001, 50000 less the live order of 20000 leaves 30000; for 9003, 80000
    // less 30000 leaves 50000. Had the cancelled orders counted, 20000 and 45000 would be left.
    const struct {
        const char* chapter;
        const char* tabs[2];
        const char* cancelledTitle;
        qint64 listed, toGo, ordered;
    } cases[] = {{"9001", {"Impegni", "Mandati"}, "Annullato il", 50000, 30000, 20000},
                 {"9003", {"Accertamenti", "Reversali"}, "Annullata il", 80000, 50000, 30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chapter);
        // The second pass moves the same form from an expenditure chapter to a revenue one, so tab
        // titles, grids and labels have to change sides and not just start out right.
        TPegInfoPages* info = showInfo(L(c.chapter));
        const bool revenue = QLatin1String(c.chapter) == QLatin1String("9003");
        EXPECT_EQ(info->PCInformazioni->tabText(0), L(c.tabs[0]));
        EXPECT_EQ(info->PCInformazioni->tabText(1), L(c.tabs[1]));
        controls::TCVwwDBGrid* movements = revenue ? info->DBGridAcc : info->DBGridImp;
        controls::TCVwwDBGrid* orders = revenue ? info->DBGridRev : info->DBGridMan;
        // isHidden reads the grid's own flag, so the answer does not depend on whether the window
        // or the tab is on screen.
        EXPECT_FALSE(movements->isHidden());
        EXPECT_TRUE((revenue ? info->DBGridImp : info->DBGridAcc)->isHidden());
        EXPECT_EQ(rows(movements), 1);
        EXPECT_EQ(rows(orders), 2) << "the cancelled order is listed";
        TDataSet* ds = orders->DataSource()->dataSet();
        EXPECT_EQ(ds->fieldByName(L("DTAANN"))->displayLabel(), L(c.cancelledTitle));
        int cancelled = 0;
        // Walks all the rows: exactly one may carry a date, so the live order must have none.
        for (ds->first(); !ds->eof(); ds->next())
            cancelled += ds->fieldByName(L("DTAANN"))->isNull() ? 0 : 1;
        EXPECT_EQ(cancelled, 1);
        EXPECT_EQ((revenue ? info->LblTotAccIni : info->LblTotImpIni)->text(), Euro(c.listed));
        EXPECT_EQ((revenue ? info->LblTotAccRes : info->LblTotImpRes)->text(), Euro(c.toGo)) << "what the live orders leave";
        EXPECT_EQ((revenue ? info->LblTotRevIni : info->LblTotManIni)->text(), Euro(c.ordered)) << "without the cancelled order";
    }
}

TEST_F(PegInfoPagesTest, TheResidualCountsWhatEarlierYearsLeftOnTheSameChapterNumber)
{
    // last year's 12/1 and 12/2; this year's commitments are not residual, nor a cancelled one
    exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, TMSLOCK) "
                        "SELECT IDCAPITOLO + 100, ESER - 1, APP, CAP, ART, UEB, CODVOCE, CODCDR, 'T' FROM CFCAPITOLIPEG WHERE IDCAPITOLO IN (9001, 9002)"));
    // 9101 and 9102 are the copies just made of 9001 and 9002: other ids, the year before, the
    // same chapter and article numbers. The residual can therefore not be found by chapter id. The
    // 5000 of the cancelled order remain in it: 40000 less 15000 is 25000, not 20000.
    commitment(false, 7201, 9101, year - 1, 40000, {{15000, false}, {5000, true}}); // 250,00 left
    commitment(false, 7202, 9101, year - 1, 9900, {}, true);                        // cancelled
    commitment(false, 7203, 9102, year - 1, 7700, {});                              // another chapter
    commitment(false, 7204, 9001, year, 12300, {});                                 // this year
    TPegInfoPages* info = showInfo(L("9001"));
    ASSERT_TRUE(info);
    EXPECT_EQ(form->EdtResiduo->GetAmount().cents(), 25000);
    // The page stays in front while the node changes, so the amount has to follow the selection:
    // 9002 gets the 7700 of its own copy, 9102.
    ASSERT_TRUE(selectChapter(form->DBTreeCDR, L("9002")));
    EXPECT_EQ(form->EdtResiduo->GetAmount().cents(), 7700) << "a node chosen while the page is shown";
}

TEST_F(PegInfoPagesTest, TheLoansPageListsEveryQuotaRowAndAlignsTheProposal)
{
    // the page's own loans, not the demo body's
    for (const char* t : {"MUMANDMUTUI", "MUPIANIAMMORT", "MUANAGRMUTUI"})
        exec(L("DELETE FROM %1").arg(L(t)));
    exec(L("INSERT INTO MUANAGRMUTUI (POSIZIONE, DESTIPOOPERA) VALUES ('M01', 'Scuola'), ('M02', 'Strade')"));
    // interest and capital of M01 are equal: both rows stay
    exec(L("INSERT INTO MUMANDMUTUI (IDMANDMUTUO, POSIZIONE, NUMRATA, IDCAPQUOTAINTER, IMPCAPQUOTAINTER) VALUES "
           "(1, 'M01', 1, 9001, 10000), (2, 'M02', 1, 9001, 2500), (3, 'M02', 2, 9001, 2500), (4, 'M01', 2, 9002, 99900)"));
    exec(L("INSERT INTO MUPIANIAMMORT (POSIZIONE, NUMRATA, IDCAPQUOTACAPIT, IMPQUOTACAPIT) VALUES ('M01', 1, 9001, 10000)"));
    TPegInfoPages* info = showInfo(L("9001"));
    // One row for each loan and kind of quota: M01 interest 10000, M01 capital 10000, and M02
    // interest, whose two instalments of 2500 make one row of 5000. That is 25000 in all; if the
    // two equal rows of M01 fell together it would be 15000. The 99900 belong to chapter 9002.
    EXPECT_EQ(rows(info->DBGridMutuiCap), 3);
    EXPECT_EQ(info->LblTotMutui->text(), Euro(25000));
    EXPECT_FALSE(info->BtnAllineaMutui->isEnabled()) << "no amount open while searching";
    ASSERT_TRUE(form->Modifica());
    EXPECT_TRUE(info->BtnAllineaMutui->isEnabled());
    // The click carries the total of the loans into the proposal field of the form, which is why
    // the form must be in modification first.
    info->BtnAllineaMutui->click();
    EXPECT_EQ(form->EdtImpPro->GetAmount().cents(), 25000);
}

TEST_F(PegInfoPagesTest, TwoInterestAssignmentsOfOneInstalmentBothCountOnTheLoansPage)
{
    for (const char* t : {"MUMANDMUTUI", "MUPIANIAMMORT", "MUANAGRMUTUI"})
        exec(L("DELETE FROM %1").arg(L(t)));
    exec(L("INSERT INTO MUANAGRMUTUI (POSIZIONE, DESTIPOOPERA, FLIMPORT, TMSLOCK) VALUES ('M01', 'Scuola', 'N', 'T0')"));
    // The interest of the instalment is 30000, just what the two assignments below, 100,00 and
    // 200,00, add up to.
    exec(L("INSERT INTO MUPIANIAMMORT (POSIZIONE, NUMRATA, DTASCADRATA, IMPQUOTACAPIT, IMPQUOTAINTER) VALUES ('M01', 1, '2026-07-01', 50000, 30000)"));
    // the register's way: under the loan's lock, one assignment after the other on the same instalment
    QStringList lock{L("M01"), GetSessionCode(), L("T0"), L("?")};
    ASSERT_TRUE(CallStoredFunction(&proc, L("PkMutui"), L("fnMUAnagrMutuiRLkDph"), lock));
    for (const char* part : {"100,00", "200,00"}) {
        // The amount travels as text with a decimal comma, so "100,00" stands for 10000 cents.
        QStringList args{L("M01"), L("1"), L(kChapter12), QString(), QString(), QString(), QString(), L(part), GetSessionCode(), L("?")};
        ASSERT_TRUE(CallStoredFunction(&proc, L("PkMutui"), L("fnMUMandMutuiQIIns"), args)) << part;
    }
    TPegInfoPages* info = showInfo(L(kChapter12));
    // Both assignments have the same loan and the same instalment. They share one row, yet the
    // total must hold 10000 and 20000, not just one of them.
    EXPECT_EQ(rows(info->DBGridMutuiCap), 1) << "one row for the loan";
    EXPECT_EQ(info->LblTotMutui->text(), Euro(30000)) << "both assignments of the instalment counted";
}

TEST_F(PegInfoPagesTest, ThePersonnelForecastReadsTheBodiesOfTheOptionOneByOne)
{
    sibling("DRM", {L("CREATE TABLE <S>.GPRISCONTBP (IDRBILPREV INTEGER, IDCDC INTEGER, IDCAPITOLO INTEGER, CODMESEDET INTEGER, IMPMANREV BIGINT)"),
                    L("CREATE TABLE <S>.GPBILPREV (IDRBILPREV INTEGER, CODVERSIONE INTEGER, CODENTEAZ VARCHAR(10))"),
                    L("CREATE TABLE <S>.GPLCDC (IDRCDC INTEGER, DESCDC VARCHAR(50))"),
                    L("CREATE TABLE <S>.GPENTEAZ (CODENTEAZ VARCHAR(10), DESENTEAZI VARCHAR(50))"),
                    L("INSERT INTO <S>.GPENTEAZ VALUES ('12', 'Comune'), ('15', 'Casa di riposo'), ('20', 'Biblioteca')"),
                    L("INSERT INTO <S>.GPLCDC VALUES (1, 'Uffici')"),
                    L("INSERT INTO <S>.GPBILPREV VALUES (1, 0, '12'), (2, 0, '15'), (3, 0, '20'), (4, 1, '12')"),
                    // body 12: two months that are not the yearly row are left out, a second version too
                    L("INSERT INTO <S>.GPRISCONTBP VALUES (1, 1, 9001, 0, 10000), (1, 1, 9001, 0, 5000), (1, 1, 9001, 3, 777), "
                      "(2, 1, 9001, 0, 20000), (3, 1, 9001, 0, 40000), (4, 1, 9001, 0, 888), (1, 1, 9002, 0, 999)")});
    setOption(L("SCHEMADROMAL"), m_sibling);
    // Worked from the rows above: body 12 has 10000 and 5000 in one row of 15000, body 15 has
    // 20000, body 20 has 40000. So "12,15" gives 35000 and "12,,20" gives 55000, the empty item
    // between the commas adding nothing. Blanks around a code do not count. The text with quotes
    // is taken as a code that no body has, and an empty option reads no body: both give no rows
    // and no message.
    const struct {
        const char* bodies;
        int rows;
        qint64 total;
    } cases[] = {{"12,15", 2, 35000}, {" 15 ", 1, 20000}, {"12,,20", 2, 55000}, {"12') OR ('1'='1", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodies);
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'CODENTEDROMAL'"));
        QSqlQuery q(body->connection());
        // The list is bound and not written into the statement, because one of the cases holds
        // quotes that would end the literal.
        q.prepare(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('CODENTEDROMAL', ?)"));
        q.addBindValue(L(c.bodies));
        ASSERT_TRUE(q.exec());
        // Without this showInfo would return the form of the previous case, opened under the old
        // list of bodies.
        form.reset();
        TPegInfoPages* info = showInfo(L("9001"));
        EXPECT_EQ(rows(info->DBGridDromal), c.rows);
        EXPECT_EQ(info->LblTotDromal->text(), Euro(c.total));
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
    }
}

TEST_F(PegInfoPagesTest, TheObjectivesReadTheirSchemaAndAnUnusableNameIsShown)
{
    sibling("ZRK", {L("CREATE TABLE <S>.CGCRPREV (PTRPEGXPROGFIN VARCHAR(40), IDOBIETTIVO INTEGER, IDRISORSA INTEGER, IDAZIONE INTEGER, "
                      "IMPCOSTORICAVO BIGINT, NOTPREV VARCHAR(50))"),
                    L("CREATE TABLE <S>.CGOBIETTIVO (IDOBIETTIVO INTEGER, IDRISORSARESP INTEGER, CODCDC VARCHAR(10), ANNOOBIETTIVO INTEGER, "
                      "PROGOBIETTIVO INTEGER, TITOLOOBIETTIVO VARCHAR(50))"),
                    L("CREATE TABLE <S>.CGRISORSA (IDRISORSA INTEGER, DESCOGNOME VARCHAR(30), DESNOME VARCHAR(30), DENOMINAZIONE VARCHAR(30))"),
                    L("CREATE TABLE <S>.CGCENTRODICOSTO (CODCDC VARCHAR(10), DESCDC VARCHAR(30))"),
                    L("CREATE TABLE <S>.CGAZIONE (IDAZIONE INTEGER, TITOLOAZIONE VARCHAR(30))"),
                    L("INSERT INTO <S>.CGRISORSA VALUES (1, 'Rossi', 'Anna', 'Ufficio')"),
                    L("INSERT INTO <S>.CGCENTRODICOSTO VALUES ('C1', 'Cultura')"),
                    L("INSERT INTO <S>.CGAZIONE VALUES (1, 'Mostra')"),
                    L("INSERT INTO <S>.CGOBIETTIVO VALUES (1, 1, 'C1', 2026, 3, 'Eventi')"),
                    // 90011 is another chapter whose number starts with the same digits
                    L("INSERT INTO <S>.CGCRPREV VALUES ('9001§CC7', 1, 1, 1, 12000, 'nota'), ('9001§CC8', 1, 1, 1, 3000, NULL), "
                      "('90011§CC7', 1, 1, 1, 50000, NULL), (NULL, 1, 1, 1, 70000, NULL)")});
    setOption(L("SCHEMAZORAK"), m_sibling);
    TPegInfoPages* info = showInfo(L("9001"));
    // The key holds the chapter id, then §, then the centre. The two rows of 9001 make 12000 +
    // 3000 = 15000; comparing only the first digits would let in 90011 and its 50000. The row
    // without a key belongs to no chapter.
    ASSERT_EQ(rows(info->DBGridObbZorak), 2);
    EXPECT_EQ(info->LblTotZorak->text(), Euro(15000));
    TDataSet* ds = info->QObbZorak;
    ds->first();
    // The columns shown are put together from several tables: the centre is the part of the key
    // after §, the objective carries its number before the title, and the person in charge is
    // surname and then first name.
    EXPECT_EQ(ds->fieldByName(L("CENTROCORVAN"))->asString(), L("CC7"));
    EXPECT_EQ(ds->fieldByName(L("CENTROZORAK"))->asString(), L("C1 - Cultura"));
    EXPECT_EQ(ds->fieldByName(L("OBIETTIVO"))->asString(), L("Nr. 3 - Eventi"));
    EXPECT_EQ(ds->fieldByName(L("RESPONSABILE"))->asString(), L("Rossi Anna"));
    EXPECT_EQ(boxes.count(), 0);

    // a name that is no identifier never reaches a query; a schema that cannot be read says why
    for (const char* bad : {"ZRK; DROP TABLE CFCAPITOLIPEG", "NOSCHEMA"}) {
        SCOPED_TRACE(bad);
        // Only the option changes. m_sibling still names the schema that was really made, so
        // TearDown removes the right one.
        setOption(L("SCHEMAZORAK"), L(bad));
        form.reset();
        // Cleared on each pass, so that the single error box expected below is the one of this
        // name.
        boxes.clear();
        info = showInfo(L("9001"));
        EXPECT_EQ(rows(info->DBGridObbZorak), 0);
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, IconError);
    }
    // The first unusable name carries a DROP of this very table; that it still has rows shows the
    // text was not run.
    EXPECT_NE(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG")), L("0"));
}

TEST_F(PegInfoPagesTest, ADoubleClickOpensTheMovementThroughTheDispatcherOrSaysItIsNotThereYet)
{
    commitment(false, 7301, 9001, year, 50000, {{20000, false}});
    TPegInfoPages* info = showInfo(L("9001"));
    // No handler is registered yet, so the double click has to end in one message naming the
    // command.
    info->OpenMovement(info->DBGridImp);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, CommandNotAvailableText(L("Gestione Impegni collegati al capitolo")));

    QList<ShowFormArgs> calls;
    // The handler plays the form that would open: it notes the arguments and, before it returns,
    // pays what is left of the commitment. The page can show this only by reading its data again
    // after the call.
    ASSERT_TRUE(CommandDispatcher::instance().RegisterShowForm(L("TFormGestSpesa.ShowForm"), [&](const ShowFormArgs& a) {
        calls << a;
        // the form pays the rest meanwhile
        exec(QStringLiteral("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, IDCAPITOLO, IMPINI) VALUES (73019, %1, 73019, 9001, 30000)").arg(year));
        exec(L("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IMPINI) VALUES (73019, 1, 7301, 1, 30000)"));
        return QVariant();
    }));
    info->PCInformazioni->setCurrentWidget(info->TabRevMand);
    // Opened from the orders grid this time, where the one row is order 73011, made by
    // commitment() as 7301 times 10 plus 1. That id and the year must be among the constants
    // handed over.
    ASSERT_TRUE(info->OpenMovement(info->DBGridMan));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].caption, L("Gestione Impegni collegati al capitolo"));
    EXPECT_EQ(calls[0].user, L("ADMIN"));
    EXPECT_EQ(calls[0].constants, (QVariantList{6, 73011, year, 0}));
    EXPECT_EQ(rows(info->DBGridMan), 2) << "the orders read again";
    // 50000 less the first order of 20000 and the 30000 paid by the handler leaves nothing.
    EXPECT_EQ(info->LblTotImpRes->text(), Euro(0));
}

TEST_F(PegInfoPagesTest, TheClassificationsButtonOpensTheChaptersLinksAndShowsWhatTheyBecame)
{
    // answers an earlier test left for a dialog that never came must not meet this one's
    QApplication::processEvents();
    exec(L("INSERT INTO CFCLASS (IDCLASS, CODCLASS, DESCLASS, TMSLOCK) VALUES (9111, 'OPERA1', 'Opera uno', 'C1')"));
    TPegInfoPages* info = showInfo(L("9001"));
    form->PagePeg->setCurrentWidget(info->TSClass);
    // Starting from an empty grid, the row found at the end can only come from the second reading.
    ASSERT_EQ(rows(info->DBGridCollClass), 0);

    // If no dialog of the expected class appears, -1 and the empty text stay and the comparisons
    // below fail.
    int kind = -1;
    QString object;
    // Has to be set before the click: the click does not return while the modal dialog is open,
    // and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TFormDlgClass*>(QApplication::activeModalWidget());
        if (!d)
            return;
        kind = d->Kind();
        object = d->ObjectId();
        // the dialog links a work meanwhile
        exec(L("INSERT INTO CFCLASSMOV (IDMOV, IDCLASS, IDCAPITOLO, IMPORTO, TMSLOCK) VALUES (9411, 9111, 9001, 12345, 'L1')"));
        // Lets the click return. The dialog closes as rejected, so the page must read the links
        // again even when it was not accepted.
        d->reject();
    });
    info->BtnModificaClass->click();
    EXPECT_EQ(kind, int(TFormDlgClass::Chapter));
    EXPECT_EQ(object, L("9001"));
    EXPECT_EQ(rows(info->DBGridCollClass), 1) << "the links read again";
    EXPECT_EQ(info->LblTotClass->text(), Euro(12345));
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace corvan::budget::testing
