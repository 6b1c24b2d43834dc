// The records of the urban and land cadastre and the links that tie an asset of each kind to them
// for a share and a period.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::realestate {

namespace {

// Declares the two cadastre registers as entities and, for every kind of real estate, two link
// tables that tie its assets to the records of each register. Writes of a record other than
// deletions go through CheckRecord, which normalises the unit and looks up the references. A link
// has two ways in: the entity's own check for updates, and a replaced insert function that also
// tests both ends, the asset's lock and duplicates. Both use CheckLinkValues, so share and period
// obey the same rules whichever way a link is written.
QString S(const char* s) { return QString::fromUtf8(s); }

// Adjacent literals are joined before the split, so each piece but the last must end in a space:
// without it UNITACONSIST and MISURACONSIST would become one column name.
QStringList Split(const char* s) { return S(s).split(QLatin1Char(' ')); }

// A null value passes, which makes the reference optional; a mandatory one needs its own null test
// first. `column` must be the name both in the written row and in the looked-up table.
void RequireRow(EntityWrite& w, const char* column, const char* table, const char* what)
{
    const QVariant v = w.value(S(column));
    if (!v.isNull() && !w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), { v }))
        w.refuse(S("%1 %2 non esiste.").arg(S(what), v.toString()));
}

// A cadastre record: its municipality, its classification (category or quality) and a unit.
void CheckRecord(EntityWrite& w, const char* classification)
{
    // A deletion brings no new values, so neither the mandatory fields nor the references are
    // tested.
    if (w.op() == EntityOp::Delete)
        return;
    if (w.value(S("IDRCITTA")).isNull() || w.value(S(classification)).isNull())
        w.refuse(S("Attenzione.Dati obbligatori non inseriti o errati"));
    // The cleaned unit is put back into the write, so the stored value is the normalised one: " mq
    // " becomes "MQ" and a blank becomes "Q".
    const QString unit = w.text(S("UNITACONSIST")).trimmed().toUpper();
    w.set(S("UNITACONSIST"), unit.isEmpty() ? S("Q") : unit);
    RequireRow(w, "IDRCITTA", "CPCITTA", "Il comune");
    RequireRow(w, "IDCATQUARTIERE", "PICATQUARTIERI", "Il comune catastale");
    RequireRow(w, "IDZONACENSUARIA", "PIZONECENSUARIE", "La zona censuaria");
    RequireRow(w, "IDCATCOLTURATAV", "PICATCOLTURETAV", "La coltura del tavolare");
    // Any classification other than IDCATCATEGORIA is taken as the land quality, so a third
    // register would need a branch of its own.
    if (qstrcmp(classification, "IDCATCATEGORIA") == 0)
        RequireRow(w, "IDCATCATEGORIA", "PICATCATEGORIE", "La categoria catastale");
    else
        RequireRow(w, "IDCATQUALTERRENI", "PICATQUALTERRENI", "La qualità del terreno");
}

// The start date and the share are mandatory, while an open end is allowed.
void CheckLinkValues(EntityWrite& w)
{
    if (w.value(S("DTAINIZIO")).isNull())
        w.refuse(S("Errore : dati obbligatori non inseriti o errati"));
    // The dates are compared as text, which follows the calendar only while that text puts the
    // year first, then month and day. Equal dates pass, giving a period of one day.
    const QString from = w.text(S("DTAINIZIO")), to = w.text(S("DTAFINE"));
    if (!to.isEmpty() && to < from)
        w.refuse(S("La data di fine precede la data di inizio."));
    // A missing share becomes -1 and so falls to the range test below; 0 and 100 themselves are
    // accepted.
    const double share = w.value(S("PERCAPPARTEN")).isNull() ? -1 : w.value(S("PERCAPPARTEN")).toDouble();
    if (share < 0 || share > 100)
        w.refuse(S("La percentuale di appartenenza deve essere compresa tra 0 e 100."));
}

} // namespace

void DeclareCadastre(Module& m)
{
    const QString base = S("PkInventTabBase");
    m.entity(base, S("PICatastoUrbano"), S("PICATASTOURBANO"))
        .generatedKey()
        .ins(Split("IDRCITTA IDCATQUARTIERE IDZONACENSUARIA PARTITA FOGLIO PARTICELLA SUBPARTICELLA IDCATCATEGORIA CLASSE UNITACONSIST "
                   "MISURACONSIST IMPRENDITA PARTITATAV SEZIONETAV FOGLIOTAV PARTICEDIF PARTICFOND SUBALTERNO IDCATCOLTURATAV PORZMATER NOTE"))
        .check([](EntityWrite& w) { CheckRecord(w, "IDCATCATEGORIA"); });
    // The land register differs from the urban one in its classification column and in holding two
    // incomes where the other holds one.
    m.entity(base, S("PICatastoTerreni"), S("PICATASTOTERRENI"))
        .generatedKey()
        .ins(Split("IDRCITTA IDCATQUARTIERE IDZONACENSUARIA PARTITA FOGLIO PARTICELLA SUBPARTICELLA IDCATQUALTERRENI CLASSE UNITACONSIST "
                   "MISURACONSIST IMPREDDITOAGR IMPREDDITODOM PARTITATAV SEZIONETAV FOGLIOTAV PARTICEDIF PARTICFOND SUBALTERNO IDCATCOLTURATAV "
                   "PORZMATER NOTE"))
        .check([](EntityWrite& w) { CheckRecord(w, "IDCATQUALTERRENI"); });

    for (const Kind& k : Kinds())
        for (const auto& [links, register_, record] :
            { std::tuple { k.urbanLinks, "CatUrb", "IDCATASTOURBANO" }, std::tuple { k.landLinks, "CatTerr", "IDCATASTOTERRENI" } }) {
            const QString entity = S("PI%1%2").arg(S(k.linkStem), S(register_));
            // These are QString copies because the insert function captures them by value and runs
            // long after the loop's variables are gone.
            const QString table = S(links), assets = S(k.table), asset = S(k.key), cadastre = S(record);
            const QString records = cadastre == QLatin1String("IDCATASTOURBANO") ? S("PICATASTOURBANO") : S("PICATASTOTERRENI");
            // Neither key is among the updatable columns: an update changes the share and the
            // period, not which asset or record is tied.
            m.entity(S(k.linkPackage), entity, table)
                .upd({ S("PERCAPPARTEN"), S("DTAINIZIO"), S("DTAFINE") })
                .check([](EntityWrite& w) {
                    if (w.op() != EntityOp::Delete)
                        CheckLinkValues(w);
                });
            // the link as the dialog makes it: asset, record, share, period; no key comes back
            ReplaceFunction(S(k.linkPackage), S("fn%1Ins").arg(entity),
                { In(asset, ParamType::Integer), In(cadastre, ParamType::Integer),
                    In(S("PERCAPPARTEN"), ParamType::Rate), In(S("DTAINIZIO"), ParamType::Date),
                    In(S("DTAFINE"), ParamType::Date), SessionParam() },
                [=](CallContext& c) {
                    SqlRunner& sql = c.sql();
                    const QVariant a = c.value(asset), r = c.value(cadastre);
                    // The null test comes first so that no query runs without a key.
                    if (a.isNull() || !sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(assets, asset), { a }))
                        return c.fail(MissingAsset().arg(a.toString()));
                    if (r.isNull() || !sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(records, cadastre), { r }))
                        return c.fail(S("Il record catastale %1 non esiste più: aggiornare i dati").arg(r.toString()));
                    // Unlike the card's save, adding a link does not require the asset's lock; it
                    // asks only that no other session holds it.
                    CheckNotHeldByOthers(sql, assets, LockKey({ a }), c.sessionCode());
                    QVariantHash v { { asset, a }, { cadastre, r }, { S("PERCAPPARTEN"), c.value(S("PERCAPPARTEN")) },
                        { S("DTAINIZIO"), c.value(S("DTAINIZIO")) }, { S("DTAFINE"), c.value(S("DTAFINE")) } };
                    // This write object serves to run the shared check on the values; the row
                    // itself is inserted from `v` further down.
                    EntityWrite w(c, *FindTable(table), EntityOp::Insert, v);
                    CheckLinkValues(w);
                    // The period plays no part in the duplicate test: an asset linked to a record
                    // from 2010 to 2015 cannot be linked to it again from 2020.
                    if (sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(table, asset, cadastre), { a, r }))
                        return c.fail(S("Il bene è già collegato a questo record catastale."));
                    v.insert(S("CODSES"), c.sessionCode());
                    InsertRow(sql, *FindTable(table), v);
                    return 1;
                });
        }
}

} // namespace corvan::db::realestate
