/*
 * Prints the management plan of one year for the side chosen in RGApp. InviaStampa has a stored
 * function prepare the views, picks the one for the side and passes it to EseguiReport with its
 * columns, template and the condition built by Filtro. Choosing a side runs RGAppClick, which
 * refreshes the form. TemplateName reads the same choice by index, so its file names and those set
 * in InviaStampa must stay equal.
 */
#include "budget/preparation/FrmStampaPEG.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormStampaPEG::TFormStampaPEG(QWidget* parent) : TBudgetPrintForm(L("FormStampaPEG"), parent)
{
    EdtEsercizio = AggiungiEsercizio();
    RGApp = new controls::TCVRadioGroup(this);
    RGApp->setObjectName(L("RGApp"));
    RGApp->SetItems({QString(), QString()});
    // These codes go to the server and into Filtro. Their order must match the captions in
    // retranslateUi and the test for index 0 in TemplateName.
    RGApp->Values = {L("E"), L("S")};
    RGApp->SetItemIndex(0);
    Parametri->addWidget(RGApp);
    CBUnaTantum = TrCaption(new QCheckBox(this), QT_TR_NOOP("Capitoli di P.E.G. una tantum"), tr);
    CBUnaTantum->setObjectName(L("CBUnaTantum"));
    ChBMovimentati = TrCaption(new QCheckBox(this), QT_TR_NOOP("Solo movimentati"), tr);
    ChBMovimentati->setObjectName(L("ChBMovimentati"));
    Parametri->addWidget(CBUnaTantum);
    Parametri->addWidget(ChBMovimentati);
    Parametri->addStretch();
    // A change of side toggles both buttons, one off and one on; testing the state gives a single
    // refresh.
    for (int i = 0; i < 2; ++i)
        connect(RGApp->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGAppClick();
        });
    retranslateUi();
}

void TFormStampaPEG::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaPEG form;
    form.Setup(caption, user);
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *form.EdtEsercizio);
    // Index 0 was set before the buttons were connected, so the first refresh has to be called
    // here.
    form.RGAppClick();
    form.exec();
}

QString TFormStampaPEG::TemplateName() const { return RGApp->ItemIndex() == 0 ? L("RptPEGE.rtm") : L("RptPEGS.rtm"); }

void TFormStampaPEG::RGAppClick() { RefreshCustom(); }

QString TFormStampaPEG::Filtro(const QString& side) const
{
    QStringList parts;
    // A chapter stays when at least one of its three amounts is not zero. The column names differ
    // by side because the two views differ.
    if (ChBMovimentati->isChecked())
        parts << (side == QLatin1String("E") ? L("( STANZINIRIS <> 0 OR ATTUALE <> 0 OR DISPONIBACC <> 0 )")
                                             : L("( STANZINIINT <> 0 OR ATTUALE <> 0 OR DISPONIBIMP <> 0 )"));
    if (CBUnaTantum->isChecked())
        parts << L("FLUNATANTUM = 'S'");
    // With both boxes checked the two conditions are joined by AND, which is why the OR list above
    // carries its own parentheses.
    return parts.join(L(" AND "));
}

bool TFormStampaPEG::InviaStampa()
{
    const QString side = RGApp->GetValue();
    // The two "?" entries are read back after the call: index 5 holds the name of the expenditure
    // view, index 6 that of the revenue view.
    QStringList args{EdtEsercizio->GetText().trimmed(), side, QString(), QString(), GetSessionCode(), L("?"), L("?")};
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNPEG"), args))
        return false;
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData data;
    data.orderFields = L("ESER;UEB;CAP;ART;CODCDR");
    data.filterSql = Filtro(side);
    if (side != QLatin1String("S")) {
        data.view = args.value(6);
        data.languageColumns = {L("DESTIT"), L("DESCAT"), L("DESRIS"), L("DESCDR"), L("DESANAGRCAP")};
        data.amountColumns = {L("STANZINITIT"), L("STANZINICAT"), L("STANZINIRIS"), L("ATTUALE"), L("DISPONIBACC")};
        data.templateFile = L("RptPEGE.rtm");
    } else {
        data.view = args.value(5);
        data.languageColumns = {L("DESTIT"), L("DESFNZ"), L("DESSER"), L("DESINT"), L("DESCDR"), L("DESANAGRCAP"), L("DESVOCE")};
        data.amountColumns = {L("STANZINITIT"), L("STANZINIFNZ"), L("STANZINISER"), L("STANZINIINT"), L("ATTUALE"), L("DISPONIBIMP")};
        data.templateFile = L("RptPEGS.rtm");
    }
    return EseguiReport(data);
}

void TFormStampaPEG::Abbandona()
{
    RGApp->SetItemIndex(0);
    // The explicit call covers the case where index 0 was already selected and no button toggles.
    RGAppClick();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
}

void TFormStampaPEG::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio del P.R.O."));
    RGApp->setTitle(tr(" Appartenenza "));
    RGApp->ItemButton(0)->setText(tr("Entrata"));
    RGApp->ItemButton(1)->setText(tr("Spesa"));
}

} // namespace corvan::budget
