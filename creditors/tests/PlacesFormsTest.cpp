/*
 * Works the forms for nations, regions, provinces and municipalities on the demo body, together
 * with the municipalities dialog that shares the register's data. Most tests open a form, fill its
 * edits, call Conferma and then compare the message, the mode and the stored row, so a refusal
 * must leave the table as it was. Expected ids are mostly read from the body first, while the
 * nation with id 1 stands for Italy throughout. The last tests look at the register's own buttons
 * and at the option that decides whether a municipality's name is mandatory.
 */
#include "RegisterBodyFixture.h"

#include "creditors/CreditorsForms.h"
#include "creditors/FrmCitta.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDlgComuni.h"
#include "creditors/FrmNazioni.h"
#include "creditors/FrmProvince.h"
#include "creditors/FrmRegioni.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/menu/CommandDispatcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <QPushButton>
#include "core/controls/CVwwDBGrid.h"
#include <QValidator>

using namespace corvan;
using namespace corvan::creditors;

namespace {

// Five digits for the forms of the places; the register itself is given six.
const QString kAll = QStringLiteral("11111");

class PlacesFormsTest : public creditors::testing::RegisterBodyTest {
protected:
    // Builds a form of any of these kinds and opens it after Setup, so that the rights are known
    // when the data are opened. The caller owns the form.
    template <typename Form>
    std::unique_ptr<Form> open(const QString& rights = kAll)
    {
        auto f = std::make_unique<Form>();
        f->Setup(QStringLiteral("Tabella"), QStringLiteral("ADMIN"), rights);
        f->Open();
        return f;
    }
    // Gives an empty text when no box has appeared, so it can be used in a failure message without
    // reading from an empty list.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
};

TEST_F(PlacesFormsTest, EveryPlacesCommandOpensItsForm)
{
    RegisterCreditorsForms();
    // Each code is asked for after the registration above; what counts is that the dispatcher
    // knows it, and no form is built.
    for (const char* code : {"NAZIONI", "REGIONI", "PROVINCIE", "COMUNI", "CREDDEB"})
        EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(QString::fromLatin1(code))) << code;
}

TEST_F(PlacesFormsTest, NewNationWithAnExistingIstatCodeIsRefused)
{
    auto f = open<TFormNazioni>();
    // The duplicate is taken from a nation that is really there, so the refusal does not depend on
    // a code written in the test.
    const QString istat = value(QStringLiteral("SELECT CODISTATNAZ FROM CPNAZIONE WHERE IDRNAZIONE = 1"));
    ASSERT_FALSE(istat.isEmpty());
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CPNAZIONE"));
    EXPECT_GT(before, 150); // the real list of states

    f->Inserimento();
    ASSERT_EQ(f->Mode(), table::ModeInserimento);
    f->EdtCodIstat->SetText(istat);
    f->EdtNazione->SetText(QStringLiteral("NAZIONE DI PROVA"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(lastText(), QStringLiteral("esiste già il codice istat"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPNAZIONE")), before);
    EXPECT_EQ(f->Mode(), table::ModeInserimento);
    // The refusal must not clear what was typed: the next steps only replace the code and confirm
    // the same entry.
    EXPECT_EQ(f->EdtNazione->GetText(), QStringLiteral("NAZIONE DI PROVA"));

    f->EdtCodIstat->SetText(QStringLiteral("998"));
    // Typed in small letters on purpose: the stored value is expected as XQ.
    f->EdtCodPaese->SetText(QStringLiteral("xq"));
    f->EdtLungBBAN->SetText(QStringLiteral("20"));
    f->ChkExtraCom->setChecked(true);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(f->Mode(), table::ModeRicerca);
    // Three columns in one comparison: the country code in capitals, the BBAN length 20 and S for
    // the ticked box.
    EXPECT_EQ(value(QStringLiteral("SELECT CODPAESE || '/' || LUNGBBAN || '/' || CODCEEEXTRA FROM CPNAZIONE WHERE CODISTATNAZ = '998'")),
              QStringLiteral("XQ/20/S"));

    // Modifying keeps its own ISTAT code.
    ASSERT_TRUE(f->DM()->CPNazioni->locate(QStringLiteral("CODISTATNAZ"), QStringLiteral("998")));
    // The nation is saved again with 998, its own code. The check for duplicates has to leave out
    // the row being modified, or no nation could be changed without a new code.
    ASSERT_TRUE(f->Modifica());
    EXPECT_EQ(f->EdtCodIstat->GetText(), QStringLiteral("998"));
    f->EdtCittadinanza->SetText(QStringLiteral("PROVANA"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT DESCITTADIN FROM CPNAZIONE WHERE CODISTATNAZ = '998'")), QStringLiteral("PROVANA"));
    // Modifying must leave no row in CFLOCKS once it has been confirmed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")), 0);
}

TEST_F(PlacesFormsTest, NewRegionBelongsToItalyAndMustNotRepeatAName)
{
    auto f = open<TFormRegioni>();
    f->Inserimento();
    // The body already holds this region, and the count below stays at 1. The message is the one
    // for mandatory fields and names the field at fault, so a repeated name is reported like a
    // missing one.
    f->EdtRegione->SetText(QStringLiteral("Lombardia"));
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(lastText().toStdString(), "Campi obbligatori non inseriti o errati (Regione)");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPREGIONE WHERE UPPER(DESREGIONE) = 'LOMBARDIA'")), 1);

    f->EdtRegione->SetText(QStringLiteral("REGIONE DI PROVA"));
    f->ChkAutonoma->setChecked(true);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    // The nation's id and the flag are joined, so "1S" means nation 1, which the test never
    // entered, and an autonomous region.
    EXPECT_EQ(value(QStringLiteral("SELECT IDRNAZIONE || INDAUTONOMA FROM CPREGIONE WHERE DESREGIONE = 'REGIONE DI PROVA'")),
              QStringLiteral("1S"));
    // "Conferma" is always there: in "RICERCA" it searches.
    EXPECT_TRUE(f->BtnConferma->isEnabled());
}

TEST_F(PlacesFormsTest, ProvinceNeedsARegionAndItsOwnCodes)
{
    auto f = open<TFormProvince>();
    // The id is read by name, as it is also needed for the row expected at the end.
    const QString region = value(QStringLiteral("SELECT IDRREGIONE FROM CPREGIONE WHERE UPPER(DESREGIONE) LIKE 'TRENTINO%'"));
    struct Case {
        const char* what;
        QString istat, abbr, name, region;
        bool saved;
        const char* named; // the field the message names
    };
    // Each refused case spoils one field and keeps the others new, so the message can name only
    // that field. "bz" collides with BZ, which shows that capitals make no difference. The valid
    // case comes last and uses the same 990, QQ and name: it can only pass if the earlier ones
    // stored nothing.
    const Case cases[] = {
        {"no region", QStringLiteral("990"), QStringLiteral("QQ"), QStringLiteral("PROVINCIA DI PROVA"), QString(), false, "Regione"},
        {"abbreviation of Bolzano", QStringLiteral("990"), QStringLiteral("bz"), QStringLiteral("PROVINCIA DI PROVA"), region, false, "Sigla"},
        {"ISTAT code of Bolzano", QStringLiteral("021"), QStringLiteral("QQ"), QStringLiteral("PROVINCIA DI PROVA"), region, false, "Codice ISTAT"},
        {"name of another", QStringLiteral("990"), QStringLiteral("QQ"), QStringLiteral("Bolzano"), region, false, "Provincia"},
        {"all new", QStringLiteral("990"), QStringLiteral("qq"), QStringLiteral("PROVINCIA DI PROVA"), region, true, ""},
    };
    for (const Case& c : cases) {
        // Counted anew in each round, so that the expected difference is 0 or 1 whatever the
        // rounds before did.
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM CPPROVINCIA"));
        f->Inserimento();
        f->EdtCodIstat->SetText(c.istat);
        f->EdtSigla->SetText(c.abbr);
        f->EdtProvincia->SetText(c.name);
        f->CmbRegione->SetLookupValue(c.region);
        boxes.clear();
        EXPECT_EQ(f->Conferma(), c.saved) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPPROVINCIA")), before + (c.saved ? 1 : 0)) << c.what;
        if (!c.saved) {
            EXPECT_EQ(lastText().toStdString(), "Campi obbligatori non inseriti o errati (" + std::string(c.named) + ")") << c.what;
            // A refused province stays in insert mode; it is given up here so that the next round
            // begins with a fresh entry.
            f->Abbandona();
        }
    }
    EXPECT_EQ(value(QStringLiteral("SELECT IDRREGIONE || '/' || DESSIGLAPROV FROM CPPROVINCIA WHERE CODISTATPROV = '990'")),
              region + QStringLiteral("/QQ"));
}

TEST_F(PlacesFormsTest, KindOfMunicipalityDrivesItsFields)
{
    auto f = open<TFormCitta>();
    const QString bz = value(QStringLiteral("SELECT IDRPROVINCIA FROM CPPROVINCIA WHERE DESSIGLAPROV = 'BZ'"));
    f->Inserimento();
    f->SetKind(QStringLiteral("N"));
    EXPECT_TRUE(f->EdtCodIstat->isEnabled());
    EXPECT_TRUE(f->CmbProvincia->isEnabled());
    EXPECT_FALSE(f->CmbNazione->isEnabled());
    // These Italian values are entered only so that the change of kind has something to clear.
    f->EdtCodIstat->SetText(QStringLiteral("999"));
    f->EdtBelfiore->SetText(QStringLiteral("X999"));
    f->CmbProvincia->SetLookupValue(bz);
    int pos = 0;
    // validate() takes the text and the position by reference, so both need variables of their
    // own.
    QString foreignCap = QStringLiteral("SW1A");
    // A validator may call a text invalid or merely unfinished; either will do, as long as letters
    // are not accepted in an Italian postcode.
    EXPECT_NE(f->EdtCap->validator()->validate(foreignCap, pos), QValidator::Acceptable);

    // To a foreign place: the Italian codes go, the nation becomes mandatory, the postcode takes letters.
    f->SetKind(QStringLiteral("S"));
    EXPECT_TRUE(f->EdtCodIstat->GetText().isEmpty());
    EXPECT_TRUE(f->EdtBelfiore->GetText().isEmpty());
    EXPECT_TRUE(f->CmbProvincia->LookupValue().isEmpty());
    EXPECT_TRUE(f->CmbNazione->Mandatory());
    EXPECT_TRUE(f->CmbNazione->isEnabled());
    EXPECT_FALSE(f->EdtCodIstat->isEnabled());
    // The validator is asked from the edit again and not kept from before, since the change of
    // kind may have put another one in its place.
    EXPECT_EQ(f->EdtCap->validator()->validate(foreignCap, pos), QValidator::Acceptable);
    // Only foreign nations are offered.
    EXPECT_EQ(f->DM()->CPNazioni->filter(), QStringLiteral("INDESTERO = 'S'"));
    // The filter's text alone does not prove what the combo lists, so every entry is checked as
    // well: Italy, id 1, must not be there.
    for (int i = 0; i < f->CmbNazione->count(); ++i)
        EXPECT_NE(f->CmbNazione->itemData(i, Qt::UserRole).toString(), QStringLiteral("1"));

    // Without its nation a foreign place is refused.
    f->EdtCap->SetText(foreignCap);
    f->EdtComune->SetText(QStringLiteral("LONDRA DI PROVA"));
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM CPCITTA"));
    // Postcode and name are filled in, so the nation is the only field left for the message to
    // name.
    EXPECT_FALSE(f->Conferma());
    EXPECT_EQ(lastText().toStdString(), "Campi obbligatori non inseriti o errati (Nazione)");
    f->CmbNazione->SetLookupValue(QStringLiteral("1110"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPCITTA")), before + 1);
    // A foreign place has no province, and COALESCE shows that as 0: S, nation 1110, no province
    // and the postcode with its letters give "S/1110/0/SW1A".
    EXPECT_EQ(value(QStringLiteral("SELECT INDESTERO || '/' || IDRNAZIONE || '/' || COALESCE(IDRPROVINCIA, 0) || '/' || CODCAP "
                                   "FROM CPCITTA WHERE DESCITTA = 'LONDRA DI PROVA'")),
              QStringLiteral("S/1110/0/SW1A"));

    // An Italian municipality goes with the nation 1 and its province.
    f->Inserimento();
    f->SetKind(QStringLiteral("N"));
    f->EdtCodIstat->SetText(QStringLiteral("999"));
    // The small x is stored as X999, and the code can be used because the earlier X999 was cleared
    // with the change of kind.
    f->EdtBelfiore->SetText(QStringLiteral("x999"));
    f->EdtCap->SetText(QStringLiteral("39099"));
    f->EdtComune->SetText(QStringLiteral("COMUNE DI PROVA"));
    f->CmbProvincia->SetLookupValue(bz);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT INDESTERO || '/' || IDRNAZIONE || '/' || IDRPROVINCIA || '/' || CODBELFIORE "
                                   "FROM CPCITTA WHERE DESCITTA = 'COMUNE DI PROVA'")),
              QStringLiteral("N/1/") + bz + QStringLiteral("/X999"));
}

TEST_F(PlacesFormsTest, MunicipalitiesDialogWorksOnTheRegisterData)
{
    TFormDebCred reg(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
    EXPECT_TRUE(reg.BtnComuni->isEnabled());
    TDMServizi* dm = reg.DM();
    ASSERT_TRUE(dm->CPNazioni->active());
    // Filter and open state are noted before the dialog exists, to be compared once it is gone.
    const QString nationsFilter = dm->CPNazioni->filterSql();
    const bool citiesOpen = dm->CFComuni->active();
    {
        // The block ends the dialog's life before the register's data are checked, so whatever its
        // destructor does is covered too.
        TFormDlgComuni d;
        d.Setup(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
        d.Open();
        // The dialog works on the register's own data module and not on a second one, so anything
        // it leaves filtered or closed would show in the register.
        EXPECT_EQ(d.DM(), dm);
        EXPECT_TRUE(d.DBGrid->isHidden());
        d.Inserimento();
        // The foreign kind filters the nations in the shared data set, which is what the checks
        // after the block are about.
        d.SetKind(QStringLiteral("S"));
        d.EdtCap->SetText(QStringLiteral("1000"));
        d.EdtComune->SetText(QStringLiteral("BRUXELLES DI PROVA"));
        d.CmbNazione->SetLookupValue(value(QStringLiteral("SELECT IDRNAZIONE FROM CPNAZIONE WHERE CODBELFIORE = 'Z103'")));
        ASSERT_TRUE(d.Conferma()) << lastText().toStdString();
        EXPECT_EQ(d.Mode(), table::ModeRicerca);

        // Leaving while inserting asks first, Si and No; "No" keeps the dialog.
        d.Inserimento();
        // The question on leaving must be the only box counted, so the earlier ones are dropped
        // first.
        boxes.clear();
        boxes.push(ResultNo);
        EXPECT_FALSE(d.Esci());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral(" Annullare l'operazione in corso ?"));
        EXPECT_EQ(boxes.last().buttons, int(BtnSi | BtnNo));
        // The first answer was used up by the refused exit; the second attempt asks again and
        // needs its own.
        boxes.push(ResultYes);
        EXPECT_TRUE(d.Esci());
    }
    // The register's data stay open as they were.
    EXPECT_TRUE(dm->CPNazioni->active());
    EXPECT_EQ(dm->CFComuni->active(), citiesOpen);
    EXPECT_EQ(dm->CPNazioni->filterSql(), nationsFilter);
    // The text of the filter can be unchanged while it is switched on, so the switch is checked
    // apart from it.
    EXPECT_FALSE(dm->CPNazioni->filtered());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CPCITTA WHERE DESCITTA = 'BRUXELLES DI PROVA'")), 1);
}


TEST_F(PlacesFormsTest, RegisterButtonsOpenTheLinkedTables)
{
    TFormDebCred reg(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
    struct Case { QPushButton* button; const char* form; };
    const Case cases[] = {{reg.BtnComuni, "FormDlgComuni"}, {reg.BtnBanche, "FormDlgBanca"}};
    for (const Case& c : cases) {
        QString opened;
        // click() does not return while the modal dialog is open, so the check is queued
        // beforehand and runs inside the dialog's own event loop. It notes the name and rejects
        // the dialog, which lets click() return. If no dialog opens, the name stays empty and the
        // comparison below fails.
        QTimer::singleShot(0, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                opened = w->objectName();
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
            }
        });
        c.button->click();
        EXPECT_EQ(opened, QString::fromLatin1(c.form));
    }
    // After both dialogs have closed, the shared data module must still be the register's.
    EXPECT_EQ(TDMServizi::Instance(), reg.DM());
}


TEST_F(PlacesFormsTest, MunicipalityNameIsMandatoryOnlyInAOneLanguageInstallation)
{
    struct Case { const char* order; bool mandatory; };
    // "0S1-----" names languages, so the single name is not mandatory; "--------" names none, and
    // it is.
    const Case cases[] = {{"0S1-----", false}, {"--------", true}};
    for (const Case& c : cases) {
        // The option is changed before the forms are built, so that both take up this round's
        // value when they open.
        run(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ORDCOLLANG'"), {QString::fromLatin1(c.order)});
        auto f = open<TFormCitta>();
        EXPECT_EQ(f->EdtComune->Mandatory(), c.mandatory) << c.order;
        // Checked beside the form because the rule has to hold in the dialog as well; Open is
        // enough for it, without Setup.
        TFormDlgComuni d;
        d.Open();
        EXPECT_EQ(d.EdtComune->Mandatory(), c.mandatory) << c.order;
    }
}

} // namespace
