/*
 * Builds the criteria forms of the inventory registers, asks a stored function for each register's
 * views and feeds them to the report as one pipeline of assets with detail pipelines beside it.
 * The base class holds the shared criteria, lists and tables; each derived constructor picks the
 * criteria boxes it wants, and its PreparaDati orders the arguments and names the details.
 * OpenRegister then adds the session code and view slots, calls the function and opens the tables.
 * The order of the arguments and of the details is what ties criteria to parameters and views to
 * tables. The base constructor must have made the lists before any box is added, because the boxes
 * bind to their data sources.
 */
#include "inventory/assets/FrmStampaModuli.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory
{

using controls::TCVDBLookupCombo;
using sql::L;
namespace
{

// The numbers in use of the real estate, each kind apart.
QString RealEstateNumbers()
{
    // UNION drops duplicates, so a number used by both a building and a piece of land is offered
    // once. The final ORDER BY 2 sorts the whole union by its second column, PROGRINVENT.
    QStringList parts;
    for (const char* table : { "PIFABBRICATI", "PITERRENI", "PIOPEREPUBBL" })
        parts
            << L("SELECT PROGRINVENT AS ID, PROGRINVENT FROM %1 WHERE PROGRINVENT IS NOT NULL").arg(L(table));
    return parts.join(L(" UNION ")) + L(" ORDER BY 2");
}

QString Missing()
{
    return TFormStampaRegistroInv::tr("Dati obbligatori non inseriti o errati");
}

// Details are tied to their asset by kind and number together, not by the number alone.
const char* const kDetailLink = "TIPOBENE;PROGRINVENT";

} // namespace

// --- what the three forms share

TFormStampaRegistroInv::TFormStampaRegistroInv(const char* objectName, bool customTemplates,
    const QString& numbersSql, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm(objectName, customTemplates, session, proc, L("pkInventStampe"), parent)
{
    // one context for the captions of the three forms
    UseTr(&TFormStampaRegistroInv::tr);
    HeadingLabel = L("labelComune");
    // The numbers' query differs per form and comes from the derived constructor; its source
    // m_numbers is what AddNumbers later binds to.
    QProgressivi
        = sql::Make(this, session, "QProgressivi", numbersSql, &m_numbers, {}, "ID", "DSProgressivi");
    CFCdC = sql::Make(this, session, "CFCdC",
        L("SELECT c.CODCDC AS ID, c.CODCDC, ") + sql::Joined("c", "DESCDC")
            + L(" FROM CFCENTRIDICOSTORICAVO c") + sql::Separator() + L(" ORDER BY c.CODCDC"),
        &m_centres, { L("DESCDC") }, "CODCDC", "DSCdC");
    PITitoliPropr = sql::LookUp(
        this, session, "PITitoliPropr", "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR", &m_titles);
    // The tables start without a table name: the views are known only once the function has run,
    // and OpenRegister assigns them.
    for (auto [table, name] : { std::pair { &PIBeni, "PIBeni" }, { &PICatasto, "PICatasto" },
             { &PICdC, "PICdC" }, { &PIConcess, "PIConcess" } }) {
        *table = new TCVOraTable(session, QString(), this);
        (*table)->setObjectName(L(name));
    }
    ClosedAfterPrint({PIConcess, PICdC, PICatasto, PIBeni});
}

void TFormStampaRegistroInv::AddNumbers()
{
    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo Inventario "), "GBProgressivo");
    AddRange(range, 0, {"LblProgI", QT_TR_NOOP("Da"), &EdtProgI, "EdtProgI"},
        {"LblProgF", QT_TR_NOOP("A"), &EdtProgF, "EdtProgF"}, 9, m_numbers, "PROGRINVENT");
}

// `digits` is the length of the code edits, 9 for the real estate and roads, 4 for form 4.
void TFormStampaRegistroInv::AddCentres(int digits)
{
    QGridLayout* grid = AddBox(QT_TR_NOOP(" Centro di Costo "), "GBCdC");
    // The link takes the address of EdtCdCI, not its value, because the edit is created only on
    // the next line and the pointer is still null here.
    AddRangeLink(grid, 0, 0, "LblCdCI", QT_TR_NOOP("Da"), &EdtCdCI, m_centres, "CODCDC");
    EdtCdCI = AddEdit(grid, 0, 1, "EdtCdCI", digits, false, m_centres, "CODCDC");
    LbCdCI = AddLabel(grid, 0, 2, "LbCdCI");
    AddRangeLink(grid, 1, 0, "LblCdCF", QT_TR_NOOP("A"), &EdtCdCF, m_centres, "CODCDC");
    EdtCdCF = AddEdit(grid, 1, 1, "EdtCdCF", digits, false, m_centres, "CODCDC");
    LbCdCF = AddLabel(grid, 1, 2, "LbCdCF");
    grid->setColumnStretch(2, 1);
    // The description follows the code when the user leaves the edit; a change made by code does
    // not refresh it, which is why Abbandona clears the labels itself.
    connect(EdtCdCI, &controls::TCVEdit::OnExit, this, [this] { showCentre(EdtCdCI, LbCdCI); });
    connect(EdtCdCF, &controls::TCVEdit::OnExit, this, [this] { showCentre(EdtCdCF, LbCdCF); });
}

void TFormStampaRegistroInv::showCentre(controls::TCVEdit* edit, QLabel* label)
{
    const QString code = edit->GetText().trimmed();
    // An empty code, a closed list or an unknown code all blank the label, so a description never
    // stays beside a code it does not belong to. The tests run in this order so that locate is
    // tried only on an open list; a hit moves the current row of CFCdC.
    label->setText(!code.isEmpty() && CFCdC->active() && CFCdC->locate(L("CODCDC"), code)
            ? CFCdC->fieldByName(L("DESCDC"))->displayText()
            : QString());
}

// Optional: form 1/A does not call it, so CBTitolo stays null there and shared code must test it
// before use.
void TFormStampaRegistroInv::AddTitle()
{
    QGridLayout* grid = AddBox(QT_TR_NOOP(" Titolo di proprietà "), "GBTitolo");
    CBTitolo = new TCVDBLookupCombo(grid->parentWidget());
    CBTitolo->setObjectName(L("CBTitolo"));
    CBTitolo->SetLookupTable(m_titles);
    CBTitolo->SetLookupField(L("IDTITOLOPROPR"));
    CBTitolo->SetSelected({ L("DESTITOLOPROPR\t40\t") });
    grid->addWidget(CBTitolo, 0, 0);
    grid->setColumnStretch(0, 1);
}

void TFormStampaRegistroInv::AddDate()
{
    QGridLayout* date = AddBox(QT_TR_NOOP(" Data di riferimento "), "GBData");
    EdtData = new controls::TCVDBDateTime(date->parentWidget());
    EdtData->setObjectName(L("EdtData"));
    date->addWidget(EdtData, 0, 0);
    date->setColumnStretch(1, 1);
}

void TFormStampaRegistroInv::OnShow()
{
    // The lists are opened before Abbandona, which in a derived form also resets combos that
    // depend on them. The titles are read only where the form has the combo.
    CFCdC->open();
    if (CBTitolo)
        PITitoliPropr->open();
    QProgressivi->open();
    Abbandona();
}

// Needs AddDate, AddNumbers and AddCentres to have been called: the date, the four edits and the
// two labels are used without a null test. A new derived form must add all three or override this
// without calling it.
void TFormStampaRegistroInv::Abbandona()
{
    EdtData->SetText(CurrentWorkDate().toString(L("dd/MM/yyyy")));
    for (controls::TCVEdit* e : { EdtProgI, EdtProgF, EdtCdCI, EdtCdCF })
        e->SetText(QString());
    LbCdCI->clear();
    LbCdCF->clear();
    if (CBTitolo)
        CBTitolo->SetLookupValue(QString());
}

bool TFormStampaRegistroInv::CheckDate()
{
    if (EdtData->IsEmpty()) {
        ShowMsgDlg(windowTitle(), Missing(), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Appends the session code and one "?" per view to the criteria, then opens view 0 as the assets
// and view i as the i-th detail. Returns false as soon as the call or one opening fails, leaving
// the later details unopened.
bool TFormStampaRegistroInv::OpenRegister(const QString& function, const QStringList& args,
    const QStringList& assetLanguages, const QString& assetOrder, std::initializer_list<TCVOraTable*> details)
{
    QStringList all = args;
    all << GetSessionCode();
    std::vector<int> viewSlots;
    std::vector<TCVOraTable*> tables { PIBeni };
    tables.insert(tables.end(), details.begin(), details.end());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // The slot is the size of the list before its "?" is added. Form 1 passes 9 criteria, so
        // the session code is at 9 and the views at 10 to 13; form 4 passes 8, so its two views
        // are at 9 and 10.
        viewSlots.push_back(int(all.size()));
        all << L("?");
    }
    if (!CallPrintFunction(function, all, viewSlots, { PIBeni, PICatasto, PICdC, PIConcess }))
        return false;
    TypeColumns(PIBeni, { L("IMPORIGINARIO"), L("IMPATTUALE") }, {},
        { L("TIPOBENE"), L("IDBENE"), L("PROGRINVENT"), L("PROGRREGISTROVIE") });
    if (!OpenOnView(PIBeni, Views().value(0), assetOrder, L("TIPOBENE;IDBENE"), assetLanguages))
        return false;
    // each detail holds every asset's rows: the report links them to their asset
    const std::pair<TCVOraTable*, QStringList> languages[] = { { PICatasto, { L("DATICATASTO") } },
        { PICdC, { L("DESCDC") } }, { PIConcess, { L("CONCESSIONE") } } };
    // Starts at 1 because the assets are already open. The view is chosen by the position in
    // `details`, not by the table: PICdC takes view 2 in form 1, after the cadastre, but view 1 in
    // form 4, where it is the only detail.
    for (std::size_t i = 1; i < tables.size(); ++i) {
        TypeColumns(tables[i], {}, {}, { L("TIPOBENE"), L("PROGRINVENT") });
        for (const auto& [table, fields] : languages)
            if (table == tables[i]
                && !OpenOnView(
                    table, Views().value(int(i)), L("TIPOBENE;PROGRINVENT"), L(kDetailLink), fields))
                return false;
    }
    return true;
}

// Only the assets count: a register whose assets have no cadastral, cost centre or concession rows
// is still printed.
bool TFormStampaRegistroInv::HasData()
{
    return PIBeni->active() && !PIBeni->isEmpty();
}

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaRegistroInv::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(MainPipeline, PIBeni));
    // A detail the form did not request was never opened and gets no pipeline, as the cadastre in
    // form 4.
    for (auto [name, table] :
        { std::pair { "DBPipeCatasto", PICatasto }, { "DBPipeCdC", PICdC }, { "DBPipeConcess", PIConcess } })
        if (table->active())
            p.push_back(std::make_unique<report::DataSetPipeline>(L(name), table));
    return p;
}

// The date is printed as the user sees it in the edit; a template without this label is left as it
// is.
void TFormStampaRegistroInv::Adapt(report::ReportDefinition& t)
{
    if (report::Component* c = t.component(L("ppData")))
        c->text = EdtData->GetText();
}

void TFormStampaRegistroInv::CloseData()
{
    AfterPrint();
    QProgressivi->close();
    PITitoliPropr->close();
    CFCdC->close();
}

// --- forms 1, 2 and 3

TFormStampaModulo123::TFormStampaModulo123(
    int modulo, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaRegistroInv("FormStampaModulo123", false, RealEstateNumbers(), session, proc, parent)
    , m_modulo(modulo)
{
    // The calls follow the order of the boxes on the form.
    AddDate();
    AddNumbers();
    AddCentres(9);
    AddTitle();
    QGridLayout* kinds
        = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", " Tipo Beni "), "GBTipoBeni");
    int column = 0;
    // Captions are marked with the base class's context because the forms translate through
    // TFormStampaRegistroInv::tr; under another context the lookup would miss them.
    for (auto [box, name, caption] :
        { std::tuple { &ChkTerreni, "ChkTerreni",
              QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Terreni") },
            { &ChkFabbricati, "ChkFabbricati",
                QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Fabbricati") },
            { &ChkOpere, "ChkOpere",
                QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Opere Pubbliche") } }) {
        *box = TrCaption(new QCheckBox(kinds->parentWidget()), caption, &TFormStampaRegistroInv::tr);
        (*box)->setObjectName(L(name));
        kinds->addWidget(*box, 0, column++);
    }
    Criteria()->addStretch(1);
}

// Closes the dialog while this class is still whole, so virtual calls made on the way reach its
// overrides; the other two forms do the same.
TFormStampaModulo123::~TFormStampaModulo123()
{
    done(QDialog::Rejected);
}

void TFormStampaModulo123::ShowForm(const QString& caption, const QString& user, int modulo)
{
    TFormStampaModulo123 form(modulo, sql::MainSession(), sql::MainProc());
    Run(form, caption, user);
}

QString TFormStampaModulo123::TemplateName() const
{
    // The form number selects the template here and the function in PreparaDati: 2 gives
    // RptModulo2.rtm and fnVwPRNModulo2.
    return L("RptModulo%1.rtm").arg(m_modulo);
}

void TFormStampaModulo123::Abbandona()
{
    TFormStampaRegistroInv::Abbandona();
    for (QCheckBox* b : { ChkTerreni, ChkFabbricati, ChkOpere })
        b->setChecked(true);
}

bool TFormStampaModulo123::Check()
{
    // With no kind ticked the register could hold no asset, so the run stops before the date is
    // tested.
    if (!ChkTerreni->isChecked() && !ChkFabbricati->isChecked() && !ChkOpere->isChecked()) {
        ShowMsgDlg(windowTitle(), Missing(), IconWarning, BtnOk);
        return false;
    }
    return CheckDate();
}

bool TFormStampaModulo123::PreparaDati()
{
    const auto flag = [](const QCheckBox* b) { return b->isChecked() ? L("S") : L("N"); };
    // The flags go as buildings, land, public works, while the boxes stand on screen as land,
    // buildings, public works; the function goes by position, so the screen order must not be
    // copied here.
    const QStringList args { BlankEmptyDate(EdtData->GetText()), EdtProgI->GetText().trimmed(),
        EdtProgF->GetText().trimmed(), EdtCdCI->GetText().trimmed(), EdtCdCF->GetText().trimmed(),
        CBTitolo->LookupValue().trimmed(), flag(ChkFabbricati), flag(ChkTerreni), flag(ChkOpere) };
    const QStringList languages { L("DENOMINAZ"), L("DESTITOLOPROPR"), L("NOTE") };
    // form 1 alone lists the concessions
    if (m_modulo == 1)
        return OpenRegister(
            L("fnVwPRNModulo1"), args, languages, L("PROGRINVENT;TIPOBENE"), { PICatasto, PICdC, PIConcess });
    return OpenRegister(
        L("fnVwPRNModulo%1").arg(m_modulo), args, languages, L("PROGRINVENT;TIPOBENE"), { PICatasto, PICdC });
}

// --- form 1/A

namespace
{
// Returns both numbers of a road, so one data source serves the range of inventory numbers and
// that of the roads' register. A road whose CODSTATO is null is left out too, since in SQL a
// comparison with null is not true.
QString RoadNumbers()
{
    return L("SELECT PROGRINVENT AS ID, PROGRINVENT, PROGRREGISTROVIE FROM PIRETEVIARIA WHERE CODSTATO <> "
             "'F' AND PROGRINVENT IS NOT NULL");
}
} // namespace

TFormStampaModuloA1::TFormStampaModuloA1(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaRegistroInv("FormStampaModuloA1", true, RoadNumbers(), session, proc, parent)
{
    // The roads' template calls its asset pipeline by this name instead of the default DBPpBeni;
    // it has to be set before Pipelines runs.
    MainPipeline = L("DBPipeline");
    AddDate();
    QGridLayout* roads
        = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", " Progressivo Registro Vie "),
            "GBProgRegistro");
    // Same source as the inventory numbers, but the value picked is read from PROGRREGISTROVIE.
    AddRange(roads, 0, {"LblProgRI", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Da"), &EdtProgRI, "EdtProgRI"},
        {"LblProgRF", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "A"), &EdtProgRF, "EdtProgRF"},
        9, m_numbers, "PROGRREGISTROVIE");
    AddCentres(9);
    AddNumbers();
    Criteria()->addStretch(1);
}

TFormStampaModuloA1::~TFormStampaModuloA1()
{
    done(QDialog::Rejected);
}

void TFormStampaModuloA1::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaModuloA1>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaModuloA1::TemplateName() const { return L("RptModulo1A.rtm"); }

// the roads' register speaks both languages where the installation does
bool TFormStampaModuloA1::BilingualTemplate() const { return print::IsInstallazioneBilingue(print::PrintOptions()); }

void TFormStampaModuloA1::Abbandona()
{
    TFormStampaRegistroInv::Abbandona();
    EdtProgRI->SetText(QString());
    EdtProgRF->SetText(QString());
}

bool TFormStampaModuloA1::Check()
{
    return CheckDate();
}

bool TFormStampaModuloA1::PreparaDati()
{
    // The inventory range comes before the register range although the form shows them the other
    // way round. Seven criteria put the session code at 7 and the three views at 8 to 10.
    const QStringList args { BlankEmptyDate(EdtData->GetText()), EdtProgI->GetText().trimmed(),
        EdtProgF->GetText().trimmed(), EdtProgRI->GetText().trimmed(), EdtProgRF->GetText().trimmed(),
        EdtCdCI->GetText().trimmed(), EdtCdCF->GetText().trimmed() };
    return OpenRegister(L("fnVwPRNModulo1A"), args,
        { L("DENOMINAZ"), L("DESLUNGHEZZA"), L("DESLARGHEZZA"), L("DESSUPERFICIE"), L("NOTE") },
        L("PROGRINVENT"), { PICatasto, PICdC });
}

// --- form 4

TFormStampaModulo4::TFormStampaModulo4(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaRegistroInv("FormStampaModulo4", false,
        L("SELECT PROGRINVENT AS ID, PROGRINVENT FROM PIBENIMOBILI WHERE CODSTATO <> 'F' AND PROGRINVENT IS "
          "NOT NULL ORDER BY PROGRINVENT"),
        session, proc, parent)
{
    // Needed only to bind the two combos below, so they are kept as locals rather than members.
    TDataSource *buildings = nullptr, *rooms = nullptr;
    PIEdifici = sql::Make(this, session, "PIEdifici",
        L("SELECT e.IDEDIFICIO AS ID, e.IDEDIFICIO, ") + sql::Joined("e", "DESEDIFICIO")
            + L(" FROM PIEDIFICI e") + sql::Separator() + L(" ORDER BY e.IDEDIFICIO"),
        &buildings, { L("DESEDIFICIO") }, "IDEDIFICIO");
    // Depends on a building through :IDEDIFICIO, so it is not opened with the other lists but by
    // CBEdificioChange once there is a value to bind.
    PILocali = sql::Make(this, session, "PILocali",
        L("SELECT l.NUMLOCALE AS ID, l.NUMLOCALE, l.IDEDIFICIO, ") + sql::Joined("l", "DESLOCALE")
            + L(" FROM PILOCALI l") + sql::Separator()
            + L(" WHERE l.IDEDIFICIO = :IDEDIFICIO ORDER BY l.NUMLOCALE"),
        &rooms, { L("DESLOCALE") }, "NUMLOCALE");
    AddDate();
    AddNumbers();
    AddCentres(4);
    AddTitle();
    QGridLayout* place = AddBox(
        QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", " Edificio/Locale "), "GBEdificio");
    AddLabel(place, 0, 0, "LblEdificio",
        QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Edificio"));
    AddLabel(
        place, 1, 0, "LblLocale", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaRegistroInv", "Locale"));
    for (auto [combo, name, source, key, shown, row] :
        { std::tuple { &CBEdificio, "CBEdificio", buildings, "IDEDIFICIO", "DESEDIFICIO", 0 },
            { &CBLocale, "CBLocale", rooms, "NUMLOCALE", "DESLOCALE", 1 } }) {
        *combo = new TCVDBLookupCombo(place->parentWidget());
        (*combo)->setObjectName(L(name));
        (*combo)->SetLookupTable(source);
        (*combo)->SetLookupField(L(key));
        (*combo)->SetSelected({ L(shown) + L("\t40\t") });
        place->addWidget(*combo, row, 1);
    }
    place->setColumnStretch(1, 1);
    // No building is chosen yet, so there are no rooms to offer.
    CBLocale->setEnabled(false);
    connect(CBEdificio, &TCVDBLookupCombo::OnChange, this, [this] { CBEdificioChange(); });
    Criteria()->addStretch(1);
}

TFormStampaModulo4::~TFormStampaModulo4()
{
    done(QDialog::Rejected);
}

void TFormStampaModulo4::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaModulo4>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaModulo4::TemplateName() const
{
    return L("RptModulo4.rtm");
}

void TFormStampaModulo4::OnShow()
{
    // Comes before the base OnShow, which ends in the virtual Abbandona and so touches the
    // building combo: its list must be open by then.
    PIEdifici->open();
    TFormStampaRegistroInv::OnShow();
}

void TFormStampaModulo4::Abbandona()
{
    TFormStampaRegistroInv::Abbandona();
    CBEdificio->SetLookupValue(QString());
    // Called outright, so that the room is cleared and disabled whether or not setting the
    // building raises OnChange.
    CBEdificioChange();
}

// the rooms are those of the building chosen; without one there is no room to choose
void TFormStampaModulo4::CBEdificioChange()
{
    const QString building = CBEdificio->LookupValue().trimmed();
    // The old room is dropped first, because its number belongs to the previous building and could
    // name a different room in the new one.
    CBLocale->SetLookupValue(QString());
    // The query is closed before the parameter changes and opened again after, so the rows are
    // read for the new building. Choosing building 12 binds 12; clearing the combo leaves the list
    // closed and the room disabled.
    PILocali->close();
    if (!building.isEmpty()) {
        PILocali->paramByName(L("IDEDIFICIO")).setValue(building.toLongLong());
        PILocali->open();
    }
    CBLocale->setEnabled(!building.isEmpty());
}

bool TFormStampaModulo4::Check()
{
    return CheckDate();
}

bool TFormStampaModulo4::PreparaDati()
{
    const QString building = CBEdificio->LookupValue().trimmed();
    // A room number has meaning only within its building, so without a building the room goes out
    // empty as well.
    const QStringList args { BlankEmptyDate(EdtData->GetText()), EdtProgI->GetText().trimmed(),
        EdtProgF->GetText().trimmed(), EdtCdCI->GetText().trimmed(), EdtCdCF->GetText().trimmed(),
        CBTitolo->LookupValue().trimmed(), building,
        building.isEmpty() ? QString() : CBLocale->LookupValue().trimmed() };
    // Movable assets ask for cost centres alone, so the function returns two views: the assets and
    // that detail.
    return OpenRegister(L("fnVwPRNModulo4"), args, { L("DENOMINAZ"), L("DESTITOLOPROPR"), L("NOTE") },
        L("PROGRINVENT"), { PICdC });
}

void TFormStampaModulo4::CloseData()
{
    // The dependent room list is closed before the buildings, and the form's own lists before the
    // shared ones.
    PILocali->close();
    PIEdifici->close();
    TFormStampaRegistroInv::CloseData();
}

void RegisterInventoryFormPrints()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    // Registered by hand because its ShowForm takes a third argument: the form number, read from
    // the first constant of the command. The other two forms need only caption and user and go
    // through the common registration.
    d.RegisterShowForm(L("TFormStampaModulo123.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaModulo123::ShowForm(a.caption, a.user, a.constants.value(0).toInt());
        return QVariant();
    });
    print::RegisterPrintForms({
        {"TFormStampaModuloA1.ShowForm", &TFormStampaModuloA1::ShowForm},
        {"TFormStampaModulo4.ShowForm", &TFormStampaModulo4::ShowForm}});
}

} // namespace corvan::inventory
