// The rows of a real-estate card that belong to real estate only: concessions, constraints, utility
// contracts, the work-progress states of an asset being built and the measured characteristics of a
// road. Each names its asset in one of the kinds' key columns.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsInternal.h"

#include <QRegularExpression>

namespace corvan::db::realestate {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// The owner columns in the order the dialogs send them.
const QStringList& Owners()
{
    // The entities put these columns at the head of their insert list, though the tables hold them
    // last, so a change of order here changes the order of the arguments.
    static const QStringList owners { S("IDFABBRICATO"), S("IDTERRENO"), S("IDOPERAPUBBL"), S("IDRETEVIARIA") };
    return owners;
}
// Work-progress states: land is never built, so it has no slot.
const QStringList& BuiltOwners()
{
    // Must agree with the owner columns of PISTATIAVANZLAV, which are written out there without
    // IDTERRENO.
    static const QStringList owners { S("IDFABBRICATO"), S("IDOPERAPUBBL"), S("IDRETEVIARIA") };
    return owners;
}

void CheckPeriod(EntityWrite& w)
{
    // The dates are compared as text, which is right only while they are written year first, as in
    // 2024-03-01. A missing end leaves the period open and passes, and so does a period of a
    // single day.
    const QString from = w.text(S("DTAINIZIO")), to = w.text(S("DTAFINE"));
    if (!from.isEmpty() && !to.isEmpty() && to < from)
        w.refuse(S("La data di fine precede la data di inizio."));
}

// Refuses a value that has no row in its table. Null passes, so a mandatory column needs its own
// test before this call. The column must bear the same name in the written row and in the table
// looked up; both names go into the SQL text and must be constants, while the value is bound.
void RequireRow(EntityWrite& w, const char* column, const char* table, const char* what)
{
    const QVariant v = w.value(S(column));
    if (!v.isNull() && !w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), { v }))
        w.refuse(S("%1 %2 non esiste.").arg(S(what), v.toString()));
}

// The value of a characteristic as its measure type wants it: "I" a whole number, "D" a number
// with up to two decimals after the comma, "F" "S" or "N"; empty is always allowed.
void CheckMeasure(EntityWrite& w)
{
    const auto type = w.sql().firstRow(S("SELECT TIPOMISURA FROM PICARATTTECN WHERE IDCARATTTECN = ?"), { w.value(S("IDCARATTTECN")) });
    // The code below reads the type without a further test, so it relies on refuse() not
    // returning.
    if (!type)
        w.refuse(S("La caratteristica %1 non esiste.").arg(w.text(S("IDCARATTTECN"))));
    const QString value = w.text(S("QTAMISURA")).trimmed();
    // a value in words empty in every language is no value
    if (QString(value).remove(QChar(0x2021)).trimmed().isEmpty()) {
        // A text made only of the separators between languages, such as "‡‡", also ends up as
        // null. This comes before the type is read, so a number or a yes/no can be cleared too.
        w.set(S("QTAMISURA"), QVariant());
        return;
    }
    // The code is compared trimmed and in capitals. A type other than I, D or F sets no rule, and
    // its value is kept as it is.
    const QString t = type->at(0).toString().trimmed().toUpper();
    // The point groups thousands and may be left out: "1.234,56" and "1234,5" pass as decimals,
    // while "1.23" fails because a point needs three digits after it, and "1,234" because it has
    // three decimals.
    static const QRegularExpression whole(S("^-?[0-9]+$")), decimal(S("^-?[0-9]{1,3}(\\.?[0-9]{3})*(,[0-9]{1,2})?$"));
    // The yes/no value must be a capital letter: "s" is refused.
    if ((t == QLatin1String("I") && !whole.match(value).hasMatch()) || (t == QLatin1String("D") && !decimal.match(value).hasMatch()) ||
        (t == QLatin1String("F") && value != QLatin1String("S") && value != QLatin1String("N")))
        w.refuse(S("Il valore \"%1\" non è adatto alla caratteristica.").arg(value));
}

} // namespace

void DeclareSatellites(Module& m)
{
    // Starts with a space because it is appended to the last column of each list below.
    const QString owners = S(" IDFABBRICATO:i IDTERRENO:i IDOPERAPUBBL:i IDRETEVIARIA:i");
    // Makes one index for each column and not one over them all, so that the rows of an asset are
    // found through whichever key column names it. The table is returned as it came in.
    const auto indexed = [](Table& t, const QStringList& columns) -> Table& {
        for (const QString& c : columns)
            t.index({ c });
        return t;
    };
    indexed(Columns(m.table(S("PICONCESSIONI")),
                S("*IDCONCESSIONE:i FLATTIVAPASS:t1 NUMCONTRATTO:i DTACONTRATTO:d IDCREDDEB:i IDATTO:i DESATTO:m1000 SCOPO:t1 TIPO:t1 "
                  "DTAINIZIO:d DTAFINE:d REDDITO:a IDFUNZIONARIO:i NOTE:m1000") + owners)
                .values(S("FLATTIVAPASS"), { S("A"), S("P") })
                .values(S("SCOPO"), { S("G"), S("O") })
                .values(S("TIPO"), { S("P"), S("T") })
                .lockStamp(S("CODSES")),
        Owners());
    indexed(Columns(m.table(S("PIVINCOLI")), S("*IDVINCOLO:i IDTIPOVINCOLO:i IDCREDDEB:i IDATTOCOSTITUZ:i DESATTOCOSTITUZ:m1000 "
                                                "IDATTOCESSAZ:i DESATTOCESSAZ:m1000 DTAINIZIO:d DTAFINE:d NOTE:m1000") + owners)
                .references(S("IDTIPOVINCOLO"), S("PITIPIVINCOLO"))
                .lockStamp(S("CODSES")),
        Owners());
    indexed(Columns(m.table(S("PIUTENZE")), S("*IDUTENZA:i IDCREDDEB:i DESINTESTAT:t255 CODCONTRATTO:t30 CODCLIENTE:t30 MATRICCONTATORE:t30 "
                                               "DTAINIZIO:d DTAFINE:d NOTE:m500") + owners)
                .lockStamp(S("CODSES")),
        Owners());
    // Also indexed by invoice, so the states that belong to one can be found from it.
    indexed(Columns(m.table(S("PISTATIAVANZLAV")), S("*IDSTATOAVANZLAV:i IDFABBRICATO:i IDOPERAPUBBL:i IDRETEVIARIA:i IDFATT:i DTAAVANZLAV:d "
                                                      "IMPAVANZLAV:a DESFATT:m255 NOTE:m2000"))
                .lockStamp(S("CODSES")),
        BuiltOwners() + QStringList { S("IDFATT") });

    const QString pk = S("PkInventario"), bis = S("PkInventarioBis");
    m.entity(pk, S("PIConcessioni"), S("PICONCESSIONI"))
        .generatedKey()
        .ins(Owners() + QStringList { S("FLATTIVAPASS"), S("NUMCONTRATTO"), S("DTACONTRATTO"), S("IDCREDDEB"), S("IDATTO"), S("DESATTO"), S("SCOPO"),
                            S("TIPO"), S("DTAINIZIO"), S("DTAFINE"), S("REDDITO"), S("IDFUNZIONARIO"), S("NOTE") })
        .check([](EntityWrite& w) {
            // A deletion needs none of the rules on the row's content, so even a row that no
            // longer meets them can be removed.
            if (w.op() == EntityOp::Delete)
                return;
            inventory::CheckAssetOwner(w);
            if (w.value(S("IDCREDDEB")).isNull() || w.text(S("FLATTIVAPASS")).isEmpty() || w.text(S("SCOPO")).isEmpty() || w.text(S("TIPO")).isEmpty())
                w.refuse(S("Attenzione. Dati obbligatori non inseriti o errati"));
            // The holder is known to be present here, so the null that RequireRow lets through
            // cannot occur.
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "Il concessionario");
            inventory::CheckOfficial(w);
            // a permanent concession runs from no date to no date
            if (w.text(S("TIPO")) == QLatin1String("P")) {
                // Both dates are cleared before the period is checked, so dates left over in the
                // form cannot cause a refusal.
                w.set(S("DTAINIZIO"), QVariant());
                w.set(S("DTAFINE"), QVariant());
            }
            CheckPeriod(w);
            // An income left out is stored as 0 and not as null.
            if (w.value(S("REDDITO")).isNull())
                w.set(S("REDDITO"), 0);
        });
    m.entity(bis, S("PIVincoli"), S("PIVINCOLI"))
        .generatedKey()
        .ins(Owners() + QStringList { S("IDTIPOVINCOLO"), S("IDCREDDEB"), S("IDATTOCOSTITUZ"), S("DESATTOCOSTITUZ"), S("IDATTOCESSAZ"),
                            S("DESATTOCESSAZ"), S("DTAINIZIO"), S("DTAFINE"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            inventory::CheckAssetOwner(w);
            if (w.value(S("IDTIPOVINCOLO")).isNull())
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare il tipo di vincolo."));
            RequireRow(w, "IDTIPOVINCOLO", "PITIPIVINCOLO", "Il tipo di vincolo");
            // The holder of a constraint is optional: left empty it passes, but when given it must
            // exist.
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "Il titolare");
            CheckPeriod(w);
        });
    m.entity(bis, S("PIUtenze"), S("PIUTENZE"))
        .generatedKey()
        .ins(Owners() + QStringList { S("IDCREDDEB"), S("DESINTESTAT"), S("CODCONTRATTO"), S("CODCLIENTE"), S("MATRICCONTATORE"), S("DTAINIZIO"),
                            S("DTAFINE"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            inventory::CheckAssetOwner(w);
            // Tested apart from the lookup that follows, which would accept a missing supplier.
            if (w.value(S("IDCREDDEB")).isNull())
                w.refuse(S("Dati obbligatori non inseriti o errati: specificare l'ente erogatore."));
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "L'ente erogatore");
            CheckPeriod(w);
        });
    m.entity(bis, S("PIStatiAvanzLav"), S("PISTATIAVANZLAV"))
        .generatedKey()
        .ins(BuiltOwners() + QStringList { S("IDFATT"), S("DTAAVANZLAV"), S("IMPAVANZLAV"), S("DESFATT"), S("NOTE") })
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            inventory::CheckAssetOwner(w);
            if (w.value(S("DTAAVANZLAV")).isNull())
                w.refuse(S("Dati obbligatori non inseriti o errati."));
            // The invoice may be missing, as when only a date and an amount are known for the
            // state; the date is the mandatory part.
            RequireRow(w, "IDFATT", "CIFATTURE", "La fattura");
            if (w.value(S("IMPAVANZLAV")).isNull())
                w.set(S("IMPAVANZLAV"), 0);
        });
    // a road measures each characteristic once
    m.entity(bis, S("PIVieCarattTecn"), S("PIVIECARATTTECN")).check([](EntityWrite& w) {
        if (w.op() == EntityOp::Delete)
            return;
        // The owner can only be a road here, so it is looked up directly and not through
        // CheckAssetOwner as in the other entities.
        if (!w.sql().exists(S("SELECT 1 FROM PIRETEVIARIA WHERE IDRETEVIARIA = ?"), { w.value(S("IDRETEVIARIA")) }))
            w.refuse(MissingAsset().arg(w.text(S("IDRETEVIARIA"))));
        // Only an insertion is tested: on an update the row being changed would itself be found
        // and every correction refused.
        if (w.op() == EntityOp::Insert &&
            w.sql().exists(S("SELECT 1 FROM PIVIECARATTTECN WHERE IDRETEVIARIA = ? AND IDCARATTTECN = ?"),
                { w.value(S("IDRETEVIARIA")), w.value(S("IDCARATTTECN")) }))
            w.refuse(S("La caratteristica %1 è già presente per questo bene.").arg(w.text(S("IDCARATTTECN"))));
        // Comes last because it may still change the row, turning an empty measure into null; it
        // also refuses an unknown characteristic.
        CheckMeasure(w);
    });
}

} // namespace corvan::db::realestate
