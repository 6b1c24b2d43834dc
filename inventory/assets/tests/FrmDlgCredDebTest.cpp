// The creditor and debtor record editor of the inventory: a record's own nationality, language and
// fiscal nation kept by an update, a new record handing its id back after its roles, and the register's
// duplicate check in front of an insert.

#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/table/FrmLookUp.h"
#include "core/controls/CVRadioGroup.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives the creditor and debtor editor against the host's database, filling its edits and calling
// its commands as a user would. Dialogs that would wait for a user are replaced by handlers: one
// for the roles, one for the editor's own run and one for the look-up, while the responder
// collects the message boxes. These handlers are set on the type or the namespace and outlive a
// form, so each is cleared after use. Results are checked on the form, in CFANAGRCREDDEB and in
// the lock table CFLOCKS.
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
        // The nation and the city are picked from the tables rather than fixed, so the tests don't
        // depend on particular ids. The city is one with a five-character postcode and a province
        // abbreviation.
        nation = value(S("SELECT MIN(IDRNAZIONE) FROM CPNAZIONE WHERE IDRNAZIONE > 2"));
        city = value(S("SELECT MIN(IDRCITTA) FROM VWFRMCPCITTA WHERE INDESTERO = 'N' AND LENGTH(CODCAP) = 5 AND DESSIGLAPROV IS NOT NULL"));
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must not stay set once the fixture is gone.
        TFormDlgCredDeb::SetRolesDialog({});
        // The data module was built on the host's session and goes before it.
        dm.reset();
        InventoryHost::TearDown();
    }
    void subject(qint64 id, const char* type, const char* name, const char* foreign, const char* language)
    {
        // The fiscal nation is filled only for a foreign subject; for an Italian one it is stored
        // as NULL, which the update test expects to find again.
        insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), id }, { S("FLCREDDEB"), S("D") }, { S("FLTIPOSOGG"), S(type) }, { S("RAGSOC"), S(name) },
                                        { S("DENOMINAZIONE"), S(name) }, { S("FLESTERO"), S(foreign) },
                                        { S("IDRNAZIONEFISC"), S(foreign) == QLatin1String("S") ? QVariant(nation.toLongLong()) : QVariant() },
                                        { S("INDLINGUA"), S(language) }, { S("INDATTIVO"), S("S") }, { S("INDIRIZZO"), S("Rue 1") },
                                        { S("FLAVVPAG"), S("N") }, { S("IDRCITTARES"), city.toLongLong() } });
    }
    QString column(qint64 id, const char* name)
    {
        // A column name can't be a bound value, so it is put into the text, while the id is bound.
        return value(S("SELECT %1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?").arg(S(name)), { id });
    }

    corvan::testing::ScriptedResponder responder;
    std::unique_ptr<TDMInventario> dm;
    QString nation, city;
    int roles = 0;
};

TEST_F(FrmDlgCredDebTest, AnUpdateKeepsTheRecordsNationalityLanguageAndFiscalNation)
{
    // An empty nation would become 0 through toLongLong, and the foreign case would no longer test
    // a real one.
    ASSERT_FALSE(nation.isEmpty());
    // The two records differ in nationality and in language, so a fixed default written by the
    // form could not match both.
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
        // Only the telephone is changed; whatever else differs afterwards was altered by the
        // update itself.
        form.CVETel->SetText(S("0471123456"));
        // The last box is read only if there is one, since a save can fail without a message.
        ASSERT_TRUE(form.Conferma()) << (responder.count() ? responder.last().text.toStdString() : std::string());
        EXPECT_EQ(form.Mode(), S("RICERCA"));
        EXPECT_EQ(column(c.id, "TELEFONO"), S("0471123456"));
        EXPECT_EQ(column(c.id, "FLESTERO"), S(c.foreign));
        EXPECT_EQ(column(c.id, "INDLINGUA"), S(c.language));
        // A NULL column reads back as an empty string, hence the empty value expected for the
        // Italian company.
        EXPECT_EQ(column(c.id, "IDRNAZIONEFISC"), S(c.foreign) == QLatin1String("S") ? nation : QString());
        EXPECT_EQ(form.RGNazionalita->GetValue(), S(c.foreign)) << "shown again after the update";
        // Modifica locks the record and a confirmed update must leave no lock behind.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB' AND CHIAVE = ?"), { QString::number(c.id) }), S("0"));
    }
}

TEST_F(FrmDlgCredDebTest, ANewRecordGivesItsIdBackAfterItsRolesAndAKnownFiscalCodeIsRefused)
{
    subject(9783, "G", "Ditta Nota", "N", "I");
    // This code is the one typed first in the new record below, so the duplicate check has
    // something to find.
    exec(S("UPDATE CFANAGRCREDDEB SET CODFISC = '00488410010' WHERE IDCREDDEB = 9783"), {});
    QString id;
    // The handler takes the place of the user: it fills the editor and returns the dialog's
    // result, which ShowForm hands back as 1 after Applica.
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
        // The boxes are cleared before each Conferma, so those counted or reported belong to that
        // attempt alone.
        responder.clear();
        EXPECT_FALSE(d.Conferma()) << "the fiscal code of a known record";
        // A refused insert stays in insert mode, which is why the same card can be corrected and
        // confirmed again.
        EXPECT_EQ(d.Mode(), S("INSERIMENTO"));
        EXPECT_GE(responder.count(), 1);
        // Only the fiscal code changes between the two attempts, so the first refusal is due to it
        // and not to another field.
        d.CVECodFisc->SetText(S("01114601006"));
        responder.clear();
        const bool saved = d.Conferma();
        if (!saved)
            for (const auto& box : responder.boxes())
                ADD_FAILURE() << box.text.toStdString();
        EXPECT_TRUE(saved);
        EXPECT_FALSE(d.HeldId().isEmpty());
        // HeldId was empty at the start and is filled by the saved insert; Applica then closes the
        // editor so that ShowForm can give that id back.
        d.Applica();
        return d.result();
    });
    EXPECT_EQ(TFormDlgCredDeb::ShowForm(id), 1);
    // The handler refers to this test's local variables and has to be cleared before they go out
    // of scope.
    TFormDlgCredDeb::SetDriver({});
    EXPECT_FALSE(id.isEmpty());
    // Conferma ran twice but saved once, so the refused attempt must not have opened the roles.
    EXPECT_EQ(roles, 1) << "the roles follow the insert at once";
    EXPECT_EQ(column(id.toLongLong(), "RAGSOC"), S("Ditta Nuova"));
    EXPECT_EQ(column(id.toLongLong(), "FLCREDDEB"), S("D"));
    // The count covers every key of the table, so it also finds a lock left on another record.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFANAGRCREDDEB'")), S("0")) << "the roles' lock released";
}

TEST_F(FrmDlgCredDebTest, LeavingAMunicipalityEditOrClickingItsCaptionCompletesTheAddressFromTheMunicipalities)
{
    const QVariant region = value(S("SELECT MIN(IDRREGIONE) FROM CPREGIONE"));
    const QVariant italy = value(S("SELECT IDRNAZIONE FROM CPCITTA WHERE IDRCITTA = ?"), { city.toLongLong() });
    // A province of the test's own holds exactly the two towns added below, so a search by QQ has
    // a known answer.
    insert(S("CPPROVINCIA"), { { S("IDRPROVINCIA"), 9791 }, { S("IDRREGIONE"), region }, { S("DESPROVINCIA"), S("Prova") },
                                 { S("CODISTATPROV"), S("979") }, { S("DESSIGLAPROV"), S("QQ") }, { S("INDATTIVO"), S("S") } });
    const auto town = [&](qint64 id, const QString& name, const char* cap) {
        insert(S("CPCITTA"), { { S("IDRCITTA"), id }, { S("DESCITTA"), name }, { S("CODCAP"), S(cap) }, { S("INDATTIVO"), S("S") },
                                 { S("INDESTERO"), S("N") }, { S("IDRPROVINCIA"), 9791 }, { S("IDRNAZIONE"), italy } });
    };
    // The name carries a second language after the separator. Typing TIEFENTAL in any case must
    // find the town, yet the edit then shows VALFONDA.
    town(97911, S("VALFONDA") + MultiLangSeparator + S("TIEFENTAL") + MultiLangSeparator + MultiLangSeparator, "39990");
    town(97912, S("BORGOQUIETO"), "39991");
    TFormDlgCredDeb form(dm.get(), QString());
    form.Inserimento();
    ASSERT_EQ(form.Mode(), S("INSERIMENTO"));
    // what the look-up offered and the row it gives back; -1 cancels
    QStringList offered;
    qint64 pick = -1;
    QStringList filtered;
    // Stands in for the look-up window: it notes the rows offered and the filter it was opened
    // with, then answers from pick. A pick that isn't among the rows cancels, just as -1 does.
    table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
        TDataSet* rows = lookUp.DataSet();
        offered.clear();
        // The walk leaves the cursor past the last row; the locate below then puts it on the row
        // to be given back.
        for (rows->first(); !rows->eof(); rows->next())
            offered << rows->fieldByName(S("IDRCITTA"))->asString();
        filtered.clear();
        for (const table::TFilterField& f : lookUp.Filter().Fields())
            filtered << f.FieldName + S("=") + f.Value;
        return pick >= 0 && rows->locate(S("IDRCITTA"), pick) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    struct Address {
        controls::TCVEdit *cap, *name, *prov, *key;
    };
    // The birth place and the address have the same four edits, the last holding the
    // municipality's id, so one table of cases serves both.
    const Address birth { form.CVECAPN, form.CVEComN, form.CVEProvN, form.EdtCodComN };
    const Address home { form.CVECAPRF, form.CVEComRF, form.CVEProvRF, form.EdtCodComRF };
    const auto shown = [](const Address& a) {
        return QStringList { a.cap->GetText(), a.name->GetText(), a.prov->GetText(), a.key->GetText() };
    };
    const QStringList valfonda { S("39990"), S("VALFONDA"), S("QQ"), S("97911") };
    const QStringList borgoquieto { S("39991"), S("BORGOQUIETO"), S("QQ"), S("97912") };
    const QStringList none { QString(), QString(), QString(), QString() };
    // An empty offered list means that the look-up never opened. Postcode 39990 belongs to one
    // town and is completed directly, whereas province QQ fits both 97911 and 97912 and needs a
    // choice. The % would match both towns if it were taken as a wildcard, so nothing shown and
    // nothing offered proves that it is not.
    const struct {
        const char* name;
        Address address;
        QStringList before; // postcode, name, province typed beforehand
        int left;           // 0 postcode, 1 name, 2 province: the edit typed and left
        QString typed;
        qint64 pick;
        QStringList shown;
        QStringList offered;
    } cases[] = {
        { "a postcode of one municipality", birth, none, 0, S("39990"), -1, valfonda, {} },
        { "a name in small letters", home, none, 1, S("borgoquieto"), -1, borgoquieto, {} },
        { "the German name", birth, none, 1, S("Tiefental"), -1, valfonda, {} },
        { "a wildcard is a character like the others", home, none, 1, S("%"), -1, none, {} },
        { "a postcode with another province: the postcode alone", birth, { QString(), QString(), S("BZ") }, 0, S("39991"), -1, borgoquieto, {} },
        { "a postcode nobody has", home, valfonda, 0, S("ZZ999"), -1, none, {} },
        { "the edit emptied", birth, valfonda, 1, QString(), -1, none, {} },
        { "a province of two, one chosen", home, none, 2, S("qq"), 97912, borgoquieto, { S("97911"), S("97912") } },
        { "a province of two, the look-up cancelled", birth, none, 2, S("QQ"), -1, none, { S("97911"), S("97912") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controls::TCVEdit* edits[] = { c.address.cap, c.address.name, c.address.prov };
        for (int i = 0; i < 3; ++i)
            edits[i]->SetText(c.before.value(i));
        // value(3) gives an empty string where a case lists only three texts, as the one with
        // province BZ does.
        c.address.key->SetText(c.before.value(3));
        // The handler fills this list only when the look-up opens, so a former case's rows would
        // otherwise remain.
        offered.clear();
        pick = c.pick;
        controls::TCVEdit* left = edits[c.left];
        left->SetText(c.typed);
        // Setting the text from code leaves the edit unmodified, and an unmodified edit is not
        // looked up, so the flag is raised by hand.
        left->setModified(true);
        emit left->editingFinished();
        EXPECT_EQ(shown(c.address), c.shown);
        EXPECT_EQ(offered, c.offered);
    }
    // leaving an edit untouched keeps what the record holds
    for (const Address& a : { birth, home }) {
        // ZZ999 belongs to no town and would empty the key if it were searched, as in the cases
        // above. The key surviving shows that the search was skipped.
        a.key->SetText(S("97911"));
        a.cap->SetText(S("ZZ999"));
        a.cap->setModified(false);
        emit a.cap->editingFinished();
        EXPECT_EQ(a.key->GetText(), S("97911"));
    }

    // the captions: the birth place's look-up starts from what is typed, the address's from all
    const struct {
        const char* name;
        QPushButton* caption;
        Address address;
        QStringList filtered;
    } captions[] = {
        { "birth", form.LblComN, birth, { S("CODCAP=39991"), S("DESSIGLAPROV=QQ") } },
        { "address", form.LblComRF, home, {} },
    };
    for (const auto& c : captions) {
        SCOPED_TRACE(c.name);
        for (controls::TCVEdit* e : { c.address.cap, c.address.name, c.address.prov, c.address.key })
            e->SetText(QString());
        // The same postcode and province are typed for both captions, so the difference in the
        // filter comes from the caption alone.
        c.address.cap->SetText(S("39991"));
        c.address.prov->SetText(S("QQ"));
        pick = 97912;
        ASSERT_TRUE(c.caption->isEnabled());
        c.caption->click();
        // The filter's fields are sorted because their order doesn't matter here.
        QStringList f = filtered;
        f.sort();
        EXPECT_EQ(f, c.filtered);
        EXPECT_EQ(shown(c.address), borgoquieto);
    }
    // The handler refers to local variables of this test and must be cleared before it ends.
    table::SetLookUpDriver({});
    form.ImpostaModo(S("RICERCA"));
    EXPECT_FALSE(form.LblComRF->isEnabled()) << "no look-up while only viewing";
    EXPECT_FALSE(form.LblComN->isEnabled());
}

} // namespace
