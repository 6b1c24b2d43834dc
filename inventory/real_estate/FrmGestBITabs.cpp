// The card's tabs of the rows only real estate has: concessions, constraints, utility contracts, the
// work-progress states of an immobilised asset and a road's technical characteristics; and the tabs'
// order on the card.

#include "inventory/real_estate/FrmDlgCarTecVie.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmDlgConcess.h"
#include "inventory/real_estate/FrmDlgStatiLav.h"
#include "inventory/real_estate/FrmDlgUtenze.h"
#include "inventory/real_estate/FrmDlgVincoli.h"
#include "inventory/real_estate/FrmGestBI.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DialogHelpers.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::inventory {

namespace {
// Four bits, one for each kind numbered 0 to 3. A kind with a higher number would need a wider
// mask.
constexpr unsigned All = 0xF;
// The kind's number is the bit's position, so number 1 gives 2 and number 3 gives 8.
constexpr unsigned Bit(RealEstateKind k) { return 1u << int(k); }
} // namespace

// Each tab is described by a Detail, which is handed to the caller's detailTab; the titles and the
// order of the tabs follow. The steps cannot be swapped: detail() sets no grid, yet the later code
// uses the grids, so detailTab has to supply them in the member it receives by reference.
void TFormGestBI::buildRealEstateTabs(const std::function<void(Detail&, const char*, const char*)>& detailTab)
{
    using Dialog = std::function<int(const QString&, const QString&, int)>;
    const auto detail = [](TCVOraQuery* q, TDataSource* s, const char* key, const char* package, const char* entity, const char* amount,
                            QStringList columns, Dialog dialog, unsigned kinds) {
        // The values are matched by position, so their order must be that of the fields of Detail.
        // The kinds are set by name afterwards.
        Detail d { q, s, key, package, entity, amount, std::move(columns), std::move(dialog) };
        d.kinds = kinds;
        return d;
    };
    // REDDITO is passed as the amount column and is also listed among the shown ones. The dialog
    // receives the mode, the key and the kind, and the tab applies to every kind in the mask.
    m_concessions = detail(m_dm->PIConcessioni, m_dm->DSConcessioni, "IDCONCESSIONE", "PkInventario", "PIConcessioni", "REDDITO",
        { L("FLATTIVAPASS"), L("SCOPO"), L("TIPO"), L("NUMCONTRATTO"), L("DTACONTRATTO"), L("DENOMINAZIONE"), L("DTAINIZIO"), L("DTAFINE"),
            L("IDFUNZIONARIO"), L("NOTE"), L("REDDITO") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgConcess::ShowForm(mode, key, kind); }, All);
    // A null amount means that no column of the constraints is given as their amount. The package
    // differs from that of the concessions, so the two are not interchangeable.
    m_constraints = detail(m_dm->PIVincoli, m_dm->DSVincoli, "IDVINCOLO", "PkInventarioBis", "PIVincoli", nullptr,
        { L("FLCATEGORIA"), L("DESTIPOVINCOLO"), L("DENOMINAZIONE"), L("DTAINIZIO"), L("DESATTOCOSTITUZ"), L("DTAFINE"), L("DESATTOCESSAZ"), L("NOTE") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgVincoli::ShowForm(mode, key, kind); }, All);
    // Built like the constraints: the same package and no amount column, with its own key, entity
    // and dialog.
    m_utilities = detail(m_dm->PIUtenze, m_dm->DSUtenze, "IDUTENZA", "PkInventarioBis", "PIUtenze", nullptr,
        { L("DENOMINAZIONE"), L("DESINTESTAT"), L("CODCONTRATTO"), L("CODCLIENTE"), L("MATRICCONTATORE"), L("DTAINIZIO"), L("DTAFINE"), L("NOTE") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgUtenze::ShowForm(mode, key, kind); }, All);
    // land is never built
    m_progress = detail(m_dm->PIAvanzLav, m_dm->DSAvanzLav, "IDSTATOAVANZLAV", "PkInventarioBis", "PIStatiAvanzLav", "IMPAVANZLAV",
        { L("DTAAVANZLAV"), L("DESFATT"), L("NOTE"), L("IMPAVANZLAV") },
        [](const QString& mode, const QString& key, int kind) { return dialogs::TFormDlgStatiLav::ShowForm(mode, key, kind); },
        All & ~Bit(RealEstateKind::Land));
    // Set after the assignment above, which replaces the whole Detail; a flag set earlier would be
    // lost. The same goes for the other fields set by name below.
    m_progress.immobilised = true;
    m_concessions.mainLock = 1u << 2;
    // a road's characteristic is keyed by the road and the characteristic
    m_characteristics = detail(m_dm->PIReteCaratTec, m_dm->DSReteCaratTec, "IDCARATTTECN", "PkInventarioBis", "PIVieCarattTecn", nullptr,
        { L("DESCARATTTECN"), L("DESUNITAMISURA"), L("QTAMISURA") },
        [](const QString& mode, const QString& key, int) { return dialogs::TFormDlgCarTecVie::ShowForm(mode, key); }, Bit(RealEstateKind::Roads));
    // The row's own key, IDCARATTTECN, does not identify it alone, so the column of the road is
    // named as well.
    m_characteristics.ownerKey = "IDRETEVIARIA";

    // The order of these calls does not settle the order of the tabs, which the loop at the end
    // arranges. The names given here must match those in its list, or the tab is left behind the
    // named ones. The captions are passed untranslated, just marked for translation.
    detailTab(m_progress, "TSLavori", QT_TR_NOOP("Stati avanzamento lavori"));
    detailTab(m_concessions, "TSConcessioni", QT_TR_NOOP("Concessioni"));
    detailTab(m_characteristics, "TSCaratTec", QT_TR_NOOP("Caratteristiche Tecniche"));
    detailTab(m_utilities, "TSUtenze", QT_TR_NOOP("Utenze"));
    detailTab(m_constraints, "TSVincoli", QT_TR_NOOP("Vincoli"));
    {
        // The cast is not checked: the page that holds the grid must have a vertical box layout.
        // Position 0 puts the label before everything else on the page.
        auto* lay = static_cast<QVBoxLayout*>(m_progress.grid->parentWidget()->layout());
        lay->insertWidget(0, TrCaption(Named(new QLabel(m_progress.grid->parentWidget()), "LbImmob"),
                                 QT_TR_NOOP("Dati relativi all'immobilizzazione del bene"), tr));
    }
    // Titles are tied to columns by field name, so a column renamed in the list above must be
    // renamed here too. The texts are marked in the corvan::ColumnTitles context, not in that of
    // the form.
    m_concessions.grid->SetColumnTitles({ { "FLATTIVAPASS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "At./Pas.") },
        { "SCOPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scopo") }, { "TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo") },
        { "NUMCONTRATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Contratto") },
        { "DTACONTRATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Contratto") },
        { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Concessionario") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Dec.") }, { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Scad.") },
        { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Funz.") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
        { "REDDITO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Reddito") } });
    // Titles belong to one grid: DENOMINAZIONE is "Titolare" here, "Concessionario" among the
    // concessions and "Ente Erogatore" among the utilities.
    m_constraints.grid->SetColumnTitles({ { "FLCATEGORIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cat.") },
        { "DESTIPOVINCOLO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Vinc.") },
        { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolare") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Inizio") },
        { "DESATTOCOSTITUZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto Inizio") },
        { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fine") }, { "DESATTOCESSAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto Fine") },
        { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
    m_utilities.grid->SetColumnTitles({ { "DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ente Erogatore") },
        { "DESINTESTAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Intestatario") },
        { "CODCONTRATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Contratto") },
        { "CODCLIENTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Cliente") },
        { "MATRICCONTATORE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr. Contatore") },
        { "DTAINIZIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data inizio") }, { "DTAFINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data fine") },
        { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") } });
    m_progress.grid->SetColumnTitles({ { "DTAAVANZLAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
        { "DESFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Fattura") }, { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
        { "IMPAVANZLAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") } });
    m_characteristics.grid->SetColumnTitles({ { "DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione") },
        { "DESUNITAMISURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.tà Misura") },
        { "QTAMISURA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Valore") } });

    // the card's tabs in their order; those not named keep theirs after
    static const char* const order[] = { "TSProvenienza", "TSCessazione", "TSLavori", "TSCatUrb", "TSCatTerr", "TSLocalizzazione",
        "TSConsegnatario", "TSConcessioni", "TSCollPatrimonio", "TSCaratTec", "TSAccessori", "TSUtenze", "TSVincoli", "TSImporti",
        "TSAmmortamento", "TSManutOrd", "TSManutStr", "TSVariazioni", "TSContributi", "TSAssicurazioni" };
    // The next free position, counted up just when a page is found, so a missing one leaves no
    // gap. Without "TSLavori", the first two pages take 0 and 1 and "TSCatUrb" takes 2.
    int at = 0;
    // The index of a page is asked for again at each step, because every move may shift the tabs
    // after it. Moving a tab in the bar takes its page along. Each named page goes in front of
    // those not yet placed, so pages without a name in the list end up last, in their former
    // order.
    for (const char* name : order)
        if (QWidget* page = PCDettagliBI->findChild<QWidget*>(L(name)); page && PCDettagliBI->indexOf(page) >= 0)
            PCDettagliBI->tabBar()->moveTab(PCDettagliBI->indexOf(page), at++);
}

} // namespace corvan::inventory
