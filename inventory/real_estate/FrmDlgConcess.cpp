#include "inventory/real_estate/FrmDlgConcess.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDMBeniImmob.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDlgCredDeb.h"
#include "values/TextHelpers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

namespace {

controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, const QStringList& values)
{
    auto* g = Named(new controls::TCVRadioGroup(parent), name);
    g->Values = values;
    g->SetItems(QStringList(values.size()));
    g->SetColumns(values.size());
    return g;
}
} // namespace

TFormDlgConcess::TFormDlgConcess(const QString& mode, const QString& key, int kind, QWidget* parent)
    : TCardDialog("FormDlgConcess", mode, key, kind, parent)
{
    TDMInventario* dm = inv();
    setRow("PKInventario", "PIConcessioni", "IDCONCESSIONE", [] { return TDMBeniImmob::instance()->PIConcessioni; });
    // only concessionaires are offered
    dm->CFCredDeb->close();
    dm->CFCredDeb->setFilterSql(L("c.FLCONCESSION = 'S'"));
    dm->CFCredDeb->open();
    OpenIfClosed(dm->PIFunzionari);
    const CardForm card = openForm(QT_TR_NOOP("Gestione Concessioni"), QT_TR_NOOP(" Dati della concessione"), tr);
    const auto& [top, group, form] = card;
    RGFlag = Radio(group, "RGFlag", { L("A"), L("P") });
    form->addRow(RGFlag);
    auto* contract = new QHBoxLayout;
    EdtNumContr = Named(new controls::TCVEdit(group), "EdtNumContr");
    EdtNumContr->setMaxLength(9);
    EdtNumContr->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]*")), EdtNumContr));
    EdtDataContr = Named(new controls::TCVDBDateTime(group), "EdtDataContr");
    contract->addWidget(EdtNumContr);
    contract->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Data"), tr));
    contract->addWidget(EdtDataContr);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Contratto N°"), tr), contract);
    const CodePair party = CodeAndCombo(group, "EdtConc", "CBConc", dm->DSCredDeb, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione") }, m_syncing);
    EdtConc = party.edit;
    CBConc = party.combo;
    EdtConc->SetMandatory(true);
    auto* LbConc = Named(new QPushButton(group), "LbConc");
    LbConc->setFlat(true);
    LinkLook(LbConc, true);
    TrCaption(LbConc, QT_TR_NOOP("Concessionario"), tr);
    form->addRow(LbConc, party.row);
    connect(LbConc, &QPushButton::clicked, this, [this] {
        QString id = EdtConc->GetText().trimmed();
        if (TFormDlgCredDeb::ShowForm(id) == 1) {
            table::RefreshKeepingPosition(inv()->CFCredDeb);
            EdtConc->SetText(id);
        }
    });
    RGScopo = Radio(group, "RGScopo", { L("G"), L("O") });
    form->addRow(RGScopo);
    RGTipo = Radio(group, "RGTipo", { L("P"), L("T") });
    form->addRow(RGTipo);
    EdtDataDec = Named(new controls::TCVDBDateTime(group), "EdtDataDec");
    EdtDataScad = Named(new controls::TCVDBDateTime(group), "EdtDataScad");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data decorrenza"), tr), EdtDataDec);
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Data scadenza"), tr), EdtDataScad);
    EdtReddito = Named(new controls::TCVCurrencyEdit(group), "EdtReddito");
    form->addRow(TrCaption(new QLabel(group), QT_TR_NOOP("Reddito"), tr), EdtReddito);
    codeRow(card, QT_TR_NOOP("Funzionario"), tr, EdtFunz, CBFunz, "EdtFunz", "CBFunz", dm->DSFunzionari, "IDFUNZIONARIO", { L("DENOMINAZIONE\t40\tDenominazione"), L("DESMANSIONE\t20\tMansione") });
    MNote = memoRow(card, "MNote", QT_TR_NOOP("Note"), 50, tr);
    Atto = actGroup(card, "EdtIdAtto", "MDesAtto", "LblAtto", "BtnDelAtto");
    finishLayout(top);
    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { followType(); });
    retranslateUi();

    TDataSet* row = TDMBeniImmob::instance()->PIConcessioni;
    if (Editing()) {
        RGFlag->SetValue(Field(row, "FLATTIVAPASS"));
        RGScopo->SetValue(Field(row, "SCOPO"));
        RGTipo->SetValue(Field(row, "TIPO"));
        EdtDataDec->SetText(Shown(row, "DTAINIZIO"));
        EdtDataScad->SetText(Shown(row, "DTAFINE"));
        EdtNumContr->SetText(Field(row, "NUMCONTRATTO"));
        EdtDataContr->SetText(Shown(row, "DTACONTRATTO"));
        Atto.key->SetText(Field(row, "IDATTO"));
        // the stored description wins over the act's
        Atto.description->SetMLText(Field(row, "DESATTO"));
        EdtConc->SetText(Field(row, "IDCREDDEB"));
        EdtFunz->SetText(Field(row, "IDFUNZIONARIO"));
        MNote->SetMLText(Field(row, "NOTE"));
        EdtReddito->SetText(Field(row, "REDDITO").isEmpty() ? L("0,00") : Shown(row, "REDDITO"));
    } else {
        for (controls::TCVRadioGroup* g : { RGFlag, RGScopo, RGTipo })
            g->SetItemIndex(0);
        EdtReddito->SetText(L("0,00"));
    }
    followType();
}

int TFormDlgConcess::ShowForm(const QString& mode, const QString& key, int kind)
{
    TDMInventario* dm = TDMInventario::instance();
    const QString previous = dm->CFCredDeb->filterSql();
    const int result = TFormDlgConcess(mode, key, kind).run();
    // the shared list of parties as it was
    dm->CFCredDeb->close();
    dm->CFCredDeb->setFilterSql(previous);
    dm->CFCredDeb->open();
    return result;
}

void TFormDlgConcess::retranslateUi()
{
    TCardDialog::retranslateUi();
    if (!RGFlag)
        return;
    const auto items = [](controls::TCVRadioGroup* g, const QStringList& captions) {
        const int index = g->ItemIndex();
        g->SetItems(captions);
        g->SetItemIndex(index);
    };
    items(RGFlag, { tr("Attiva"), tr("Passiva") });
    items(RGScopo, { tr("a titolo Gratuito"), tr("a titolo Oneroso") });
    items(RGTipo, { tr("Permanente"), tr("Temporanea") });
}

// the dates of a temporary concession only
void TFormDlgConcess::followType()
{
    const bool temporary = RGTipo->GetValue() == QLatin1String("T");
    EdtDataDec->setEnabled(temporary);
    EdtDataScad->setEnabled(temporary);
}

bool TFormDlgConcess::check()
{
    if (RGFlag->GetValue().isEmpty() || RGScopo->GetValue().isEmpty() || RGTipo->GetValue().isEmpty()) {
        say(tr("Attenzione. Dati obbligatori non inseriti o errati"), IconWarning);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormDlgConcess::save()
{
    const bool temporary = RGTipo->GetValue() == QLatin1String("T");
    QStringList values = OwnerArguments(Kind(), AssetKey()).mid(0, 4) +
        QStringList { RGFlag->GetValue(), EdtNumContr->GetText().trimmed(), BlankEmptyDate(EdtDataContr->GetText()), EdtConc->GetText().trimmed(),
            Atto.key->GetText().trimmed(), Atto.description->GetMLText().trimmed(), RGScopo->GetValue(), RGTipo->GetValue(),
            temporary ? BlankEmptyDate(EdtDataDec->GetText()) : QString(), temporary ? BlankEmptyDate(EdtDataScad->GetText()) : QString(),
            EdtReddito->GetText(), EdtFunz->GetText().trimmed(), MNote->GetMLText().trimmed(), GetSessionCode() };
    TCVOraQuery* list = TDMBeniImmob::instance()->PIConcessioni;
    if (Editing())
        return saveRow(values);
    values << L("?");
    if (!call("PKInventario", "fnPIConcessioniIns", values))
        return false;
    // the list stands on the new concession
    table::RefreshKeepingPosition(list);
    list->locate(L("IDCONCESSIONE"), values.last().toLongLong());
    return true;
}

} // namespace corvan::inventory::dialogs
