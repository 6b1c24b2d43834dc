/*
 * Builds a tab page for each entry of a constant table, which names a list's query, columns,
 * stored functions, button rule and what a change re-reads. Apri stores the asset's key, opens the
 * lists and refreshes totals and buttons; Chiudi clears them again. Changes to existing rows first
 * take the row's lock, then open a dialog or call a delete function. Results come back through
 * reRead, and the form reloads its card where the asset's own figures may have moved. The shared
 * state is m_key, empty while no asset is open, and the current row of each query.
 */
#include "inventory/assets/dialogs/CardTabs.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/assets/dialogs/FrmDlgAssic.h"
#include "inventory/assets/dialogs/FrmDlgBMLocalizzaz.h"
#include "inventory/assets/dialogs/FrmDlgBMProven.h"
#include "inventory/assets/dialogs/FrmDlgCessazBM.h"
#include "inventory/assets/dialogs/FrmDlgCons.h"
#include "inventory/assets/dialogs/FrmDlgContributi.h"
#include "inventory/assets/dialogs/FrmDlgManOrd.h"
#include "inventory/assets/dialogs/FrmDlgManStr.h"
#include "inventory/assets/dialogs/FrmDlgPianoAmm.h"
#include "inventory/assets/dialogs/FrmDlgVarBeni.h"
#include "movements/DMGestGenerale.h"
#include "values/Amount.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::inventory::dialogs {

namespace {

// These words are both compared with the form's mode in Abilita and handed to the dialogs as their
// mode, so the two uses have to keep the same spelling.
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");
const QString kRicerca = QStringLiteral("RICERCA");

// When a list's buttons are enabled.
enum class Rule { OpenState, Disposals, Locations, Custodians };
// What a change re-reads: the list; the list, the register and the card; the plan with the card.
enum class After { List, ListAndCard, Plan, Disposal };

// One total under a list. The table text carries the alias z and the column is qualified with it,
// because the query built in footers() filters on z.IDBENEMOBILE.
struct Footer {
    const char* table;
    const char* column;
};

// Describes one tab completely, so that a new list is mostly a new entry here plus a case in
// open(). The query and source are pointers to members: the table can be built without a data
// module and is resolved against the form's own one at each use.
struct ListSpec {
    TCardTabs::List list;
    // Has to start with a three-letter prefix: the constructor skips those letters to name the
    // children, so "TabCessazione" gives "GridCessazione" and "BtnInsCessazione".
    const char* page;
    const char* title;
    TCVOraQuery* TDMInventario::*query;
    TDataSource* TDMInventario::*source;
    // The column holding the row's identifier, sent as first argument when a row is locked,
    // deleted or released.
    const char* key;
    const char* package;
    // The middle part of the stored function names. "PIAssicuraz" becomes fnPIAssicurazRLkDph to
    // lock, fnPIAssicurazDel to delete and fnPIAssicurazRls to release. It need not match the name
    // of the query member, as the locations' entry shows.
    const char* entity;
    std::vector<std::pair<const char*, const char*>> columns; // field, caption
    std::vector<Footer> footers;
    Rule rule;
    After after;
};

// Marks a caption for translation under the column titles' context and leaves the text as it is.
// The grid model therefore receives the source text, not a translation fixed when the table was
// first built.
#define CT(text) QT_TRANSLATE_NOOP("corvan::ColumnTitles", text)

const std::vector<ListSpec>& Specs()
{
    using T = TCardTabs;
    // Built once, on the first call. The entries must stand in the order of TCardTabs::List, since
    // Spec() and m_tabs use the enum value as an index: Localizzazione is 2 and has to be the
    // third entry. Moving one without the other would pair a tab with another list's query and
    // stored functions.
    static const std::vector<ListSpec> specs {
        { T::Provenienza, "TabProvenienza", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Provenienza"), &TDMInventario::PIBeniMobProven,
            &TDMInventario::DSBeniMobProven, "IDBENEMOBPROVEN", "pkInventario", "PIBeniMobProven",
            { { "IDCREDDEB", CT("Cod.") }, { "DENOMINAZIONE", CT("Fornitore") }, { "DESATTO", CT("Atto") }, { "DESFATT", CT("Fattura") }, { "NOTE", CT("Note") } },
            {}, Rule::OpenState, After::List },
        { T::Cessazione, "TabCessazione", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Cessazione"), &TDMInventario::PIBeniMobCessaz,
            &TDMInventario::DSBeniMobCessaz, "IDBENEMOBCESSAZ", "pkInventario", "PIBeniMobCessaz",
            { { "DESTIPO", CT("Tipo") }, { "DTACESSAZ", CT("Data") }, { "DESMOTIVOCESSAZ", CT("Motivo") }, { "QUANTITA", CT("Q.tà") },
                { "DESATTO", CT("Atto") }, { "DESFATT", CT("Fattura") }, { "NOTE", CT("Note") } },
            {}, Rule::Disposals, After::Disposal },
        { T::Localizzazione, "TabLocalizzazione", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Localizzazione"), &TDMInventario::PIBMLocalizzaz,
            &TDMInventario::DSBMLocalizzaz, "IDBENEMOBLOCAL", "pkInventario", "PIBeniMobLocalizz",
            { { "DTAINIZIO", CT("Data Inizio") }, { "DTAFINE", CT("Data Fine") }, { "QUANTITA", CT("Q.tà") }, { "DESTOPONIMO", CT("Strada") },
                { "DESSTRADA", CT("Strada") }, { "DESFRAZIONE", CT("Fraz.") }, { "DESCITTA", CT("Città") }, { "DESEDIFICIO", CT("Edif.") },
                { "DESLOCALE", CT("Locale") }, { "INTERNO", CT("Int.") }, { "LETTERA", CT("Lettera") }, { "NUMCIVICO", CT("n° Civ.") },
                { "PIANO", CT("Piano") }, { "SCALA", CT("Scala") } },
            {},
            Rule::Locations, After::List },
        { T::Consegnatari, "TabConsegnatari", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Consegnatari"), &TDMInventario::PIConsegnatari,
            &TDMInventario::DSConsegnatari, "IDCONSEGN", "pkInventario", "PIConsegnatari",
            { { "FLSUBCONSEGN", CT("SubCons.") }, { "IDCREDDEB", CT("Codice") }, { "DENOMINAZIONE", CT("Denominazione") }, { "DTAINIZIO", CT("Data Inizio") },
                { "DTAFINE", CT("Data Fine") }, { "QUANTITA", CT("Q.tà") }, { "CODCDC", CT("C.di C.") }, { "IDFUNZIONARIO", CT("Cod.Funz.") },
                { "NOTE", CT("Note") } },
            {}, Rule::Custodians, After::List },
        { T::AmmBene, "TabAmmBene", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Ammortamento Bene"), &TDMInventario::PIPianoAmmort,
            &TDMInventario::DSPianoAmmort, "IDPIANOAMMORT", "PkInventarioBis", "PIPianiAmmort",
            { { "ANNOAMMORT", CT("Anno Ammort.") }, { "PERCAMMCOEFF", CT("Coeff. Amm.") }, { "IMPAMMORT", CT("Imp. Ammort.") }, { "FLCONTABIL", CT("Contabilizzato") } },
            {}, Rule::OpenState, After::Plan },
        { T::AmmContributi, "TabAmmContributi", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Ammortamento Contributi"),
            &TDMInventario::PIPianiAmmContr, &TDMInventario::DSPianiAmmContr, "IDPIANOAMMCONTR", "PkInventario", "PIPianiAmmContr",
            { { "ANNOAMMORT", CT("Anno Ammort.") }, { "PERCAMMCOEFF", CT("Coeff. Amm.") }, { "IMPAMMORT", CT("Imp. Ammort.") }, { "FLCONTABIL", CT("Contabilizzato") } },
            {}, Rule::OpenState, After::List },
        { T::ManutOrd, "TabManutOrd", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Manut. Ordinarie"), &TDMInventario::PIManutOrd,
            &TDMInventario::DSManutOrd, "IDMANUTORD", "pkInventario", "PIManutOrd",
            { { "DESTIPOMANUT", CT("Tipo Manut.") }, { "UNITAPERIOD", CT("U.tà Periodo") }, { "MISURAPERIOD", CT("Misura Periodo") }, { "NOTE", CT("Note") } },
            {}, Rule::OpenState, After::List },
        { T::ManutStr, "TabManutStr", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Manut. Straordinarie"), &TDMInventario::PIManuStr,
            &TDMInventario::DSManuStr, "IDMANUTSTR", "pkInventario", "PIManutStr",
            { { "DESTIPOMANUT", CT("Tipo Manut.") }, { "FAT", CT("Fattura (Eser/Num)") }, { "DTAINIZIOLAV", CT("Data Inizio Lav.") },
                { "DTAFINELAV", CT("Data Fine Lav.") }, { "PERCRIVALUT", CT("Perc. Riv.") }, { "NOTE", CT("Note") }, { "DESATTO", CT("Atto") },
                { "IMPCOSTO", CT("Costo") } },
            { { "PIMANUTSTR z", "z.IMPCOSTO" } }, Rule::OpenState, After::List },
        { T::Variazioni, "TabVariazioni", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Variazioni"), &TDMInventario::PIVariazBeni,
            &TDMInventario::DSVariazBeni, "IDVARIAZBENE", "PkInventarioBis", "PIVariazBeni",
            { { "DESTIPOVARIAZ", CT("Tipo Variaz.") }, { "DTAVARIAZ", CT("Data") }, { "ANNOINIAMMORT", CT("Anno Inizio Amm.") },
                { "FLTIPOVARIAZ", CT("Finanz/Altre cause") }, { "IMPVARVALORE", CT("Imp.Var.") }, { "IMPVARAMMORT", CT("Imp.Amm.") } },
            { { "PIVARIAZBENI z", "z.IMPVARVALORE" }, { "PIVARIAZBENI z", "z.IMPVARAMMORT" } }, Rule::OpenState, After::ListAndCard },
        { T::Contributi, "TabContributi", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Contributi"), &TDMInventario::PIContributi,
            &TDMInventario::DSContributi, "IDCONTRIBUTO", "PkInventario", "PIContributi",
            { { "DTACONTR", CT("Data") }, { "ANNOINIAMMORT", CT("Anno Inizio Amm.") }, { "DESCRCONTR", CT("Descrizione") }, { "IMPORTO", CT("Importo") } },
            { { "PICONTRIBUTI z", "z.IMPORTO" } }, Rule::OpenState, After::ListAndCard },
        { T::Assicurazioni, "TabAssicurazioni", QT_TRANSLATE_NOOP("corvan::inventory::dialogs::TCardTabs", "Assicurazioni"), &TDMInventario::PIAssicuraz,
            &TDMInventario::DSAssicuraz, "IDASSICURAZ", "pkInventario", "PIAssicuraz",
            { { "IDCREDDEB", CT("Titolare") }, { "DESINTESTAT", CT("Intestatario") }, { "NUMPOLIZZA", CT("N. Polizza") }, { "DTAINIZIO", CT("Data Inizio") },
                { "DTAFINE", CT("Data Fine") }, { "IMPVALASSICUR", CT("Val.Ass.") }, { "NOTE", CT("Note") } },
            {}, Rule::OpenState, After::List },
    };
    return specs;
}

// The lookup is by position, and at() throws for a value beyond the table instead of reading past
// it.
const ListSpec& Spec(TCardTabs::List list) { return Specs().at(list); }

// The rows under the current row of a list, in a grid beneath it.
struct DetailSpec {
    // The master list, whose page receives the extra grid.
    TCardTabs::List list;
    const char* name;
    TDataSource* TDMInventario::*source;
    std::vector<std::pair<const char*, const char*>> columns; // field, caption
};

const std::vector<DetailSpec>& Details()
{
    // At most one entry per list: a Tab keeps a single detail pointer, so a second entry for the
    // same list would replace the first one there.
    static const std::vector<DetailSpec> details {
        { TCardTabs::ManutOrd, "GridDettManutOrd", &TDMInventario::DSDettManutOrd,
            { { "IDCREDDEB", CT("Cod. Esec.") }, { "DENOMINAZIONE", CT("Denom. Esec.") }, { "FAT", CT("Fattura (Eser/Num)") },
                { "DTAINIZIOLAV", CT("Data Inizio") }, { "DTAFINELAV", CT("Data Fine") }, { "IDFUNZIONARIO", CT("Cod.Funzion.") },
                { "DESATTO", CT("Atto") }, { "IMPCOSTO", CT("Costo") } } },
        { TCardTabs::Consegnatari, "GridConsegnVerb", &TDMInventario::DSConsegnVerb,
            { { "NUMVERBALE", CT("Numero") }, { "DTAVERBALE", CT("Data") }, { "IDFUNZIONARIO", CT("Cod.Funz.") }, { "DESTIPOVERBALE", CT("Tipo Verb.") },
                { "NOTE", CT("Note") } } },
    };
    return details;
}

// Binds a grid to its source and sets which fields it shows. The order of the pairs is the order
// of the columns, while captions are keyed by field name, so a field listed twice would keep only
// its last caption.
void SetGridColumns(controls::TCVwwDBGrid* grid, TDataSource* source, const std::vector<std::pair<const char*, const char*>>& columns)
{
    QStringList fields;
    QHash<QString, QByteArray> titles;
    for (const auto& [field, caption] : columns) {
        fields << L(field);
        titles.insert(L(field), QByteArray(caption));
    }
    grid->SetDataSource(source);
    grid->SetColumns(fields);
    grid->Model()->setColumnTitles(titles);
}

// Common way to the server for the locks, deletions and calculations. It answers false without
// calling anything when the data module or its procedure object is missing, so callers treat that
// like a refusal. The arguments go by reference to a non-const list, hence each call gets a list
// built for it.
bool Call(const char* package, const char* function, QStringList& args)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm && dm->Proc() && CallStoredFunction(dm->Proc(), L(package), L(function), args);
}

} // namespace

// Has to run before a form asks for its satellites, as the form learns of this class only through
// the factory set here. The parent is passed on to the new object.
void TCardTabs::Register()
{
    TFormGestBM::SetCardSatellitesFactory([](TFormGestBM& form, QWidget* parent) -> TCardSatellites* { return new TCardTabs(form, parent); });
}

// Builds the pages in the order of Specs(), which makes the tab index equal to the List value. The
// lists are not opened here; that waits for Apri.
TCardTabs::TCardTabs(TFormGestBM& form, QWidget* parent) : TCardSatellites(parent), m_form(form)
{
    setObjectName(L("PageControl"));
    // Sized once before the loop, so the reference t taken in each turn stays valid and m_tabs can
    // be indexed by list from then on.
    m_tabs.resize(Specs().size());
    for (const ListSpec& s : Specs()) {
        Tab& t = m_tabs[s.list];
        auto* page = Named(new QWidget(this), s.page);
        auto* lay = new QVBoxLayout(page);
        // The + 3 drops the "Tab" prefix of the page name.
        t.grid = Named(new controls::TCVwwDBGrid(page), (QByteArray("Grid") + (s.page + 3)).constData());
        lay->addWidget(t.grid, 1);
        if (!s.footers.empty()) {
            auto* sums = new QHBoxLayout;
            sums->addStretch();
            for (std::size_t i = 0; i < s.footers.size(); ++i) {
                auto* label = Named(new QLabel(page), (QByteArray("Tot") + (s.page + 3) + QByteArray::number(qsizetype(i))).constData());
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setMinimumWidth(110);
                label->setFrameShape(QFrame::StyledPanel);
                // Kept in the order of the spec's footers, because footers() pairs labels and sums
                // by index.
                t.footers.push_back(label);
                sums->addWidget(label);
            }
            lay->addLayout(sums);
        }
        auto* row = new QHBoxLayout;
        // The positions count: button 0 inserts, 1 modifies and 2 deletes, both in the connections
        // below and for callers of Button().
        const char* names[] = { "BtnIns", "BtnUpd", "BtnDel" };
        const char* captions[] = { QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Modifica"), QT_TR_NOOP("Cancella") };
        for (int b = 0; b < 3; ++b) {
            t.buttons[b] = Named(TrCaption(new QPushButton(page), captions[b], tr), (QByteArray(names[b]) + (s.page + 3)).constData());
            row->addWidget(t.buttons[b]);
        }
        // The list is copied into the handler by value. Capturing the spec or the loop's locals by
        // reference would tie a later click to the constructor's scope.
        connect(t.buttons[0], &QPushButton::clicked, this, [this, l = s.list] { Inserimento(l); });
        connect(t.buttons[1], &QPushButton::clicked, this, [this, l = s.list] { Modifica(l); });
        connect(t.buttons[2], &QPushButton::clicked, this, [this, l = s.list] { Cancella(l); });
        // Adds a button after the three common ones and stores it in the given member. It captures
        // the turn's page and row by reference, which is fine only because it is called within
        // this same turn.
        const auto extra = [&](QPushButton*& b, const char* name, const char* caption) {
            b = Named(TrCaption(new QPushButton(page), caption, tr), name);
            row->addWidget(b);
        };
        if (s.list == ManutStr) {
            extra(BtnCreaVariazione, "BtnCreaVariazione", QT_TR_NOOP("Crea Variazione"));
            TrCaption(BtnCreaVariazione, QT_TR_NOOP("Crea la variazione sulla manutenzione selezionata"), tr, CaptionRole::ToolTip);
            connect(BtnCreaVariazione, &QPushButton::clicked, this, [this] { CreaVariazione(); });
        }
        if (s.list == AmmBene || s.list == AmmContributi) {
            // References to the member pointers, so that extra() fills the pair belonging to this
            // plan: the asset's buttons for AmmBene, the contributions' buttons otherwise.
            QPushButton*& constant = s.list == AmmBene ? BtnCalcCostBene : BtnCalcCostContr;
            QPushButton*& variable = s.list == AmmBene ? BtnCalcVarBene : BtnCalcVarContr;
            extra(constant, s.list == AmmBene ? "BtnCalcCostBene" : "BtnCalcCostContr", QT_TR_NOOP("Calcolo Piano Rate Costanti"));
            extra(variable, s.list == AmmBene ? "BtnCalcVarBene" : "BtnCalcVarContr", QT_TR_NOOP("Calcolo Piano Rate Variabili"));
            connect(constant, &QPushButton::clicked, this, [this, l = s.list] { CalcoloPiano(l, true); });
            connect(variable, &QPushButton::clicked, this, [this, l = s.list] { CalcoloPiano(l, false); });
        }
        row->addStretch();
        lay->addLayout(row);
        TDMInventario* dm = m_form.Inventario();
        for (const DetailSpec& d : Details()) {
            if (d.list != s.list)
                continue;
            // Remains null for lists without an entry in Details(), which is what DetailGrid()
            // reports for them.
            t.detail = Named(new controls::TCVwwDBGrid(page), d.name);
            SetGridColumns(t.detail, dm->*d.source, d.columns);
            lay->addWidget(t.detail, 1);
        }
        if (s.list == ManutOrd) {
            // the cost of the current maintenance's details
            auto* sums = new QHBoxLayout;
            sums->addStretch();
            TotDettManutOrd = Named(new QLabel(page), "TotDettManutOrd");
            TotDettManutOrd->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TotDettManutOrd->setMinimumWidth(110);
            TotDettManutOrd->setFrameShape(QFrame::StyledPanel);
            sums->addWidget(TotDettManutOrd);
            lay->addLayout(sums);
            // The total follows the detail rows, so it is computed again when their data change,
            // even if the change did not pass through reRead.
            connect(dm->DSDettManutOrd, &TDataSource::dataChanged, this, [this] { detailFooter(); });
        }
        if (s.list == Consegnatari) {
            auto* reports = new QHBoxLayout;
            BtnStampaVerbali = Named(TrCaption(new QPushButton(page), QT_TR_NOOP("Stampa verbali"), tr), "BtnStampaVerbali");
            connect(BtnStampaVerbali, &QPushButton::clicked, this, [this] { StampaVerbali(); });
            reports->addWidget(BtnStampaVerbali);
            reports->addStretch();
            lay->addLayout(reports);
        }
        // The page enters the tab widget with an empty title and TrCaption then supplies the text
        // as a translatable tab title.
        addTab(page, QString());
        TrCaption(page, s.title, tr, CaptionRole::TabTitle);
        SetGridColumns(t.grid, dm->*s.source, s.columns);
        TDataSource* source = dm->*s.source;
        // Keeps the sums in step with changes made outside this class, for instance by a dialog
        // that re-reads its list itself.
        connect(source, &TDataSource::dataChanged, this, [this, l = s.list] { footers(l); });
    }
}

// Member selection binds tighter than ->*, so the spec's query pointer is taken first and then
// applied to the form's data module.
TCVOraQuery* TCardTabs::Query(List list) const { return m_form.Inventario()->*Spec(list).query; }

// Shows the lists of the given asset. The call does nothing when this key is already shown, so
// repeated calls keep the current rows, but then the buttons are not reconsidered either: a change
// of mode or state needs its own call to Abilita.
void TCardTabs::Apri(const QString& key)
{
    TDMInventario* dm = m_form.Inventario();
    // Both sides are compared because the data module may have been moved to another asset while
    // m_key still holds this one.
    if (key == m_key && dm->SatellitiDi() == key)
        return;
    // Set before the opening, as openDetails, footers and Abilita all read it.
    m_key = key;
    dm->ApriSatelliti(key);
    openDetails();
    for (const ListSpec& s : Specs())
        footers(s.list);
    detailFooter();
    Abilita();
}

// Empties the tabs. The key is cleared first, so that a total recomputed while the queries change
// already finds no asset and shows zero.
void TCardTabs::Chiudi()
{
    m_key.clear();
    m_form.Inventario()->ApriSatelliti(QString());
    // The two detail queries are closed explicitly: openDetails skips a query that is still
    // active, so one left open would not be opened afresh for the next asset.
    for (TCVOraQuery* q : { m_form.Inventario()->PIDettManutOrd, m_form.Inventario()->PIConsegnVerb })
        q->close();
    for (const ListSpec& s : Specs())
        footers(s.list);
    detailFooter();
    Abilita();
}

// Sets each button from the form's mode, the asset's state code and whether an asset is open. With
// state F in RICERCA mode, for example, the insurance buttons are off while those of Cessazione
// stay on.
void TCardTabs::Abilita()
{
    const QString mode = m_form.Mode();
    const QString state = m_form.EdtCodStato->GetText().trimmed();
    // In ModeViste this is false, and with it each condition below, so no button remains enabled.
    const bool card = !m_key.isEmpty() && mode != TFormGestBM::ModeViste;
    const bool open = card && state != QLatin1String("F") && state != QLatin1String("A");
    for (const ListSpec& s : Specs()) {
        bool on = false;
        switch (s.rule) {
        case Rule::OpenState: on = open; break;
        // Depends on the card alone and not on the state, so a disposal can still be modified or
        // deleted on an asset in state F or A.
        case Rule::Disposals: on = card && mode == kRicerca; break;
        // Unlike the custodians' rule, which asks for RICERCA, this one also admits MODIFICA.
        case Rule::Locations: on = open && mode != kInserimento; break;
        case Rule::Custodians: on = open && mode == kRicerca; break;
        }
        for (QPushButton* b : m_tabs[s.list].buttons)
            b->setEnabled(on);
    }
    // These members need no null test: the constructor creates them when it meets their lists, and
    // Specs() contains each of those lists.
    BtnCreaVariazione->setEnabled(open);
    BtnStampaVerbali->setEnabled(card);
    for (QPushButton* b : { BtnCalcCostBene, BtnCalcVarBene, BtnCalcCostContr, BtnCalcVarContr })
        b->setEnabled(open && mode == kRicerca);
}

QString TCardTabs::Footer(List list, int which) const
{
    const Tab& t = m_tabs.at(list);
    // An index past the last footer gives an empty text, which tells a list without totals from
    // one whose total is zero.
    return which < int(t.footers.size()) ? t.footers[which]->text() : QString();
}

// Computes each total in the database rather than adding up the grid's rows, then writes it to the
// label with the same index. A list without footers passes through with no query at all.
void TCardTabs::footers(List list)
{
    const ListSpec& s = Spec(list);
    TCVOraQuery* q = Query(list);
    for (std::size_t i = 0; i < s.footers.size(); ++i) {
        // Stays zero, and is shown as such, when the list is closed or empty, no asset is open or
        // the query fails.
        Amount total;
        if (q->active() && !q->isEmpty() && !m_key.isEmpty()) {
            // the total of the asset's rows, read again whenever the list changes
            QSqlQuery sum(q->session()->database());
            // Table and column names cannot be bound, so they come from the constant spec, while
            // the key is bound. For ManutStr the text is SELECT COALESCE(SUM(z.IMPCOSTO), 0) FROM
            // PIMANUTSTR z WHERE z.IDBENEMOBILE = ?. COALESCE turns the null sum of no rows into
            // 0.
            sum.prepare(L("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE z.IDBENEMOBILE = ?").arg(L(s.footers[i].column), L(s.footers[i].table)));
            sum.addBindValue(m_key.toLongLong());
            if (sum.exec() && sum.next())
                total = Amount::fromCents(sum.value(0).toLongLong());
        }
        m_tabs[list].footers[i]->setText(FormatCurrency(total));
    }
}

QString TCardTabs::DetailFooter() const { return TotDettManutOrd->text(); }

// Sums the costs under the current ordinary maintenance only, not under the whole asset. Both
// queries must be open and hold rows, since the identifier is read from the master's current row;
// otherwise the label shows zero.
void TCardTabs::detailFooter()
{
    TCVOraQuery* details = m_form.Inventario()->PIDettManutOrd;
    TCVOraQuery* works = Query(ManutOrd);
    Amount total;
    if (details->active() && !details->isEmpty() && works->active() && !works->isEmpty()) {
        QSqlQuery sum(details->session()->database());
        sum.prepare(L("SELECT COALESCE(SUM(IMPCOSTO), 0) FROM PIDETTMANUTORD WHERE IDMANUTORD = ?"));
        sum.addBindValue(Field(works, "IDMANUTORD").toLongLong());
        if (sum.exec() && sum.next())
            total = Amount::fromCents(sum.value(0).toLongLong());
    }
    TotDettManutOrd->setText(FormatCurrency(total));
}

void TCardTabs::StampaVerbali()
{
    // the current report of the current custodian, or none
    TCVOraQuery* reports = m_form.Inventario()->PIConsegnVerb;
    const QString report = reports->active() && !reports->isEmpty() ? Field(reports, "IDVERBALE") : QString();
    TFormStampaVerbali::ShowForm(tr("Stampa verbali"), m_form.User(), report, false, false);
}

// Opens the dialog belonging to a list and returns its modal result. The dialogs do not share one
// argument order: some take the key first, others the mode. Both are strings, so swapping them
// would compile unnoticed.
int TCardTabs::open(List list, const QString& mode)
{
    const QString invoice = m_form.FatturaIngresso();
    switch (list) {
    case Provenienza: return TFormDlgBMProven::ShowForm(m_key, mode);
    case Localizzazione: return TFormDlgBMLocalizzaz::ShowForm(mode, m_key);
    case Consegnatari: return TFormDlgCons::ShowForm(m_key, mode, KindMovable);
    case AmmBene: return TFormDlgPianoAmm::ShowForm(mode, m_key, KindMovable);
    case AmmContributi: return TFormDlgPianoAmmContr::ShowForm(mode, m_key, KindMovable);
    case ManutOrd: return TFormDlgManOrd::ShowForm(mode, m_key, invoice, KindMovable);
    case ManutStr: return TFormDlgManStr::ShowForm(mode, m_key, invoice, KindMovable);
    case Variazioni: return TFormDlgVarBeni::ShowForm(mode, m_key, QString(), QString(), QString(), invoice, KindMovable);
    case Contributi: return TFormDlgContributi::ShowForm(mode, m_key, KindMovable);
    case Assicurazioni: return TFormDlgAssic::ShowForm(mode, m_key, KindMovable);
    case Cessazione: {
        QString value, date;
        // The disposal dialog also hands back two texts. Only the date is kept, and only on mrOk,
        // for disposalFollowUp.
        const int result = TFormDlgCessazBM::ShowForm(mode, m_key, value, date);
        if (result == mrOk)
            m_disposalDate = date;
        return result;
    }
    }
    // Reached by a value outside the enum; callers read it as no change.
    return mrCancel;
}

// Locks the current row of a list on the server before it is modified or deleted. A row lacking
// its identifier or its TMSLOCK value counts as not lockable, and the server is not asked.
bool TCardTabs::lockRow(List list)
{
    const ListSpec& s = Spec(list);
    TCVOraQuery* q = Query(list);
    // TMSLOCK comes from the row as last read by the query, so what is sent is only as recent as
    // the last re-read.
    QStringList args { Field(q, s.key), GetSessionCode(), Field(q, "TMSLOCK"), L("?") };
    return !args.at(0).isEmpty() && !args.at(2).isEmpty() && Call(s.package, (QByteArray("fn") + s.entity + "RLkDph").constData(), args);
}

// Refreshes one list while keeping its position, then the detail rows and both kinds of total. A
// closed list is not opened here.
void TCardTabs::reRead(List list)
{
    TCVOraQuery* q = Query(list);
    if (q->active())
        table::RefreshKeepingPosition(q);
    openDetails();
    footers(list);
}

void TCardTabs::openDetails()
{
    // the rows under the current maintenance and custodian follow their master once open
    TDMInventario* dm = m_form.Inventario();
    for (TCVOraQuery* q : { dm->PIDettManutOrd, dm->PIConsegnVerb })
        if (!q->active() && !m_key.isEmpty())
            q->open();
    detailFooter();
}

// Decides what to re-read after a dialog, from the list, the mode and the result. Disposals do not
// come here: they go through disposalFollowUp.
void TCardTabs::afterChange(List list, const QString& mode, int result)
{
    const After after = Spec(list).after;
    // the plan and the contributions' insertion show the server's figures whatever the dialog answered
    const bool always = after == After::Plan || (list == Contributi && mode == kInserimento);
    if (result != mrOk && !always)
        return;
    if (list == ManutOrd || list == ManutStr) {
        // the dialogs re-read their lists themselves
        footers(list);
        return;
    }
    reRead(list);
    if (after == After::Plan)
        reRead(AmmBene);
    // An inserted variation refreshes its list alone, whereas a modified one also reloads the
    // card.
    if (after == After::Plan || (after == After::ListAndCard && !(list == Variazioni && mode == kInserimento)) || list == Contributi)
        m_form.RicaricaScheda();
}

// Opens the insertion dialog and returns true only on mrOk, even for lists that are re-read after
// a cancel. No row lock is taken, as there is no row yet, but a disposal holds the whole asset
// meanwhile.
bool TCardTabs::Inserimento(List list)
{
    if (m_key.isEmpty())
        return false;
    if (list == Cessazione) {
        if (!m_form.BloccaBene())
            return false;
        // Cleared so that a date left from an earlier disposal cannot reach the follow-up.
        m_disposalDate.clear();
        const int result = open(list, kInserimento);
        if (result == mrOk)
            disposalFollowUp(m_disposalDate);
        // Released after the follow-up, so the closing of the open periods still happens while the
        // asset is held, and released after a cancel as well.
        m_form.RilasciaBene();
        return result == mrOk;
    }
    const int result = open(list, kInserimento);
    afterChange(list, kInserimento, result);
    return result == mrOk;
}

// Needs a current row and its lock before the dialog opens. For a disposal the asset is locked
// first and the row second.
bool TCardTabs::Modifica(List list)
{
    TCVOraQuery* q = Query(list);
    if (m_key.isEmpty() || !q->active() || q->isEmpty())
        return false;
    if (list == Cessazione) {
        if (!m_form.BloccaBene())
            return false;
        bool changed = false;
        if (lockRow(list)) {
            m_disposalDate.clear();
            changed = open(list, kModifica) == mrOk;
            if (changed)
                disposalFollowUp(m_disposalDate);
        }
        // Outside the row's test, so the asset is freed also when the row's lock was refused.
        m_form.RilasciaBene();
        return changed;
    }
    if (!lockRow(list)) {
        // a plan is shown as the server has it whatever the lock answered
        if (Spec(list).after == After::Plan)
            afterChange(list, kModifica, mrCancel);
        return false;
    }
    const int result = open(list, kModifica);
    afterChange(list, kModifica, result);
    return result == mrOk;
}

// Deletes the current row after a confirmation. The question comes before any lock, so nothing is
// held while the user decides.
bool TCardTabs::Cancella(List list)
{
    const ListSpec& s = Spec(list);
    TCVOraQuery* q = Query(list);
    if (m_key.isEmpty() || !q->active() || q->isEmpty())
        return false;
    // An instalment already posted to the accounts, marked S, is turned away before the
    // confirmation. This test covers the contributions' plan only; the asset's plan goes on to the
    // server.
    if (list == AmmContributi && Field(q, "FLCONTABIL") == QLatin1String("S")) {
        ShowMsgDlg(window()->windowTitle(), tr("Cancellazione impossibile.La rata è stata contabilizzata."), IconInfo, BtnOk);
        return false;
    }
    if (ShowMsgDlg(window()->windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    const bool disposal = list == Cessazione;
    if (disposal && !m_form.BloccaBene())
        return false;
    bool done = false;
    if (lockRow(list)) {
        // The delete function of a disposal takes one argument more than those of the other lists,
        // added just below.
        QStringList args { Field(q, s.key), GetSessionCode() };
        if (disposal)
            args << L("?");
        done = Call(s.package, (QByteArray("fn") + s.entity + "Del").constData(), args);
        // Only a lock that was obtained is given back; when lockRow refused, there is nothing to
        // release.
        if (!done) {
            // the row stays as it was, and free
            QStringList release { Field(q, s.key), GetSessionCode() };
            Call(s.package, (QByteArray("fn") + s.entity + "Rls").constData(), release);
        }
    }
    if (disposal)
        m_form.RilasciaBene();
    if (done) {
        reRead(list);
        // Here the card is reloaded for the disposal, the asset's plan, the variations and the
        // contributions, the entries whose After is not List.
        if (s.after != After::List)
            m_form.RicaricaScheda();
        // a card whose custodians no longer pass the check is not left open for changes
        if (list == Consegnatari && !m_form.ControlloConsegnatari(m_key))
            m_form.ImpostaModo(TFormGestBM::ModeViste);
    } else if (s.after == After::Plan) {
        m_form.RicaricaScheda();
    }
    return done;
}

// Completes a confirmed disposal: refreshes list and card, then offers to close the custodians'
// and locations' periods with the disposal's date.
void TCardTabs::disposalFollowUp(const QString& date)
{
    reRead(Cessazione);
    // Must precede the test below, since the state code is read from the card's field and the
    // disposal may have just changed it. With any state other than F, or no date, the periods are
    // left as they are.
    m_form.RicaricaScheda();
    if (m_form.EdtCodStato->GetText().trimmed() != QLatin1String("F") || date.isEmpty())
        return;
    if (ShowMsgDlg(window()->windowTitle(),
            tr("Impostare in automatico, con la Data Cessazione, la Data Fine in Consegnatario e Localizzazione? Nel caso fosse già stata impostata "
               "verificarne la congruenza"),
            IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    // The stored function expects the owner first, then the date and the session code.
    QStringList args = OwnerArguments(KindMovable, m_key) + QStringList { date, GetSessionCode() };
    // Both lists are read again only if the server accepted the date; on a refusal they still show
    // what they held.
    if (Call("PkInventario", "fnImpostaDataFine", args)) {
        reRead(Localizzazione);
        reRead(Consegnatari);
    }
}

// Opens the variation dialog in insertion, prefilled from the selected extraordinary maintenance.
// With no maintenance selected the dialog still opens, with amount, date and source key empty.
bool TCardTabs::CreaVariazione()
{
    TCVOraQuery* works = Query(ManutStr);
    TDMInventario* dm = m_form.Inventario();
    QString amount, date, key;
    if (works->active() && !works->isEmpty()) {
        // without a percentage there is no amount to vary by
        if (works->fieldByName(L("PERCRIVALUT"))->asFloat() == 0) {
            ShowMsgDlg(window()->windowTitle(),
                tr("Non è stata specificata la percentuale di rivalutazione: non è possibile calcolare l'importo della variazione"), IconInfo, BtnOk);
            return false;
        }
        amount = dm->CalcImportoRivalutazione();
        // Takes the date as the list displays it, while the key below is read as the raw field
        // value.
        date = table::Shown(works, "DTAINIZIOLAV");
        key = Field(works, "IDMANUTSTR");
    }
    const int result = TFormDlgVarBeni::ShowForm(kInserimento, m_key, amount, date, key, m_form.FatturaIngresso(), KindMovable);
    if (result != mrOk)
        return false;
    // Here the card is reloaded too, unlike an insertion from the Variazioni tab, where
    // afterChange re-reads only the list.
    reRead(Variazioni);
    m_form.RicaricaScheda();
    return true;
}

// Has the server compute a depreciation plan, at constant or variable rates, and returns whether
// it succeeded. Only AmmBene selects the asset's plan and any other value falls to the
// contributions' one, so callers should pass just these two lists.
bool TCardTabs::CalcoloPiano(List list, bool constant)
{
    if (m_key.isEmpty())
        return false;
    QStringList args = OwnerArguments(KindMovable, m_key) + QStringList { GetSessionCode() };
    const bool asset = list == AmmBene;
    // List and rate kind together choose one of four functions: AmmContributi with constant false
    // gives fnPIAmmContrRateVar, found in PkInventario, while both functions of the asset's plan
    // are in PkInventarioBis.
    const char* fn = asset ? (constant ? "fnPIPianiAmmortCalcRateCost" : "fnPIPianiAmmortCalcRateVar")
                           : (constant ? "fnPIAmmContrRateCost" : "fnPIAmmContrRateVar");
    const bool done = Call(asset ? "PkInventarioBis" : "PkInventario", fn, args);
    if (done)
        reRead(list);
    // After a failed calculation the card is reloaded for the contributions' plan but not for the
    // asset's one.
    if (done || !asset)
        m_form.RicaricaScheda();
    if (done)
        ShowMsgDlg(window()->windowTitle(), tr("Piano di ammortamento calcolato."), IconInfo, BtnOk);
    return done;
}

} // namespace corvan::inventory::dialogs
