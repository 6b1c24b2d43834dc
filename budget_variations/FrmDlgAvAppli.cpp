/*
 * Shows the amounts applied per type of surplus or deficit, with their total, in a dialog that
 * writes nothing back. ShowForm builds the dialog, lets Prepare fill it and hands it to the
 * driver, or to the modal loop when none is set. Prepare works on amounts in text form, and the
 * total is summed from the same texts that go into the boxes.
 */
#include "budget_variations/FrmDlgAvAppli.h"

#include "budget_variations/DMVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DialogHelpers.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {
TFormDlgAvAppli::Driver g_driver;

// The order matters: caption i labels box i, and Prepare fills box i from the query's row i. The
// macro only marks the texts for translation.
const char* const kTypes[SurplusTypes] = {QT_TRANSLATE_NOOP("corvan::budget::TFormDlgAvAppli", "Vincolato"),
                                          QT_TRANSLATE_NOOP("corvan::budget::TFormDlgAvAppli", "Finanziamento investimenti"),
                                          QT_TRANSLATE_NOOP("corvan::budget::TFormDlgAvAppli", "Fondo ammortamento"),
                                          QT_TRANSLATE_NOOP("corvan::budget::TFormDlgAvAppli", "Non vincolato"),
                                          QT_TRANSLATE_NOOP("corvan::budget::TFormDlgAvAppli", "Disavanzo")};
} // namespace

TFormDlgAvAppli::TFormDlgAvAppli(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDlgAvAppli"));
    auto* root = new QVBoxLayout(this);
    GrpAvanzo = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dettaglio avanzo/disavanzo applicato"), tr);
    GrpAvanzo->setObjectName(QStringLiteral("GrpAvanzo"));
    auto* form = new QFormLayout(GrpAvanzo);
    for (int i = 0; i < SurplusTypes; ++i) {
        EdtAppli << AmountEdit(GrpAvanzo, QStringLiteral("EdtAppli%1").arg(i + 1).toLatin1().constData(), true);
        form->addRow(TrCaption(new QLabel(GrpAvanzo), kTypes[i], tr), EdtAppli.last());
    }
    EdtTotale = AmountEdit(GrpAvanzo, "EdtTotale", true);
    form->addRow(TrCaption(new QLabel(GrpAvanzo), QT_TR_NOOP("Totale av./disav. applicato"), tr), EdtTotale);
    root->addWidget(GrpAvanzo);
    BtnChiudi = CloseRow(this, root, QT_TR_NOOP("Chiudi"), tr);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgAvAppli::~TFormDlgAvAppli() = default;

TFormDlgAvAppli::Driver TFormDlgAvAppli::SetDriver(Driver driver)
{
    // Moved out before the new one goes in, so a test can put the former driver back. An empty
    // driver restores the modal loop.
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

int TFormDlgAvAppli::ShowForm()
{
    TFormDlgAvAppli dialog;
    dialog.Prepare();
    return g_driver ? g_driver(dialog) : dialog.exec();
}

void TFormDlgAvAppli::Prepare()
{
    QStringList applied;
    if (TDMVariazioni* dm = VariationsDM()) {
        TCVOraQuery* q = dm->CfAvanzoCap;
        // Closed first, so that opening reads again for the current budget row.
        q->close();
        q->open();
        for (q->first(); !q->eof() && applied.size() < SurplusTypes; q->next())
            applied << table::AmountOf(q, "APPLI").toWireText();
        q->close();
    }
    // Pads with zeros up to the number of boxes: two rows read give three zeros more. Without it
    // the loop below would index past the end.
    while (applied.size() < SurplusTypes)
        applied << Amount().toWireText();
    for (int i = 0; i < SurplusTypes; ++i)
        EdtAppli[i]->SetText(applied[i]);
    EdtTotale->SetAmount(SumOfTexts(applied));
}

void TFormDlgAvAppli::retranslateUi()
{
    setWindowTitle(tr("Utilizzo Avanzo\\Disavanzo di Amministrazione"));
    RetranslateCaptions(this);
}

void TFormDlgAvAppli::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
