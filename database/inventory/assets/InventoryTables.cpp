// Tables of the movable assets, of the satellites of an asset card and of the look-ups they share.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/inventory/assets/AssetFigures.h"

#include <algorithm>
#include <vector>
#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Columns(), with "!" before a name for a required column and kind r for a rate.
Table& Cols(Table& t, const QString& spec)
{
    QStringList plain;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool required = item.startsWith(QLatin1Char('!'));
        const QString name = item.section(QLatin1Char(':'), 0, 0).remove(QLatin1Char('!'));
        const QString type = item.section(QLatin1Char(':'), 1);
        const QChar kind = type.at(0);
        if (!required && kind != QLatin1Char('r')) {
            plain << item;
            continue;
        }
        if (!plain.isEmpty())
            Columns(t, plain.join(QLatin1Char(' ')));
        plain.clear();
        const unsigned flags = required ? Required : NoFlags;
        switch (kind.toLatin1()) {
        case 'r': t.rate(name, flags); break;
        case 'a': t.amount(name, flags); break;
        case 'd': t.date(name, flags); break;
        case 't': t.text(name, type.mid(1).toInt(), flags); break;
        default: t.integer(name, flags); break;
        }
    }
    // Columns() makes the key of the starred names it sees: all of them are in the first run
    if (!plain.isEmpty())
        Columns(t, plain.join(QLatin1Char(' ')));
    return t;
}

// The five owner columns of a satellite row: exactly one is set.
const char* const kOwners = " IDFABBRICATO:i IDTERRENO:i IDOPERAPUBBL:i IDRETEVIARIA:i IDBENEMOBILE:i";

Table& Satellite(Module& m, const char* table, const char* columns)
{
    Table& t = Cols(m.table(S(table)), S(columns) + S(kOwners)).lockStamp(S("CODSES"));
    // the full lists read each asset's rows by its owner column
    for (const char* owner : { "IDBENEMOBILE", "IDFABBRICATO", "IDTERRENO", "IDOPERAPUBBL", "IDRETEVIARIA" })
        t.index({ S(owner) });
    return t;
}

// A look-up of a key and its four-language description.
Table& LookUp(Module& m, const char* table, const char* key, const char* description, const char* more = "")
{
    return Cols(m.table(S(table)), S("*%1:i %2:m255 %3").arg(S(key), S(description), S(more))).lockStamp(S("CODSES"));
}

// The groups of asset types, each with the types a body starts with: the movable assets', the real
// estate's kinds, the titles'.
struct TypeGroup {
    const char* group;
    std::vector<std::pair<const char*, const char*>> types; // Italian, German
};

const std::vector<TypeGroup>& TypeGroups()
{
    static const std::vector<TypeGroup> groups {
        { "BM", { { "Beni mobili", "Bewegliche Güter" } } },
        { "BI", { { "Fabbricati", "Gebäude" }, { "Terreni", "Grundstücke" }, { "Rete viaria", "Straßennetz" },
                    { "Opere pubbliche", "Öffentliche Bauten" } } },
        { "TPO", { { "Titoli, partecipazioni e obbligazioni", "Wertpapiere, Beteiligungen und Anleihen" } } },
    };
    return groups;
}

// A group that holds no type gets its first ones; the keys follow those already used.
void MissingTypes(SqlRunner& sql)
{
    RaiseSequence(sql, S("PITIPIBENE"), sql.scalar(S("SELECT COALESCE(MAX(IDTIPOBENE), 0) FROM PITIPIBENE")).toLongLong());
    for (const TypeGroup& g : TypeGroups()) {
        if (sql.exists(S("SELECT 1 FROM PITIPIBENE WHERE GRUPPOTIPOBENE = ?"), { S(g.group) }))
            continue;
        for (const auto& [italian, german] : g.types)
            sql.exec(S("INSERT INTO PITIPIBENE (IDTIPOBENE, GRUPPOTIPOBENE, DESTIPOBENE, DESTIPOBENE__1, TMSLOCK) VALUES (?, ?, ?, ?, ?)"),
                { NextId(sql, S("PITIPIBENE")), S(g.group), S(italian), S(german), NewLockStamp() });
    }
}

} // namespace

void DeclareAssetTypes(Module& m)
{
    m.baseRows(MissingTypes);
    // a type added by the office: one of the groups, a description, a coefficient that exists
    m.entity(S("PkInventTabBase"), S("PITipiBene"), S("PITIPIBENE"))
        .generatedKey()
        .ins({ S("GRUPPOTIPOBENE"), S("DESTIPOBENE"), S("IDAMMCOEFF") })
        .upd({ S("GRUPPOTIPOBENE"), S("DESTIPOBENE"), S("IDAMMCOEFF") })
        .check([](EntityWrite& w) {
            const QVariant key = w.value(S("IDTIPOBENE"));
            if (w.op() == EntityOp::Delete) {
                for (const char* table : { "PIBENIMOBILI", "PIFABBRICATI", "PITERRENI", "PIRETEVIARIA", "PIOPEREPUBBL", "PITITPARTOBB" })
                    if (FindTable(S(table)) && w.sql().exists(S("SELECT 1 FROM %1 WHERE IDTIPOBENE = ?").arg(S(table)), { key }))
                        w.refuse(S("Il tipo di bene %1 è usato da beni dell'inventario: non si può cancellare.").arg(key.toString()));
                return;
            }
            const QString group = w.text(S("GRUPPOTIPOBENE")).trimmed().toUpper();
            if (std::none_of(TypeGroups().begin(), TypeGroups().end(), [&](const TypeGroup& g) { return group == QLatin1String(g.group); }))
                w.refuse(S("Il gruppo del tipo di bene deve essere BM (beni mobili), BI (beni immobili) o TPO (titoli, partecipazioni e obbligazioni)."));
            w.set(S("GRUPPOTIPOBENE"), group);
            if (w.text(S("DESTIPOBENE")).remove(QChar(0x2021)).trimmed().isEmpty())
                w.refuse(S("Dati obbligatori non inseriti o errati: la descrizione del tipo di bene."));
            const QVariant coefficient = w.value(S("IDAMMCOEFF"));
            if (!coefficient.isNull() && !w.text(S("IDAMMCOEFF")).isEmpty() &&
                !w.sql().exists(S("SELECT 1 FROM PIAMMCOEFF WHERE IDAMMCOEFF = ?"), { coefficient }))
                w.refuse(S("Il coefficiente di ammortamento %1 non esiste.").arg(coefficient.toString()));
        });
}

void DeclareTables(Module& m)
{
    // the code lists an asset card picks from are the inventory tables' (database/inventory/tables)
    LookUp(m, "PITIPIBENE", "IDTIPOBENE", "DESTIPOBENE", "GRUPPOTIPOBENE:t4 IDAMMCOEFF:i");

    // the movable asset; the amounts in cents
    Table& asset = Cols(m.table(S("PIBENIMOBILI")),
        S("*IDBENEMOBILE:i PROGRINVENT:i CODSTATO:t1 MATRICOLA:t20 IDTIPOBENE:i IDBMCLASSE:i IDBMCOLLCONTEC:i IDTITOLOPROPR:i "
          "IDPROVENIENZA:i DTAPROVEN:d NOTEPROVEN:m4000 IDCONSERVAZ:i DTASCADGARANZ:d IDRILEVCOMPIL:i DTACOMPILAZ:d QUANTITA:i "
          "!IMPUNITA:a !IMPTOTALE:a !IMPTOTATTUALE:a !IMPAMMORT:a IDAMMCOEFF:i ANNOINIZIOAMM:i !PERCPRIMOANNO:r "
          "FLTIPOPIANO:t1 IMPAMMPIANO:a IMPVARPIANO:a DESBENEMOBILE:m4000 NOTE:m4000"));
    asset.values(S("CODSTATO"), { S("P"), S("I"), S("A"), S("F") })
        .lockStamp(S("CODSES"))
        .index({ S("PROGRINVENT") })
        .index({ S("IDBMCLASSE") })
        .index({ S("MATRICOLA") });

    // where an asset came from (supplier, invoice, act) and how it left
    Columns(m.table(S("PIBENIMOBPROVEN")),
        S("*IDBENEMOBPROVEN:i IDBENEMOBILE:i IDCREDDEB:i IDFATT:i IDATTO:i DESFATT:m255 DESATTO:m255 NOTE:m4000"))
        .references(S("IDBENEMOBILE"), S("PIBENIMOBILI"))
        .lockStamp(S("CODSES"))
        .index({ S("IDBENEMOBILE") })
        .index({ S("IDFATT") });
    Table& disposal = Cols(m.table(S("PIBENIMOBCESSAZ")),
        S("*IDBENEMOBCESSAZ:i IDBENEMOBILE:i !QUANTITA:i FLTIPO:t1 IDMOTIVOCESSAZ:i DTACESSAZ:d IDFATT:i IDATTO:i DESFATT:m255 "
          "DESATTO:m255 NOTE:m4000"));
    disposal.values(S("FLTIPO"), { S("A"), S("F") })
        .references(S("IDBENEMOBILE"), S("PIBENIMOBILI"))
        .lockStamp(S("CODSES"))
        .index({ S("IDBENEMOBILE") })
        .index({ S("IDFATT") });

    // satellites of an asset card, each of any of the five kinds of asset
    Satellite(m, "PIVARIAZBENI", "*IDVARIAZBENE:i IDTIPOVARIAZ:i DTAVARIAZ:d ANNOINIAMMORT:i !IMPVARVALORE:a !IMPVARAMMORT:a IDFATT:i "
                                 "IDMANUTSTR:i !FLTIPOVARIAZ:t1 NOTE:m4000")
        .index({ S("IDFATT") });
    Satellite(m, "PIPIANIAMMORT", "*IDPIANOAMMORT:i ANNOAMMORT:i PERCAMMCOEFF:r !IMPAMMORT:a FLCONTABIL:t1");
    Satellite(m, "PIPIANIAMMCONTR", "*IDPIANOAMMCONTR:i ANNOAMMORT:i PERCAMMCOEFF:r !IMPAMMORT:a FLCONTABIL:t1");
    Satellite(m, "PICONTRIBUTI", "*IDCONTRIBUTO:i DTACONTR:d DESCRCONTR:m255 ANNOINIAMMORT:i !IMPORTO:a");
    Satellite(m, "PICONSEGNATARI", "*IDCONSEGN:i FLSUBCONSEGN:t1 CODCDC:t20 IDCREDDEB:i !PERCAPPARTEN:r DTAINIZIO:d DTAFINE:d "
                                   "!QUANTITA:i IDFUNZIONARIO:i NOTE:m4000")
        .values(S("FLSUBCONSEGN"), { S("S"), S("N") });
    Satellite(m, "PIMANUTORD", "*IDMANUTORD:i IDTIPOMANUT:i UNITAPERIOD:t1 MISURAPERIOD:i NOTE:m4000");
    Cols(m.table(S("PIDETTMANUTORD")), S("*IDMANUTORD:i *NUMDETTMANORD:i IDCREDDEB:i DTAINIZIOLAV:d DTAFINELAV:d !IMPCOSTO:a "
                                            "IDFUNZIONARIO:i IDATTO:i DESATTO:m255 IDFATT:i"))
        .lockStamp(S("CODSES"))
        .index({ S("IDFATT") });
    Satellite(m, "PIMANUTSTR", "*IDMANUTSTR:i IDTIPOMANUT:i IDCREDDEB:i DTAINIZIOLAV:d DTAFINELAV:d !IMPCOSTO:a !PERCRIVALUT:r "
                               "IDFUNZIONARIO:i IDATTO:i DESATTO:m255 NOTE:m4000 IDFATT:i");

    // what each movable asset is worth now, as the inventory's prints work it out at a date
    m.view(S("VWPIBENIMOBILIATTUALE"), [](EngineKind) {
        const AssetValue value = AssetValueAt(S("IDBENEMOBILE"), S("IMPTOTALE"), S("9999-12-31"), 9999, S("n"));
        return S("SELECT a.IDBENEMOBILE, %1 AS QTAATTUALE, %2 AS IMPATTUALE FROM PIBENIMOBILI a%3")
            .arg(MovableQuantityLeft(S("n")), value.expr, value.joins);
    });

    // delivery reports handing assets to custodians
    Cols(m.table(S("PIVERBALI")), S("*IDVERBALE:i !NUMVERBALE:i !DTAVERBALE:d IDFUNZIONARIO:i !IDTIPOVERBALE:i NOTE:m4000"))
        .references(S("IDTIPOVERBALE"), S("PITIPIVERBALE"))
        .lockStamp(S("CODSES"))
        .index({ S("IDTIPOVERBALE"), S("NUMVERBALE") });
    Columns(m.table(S("PICONSEGNVERB")), S("*IDCONSEGN:i *IDVERBALE:i"))
        .lockStamp(S("CODSES"))
        .references(S("IDCONSEGN"), S("PICONSEGNATARI"))
        .references(S("IDVERBALE"), S("PIVERBALI"))
        .index({ S("IDVERBALE") });
}

} // namespace corvan::db::inventory
