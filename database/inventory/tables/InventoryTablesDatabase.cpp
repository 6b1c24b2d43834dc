// Tables and writes of the inventory's code lists. Every list has a key, a description in four
// languages and the lock stamp; a few carry a code, a flag or a link of their own, checked here.

#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "database/inventory/tables/TracPatrimonio.h"

#include "database/creditors/CreditorsDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <mutex>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBase = S("PkInventTabBase");
const QString kBis = S("PkInventTabBaseBis");

// A code list: its key, its four-language description and the columns `more` adds.
Table& List(Module& m, const char* table, const char* key, const char* description, const char* more = "")
{
    return Columns(m.table(S(table)), S("*%1:i %2:m255 %3").arg(S(key), S(description), S(more))).lockStamp(S("CODSES"));
}

// The description of a written row, in any of its languages, is not blank.
EntityCheck DescriptionRequired(const char* column)
{
    return [column](EntityWrite& w) {
        if (w.op() != EntityOp::Delete && w.text(S(column)).remove(LangSeparator).trimmed().isEmpty())
            w.refuse(S("Campi obbligatori non inseriti o errati"));
    };
}

// A row that rows of `table` still name by `column` is not deleted.
EntityCheck KeptWhileUsed(const char* column, const char* table, const char* what)
{
    return [=](EntityWrite& w) {
        if (w.op() == EntityOp::Delete && FindTable(S(table)) &&
            w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), { w.value(S(column)) }))
            w.refuse(S("Il dato %1 è usato da %2: non si può cancellare.").arg(w.text(S(column)), S(what)));
    };
}

// Two multi-language texts whose versions are the same, blanks around them aside.
bool SameVersions(const QString& a, const QString& b)
{
    const QStringList x = a.split(LangSeparator), y = b.split(LangSeparator);
    for (int i = 0; i < 4; ++i)
        if (x.value(i).trimmed() != y.value(i).trimmed())
            return false;
    return true;
}

// The first language version of a multi-language text, null when empty (as it is written).
QVariant FirstVersion(const QString& text)
{
    const QString first = text.section(LangSeparator, 0, 0);
    return first.isEmpty() ? QVariant() : QVariant(first);
}

// The row `key` names in `table` exists (no key: nothing to check).
void RequireRow(EntityWrite& w, const char* key, const char* table, const char* what)
{
    const QVariant v = w.value(S(key));
    if (!v.isNull() && !w.text(S(key)).isEmpty() && !w.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(key)), { v }))
        w.refuse(S("%1 %2 non esiste.").arg(S(what), w.text(S(key))));
}

void DeclareTables(Module& m)
{
    // the lists that the asset card picks from
    List(m, "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR");
    List(m, "PICONSERVAZ", "IDCONSERVAZ", "DESCONSERVAZ");
    List(m, "PIPROVENIENZE", "IDPROVENIENZA", "DESPROVENIENZA", "FLACQUCOSTR:t1").values(S("FLACQUCOSTR"), { S("A"), S("C"), S("N") });
    List(m, "PIRILEVCOMPIL", "IDRILEVCOMPIL", "DESRILEVCOMPIL", "FLRILEVCOMPIL:t1 NOTE:m4000");
    List(m, "PIAMMCOEFF", "IDAMMCOEFF", "DESAMMCOEFF").rate(S("PERCAMMCOEFF"));
    Columns(m.table(S("PIAMMGRADI")), S("*ESERAMMGRADI:i")).rate(S("PERCAMMGRADI")).lockStamp(S("CODSES"));
    List(m, "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ");
    List(m, "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ");
    List(m, "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT");
    List(m, "PITIPIVERBALE", "IDTIPOVERBALE", "DESTIPOVERBALE");
    List(m, "PITIPITRANS", "IDTIPOTRANS", "DESTIPOTRANS");
    List(m, "PITIPIATTOPR", "IDTIPOATTOPR", "DESTIPOATTOPR");
    List(m, "PIACCESSORI", "IDACCESSORIO", "DESACCESSORIO");
    List(m, "PIMANSIONI", "IDMANSIONE", "DESMANSIONE");
    List(m, "PITIPIVINCOLO", "IDTIPOVINCOLO", "DESTIPOVINCOLO", "FLCATEGORIA:t1");
    // the kind of value: whole, decimal, text, flag; a characteristic not flagged "S" is fixed
    List(m, "PICARATTTECN", "IDCARATTTECN", "DESCARATTTECN", "DESUNITAMISURA:t50 TIPOMISURA:t1 FLMODIFICA:t1")
        .values(S("TIPOMISURA"), { S("I"), S("D"), S("S"), S("F") });

    // classification of movable assets and the economic accounts of a class
    List(m, "PIBMCATEGORIE", "IDBMCATEGORIA", "DESBMCATEGORIA");
    List(m, "PIBMCLASSI", "IDBMCLASSE", "DESBMCLASSE", "IDBMCATEGORIA:i CODBMCLASSE:t10")
        .references(S("IDBMCATEGORIA"), S("PIBMCATEGORIE"))
        .index({ S("IDBMCATEGORIA") });
    Columns(m.table(S("PIBMCOLLCONTEC")), S("*IDBMCOLLCONTEC:i MASTRO:t4 CONTO:t40")).lockStamp(S("CODSES"));

    // cadastre
    List(m, "PIZONECENSUARIE", "IDZONACENSUARIA", "DESZONACENSUARIA", "CODZONACENSUARIA:t9");
    List(m, "PICATCATEGORIE", "IDCATCATEGORIA", "DESCATCATEGORIA", "CODCATGRUPPO:t1 NUMCATCATEGORIA:t2");
    List(m, "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI");
    List(m, "PICATQUARTIERI", "IDCATQUARTIERE", "DESCATQUARTIERE");
    List(m, "PICATCOLTURETAV", "IDCATCOLTURATAV", "DESCATCOLTURATAV", "CODCATCOLTURATAV:t10");

    // streets, buildings, rooms and the places assets stand at
    List(m, "PITOPONIMI", "IDTOPONIMO", "DESTOPONIMO");
    List(m, "PIFRAZIONI", "IDFRAZIONE", "DESFRAZIONE");
    // the toponym's and hamlet's descriptions are read through their keys; the toponym's first
    // version is kept on the street too (ORDTOPONIMO, by the writes of both), so that an index gives
    // the streets' order and their list shows its first rows before the rest are read
    Columns(m.table(S("PISTRADE")), S("*IDSTRADA:i IDTOPONIMO:i DESSTRADA:m255 IDFRAZIONE:i IDRCITTA:i ORDTOPONIMO:t255"))
        .lockStamp(S("CODSES"))
        .index({ S("IDTOPONIMO") })
        .index({ S("IDFRAZIONE") })
        .index({ S("ORDTOPONIMO"), S("DESSTRADA") });
    Columns(m.table(S("PIEDIFICI")), S("*IDEDIFICIO:i DESEDIFICIO:m255")).lockStamp(S("CODSES"));
    Columns(m.table(S("PILOCALI")), S("*IDEDIFICIO:i *NUMLOCALE:i DESLOCALE:m255"))
        .references(S("IDEDIFICIO"), S("PIEDIFICI"))
        .lockStamp(S("CODSES"));
    Columns(m.table(S("PILOCALIZZAZ")),
        S("*IDLOCALIZZAZ:i IDSTRADA:i NUMCIVICO:t10 LETTERA:t5 SCALA:t10 PIANO:m50 INTERNO:t10 IDEDIFICIO:i NUMLOCALE:i"))
        .references(S("IDSTRADA"), S("PISTRADE"))
        .references(S("IDEDIFICIO"), S("PIEDIFICI"))
        .lockStamp(S("CODSES"));

    // the officials: a party of the register, its centre and manager, its duty
    Columns(m.table(S("PIFUNZIONARI")), S("*IDFUNZIONARIO:i IDCREDDEB:i CODCDR:i IDMANSIONE:i"))
        .lockStamp(S("CODSES"))
        .index({ S("IDCREDDEB") });
}

// The plain lists: a generated key and the description.
void DeclarePlainLists(Module& m)
{
    struct Plain {
        const char* package;
        const char* entity;
        const char* table;
        const char* description;
    };
    const Plain plain[] = {
        { "Bis", "PIMansioni", "PIMANSIONI", "DESMANSIONE" },
        { "Bis", "PITipiTrans", "PITIPITRANS", "DESTIPOTRANS" },
        { "Bis", "PITipiManut", "PITIPIMANUT", "DESTIPOMANUT" },
        { "Bis", "PITipiAttoPr", "PITIPIATTOPR", "DESTIPOATTOPR" },
        { "Bis", "PIMotiviCessaz", "PIMOTIVICESSAZ", "DESMOTIVOCESSAZ" },
        { "Bis", "PITipiVariaz", "PITIPIVARIAZ", "DESTIPOVARIAZ" },
        { "Bis", "PITitoliPropr", "PITITOLIPROPR", "DESTITOLOPROPR" },
        { "Bis", "PITipiVerbale", "PITIPIVERBALE", "DESTIPOVERBALE" },
        { "Base", "PIAccessori", "PIACCESSORI", "DESACCESSORIO" },
        { "Base", "PIConservaz", "PICONSERVAZ", "DESCONSERVAZ" },
        { "Base", "PICatQualTerreni", "PICATQUALTERRENI", "DESCATQUALTERRENI" },
        { "Base", "PICatQuartieri", "PICATQUARTIERI", "DESCATQUARTIERE" },
    };
    for (const Plain& p : plain)
        m.entity(qstrcmp(p.package, "Bis") == 0 ? kBis : kBase, S(p.entity), S(p.table)).generatedKey().check(DescriptionRequired(p.description));
}

void DeclareEntities(Module& m)
{
    DeclarePlainLists(m);

    // lists with a flag or a code of their own
    m.entity(kBis, S("PIRilevCompil"), S("PIRILEVCOMPIL"))
        .generatedKey()
        .ins({ S("FLRILEVCOMPIL"), S("DESRILEVCOMPIL"), S("NOTE") })
        .check(DescriptionRequired("DESRILEVCOMPIL"));
    m.entity(kBis, S("PIProvenienze"), S("PIPROVENIENZE")).generatedKey().check(DescriptionRequired("DESPROVENIENZA"));
    m.entity(kBis, S("PITipiVincolo"), S("PITIPIVINCOLO"))
        .generatedKey()
        .ins({ S("FLCATEGORIA"), S("DESTIPOVINCOLO") })
        .check(DescriptionRequired("DESTIPOVINCOLO"));
    // a fixed characteristic keeps its description and is not deleted; the ones users add are modifiable
    m.entity(kBase, S("PICarattTecn"), S("PICARATTTECN"))
        .generatedKey()
        .ins({ S("DESCARATTTECN"), S("DESUNITAMISURA"), S("TIPOMISURA") })
        .check(DescriptionRequired("DESCARATTTECN"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Insert) {
                w.set(S("FLMODIFICA"), S("S"));
                return;
            }
            const auto row = w.sql().firstRow(S("SELECT FLMODIFICA, DESCARATTTECN, DESCARATTTECN__1, DESCARATTTECN__2, DESCARATTTECN__3 "
                                                "FROM PICARATTTECN WHERE IDCARATTTECN = ?"),
                { w.value(S("IDCARATTTECN")) });
            if (!row || row->value(0).toString() == S("S"))
                return;
            if (w.op() == EntityOp::Delete)
                w.refuse(S("La caratteristica %1 non è modificabile: non si può cancellare.").arg(w.text(S("IDCARATTTECN"))));
            QStringList stored;
            for (int i = 1; i <= 4; ++i)
                stored << row->value(i).toString();
            if (!SameVersions(stored.join(LangSeparator), w.text(S("DESCARATTTECN"))))
                w.refuse(S("La descrizione della caratteristica %1 non è modificabile.").arg(w.text(S("IDCARATTTECN"))));
        });
    // a code is kept in capitals, as the forms' masks show it
    m.entity(kBis, S("PIZoneCensuarie"), S("PIZONECENSUARIE"))
        .generatedKey()
        .ins({ S("CODZONACENSUARIA"), S("DESZONACENSUARIA") })
        .check(DescriptionRequired("DESZONACENSUARIA"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            const QString code = w.text(S("CODZONACENSUARIA")).trimmed().toUpper();
            if (code.isEmpty())
                w.refuse(S("Campi obbligatori non inseriti o errati"));
            w.set(S("CODZONACENSUARIA"), code);
        });
    m.entity(kBase, S("PICatCategorie"), S("PICATCATEGORIE"))
        .generatedKey()
        .ins({ S("CODCATGRUPPO"), S("NUMCATCATEGORIA"), S("DESCATCATEGORIA") })
        .check(DescriptionRequired("DESCATCATEGORIA"))
        .check([](EntityWrite& w) {
            if (w.op() != EntityOp::Delete)
                w.set(S("CODCATGRUPPO"), w.text(S("CODCATGRUPPO")).trimmed().toUpper());
        });
    m.entity(kBase, S("PICatColtureTav"), S("PICATCOLTURETAV"))
        .generatedKey()
        .ins({ S("CODCATCOLTURATAV"), S("DESCATCOLTURATAV") })
        .check(DescriptionRequired("DESCATCOLTURATAV"));

    // typed keys: the coefficient's code and the degree's year (no output slot)
    m.entity(kBase, S("PIAmmCoeff"), S("PIAMMCOEFF"))
        .ins({ S("IDAMMCOEFF"), S("DESAMMCOEFF"), S("PERCAMMCOEFF") })
        .check(DescriptionRequired("DESAMMCOEFF"))
        .check(KeptWhileUsed("IDAMMCOEFF", "PIBENIMOBILI", "beni mobili"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            // the plans' rows take no other share of the value a year
            bool ok = false;
            const double percent = w.value(S("PERCAMMCOEFF")).toDouble(&ok);
            if (w.value(S("PERCAMMCOEFF")).isNull() || !ok || percent < 0 || percent > 100)
                w.refuse(S("La percentuale del coefficiente di ammortamento deve essere compresa tra 0 e 100."));
        });
    m.entity(kBase, S("PIAmmGradi"), S("PIAMMGRADI")).check([](EntityWrite& w) {
        if (w.op() == EntityOp::Delete)
            return;
        const qint64 year = w.value(S("ESERAMMGRADI")).toLongLong();
        if (year < 1900 || year > 9999)
            w.refuse(S("Campi obbligatori non inseriti o errati"));
        const double degree = w.value(S("PERCAMMGRADI")).toDouble();
        if (degree < 0 || degree > 100)
            w.refuse(S("La percentuale deve essere compresa tra 0 e 100."));
    });

    // streets: toponym, name, hamlet and municipality
    m.entity(kBis, S("PIToponimi"), S("PITOPONIMI"))
        .generatedKey()
        .check(DescriptionRequired("DESTOPONIMO"))
        .check(KeptWhileUsed("IDTOPONIMO", "PISTRADE", "strade"))
        .check([](EntityWrite& w) {
            // a new name moves its streets in their list
            if (w.op() == EntityOp::Update)
                w.sql().later(S("UPDATE PISTRADE SET ORDTOPONIMO = ? WHERE IDTOPONIMO = ?"),
                    { FirstVersion(w.text(S("DESTOPONIMO"))), w.value(S("IDTOPONIMO")) });
        });
    m.entity(kBase, S("PIFrazioni"), S("PIFRAZIONI"))
        .generatedKey()
        .check(DescriptionRequired("DESFRAZIONE"))
        .check(KeptWhileUsed("IDFRAZIONE", "PISTRADE", "strade"));
    m.entity(kBis, S("PIStrade"), S("PISTRADE"))
        .generatedKey()
        .ins({ S("IDTOPONIMO"), S("DESSTRADA"), S("IDFRAZIONE"), S("IDRCITTA") })
        .upd({ S("IDTOPONIMO"), S("DESSTRADA"), S("IDFRAZIONE"), S("IDRCITTA") })
        .check(DescriptionRequired("DESSTRADA"))
        .check(KeptWhileUsed("IDSTRADA", "PILOCALIZZAZ", "localizzazioni"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            RequireRow(w, "IDTOPONIMO", "PITOPONIMI", "Il toponimo");
            RequireRow(w, "IDFRAZIONE", "PIFRAZIONI", "La frazione");
            RequireRow(w, "IDRCITTA", "CPCITTA", "La città");
            const QVariant toponym = w.text(S("IDTOPONIMO")).isEmpty()
                ? QVariant()
                : w.sql().scalar(S("SELECT DESTOPONIMO FROM PITOPONIMI WHERE IDTOPONIMO = ?"), { w.value(S("IDTOPONIMO")) });
            if (w.op() == EntityOp::Insert)
                w.set(S("ORDTOPONIMO"), toponym);
            else
                w.sql().later(S("UPDATE PISTRADE SET ORDTOPONIMO = ? WHERE IDSTRADA = ?"), { toponym, w.value(S("IDSTRADA")) });
        });

    // buildings and their rooms, numbered within the building
    m.entity(kBase, S("PIEdifici"), S("PIEDIFICI"))
        .generatedKey()
        .check(DescriptionRequired("DESEDIFICIO"))
        .check(KeptWhileUsed("IDEDIFICIO", "PILOCALI", "locali"))
        .check(KeptWhileUsed("IDEDIFICIO", "PILOCALIZZAZ", "localizzazioni"));
    m.entity(kBase, S("PILocali"), S("PILOCALI"))
        .ins({ S("IDEDIFICIO"), S("DESLOCALE") })
        .check(DescriptionRequired("DESLOCALE"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete) {
                if (w.sql().exists(S("SELECT 1 FROM PILOCALIZZAZ WHERE IDEDIFICIO = ? AND NUMLOCALE = ?"),
                        { w.value(S("IDEDIFICIO")), w.value(S("NUMLOCALE")) }))
                    w.refuse(S("Il locale %1 è usato da localizzazioni: non si può cancellare.").arg(w.text(S("NUMLOCALE"))));
                return;
            }
            if (w.value(S("IDEDIFICIO")).isNull())
                w.refuse(S("Campi obbligatori non inseriti o errati"));
            RequireRow(w, "IDEDIFICIO", "PIEDIFICI", "L'edificio");
            if (w.op() == EntityOp::Insert)
                w.set(S("NUMLOCALE"), w.sql().scalar(S("SELECT COALESCE(MAX(NUMLOCALE), 0) + 1 FROM PILOCALI WHERE IDEDIFICIO = ?"),
                                          { w.value(S("IDEDIFICIO")) }).toLongLong());
        });

    // categories (typed key) and their classes, whose code is unique within the category
    m.entity(kBase, S("PIBMCategorie"), S("PIBMCATEGORIE"))
        .ins({ S("IDBMCATEGORIA"), S("DESBMCATEGORIA") })
        .check(DescriptionRequired("DESBMCATEGORIA"))
        .check(KeptWhileUsed("IDBMCATEGORIA", "PIBMCLASSI", "classi"));
    m.entity(kBase, S("PIBMClassi"), S("PIBMCLASSI"))
        .generatedKey()
        .ins({ S("IDBMCATEGORIA"), S("CODBMCLASSE"), S("DESBMCLASSE") })
        .check(DescriptionRequired("DESBMCLASSE"))
        .check(KeptWhileUsed("IDBMCLASSE", "PIBENIMOBILI", "beni mobili"))
        .check([](EntityWrite& w) {
            if (w.op() == EntityOp::Delete)
                return;
            const QString code = w.text(S("CODBMCLASSE")).trimmed().toUpper();
            if (code.isEmpty() || w.value(S("IDBMCATEGORIA")).isNull())
                w.refuse(S("Campi obbligatori non inseriti o errati"));
            RequireRow(w, "IDBMCATEGORIA", "PIBMCATEGORIE", "La categoria");
            w.set(S("CODBMCLASSE"), code);
            const QVariant key = w.value(S("IDBMCLASSE"));
            if (w.sql().exists(S("SELECT 1 FROM PIBMCLASSI WHERE IDBMCATEGORIA = ? AND CODBMCLASSE = ? AND IDBMCLASSE <> ?"),
                    { w.value(S("IDBMCATEGORIA")), code, key.isNull() ? QVariant(0) : key }))
                w.refuse(S("Il codice classe %1 esiste già nella categoria.").arg(code));
        });
    // the ledger and account of the property side
    m.entity(kBase, S("PIBMCollContEc"), S("PIBMCOLLCONTEC")).generatedKey().check([](EntityWrite& w) {
        if (w.op() == EntityOp::Delete)
            return;
        const QString ledger = w.text(S("MASTRO")).trimmed(), account = w.text(S("CONTO")).trimmed();
        if (ledger.isEmpty() || account.isEmpty())
            w.refuse(S("Campi obbligatori non inseriti o errati"));
        if (!w.sql().exists(S("SELECT 1 FROM CFCONTICONTABECONOMICA c JOIN CFMASTRICONTABECONOMICA m ON m.MASTRO = c.MASTRO "
                                "WHERE c.MASTRO = ? AND c.CONTO = ? AND m.TIPO = 'P'"),
                { ledger, account }))
            w.refuse(S("Il conto %1 %2 non esiste tra i conti patrimoniali del piano dei conti economico.").arg(ledger, account));
    });

    // locations: a street or a building, and a room of that building (a shared one's update is the
    // asset module's, which knows the periods that use it)
    m.entity(kBase, S("PILocalizzaz"), S("PILOCALIZZAZ")).generatedKey().ins(inventory::LocationValues()).check([](EntityWrite& w) {
        if (w.op() != EntityOp::Delete)
            inventory::CheckLocation(w);
    });

    // officials: a party flagged as official
    m.entity(kBase, S("PIFunzionari"), S("PIFUNZIONARI")).generatedKey().check([](EntityWrite& w) {
        if (w.op() == EntityOp::Delete)
            return;
        if (w.value(S("IDCREDDEB")).isNull())
            w.refuse(S("Campi obbligatori non inseriti o errati"));
        if (!w.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ? AND FLFUNZIONARIO = 'S'"), { w.value(S("IDCREDDEB")) }))
            w.refuse(S("Il soggetto %1 non è un funzionario.").arg(w.text(S("IDCREDDEB"))));
        RequireRow(w, "IDMANSIONE", "PIMANSIONI", "La mansione");
        if (FindTable(S("CFCENTRIRESPONSABILITA")))
            RequireRow(w, "CODCDR", "CFCENTRIRESPONSABILITA", "L'assegnazione del centro");
    });
}

// The locations of a street, a building or a room, written for the session and read through a view
// of its own.
void DeclareLocationPrint(Module& m)
{
    const QString rows = S("PIPRNLOCALIZZAZ");
    Columns(m.table(rows),
        S("CODSES:i IDLOCALIZZAZ:i NUMCIVICO:t10 LETTERA:t5 SCALA:t10 PIANO:t4000 INTERNO:t10 DESTOPONIMO:t4000 DESSTRADA:t4000 "
          "DESFRAZIONE:t4000 DESCITTA:t4000 DESEDIFICIO:t4000 DESLOCALE:t4000"))
        .index({ S("CODSES") });
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNLocalizzazioni"),
        { In(S("IDSTRADA"), ParamType::Integer), In(S("IDEDIFICIO"), ParamType::Integer), In(S("NUMLOCALE"), ParamType::Integer), SessionParam(),
            Out(S("NOMEVISTA")) },
        [rows](CallContext& c) {
            // a street, a building or a room, and a room within its building
            const bool street = !c.isNull(S("IDSTRADA")), building = !c.isNull(S("IDEDIFICIO")), room = !c.isNull(S("NUMLOCALE"));
            if ((!street && !building && !room) || (room && !building))
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            QStringList where { S("1 = 1") };
            QVariantList values;
            for (const auto& [column, given] : { std::pair { "IDSTRADA", street }, { "IDEDIFICIO", building }, { "NUMLOCALE", room } })
                if (given) {
                    where << S("l.%1 = ?").arg(S(column));
                    values << c.value(S(column));
                }
            SqlRunner& sql = c.sql();
            sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(rows), { c.sessionCode() });
            c.registerWorkTable(rows);
            sql.exec(S("INSERT INTO %1 (CODSES, IDLOCALIZZAZ, NUMCIVICO, LETTERA, SCALA, PIANO, INTERNO, DESTOPONIMO, DESSTRADA, DESFRAZIONE, "
                       "DESCITTA, DESEDIFICIO, DESLOCALE) SELECT %2, l.IDLOCALIZZAZ, l.NUMCIVICO, l.LETTERA, l.SCALA, %3, l.INTERNO, %4, %5, %6, %7, %8, %9 "
                       "FROM PILOCALIZZAZ l LEFT JOIN PISTRADE st ON st.IDSTRADA = l.IDSTRADA "
                       "LEFT JOIN PITOPONIMI tp ON tp.IDTOPONIMO = st.IDTOPONIMO LEFT JOIN PIFRAZIONI fr ON fr.IDFRAZIONE = st.IDFRAZIONE "
                       "LEFT JOIN CPCITTA ct ON ct.IDRCITTA = st.IDRCITTA LEFT JOIN PIEDIFICI e ON e.IDEDIFICIO = l.IDEDIFICIO "
                       "LEFT JOIN PILOCALI lo ON lo.IDEDIFICIO = l.IDEDIFICIO AND lo.NUMLOCALE = l.NUMLOCALE WHERE ")
                         .arg(rows)
                         .arg(c.sessionCode())
                         .arg(MlJoinSql(S("PIANO"), S("l")), MlJoinSql(S("DESTOPONIMO"), S("tp")), MlJoinSql(S("DESSTRADA"), S("st")),
                             MlJoinSql(S("DESFRAZIONE"), S("fr")), MlJoinSql(S("DESCITTA"), S("ct")), MlJoinSql(S("DESEDIFICIO"), S("e")),
                             MlJoinSql(S("DESLOCALE"), S("lo"))) +
                    where.join(S(" AND ")),
                values);
            c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWPRNPILOCALIZZAZ"), S("SELECT * FROM %1 WHERE CODSES = :CODSESSIONE").arg(rows)));
            return 1;
        });
}

} // namespace

namespace inventory {

const QStringList& LocationValues()
{
    static const QStringList values { S("IDSTRADA"), S("NUMCIVICO"), S("LETTERA"), S("SCALA"), S("PIANO"), S("INTERNO"), S("IDEDIFICIO"),
        S("NUMLOCALE") };
    return values;
}

void CheckLocation(EntityWrite& w)
{
    if (w.value(S("IDSTRADA")).isNull() && w.value(S("IDEDIFICIO")).isNull())
        w.refuse(S("Dati obbligatori non inseriti o errati. Bisogna specificare almeno la Strada o l'Edificio."));
    if (!w.value(S("IDSTRADA")).isNull() && !w.sql().exists(S("SELECT 1 FROM PISTRADE WHERE IDSTRADA = ?"), { w.value(S("IDSTRADA")) }))
        w.refuse(S("La strada %1 non esiste.").arg(w.text(S("IDSTRADA"))));
    if (!w.value(S("NUMLOCALE")).isNull() &&
        !w.sql().exists(S("SELECT 1 FROM PILOCALI WHERE IDEDIFICIO = ? AND NUMLOCALE = ?"), { w.value(S("IDEDIFICIO")), w.value(S("NUMLOCALE")) }))
        w.refuse(S("Il locale %1 non appartiene all'edificio scelto.").arg(w.text(S("NUMLOCALE"))));
}

} // namespace inventory

void RegisterInventoryTablesDatabase()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterEngineDatabase();
        RegisterCreditorsDatabase();
        RegisterEconomicDatabase();
        Module& m = DeclareModule(QStringLiteral("inventory_tables"), 3);
        DeclareTables(m);
        DeclareLocationPrint(m);
        // the characteristics kept before the flag were the users' own
        m.upgradeStep(2, [](SqlRunner& sql) { sql.exec(S("UPDATE PICARATTTECN SET FLMODIFICA = 'S' WHERE FLMODIFICA IS NULL"), {}); });
        // the streets kept before their toponym's name was kept beside it
        m.upgradeStep(3, [](SqlRunner& sql) {
            sql.exec(S("UPDATE PISTRADE SET ORDTOPONIMO = (SELECT tp.DESTOPONIMO FROM PITOPONIMI tp WHERE tp.IDTOPONIMO = PISTRADE.IDTOPONIMO)"), {});
        });
        DeclareEntities(m);
        RegisterTracPatrimonioFunctions();
    });
}

} // namespace corvan::db
