// The signatures form: a new signature written through the entity function, rights on Cancella.

#include "print/FrmFirme.h"

#include "PrintDbFixture.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>

using namespace corvan;
using namespace corvan::print;

namespace {

class FormFirme : public corvan::print::testing::PrintDb {
protected:
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(FormFirme, InsertsASignatureOnTheRight)
{
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("11111"));
    f.Inserimento();
    f.EdtTitolo->SetText(QStringLiteral("Il Sindaco"));
    f.EdtNome->SetText(QStringLiteral("Aldo"));
    f.EdtCognome->SetText(QStringLiteral("Bassi"));
    f.EdtFirma->SetText(QStringLiteral("Aldo Bassi"));
    f.DtpDataInizio->SetDate(QDate(2024, 1, 1));
    f.DtpDataFine->SetDate(QDate(2024, 12, 31));
    f.RGPosizione->SetValue(QStringLiteral("2"));
    ASSERT_TRUE(f.Conferma()) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CFFIRME WHERE RUOLO = 2 AND DATAFINE = '2024-12-31' AND FIRMA = 'Aldo Bassi'")), 1);
}

TEST_F(FormFirme, ModifyWithoutDeleteRightKeepsCancellaDisabled)
{
    addSignature(QStringLiteral("T"), QStringLiteral("Aldo Bassi"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), 1, {});
    TFormFirme f(&session, &proc);
    f.Setup(QStringLiteral("Gestione Firme"), QStringLiteral("ROSSI"), QStringLiteral("1110"));
    ASSERT_TRUE(f.Modifica());
    EXPECT_EQ(f.Mode(), table::ModeModifica);
    EXPECT_FALSE(f.BtnCancella->isEnabled());
    f.Abbandona();
}

} // namespace
