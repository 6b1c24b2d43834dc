// The two forms of the treasury's payment types, opened by their menu commands: the treasurer's
// (TPPAGTES) and the electronic order flow's (PAGINF). A type is inserted, changed and deleted, the
// body's payment types coded onto it while it is locked; a refused write keeps what was typed, the
// mode and the lock; a type another user holds is refused with his name.

#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "treasury/FrmTipiPagOrdinativi.h"
#include "treasury/FrmTipiPagTesoreria.h"
#include "treasury/tests/TreasuryTablesHost.h"

#include <QPushButton>

namespace corvan::treasury::testing {
namespace {

struct CodingForm {
    const char* name;
    const char* code; // the menu's command
    const char* table;
    const char* key;
    const char* links;
    const char* package;
    const char* entity;
    bool indicator;
};

const CodingForm kForms[] = {
    {"treasury", "TPPAGTES", "CTMODPAG", "CODTIPPAGTES", "CTCODTIPIPAG", "PkGestServTes", "CTModPag", true},
    {"flow", "PAGINF", "CTTIPIPAGINF", "IDTIPOPAGINF", "CTCODIFICAPAGINF", "PkGestServTes", "CTTipiPagInf", false},
};

void PrintTo(const CodingForm& f, std::ostream* os) { *os << f.name; }

class PaymentCodingFormTest : public TreasuryTablesHost, public ::testing::WithParamInterface<CodingForm> {
protected:
    const CodingForm& k() const { return GetParam(); }
    void open(const QString& rights, const std::function<void(TPaymentCodingForm&)>& body) { openMenu<TPaymentCodingForm>(k().code, rights, body); }
    QString count(const char* table, const QString& where = S("1 = 1"))
    {
        return value(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(table), where));
    }
    QString typeWhere(int code) const { return S("%1 = %2").arg(S(k().key)).arg(code); }
    // "MODIFICA" on the type of that code
    static void modify(TPaymentCodingForm& f, int code)
    {
        ASSERT_TRUE(f.Types->locate(f.Types->keyFields(), code));
        ASSERT_TRUE(f.Modifica());
    }
    // Deleting a flow's type is for users of type "M": the tests of both forms log in as one.
    void logInAsMaster() { SetSessionCode(QString::number(otherUser("MARIO", "M"))); }
};

INSTANTIATE_TEST_SUITE_P(Forms, PaymentCodingFormTest, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<CodingForm>& i) { return std::string(i.param.name); });

TEST_P(PaymentCodingFormTest, ATypeIsInsertedCodedChangedAndDeleted)
{
    logInAsMaster();
    open(S("11111"), [&](TPaymentCodingForm& f) {
        f.Inserimento();
        ASSERT_EQ(f.Mode(), table::ModeInserimento);
        // a type not saved has no codings
        EXPECT_FALSE(f.Links->active());
        EXPECT_FALSE(f.BtnAggiungi->isEnabled());
        f.EdtCod->SetText(S("77"));
        f.EdtDescrizione->SetText(S("Giroconto‡Kontoübertrag"));
        if (f.EdtIndicatore)
            f.EdtIndicatore->SetText(S("GC"));
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_EQ(f.EdtCod->GetText(), S("77"));
        EXPECT_EQ(count(k().table, typeWhere(77)), S("1"));
        if (k().indicator)
            EXPECT_EQ(value(S("SELECT INDPAG FROM CTMODPAG WHERE CODTIPPAGTES = 77")), S("GC"));

        // codings while the type is locked
        modify(f, 77);
        EXPECT_EQ(locks(k().table), 1);
        EXPECT_TRUE(f.BtnAggiungi->isEnabled());
        EXPECT_TRUE(f.Links->isEmpty());
        EXPECT_FALSE(f.Elimina()) << "no coding, nothing to remove";
        EXPECT_EQ(boxes.count(), 0);
        choose(S("IDTIPOPAG"), 3);
        ASSERT_TRUE(f.Aggiungi()) << lastText().toStdString();
        EXPECT_EQ(count(k().links, typeWhere(77)), S("1"));
        EXPECT_EQ(f.Tree->NodeCount(), 1);
        EXPECT_EQ(f.Tree->NodeAt(0)->text(0), S("3 - QUIETANZA DIRETTA"));
        ASSERT_TRUE(f.Elimina());
        EXPECT_EQ(count(k().links, typeWhere(77)), S("0"));
        EXPECT_EQ(f.Tree->NodeCount(), 0);

        // the German version stays as it was when the Italian one changes
        f.EdtDescrizione->SetText(S("Giroconto interno‡Kontoübertrag"));
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(locks(k().table), 0);
        EXPECT_EQ(value(S("SELECT %1 || '|' || %2__1 FROM %3 WHERE %4")
                            .arg(S(k().indicator ? "DESMODPAG" : "DESPAGINF"), S(k().indicator ? "DESMODPAG" : "DESPAGINF"), S(k().table), typeWhere(77))),
                  S("Giroconto interno|Kontoübertrag"));

        modify(f, 77);
        boxes.push(ResultYes);
        ASSERT_TRUE(f.Cancella()) << lastText().toStdString();
        EXPECT_EQ(boxes.last().text, S("Confermi la cancellazione ?"));
        EXPECT_EQ(count(k().table, typeWhere(77)), S("0"));
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_EQ(locks(k().table), 0);
    });
}

TEST_P(PaymentCodingFormTest, ARefusedWriteKeepsWhatWasTypedTheModeAndTheLock)
{
    logInAsMaster();
    open(S("11111"), [&](TPaymentCodingForm& f) {
        // a code the server does not take
        f.Inserimento();
        f.EdtCod->SetText(S("0"));
        f.EdtDescrizione->SetText(S("Codice zero"));
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(lastText().contains(S("da 1 a 9999"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_EQ(f.EdtCod->GetText(), S("0"));
        EXPECT_EQ(f.EdtDescrizione->GetText(), S("Codice zero"));
        // a code in use is the edit's own check: nothing goes to the server
        f.EdtCod->SetText(S("1"));
        EXPECT_FALSE(f.EdtCod->Valid);
        boxes.clear();
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(lastText().startsWith(S("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        f.Abbandona();

        modify(f, 2);
        f.EdtDescrizione->SetText(S("Nuova descrizione‡Neue Beschreibung"));
        {
            RefusedCall refused(k().package, qPrintable(S("fn%1Upd").arg(S(k().entity))), "Aggiornamento non consentito");
            EXPECT_FALSE(f.Conferma());
        }
        EXPECT_EQ(lastText(), S("Aggiornamento non consentito"));
        EXPECT_EQ(f.Mode(), table::ModeModifica);
        EXPECT_EQ(f.EdtDescrizione->GetText(), S("Nuova descrizione‡Neue Beschreibung"));
        EXPECT_EQ(locks(k().table), 1) << "the lock is still this form's";
        // tried again, it goes through on the lock it kept
        ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
        EXPECT_EQ(locks(k().table), 0);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(k().table), typeWhere(2) + S(" AND %1 = 'Nuova descrizione'")
                                                                                     .arg(S(k().indicator ? "DESMODPAG" : "DESPAGINF")))),
                  S("1"));
    });
}

TEST_P(PaymentCodingFormTest, ATypeAnotherUserHoldsIsRefusedNamingHim)
{
    const qint64 rossi = otherUser("ROSSI");
    lockAs(rossi, k().package, k().entity, k().table, {S("1")}, typeWhere(1));
    open(S("11111"), [&](TPaymentCodingForm& f) {
        boxes.clear();
        ASSERT_TRUE(f.Types->locate(S(k().key), 1));
        EXPECT_FALSE(f.Modifica());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(S("ROSSI"))) << lastText().toStdString();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_TRUE(f.LockedKey().isEmpty());
        EXPECT_FALSE(f.BtnAggiungi->isEnabled());
    });
    EXPECT_EQ(value(S("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = ?"), {S(k().table)}), QString::number(rossi)) << "his lock stays";
}

class FlowTypesFormTest : public TreasuryTablesHost { };

// The flow's descriptions are the standard's: once saved only a user of type "M" changes them or
// deletes a type, while the delete right alone is enough for the codings.

TEST_F(FlowTypesFormTest, OnlyAUserOfTypeMChangesTheStandardsDescriptionOrDeletes)
{
    const struct {
        const char* user;
        const char* type;
        bool description, del;
    } cases[] = {{"VERDI", "U", false, false}, {"BIANCHI", "A", false, false}, {"MARIO", "M", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        SetSessionCode(QString::number(otherUser(c.user, c.type)));
        openMenu<TFormTipiPagOrdinativi>("PAGINF", S("11111"), [&](TFormTipiPagOrdinativi& f) {
            f.Inserimento();
            EXPECT_TRUE(f.EdtDescrizione->isEnabled()) << "a new type is described by whoever inserts it";
            f.Abbandona();
            ASSERT_TRUE(f.Types->locate(S("IDTIPOPAGINF"), 3));
            ASSERT_TRUE(f.Modifica());
            EXPECT_EQ(f.EdtDescrizione->isEnabled(), c.description);
            EXPECT_EQ(f.BtnCancella->isEnabled(), c.del);
            EXPECT_TRUE(f.BtnAggiungi->isEnabled());
            choose(S("IDTIPOPAG"), 3);
            EXPECT_TRUE(f.Aggiungi()) << lastText().toStdString();
            EXPECT_TRUE(f.Elimina()) << lastText().toStdString();
            if (!c.del) {
                EXPECT_FALSE(f.Cancella());
                EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTIPIPAGINF WHERE IDTIPOPAGINF = 3")), S("1"));
            }
            f.Abbandona();
        });
    }
}

} // namespace
} // namespace corvan::treasury::testing
