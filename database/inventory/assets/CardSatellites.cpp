// The rows the asset card dialogs edit: custodians and their delivery reports, contributions,
// insurance policies, origins, the base table of locations and the periods an asset stands at one.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"

#include <algorithm>
#include <functional>

namespace corvan::db::inventory {

namespace {

// Declares the tables behind the asset card's side rows and the checks that run when one is
// inserted, updated or deleted, which refuse the write or fill in a default. A row names its asset
// by filling one owner column out of up to five; kOwnerTables ties those columns to the asset
// tables, and OneOwner and CheckOwner are built on it. The checks of period, party and official
// are shared by several entities. DeclareCardSatellites dereferences the table it finds for
// PILOCALIZZAZ, so that table must be declared before the call. Later steps of a check use what
// earlier ones tested, so a refusal has to end it.
QString S(const char* s) { return QString::fromUtf8(s); }

// The owner columns in the order the dialogs send them, with the asset table of each.
const std::pair<const char*, const char*> kOwnerTables[] = { { "IDFABBRICATO", "PIFABBRICATI" }, { "IDTERRENO", "PITERRENI" },
    { "IDOPERAPUBBL", "PIOPEREPUBBL" }, { "IDRETEVIARIA", "PIRETEVIARIA" }, { "IDBENEMOBILE", "PIBENIMOBILI" } };

// With no argument this gives all five owner columns. With a list it gives those named in it, in
// the order of kOwnerTables and not in the order of the list. Reordering kOwnerTables therefore
// reorders the owner part of each insert list below.
QStringList Owners(std::initializer_list<const char*> only = {})
{
    QStringList out;
    for (const auto& [column, table] : kOwnerTables)
        if (only.size() == 0 || std::find_if(only.begin(), only.end(), [&](const char* o) { return qstrcmp(o, column) == 0; }) != only.end())
            out << S(column);
    return out;
}

// The one owner column that holds a value; refused when none or more than one does.
QString OneOwner(const QStringList& owners, const std::function<QVariant(const QString&)>& value, const std::function<void(const QString&)>& refuse)
{
    // Holds the first filled column found, so a second one is noticed when this is no longer
    // empty. With IDTERRENO = 4 and IDBENEMOBILE = 9, the second pass over a filled column
    // refuses.
    QString given;
    for (const QString& column : owners) {
        // The test is for null, not for zero: a column holding 0 counts as given and can make a
        // second owner.
        if (value(column).isNull())
            continue;
        if (!given.isEmpty())
            refuse(S("Indicare un solo bene a cui appartiene il dato."));
        given = column;
    }
    if (given.isEmpty())
        refuse(S("Indicare il bene a cui appartiene il dato."));
    return given;
}

// Exactly one owner is given, and its asset exists where its table is declared here.
void CheckOwner(EntityWrite& w, const QStringList& owners)
{
    // The lambdas let OneOwner read from an entity write here and from a function call in
    // CalledOwner, with the same rule and the same messages.
    const QString given = OneOwner(owners, [&](const QString& c) { return w.value(c); }, [&](const QString& t) { w.refuse(t); });
    // The loop finds the asset table of the given column. When that table is not declared the
    // existence test is skipped, since a query on it could not run. Table and column names put in
    // the SQL come from kOwnerTables or the caller's fixed list; the key itself is bound.
    for (const auto& [column, table] : kOwnerTables)
        if (given == S(column) && FindTable(S(table)) &&
            !w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), given), { w.value(given) }))
            w.refuse(S("Il bene %1 non esiste più: aggiornare i dati").arg(w.text(given)));
}

// Refuses a period that ends before it starts. An open period, with either date missing, passes,
// and so does one that starts and ends on the same day.
void CheckPeriod(EntityWrite& w, const char* start, const char* end)
{
    // The dates are compared as text, which gives the order of the calendar as long as they read
    // year first, as in 2024-03-01 before 2024-11-30.
    const QString from = w.text(S(start)), to = w.text(S(end));
    if (!from.isEmpty() && !to.isEmpty() && to < from)
        w.refuse(S("La data di fine precede la data di inizio."));
}

// A missing party passes: entities that need one test for it themselves. The text in what opens
// the message, so it must be an Italian subject with its article, such as "Il fornitore".
void CheckParty(EntityWrite& w, const char* what)
{
    const QVariant party = w.value(S("IDCREDDEB"));
    if (!party.isNull() && !w.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { party }))
        w.refuse(S("%1 %2 non esiste.").arg(S(what), party.toString()));
}

} // namespace

// The official is optional, so null and empty text both pass. A delete is let through as well, so
// a row whose official has since gone can still be removed.
void CheckOfficial(EntityWrite& w)
{
    const QVariant official = w.value(S("IDFUNZIONARIO"));
    if (w.op() != EntityOp::Delete && !official.isNull() && !w.text(S("IDFUNZIONARIO")).isEmpty() &&
        !w.sql().exists(S("SELECT 1 FROM PIFUNZIONARI WHERE IDFUNZIONARIO = ?"), { official }))
        w.refuse(S("Il funzionario %1 non esiste tra i funzionari dell'inventario.").arg(official.toString()));
}

QStringList AssetOwnerColumns() { return Owners(); }

// Gives an empty string for a column that is not an owner column, so a caller must test for that
// before using the result as a table name.
QString AssetOwnerTable(const QString& column)
{
    for (const auto& [c, table] : kOwnerTables)
        if (column == S(c))
            return S(table);
    return QString();
}

void CheckAssetOwner(EntityWrite& w) { CheckOwner(w, Owners()); }

// The counterpart of CheckOwner for plain functions: it returns the filled owner column with its
// value, but does not look whether the asset exists.
std::pair<QString, QVariant> CalledOwner(CallContext& c)
{
    const QString column = OneOwner(Owners(), [&](const QString& o) { return c.value(o); }, [&](const QString& t) { c.refuse(t); });
    return { column, c.value(column) };
}

void DeclareCardSatellites(Module& m)
{
    // the periods an asset stands at a location (the locations are the inventory tables')
    Columns(m.table(S("PIBENIMOBLOCALIZZ")), S("*IDBENEMOBLOCAL:i IDBENEMOBILE:i IDLOCALIZZAZ:i QUANTITA:i DTAINIZIO:d DTAFINE:d"))
        .references(S("IDBENEMOBILE"), S("PIBENIMOBILI"))
        .references(S("IDLOCALIZZAZ"), S("PILOCALIZZAZ"))
        .lockStamp(S("CODSES"))
        .index({ S("IDBENEMOBILE") })
        .index({ S("IDLOCALIZZAZ") });
    // insurance: only movable assets, buildings and public works are insured
    Columns(m.table(S("PIASSICURAZ")), S("*IDASSICURAZ:i IDFABBRICATO:i IDOPERAPUBBL:i IDBENEMOBILE:i IDCREDDEB:i DESINTESTAT:t255 "
                                         "NUMPOLIZZA:t30 IMPVALASSICUR:a DTAINIZIO:d DTAFINE:d NOTE:m500"))
        .lockStamp(S("CODSES"))
        .index({ S("IDBENEMOBILE") });

    // The entities below share this package name, except PIVariazBeni, which is declared under
    // PkInventarioBis.
    const QString pk = S("PkInventario");
    m.entity(pk, S("PIConsegnatari"), S("PICONSEGNATARI"))
        .generatedKey()
        .ins(Owners() + QStringList { S("FLSUBCONSEGN"), S("CODCDC"), S("IDCREDDEB"), S("PERCAPPARTEN"), S("QUANTITA"), S("DTAINIZIO"),
                            S("DTAFINE"), S("IDFUNZIONARIO"), S("NOTE") })
        .check([](EntityWrite& w) {
            // A delete ends here, before the field rules. The links are removed by direct SQL and
            // not through the PIConsegnVerb entity, whose check refuses changes once the custodian
            // is closed.
            if (w.op() == EntityOp::Delete) {
                // the links to delivery reports go with the row
                w.sql().exec(S("DELETE FROM PICONSEGNVERB WHERE IDCONSEGN = ?"), { w.value(S("IDCONSEGN")) });
                return;
            }
            CheckOwner(w, Owners());
            // A custodian can be a person or just a cost centre, so IDCREDDEB may be null when
            // CODCDC is filled; a cost centre of blanks counts as missing.
            if (w.value(S("DTAINIZIO")).isNull() || (w.value(S("IDCREDDEB")).isNull() && w.text(S("CODCDC")).trimmed().isEmpty()))
                w.refuse(S("Dati obbligatori non specificati o errati: specificare data inizio e almeno uno tra Consegnatario e Centro di Costo"));
            CheckPeriod(w, "DTAINIZIO", "DTAFINE");
            CheckParty(w, "Il consegnatario");
            CheckOfficial(w);
            // The custodian prints select on 'N' for custodians and 'S' for sub-custodians. A row
            // with an empty flag would match neither, so it is stored as a custodian.
            if (w.text(S("FLSUBCONSEGN")).isEmpty())
                w.set(S("FLSUBCONSEGN"), S("N"));
            // A missing share reads as 0 and passes. Each row is tested alone: the shares of
            // several custodians of one asset are not added up here. The yearly account multiplies
            // the value of real estate by this share.
            const double share = w.value(S("PERCAPPARTEN")).toDouble();
            if (share < 0 || share > 100)
                w.refuse(S("La percentuale di appartenenza deve essere compresa tra 0 e 100."));
            if (w.value(S("QUANTITA")).toLongLong() < 0)
                w.refuse(S("La quantità non può essere negativa."));
        });
    // a report is linked to or unlinked from a custodian row while that row is open
    m.entity(pk, S("PIConsegnVerb"), S("PICONSEGNVERB")).check([](EntityWrite& w) {
        // This runs for deletes too, so unlinking a report also needs the custodian row to exist
        // and be open.
        const auto row = w.sql().firstRow(S("SELECT DTAFINE FROM PICONSEGNATARI WHERE IDCONSEGN = ?"), { w.value(S("IDCONSEGN")) });
        if (!row)
            w.refuse(S("Il consegnatario %1 non esiste più: aggiornare i dati").arg(w.text(S("IDCONSEGN"))));
        // The row is read without a further test, which relies on the refusal above not returning.
        // A null end date reads as empty text and means the custodian is still open.
        if (!row->at(0).toString().isEmpty())
            w.refuse(S("Il consegnatario è chiuso: i suoi verbali non si possono cambiare."));
        // The report is looked up for an insert and not for a delete, so a link to a report that
        // is gone can still be removed.
        if (w.op() == EntityOp::Insert &&
            !w.sql().exists(S("SELECT 1 FROM PIVERBALI WHERE IDVERBALE = ?"), { w.value(S("IDVERBALE")) }))
            w.refuse(S("Il verbale %1 non esiste.").arg(w.text(S("IDVERBALE"))));
    });
    m.entity(pk, S("PIContributi"), S("PICONTRIBUTI"))
        .generatedKey()
        .ins(Owners() + QStringList { S("DTACONTR"), S("ANNOINIAMMORT"), S("DESCRCONTR"), S("IMPORTO") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            CheckOwner(w, Owners());
            // An amount that is null or not a number converts to 0 and is refused with the zero
            // ones. A negative amount passes.
            if (w.value(S("DTACONTR")).isNull() || w.value(S("IMPORTO")).toLongLong() == 0)
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare la data e l'importo."));
        });
    // PIASSICURAZ has no columns for land and road network, so the owner list is cut to three here
    // and must be cut in the same way in the check below.
    m.entity(pk, S("PIAssicuraz"), S("PIASSICURAZ"))
        .generatedKey()
        .ins(Owners({ "IDFABBRICATO", "IDOPERAPUBBL", "IDBENEMOBILE" }) +
             QStringList { S("IDCREDDEB"), S("DESINTESTAT"), S("NUMPOLIZZA"), S("IMPVALASSICUR"), S("DTAINIZIO"), S("DTAFINE"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            CheckOwner(w, Owners({ "IDFABBRICATO", "IDOPERAPUBBL", "IDBENEMOBILE" }));
            // CheckParty accepts a null party, so the insurer, which is mandatory here, needs its
            // own test first.
            if (w.value(S("IDCREDDEB")).isNull())
                w.refuse(S("Specificare l'ente assicuratore."));
            CheckParty(w, "L'ente assicuratore");
            CheckPeriod(w, "DTAINIZIO", "DTAFINE");
        });
    // the origins' insert is the one of the asset functions; this gives the rest
    m.entity(pk, S("PIBeniMobProven"), S("PIBENIMOBPROVEN"))
        .generatedKey()
        .ins({ S("IDBENEMOBILE"), S("IDCREDDEB"), S("IDFATT"), S("DESFATT"), S("IDATTO"), S("DESATTO"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            CheckOwner(w, { S("IDBENEMOBILE") });
            CheckParty(w, "Il fornitore");
            // An origin must say something: a supplier, a document by key, or a document in words.
            // The character U+2021 is taken out before the test, so a description made of nothing
            // but that character and blanks counts as empty.
            if (w.value(S("IDCREDDEB")).isNull() && w.value(S("IDFATT")).isNull() && w.value(S("IDATTO")).isNull() &&
                w.text(S("DESFATT")).remove(QChar(0x2021)).trimmed().isEmpty() && w.text(S("DESATTO")).remove(QChar(0x2021)).trimmed().isEmpty())
                w.refuse(S("Indicare almeno uno tra fornitore, fattura e atto."));
        });
    m.entity(pk, S("PIBeniMobLocalizz"), S("PIBENIMOBLOCALIZZ"))
        .generatedKey()
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            CheckOwner(w, { S("IDBENEMOBILE") });
            // The end date may be missing: a period without one is the asset's current place, and
            // the custodian print picks its locations by that.
            if (w.value(S("DTAINIZIO")).isNull() || w.value(S("IDLOCALIZZAZ")).isNull())
                w.refuse(S("Dati obbligatori non inseriti o errati."));
            if (!w.sql().exists(S("SELECT 1 FROM PILOCALIZZAZ WHERE IDLOCALIZZAZ = ?"), { w.value(S("IDLOCALIZZAZ")) }))
                w.refuse(S("La localizzazione %1 non esiste.").arg(w.text(S("IDLOCALIZZAZ"))));
            // A null quantity converts to 0 and is refused too, unlike a custodian row, where 0 is
            // accepted.
            if (w.value(S("QUANTITA")).toLongLong() < 1)
                w.refuse(S("La quantità deve essere almeno 1."));
            CheckPeriod(w, "DTAINIZIO", "DTAFINE");
        });

    // an extraordinary maintenance; its release is fnPIManutStrRls beside the other four
    m.entity(pk, S("PIManutStr"), S("PIMANUTSTR"))
        .generatedKey()
        .ins(Owners() + QStringList { S("IDTIPOMANUT"), S("IDATTO"), S("DESATTO"), S("IDCREDDEB"), S("IDFATT"), S("DTAINIZIOLAV"), S("DTAFINELAV"),
                            S("IMPCOSTO"), S("PERCRIVALUT"), S("IDFUNZIONARIO"), S("NOTE") })
        .check([](EntityWrite& w) {
            // The variations have amounts of their own, so the reference is cleared and the rows
            // are kept. A recurring maintenance does the opposite and deletes its details.
            if (w.op() == EntityOp::Delete) {
                // a variation made from it stays, without its origin
                w.sql().exec(S("UPDATE PIVARIAZBENI SET IDMANUTSTR = NULL WHERE IDMANUTSTR = ?"), { w.value(S("IDMANUTSTR")) });
                return;
            }
            CheckOwner(w, Owners());
            // The null test comes first, so the query runs with a real key. An unknown type gets
            // the same message as a missing one.
            if (w.value(S("IDTIPOMANUT")).isNull() ||
                !w.sql().exists(S("SELECT 1 FROM PITIPIMANUT WHERE IDTIPOMANUT = ?"), { w.value(S("IDTIPOMANUT")) }))
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare il tipo di manutenzione."));
            CheckPeriod(w, "DTAINIZIOLAV", "DTAFINELAV");
            CheckParty(w, "L'esecutore");
            CheckOfficial(w);
            // Null reads as 0 here and passes the range test; the step below then stores a real 0
            // in its place.
            const double rate = w.value(S("PERCRIVALUT")).toDouble();
            if (rate < 0 || rate > 100)
                w.refuse(S("La percentuale di rivalutazione deve essere compresa tra 0 e 100."));
            if (w.value(S("PERCRIVALUT")).isNull())
                w.set(S("PERCRIVALUT"), 0);
        });

    // a recurring maintenance, its period in days, months or years; its details go with it
    m.entity(pk, S("PIManutOrd"), S("PIMANUTORD"))
        .generatedKey()
        .ins(Owners() + QStringList { S("IDTIPOMANUT"), S("UNITAPERIOD"), S("MISURAPERIOD"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete) {
                // The details refer to the maintenance by IDMANUTORD, and their own check demands
                // that it exists. Left behind, they could no longer be updated.
                w.sql().exec(S("DELETE FROM PIDETTMANUTORD WHERE IDMANUTORD = ?"), { w.value(S("IDMANUTORD")) });
                return;
            }
            CheckOwner(w, Owners());
            // A missing measure is refused here with the mandatory fields; one that is given but
            // below 1 gets its own message further down.
            if (w.value(S("IDTIPOMANUT")).isNull() || w.value(S("MISURAPERIOD")).isNull() ||
                !w.sql().exists(S("SELECT 1 FROM PITIPIMANUT WHERE IDTIPOMANUT = ?"), { w.value(S("IDTIPOMANUT")) }))
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare il tipo di manutenzione e la misura del periodo."));
            // The unit is cleaned before it is tested and the cleaned form is what gets stored: "
            // m " becomes "M", and an empty unit becomes "G". A stored row thus holds one of three
            // letters.
            const QString unit = w.text(S("UNITAPERIOD")).trimmed().toUpper();
            if (!unit.isEmpty() && unit != QLatin1String("G") && unit != QLatin1String("M") && unit != QLatin1String("A"))
                w.refuse(S("L'unità del periodo deve essere G (giorni), M (mesi) o A (anni)."));
            w.set(S("UNITAPERIOD"), unit.isEmpty() ? S("G") : unit);
            if (w.value(S("MISURAPERIOD")).toLongLong() < 1)
                w.refuse(S("La misura del periodo deve essere almeno 1."));
        });
    // one intervention of a recurring maintenance, numbered within it
    m.entity(pk, S("PIDettManutOrd"), S("PIDETTMANUTORD"))
        .generatedKey()
        .ins({ S("IDMANUTORD"), S("IDATTO"), S("DESATTO"), S("IDCREDDEB"), S("IDFATT"), S("DTAINIZIOLAV"), S("DTAFINELAV"), S("IMPCOSTO"),
            S("IDFUNZIONARIO") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            // CheckOwner is not used here, because a detail has no owner column: it reaches its
            // asset through the maintenance.
            if (!w.sql().exists(S("SELECT 1 FROM PIMANUTORD WHERE IDMANUTORD = ?"), { w.value(S("IDMANUTORD")) }))
                w.refuse(S("La manutenzione %1 non esiste più: aggiornare i dati").arg(w.text(S("IDMANUTORD"))));
            // The performer is mandatory for an intervention, while an extraordinary maintenance
            // can be stored without one.
            if (w.value(S("IDCREDDEB")).isNull() || w.value(S("DTAINIZIOLAV")).isNull())
                w.refuse(S("Attenzione. Dati obbligatori non inseriti o errati"));
            CheckPeriod(w, "DTAINIZIOLAV", "DTAFINELAV");
            CheckParty(w, "L'esecutore");
            CheckOfficial(w);
        });
    // the lock and release of a disposal; its writes are the asset functions', which keep the state
    m.entity(pk, S("PIBeniMobCessaz"), S("PIBENIMOBCESSAZ")).generatedKey();

    // a value variation, by hand or from an extraordinary maintenance of the same asset
    m.entity(S("PkInventarioBis"), S("PIVariazBeni"), S("PIVARIAZBENI"))
        .generatedKey()
        .ins(QStringList { S("IDMANUTSTR") } + Owners() +
             QStringList { S("IDTIPOVARIAZ"), S("IDFATT"), S("DTAVARIAZ"), S("IMPVARVALORE"), S("IMPVARAMMORT"), S("ANNOINIAMMORT"), S("NOTE"),
                 S("FLTIPOVARIAZ") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            CheckOwner(w, Owners());
            // One of the two amounts is enough, so a variation can change the value, the
            // depreciation or both. Negative amounts pass, which allows a decrease.
            if (w.value(S("IDTIPOVARIAZ")).isNull() || w.value(S("DTAVARIAZ")).isNull() ||
                (w.value(S("IMPVARVALORE")).toLongLong() == 0 && w.value(S("IMPVARAMMORT")).toLongLong() == 0))
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare il tipo,la data e almeno uno degli importi."));
            if (!w.sql().exists(S("SELECT 1 FROM PITIPIVARIAZ WHERE IDTIPOVARIAZ = ?"), { w.value(S("IDTIPOVARIAZ")) }))
                w.refuse(S("Il tipo di variazione %1 non esiste.").arg(w.text(S("IDTIPOVARIAZ"))));
            // Blanks and case are ignored, and an empty cause is stored as F, so later readers
            // find F or A and never an empty flag.
            const QString cause = w.text(S("FLTIPOVARIAZ")).trimmed().toUpper();
            if (!cause.isEmpty() && cause != QLatin1String("F") && cause != QLatin1String("A"))
                w.refuse(S("La causa della variazione deve essere F (finanziaria) o A (altre cause)."));
            w.set(S("FLTIPOVARIAZ"), cause.isEmpty() ? S("F") : cause);
            if (!w.value(S("IDFATT")).isNull() && !w.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), { w.value(S("IDFATT")) }))
                w.refuse(S("La fattura %1 non esiste.").arg(w.text(S("IDFATT"))));
            // the maintenance belongs to the asset the variation changes
            if (const QVariant works = w.value(S("IDMANUTSTR")); !works.isNull()) {
                // CheckOwner has already made sure that one owner is given, but it does not return
                // the column, so it is worked out again. The name can go into the SQL text because
                // it comes from the fixed owner list.
                const QString owner = OneOwner(Owners(), [&](const QString& c) { return w.value(c); }, [&](const QString& t) { w.refuse(t); });
                // For example, a variation of building 7 made from maintenance 12 passes only if
                // row 12 of PIMANUTSTR has IDFABBRICATO = 7.
                if (!w.sql().exists(S("SELECT 1 FROM PIMANUTSTR WHERE IDMANUTSTR = ? AND %1 = ?").arg(owner), { works, w.value(owner) }))
                    w.refuse(S("La manutenzione straordinaria %1 non è di questo bene.").arg(works.toString()));
            }
        });

    const QString base = S("pkInventTabBase");
    // A location that more than one period uses is not changed under the others: the changed values
    // become a new location, whose key the caller takes from now on.
    {
        std::vector<Param> ps { In(S("IDLOCALIZZAZ"), ParamType::Integer) };
        // The function below keeps a reference to this table and uses it at each call, so the
        // table must stay in place after this block ends.
        const Table& table = *FindTable(S("PILOCALIZZAZ"));
        // The parameters follow LocationValues, and the body reads the same list, so a column
        // added there is both accepted and written. Keys and NUMLOCALE are integers, the rest is
        // text.
        for (const QString& column : LocationValues())
            ps.push_back(In(column, column.startsWith(QLatin1String("ID")) || column == QLatin1String("NUMLOCALE") ? ParamType::Integer
                                                                                                                  : ParamType::Text));
        ps.push_back(SessionParam());
        ps.push_back(Out(S("IDLOCALIZZAZNEW")));
        ReplaceFunction(base, S("fnPILocalizzazUpd"), ps, [&table](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant key = c.value(S("IDLOCALIZZAZ"));
            // The session must hold the lock on the location before anything is read from the call
            // or written.
            RequireHeldLock(sql, table.name(), { key }, c.sessionCode(), S("La localizzazione %1 non esiste più: aggiornare i dati"));
            QVariantHash v;
            for (const QString& column : LocationValues())
                v.insert(column, c.value(column));
            // The new values go through the general location check as an update, even when they
            // end up as a new row.
            EntityWrite w(c, table, EntityOp::Update, v);
            inventory::CheckLocation(w);
            v.insert(S("CODSES"), c.sessionCode());
            // One period is taken as the caller's own, so a count of 0 or 1 allows a change in
            // place. With three periods on location 20, the others would move along with the
            // change.
            const bool shared = sql.scalar(S("SELECT COUNT(*) FROM PIBENIMOBLOCALIZZ WHERE IDLOCALIZZAZ = ?"), { key }).toLongLong() > 1;
            if (shared) {
                // The old row is left as it was. If the new key is 58, IDLOCALIZZAZNEW returns
                // "58", and the caller still has to point its own period there; this function does
                // not touch PIBENIMOBLOCALIZZ.
                const qint64 fresh = c.nextId(table.name());
                v.insert(S("IDLOCALIZZAZ"), fresh);
                InsertRow(sql, table, v);
                c.setOutput(S("IDLOCALIZZAZNEW"), QString::number(fresh));
            } else {
                // The key stays the same here and IDLOCALIZZAZNEW is not set, which tells the
                // caller to keep its key.
                v.insert(S("IDLOCALIZZAZ"), key);
                UpdateRow(sql, table, { S("IDLOCALIZZAZ") }, v);
            }
            // The lock was taken on the old key, so that is the one released, also when a new
            // location was made.
            ReleaseLock(sql, table.name(), LockKey({ key }), c.sessionCode());
            return 1;
        }).underHeldLock();
    }
}

} // namespace corvan::db::inventory
