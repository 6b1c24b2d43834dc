// The register's record in use: the offices page driven by the register's own buttons, the subjects
// that other forms see through the shared module, the shapes the fiscal code and VAT number accept
// while typed, and the payments page of a debtor.

#include "RegisterBodyFixture.h"
#include "creditors/FramUfficiIPA.h"
#include "creditors/FrmDebCred.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QValidator>

using namespace corvan;
using namespace corvan::creditors;
using namespace corvan::creditors::testing;

namespace {

class RegisterRecordTest : public RegisterBodyTest {
protected:
    void TearDown() override
    {
        form.reset();
        RegisterBodyTest::TearDown();
    }
    TFormDebCred& open()
    {
        form = std::make_unique<TFormDebCred>(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
        form->show();
        return *form;
    }
    // A natural-person debtor saved: the register is back on its record in "RICERCA".
    QString saveDebtor(TFormDebCred& f)
    {
        f.Inserimento();
        f.RbFisica->setChecked(true);
        f.RbDebitore->setChecked(true);
        f.EdtCognome->SetText(QStringLiteral("Verdi"));
        f.EdtNome->SetText(QStringLiteral("Giuseppe"));
        f.RbMaschio->setChecked(true);
        f.EdtDataNascita->SetText(QStringLiteral("10/10/1913"));
        f.EdtComuneNascita->SetText(QStringLiteral("roma"));
        f.BirthPlaceExit(f.EdtComuneNascita);
        f.CalcolaCodiceFiscale();
        EXPECT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
        EXPECT_EQ(f.MainMode(), ModeRicercaReg);
        return f.NewCode();
    }
    int offices() { return count(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA")); }
    static bool accepts(controls::TCVEdit* e, const QString& text)
    {
        const QValidator* v = e->validator();
        if (!v)
            return text.size() <= e->maxLength();
        QString t = text;
        int pos = 0;
        return v->validate(t, pos) != QValidator::Invalid && text.size() <= e->maxLength();
    }

    std::unique_ptr<TFormDebCred> form;
};

// The page's insert, confirm, modify and delete run through the register's buttons while the
// subject itself stays in "RICERCA"; an empty code is the mandatory check's, a deletion leaves the
// page's own commands off.
TEST_F(RegisterRecordTest, OfficesPageRunsOnTheRegistersButtons)
{
    TFormDebCred& f = open();
    const QString code = saveDebtor(f);
    f.PgcRecord->setCurrentIndex(3);
    TFramUfficiIPA* u = f.FramUffici;
    EXPECT_EQ(u->LblCodiceSogg->text(), code);
    ASSERT_NE(u->findChild<QGroupBox*>(QStringLiteral("GrpUfficiIPA")), nullptr);
    EXPECT_EQ(u->findChild<QGroupBox*>(QStringLiteral("GrpUfficiIPA"))->title(),
              QStringLiteral(" Gestione Uffici Indici Pubblica Amministraziome"));
    EXPECT_TRUE(f.BtnInserimento->isEnabled());
    EXPECT_FALSE(f.BtnModifica->isEnabled()); // no office yet
    QTest::mouseClick(f.BtnInserimento, Qt::LeftButton);
    ASSERT_EQ(u->Mode(), QStringLiteral("INSERIMENTO"));
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    ASSERT_TRUE(f.BtnConferma->isEnabled());
    EXPECT_TRUE(f.BtnAbbandona->isEnabled());

    // Empty code: the mandatory check speaks, not the length warning.
    u->EdtNomeUff->SetText(QStringLiteral("Ragioneria"));
    u->EdtSedeUff->SetText(QStringLiteral("Roma"));
    boxes.clear();
    QTest::mouseClick(f.BtnConferma, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text.toStdString(), "Campi obbligatori non inseriti o errati (Codice Univoco)");
    EXPECT_EQ(offices(), 0);
    EXPECT_EQ(u->Mode(), QStringLiteral("INSERIMENTO"));

    // Typed in lower case, kept in capitals; letters and digits only.
    u->EdtCodUffIPA->setFocus();
    QTest::keyClicks(u->EdtCodUffIPA, QStringLiteral("uf-ab1c"));
    EXPECT_EQ(u->EdtCodUffIPA->GetText(), QStringLiteral("UFAB1C"));
    QTest::mouseClick(f.BtnConferma, Qt::LeftButton);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CIUFFICIIPA WHERE IDCREDDEB = ? AND CODUFFIPA = 'UFAB1C'"), {code.toLongLong()}), 1)
        << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(u->Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_FALSE(f.BtnConferma->isEnabled());
    ASSERT_TRUE(f.BtnModifica->isEnabled());

    QTest::mouseClick(f.BtnModifica, Qt::LeftButton);
    ASSERT_EQ(u->Mode(), QStringLiteral("MODIFICA"));
    EXPECT_EQ(f.MainMode(), ModeRicercaReg);
    ASSERT_TRUE(f.BtnCancella->isEnabled());
    boxes.clear();
    boxes.push(ResultOk);
    QTest::mouseClick(f.BtnCancella, Qt::LeftButton);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Confermi la cancellazione ?"));
    EXPECT_EQ(offices(), 0);
    EXPECT_EQ(u->Mode(), QStringLiteral("CANCELLA"));
    for (QPushButton* b : {f.BtnInserimento, f.BtnModifica, f.BtnCancella, f.BtnAbbandona, f.BtnConferma})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f.BtnVisualizza->isEnabled()); // the way out
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CIUFFICIIPA'")), 0);
}

// Leaving the offices page while an office is being changed gives up the change and its lock.
TEST_F(RegisterRecordTest, LeavingTheOfficesPageGivesUpTheChange)
{
    TFormDebCred& f = open();
    const QString code = saveDebtor(f);
    f.PgcRecord->setCurrentIndex(3);
    f.Inserimento();
    f.FramUffici->EdtCodUffIPA->SetText(QStringLiteral("UFABC1"));
    f.FramUffici->EdtNomeUff->SetText(QStringLiteral("Ragioneria"));
    f.FramUffici->EdtSedeUff->SetText(QStringLiteral("Roma"));
    ASSERT_TRUE(f.Conferma());
    ASSERT_TRUE(f.Modifica());
    ASSERT_EQ(f.FramUffici->Mode(), QStringLiteral("MODIFICA"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CIUFFICIIPA'")), 1);
    f.PgcRecord->setCurrentIndex(0);
    EXPECT_EQ(f.FramUffici->Mode(), QStringLiteral("RICERCA"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CIUFFICIIPA'")), 0);
    EXPECT_TRUE(f.BtnModifica->isEnabled());
    Q_UNUSED(code);
}

// A form that opens the module's subjects without touching the filter sees the enabled ones (and in
// the list only those not replaced); the register sees them all and, closing, leaves the module's
// conditions to whoever still holds it.
TEST_F(RegisterRecordTest, SharedModuleShowsEnabledSubjectsOutsideTheRegister)
{
    const int all = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB"));
    ASSERT_GE(all, 3);
    const QString disabled = value(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
    const QString replaced = value(QStringLiteral("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
    run(QStringLiteral("UPDATE CFANAGRCREDDEB SET INDATTIVO = 'N' WHERE IDCREDDEB = ?"), {disabled.toLongLong()});
    run(QStringLiteral("UPDATE CFANAGRCREDDEB SET CODSOSTITUZIONE = ? WHERE IDCREDDEB = ?"), {disabled.toLongLong(), replaced.toLongLong()});

    TDMServizi* dm = TDMServizi::Acquire();
    auto rows = [](TCVOraQuery* q) {
        q->close();
        q->open();
        int n = 0;
        for (q->first(); !q->eof(); q->next())
            ++n;
        return n;
    };
    const int enabled = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB WHERE INDATTIVO = 'S'"));
    const int listed = count(QStringLiteral("SELECT COUNT(*) FROM CFANAGRCREDDEB WHERE INDATTIVO = 'S' AND CODSOSTITUZIONE IS NULL"));
    ASSERT_LT(listed, enabled);
    ASSERT_LT(enabled, all);
    EXPECT_EQ(rows(dm->CFDesAnCredDeb), listed);
    EXPECT_EQ(rows(dm->CFAnagrCredDeb), enabled);
    dm->CFDesAnCredDeb->close();
    dm->CFAnagrCredDeb->close();
    {
        TFormDebCred& f = open();
        EXPECT_EQ(f.DM(), dm);
        EXPECT_EQ(rows(dm->CFDesAnCredDeb), all);
        EXPECT_TRUE(f.IsStruckOut(disabled.toLongLong()));
        EXPECT_EQ(dm->CFDesAnCredDeb->fieldByName(QStringLiteral("FLCREDDEB"))->displayLabel(), QStringLiteral("Soggetto"));
        form.reset();
    }
    EXPECT_EQ(rows(dm->CFDesAnCredDeb), listed);
    dm->CFDesAnCredDeb->close();
    TDMServizi::Release();
}

// What the fiscal-code and VAT edits accept while typed, by type, nationality and "Omocodice".
TEST_F(RegisterRecordTest, FiscalCodeAndVatShapesWhileTyping)
{
    TFormDebCred& f = open();
    f.Inserimento();
    struct Case {
        const char* what;
        QString text;
        bool cf; // the fiscal-code edit, else the VAT one
        bool accepted;
    };
    const QString plain = QStringLiteral("RSSMRA80A01H501U");
    const QString omocode = QStringLiteral("RSSMRA8LA01H501U"); // a letter in a digit position
    const QList<Case> italianPerson = {
        {"person's code", plain, true, true},
        {"person's code, lower case", plain.toLower(), true, true},
        {"a code being typed", QStringLiteral("RSSMRA8"), true, true},
        {"letter in a digit position", omocode, true, false},
        {"17 characters", plain + QLatin1Char('X'), true, false},
        {"VAT of 11 digits", QStringLiteral("01234567897"), false, true},
        {"VAT with a letter", QStringLiteral("0123456789A"), false, false},
        {"VAT of 12 digits", QStringLiteral("012345678971"), false, false},
    };
    for (const Case& c : italianPerson)
        EXPECT_EQ(accepts(c.cf ? f.EdtCodFisc : f.EdtPartIva, c.text), c.accepted) << c.what;

    f.Omocodice();
    EXPECT_TRUE(accepts(f.EdtCodFisc, omocode));

    // Foreign nationality: anything up to 30 characters, in both edits.
    f.EdtCodFisc->SetText(plain);
    f.RbNazEstera->setChecked(true);
    EXPECT_TRUE(f.EdtCodFisc->GetText().isEmpty());
    EXPECT_TRUE(accepts(f.EdtCodFisc, QStringLiteral("AB-123/xyz 77")));
    EXPECT_TRUE(accepts(f.EdtCodFisc, QString(30, QLatin1Char('9'))));
    EXPECT_TRUE(accepts(f.EdtPartIva, QStringLiteral("FR12345678901")));
    f.EdtCodFisc->SetText(QStringLiteral("AB-123/xyz 77"));

    // Back to Italian: emptied, the 16-position shape and the 11 digits again.
    f.RbNazItaliana->setChecked(true);
    EXPECT_TRUE(f.EdtCodFisc->GetText().isEmpty());
    EXPECT_FALSE(accepts(f.EdtCodFisc, QStringLiteral("AB-123/xyz 77")));
    EXPECT_TRUE(accepts(f.EdtCodFisc, plain));
    EXPECT_FALSE(accepts(f.EdtPartIva, QStringLiteral("FR12345678901")));

    // A legal person's fiscal code may be its 11 digits.
    f.RbGiuridica->setChecked(true);
    EXPECT_TRUE(accepts(f.EdtCodFisc, QStringLiteral("01234567897")));

    // Typing gives capitals.
    f.RbFisica->setChecked(true);
    f.EdtCodFisc->setFocus();
    QTest::keyClicks(f.EdtCodFisc, QStringLiteral("rssmra"));
    EXPECT_EQ(f.EdtCodFisc->GetText(), QStringLiteral("RSSMRA"));
}

// A stored code with substitution letters is shown whole and stays editable.
TEST_F(RegisterRecordTest, StoredOmocodeIsShownWhole)
{
    TFormDebCred& f = open();
    const QString code = saveDebtor(f);
    run(QStringLiteral("UPDATE CFANAGRCREDDEB SET CODFISC = 'VRDGPP1LR10H501Q' WHERE IDCREDDEB = ?"), {code.toLongLong()});
    f.Aggiorna();
    f.LoadRecord();
    EXPECT_EQ(f.EdtCodFisc->GetText(), QStringLiteral("VRDGPP1LR10H501Q"));
    EXPECT_TRUE(accepts(f.EdtCodFisc, QStringLiteral("VRDGPP1LR10H501Q")));
}

// A debtor has no payment methods: its payments page is not offered while it is shown.
TEST_F(RegisterRecordTest, DebtorShowsNoPaymentsPage)
{
    TFormDebCred& f = open();
    saveDebtor(f);
    EXPECT_FALSE(f.PgcRecord->isTabVisible(1));
    EXPECT_TRUE(f.PgcRecord->isTabVisible(3));

    const QString creditor = value(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'C' AND INDATTIVO = 'S'"));
    ASSERT_NE(creditor, QStringLiteral("<none>"));
    f.Visualizza(); // back to the list
    ASSERT_TRUE(f.DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), creditor.toLongLong()));
    f.Visualizza();
    ASSERT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_TRUE(f.PgcRecord->isTabVisible(1));
}

// A name that two municipalities share is settled in the find-and-filter form, which offers just
// those two; closing it without a choice empties the birthplace, and an unknown postcode of the
// address stays as typed whatever is chosen.
TEST_F(RegisterRecordTest, SharedMunicipalityNameIsChosenInTheLookUp)
{
    TFormDebCred& f = open();
    f.Inserimento();
    struct Case {
        bool choose;
        QString id, cap, prov;
    };
    const Case cases[] = {{true, QStringLiteral("75096"), QStringLiteral("73030"), QStringLiteral("LE")},
                          {false, QString(), QString(), QString()}};
    for (const Case& c : cases) {
        int shown = 0, offered = 0;
        table::SetLookUpDriver([&](table::TFrmLookUp&) {
            ++shown;
            TCVOraQuery* cities = f.DM()->CFComuni;
            for (cities->first(); !cities->eof(); cities->next())
                ++offered;
            if (c.choose)
                cities->locate(QStringLiteral("IDRCITTA"), 75096LL);
            return c.choose ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        f.EdtCapNascita->SetText(QString());
        f.EdtProvNascita->SetText(QString());
        f.EdtComuneNascita->SetText(QStringLiteral("castro"));
        f.BirthPlaceExit(f.EdtComuneNascita);
        table::SetLookUpDriver({});
        EXPECT_EQ(shown, 1) << c.choose;
        EXPECT_EQ(offered, 2) << c.choose;
        EXPECT_EQ(f.BirthCityId(), c.id) << c.choose;
        EXPECT_EQ(f.EdtCapNascita->GetText(), c.cap) << c.choose;
        EXPECT_EQ(f.EdtProvNascita->GetText(), c.prov) << c.choose;
        EXPECT_EQ(f.EdtComuneNascita->GetText(), c.choose ? QStringLiteral("CASTRO") : QString()) << c.choose;
    }

    table::SetLookUpDriver([&](table::TFrmLookUp&) {
        f.DM()->CFComuni->locate(QStringLiteral("IDRCITTA"), 16065LL);
        return int(QDialog::Accepted);
    });
    f.EdtCapRes->SetText(QStringLiteral("99999"));
    f.EdtComuneRes->SetText(QStringLiteral("castro"));
    f.ResidencePlaceExit(f.EdtComuneRes);
    table::SetLookUpDriver({});
    EXPECT_EQ(f.ResidenceCityId(), QStringLiteral("16065"));
    EXPECT_EQ(f.EdtProvRes->GetText(), QStringLiteral("BG"));
    EXPECT_EQ(f.EdtCapRes->GetText(), QStringLiteral("99999"));
    EXPECT_FALSE(f.DM()->CFComuni->active());
}

// In a bilingual installation the subject's language is chosen in a box filled from the body's
// language order and sent as its letter; elsewhere the box stays hidden and nothing is sent.
TEST_F(RegisterRecordTest, LanguageOfTheSubjectInABilingualInstallation)
{
    struct Case {
        const char* order;
        QStringList entries;
        QString selected, stored;
    };
    const Case cases[] = {
        {"--------", {}, QString(), QString()},
        {"1S0S----1", {QStringLiteral("IT"), QStringLiteral("DEU")}, QStringLiteral("DEU"), QStringLiteral("D")},
        {"0S2S----0", {QStringLiteral("IT"), QStringLiteral("LAD")}, QStringLiteral("IT"), QStringLiteral("I")},
    };
    for (const Case& c : cases) {
        run(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ORDCOLLANG'"), {QString::fromLatin1(c.order)});
        form.reset();
        TFormDebCred& f = open();
        QStringList entries;
        for (int i = 0; i < f.CmbLingua->count(); ++i)
            entries << f.CmbLingua->itemText(i);
        EXPECT_EQ(entries, c.entries) << c.order;
        EXPECT_EQ(!f.CmbLingua->isHidden(), !c.entries.isEmpty()) << c.order;
        const QString code = saveDebtor(f);
        EXPECT_EQ(f.CmbLingua->currentText(), c.selected) << c.order;
        EXPECT_EQ(value(QStringLiteral("SELECT COALESCE(INDLINGUA, '') FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()}),
                  c.stored)
            << c.order;
        run(QStringLiteral("DELETE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {code.toLongLong()});
    }
}

// The three edits of a place have captions of their own, which the mandatory check names too.
TEST_F(RegisterRecordTest, ThePlaceEditsHaveTheirCaptions)
{
    TFormDebCred& f = open();
    const std::pair<controls::TCVEdit*, const char*> cases[] = {
        {f.EdtCapNascita, "C.A.P."}, {f.EdtComuneNascita, "Comune"}, {f.EdtProvNascita, "Prov."},
        {f.EdtCapRes, "C.A.P."}, {f.EdtComuneRes, "Comune"}, {f.EdtProvRes, "Prov."},
    };
    for (const auto& [edit, caption] : cases) {
        EXPECT_EQ(table::ControlCaption(edit), QString::fromUtf8(caption)) << edit->objectName().toStdString();
        // above its edit, on the page
        const QLabel* label = nullptr;
        for (const QLabel* l : f.findChildren<QLabel*>())
            if (l->buddy() == edit)
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), edit->parentWidget());
    }
}

// A name typed where the code goes searches by that name instead of being lost.
TEST_F(RegisterRecordTest, ANameTypedInTheCodeFieldSearchesByName)
{
    TFormDebCred& f = open();
    f.EdtCodiceRic->SetText(QStringLiteral("rossi"));
    f.CodeSearchExit();
    EXPECT_TRUE(f.EdtCodiceRic->GetText().isEmpty());
    EXPECT_EQ(f.EdtDenominazioneRic->GetText(), QStringLiteral("rossi"));
    TCVOraQuery* list = f.DM()->CFDesAnCredDeb;
    list->fetchAll();
    ASSERT_EQ(list->recordCount(), 1);
    EXPECT_EQ(list->fieldByName(QStringLiteral("DENOMINAZIONE"))->asString(), QStringLiteral("ROSSI MARIO"));
    // a code still finds its subject and shows its name
    f.EdtCodiceRic->SetText(QStringLiteral("4"));
    f.CodeSearchExit();
    EXPECT_EQ(f.EdtDenominazioneRic->GetText(), QStringLiteral("COOPERATIVA SOCIALE IL PONTE"));
}

} // namespace
