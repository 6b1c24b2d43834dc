// The split frames, the breakdown dialog and the sibling product's centre tree on the demo body:
// amounts and percentages computed to whole units and limited to 0-100, the realignment question by
// movement kind, a refused save that keeps both the stored split and what was typed, the rows of a
// centre gone from the register, the tree narrowed to the own split's centres, the copy of a split
// and the calculator on a line's amount.

#include "base/MsgDlg.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/AttributeDialog.h"
#include "core/main/FrmDMMain.h"
#include "database/economic/cost_centres/CostCentresDatabase.h"
#include "database/economic/journal/JournalDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "economic/cost_centres/CentreSearch.h"
#include "economic/cost_centres/FrameDettCdCFin.h"
#include "economic/cost_centres/FrmDlgDettCdC.h"
#include "economic/cost_centres/FrmLkCentriZorak.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#include "testing/TestDatabase.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QCheckBox>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::economic;

// Failures name the texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kRealign = S("Vuoi allineare anche la scomposizione dei centri delle scritture economiche dei precedenti movimenti collegati?");

class CostCentreFramesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db::RegisterMovementsDatabase();
        db::RegisterInvoicesDatabase();
        db::RegisterCostCentresDatabase();
        // the voucher lines a split may belong to
        db::RegisterPettyCashDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        SetSessionCode(body->sessionText());
        main = std::make_unique<TDMMain>();
        main->Connection->setConnectionName(body->connectionName());
        main->Connection->setUserName(body->bodyUser());
        main->Connection->setConnected(true);
        main->BindStoredToConnection();
        DMMain = main.get();
        schema = S("zorak_") + body->database().schemaName().right(12).toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
        db::OpenSiblingSchema(body->connection(), schema, true);
        option("SCHEMAZORAK", schema);
        idImp = value(S("SELECT MIN(IDIMP) FROM CFIMPEGNI"));
        for (const char* code : {"10", "20", "30"})
            insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S(code)}, {S("DESCDC"), S("Centro ") + S(code)}});
        for (int number : {901, 902})
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), idImp.toLongLong()}, {S("NUMDETTIMP"), number}, {S("DTAMOV"), S("2025-03-01")},
                                        {S("IMPINI"), qint64(100000)}});
        forms::TAttributeDialog::SetDriver([this](forms::TAttributeDialog& d) {
            const auto it = drivers.find(d.objectName());
            EXPECT_NE(it, drivers.end()) << "no script for " << d.objectName().toStdString();
            return it == drivers.end() ? 2 : it.value()(d);
        });
    }
    void TearDown() override
    {
        forms::TAttributeDialog::SetDriver({});
        DMMain = nullptr;
        main.reset();
        SetSessionCode(QString());
        if (corvan::testing::IsPostgresRun())
            db::SqlRunner(body->connection()).execDirect(S("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    }

    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = db::SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? QString() : v.toString();
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        db::RunInTransaction(body->connection(), [&](db::SqlRunner& sql) { db::InsertRow(sql, *db::FindTable(table), v); });
    }
    void option(const char* name, const QString& v)
    {
        if (db::SqlRunner(body->connection()).exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), {v, S(name)}) == 0)
            exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"), {S(name), v, S(name)});
        main->CFOpzioni->close();
        main->CFOpzioni->open();
    }
    // A split through the frame's header commands: total and the way its rows are given.
    void confirmHeader(TFrameDettCdC* f, const char* total, bool byPercentage)
    {
        f->BtnUpdTest->click();
        f->EdtImporto->SetText(S(total));
        (byPercentage ? f->RBPerc : f->RBImporto)->setChecked(true);
        f->BtnConfermaTest->click();
        ASSERT_FALSE(f->HeaderId().isEmpty()) << boxTexts().join(S(" | ")).toStdString();
    }
    QStringList boxTexts()
    {
        QStringList out;
        for (const MsgRequest& r : boxes.boxes())
            out << r.text;
        boxes.clear();
        return out;
    }
    // "code amount percentage" of the grid's lines that name a centre.
    static QStringList lines(const TFrameDettCdC* f)
    {
        QStringList out;
        for (int r = 0; r < f->Grid()->rowCount(); ++r)
            if (!f->Cell(r, 0).isEmpty())
                out << S("%1 %2 %3").arg(f->Cell(r, 0), f->Cell(r, f->AmountColumn()), f->Cell(r, f->PercentColumn()));
        return out;
    }
    QStringList storedRows(const QString& header)
    {
        QStringList out;
        QSqlQuery q = db::SqlRunner(body->connection())
                          .query(S("SELECT CODCDC, IMPORTO FROM CFDETTFINPERCDC WHERE IDFINPERCDC = ? ORDER BY CODCDC"), {header.toLongLong()});
        while (q.next())
            out << q.value(0).toString() + S("=") + Amount::fromCents(q.value(1).toLongLong()).toWireText();
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    std::unique_ptr<TDMMain> main;
    corvan::testing::ScriptedResponder boxes;
    QHash<QString, std::function<int(forms::TAttributeDialog&)>> drivers;
    QString schema, idImp;
};

// By percentages a line's amount is the share of the total rounded to a whole unit (a first
// decimal of 5 up); a percentage is kept within 0 and 100; by amounts a new line takes what is left.
TEST_F(CostCentreFramesTest, AmountsAndPercentagesAreWholeUnitsWithinTheirLimits)
{
    TFrameDettCdCCORVAN f;
    f.Inizializza(idImp, S("901"), 0);
    EXPECT_TRUE(f.BtnUpdTest->isEnabled());
    EXPECT_FALSE(f.BtnUpd->isEnabled()) << "no split yet: only the header's Modifica";
    EXPECT_EQ(f.Grid()->rowCount(), 1);
    const struct { const char* total; const char* percentage; const char* amount; const char* kept; } cases[] = {
        {"1000,50", "50", "500", "50"}, {"125,00", "2", "3", "2"},     {"100,00", "2,45", "2", "2,45"},
        {"100,00", "120", "100", "100"}, {"100,00", "-5", "0", "0"},
    };
    confirmHeader(&f, "100,00", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.total) + " at " + c.percentage);
        f.BtnUpdTest->click();
        f.EdtImporto->SetText(S(c.total));
        f.BtnConfermaTest->click();
        f.BtnUpd->click();
        f.SetCell(0, 0, S("10"));
        f.SetCell(0, f.PercentColumn(), S(c.percentage));
        EXPECT_EQ(lines(&f), QStringList{S("10 %1 %2").arg(S(c.amount), S(c.kept))});
        f.BtnAnnulla->click();
    }

    // by amounts: a centre chosen on a new line takes what the other lines leave of the total
    f.BtnUpdTest->click();
    f.EdtImporto->SetText(S("1000,00"));
    f.RBImporto->setChecked(true);
    f.BtnConfermaTest->click();
    f.BtnUpd->click();
    f.SetCell(0, 0, S("10"));
    f.SetCell(0, f.AmountColumn(), S("250"));
    ASSERT_TRUE(f.AddRow());
    f.SetCell(1, 0, S("20"));
    EXPECT_EQ(lines(&f), (QStringList{S("10 250 25"), S("20 750 75")}));
    EXPECT_EQ(f.Cell(1, 1), S("Centro 20"));
    f.SetCell(1, 0, S("99"));
    EXPECT_EQ(f.Cell(1, 0), QString()) << "a code the register does not hold is emptied";
}

// Saving the rows asks whether to realign the journal for a commitment, an invoice or an assessment,
// never for the petty-cash vouchers and the loans.
TEST_F(CostCentreFramesTest, OnlyTheFinancialMovementsAskTheRealignmentQuestion)
{
    const QString invoice = value(S("SELECT MIN(IDFATT) FROM CIFATTURE"));
    const QString acc = value(S("SELECT MIN(IDACC) FROM CFDETTACCERTAMENTI"));
    const QString accDetail = value(S("SELECT MIN(NUMDETTACC) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {acc.toLongLong()});
    const struct { int kind; QString id, detail; bool asks; } cases[] = {
        {0, idImp, S("901"), true}, {1, invoice, QString(), true}, {2, acc, accDetail, true}, {3, S("71"), S("1"), false},
        {4, S("72"), S("1"), false}, {5, S("73"), QString(), false}, {6, S("POS-9"), S("2"), false},
    };
    // the vouchers' and loans' rows, where this body keeps their registers
    const struct { const char* table; QVariantHash keys; } movements[] = {
        {"ECDETTBECSPESA", {{S("IDBECSPESA"), 71}, {S("NUMDETTBEC"), 1}}},
        {"ECDETTBECENTRATA", {{S("IDBECENTRATA"), 72}, {S("NUMDETTBEC"), 1}}},
        {"MUPIANIAMMORT", {{S("POSIZIONE"), S("POS-9")}, {S("NUMRATA"), 2}}},
    };
    for (const auto& m : movements)
        if (db::FindTable(S(m.table)))
            insert(S(m.table), m.keys);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.id.isEmpty())
            continue;
        TFrameDettCdCZORAK f;
        f.CaricaAzioni();
        f.Inizializza(c.id, c.detail, c.kind);
        confirmHeader(&f, "100,00", false);
        f.BtnUpd->click();
        f.SetCell(0, 0, S("ZSEG"));
        boxes.push(ResultNo);
        f.BtnConferma->click();
        EXPECT_EQ(boxTexts(), c.asks ? QStringList{kRealign} : QStringList());
        EXPECT_EQ(lines(&f), QStringList{S("ZSEG 100,00 100")});
        EXPECT_EQ(f.DetailMode(), S("RICERCA"));
    }
}

// A refused row leaves the stored split as it was and the lines as typed, still open for change;
// a row of a centre gone from the register is shown and marked, not dropped unseen.
TEST_F(CostCentreFramesTest, ARefusedSaveKeepsTheSplitAndTheLinesTyped)
{
    TFrameDettCdCCORVAN f;
    f.Inizializza(idImp, S("901"), 0);
    confirmHeader(&f, "1000,00", false);
    f.BtnUpd->click();
    f.SetCell(0, 0, S("10"));
    f.SetCell(0, f.AmountColumn(), S("600"));
    f.AddRow();
    f.SetCell(1, 0, S("30"));
    boxes.push(ResultNo);
    f.BtnConferma->click();
    boxTexts();
    EXPECT_EQ(storedRows(f.HeaderId()), (QStringList{S("10=600,00"), S("30=400,00")}));

    f.BtnUpd->click();
    f.AddRow();
    f.SetCell(2, 0, S("20"));
    f.SetCell(2, f.AmountColumn(), S("500"));
    f.BtnConferma->click();
    const QStringList said = boxTexts();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(S("supera l'importo da ripartire"))) << said[0].toStdString();
    EXPECT_EQ(storedRows(f.HeaderId()), (QStringList{S("10=600,00"), S("30=400,00")}));
    EXPECT_EQ(lines(&f), (QStringList{S("10 600,00 60"), S("30 400,00 40"), S("20 500 50")}));
    EXPECT_EQ(f.DetailMode(), S("MODIFICA"));
    f.BtnAnnulla->click();
    EXPECT_EQ(lines(&f), (QStringList{S("10 600,00 60"), S("30 400,00 40")}));

    exec(S("DELETE FROM CFCENTRIDICOSTORICAVO WHERE CODCDC = '30'"));
    f.Inizializza(idImp, S("901"), 0);
    EXPECT_EQ(lines(&f), (QStringList{S("10 600,00 60"), S("30 400,00 40")}));
    EXPECT_EQ(f.Cell(1, 1), S("30 - (non più nel registro dei centri)"));
}

// The sibling tree opens narrowed to the centres standing for those of the movement's own split (10
// and 20), each with its whole subtree, expanded; "Visualizza tutti" gives every root, collapsed.
TEST_F(CostCentreFramesTest, AnOwnSplitOverTwoCentresNarrowsTheSiblingTreeToTheirs)
{
    const struct { const char* code; const char* parent; const char* final; const char* own; } centres[] = {
        {"G10", nullptr, "CDG", "10"}, {"G10A", "G10", "CDG", nullptr}, {"G10A1", "G10A", "CDG", nullptr}, {"S20", "ZRAG", "CDS", "20"},
        {"G30", nullptr, "CDG", "30"}, {"R10", nullptr, "CDR", "10"},
    };
    for (const auto& c : centres)
        exec(S("INSERT INTO %1.CGCENTRODICOSTO (CODCDC, DESCDC, CODCENTROPADRE, CODFINALCENTRO, PTRCFCENTRIDICOSTORICAVO) VALUES (?, ?, ?, ?, ?)")
                 .arg(schema),
             {S(c.code), S("Centro ") + S(c.code), c.parent ? QVariant(S(c.parent)) : QVariant(), S(c.final),
              c.own ? QVariant(S(c.own)) : QVariant()});
    TFrameDettCdCCORVAN own;
    own.Inizializza(idImp, S("901"), 0);
    confirmHeader(&own, "100,00", false);
    own.BtnUpd->click();
    own.SetCell(0, 0, S("10"));
    own.SetCell(0, own.AmountColumn(), S("50"));
    own.AddRow();
    own.SetCell(1, 0, S("20"));
    boxes.push(ResultNo);
    own.BtnConferma->click();
    TFrameDettCdCZORAK sibling;
    sibling.Inizializza(idImp, S("901"), 0);
    confirmHeader(&sibling, "100,00", false);
    boxTexts();

    TFormLkCentriZorak lookup(sibling.HeaderId());
    lookup.FormShow();
    EXPECT_EQ(lookup.OwnSplit(), own.HeaderId());
    EXPECT_FALSE(lookup.CkBViewAll->isChecked());
    const auto shown = [&] {
        QStringList out;
        for (QTreeWidgetItemIterator it(lookup.TreeViewAll); *it; ++it)
            out << QString((*it)->parent() ? (*it)->parent()->parent() ? 2 : 1 : 0, QLatin1Char(' ')) + (*it)->text(0) +
                       ((*it)->childCount() && !(*it)->isExpanded() ? S(" +") : QString());
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{S("Centri di Gestione"), S(" G10-Centro G10"), S("  G10A-Centro G10A"), S("  G10A1-Centro G10A1"),
                                    S("Centri di Spesa"), S(" S20-Centro S20")}));
    lookup.CkBViewAll->click();
    const QStringList all = shown();
    EXPECT_TRUE(all.contains(S(" G10-Centro G10 +")));
    EXPECT_TRUE(all.contains(S(" G30-Centro G30")));
    EXPECT_FALSE(all.contains(S(" S20-Centro S20"))) << "a sub-centre is no root";
    EXPECT_FALSE(all.join(S("|")).contains(S("R10"))) << "only the groups CDG and CDS are drawn";

    // the search finds codes from their start; one outside the tree is skipped
    lookup.CkBViewAll->click();
    lookup.Search->EdtCodFlt->setText(S("G"));
    lookup.Search->Trova();
    ASSERT_NE(lookup.TreeViewAll->currentItem(), nullptr);
    EXPECT_EQ(lookup.TreeViewAll->currentItem()->text(0), S("G10-Centro G10"));
    lookup.Search->EdtCodFlt->setText(S("G30"));
    lookup.Search->Trova();
    EXPECT_EQ(lookup.TreeViewAll->currentItem()->text(0), S("G10-Centro G10")) << "G30 is outside the narrowed tree";
    lookup.TreeViewAll->setCurrentItem(lookup.TreeViewAll->topLevelItem(0));
    lookup.BtnConferma->click();
    EXPECT_TRUE(lookup.ResultCode.isEmpty()) << "a group is not a centre";
}

// "Duplica" of the commitment form: the detail's sibling split reaches the detail without one, as the
// dialog then shows it; the dialog shows only the frame asked for, and the calculator writes into the
// line it was opened on.
TEST_F(CostCentreFramesTest, DuplicaCopiesASplitThatTheDialogShows)
{
    {
        TFrameDettCdCZORAK f;
        f.CaricaAzioni();
        f.Inizializza(idImp, S("901"), 0);
        confirmHeader(&f, "1000,00", true);
        f.BtnUpd->click();
        f.SetCell(0, 0, S("ZSEG"));
        f.SetCell(0, f.PercentColumn(), S("30"));
        f.AddRow();
        f.SetCell(1, 0, S("ZMEN"));
        boxes.push(ResultNo);
        f.BtnConferma->click();
        boxTexts();
    }
    QStringList args{idImp, S("901"), GetSessionCode(), S("?")};
    ASSERT_TRUE(CallStoredFunction(DMMain->Stored, S("pkFinPerCdC"), S("fnCopiaDettCdcZorak"), args)) << boxTexts().join(S("|")).toStdString();

    TFormDlgDettCdC sibling(false, idImp, S("902"), 0);
    sibling.FormShow();
    EXPECT_TRUE(sibling.PageControl1->tabBar()->isHidden());
    EXPECT_EQ(sibling.PageControl1->currentWidget(), sibling.TSZorak);
    EXPECT_EQ(lines(sibling.FrameDettCdCZORAK1), (QStringList{S("ZMEN 700,00 70"), S("ZSEG 300,00 30")}));

    TFormDlgDettCdC own(true, idImp, S("902"), 0);
    own.FormShow();
    EXPECT_EQ(own.PageControl1->currentWidget(), own.TSCorvan);
    TFrameDettCdCCORVAN* f = own.FrameDettCdCCORVAN1;
    confirmHeader(f, "200,00", false);
    emit f->GridDoubleClicked();
    ASSERT_EQ(f->DetailMode(), S("MODIFICA")) << "a double click opens the rows for change";
    f->SetCell(0, 0, S("10"));
    f->AddRow();
    f->SetCell(1, 0, S("20"));
    f->SetCell(1, f->AmountColumn(), S("30"));
    own.EllipsClick(1, f->AmountColumn());
    EXPECT_EQ(own.CalcLine(), 1);
    own.Calc->Calculator()->PressAll(S("*2="));
    EXPECT_EQ(f->Cell(1, f->AmountColumn()), S("60,00"));
    EXPECT_EQ(f->Cell(0, f->AmountColumn()), S("200")) << "the other line keeps its amount";
}

} // namespace
