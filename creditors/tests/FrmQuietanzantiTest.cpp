/*
 * Tests the payee dialog TFormDlgQuietanza over a stored method of optional payees. The birthplace
 * comes either from a postcode, resolved when its field is left, or from a foreign state, and the
 * nationality buttons decide which of the two is open. The place feeds the calculation of the
 * fiscal code together with the personal data, so it must be filled in before
 * CalcolaCodiceFiscale. Conferma writes the payee and leaves 1 or 2 as the dialog's result.
 */
#include "creditors/FrmQuietanzanti.h"

#include "FrmDlgTipiPagFixture.h"
#include "base/MsgDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace corvan;
using namespace corvan::creditors::testing;

namespace {

// A creditor with a method of optional payees, and the payee dialog over it.
class FrmQuietanzantiTest : public CreditorPaymentsTest {
protected:
    void SetUp() override {
        CreditorPaymentsTest::SetUp();
        const db::CallResult r = insertMethod({creditor, kOptionalPayees, "", "", "", "", "", "", "", "", "", "S", "", "", "<SES>", ""});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The new method's number comes back in the last argument; the payees of the dialog are
        // attached to it.
        numPag = r.values.last();
    }
    std::unique_ptr<TFormDlgQuietanza> dialog(const QString& mode, const QString& idQuiet = QString()) {
        auto d = std::make_unique<TFormDlgQuietanza>(&session, &proc);
        d->Setup(QStringLiteral("ROSSI"), QStringLiteral("11111"), mode, creditor, numPag, idQuiet);
        return d;
    }
    // Leaves the birthplace out, so that a test can check the missing place first and then add an
    // Italian or a foreign one.
    static void typePerson(TFormDlgQuietanza& d) {
        d.EdtCognome->setText(QStringLiteral("Rossi"));
        d.EdtNome->setText(QStringLiteral("Mario"));
        d.EdtDtaNas->setText(QStringLiteral("01/01/1980"));
        d.RbMaschio->setChecked(true);
    }
    QString numPag;
};

TEST_F(FrmQuietanzantiTest, SwitchingNationalityKeepsTheFiscalCodeAndEmptiesTheOtherBirthplace) {
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    EXPECT_TRUE(d->BtnCancella->isHidden());
    d->EdtCapNas->setText(QStringLiteral("10011"));
    // The lookup belongs to leaving the field, so the handler is called by hand; it turns postcode
    // 10011 into place 1001.
    d->BirthPlaceExit(d->EdtCapNas);
    ASSERT_EQ(d->EdtIdCittaNas->text(), QStringLiteral("1001"));
    d->EdtCodFisc->setText(QStringLiteral("RSSMRA80A01A074X"));
    const QString italianMask = d->FiscalCodeMask();

    // In Qt setChecked emits toggled but not clicked, so the form has to react to the change of
    // state. The code typed stays although its input mask is replaced.
    d->RbEstera->setChecked(true);
    EXPECT_EQ(d->EdtCodFisc->text(), QStringLiteral("RSSMRA80A01A074X"));
    EXPECT_NE(d->FiscalCodeMask(), italianMask);
    EXPECT_TRUE(d->EdtIdCittaNas->text().isEmpty());
    EXPECT_TRUE(d->EdtCapNas->text().isEmpty());
    EXPECT_FALSE(d->EdtCapNas->isEnabled());
    EXPECT_TRUE(d->CmbStatoEstero->isEnabled());
    // Choosing a state gives the switch back to Italian something to clear.
    d->CmbStatoEstero->setCurrentIndex(d->CmbStatoEstero->findData(QStringLiteral("1112")));

    d->RbItaliana->setChecked(true);
    EXPECT_EQ(d->EdtCodFisc->text(), QStringLiteral("RSSMRA80A01A074X"));
    EXPECT_EQ(d->FiscalCodeMask(), italianMask);
    EXPECT_TRUE(d->CmbStatoEstero->currentData().toString().isEmpty());
    EXPECT_FALSE(d->CmbStatoEstero->isEnabled());
}

TEST_F(FrmQuietanzantiTest, PostcodesResolveThePlaceOrEmptyIt) {
    struct Case {
        const char* cap;
        bool residence;
        const char* id; // empty: the place is emptied
    };
    const Case cases[] = {
        {"10011", false, "1001"},
        {"99999", false, ""},
        {"10011", true, "1001"},
        {"99999", true, ""},
    };
    for (const Case& c : cases) {
        auto d = dialog(QStringLiteral("INSERIMENTO"));
        QLineEdit* cap = c.residence ? d->EdtCapRes : d->EdtCapNas;
        QLineEdit* name = c.residence ? d->EdtComuneRes : d->EdtComuneNas;
        QLineEdit* id = c.residence ? d->EdtIdCittaRes : d->EdtIdCittaNas;
        // A place chosen before, then a postcode typed over it.
        name->setText(QStringLiteral("Vecchio"));
        // The old id 5 must not survive: kept next to postcode 99999, it would name a place that
        // the postcode does not.
        id->setText(QStringLiteral("5"));
        cap->setText(QString::fromLatin1(c.cap));
        if (c.residence) d->ResidencePlaceExit(cap);
        else d->BirthPlaceExit(cap);
        EXPECT_EQ(id->text(), QString::fromLatin1(c.id)) << c.cap << " residence " << c.residence;
        // An empty id has the terminator as its first character, so the unknown postcodes take the
        // else branch.
        if (*c.id) {
            EXPECT_EQ(name->text(), QStringLiteral("AGLIÈ"));
        } else {
            EXPECT_TRUE(name->text().isEmpty()) << c.cap;
        }
    }
}

TEST_F(FrmQuietanzantiTest, FiscalCodeIsCalculatedOnlyFromCompleteData) {
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    typePerson(*d);
    // A recognisable text in the field shows that a refused calculation leaves the code as it was.
    d->EdtCodFisc->setText(QStringLiteral("KEPT"));
    d->CalcolaCodiceFiscale(); // no birthplace yet
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Attenzione! Dati insufficienti per il calcolo del codice fiscale. Bisogna "
                                                "specificare Cognome, Nome , Data e luogo di nascita"));
    EXPECT_EQ(d->EdtCodFisc->text(), QStringLiteral("KEPT"));

    d->EdtCapNas->setText(QStringLiteral("10011"));
    d->BirthPlaceExit(d->EdtCapNas);
    d->CalcolaCodiceFiscale();
    // RSS and MRA come from Rossi and Mario, 80A01 is 1 January 1980 for a man (a woman's day has
    // 40 added), and A074 is the birthplace. The sixteenth character is a control letter, covered
    // here just by the length.
    EXPECT_EQ(d->EdtCodFisc->text().left(15), QStringLiteral("RSSMRA80A01A074"));
    EXPECT_EQ(d->EdtCodFisc->text().size(), 16);

    // Changing nationality empties the Italian place, so a state must be chosen before calculating
    // again. The place part then goes from A074 to Z112 and the rest stays.
    d->RbEstera->setChecked(true);
    d->CmbStatoEstero->setCurrentIndex(d->CmbStatoEstero->findData(QStringLiteral("1112")));
    d->CalcolaCodiceFiscale();
    EXPECT_EQ(d->EdtCodFisc->text().left(15), QStringLiteral("RSSMRA80A01Z112"));
}

TEST_F(FrmQuietanzantiTest, InsertedPayeeIsShownAgainWithItsPlaces) {
    auto d = dialog(QStringLiteral("INSERIMENTO"));
    typePerson(*d);
    d->EdtCapNas->setText(QStringLiteral("10011"));
    d->BirthPlaceExit(d->EdtCapNas);
    d->CalcolaCodiceFiscale();
    const QString cf = d->EdtCodFisc->text();
    d->EdtIndirizzo->setText(QStringLiteral("Via Po 3"));
    d->EdtCapRes->setText(QStringLiteral("10011"));
    d->ResidencePlaceExit(d->EdtCapRes);
    d->Conferma();
    ASSERT_EQ(d->result(), 1) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    // The new id is read from the table: the creditor was created for this test, so its highest
    // IDQUIET is the payee just written.
    const QString idQuiet = scalar(QStringLiteral("SELECT MAX(IDQUIET) FROM CFQUIETANZANTI WHERE IDCREDDEB = ?"),
                                   {creditor.toLongLong()}).toString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDRCITTA FROM CFQUIETANZANTI WHERE IDQUIET = ?"), {idQuiet.toLongLong()}).toInt(), 1001);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDRCITTARES FROM CFQUIETANZANTI WHERE IDQUIET = ?"), {idQuiet.toLongLong()}).toInt(), 1001);

    auto m = dialog(QStringLiteral("MODIFICA"), idQuiet);
    // The button is hidden in INSERIMENTO and appears when a stored payee is edited.
    EXPECT_FALSE(m->BtnCancella->isHidden());
    EXPECT_EQ(m->EdtCodFisc->text(), cf);
    EXPECT_TRUE(m->RbItaliana->isChecked());
    EXPECT_EQ(m->EdtCapNas->text(), QStringLiteral("10011"));
    EXPECT_EQ(m->EdtComuneNas->text(), QStringLiteral("AGLIÈ"));
    EXPECT_EQ(m->EdtComuneRes->text(), QStringLiteral("AGLIÈ"));
    EXPECT_EQ(m->EdtIndirizzo->text(), QStringLiteral("Via Po 3"));

    // A failed update (an Italian code too short) reports result 2.
    m->EdtCodFisc->setText(QStringLiteral("RSSMRA"));
    m->Conferma();
    EXPECT_EQ(m->result(), 2);
}

} // namespace
