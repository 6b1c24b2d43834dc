/*
 * Builds the criteria form for the printed modules of inventory numbers and feeds its report from
 * a view prepared by the server. The module character passed at construction picks the number
 * list, the boxes shown, the server function, the language columns and the template. The
 * constructor only creates the queries; OnShow binds and opens them. PreparaDati then sends the
 * criteria to the server, takes back a view name and opens PiStampa on it. HasData, Pipelines and
 * Adapt work from that table and from m_module, so they depend on PreparaDati having succeeded.
 */
#include "inventory/assets/FrmStampaModuliImmat.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "values/TextHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory {

using controls::TCVDBLookupCombo;
using sql::L;

namespace {

// The numbers the range offers: titles not out of the inventory, every debt and credit not out of it,
// every deposited good.
QString NumbersSql(QChar module)
{
    // In SQL a null CODSTATO fails the test <> 'F' as well, so a title without a state is left out
    // along with those in state F.
    if (module == QLatin1Char('5'))
        return L("SELECT PROGRINVENT AS ID, PROGRINVENT, IDTITPARTOBB FROM PITITPARTOBB WHERE CODSTATO <> 'F' AND PROGRINVENT IS NOT NULL "
                 "ORDER BY PROGRINVENT");
    if (module == QLatin1Char('9'))
        return L("SELECT PROGRINVENT AS ID, PROGRINVENT FROM PIBENIDEPOS WHERE PROGRINVENT IS NOT NULL ORDER BY PROGRINVENT");
    // Modules 6 and 7 both end here and get one list, not split between credits and debts. A
    // character other than 5 or 9, a null one included, also falls through to this query.
    return L("SELECT IDDEBCRED AS ID, PROGRINVENT FROM PIDEBCRED WHERE CODSTATO <> 'F' AND PROGRINVENT IS NOT NULL ORDER BY PROGRINVENT");
}

// Gives the columns that PreparaDati hands to OpenOnView as the language columns of the module's
// view. The names must exist in that view, so a change to a server view has to be matched here.
QStringList LanguageColumns(QChar module)
{
    if (module == QLatin1Char('5'))
        return { L("DESCRIZIONE"), L("DESTIPOBENE"), L("NOTE") };
    if (module == QLatin1Char('9'))
        return { L("DESCRIZIONE"), L("DESVERBALECONS"), L("DESVERBALERICONS"), L("NOTE") };
    return { L("DesCredDeb"), L("MODPAGRISC"), L("NOTE"), L("DESCRIZIONE"), L("DESTIPOBENE") };
}

} // namespace

// Every query is created for every module, but none is opened here, because the parameter of
// CFNatBene is bound only in OnShow.
TFormStampaModuliImmat::TFormStampaModuliImmat(QChar module, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm("FormStampaModuliImmat", false, session, proc, L("pkInventStampe"), parent), m_module(module)
{
    UseTr(&TFormStampaModuliImmat::tr);
    HeadingLabel = L("labelComune");
    TDataSource *numbers = nullptr, *natures = nullptr, *classes = nullptr;
    QProgressivi = sql::Make(this, session, "QProgressivi", NumbersSql(module), &numbers, {}, "ID", "DSProgressivi");
    // ORDER BY 3 goes by position: the third item is the description expression built by
    // sql::Joined. A column added before it would silently change the sort order.
    CFNatBene = sql::Make(this, session, "CFNatBene",
        L("SELECT n.IDNATBENE AS ID, n.IDNATBENE, ") + sql::Joined("n", "DESTIPOBENE") + L(" FROM PINATBENE n") + sql::Separator() +
            L(" WHERE n.FLDEBCRED = :pFlDebCred ORDER BY 3"),
        &natures, { L("DESTIPOBENE") }, "IDNATBENE");
    PIBMClasse = sql::Make(this, session, "PIBMClasse",
        L("SELECT c.IDBMCLASSE AS ID, c.IDBMCLASSE, c.CODBMCLASSE, ") + sql::Joined("c", "DESBMCLASSE") + L(" FROM PIBMCLASSI c") +
            sql::Separator() + L(" ORDER BY c.CODBMCLASSE"),
        &classes, { L("DESBMCLASSE") }, "IDBMCLASSE");
    // The table starts without a name, since the view to read is known only after the server call
    // in PreparaDati.
    PiStampa = new TCVOraTable(session, QString(), this);
    PiStampa->setObjectName(L("PiStampa"));

    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    AddRange(range, 0, {"LblDa", QT_TR_NOOP("Da"), &EdtProgIni, "EdtProgIni"},
        {"LblA", QT_TR_NOOP("A"), &EdtProgFin, "EdtProgFin"}, 9, numbers, "PROGRINVENT");
    QGridLayout* date = AddBox(QT_TR_NOOP(" Data di riferimento "), "GBDataRif");
    EdtDataRif = new controls::TCVDBDateTime(date->parentWidget());
    EdtDataRif->setObjectName(L("EdtDataRif"));
    date->addWidget(EdtDataRif, 0, 0);
    // Builds one titled box with a lookup combo in it. The box pointer also goes back through the
    // box argument, so the constructor can hide the whole frame and not just the combo.
    const auto combo = [this](const char* caption, const char* boxName, QGroupBox** box, const char* name, TDataSource* source, const char* key,
                           const char* shown) {
        QGridLayout* grid = AddBox(caption, boxName, box);
        auto* c = new TCVDBLookupCombo(grid->parentWidget());
        c->setObjectName(L(name));
        c->SetLookupTable(source);
        c->SetLookupField(L(key));
        c->SetSelected({ L(shown) + L("\t40\t") });
        grid->addWidget(c, 0, 0);
        grid->setColumnStretch(0, 1);
        return c;
    };
    CBNatBene = combo(QT_TR_NOOP(" Natura Bene "), "GBNatBene", &GBNatBene, "CBNatBene", natures, "IDNATBENE", "DESTIPOBENE");
    CBClasse = combo(QT_TR_NOOP(" Classe "), "GBClasse", &GBClasse, "CBClasse", classes, "IDBMCLASSE", "DESBMCLASSE");
    // The boxes are hidden rather than left out, so both combos exist for every module and
    // Abbandona can clear them without a null check.
    GBNatBene->setVisible(module == QLatin1Char('6') || module == QLatin1Char('7'));
    GBClasse->setVisible(module == QLatin1Char('9'));
    Criteria()->addStretch(1);
    ClosedAfterPrint({PiStampa});
}

// By the time the base destructor runs, the members and overrides of this class are gone, so the
// dialog is ended here while they still exist.
TFormStampaModuliImmat::~TFormStampaModuliImmat() { done(QDialog::Rejected); }

// The form lives on the stack for the length of Run and works on the shared main session and
// procedure.
void TFormStampaModuliImmat::ShowForm(const QString& caption, const QString& user, QChar module)
{
    TFormStampaModuliImmat form(module, sql::MainSession(), sql::MainProc());
    Run(form, caption, user);
}

// Modules 6 and 7 share the last template; Adapt then gives module 7 its own title.
QString TFormStampaModuliImmat::TemplateName() const
{
    if (m_module == QLatin1Char('5'))
        return L("RptModulo5.rtm");
    if (m_module == QLatin1Char('9'))
        return L("RptModulo9.rtm");
    return L("RptModuloDebCred.rtm");
}

void TFormStampaModuliImmat::OnShow()
{
    if (m_module == QLatin1Char('6') || m_module == QLatin1Char('7')) {
        // The parameter must be set before open, because the WHERE clause filters on it: module 6
        // lists the natures marked C, module 7 those marked D.
        CFNatBene->paramByName(L("pFlDebCred")).setValue(m_module == QLatin1Char('6') ? L("C") : L("D"));
        CFNatBene->open();
    }
    if (m_module == QLatin1Char('9'))
        PIBMClasse->open();
    QProgressivi->open();
    Abbandona();
}

// Puts the criteria back to their starting state. The date is written as day, month, year text, so
// 5 March 2024 becomes 05/03/2024; the range and both choices become empty.
void TFormStampaModuliImmat::Abbandona()
{
    EdtDataRif->SetText(CurrentWorkDate().toString(L("dd/MM/yyyy")));
    EdtProgIni->SetText(QString());
    EdtProgFin->SetText(QString());
    CBNatBene->SetLookupValue(QString());
    CBClasse->SetLookupValue(QString());
}

// without a reference date nothing happens, and nothing is said
bool TFormStampaModuliImmat::Check() { return !EdtDataRif->IsEmpty(); }

// Each module starts with date, first and last number, then adds its own arguments; the session
// code and a "?" placeholder for the view name close the list. The order must match the parameters
// of the server function.
bool TFormStampaModuliImmat::PreparaDati()
{
    const QString date = BlankEmptyDate(EdtDataRif->GetText());
    const QString first = EdtProgIni->GetText().trimmed(), last = EdtProgFin->GetText().trimmed();
    QStringList args { date, first, last };
    QString function;
    if (m_module == QLatin1Char('5')) {
        function = L("fnVwPRNModulo5");
        args << QString(); // the type of good is never chosen
    } else if (m_module == QLatin1Char('6') || m_module == QLatin1Char('7')) {
        function = L("fnVwPRNModulo67");
        args << (m_module == QLatin1Char('6') ? L("C") : L("D")) << CBNatBene->LookupValue().trimmed();
    } else if (m_module == QLatin1Char('9')) {
        function = L("fnVwPRNModulo9");
        args << CBClasse->LookupValue().trimmed();
    } else {
        // An unknown module stops before any server call, so PiStampa is not opened.
        return false;
    }
    // The slot is the zero-based position of the "?", worked out before the last two arguments are
    // added. For module 6 the list holds date, first, last, C and nature, five items, so the slot
    // is 6: the session code lands at index 5 and the "?" at index 6.
    const int slot = int(args.size()) + 1;
    args << GetSessionCode() << L("?");
    if (!CallPrintFunction(function, args, { slot }, { PiStampa }))
        return false;
    TypeColumns(PiStampa, { L("IMPORIUNIT"), L("IMPTOTALE"), L("IMPORTO"), L("IMPRESIDUO"), L("IMPVALDEP") }, {},
        { L("PROGRINVENT"), L("QTAORI") });
    // Only one output slot was passed, so the first view is the one to read.
    return OpenOnView(PiStampa, Views().value(0), L("PROGRINVENT"), L("PROGRINVENT"), LanguageColumns(m_module));
}

// The active test comes first, so isEmpty is asked only of an open table.
bool TFormStampaModuliImmat::HasData() { return PiStampa->active() && !PiStampa->isEmpty(); }

// The pipeline name has to match the one the templates use. It is given a plain pointer to
// PiStampa, which belongs to the form, so the pipelines must not outlive it.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaModuliImmat::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBPipeline"), PiStampa));
    return p;
}

void TFormStampaModuliImmat::Adapt(report::ReportDefinition& t)
{
    // A component is changed only when the template has it, so a layout without these names prints
    // as it stands.
    if (report::Component* c = t.component(L("DataRiferimento")))
        c->text = EdtDataRif->GetText();
    // one template serves credits and debts: the title names the module printed
    if (report::Component* title = t.component(L("LblTitolo")))
        if (const report::Component* debts = t.component(L("LblTitoloDebiti")); debts && m_module == QLatin1Char('7'))
            title->text = debts->text;
}

// All four are closed whatever the module; for module 6, for instance, OnShow never opened
// PIBMClasse.
void TFormStampaModuliImmat::CloseData()
{
    PIBMClasse->close();
    CFNatBene->close();
    QProgressivi->close();
    PiStampa->close();
}

void RegisterIntangiblePrintForms()
{
    CommandDispatcher::instance().RegisterShowForm(L("TFormStampaModuliImmat.ShowForm"), [](const ShowFormArgs& a) {
        // Only the first character of the first constant counts. A missing or empty constant gives
        // a null QChar, with which PreparaDati returns false.
        const QString module = a.constants.value(0).toString();
        TFormStampaModuliImmat::ShowForm(a.caption, a.user, module.isEmpty() ? QChar() : module.at(0));
        return QVariant();
    });
}

} // namespace corvan::inventory
