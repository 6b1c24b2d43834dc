/*
 * Gathers the criteria of the custodians' account, has a stored function prepare the rows for the
 * session and prints them through a report template. Check guards the criteria, PreparaDati turns
 * them into positional arguments and opens Query on the resulting view, and HasData, Pipelines and
 * Adapt serve the report from it. The module radio and m_subPass together decide which side is
 * printed; TemplateName and PreparaDati both read them and must apply the same test, or rows and
 * template would disagree. The print buttons and Stampe set m_subPass before each pass and clear
 * it after the last.
 */
#include "inventory/assets/FrmStampaGestConsegn.h"

#include "inventory/assets/BodyHeading.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::inventory {

using sql::L;

namespace {

} // namespace

// The position in the returned list is the contract: callers take the boxes by index, so a kind
// added or moved here must move in the argument list too. The boxes belong to the grid's parent
// widget, and their captions are translated in the context of TFormStampaGestConsegn whichever
// form asks for them.
QList<QCheckBox*> CustodianKindBoxes(QGridLayout* grid)
{
    const std::pair<const char*, const char*> kinds[] = { { "CBFabb", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestConsegn", "Fabbricati") },
        { "CBTerr", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestConsegn", "Terreni") },
        { "CBOpere", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestConsegn", "Opere Pubbliche") },
        { "CBRete", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestConsegn", "Rete Viaria") },
        { "CBBM", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaGestConsegn", "Beni Mobili") } };
    QList<QCheckBox*> boxes;
    int column = 0;
    for (const auto& [name, caption] : kinds) {
        auto* b = new QCheckBox(grid->parentWidget());
        b->setObjectName(L(name));
        TrCaptionIn(b, caption, "corvan::inventory::TFormStampaGestConsegn");
        grid->addWidget(b, 0, column++);
        boxes << b;
    }
    return boxes;
}

TFormStampaGestConsegn::TFormStampaGestConsegn(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaGestConsegn", true, session, proc, L("pkInventStampe"), parent)
{
    UseTr(&TFormStampaGestConsegn::tr);
    // Made before the custodian edits, which take its DSConsegnatari as their source.
    m_vw = std::make_unique<TDMVwInventario>(session);
    Query = new TCVOraTable(session, QString(), this);
    Query->setObjectName(L("Query"));

    QGridLayout* year = AddBox(QT_TR_NOOP(" Esercizio "), "GBEser");
    EdtEser = AddEdit(year, 0, 0, "EdtEser", 4, true);
    // the working year until the body names its last closed one
    EdtEser->SetText(QString::number(CurrentWorkDate().year()));
    year->setColumnStretch(1, 1);
    QGridLayout* custodians = AddBox(QT_TR_NOOP(" Consegnatari "), "GBConsegnatari");
    // Side 0 is the lower end of the range and side 1 the upper; both look up the same list and
    // show the custodian's name in the label beside them.
    for (int side = 0; side < 2; ++side) {
        controls::TCVEdit* e = AddEdit(custodians, side, 1, side ? "EdtConsF" : "EdtConsI", 9, false, m_vw->DSConsegnatari, "IDCREDDEB");
        QLabel* name = AddLabel(custodians, side, 2, side ? "LblConsF" : "LblConsI");
        e->SetShowLabel(name);
        e->ShowField = L("DENOMINAZIONE");
        (side ? EdtConsF : EdtConsI) = e;
        // The lambda holds its own copy of the edit pointer, so each link fills its own end of the
        // range. The edit is validated only when the lookup returns a choice; a cancelled lookup
        // leaves it alone.
        AddLink(custodians, side, 0, side ? "LblA" : "LblDa", side ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [this, e] {
            table::TPar par;
            Entry(par, e, "IDCREDDEB");
            if (LookUp(m_vw->DSConsegnatari, par))
                controls::TCVEdit::Validate(e);
        });
    }
    custodians->setColumnStretch(2, 1);
    RGFlSubCons = AddRadio(QT_TR_NOOP(" Moduli "), "RGFlSubCons",
        { { QT_TR_NOOP("Consegnatario"), "1" }, { QT_TR_NOOP("SubConsegnatario"), "2" }, { QT_TR_NOOP("Entrambi"), "3" } });
    RGFlSubCons->SetColumns(3);
    connect(RGFlSubCons, &controls::TCVRadioGroup::OnChange, this, [this] { RefreshCustomBars(); });
    QGridLayout* kinds = AddBox(QT_TR_NOOP(" Tipi di beni "), "GBTipiBeni");
    const QList<QCheckBox*> boxes = CustodianKindBoxes(kinds);
    // Relies on the order of CustodianKindBoxes: 0 buildings, 1 land, 2 public works, 3 road
    // network, 4 movable assets.
    CBFabb = boxes[0], CBTerr = boxes[1], CBOpere = boxes[2], CBRete = boxes[3], CBBM = boxes[4];
    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    AddLabel(range, 0, 0, "LblProgDa", QT_TR_NOOP("Da"));
    EdtProgIni = AddEdit(range, 0, 1, "EdtProgIni", 9, false);
    AddLabel(range, 0, 2, "LblProgA", QT_TR_NOOP("A"));
    EdtProgFin = AddEdit(range, 0, 3, "EdtProgFin", 9, false);
    range->setColumnStretch(4, 1);
    Criteria()->addStretch(1);
    // "Entrambi" shows and prints both accounts, one after the other
    for (QPushButton* button : { BtnAnteprima, BtnStampa }) {
        // Drops whatever the button was already connected to on this form, so that a click runs
        // only the loop of passes below.
        disconnect(button, nullptr, this, nullptr);
        connect(button, &QPushButton::clicked, this, [this, button] {
            const bool both = RGFlSubCons->GetValue() == QLatin1String("3");
            // With "3" the loop runs twice, m_subPass being false and then true; with "1" or "2"
            // it runs once with m_subPass false, and the radio alone tells the side.
            for (int pass = 0; pass < (both ? 2 : 1); ++pass) {
                m_subPass = pass == 1;
                if (button == BtnAnteprima)
                    Anteprima();
                else
                    Stampa();
            }
            // Left true, it would make a later use of "Entrambi" outside this loop start on the
            // sub-custodians' side.
            m_subPass = false;
        });
    }
    ClosedAfterPrint({Query});
}

// Closes the dialog while this class's members still exist; a virtual call made from the base
// destructor would no longer reach the overrides here.
TFormStampaGestConsegn::~TFormStampaGestConsegn() { done(QDialog::Rejected); }

void TFormStampaGestConsegn::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaGestConsegn>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaGestConsegn::TemplateName() const
{
    // the module's template; "Entrambi" prints the sub-custodians' after the custodians'
    const QString module = RGFlSubCons->GetValue();
    // "1" gives the custodians' template and "2" the sub-custodians' in either state of m_subPass;
    // only "3" follows the pass.
    const bool sub = module == QLatin1String("2") || (module == QLatin1String("3") && m_subPass);
    return sub ? L("RptContoSubCons.rtm") : L("RptContoCons.rtm");
}

void TFormStampaGestConsegn::OnShow()
{
    // The custodian list is opened before the criteria are reset, so the edits have their source
    // ready.
    m_vw->PIConsegnatari->open();
    Abbandona();
}

void TFormStampaGestConsegn::Abbandona()
{
    RGFlSubCons->SetItemIndex(0);
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        b->setChecked(true);
    EdtConsI->SetText(QString());
    EdtConsF->SetText(QString());
    // the year after the last closed one, where the body says which that is
    bool ok = false;
    // With a stored value of "2023" the year proposed is 2024. An absent, non-numeric or
    // non-positive value leaves the year already in the edit.
    const int closed = print::PrintOptions().option(L("ESERCONSCHIUSO")).value_or(QString()).trimmed().toInt(&ok);
    if (ok && closed > 0)
        EdtEser->SetText(QString::number(closed + 1));
}

// The year must have four characters once trimmed and at least one kind must be ticked, since with
// five "N" flags no kind would be asked for. The remaining mandatory edits are tested only after
// these two.
bool TFormStampaGestConsegn::Check()
{
    bool kind = false;
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        kind = kind || b->isChecked();
    if (EdtEser->GetText().trimmed().size() != 4 || !kind) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Runs once per pass. With "Entrambi" the function receives "3" both times, and it is the filter
// on the opened view that separates the two sides.
bool TFormStampaGestConsegn::PreparaDati()
{
    QStringList args { EdtEser->GetText().trimmed(), EdtConsI->GetText().trimmed(), EdtConsF->GetText().trimmed(), RGFlSubCons->GetValue() };
    for (QCheckBox* b : { CBFabb, CBTerr, CBOpere, CBRete, CBBM })
        args << (b->isChecked() ? L("S") : L("N"));
    // The "?" marks the slot where the function returns its view. Four criteria, five kind flags,
    // two inventory numbers and the session code fill positions 0 to 11, so the slot is 12; an
    // argument added before it must raise the 12 in the call below.
    args << EdtProgIni->GetText().trimmed() << EdtProgFin->GetText().trimmed() << GetSessionCode() << L("?");
    if (!CallPrintFunction(L("fnVwPRNContoConsegn"), args, { 12 }, { Query }))
        return false;
    TypeColumns(Query, { L("VALGEN"), L("VALCARICO"), L("VALSCARICO"), L("VALDIC") }, { L("DTACARICO"), L("DTASCARICO") },
        { L("IDCREDDEB"), L("ESER"), L("PROGRINVENT"), L("QTAGEN"), L("QTACARICO"), L("QTASCARICO"), L("QTADIC") });
    // each pass prints its own side: custodians, or sub-custodians
    const QString module = RGFlSubCons->GetValue();
    // Same test as in TemplateName; keep the two in step.
    const bool sub = module == QLatin1String("2") || (module == QLatin1String("3") && m_subPass);
    // FLSUB is bound to "S" for sub-custodians and "N" for custodians, so a pass never shows the
    // other side's rows.
    return OpenOnView(Query, Views().value(0), L("FLSUBCONSEGN;IDCREDDEB;CATEGORIA;PROGRINVENT;DTACARICO"), L("IDCREDDEB;PROGRINVENT;DTACARICO"),
        { L("NOTE"), L("DESBENE"), L("UNITAMIS") }, L("FLSUBCONSEGN = :FLSUB"), { { L("FLSUB"), sub ? L("S") : L("N") } });
}

bool TFormStampaGestConsegn::HasData() { return Query->active() && !Query->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaGestConsegn::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The pipeline name has to be the one the templates use to find their data.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPipeline"), Query));
    return p;
}

void TFormStampaGestConsegn::Adapt(report::ReportDefinition& t)
{
    // the body's address, fiscal code and VAT number under its name
    const print::OptionSource& options = print::PrintOptions();
    FillBodyHeading(options, t, print::LanguageMenu::forLanguage(PrintLanguage()), BilingualTemplate());
    // A template may carry either label, both or neither; a missing one is passed over.
    for (const char* label : { "LblEser", "LblAnno" })
        if (report::Component* c = t.component(L(label)))
            c->text = EdtEser->GetText().trimmed();
}

// Goes through the same passes as the buttons but collects the documents. The result has one entry
// per pass whatever Report() returns, so with "Entrambi" index 0 stays the custodians' and index 1
// the sub-custodians'.
std::vector<std::shared_ptr<report::Document>> TFormStampaGestConsegn::Stampe()
{
    std::vector<std::shared_ptr<report::Document>> out;
    const bool both = RGFlSubCons->GetValue() == QLatin1String("3");
    for (int pass = 0; pass < (both ? 2 : 1); ++pass) {
        m_subPass = pass == 1;
        out.push_back(Report());
    }
    m_subPass = false;
    return out;
}

void TFormStampaGestConsegn::CloseData()
{
    Query->close();
    m_vw->PIConsegnatari->close();
}

} // namespace corvan::inventory
