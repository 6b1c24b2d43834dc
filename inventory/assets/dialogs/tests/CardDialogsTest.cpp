// The asset card dialogs over the kinds of asset: what each sends, the start a new period takes, the
// checks that keep a dialog open, and the release of the caller's lock on every close.

#include "core/admin/AdminSupport.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/dialogs/FrmDlgAssic.h"
#include "inventory/assets/dialogs/FrmDlgCons.h"
#include "inventory/assets/dialogs/FrmDlgContributi.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/CaseName.h"
#include "testing/ScriptedResponder.h"

#include <QSpinBox>

using namespace corvan;
using namespace corvan::inventory;
using namespace corvan::inventory::dialogs;

namespace {

class CardDialogsTest : public corvan::inventory::testing::InventoryHost {
protected:
    void SetUp() override
    {
        InventoryHost::SetUp();
        SetAdminStoredProc(&proc);
        dm = std::make_unique<TDMInventario>(&session);
        for (const char* table : { "PICONTRIBUTI", "PIASSICURAZ" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S' WHERE IDCREDDEB = ?"), { subject.toLongLong() });
    }
    void TearDown() override
    {
        TCardDialog::SetDriver({});
        dm.reset();
        SetAdminStoredProc(nullptr);
        InventoryHost::TearDown();
    }
    // Runs a dialog's open procedure with `steps` in place of the user; the modal result.
    template <class D>
    int drive(const std::function<int()>& open, const std::function<void(D&)>& steps)
    {
        TCardDialog::SetDriver([&](TCardDialog& d) {
            steps(dynamic_cast<D&>(d));
            return d.result();
        });
        return open();
    }
    int count(const char* table, const char* where = "1 = 1", const QVariantList& v = {})
    {
        return value(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(table), S(where)), v).toInt();
    }
    // The caller's part before "MODIFICA": the satellite query on the row, the row locked.
    void editRow(TCVOraQuery* q, const char* key, const QString& id, const char* entity)
    {
        if (!q->active())
            q->open();
        q->refresh();
        ASSERT_TRUE(q->locate(S(key), id.toLongLong()));
        const db::CallResult r = inv("fn" + QByteArray(entity) + "RLkDph", { id, body->sessionText(), q->fieldByName(S("TMSLOCK"))->asString(), S("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    db::CallResult inv(const QByteArray& fn, const QStringList& args) { return call(S("PkInventario"), QString::fromLatin1(fn), args); }
    db::CallResult lockAs(const QString& sessionCode, const char* entity, const char* table, const char* key, const QString& id)
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(S(table), S(key)), { id.toLongLong() });
        return inv("fn" + QByteArray(entity) + "RLkDph", { id, sessionCode, stamp, S("?") });
    }

    QString boxes() const
    {
        QStringList texts;
        for (const MsgRequest& b : responder.boxes())
            texts << b.text;
        return texts.join(S(" | "));
    }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TDMInventario> dm;
};

struct KindCase {
    int kind;
    const char* owner;
    const char* share;
    int quantity;
};

TEST_F(CardDialogsTest, ACustodianIsSentWithTheOwnerOfItsKindAndQuantityOrShare)
{
    const QString asset = savedAsset(1, 5);
    const KindCase cases[] = { { KindMovable, "IDBENEMOBILE", "0", 3 }, { KindBuilding, "IDFABBRICATO", "100", 0 },
        { KindLand, "IDTERRENO", "100", 0 }, { KindRoad, "IDRETEVIARIA", "100", 0 }, { KindPublicWork, "IDOPERAPUBBL", "100", 0 } };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString key = c.kind == KindMovable ? asset : QString::number(800 + c.kind);
        QString label;
        const int result = drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(key, S("INSERIMENTO"), c.kind); },
            [&](TFormDlgCons& d) {
                label = d.LbQtaPerc->text();
                d.EdtCodCons->SetText(subject);
                d.EdtQta->setValue(3);
                d.EdtDtaInizio->SetText(S("01/03/2026"));
                d.Conferma();
            });
        EXPECT_EQ(result, mrOk) << boxes().toStdString();
        EXPECT_EQ(label, c.kind == KindMovable ? S("Quantità") : S("Perc. di App."));
        const QString where = S("%1 = ?").arg(S(c.owner));
        EXPECT_EQ(value(S("SELECT CAST(PERCAPPARTEN AS INTEGER) FROM PICONSEGNATARI WHERE ") + where, { key.toLongLong() }), S(c.share));
        EXPECT_EQ(value(S("SELECT QUANTITA FROM PICONSEGNATARI WHERE ") + where, { key.toLongLong() }).toInt(), c.quantity);
        EXPECT_EQ(count("PICONSEGNATARI", "COALESCE(IDFABBRICATO, 0) + COALESCE(IDTERRENO, 0) + COALESCE(IDOPERAPUBBL, 0) + "
                                          "COALESCE(IDRETEVIARIA, 0) + COALESCE(IDBENEMOBILE, 0) = ?", { key.toLongLong() }), 1);
    }
    // kind 2's contribution and the policies of kinds 0, 1 and 5 go the same way
    ASSERT_EQ(drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), S("902"), KindLand); },
                  [&](TFormDlgContributi& d) {
                      d.EdtData->SetText(S("01/02/2026"));
                      d.EdtImporto->SetText(S("1.500,00"));
                      d.Conferma();
                  }),
        mrOk);
    EXPECT_EQ(count("PICONTRIBUTI", "IDTERRENO = 902 AND IDBENEMOBILE IS NULL AND IMPORTO = 150000 AND ANNOINIAMMORT IS NULL"), 1);
    for (const auto& [kind, owner] : { std::pair { KindMovable, "IDBENEMOBILE" }, std::pair { KindBuilding, "IDFABBRICATO" },
             std::pair { KindPublicWork, "IDOPERAPUBBL" } }) {
        const QString key = kind == KindMovable ? asset : QString::number(910 + kind);
        ASSERT_EQ(drive<TFormDlgAssic>([&] { return TFormDlgAssic::ShowForm(S("INSERIMENTO"), key, kind); },
                      [&](TFormDlgAssic& d) {
                          d.EdtEnte->SetText(subject);
                          d.Conferma();
                      }),
            mrOk) << kind << boxes().toStdString();
        EXPECT_EQ(count("PIASSICURAZ", (S(owner) + S(" = ?")).toUtf8().constData(), { key.toLongLong() }), 1) << owner;
    }
}

TEST_F(CardDialogsTest, ANewPeriodStartsTheDayAfterTheLatestEndElseOnTheOriginDate)
{
    const QString asset = savedAsset(2, 1);
    const auto start = [&] {
        QString shown;
        drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("INSERIMENTO"), KindMovable); },
            [&](TFormDlgCons& d) {
                shown = d.EdtDtaInizio->GetText();
                d.Annulla();
            });
        return shown;
    };
    EXPECT_EQ(start(), S("01/02/2026")) << "no rows: the origin date";
    for (const char* end : { "2010-06-30", "2010-12-31" })
        insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), qint64(QByteArray(end).right(2).toInt() + 9000) }, { S("IDBENEMOBILE"), asset.toLongLong() },
                                        { S("CODCDC"), S("C1") }, { S("DTAINIZIO"), S("2010-01-01") }, { S("DTAFINE"), S(end) },
                                        { S("PERCAPPARTEN"), 0 }, { S("QUANTITA"), 1 }, { S("FLSUBCONSEGN"), S("N") } });
    EXPECT_EQ(start(), S("01/01/2011"));
}

TEST_F(CardDialogsTest, ARefusedRowShowsItsMessageSendsNothingAndKeepsWhatWasTyped)
{
    const QString asset = savedAsset(3, 1);
    const int before = count("PICONSEGNATARI");
    drive<TFormDlgCons>([&] { return TFormDlgCons::ShowForm(asset, S("INSERIMENTO"), KindMovable); },
        [&](TFormDlgCons& d) {
            d.EdtNote->SetMLText(S("scritto"));
            EXPECT_FALSE(d.Conferma());
            d.EdtDtaInizio->SetText(QString());
            d.EdtCodCons->SetText(subject);
            EXPECT_FALSE(d.Conferma());
            EXPECT_EQ(d.EdtCodCons->GetText(), subject);
            d.Annulla();
        });
    ASSERT_EQ(responder.count(), 2);
    for (const MsgRequest& box : responder.boxes())
        EXPECT_TRUE(box.text.contains(S("Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo")))
            << box.text.toStdString();
    drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), asset, KindMovable); },
        [&](TFormDlgContributi& d) {
            d.EdtData->SetText(S("01/02/2026"));
            EXPECT_FALSE(d.Conferma());
            EXPECT_EQ(d.EdtData->GetText(), S("01/02/2026"));
            d.Annulla();
        });
    EXPECT_TRUE(responder.last().text.contains(S("Dati obbligatori non inseriti o errati: specificare la data e l'importo.")));
    EXPECT_EQ(count("PICONSEGNATARI"), before);
    EXPECT_EQ(count("PICONTRIBUTI"), 0);
}

TEST_F(CardDialogsTest, AnEditedRowIsHeldFromASecondSessionAndFreedByEveryClose)
{
    const QString asset = savedAsset(4, 2);
    ASSERT_EQ(drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("INSERIMENTO"), asset, KindMovable); },
                  [&](TFormDlgContributi& d) {
                      d.EdtData->SetText(S("01/02/2026"));
                      d.EdtImporto->SetText(S("10,00"));
                      d.Conferma();
                  }),
        mrOk);
    const QString id = value(S("SELECT MAX(IDCONTRIBUTO) FROM PICONTRIBUTI"));
    const QString second = QString::number(body->openSession());
    // Conferma, Annulla and the close box each leave the row free for another session
    const std::pair<const char*, std::function<void(TFormDlgContributi&)>> closes[] = {
        { "update", [](TFormDlgContributi& d) { d.EdtImporto->SetText(S("20,00")); d.Conferma(); } },
        { "Annulla", [](TFormDlgContributi& d) { d.Annulla(); } },
        { "close box", [](TFormDlgContributi& d) { d.reject(); } },
    };
    for (const auto& [what, close] : closes) {
        SCOPED_TRACE(what);
        editRow(dm->PIContributi, "IDCONTRIBUTO", id, "PIContributi");
        drive<TFormDlgContributi>([&] { return TFormDlgContributi::ShowForm(S("MODIFICA"), asset, KindMovable); },
            [&](TFormDlgContributi& d) {
                EXPECT_EQ(d.EdtImporto->GetAmount().cents(), value(S("SELECT IMPORTO FROM PICONTRIBUTI WHERE IDCONTRIBUTO = ?"), { id.toLongLong() }).toLongLong());
                const db::CallResult refused = lockAs(second, "PIContributi", "PICONTRIBUTI", "IDCONTRIBUTO", id);
                EXPECT_EQ(refused.result, 0);
                EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
                close(d);
            });
        ASSERT_EQ(lockAs(second, "PIContributi", "PICONTRIBUTI", "IDCONTRIBUTO", id).result, 1);
        ASSERT_EQ(inv("fnPIContributiRls", { id, second }).result, 1);
    }
    EXPECT_EQ(value(S("SELECT IMPORTO FROM PICONTRIBUTI WHERE IDCONTRIBUTO = ?"), { id.toLongLong() }).toLongLong(), 2000);
}

} // namespace
