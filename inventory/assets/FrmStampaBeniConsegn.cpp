/*
 * Lets the user pick a custodian, an inventory number range, a cost centre, an official and kinds
 * of goods, then prints the matching assets. Showing the dialog opens the lookup lists and resets
 * the criteria. Check tests them, PreparaDati passes them to a stored function and opens the three
 * resulting views, and Pipelines hands those tables to the report. PIBeni is the master table;
 * Query1 and Query2 follow its current row through m_assets.
 */
#include "inventory/assets/FrmStampaBeniConsegn.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/assets/FrmStampaGestConsegn.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"

#include <QCheckBox>
#include <QGridLayout>

namespace corvan::inventory {

TFormStampaBeniConsegn::TFormStampaBeniConsegn(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaBeniConsegn", false, session, proc, L("pkInventStampe"), parent)
{
    UseTr(&TFormStampaBeniConsegn::tr);
    m_inv = std::make_unique<TDMInventario>(session);
    m_vw = std::make_unique<TDMVwInventario>(session);
    // Filled in by the query below, so the query must be made before the range edits that take
    // this source. Rows with a null CODSTATO drop out too, because SQL treats a comparison with
    // null as unknown.
    TDataSource* numbers = nullptr;
    // the range offers the numbers of movable assets still in the inventory
    QProgressivi = sql::Make(this, session, "QProgressivi",
        L("SELECT PROGRINVENT AS ID, PROGRINVENT FROM pibenimobili WHERE CODSTATO <> 'F' AND PROGRINVENT IS NOT NULL ORDER BY PROGRINVENT"), &numbers, {},
        "ID", "DSProgressivi");
    // The three tables start without a name, since PreparaDati takes the view names from Views()
    // at each print.
    PIBeni = new TCVOraTable(session, QString(), this);
    PIBeni->setObjectName(L("PIBeni"));
    m_assets = new TDataSource(PIBeni, this);
    Query1 = new TCVOraTable(session, QString(), this);
    Query1->setObjectName(L("Query1"));
    Query2 = new TCVOraTable(session, QString(), this);
    Query2->setObjectName(L("Query2"));

    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    AddRange(range, 0, {"LblDa", QT_TR_NOOP("Da"), &EdtProgI, "EdtProgI"},
        {"LblA", QT_TR_NOOP("A"), &EdtProgF, "EdtProgF"}, 9, numbers, "PROGRINVENT");
    range->setColumnStretch(4, 1);
    // Takes the edit and the combo as references to the pointer members, so each call below sets
    // two members. The three pairs share the one m_syncing flag.
    const auto pair = [this](const char* caption, const char* box, const char* edit, const char* combo, int digits, bool mandatory,
                          TDataSource* source, const char* key, const char* shown, controls::TCVEdit*& e, controls::TCVDBLookupCombo*& c) {
        QGridLayout* g = AddBox(caption, box);
        e = AddEdit(g, 0, 0, edit, digits, mandatory);
        c = Combo(g->parentWidget(), combo, source, key, { L(shown) + L("\t40\t") });
        c->SetMandatory(mandatory);
        g->addWidget(c, 0, 1);
        g->setColumnStretch(1, 1);
        MirrorCodeAndCombo(this, e, c, m_syncing);
    };
    pair(QT_TR_NOOP(" Consegnatario "), "GBCons", "EdtCodCons", "EdtLkpCons", 9, true, m_vw->DSConsegnatari, "IDCREDDEB", "DENOMINAZIONE",
        EdtCodCons, EdtLkpCons);
    pair(QT_TR_NOOP(" Centro di Costo "), "GBCdC", "EdtCodCdC", "EdtLkpCdC", 4, false, m_inv->DSCentriCosto, "CODCDC", "DESCDC", EdtCodCdC,
        EdtLkpCdC);
    pair(QT_TR_NOOP(" Funzionario "), "GBFunz", "EdtCodFunz", "EdtLkpFunz", 9, false, m_inv->DSFunzionari, "IDFUNZIONARIO", "DENOMINAZIONE",
        EdtCodFunz, EdtLkpFunz);
    QGridLayout* kinds = AddBox(QT_TR_NOOP(" Tipi di beni "), "GBTipiBeni");
    // The order matters: PreparaDati sends the box states in this same sequence, so swapping two
    // here would swap the kinds in the print.
    const QList<QCheckBox*> boxes = CustodianKindBoxes(kinds);
    CBFabb = boxes[0], CBTerr = boxes[1], CBOpere = boxes[2], CBRete = boxes[3], CBBM = boxes[4];
    Criteria()->addStretch(1);
    ClosedAfterPrint({Query2, Query1, PIBeni});
}

// Ends the dialog while m_inv, m_vw and this class's overrides still exist; once the body is left,
// a virtual call would reach the base version instead.
TFormStampaBeniConsegn::~TFormStampaBeniConsegn() { done(QDialog::Rejected); }

QString TFormStampaBeniConsegn::TemplateName() const { return QStringLiteral("RptBeniConsegn.rtm"); }

void TFormStampaBeniConsegn::ShowForm(const QString& caption, const QString& user)
{
    // Without the general module the form is still built, with a null session and procedure.
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TFormStampaBeniConsegn form(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr);
    Run(form, caption, user);
}

void TFormStampaBeniConsegn::OnShow()
{
    // The casts give the list one element type, which the braces need. The lists open before the
    // criteria are reset.
    for (TDataSet* d : { static_cast<TDataSet*>(m_vw->PIConsegnatari), static_cast<TDataSet*>(m_inv->PICentriCosto),
             static_cast<TDataSet*>(m_inv->PIFunzionari), static_cast<TDataSet*>(QProgressivi) })
        d->open();
    Abbandona();
}

void TFormStampaBeniConsegn::Abbandona()
{
    for (controls::TCVEdit* e : { EdtProgI, EdtProgF, EdtCodCons, EdtCodCdC, EdtCodFunz })
        e->SetText(QString());
    for (controls::TCVDBLookupCombo* c : { EdtLkpCons, EdtLkpCdC, EdtLkpFunz })
        c->SetLookupValue(QString());
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        b->setChecked(true);
}

bool TFormStampaBeniConsegn::Check()
{
    // At least one kind must be ticked, whatever else is filled in. The custodian is tested on the
    // combo's value, the same one PreparaDati sends.
    bool kind = false;
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        kind = kind || b->isChecked();
    if (!kind || EdtLkpCons->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaBeniConsegn::PreparaDati()
{
    // The order is the function's parameter order. Counting from 0, the criteria take 0 to 4, the
    // kinds 5 to 9, the session code 10, and the three placeholders 11 to 13, the positions named
    // in the call. Adding an argument before them means shifting those numbers.
    QStringList args { EdtProgI->GetText().trimmed(), EdtProgF->GetText().trimmed(), EdtLkpCons->LookupValue().trimmed(),
        EdtCodCdC->GetText().trimmed(), EdtCodFunz->GetText().trimmed() };
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        args << (b->isChecked() ? L("S") : L("N"));
    args << GetSessionCode() << L("?") << L("?") << L("?");
    if (!CallPrintFunction(L("fnVwPRNBeniConsegn"), args, { 11, 12, 13 }, { PIBeni, Query1, Query2 }))
        return false;
    TypeColumns(PIBeni, {}, {}, { L("IDBENE"), L("PROGRINVENT") });
    TypeColumns(Query1, {}, {}, { L("IDBENE") });
    TypeColumns(Query2, {}, {}, { L("IDBENE") });
    // The master opens first because the other two are tied to its current row by IDBENE. The
    // chain stops at the first table that fails to open.
    return OpenOnView(PIBeni, Views().value(0), L("GRUPPO;PROGRINVENT;IDBENE"), L("IDBENE"), { L("DENOMINAZ"), L("DESCDC"), L("CATEGORIA") }) &&
        OpenOnView(Query1, Views().value(1), L("IDBENE"), L("IDBENE"), {}, L("IDBENE = :IDBENE"), {}, m_assets) &&
        OpenOnView(Query2, Views().value(2), L("IDBENE"), L("IDBENE"), {}, L("IDBENE = :IDBENE"), {}, m_assets);
}

// Only the master counts, so an asset with no rows in Query1 or Query2 is still printed.
bool TFormStampaBeniConsegn::HasData() { return PIBeni->active() && !PIBeni->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaBeniConsegn::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPpBeni"), PIBeni));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPpLocal"), Query1));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPpSubCons"), Query2));
    return p;
}

void TFormStampaBeniConsegn::CloseData()
{
    AfterPrint();
    QProgressivi->close();
    m_vw->PIConsegnatari->close();
}

void RegisterCustodianPrintForms()
{
    print::RegisterPrintForms({ { "TFormStampaGestConsegn.ShowForm", &TFormStampaGestConsegn::ShowForm },
        { "TFormStampaBeniConsegn.ShowForm", &TFormStampaBeniConsegn::ShowForm } });
}

} // namespace corvan::inventory
