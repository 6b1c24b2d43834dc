// The look-ups a demo body starts with: a category with two classes, the coefficients, titles, conservation
// states, origins, disposal reasons and report kinds, the cadastral categories and land qualities; and
// three movable assets in the inventory, each with its custodian, so that a new clerk finds the
// register's tree filled; the first purchase invoice paid a revaluation and the upkeep of the first of
// them, which the invoice form shows.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/Call.h"
#include "database/engine/DemoCalls.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QDate>

namespace corvan::db::inventory {

namespace {
// Fills a demo body with data in two layers. The callback that DeclareDemo hands to the module
// first inserts the look-up rows under fixed keys, then runs the cadastral lists, the movable
// assets and the invoice works in that order. The assets are inserted directly and name those
// fixed keys, while the cadastral lists and the invoice works go through the registered functions
// by way of DemoCalls. The invoice works need an asset to hang on, so they come last. The three
// helpers look for existing rows before they write and return early when they find them.
QString S(const char* s) { return QString::fromUtf8(s); }
// Joins the Italian and the German text into one column value with U+2021 between them: "Buono"
// and "Gut" give "Buono‡Gut". The order is fixed, Italian first.
QString Both(const char* it, const char* de) { return S(it) + QChar(0x2021) + S(de); }
} // namespace

namespace {

// Inserts the assets straight into the table, so the totals, the state and the depreciation start
// that belong together have to be set consistently here. The class, title, origin, conservation
// state and coefficient keys it writes must already have been inserted by DeclareDemo.
void DemoAssets(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    // A single asset of whatever origin is enough to stop, so a repeated run adds nothing and the
    // numbers 1 to 3 do not mix with a register already in use.
    if (sql.exists(S("SELECT 1 FROM PIBENIMOBILI")))
        return;
    // the custodian: the body's first person of the register, marked as one
    const QVariant custodian = sql.tableExists(S("CFANAGRCREDDEB"))
        ? sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLTIPOSOGG = 'F'"))
        : QVariant();
    // MIN over no rows yields null, so a register without a person ends up like a missing table:
    // no one is marked, and the assets below are still written, only without a holder.
    if (!custodian.isNull()) {
        // who hands the assets over: the same person, an official of the inventory too
        sql.exec(S("UPDATE CFANAGRCREDDEB SET FLCONSEGNAT = 'S', FLFUNZIONARIO = 'S' WHERE IDCREDDEB = ?"), { custodian });
        // An official is added only to an empty table; officials already there are left as they
        // are.
        if (!sql.exists(S("SELECT 1 FROM PIFUNZIONARI")))
            d.insert(S("PIFUNZIONARI"), { { S("IDFUNZIONARIO"), d.nextId(S("PIFUNZIONARI")) }, { S("IDCREDDEB"), custodian } });
    }
    // Optional: a null centre, from a missing or an empty table, only means that the holder rows
    // carry no CODCDC.
    const QVariant centre = sql.tableExists(S("CFCENTRIDICOSTORICAVO")) ? sql.scalar(S("SELECT MIN(CODCDC) FROM CFCENTRIDICOSTORICAVO")) : QVariant();
    const QVariant type = sql.scalar(S("SELECT MIN(IDTIPOBENE) FROM PITIPIBENE WHERE GRUPPOTIPOBENE = 'BM'"));
    // One clock year gives both the purchase date and ANNOINIZIOAMM, so the two agree. The same 15
    // January also opens the custody period, which leaves no gap between purchase and custody.
    const int year = QDate::currentDate().year();
    const QString bought = QDate(year, 1, 15).toString(Qt::ISODate);
    const struct {
        int number;
        const char* code;
        // One of the two class keys DeclareDemo inserts, 1 or 2.
        int classKey;
        const char *it, *de;
        int quantity;
        qint64 unit;
        // A key of PIAMMCOEFF, not a percentage: 3 leads to the row with 15 and 4 to the row with
        // 20.
        int coefficient;
    } assets[] = {
        { 1, "SCR-01", 1, "Scrivania per ufficio", "Büroschreibtisch", 2, 35000, 3 },
        { 2, "ARM-01", 1, "Armadio per archivio", "Archivschrank", 1, 48000, 3 },
        { 3, "PC-01", 2, "Personal computer", "Personal Computer", 3, 90000, 4 },
    };
    for (const auto& a : assets) {
        const qint64 key = d.nextId(S("PIBENIMOBILI"));
        // The product is made in 64 bits because the unit amount is qint64. The desk gives 35000 *
        // 2 = 70000 and the computers 90000 * 3 = 270000. The figure goes into both IMPTOTALE and
        // IMPTOTATTUALE, which match while IMPAMMORT is 0.
        const qint64 total = a.unit * a.quantity;
        d.insert(S("PIBENIMOBILI"), { { S("IDBENEMOBILE"), key }, { S("PROGRINVENT"), a.number }, { S("CODSTATO"), S("I") },
                                        { S("MATRICOLA"), S(a.code) }, { S("IDTIPOBENE"), type }, { S("IDBMCLASSE"), a.classKey },
                                        { S("IDTITOLOPROPR"), 1 }, { S("IDPROVENIENZA"), 1 }, { S("DTAPROVEN"), bought }, { S("IDCONSERVAZ"), 1 },
                                        { S("QUANTITA"), a.quantity }, { S("IMPUNITA"), a.unit }, { S("IMPTOTALE"), total },
                                        { S("IMPTOTATTUALE"), total }, { S("IMPAMMORT"), qint64(0) }, { S("ANNOINIZIOAMM"), year },
                                        { S("PERCPRIMOANNO"), 100 }, { S("IDAMMCOEFF"), a.coefficient },
                                        { S("DESBENEMOBILE"), Both(a.it, a.de) } });
        // The asset row is already written at this point; only its holder is skipped.
        if (custodian.isNull())
            continue;
        // One holder takes the whole asset: 100 percent and the full quantity, so the computers'
        // row carries 3. If the quantities in the list change, this row follows by itself.
        QVariantHash holder { { S("IDCONSEGN"), d.nextId(S("PICONSEGNATARI")) }, { S("IDBENEMOBILE"), key }, { S("FLSUBCONSEGN"), S("N") },
            { S("IDCREDDEB"), custodian }, { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), a.quantity }, { S("DTAINIZIO"), bought } };
        // The column is left out of the insert altogether when there is no centre, rather than
        // sent as null.
        if (!centre.isNull())
            holder.insert(S("CODCDC"), centre);
        d.insert(S("PICONSEGNATARI"), holder);
    }
}

// The categories of the urban cadastre and the qualities of the land cadastre an office's buildings
// and parcels are filed under, written by the tables' own functions as their forms write them: without
// them no cadastral record of either register can be saved.
void DemoCadastre(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    // Rows in either table stop both lists, so a body with categories but no qualities gets
    // neither from here.
    if (sql.exists(S("SELECT 1 FROM PICATCATEGORIE")) || sql.exists(S("SELECT 1 FROM PICATQUALTERRENI")))
        return;
    const char* const package = "PkInventTabBase";
    // Both functions are looked up before the first call, so that one of them missing cannot leave
    // the categories written without the qualities.
    if (!FindFunction(S(package), S("fnPICatCategorieIns")) || !FindFunction(S(package), S("fnPICatQualTerreniIns")))
        return;
    DemoCalls demo(d);
    // Adds the two closing arguments the functions share, the code from DemoCalls and a "?" in the
    // output's place, so callers pass only the leading ones. The list is taken by value because it
    // is extended here.
    const auto call = [&](const char* function, QStringList args) {
        args << demo.code() << S("?");
        demo.call(package, function, args);
    };
    // The number is text and travels apart from the group: the third row sends "A" and "10" as two
    // arguments, followed by the joined description.
    const struct {
        const char *group, *number, *it, *de;
    } categories[] = {
        { "A", "2", "Abitazioni di tipo civile", "Wohnungen bürgerlicher Art" },
        { "A", "3", "Abitazioni di tipo economico", "Wohnungen einfacher Art" },
        { "A", "10", "Uffici e studi privati", "Büros und private Kanzleien" },
        { "B", "4", "Uffici pubblici", "Öffentliche Ämter" },
        { "B", "5", "Scuole e laboratori scientifici", "Schulen und wissenschaftliche Labors" },
        { "C", "1", "Negozi e botteghe", "Geschäfte und Läden" },
        { "C", "2", "Magazzini e locali di deposito", "Lager und Abstellräume" },
        { "C", "6", "Stalle, scuderie, rimesse e autorimesse", "Ställe, Remisen und Garagen" },
    };
    for (const auto& c : categories)
        call("fnPICatCategorieIns", { S(c.group), S(c.number), Both(c.it, c.de) });
    const struct {
        const char *it, *de;
    } qualities[] = {
        { "Seminativo", "Ackerland" },
        { "Seminativo irriguo", "Bewässertes Ackerland" },
        { "Prato", "Wiese" },
        { "Pascolo", "Weide" },
        { "Bosco ceduo", "Niederwald" },
        { "Bosco d'alto fusto", "Hochwald" },
        { "Vigneto", "Weinberg" },
        { "Uliveto", "Olivenhain" },
        { "Frutteto", "Obstgarten" },
    };
    // A quality has no group or number, so the description is the only argument before the closing
    // two.
    for (const auto& q : qualities)
        call("fnPICatQualTerreniIns", { Both(q.it, q.de) });
}

// Written through the register's own functions, as its dialogs write them, under a session of the
// administrator.
void DemoInvoiceWorks(DemoContext& d)
{
    SqlRunner& sql = d.sql();
    // These checks come before the first insert below, so an early return leaves no revaluation or
    // repair type behind on its own.
    for (const char* table : { "CIFATTURE", "CFUTENTI", "CFSESSIONI", "PITIPIVARIAZ", "PITIPIMANUT" })
        if (!sql.tableExists(S(table)))
            return;
    if (!FindFunction(S("PkInventarioBis"), S("fnPIVariazBeniIns")) || !FindFunction(S("PkInventario"), S("fnPIManutStrIns")))
        return;
    // the first one the invoice form lists in the working year
    const auto invoice = sql.firstRow(S("SELECT IDFATT, DTAFAT, IDCREDDEB FROM CIFATTURE WHERE FLACQVEN = 'A' AND DTAANN IS NULL "
                                        "AND DTAFAT IS NOT NULL AND IDCREDDEB IS NOT NULL "
                                        "ORDER BY CASE WHEN SUBSTR(COALESCE(DTAREG, ''), 1, 4) = ? THEN 0 ELSE 1 END, DTAREG, IDFATT LIMIT 1"),
                                      { QString::number(QDate::currentDate().year()) });
    // The lowest key, null when there are no assets; this is why DemoAssets has to run first.
    const QVariant asset = sql.scalar(S("SELECT MIN(IDBENEMOBILE) FROM PIBENIMOBILI"));
    // Only the presence of a user row matters here; its values are not read.
    const auto admin = sql.firstRow(S("SELECT IDRUTENTE, DESUTENTE FROM CFUTENTI ORDER BY IDRUTENTE LIMIT 1"));
    // The test for a missing invoice stands first, so invoice->at(0) is reached only when there is
    // a row. A variation that already names this invoice marks the works as done, and the upkeep
    // is then not repeated either.
    if (!invoice || asset.isNull() || !admin || sql.exists(S("SELECT 1 FROM PIVARIAZBENI WHERE IDFATT = ?"), { invoice->at(0) }))
        return;
    // The keys are kept because the calls below pass them on as text; the type rows must be
    // inserted before those calls.
    const qint64 revaluation = d.nextId(S("PITIPIVARIAZ")), repair = d.nextId(S("PITIPIMANUT"));
    d.insert(S("PITIPIVARIAZ"), { { S("IDTIPOVARIAZ"), revaluation }, { S("DESTIPOVARIAZ"), Both("Rivalutazione", "Aufwertung") } });
    d.insert(S("PITIPIMANUT"), { { S("IDTIPOMANUT"), repair }, { S("DESTIPOMANUT"), Both("Riparazione", "Reparatur") } });
    DemoCalls demo(d);
    const QString code = demo.code();
    // Unlike the helper in DemoCadastre, this one adds nothing: each caller ends its own list with
    // the code and "?", and the result is returned because one call's output is needed later.
    const auto call = [&](const char* package, const char* function, const QStringList& args) { return demo.call(package, function, args); };
    // The positions follow the SELECT above: 0 is IDFATT, 1 is DTAFAT, 2 is IDCREDDEB. Changing
    // the column order there means changing them here and in the date below.
    const QString id = invoice->at(0).toString(), party = invoice->at(2).toString(), key = asset.toString();
    // The functions get dates as their dialogs send them: 2024-03-05 becomes 05/03/2024. The last
    // four characters are then the year, which the revaluation call takes with date.right(4).
    const QString date = QDate::fromString(invoice->at(1).toString(), Qt::ISODate).toString(S("dd/MM/yyyy"));
    // the asset keys in their order: building, land, public work, road, movable asset
    const QStringList owner { QString(), QString(), QString(), QString(), key };
    // An empty argument comes before the five owner slots here, which the two upkeep calls that
    // take an owner do not have. The four blank slots must stay, since the owner is told by its
    // position.
    call("PkInventarioBis", "fnPIVariazBeniIns",
         QStringList { QString() } + owner +
             QStringList { QString::number(revaluation), id, date, S("120,00"), S("120,00"), date.right(4), QString(), S("F"), code, S("?") });
    // Five owner slots, four values, the code and "?" make eleven arguments, so the output stands
    // at index 10. An argument added or removed here moves that index.
    const CallResult upkeep = call("PkInventario", "fnPIManutOrdIns", owner + QStringList { QString::number(repair), S("M"), S("12"), QString(), code, S("?") });
    // The first argument is the output of the call before, which ties this detail to the upkeep
    // just made; the two calls cannot change places.
    call("PkInventario", "fnPIDettManutOrdIns",
         { upkeep.values.value(10), QString(), QString(), party, id, date, QString(), S("80,00"), QString(), code, S("?") });
    // Stands apart from the two calls before: it names the owner itself and needs none of their
    // output, but shares their repair type, party and invoice.
    call("PkInventario", "fnPIManutStrIns",
         owner + QStringList { QString::number(repair), QString(), QString(), party, id, date, QString(), S("350,00"), S("0"), QString(),
                               Both("Sostituzione del piano", "Austausch der Platte"), code, S("?") });
}

} // namespace

// Only stores the callback; the rows are written when the module's demo is run. The lambda
// captures nothing, so it does not depend on this call's scope.
void DeclareDemo(Module& m)
{
    m.demo([](DemoContext& d) {
        // The keys of the look-ups are literals rather than taken from nextId, because later rows
        // and DemoAssets refer to them by number. The category goes in before its classes, which
        // carry its key.
        d.insert(S("PIBMCATEGORIE"), { { S("IDBMCATEGORIA"), 1 }, { S("DESBMCATEGORIA"), Both("Mobili e arredi", "Möbel") } });
        d.insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 1 }, { S("IDBMCATEGORIA"), 1 }, { S("CODBMCLASSE"), S("ARR") },
                                      { S("DESBMCLASSE"), Both("Arredi per ufficio", "Büromöbel") } });
        d.insert(S("PIBMCLASSI"), { { S("IDBMCLASSE"), 2 }, { S("IDBMCATEGORIA"), 1 }, { S("CODBMCLASSE"), S("INF") },
                                      { S("DESBMCLASSE"), Both("Macchine d'ufficio", "Büromaschinen") } });
        // the depreciation coefficients of the law for the body's assets, and each type's own
        const struct {
            // Named again by number further on: the update below uses 1 to 3, the assets 3 and 4.
            int key;
            qint64 percent;
            const char *it, *de;
        } coefficients[] = {
            { 1, 3, "Edifici, anche demaniali", "Gebäude, auch öffentliche" },
            { 2, 2, "Strade, ponti e altri beni demaniali", "Straßen, Brücken und andere öffentliche Güter" },
            { 3, 15, "Macchinari, apparecchi, attrezzature, impianti e altri beni mobili", "Maschinen, Geräte, Ausstattungen, Anlagen und andere bewegliche Güter" },
            { 4, 20, "Attrezzature e sistemi informatici, compresi i programmi applicativi", "EDV-Ausstattungen und -Systeme, einschließlich Anwendungsprogramme" },
            { 5, 20, "Automezzi, mezzi di movimento, motoveicoli e simili", "Kraftfahrzeuge, Transportmittel, Motorräder und Ähnliches" },
            { 6, 20, "Altri beni", "Andere Güter" },
        };
        for (const auto& k : coefficients)
            d.insert(S("PIAMMCOEFF"), { { S("IDAMMCOEFF"), k.key }, { S("PERCAMMCOEFF"), k.percent }, { S("DESAMMCOEFF"), Both(k.it, k.de) } });
        // Types are matched by their exact description, so one stored under another text keeps its
        // coefficient and no error shows it. Public works and roads share coefficient 2.
        for (const auto& [type, coefficient] : { std::pair { "Beni mobili", 3 }, std::pair { "Fabbricati", 1 }, std::pair { "Rete viaria", 2 },
                 std::pair { "Opere pubbliche", 2 } })
            d.sql().exec(S("UPDATE PITIPIBENE SET IDAMMCOEFF = ? WHERE DESTIPOBENE = ?"), { coefficient, S(type) });
        d.insert(S("PITITOLIPROPR"), { { S("IDTITOLOPROPR"), 1 }, { S("DESTITOLOPROPR"), Both("Proprietà", "Eigentum") } });
        d.insert(S("PICONSERVAZ"), { { S("IDCONSERVAZ"), 1 }, { S("DESCONSERVAZ"), Both("Buono", "Gut") } });
        d.insert(S("PIPROVENIENZE"), { { S("IDPROVENIENZA"), 1 }, { S("FLACQUCOSTR"), S("A") }, { S("DESPROVENIENZA"), Both("Acquisto", "Kauf") } });
        d.insert(S("PIMOTIVICESSAZ"), { { S("IDMOTIVOCESSAZ"), 1 }, { S("DESMOTIVOCESSAZ"), Both("Vendita", "Verkauf") } });
        d.insert(S("PIMOTIVICESSAZ"), { { S("IDMOTIVOCESSAZ"), 2 }, { S("DESMOTIVOCESSAZ"), Both("Fuori uso", "Unbrauchbar") } });
        d.insert(S("PITIPIVERBALE"), { { S("IDTIPOVERBALE"), 1 }, { S("DESTIPOVERBALE"), Both("Consegna", "Übergabe") } });
        // the kinds a first property deed is filed under
        d.insert(S("PITIPIATTOPR"), { { S("IDTIPOATTOPR"), 1 }, { S("DESTIPOATTOPR"), Both("Compravendita", "Kaufvertrag") } });
        d.insert(S("PITIPIATTOPR"), { { S("IDTIPOATTOPR"), 2 }, { S("DESTIPOATTOPR"), Both("Donazione", "Schenkung") } });
        d.insert(S("PITIPITRANS"), { { S("IDTIPOTRANS"), 1 }, { S("DESTIPOTRANS"), Both("Acquisto", "Erwerb") } });
        d.insert(S("PITIPITRANS"), { { S("IDTIPOTRANS"), 2 }, { S("DESTIPOTRANS"), Both("Cessione", "Abtretung") } });
        // the town hall, one of its rooms and the place an asset stands at
        d.insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 1 }, { S("DESTOPONIMO"), Both("Via", "Straße") } });
        // the street keeps its toponym's name for its order, as its writes do
        d.insert(S("PISTRADE"), { { S("IDSTRADA"), 1 }, { S("IDTOPONIMO"), 1 }, { S("DESSTRADA"), Both("Roma", "Rom") },
                                    { S("ORDTOPONIMO"), S("Via") } });
        d.insert(S("PIEDIFICI"), { { S("IDEDIFICIO"), 1 }, { S("DESEDIFICIO"), Both("Palazzo comunale", "Gemeindehaus") } });
        // The room's row carries its building's key, and the location below names street, building
        // and room together, so these rows go from the whole to the part.
        d.insert(S("PILOCALI"), { { S("IDEDIFICIO"), 1 }, { S("NUMLOCALE"), 1 }, { S("DESLOCALE"), Both("Ufficio ragioneria", "Buchhaltung") } });
        d.insert(S("PILOCALIZZAZ"), { { S("IDLOCALIZZAZ"), 1 }, { S("IDSTRADA"), 1 }, { S("NUMCIVICO"), S("1") }, { S("IDEDIFICIO"), 1 },
                                        { S("NUMLOCALE"), 1 } });
        DemoCadastre(d);
        // Must stay ahead of DemoInvoiceWorks, which returns without writing when it finds no
        // asset.
        DemoAssets(d);
        DemoInvoiceWorks(d);
    });
}

} // namespace corvan::db::inventory
