/*
 * Runs a single installation step on the server, after a warning the user must accept. The
 * constructor lays out two labels without text and retranslateUi fills them, so the same method
 * serves the first display and later changes of language. Esegui asks, calls the server function
 * and, on success, switches its own button off.
 */
#include "budget/structure/FrmInitPEG.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

TFormInitPEG::TFormInitPEG(QWidget* parent) : TFormYearService(parent)
{
    setObjectName(QStringLiteral("FormInitPEG"));
    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("INIZIALIZZAZIONE"), tr);
    auto* v = new QVBoxLayout(box);
    LblDescrizione = new QLabel(box);
    LblDescrizione->setObjectName(QStringLiteral("LblDescrizione"));
    LblDescrizione->setWordWrap(true);
    LblCondizioni = new QLabel(box);
    LblCondizioni->setObjectName(QStringLiteral("LblCondizioni"));
    v->addWidget(LblDescrizione);
    v->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Tale funzione avrà esito positivo solo se :"), tr));
    v->addWidget(LblCondizioni);
    Body()->addWidget(box);
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
    // Called last because it writes into both labels, which must exist by now. The base
    // constructor cannot reach this override, so the call has to be made here.
    retranslateUi();
}

void TFormInitPEG::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormInitPEG form;
    form.Setup(caption, user, rights, false);
    form.exec();
}

void TFormInitPEG::retranslateUi()
{
    TFormYearService::retranslateUi();
    // These texts are joined from several translated pieces, so they are rebuilt here, unlike the
    // fixed captions given to TrCaption.
    LblDescrizione->setText(tr("Funzione di ISTALLAZIONE che avvalora il campo ASSESTANNPREC ( assestato anno precedente ) con quello dello "
                               "STANZINI ( stanziato ) per ogni Capitolo della tabella CFCAPITOLIPEG.") +
                            QLatin1Char('\n') + tr(" In seguito potranno essere inseriti Accertamenti e Impegni con bilancio non ancora approvato."));
    LblCondizioni->setText(QStringList{tr("1.  è stato confermato il PEG"), tr("2.  l'esercizio in corso è di PREVISIONE"),
                                       tr("3.  il comune è in PRIMA ISTALLAZIONE"), tr("4.  non è stato effettuato nessun IMPORT da altri applicativi")}
                               .join(QStringLiteral("\n\n")));
}

bool TFormInitPEG::Esegui()
{
    // Any answer but yes ends here, before the server is called.
    if (ShowMsgDlg(windowTitle(), tr("ATTENZIONE!Operazione irreversibile.") + QStringLiteral("\n\r") + tr("Sicuri di voler continuare?"), IconWarning, BtnSi | BtnNo) !=
        ResultYes)
        return false;
    QStringList args{GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), QStringLiteral("pkUtilityCont"), QStringLiteral("fnAssestPrecUpd"), args))
        return false;
    ShowMsgDlg(windowTitle(), tr("Inizializzazione terminata con successo"), IconInfo, BtnOk);
    // Reached only after a successful call, so the step cannot be started twice from the same
    // form; after a failed one the button stays on for another try.
    BtnEsegui->setEnabled(false);
    return true;
}

} // namespace corvan::budget
