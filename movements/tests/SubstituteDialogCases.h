#pragma once
// The replacement-order dialog of either kind of order on the test host: what page 0 shows of the
// cancelled order replaced, the rights that let a user link or unlink it, the link written and
// removed under the order's lock, and the list of the orders that replace a cancelled one. A side's
// test file describes its orders in a `Side` and instantiates the cases over it:
//
//   struct Side {
//       using Dialog = ...;                        // the side's dialog, with its static ShowForm
//       static TCVEdit* linkEdit(Dialog&);         // the dialog's own name of the link edit
//       static TCVOraQuery* orders(Dialog&);       // and of the orders' data set
//       static bool canLock();                     // the server's order lock is there
//       static const SubstituteSide& kind();       // tables, ids and texts
//   };

#include "values/Formats.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "movements/FrmDlgSostitutivo.h"
#include "movements/tests/MovementHost.h"
#include "testing/DemoRows.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>

namespace corvan::movements::testing {

// One kind of order: its tables and fields, the movement it stands on, the ids of the test's orders
// and the captions the dialog shows.
struct SubstituteSide {
    const char *table, *key, *number, *replaced; // CFMANDATI, IDMAND, NUMMAND, IDMANDSOST
    const char *detailTable, *detailNumber;      // CFDETTMANDATI, NUMDETTMAND
    QVariantHash upstream;                       // the head's movement above ({IDLIQ: 201})
    QVariantHash detailUpstream;                 // the detail's movements and details above
    bool revenueChapter;                         // the order stands on the revenue chapter
    bool assessmentDetail;                       // its assessment has a detail of 5000,00
    // 701 cancelled, 702 replacing it, 301 of no link, 703 another cancelled, 704 replacing 701 in another year
    qint64 cancelled, replacing, plain, other, otherYear;
    const char *title, *listTitle, *caption;     // the callers' captions of page 0, page 1 and the other calls
    const char *lookup, *cancelledMark, *subjects, *replacingTitle, *noOrderCaption, *noOrder, *chooseOne;
    const char* linkEditName;
};

template <class Side>
class SubstituteDialogTest : public MovementHost {
protected:
    using Dialog = typename Side::Dialog;
    const SubstituteSide& k = Side::kind();

    void SetUp() override
    {
        MovementHost::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        standardMovements();
        if (k.assessmentDetail)
            assessmentDetail(S("5000,00"));
        order(k.cancelled, 2, 200000, {{S("DTAANN"), S("2026-03-02")}});
        order(k.replacing, 3, 200000, {{S(k.replaced), k.cancelled}});
    }
    void TearDown() override
    {
        forms::TAttributeDialog::SetDriver({});
        MovementHost::TearDown();
    }
    static void drive(std::function<int(Dialog&)> act)
    {
        forms::TAttributeDialog::SetDriver(
            [act](forms::TAttributeDialog& d) { return act(*qobject_cast<Dialog*>(&d)); });
    }
    void order(qint64 id, qint64 number, qint64 amount, QVariantHash head)
    {
        head.insert(S(k.number), number);
        for (auto i = k.upstream.begin(); i != k.upstream.end(); ++i)
            head.insert(i.key(), i.value());
        head.insert(S("IMPINI"), amount);
        head.insert(S("IDCAPITOLO"), (k.revenueChapter ? chapterE : chapterS).toLongLong());
        movement(S(k.table), S(k.key), id, head);
        QVariantHash detail = k.detailUpstream;
        detail.insert(S(k.key), id);
        detail.insert(S(k.detailNumber), 1);
        detail.insert(S("IMPINI"), amount);
        detail.insert(S("IDCREDDEB"), subject.toLongLong());
        detail.insert(S("DTAMOV"), S("2026-03-01"));
        insert(S(k.detailTable), detail);
    }
    static QString id(qint64 v) { return QString::number(v); }
    QString stamp(const QString& id) { return value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(k.table), S(k.key)), {id.toLongLong()}); }
    QString link(qint64 of) { return value(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(S(k.replaced), S(k.table), S(k.key)), {of}); }
    static void show(const QString& order, const QString& tmsLock, const QString& replaced, int page, const char* caption, const char* rights)
    {
        Dialog::ShowForm(S("2026"), order, tmsLock, replaced, page, S(caption), S("ADMIN"), S(rights));
    }
};

TYPED_TEST_SUITE_P(SubstituteDialogTest);

TYPED_TEST_P(SubstituteDialogTest, PageZeroShowsTheReplacedOrderAndItsSubjects)
{
    using D = typename TypeParam::Dialog;
    const SubstituteSide& k = this->k;
    this->drive([&](D& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 0);
        EXPECT_EQ(d.windowTitle(), this->S(k.title));
        EXPECT_EQ(d.State(), TFormDlgSostitutivo::StateView);
        EXPECT_EQ(d.State(), this->S("VISUALIZZAZIONE"));
        EXPECT_EQ(d.LblLookup->text(), this->S(k.lookup));
        EXPECT_EQ(d.EdtEser->GetText(), this->S("2026"));
        EXPECT_EQ(d.EdtNum->GetText(), this->S("2"));
        EXPECT_EQ(d.EdtImporto->GetText(), this->S("2.000,00"));
        EXPECT_EQ(d.LblAnnullata->text(), this->S(k.cancelledMark));
        EXPECT_EQ(d.PSubjects->title(), this->S(k.subjects));
        EXPECT_FALSE(d.EdtCap->GetText().isEmpty());
        EXPECT_EQ(d.StatusBar->Panel(1)->text(), this->S("UTENTE :  ADMIN"));
        EXPECT_EQ(d.StatusBar->Panel(2)->text(), this->S("VISUALIZZAZIONE"));
        EXPECT_FALSE(d.BtnIns->isEnabled());
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnDel->isEnabled());
        EXPECT_FALSE(d.BtnConferma->isEnabled());
        EXPECT_EQ(d.BtnAnnulla->text(), this->S("Chiudi"));
        EXPECT_EQ(TypeParam::linkEdit(d)->objectName(), this->S(k.linkEditName));
        EXPECT_EQ(d.DBTreeCred->topLevelItemCount(), 1);
        if (d.DBTreeCred->topLevelItemCount() == 1) {
            EXPECT_TRUE(d.DBTreeCred->topLevelItem(0)->text(0).contains(this->S("- Importo 2.000,00")))
                << d.DBTreeCred->topLevelItem(0)->text(0).toStdString();
        }
        d.BtnAnnulla->click();
        return d.result();
    });
    const QString replacing = this->id(k.replacing);
    this->show(replacing, this->stamp(replacing), this->id(k.cancelled), 0, k.title, "11111");
}

// Linking needs the insert right and no link yet; changing it the modify or the delete right.
TYPED_TEST_P(SubstituteDialogTest, TheRightsDecideWhetherTheLinkMayBeMadeOrChanged)
{
    using D = typename TypeParam::Dialog;
    const SubstituteSide& k = this->k;
    struct Case {
        const char* name;
        const char* rights;
        bool linked;
        bool update; // "Modifica", else "Inserimento"
        bool takes;  // the state is taken (needs the server's lock)
    };
    const Case cases[] = {
        {"read and print only cannot link", "10001", false, false, false},
        {"read and print only cannot change", "10001", true, true, false},
        {"insert only cannot change a link", "11000", true, true, false},
        {"insert cannot link twice", "11000", true, false, false},
        {"insert links an order with none", "11000", false, false, true},
        {"modify changes the link", "10100", true, true, true},
        {"delete changes the link", "10010", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.takes && !TypeParam::canLock())
            continue;
        this->boxes.clear();
        QString state;
        bool deletable = false;
        this->drive([&](D& d) {
            c.update ? d.BtnUpdClick() : d.BtnInsClick();
            state = d.State();
            deletable = d.BtnDel->isEnabled();
            d.BtnAnnullaClick();
            d.BtnAnnullaClick();
            return d.result();
        });
        const QString order = this->id(c.linked ? k.replacing : k.plain);
        this->show(order, this->stamp(order), c.linked ? this->id(k.cancelled) : QString(), 0, k.caption, c.rights);
        EXPECT_EQ(state, !c.takes ? this->S("VISUALIZZAZIONE") : c.update ? this->S("MODIFICA") : this->S("INSERIMENTO"));
        EXPECT_EQ(deletable, c.takes && c.update);
        EXPECT_TRUE(this->boxes.boxes().isEmpty());
    }
}

// "Conferma" asks for an order first, then writes the link; "Cancella" is reached from "Modifica"
// and removes it after asking; the lock is given back each time, so a second change can take it.
TYPED_TEST_P(SubstituteDialogTest, TheLinkIsWrittenAndRemovedUnderTheOrdersLock)
{
    using D = typename TypeParam::Dialog;
    const SubstituteSide& k = this->k;
    if (!TypeParam::canLock())
        GTEST_SKIP() << "the server's order lock is not there yet";
    this->order(k.other, 4, 100000, {{this->S("DTAANN"), this->S("2026-03-05")}});
    const QString other = this->id(k.other);
    this->drive([&](D& d) {
        d.BtnDelClick(); // not before "Modifica"
        d.BtnInsClick();
        EXPECT_EQ(d.State(), this->S("INSERIMENTO"));
        EXPECT_EQ(d.BtnAnnulla->text(), this->S("Annulla"));
        this->boxes.clear();
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), this->S("INSERIMENTO"));
        EXPECT_EQ(this->boxes.count(), 1);
        EXPECT_EQ(this->boxes.last().text, this->S(k.chooseOne));
        TypeParam::linkEdit(d)->SetText(other); // as the look-up hands it back
        d.DisplayLinked();
        EXPECT_EQ(d.EdtNum->GetText(), this->S("4"));
        d.BtnConfermaClick();
        EXPECT_EQ(d.State(), this->S("VISUALIZZAZIONE"));
        EXPECT_EQ(d.StoredLink(), other);
        EXPECT_EQ(this->link(k.plain), other);
        EXPECT_TRUE(d.BtnUpd->isEnabled());
        EXPECT_FALSE(d.BtnIns->isEnabled());

        d.BtnUpdClick();
        EXPECT_EQ(d.State(), this->S("MODIFICA"));
        EXPECT_TRUE(d.BtnDel->isEnabled());
        this->boxes.push(ResultNo);
        d.BtnDelClick();
        EXPECT_EQ(this->link(k.plain), other);
        this->boxes.push(ResultYes);
        d.BtnDelClick();
        EXPECT_TRUE(this->link(k.plain).isEmpty());
        EXPECT_EQ(d.State(), this->S("VISUALIZZAZIONE"));
        EXPECT_TRUE(d.EdtNum->GetText().isEmpty());
        EXPECT_TRUE(d.BtnIns->isEnabled());

        // "Annulla" of a change puts the stored link back and writes nothing
        d.BtnInsClick();
        TypeParam::linkEdit(d)->SetText(this->id(k.cancelled));
        d.BtnAnnullaClick();
        EXPECT_EQ(d.State(), this->S("VISUALIZZAZIONE"));
        EXPECT_TRUE(TypeParam::linkEdit(d)->GetText().isEmpty());
        EXPECT_TRUE(this->link(k.plain).isEmpty());
        d.BtnAnnullaClick();
        return d.result();
    });
    const QString plain = this->id(k.plain);
    this->show(plain, this->stamp(plain), QString(), 0, k.caption, "11111");
}

TYPED_TEST_P(SubstituteDialogTest, WithoutAnOrderTheLockIsNotAskedFor)
{
    using D = typename TypeParam::Dialog;
    const SubstituteSide& k = this->k;
    this->drive([this](D& d) {
        d.BtnInsClick();
        EXPECT_EQ(d.State(), this->S("VISUALIZZAZIONE"));
        return 2;
    });
    this->show(QString(), QString(), QString(), 0, k.caption, "11111");
    ASSERT_GE(this->boxes.count(), 1);
    EXPECT_EQ(this->boxes.boxes().first().caption, this->S(k.noOrderCaption));
    EXPECT_EQ(this->boxes.boxes().first().text, this->S(k.noOrder));
}

TYPED_TEST_P(SubstituteDialogTest, PageOneListsTheReplacingOrdersWithTheirTotal)
{
    using D = typename TypeParam::Dialog;
    const SubstituteSide& k = this->k;
    this->order(k.otherYear, 5, 50000, {{this->S(k.replaced), k.cancelled}});
    // another year: not listed
    db::RunInTransaction(this->body->connection(), [&](db::SqlRunner& sql) {
        sql.exec(this->S("UPDATE %1 SET ESER = 2025 WHERE %2 = ?").arg(this->S(k.table), this->S(k.key)), {k.otherYear});
    });
    this->drive([&](D& d) {
        EXPECT_EQ(d.PageControl->currentIndex(), 1);
        EXPECT_EQ(d.POrdersSost->title(), this->S(k.replacingTitle));
        TCVOraQuery* orders = TypeParam::orders(d);
        EXPECT_EQ(orders->recordCount(), 1);
        EXPECT_EQ(orders->fieldByName(this->S(k.key))->asString(), this->id(k.replacing));
        EXPECT_EQ(orders->fieldByName(this->S(k.number))->displayLabel(), this->S("N°"));
        EXPECT_EQ(d.LblTotImporto->text(), FormatCurrency(Amount::fromCents(200000)));
        EXPECT_EQ(d.DBTreeCredSost->topLevelItemCount(), 1);
        return 2;
    });
    this->show(this->id(k.cancelled), QString(), QString(), 1, k.listTitle, "10001");
}

REGISTER_TYPED_TEST_SUITE_P(SubstituteDialogTest, PageZeroShowsTheReplacedOrderAndItsSubjects, TheRightsDecideWhetherTheLinkMayBeMadeOrChanged,
                            TheLinkIsWrittenAndRemovedUnderTheOrdersLock, WithoutAnOrderTheLockIsNotAskedFor,
                            PageOneListsTheReplacingOrdersWithTheirTotal);

} // namespace corvan::movements::testing
