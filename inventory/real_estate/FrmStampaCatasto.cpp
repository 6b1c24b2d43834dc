/*
 * Asks for cadastral criteria and prints the matching rows, for urban property or for land
 * according to one flag. The constructor builds the fields and ties codes, combos and hidden keys
 * together, so that filtri can read them in the order of the stored function's arguments. Check
 * wants at least one criterion, then PreparaDati calls the function and opens Query on the view it
 * names. HasData and Pipelines work on that same Query, so they have rows to offer just after
 * PreparaDati has succeeded.
 */
#include "inventory/real_estate/FrmStampaCatasto.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/real_estate/FrmAttiPr.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "inventory/common/InventorySql.h"
#include "inventory/tables/FrmStampaEdifici.h"
#include "print/DataSetPipeline.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace corvan::inventory {

using controls::TCVDBLookupCombo;
using controls::TCVEdit;

namespace {

QToolButton* ClearButton(QGridLayout* grid, int row, int column, const char* name)
{
    // The parent is the widget the grid lays out, so the grid must already be installed on one.
    // What the button clears is left to the caller to connect.
    auto* b = new QToolButton(grid->parentWidget());
    b->setObjectName(L(name));
    b->setText(L("X"));
    grid->addWidget(b, row, column);
    return b;
}

TCVDBLookupCombo* LookUpCombo(QGridLayout* grid, int row, int column, const char* name, TDataSource* source, const char* key, const char* shown)
{
    auto* c = new TCVDBLookupCombo(grid->parentWidget());
    c->setObjectName(L(name));
    c->SetLookupTable(source);
    // The value of the combo is taken from `key`, while the user sees the `shown` column.
    c->SetLookupField(L(key));
    c->SetSelected({ L(shown) + L("\t40\t") });
    grid->addWidget(c, row, column);
    return c;
}

// A code edit and its combo follow each other, the combo keyed by `key`, the edit holding `code`.
void Follow(QObject* owner, TCVEdit* edit, TCVDBLookupCombo* combo, const char* code, bool& syncing)
{
    // The flag is captured by reference and must live as long as the connections, which is why
    // callers pass a member. One flag serves both directions of a pair, and each pair needs its
    // own.
    QObject::connect(edit, &QLineEdit::textChanged, owner, [=, &syncing] {
        // Stops the two handlers from answering each other. If "12" matches no row, the combo is
        // emptied; were its change handled too, the edit would be blanked while the user is still
        // typing.
        if (syncing)
            return;
        syncing = true;
        TDataSet* data = combo->LookupTable() ? combo->LookupTable()->dataSet() : nullptr;
        const QString typed = edit->GetText().trimmed();
        QString key;
        // The rows are walked because the typed code need not be the combo's key. The comparison
        // is exact and the first match wins; with no match the key stays empty and so does the
        // combo. The walk moves the current row of the shared data set.
        if (data && data->active() && !typed.isEmpty())
            for (data->first(); !data->eof(); data->next())
                if (Field(data, code) == typed) {
                    key = Field(data, combo->LookupField().toUtf8().constData());
                    break;
                }
        combo->SetLookupValue(key);
        syncing = false;
    });
    QObject::connect(combo, &TCVDBLookupCombo::OnChange, owner, [=, &syncing] {
        if (syncing)
            return;
        syncing = true;
        TDataSet* data = combo->LookupTable() ? combo->LookupTable()->dataSet() : nullptr;
        const QString key = combo->LookupValue().trimmed();
        // The way back goes by key, turned into a number. No key, no data set or no such row
        // leaves the edit empty.
        edit->SetText(!key.isEmpty() && data && data->locate(combo->LookupField(), key.toLongLong()) ? Field(data, code) : QString());
        syncing = false;
    });
}

} // namespace

TFormStampaCatasto::TFormStampaCatasto(bool urban, const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm(urban ? "FormStampaCatastoUrbano" : "FormStampaCatastoTerreni", false, session, proc, L("pkInventStampe"), parent),
      m_urban(urban), m_lookUps(lookUps)
{
    UseTr(&TFormStampaCatasto::tr);
    SetAmountFormat(L(InventoryAmountFormat), QString());
    HeadingLabel = L("labelComune");
    Query = new TCVOraTable(session, QString(), this);
    Query->setObjectName(L("Query"));

    QGridLayout* city = AddBox(QT_TR_NOOP(" Comune "), "GBComune");
    EdtCap = AddEdit(city, 0, 1, "EdtCap", 0, false);
    EdtCitta = AddEdit(city, 0, 2, "EdtCitta", 0, false);
    EdtProv = AddEdit(city, 0, 3, "EdtProv", 0, false);
    // This hidden key is what the print filters on; postcode, name and province serve to find it
    // and to show it.
    EdtIdCitta = AddEdit(city, 0, 4, "EdtIdCitta", 9, false);
    EdtIdCitta->hide();
    EdtCap->setMaximumWidth(70);
    EdtProv->setMaximumWidth(40);
    AddLink(city, 0, 0, "LblCom", QT_TR_NOOP("Com."), [this] {
        table::TPar par;
        Entry(par, EdtCap, "CODCAP");
        Entry(par, EdtProv, "DESSIGLAPROV");
        Entry(par, EdtCitta, "DESCITTA");
        Entry(par, EdtIdCitta, "IDRCITTA");
        // After the look-up the fields are redrawn by an explicit call, because choosing the same
        // municipality again leaves the key's text unchanged and sends no signal.
        LookUp(m_lookUps.cities, par);
        mostraCitta();
    });
    // Emptying the key is enough: its change signal calls mostraCitta, which deals with the
    // visible fields.
    connect(ClearButton(city, 0, 5, "BtnDelCitta"), &QToolButton::clicked, this, [this] { EdtIdCitta->SetText(QString()); });
    connect(EdtIdCitta, &QLineEdit::textChanged, this, [this] { mostraCitta(); });
    // a postcode or a name typed completes the municipality, or empties it
    for (TCVEdit* typed : { EdtCap, EdtCitta, EdtProv })
        connect(typed, &QLineEdit::editingFinished, this, [this, typed] {
            TDataSet* data = m_lookUps.cities ? m_lookUps.cities->dataSet() : nullptr;
            // One handler serves the three edits, and the edit that was left decides which column
            // is searched.
            const char* column = typed == EdtCap ? "CODCAP" : typed == EdtCitta ? "DESCITTA" : "DESSIGLAPROV";
            const QString text = typed->GetText().trimmed();
            if (!data || text.isEmpty() || !data->active())
                return;
            QString found;
            // The whole text must match, whatever its case. Where several municipalities share a
            // postcode or a province, the first row in the data's order is taken.
            for (data->first(); !data->eof(); data->next())
                if (table::Shown(data, column).compare(text, Qt::CaseInsensitive) == 0) {
                    found = Field(data, "IDRCITTA");
                    break;
                }
            // With no match this empties the key. The call after it is needed when the key was
            // already empty, since no change signal would then redraw the typed text.
            EdtIdCitta->SetText(found);
            mostraCitta();
        });
    city->setColumnStretch(2, 1);

    QGridLayout* where = AddBox(QT_TR_NOOP(" Dati catastali "), "GBDati");
    AddLabel(where, 0, 0, "LblCatQuart", QT_TR_NOOP("Comune Catastale"));
    EdtIdCatQuart = AddEdit(where, 0, 1, "EdtIdCatQuart", 9, false);
    CBCatQuart = LookUpCombo(where, 0, 2, "CBCatQuart", m_lookUps.quarters, "IDCATQUARTIERE", "DESCATQUARTIERE");
    // Here code and key are the same column, unlike the zone below, where the edit holds
    // CODZONACENSUARIA and the combo IDZONACENSUARIA.
    Follow(this, EdtIdCatQuart, CBCatQuart, "IDCATQUARTIERE", m_syncQuarter);
    AddLabel(where, 1, 0, "LblZona", QT_TR_NOOP("Zona Censuaria"));
    EdtCodZona = AddEdit(where, 1, 1, "EdtCodZona", 9, false);
    CBZona = LookUpCombo(where, 1, 2, "CBZona", m_lookUps.zones, "IDZONACENSUARIA", "DESZONACENSUARIA");
    Follow(this, EdtCodZona, CBZona, "CODZONACENSUARIA", m_syncZone);
    AddLabel(where, 2, 0, "LblPartita", QT_TR_NOOP("Partita"));
    EdtPartita = AddEdit(where, 2, 1, "EdtPartita", 9, false);
    AddLabel(where, 3, 0, "LblFoglio", QT_TR_NOOP("Foglio"));
    EdtFoglio = AddEdit(where, 3, 1, "EdtFoglio", 0, false);
    EdtFoglio->setMaxLength(9);
    AddLabel(where, 4, 0, "LblParticella", QT_TR_NOOP("Particella"));
    EdtParticella = AddEdit(where, 4, 1, "EdtParticella", 0, false);
    EdtParticella->setMaxLength(9);
    // Only one of the two sets of controls is created. The pointers of the other must be null, as
    // Abbandona tests them before use.
    if (urban) {
        EdtIdCategoria = AddEdit(where, 5, 3, "EdtIdCategoria", 9, false);
        EdtIdCategoria->hide();
        AddLink(where, 5, 0, "LblCat", QT_TR_NOOP("Cat."), [this] {
            table::TPar par;
            Entry(par, EdtIdCategoria, "IDCATCATEGORIA");
            LookUp(m_lookUps.categories, par);
        });
        LblCategoria = AddLabel(where, 5, 1, "LblCategoria");
        connect(ClearButton(where, 5, 2, "BtnDelCategoria"), &QToolButton::clicked, this, [this] { EdtIdCategoria->SetText(QString()); });
        // The description follows the hidden key, so both the look-up and the clear button update
        // it by changing that key.
        connect(EdtIdCategoria, &QLineEdit::textChanged, this, [this] { mostraCategoria(); });
    } else {
        AddLabel(where, 5, 0, "LblQualita", QT_TR_NOOP("Qualità Terreno"));
        CBQualita = LookUpCombo(where, 5, 1, "CBQualita", m_lookUps.qualities, "IDCATQUALTERRENI", "DESCATQUALTERRENI");
    }
    where->setColumnStretch(2, 1);
    Criteria()->addStretch(1);
    ClosedAfterPrint({Query});
}

// The dialog is ended while this class's part of the object still exists; once the base destructor
// runs, its overrides no longer apply.
TFormStampaCatasto::~TFormStampaCatasto() { done(QDialog::Rejected); }

TFormStampaCatastoUrbano::TFormStampaCatastoUrbano(const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaCatasto(true, lookUps, session, proc, parent)
{
}

TFormStampaCatastoTerreni::TFormStampaCatastoTerreni(const CadastreLookUps& lookUps, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaCatasto(false, lookUps, session, proc, parent)
{
}

void TFormStampaCatasto::Open(TFormStampaCatasto& form, const QString& caption, const QString& user) { Run(form, caption, user); }

void TFormStampaCatastoUrbano::ShowForm(const QString& caption, const QString& user, const CadastreLookUps& lookUps, TCVOraSession* session,
                                        TCVStoredProc* proc)
{
    // The form lives on the stack, so Run must be finished with it before it returns.
    TFormStampaCatastoUrbano form(lookUps, session, proc);
    Open(form, caption, user);
}

void TFormStampaCatastoTerreni::ShowForm(const QString& caption, const QString& user, const CadastreLookUps& lookUps, TCVOraSession* session,
                                         TCVStoredProc* proc)
{
    TFormStampaCatastoTerreni form(lookUps, session, proc);
    Open(form, caption, user);
}

QString TFormStampaCatasto::TemplateName() const { return m_urban ? L("RptStampaCatastoUrbano.rtm") : L("RptStampaCatastoTerreni.rtm"); }

// The look-ups are the cadastral form's: nothing is opened here.
void TFormStampaCatasto::OnShow() { Abbandona(); }

void TFormStampaCatasto::Abbandona()
{
    // Land has no category edit and urban property no quality combo, hence the tests for null.
    // Emptying the municipality key also triggers its display method. Since OnShow calls this, the
    // form is shown with empty criteria.
    for (TCVEdit* e : { EdtIdCitta, EdtCap, EdtCitta, EdtProv, EdtIdCatQuart, EdtCodZona, EdtPartita, EdtFoglio, EdtParticella, EdtIdCategoria })
        if (e)
            e->SetText(QString());
    for (TCVDBLookupCombo* c : { CBCatQuart, CBZona, CBQualita })
        if (c)
            c->SetLookupValue(QString());
}

void TFormStampaCatasto::mostraCitta()
{
    TDataSet* cities = m_lookUps.cities ? m_lookUps.cities->dataSet() : nullptr;
    ImpostaDatiCitta(cities, EdtCap, EdtCitta, EdtProv, EdtIdCitta->GetText(), true);
}

void TFormStampaCatasto::mostraCategoria()
{
    TDataSet* categories = m_lookUps.categories ? m_lookUps.categories->dataSet() : nullptr;
    const QString key = EdtIdCategoria->GetText().trimmed();
    QString shown;
    // The row is looked for just with an open data set and a key; otherwise, or when it is not
    // found, the label is emptied. Group "A" and number 2 give "A 2 " followed by the description.
    if (categories && categories->active() && !key.isEmpty() && categories->locate(L("IDCATCATEGORIA"), key.toLongLong()))
        shown = Field(categories, "CODCATGRUPPO") + L(" ") + Field(categories, "NUMCATCATEGORIA") + L(" ")
            + table::Shown(categories, "DESCATCATEGORIA");
    LblCategoria->setText(shown);
}

QStringList TFormStampaCatasto::filtri() const
{
    // Seven values whose order is that of the stored function's arguments. The zone goes by its
    // code, not by the combo's key, and the last value depends on the kind of cadastre.
    return { EdtIdCitta->GetText().trimmed(), EdtIdCatQuart->GetText().trimmed(), EdtCodZona->GetText().trimmed(), EdtPartita->GetText().trimmed(),
        EdtFoglio->GetText().trimmed(), EdtParticella->GetText().trimmed(),
        m_urban ? EdtIdCategoria->GetText().trimmed() : CBQualita->LookupValue().trimmed() };
}

bool TFormStampaCatasto::Check()
{
    // One filled criterion is enough, and its content is not examined. Without any, the print
    // would have nothing to narrow it.
    for (const QString& f : filtri())
        if (!f.isEmpty())
            return true;
    ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
    return false;
}

bool TFormStampaCatasto::PreparaDati()
{
    // The seven criteria take positions 0 to 6, the session code 7 and the "?" for the result 8.
    // That is the 8 passed below, so adding a criterion means changing that number too.
    QStringList args = filtri() << GetSessionCode() << L("?");
    if (!CallPrintFunction(m_urban ? L("fnVwPRNCatastoUrbano") : L("fnVwPRNCatastoTerreni"), args, { 8 }, { Query }))
        return false;
    const QString key = m_urban ? L("IDCATASTOURBANO") : L("IDCATASTOTERRENI");
    // The amount columns are declared before the view is opened: one for urban property, two for
    // land.
    TypeColumns(Query, m_urban ? QStringList { L("IMPRENDITA") } : QStringList { L("IMPREDDITOAGR"), L("IMPREDDITODOM") }, {});
    // Opens Query on the first view named by the call. The last of the language columns differs
    // between the two cadastres, as does the key.
    if (!OpenOnView(Query, Views().value(0), key, key,
            { L("DESCITTA"), L("DESCATQUARTIERE"), L("DESZONACENSUARIA"), L("NOTE"), m_urban ? L("DESCATCATEGORIA") : L("DESCATQUALTERRENI") }))
        return false;
    return true;
}

// Whether the query is open is tested first, so isEmpty is not asked of a closed one.
bool TFormStampaCatasto::HasData() { return Query->active() && !Query->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaCatasto::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The caller owns the pipeline, but the pipeline works on the form's Query, so it must not be
    // used after the form is gone.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Query));
    return p;
}

} // namespace corvan::inventory
