// The intangible and financial assets of "pkInventImmat": titles, participations and bonds with their
// detail rows, debts and credits with their instalments, goods deposited by third parties, and the
// natures of goods a debt or credit has.

#include "database/inventory/assets/InventoryAssetsInternal.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

namespace corvan::db::inventory {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkInventImmat");
const QString kMandatory = QStringLiteral("Dati obbligatori non inseriti o errati.");

bool Empty(const EntityWrite& w, const char* column) { return w.text(S(column)).remove(LangSeparator).trimmed().isEmpty(); }
bool Positive(const EntityWrite& w, const char* column) { return w.value(S(column)).toLongLong() > 0; }

void RequireRow(EntityWrite& w, const char* column, const char* table, const char* what)
{
    const QVariant key = w.value(S(column));
    if (!key.isNull() && !w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), { key }))
        w.refuse(S("%1 %2 non esiste.").arg(S(what), key.toString()));
}

// The values stored for the row being updated, by column.
QVariantHash Stored(EntityWrite& w, const QString& key, const QStringList& columns)
{
    QVariantHash out;
    QStringList select;
    for (const QString& c : columns) {
        const Column* column = w.table().find(c);
        select << (column && column->multiLang() ? MlJoinSql(c) : c);
    }
    const auto row = w.sql().firstRow(S("SELECT %1 FROM %2 WHERE %3 = ?").arg(select.join(S(", ")), w.table().name(), key),
        { w.value(key) });
    if (row)
        for (int i = 0; i < columns.size(); ++i)
            out.insert(columns[i], row->at(i));
    return out;
}

// The life of a title or a debt: prepared ("P") without a number; in the inventory ("I") with a number
// and a provenance date; out of it ("F") once a cessation date is stored, and then only that date changes.
void CheckStateAndNumber(EntityWrite& w, const QString& key, const QStringList& updColumns)
{
    const QString table = w.table().name();
    QString state = w.text(S("CODSTATO")).trimmed().toUpper();
    if (w.op() == EntityOp::Update) {
        const QVariantHash stored = Stored(w, key, updColumns);
        if (stored.value(S("CODSTATO")).toString() == QLatin1String("F")) {
            for (const QString& c : updColumns)
                if (c != QLatin1String("DTACESSAZ"))
                    w.set(c, stored.value(c));
            state = S("F");
        }
    }
    if (state == QLatin1String("P")) {
        if (!w.value(S("DTACESSAZ")).isNull())
            w.refuse(S("Un bene predisposto non può avere la data di cessazione."));
        w.set(S("PROGRINVENT"), QVariant());
    } else {
        if (w.value(S("PROGRINVENT")).toLongLong() < 1 || w.value(S("DTAPROVEN")).isNull())
            w.refuse(kMandatory);
        // a cessation date takes the asset out of the inventory, clearing it brings it back
        state = w.value(S("DTACESSAZ")).isNull() ? S("I") : S("F");
        const QString cessation = w.text(S("DTACESSAZ")), provenance = w.text(S("DTAPROVEN"));
        if (!cessation.isEmpty() && cessation < provenance)
            w.refuse(S("La data di cessazione precede la data di provenienza."));
        QString sql = S("SELECT 1 FROM %1 WHERE PROGRINVENT = ?").arg(table);
        QVariantList binds { w.value(S("PROGRINVENT")) };
        if (w.op() == EntityOp::Update) {
            sql += S(" AND %1 <> ?").arg(key);
            binds << w.value(key);
        }
        if (w.sql().exists(sql, binds))
            w.refuse(S("Il numero di inventario %1 è già assegnato.").arg(w.text(S("PROGRINVENT"))));
    }
    w.set(S("CODSTATO"), state);
}

// A row below a title or a debt: written under the lock of its master row, numbered within it.
void CheckDetail(EntityWrite& w, const char* master, const char* masterKey, const char* number)
{
    RequireHeldLock(w.sql(), S(master), { w.value(S(masterKey)) }, w.context().sessionCode(),
        S("Il bene %1 non esiste più: aggiornare i dati"));
    if (w.op() == EntityOp::Insert)
        w.set(S(number), w.sql().scalar(S("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2 WHERE %3 = ?").arg(S(number), w.table().name(), S(masterKey)),
                                   { w.value(S(masterKey)) })
                             .toLongLong());
}

QStringList List(const char* columns) { return S(columns).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// The deed columns of a view: from the property deeds where they are declared, empty otherwise.
QString DeedColumns(const QString& key, const QString& suffix)
{
    if (!FindTable(S("PIATTIPROPR")))
        return S("CAST(NULL AS BIGINT) AS NUMATTOPROPR%1, CAST(NULL AS VARCHAR(10)) AS DTAATTOPROPR%1, CAST(NULL AS VARCHAR(1023)) AS "
                 "OGGETTOATTO%1, CAST(NULL AS VARCHAR(1023)) AS DESATTO%1")
            .arg(suffix);
    return S("(SELECT a.NUMATTOPROPR FROM PIATTIPROPR a WHERE a.IDATTOPROPR = %1) AS NUMATTOPROPR%2, "
             "(SELECT a.DTAATTOPROPR FROM PIATTIPROPR a WHERE a.IDATTOPROPR = %1) AS DTAATTOPROPR%2, "
             "(SELECT %3 FROM PIATTIPROPR a WHERE a.IDATTOPROPR = %1) AS OGGETTOATTO%2, "
             "(SELECT %4 FROM PIATTIPROPR a WHERE a.IDATTOPROPR = %1) AS DESATTO%2")
        .arg(key, suffix, MlJoinSql(S("OGGETTO"), S("a")), MlJoinSql(S("DESATTO"), S("a")));
}

void DeclareViews(Module& m)
{
    // the dates stay ISO so that the lists sort them as dates
    m.view(S("VWFRMPITITPARTOBB"), [](EngineKind) {
        return S("SELECT t.IDTITPARTOBB, t.PROGRINVENT, t.CODSTATO, t.IDCREDDEB, t.DTAPROVEN, t.DTARILEV, t.DTACESSAZ, t.QTAORI, "
                 "t.IMPORIUNIT, t.IDBMCOLLCONTEC, %1, %2, t.NOTE__1, t.NOTE__2, t.NOTE__3, t.IDTIPOBENE, b.GRUPPOTIPOBENE, %3, t.CODSES, "
                 "t.TMSLOCK FROM PITITPARTOBB t LEFT JOIN PITIPIBENE b ON b.IDTIPOBENE = t.IDTIPOBENE")
            .arg(MlAs(S("DESCRIZIONE"), S("t")), MlAs(S("NOTE"), S("t")), MlAs(S("DESTIPOBENE"), S("b")));
    });
    m.view(S("VWFRMPIDEBCRED"), [](EngineKind) {
        return S("SELECT d.IDDEBCRED, n.FLDEBCRED, d.IDNATBENE, %1, d.PROGRINVENT, d.CODSTATO, d.IDCREDDEB, d.DTAPROVEN, d.DTARILEV, "
                 "d.DTACESSAZ, d.IMPORTO, %2, %3, %4, d.IDBMCOLLCONTEC, d.IDATTOPROPR, %5, d.IDFABBRICATO, d.IDTERRENO, d.IDRETEVIARIA, "
                 "d.IDOPERAPUBBL, d.POSIZIONE, d.CODSES, d.TMSLOCK FROM PIDEBCRED d LEFT JOIN PINATBENE n ON n.IDNATBENE = d.IDNATBENE")
            .arg(MlAs(S("DESTIPOBENE"), S("n")), MlAs(S("DESCRIZIONE"), S("d")), MlAs(S("MODPAGRISC"), S("d")), MlAs(S("NOTE"), S("d")),
                DeedColumns(S("d.IDATTOPROPR"), QString()));
    });
    m.view(S("VWFRMPIBENIDEPOS"), [](EngineKind) {
        return S("SELECT g.IDBENEDEPOS, g.PROGRINVENT, g.IDCREDDEB, g.IDBMCATEGORIA, g.IDBMCLASSE, g.DTADEP, g.DTAREST, g.IMPVALDEP, "
                 "g.IMPVALREST, %1, %2, %3, g.IDVERBALEDEP, vd.NUMVERBALE AS NUMVERBALEDEP, vd.DTAVERBALE AS DTAVERBALEDEP, "
                 "g.IDVERBALEREST, vr.NUMVERBALE AS NUMVERBALEREST, vr.DTAVERBALE AS DTAVERBALEREST, g.IDATTOPROPRDEP, %4, "
                 "g.IDATTOPROPRREST, %5, g.CODSES, g.TMSLOCK FROM PIBENIDEPOS g LEFT JOIN PIVERBALI vd ON vd.IDVERBALE = g.IDVERBALEDEP "
                 "LEFT JOIN PIVERBALI vr ON vr.IDVERBALE = g.IDVERBALEREST")
            .arg(MlAs(S("DESCRIZIONE"), S("g")), MlAs(S("SCOPO"), S("g")), MlAs(S("NOTE"), S("g")), DeedColumns(S("g.IDATTOPROPRDEP"), S("DEP")),
                DeedColumns(S("g.IDATTOPROPRREST"), S("REST")));
    });
}

} // namespace

void DeclareIntangibleAssets(Module& m)
{
    Table& titles = Columns(m.table(S("PITITPARTOBB")), S("*IDTITPARTOBB:i PROGRINVENT:i IDCREDDEB:i DTAPROVEN:d DTARILEV:d DTACESSAZ:d "
                                                        "IDBMCOLLCONTEC:i DESCRIZIONE:m4000 NOTE:m2000"));
    titles.text(S("CODSTATO"), 1, Required).integer(S("QTAORI"), Required).amount(S("IMPORIUNIT"), Required).integer(S("IDTIPOBENE"), Required);
    titles.values(S("CODSTATO"), { S("P"), S("I"), S("F") })
        .references(S("IDTIPOBENE"), S("PITIPIBENE"))
        .lockStamp(S("CODSES"))
        .index({ S("PROGRINVENT") })
        .index({ S("IDCREDDEB") });
    Table& details = Columns(m.table(S("PITITPARTOBBDETT")), S("*IDTITPARTOBB:i *PROGRDETT:i NOTE:m2000"));
    details.integer(S("QUANTITA"), Required).amount(S("IMPNOMUNIT"), Required).date(S("DTAINI"), Required).date(S("DTAFIN"), Required);
    details.references(S("IDTITPARTOBB"), S("PITITPARTOBB")).lockStamp(S("CODSES"));

    Columns(m.table(S("PINATBENE")), S("*IDNATBENE:i FLDEBCRED:t1 DESTIPOBENE:m1023"))
        .values(S("FLDEBCRED"), { S("D"), S("C") })
        .lockStamp(S("CODSES"));
    Table& debts = Columns(m.table(S("PIDEBCRED")), S("*IDDEBCRED:i PROGRINVENT:i IDATTOPROPR:i IDCREDDEB:i DTAPROVEN:d DTARILEV:d "
                                                     "DTACESSAZ:d DESCRIZIONE:m4000 MODPAGRISC:m4000 NOTE:m4000 IDBMCOLLCONTEC:i "
                                                     "IDRETEVIARIA:i IDOPERAPUBBL:i IDTERRENO:i IDFABBRICATO:i POSIZIONE:t11"));
    debts.integer(S("IDNATBENE"), Required).text(S("CODSTATO"), 1, Required).amount(S("IMPORTO"), Required);
    debts.values(S("CODSTATO"), { S("P"), S("I"), S("F") })
        .references(S("IDNATBENE"), S("PINATBENE"))
        .lockStamp(S("CODSES"))
        .index({ S("PROGRINVENT") })
        .index({ S("IDCREDDEB") });
    Table& instalments = Columns(m.table(S("PIDEBCREDRATE")), S("*IDDEBCRED:i *NUMRATA:i"));
    instalments.text(S("FLRISCPAG"), 1, Required).date(S("DTASCADRATA"), Required).amount(S("IMPQUOTACAPIT"), Required)
        .amount(S("IMPQUOTAINTER"), Required);
    instalments.values(S("FLRISCPAG"), { S("S"), S("N") }).references(S("IDDEBCRED"), S("PIDEBCRED")).lockStamp(S("CODSES"));

    Table& deposits = Columns(m.table(S("PIBENIDEPOS")), S("*IDBENEDEPOS:i PROGRINVENT:i IDCREDDEB:i IDBMCATEGORIA:i IDBMCLASSE:i DTADEP:d "
                                                         "DTAREST:d DESCRIZIONE:m4000 SCOPO:m4000 NOTE:m4000 IDVERBALEDEP:i IDVERBALEREST:i "
                                                         "IDATTOPROPRDEP:i IDATTOPROPRREST:i"));
    deposits.amount(S("IMPVALDEP"), Required).amount(S("IMPVALREST"), Required);
    deposits.references(S("IDBMCLASSE"), S("PIBMCLASSI")).lockStamp(S("CODSES")).index({ S("PROGRINVENT") }).index({ S("IDCREDDEB") });

    DeclareViews(m);

    const QStringList titleColumns = List("IDTIPOBENE PROGRINVENT CODSTATO IDCREDDEB DTAPROVEN DTARILEV DTACESSAZ QTAORI IMPORIUNIT "
                                          "IDBMCOLLCONTEC DESCRIZIONE NOTE");
    m.entity(kPackage, S("PITitPartObb"), S("PITITPARTOBB"))
        .generatedKey()
        .ins(titleColumns)
        .check([titleColumns](EntityWrite& w) {
            if (w.op() == EntityOp::Delete) {
                // the detail rows go with the title
                w.sql().exec(S("DELETE FROM PITITPARTOBBDETT WHERE IDTITPARTOBB = ?"), { w.value(S("IDTITPARTOBB")) });
                return;
            }
            if (w.value(S("IDTIPOBENE")).isNull() || Empty(w, "DESCRIZIONE") || w.value(S("IDCREDDEB")).isNull() ||
                !Positive(w, "IMPORIUNIT") || !Positive(w, "QTAORI"))
                w.refuse(kMandatory);
            RequireRow(w, "IDTIPOBENE", "PITIPIBENE", "Il tipo di bene");
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "Il soggetto");
            RequireRow(w, "IDBMCOLLCONTEC", "PIBMCOLLCONTEC", "Il collegamento economico");
            CheckStateAndNumber(w, S("IDTITPARTOBB"), titleColumns);
        });
    m.entity(kPackage, S("PITitPartObbDett"), S("PITITPARTOBBDETT"))
        .ins(List("IDTITPARTOBB QUANTITA IMPNOMUNIT DTAINI DTAFIN NOTE"))
        .upd(List("QUANTITA IMPNOMUNIT DTAINI DTAFIN NOTE"))
        .check([](EntityWrite& w) {
            CheckDetail(w, "PITITPARTOBB", "IDTITPARTOBB", "PROGRDETT");
            if (w.op() == EntityOp::Delete)
                return;
            // an end before the start is the period the user gave; only missing values are refused
            if (w.value(S("DTAINI")).isNull() || w.value(S("DTAFIN")).isNull() || !Positive(w, "QUANTITA") || !Positive(w, "IMPNOMUNIT"))
                w.refuse(kMandatory);
        });

    m.entity(kPackage, S("PINatBene"), S("PINATBENE"))
        .generatedKey()
        .ins(List("FLDEBCRED DESTIPOBENE"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            const QString side = w.text(S("FLDEBCRED")).trimmed().toUpper();
            if (Empty(w, "DESTIPOBENE") || (side != QLatin1String("D") && side != QLatin1String("C")))
                w.refuse(S("Dati obbligatori non inseriti o errati"));
            w.set(S("FLDEBCRED"), side);
        });

    const QStringList debtColumns = List("IDNATBENE PROGRINVENT CODSTATO IDATTOPROPR IDCREDDEB DTAPROVEN DTARILEV DTACESSAZ IMPORTO "
                                         "DESCRIZIONE MODPAGRISC NOTE IDBMCOLLCONTEC IDRETEVIARIA IDOPERAPUBBL IDTERRENO IDFABBRICATO POSIZIONE");
    m.entity(kPackage, S("PIDebCred"), S("PIDEBCRED"))
        .generatedKey()
        .ins(debtColumns)
        .check([debtColumns](EntityWrite& w) {
            if (w.op() == EntityOp::Delete) {
                w.sql().exec(S("DELETE FROM PIDEBCREDRATE WHERE IDDEBCRED = ?"), { w.value(S("IDDEBCRED")) });
                return;
            }
            if (w.op() == EntityOp::Update) {
                // the register sends the links to real estate empty: an empty one keeps what is stored
                const QStringList links = List("IDRETEVIARIA IDOPERAPUBBL IDTERRENO IDFABBRICATO POSIZIONE");
                const QVariantHash stored = Stored(w, S("IDDEBCRED"), links);
                for (const QString& c : links)
                    if (w.text(c).trimmed().isEmpty())
                        w.set(c, stored.value(c));
            }
            if (w.value(S("IDNATBENE")).isNull() || Empty(w, "DESCRIZIONE") || w.value(S("IDCREDDEB")).isNull() || !Positive(w, "IMPORTO"))
                w.refuse(kMandatory);
            RequireRow(w, "IDNATBENE", "PINATBENE", "La natura del bene");
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "Il soggetto");
            RequireRow(w, "IDBMCOLLCONTEC", "PIBMCOLLCONTEC", "Il collegamento economico");
            if (FindTable(S("PIATTIPROPR")))
                RequireRow(w, "IDATTOPROPR", "PIATTIPROPR", "L'atto di proprietà");
            CheckStateAndNumber(w, S("IDDEBCRED"), debtColumns);
        });
    m.entity(kPackage, S("PIDebCredRate"), S("PIDEBCREDRATE"))
        .ins(List("IDDEBCRED FLRISCPAG DTASCADRATA IMPQUOTAINTER IMPQUOTACAPIT"))
        .upd(List("FLRISCPAG DTASCADRATA IMPQUOTAINTER IMPQUOTACAPIT"))
        .check([](EntityWrite& w) {
            CheckDetail(w, "PIDEBCRED", "IDDEBCRED", "NUMRATA");
            if (w.op() == EntityOp::Delete)
                return;
            // an instalment of capital only has no interest
            if (w.value(S("DTASCADRATA")).isNull() || !Positive(w, "IMPQUOTACAPIT") || w.value(S("IMPQUOTAINTER")).isNull() ||
                w.value(S("IMPQUOTAINTER")).toLongLong() < 0)
                w.refuse(kMandatory);
            w.set(S("FLRISCPAG"), w.text(S("FLRISCPAG")).trimmed().toUpper() == QLatin1String("S") ? S("S") : S("N"));
        });

    m.entity(kPackage, S("PIBeniDepos"), S("PIBENIDEPOS"))
        .generatedKey()
        .ins(List("IDBMCLASSE PROGRINVENT IDCREDDEB DTADEP IDVERBALEDEP IDATTOPROPRDEP IMPVALDEP DTAREST IDVERBALEREST IDATTOPROPRREST "
                  "IMPVALREST DESCRIZIONE SCOPO NOTE"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            if (Empty(w, "DESCRIZIONE") || w.value(S("IDCREDDEB")).isNull() || w.value(S("IDBMCLASSE")).isNull() || !Positive(w, "IMPVALDEP") ||
                w.value(S("DTADEP")).isNull())
                w.refuse(kMandatory);
            RequireRow(w, "IDCREDDEB", "CFANAGRCREDDEB", "Il depositante");
            RequireRow(w, "IDVERBALEDEP", "PIVERBALI", "Il verbale");
            RequireRow(w, "IDVERBALEREST", "PIVERBALI", "Il verbale");
            // the class names its category
            const auto category = w.sql().firstRow(S("SELECT IDBMCATEGORIA FROM PIBMCLASSI WHERE IDBMCLASSE = ?"), { w.value(S("IDBMCLASSE")) });
            if (!category)
                w.refuse(S("La classe %1 non esiste.").arg(w.text(S("IDBMCLASSE"))));
            w.set(S("IDBMCATEGORIA"), category->at(0));
            if (w.value(S("IMPVALREST")).isNull())
                w.set(S("IMPVALREST"), 0);
            const QString deposit = w.text(S("DTADEP")), back = w.text(S("DTAREST"));
            if (!back.isEmpty() && back < deposit)
                w.refuse(S("La data di restituzione precede la data di deposito."));
        });
}

} // namespace corvan::db::inventory
