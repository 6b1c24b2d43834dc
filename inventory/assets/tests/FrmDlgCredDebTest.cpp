// The creditor and debtor record editor of the inventory: a record's own nationality, language and
// fiscal nation kept by an update, a new record handing its id back after its roles, and the register's
// duplicate check in front of an insert.

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

using namespace corvan;
using namespace corvan::inventory;

namespace {

class FrmDlgCredDebTest : public corvan::inventory::testing::InventoryHost {
protected:
    void SetUp() override
    {
        InventoryHost::SetUp();
        dm = std::make_unique<TDMInventario>(&session);
        TFormDlgCredDeb::SetRolesDialog([this](TDataSet*) {
            ++roles;
            return 2;
        });
        nation = value(S("SELECT MIN(IDRNAZIONE) FROM CPNAZIONE WHERE IDRNAZIONE > 2"));
        city = value(S("SELECT MIN(IDRCITTA) FROM VWFRMCPCITTA WHERE INDESTERO = 'N' AND LENGTH(CODCAP) = 5 AND DESSIGLAPROV IS NOT NULL"));
    }
    void TearDown() override
    {
        TFormDlgCredDeb::SetRolesDialog({});
        dm.reset();
        InventoryHost::TearDown();
    }
    void subject(qint64 id, const char* type, const char* name, const char* foreign, const char* language)
    {
        insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), id }, { S("FLCREDDEB"), S("D") }, { S("FLTIPOSOGG"), S(type) }, { S("RAGSOC"), S(name) },
                                        { S("DENOMINAZIONE"), S(name) }, { S("FLESTERO"), S(foreign) },
                                        { S("IDRNAZIONEFISC"), S(foreign) == QLatin1String("S") ? QVariant(nation.toLongLong()) : QVariant() },
                                        { S("INDLINGUA"), S(language) }, { S("INDATTIVO"), S("S") }, { S("INDIRIZZO"), S("Rue 1") },
                                        { S("FLAVVPAG"), S("N") }, { S("IDRCITTARES"), city.toLongLong() } });
    }
    QString column(qint64 id, const char* name)
    {
        return value(S("SELECT %1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?").arg(S(name)), { id });
    }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TDMInventario> dm;
    QString nation, city;
    int roles = 0;
};

TEST_F(FrmDlgCredDebTest, AnUpdateKeepsTheRecordsNationalityLanguageAndFiscalNation)
{
    ASSERT_FALSE(nation.isEmpty());
    const struct {
        const char* name;
        qint64 id;
        const char* foreign;
        const char* language;
    } cases[] = {
        { "a foreign company in Ladin", 9781, "S", "L" },
        { "an Italian company in French", 9782, "N", "F" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        subject(c.id, "G", c.name, c.foreign, c.language);
        TFormDlgCredDeb form(dm.get(), QString::number(c.id));
        EXPECT_EQ(form.RGNazionalita->GetValue(), S(c.foreign));
        form.Modifica();
        ASSERT_EQ(form.Mode(), S("MODIFICA"));
        form.CVETel->SetText(S("0471123456"));
        ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(form.Mode(), S("RICERCA"));
        EXPECT_EQ(column(c.id, "TELEFONO"), S("0471123456"));
        EXPECT_EQ(column(c.id, "FLESTERO"), S(c.foreign));
        EXPECT_EQ(column(c.id, "INDLINGUA"), S(c.language));
        EXPECT_EQ(column(c.id, "IDRNAZIONEFISC"), S(c.foreign) == QLatin1String("S") ? nation : QString());
        EXPECT_EQ(form.RGNazionalita->GetValue(), S(c.foreign)) << "shown again after the update";
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB' AND CHIAVE = ?"), { QString::number(c.id) }), S("0"));
    }
}

TEST_F(FrmDlgCredDebTest, ANewRecordGivesItsIdBackAfterItsRolesAndAKnownFiscalCodeIsRefused)
{
    subject(9783, "G", "Ditta Nota", "N", "I");
    exec(S("UPDATE CFANAGRCREDDEB SET CODFISC = '00488410010' WHERE IDCREDDEB = 9783"), {});
    QString id;
    TFormDlgCredDeb::SetDriver([&](TFormDlgCredDeb& d) {
        EXPECT_TRUE(d.HeldId().isEmpty());
        // the type's handler runs while the editor is shown
        d.show();
        d.Inserimento();
        d.RGTipo->SetValue(S("G"));
        d.CvERagSoc->SetText(S("Ditta Nuova"));
        d.CVEIndRF->SetText(S("Via Roma 1"));
        d.CVECAPRF->SetText(S("39100"));
        d.CVEComRF->SetText(S("Bolzano"));
        d.CVEProvRF->SetText(S("BZ"));
        d.CVECodFisc->SetText(S("00488410010"));
        responder.clear();
        EXPECT_FALSE(d.Conferma()) << "the fiscal code of a known record";
        EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        EXPECT_GE(responder.count(), 1);
        d.CVECodFisc->SetText(S("01114601006"));
        responder.clear();
        const bool saved = d.Conferma();
        if (!saved)
            for (const auto& box : responder.boxes())
                ADD_FAILURE() << box.text.toStdString();
        EXPECT_TRUE(saved);
        EXPECT_FALSE(d.HeldId().isEmpty());
        d.Applica();
        return d.result();
    });
    EXPECT_EQ(TFormDlgCredDeb::ShowForm(id), 1);
    TFormDlgCredDeb::SetDriver({});
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(roles, 1) << "the roles follow the insert at once";
    EXPECT_EQ(column(id.toLongLong(), "RAGSOC"), S("Ditta Nuova"));
    EXPECT_EQ(column(id.toLongLong(), "FLCREDDEB"), S("D"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'")), S("0")) << "the roles' lock released";
}

} // namespace
