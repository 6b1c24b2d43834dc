// The writes of the withholding types and the tax payment codes (package "pkIvaTabBase"), and the
// yearly chapters of a type (package "pkRitenute"): the link of one year and its duplication into
// the next year.
//
// A type's rates are percentages from 0 to 100; its SPLIT is 0 ordinary, 1 split payment or reverse
// charge relevant to VAT, 2 split payment not relevant to VAT; its tax code, when given, is one of
// the codes. A type or a code in use is not deleted. A yearly link names chapters of its year and
// side; a revenue chapter asks for the expenditure chapter that pays it over.

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/withholding/Form770.h"
#include "database/withholding/WithholdingTypeCalls.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kVat = S("pkIvaTabBase");
const QString kRit = S("pkRitenute");

// A percentage as the calls convert it ("22.5"), in hundredths; nullopt when it is no number.
std::optional<qint64> Hundredths(const QVariant& v)
{
    if (v.isNull())
        return 0;
    static const QRegularExpression number(S("^\\d{1,3}(\\.\\d{1,4})?$"));
    const QString text = v.toString().trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const qint64 units = text.section(QLatin1Char('.'), 0, 0).toLongLong();
    const QString decimals = text.section(QLatin1Char('.'), 1).leftJustified(4, QLatin1Char('0'));
    if (decimals.mid(2).toLongLong() != 0)
        return std::nullopt; // two decimals, as the form's edits
    return units * 100 + decimals.left(2).toLongLong();
}

bool FirstVersionEmpty(const QString& text) { return text.section(LangSeparator, 0, 0).trimmed().isEmpty(); }

void RefuseWhenUsed(EntityWrite& w, const QString& sql, const QVariant& key, const QString& message)
{
    if (w.sql().exists(sql, {key}))
        w.refuse(message);
}

const char* const kRates[][2] = {{"PERCASS", "assoggettabile"}, {"PERCRIT", "applicata"},   {"PERCINPS", "rilevante INPS"},
                                 {"PERCREG1", "regionale"},     {"PERCPROV1", "provinciale"}, {"PERCCOM", "comunale"}};

void CheckType(EntityWrite& w)
{
    const QVariant id = w.value(S("IDTIPORIT"));
    if (w.op() == EntityOp::Delete) {
        const QString used = S("Il tipo di ritenuta %1 è usato %2: non si può cancellare.").arg(id.toString());
        RefuseWhenUsed(w, S("SELECT 1 FROM CFDETTRIT WHERE IDTIPORIT = ?"), id, used.arg(S("dai mandati")));
        if (FindTable(S("CIDETTRIT")))
            RefuseWhenUsed(w, S("SELECT 1 FROM CIDETTRIT WHERE IDTIPORIT = ?"), id, used.arg(S("dalle fatture")));
        RefuseWhenUsed(w, S("SELECT 1 FROM CFDETTREVERSALI WHERE IDTIPORIT = ?"), id, used.arg(S("dalle reversali")));
        // its yearly chapters go with it
        w.sql().exec(S("DELETE FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ?"), {id});
        return;
    }
    if (id.toLongLong() <= 0 || id.toLongLong() > 999999999)
        w.refuse(S("Il codice del tipo di ritenuta deve essere un numero da 1 a 999999999."));
    if (FirstVersionEmpty(w.text(S("DESTIPORIT"))))
        w.refuse(S("La descrizione del tipo di ritenuta è obbligatoria."));
    for (const auto& [column, what] : kRates) {
        const std::optional<qint64> rate = Hundredths(w.value(S(column)));
        if (!rate || *rate > 100 * 100)
            w.refuse(S("La percentuale %1 deve essere un numero da 0 a 100 con al più due decimali.").arg(S(what)));
        if (w.value(S(column)).isNull())
            w.set(S(column), S("0"));
    }
    const QVariant split = w.value(S("SPLIT"));
    if (!split.isNull() && (split.toLongLong() < 0 || split.toLongLong() > 2))
        w.refuse(S("Split non valido: %1 (0 ordinario, 1 rilevante IVA, 2 non rilevante IVA).").arg(split.toString()));
    if (split.isNull())
        w.set(S("SPLIT"), 0);
    const QString code = w.text(S("CODTRIB")).trimmed();
    w.set(S("CODTRIB"), code.isEmpty() ? QVariant() : QVariant(code));
    if (!code.isEmpty() && !w.sql().exists(S("SELECT 1 FROM CFCODTRIB WHERE CODTRIB = ?"), {code}))
        w.refuse(S("Il codice tributo %1 non esiste.").arg(code));
}

void CheckCode(EntityWrite& w)
{
    const QString code = w.text(S("CODTRIB")).trimmed();
    if (w.op() == EntityOp::Delete) {
        RefuseWhenUsed(w, S("SELECT 1 FROM CFTIPIRITENUTE WHERE CODTRIB = ?"), code,
                       S("Il codice tributo %1 è usato dai tipi di ritenuta: non si può cancellare.").arg(code));
        return;
    }
    static const QRegularExpression digits(S("^\\d{1,4}$"));
    if (!digits.match(code).hasMatch())
        w.refuse(S("Il codice tributo deve essere di una a quattro cifre: '%1'.").arg(code));
    w.set(S("CODTRIB"), code);
    if (FirstVersionEmpty(w.text(S("DESTRIB"))))
        w.refuse(S("La descrizione del codice tributo è obbligatoria."));
    const QString flag = w.text(S("FL770S")).trimmed().toUpper();
    if (!flag.isEmpty() && flag != QLatin1String("S") && flag != QLatin1String("N"))
        w.refuse(S("Valore non valido per la presenza nel 770S: '%1' (S o N).").arg(flag));
    w.set(S("FL770S"), flag == QLatin1String("S") ? S("S") : S("N"));
}

// An insert whose key is typed by the user: the arguments of the update, no key given back.
FunctionImpl InsertTyped(QString table, QString key, QStringList columns, EntityCheck check, QString exists)
{
    return [=](CallContext& c) {
        const Table& t = *FindTable(table);
        QVariantHash vals{{key, c.value(key)}};
        for (const QString& col : columns)
            vals.insert(col, c.value(col));
        EntityWrite w(c, t, EntityOp::Insert, vals);
        check(w);
        vals = w.values();
        CheckNotHeldByOthers(c.sql(), table, S("*"), c.sessionCode());
        if (c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {vals.value(key)}))
            return c.fail(exists.arg(vals.value(key).toString()));
        vals.insert(S("CODSES"), c.sessionCode());
        InsertRow(c.sql(), t, vals);
        return 1;
    };
}

void RegisterTyped(const QString& entity, const QString& table, const QString& key, const QStringList& columns, EntityCheck check,
                   const QString& exists)
{
    Module& m = DeclareModule(S("withholding"), WithholdingModuleVersion);
    m.entity(kVat, entity, table).upd(columns).check(check);
    std::vector<Param> ins;
    for (const Param& p : FindFunction(kVat, S("fn%1Upd").arg(entity))->params)
        ins.push_back(p);
    ReplaceFunction(kVat, S("fn%1Ins").arg(entity), ins, InsertTyped(table, key, columns, check, exists));
}

// ---- yearly chapters

struct Chapter {
    QVariant id;
    QString cap, art;
};

std::optional<Chapter> ChapterOf(CallContext& c, const QVariant& id, int year, const char* side, const char* sideName)
{
    if (id.isNull())
        return std::nullopt;
    const auto row = c.sql().firstRow(S("SELECT ESER, APP, CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id});
    if (!row || row->at(0).toInt() != year || row->at(1).toString() != QLatin1String(side))
        c.refuse(S("Il capitolo %1 non è un capitolo di %2 dell'esercizio %3.").arg(id.toString(), S(sideName)).arg(year));
    return Chapter{id, row->at(2).toString(), row->at(3).toString()};
}

void CheckCostCentre(CallContext& c, const std::optional<Chapter>& chapter, const QVariant& cdc, const char* sideName)
{
    if (cdc.isNull())
        return;
    if (!chapter)
        c.refuse(S("Il centro di costo di %1 richiede il capitolo di %1.").arg(S(sideName)));
    if (!c.sql().exists(S("SELECT 1 FROM CFPEGPERCDC WHERE IDCAPITOLO = ? AND CODCDC = ?"), {chapter->id, cdc}))
        c.refuse(S("Il centro di costo %1 non è collegato al capitolo %2/%3.").arg(cdc.toString(), chapter->cap, chapter->art));
}

QVariant Trimmed(const QVariant& v)
{
    const QString t = v.toString().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// fnCFTipiRitCapPEG: the link of a type in a year; with the five values empty the link goes.
int WriteLink(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const QVariant type = c.value(S("IDTIPORIT"));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (type.isNull() || !sql.exists(S("SELECT 1 FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {type}))
        return c.fail(S("Il tipo di ritenuta %1 non esiste più: aggiornare i dati.").arg(type.toString()));
    if (!year || *year < 1900 || *year > 2100)
        return c.fail(S("Indicare l'esercizio del collegamento (quattro cifre)."));
    // the form writes the link while it holds the type, or from "RICERCA": never under another's lock
    CheckNotHeldByOthers(sql, S("CFTIPIRITENUTE"), LockKey({type}), c.sessionCode());
    const QVariant creditor = Trimmed(c.value(S("IDCREDDEBS")));
    const QVariant cdcE = Trimmed(c.value(S("CODCDCENTRATA"))), cdcS = Trimmed(c.value(S("CODCDCSPESA")));
    const QVariant capE = c.value(S("IDCAPENTRATA")), capS = c.value(S("IDCAPSPESA"));
    if (capE.isNull() && capS.isNull() && creditor.isNull() && cdcE.isNull() && cdcS.isNull()) {
        sql.exec(S("DELETE FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = ?"), {type, *year});
        return 1;
    }
    const int y = int(*year);
    const auto revenue = ChapterOf(c, capE, y, "E", "entrata");
    const auto expenditure = ChapterOf(c, capS, y, "S", "spesa");
    if (revenue && !expenditure)
        return c.fail(S("Con il capitolo di entrata indicare anche il capitolo di spesa da cui versare la ritenuta."));
    CheckCostCentre(c, revenue, cdcE, "entrata");
    CheckCostCentre(c, expenditure, cdcS, "spesa");
    if (!creditor.isNull() && !sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {creditor}))
        return c.fail(S("Il creditore %1 non esiste.").arg(creditor.toString()));
    const Table& t = *FindTable(S("CFTIPIRITCAPPEG"));
    const QVariantHash vals{{S("IDTIPORIT"), type},   {S("ESER"), *year},          {S("IDCAPENTRATA"), capE},
                            {S("IDCAPSPESA"), capS},  {S("IDCREDDEBS"), creditor}, {S("CODCDCENTRATA"), cdcE},
                            {S("CODCDCSPESA"), cdcS}, {S("CODSES"), c.sessionCode()}};
    if (sql.exists(S("SELECT 1 FROM CFTIPIRITCAPPEG WHERE IDTIPORIT = ? AND ESER = ?") + sql.forUpdate(), {type, *year}))
        UpdateRow(sql, t, {S("IDTIPORIT"), S("ESER")}, vals);
    else
        InsertRow(sql, t, vals);
    return 1;
}

// CFTipiRitCapPEGDuplicaIns: each link of the year into the next year, on the chapters of the same
// side, number and article there; a type already linked in the next year keeps its link, a chapter
// missing there leaves that side empty (and a link with neither chapter is not made), a cost centre
// not linked to the new chapter is left out. The output is the number of links made.
int DuplicateLinks(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year || *year < 1900 || *year > 2099)
        return c.fail(S("Indicare l'esercizio da duplicare (quattro cifre)."));
    const qint64 next = *year + 1;
    CheckNotHeldByOthers(sql, S("CFTIPIRITENUTE"), S("*"), c.sessionCode());
    const QString chapterThere = S("SELECT n.IDCAPITOLO FROM CFCAPITOLIPEG o JOIN CFCAPITOLIPEG n ON n.APP = o.APP AND n.CAP = o.CAP "
                                   "AND n.ART = o.ART AND n.ESER = ? WHERE o.IDCAPITOLO = ?");
    QSqlQuery q = sql.query(S("SELECT l.IDTIPORIT, l.IDCAPENTRATA, l.IDCAPSPESA, l.IDCREDDEBS, l.CODCDCENTRATA, l.CODCDCSPESA "
                              "FROM CFTIPIRITCAPPEG l WHERE l.ESER = ? AND NOT EXISTS (SELECT 1 FROM CFTIPIRITCAPPEG x "
                              "WHERE x.IDTIPORIT = l.IDTIPORIT AND x.ESER = ?) ORDER BY l.IDTIPORIT"),
                            {*year, next});
    std::vector<QVariantList> links;
    while (q.next())
        links.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    const Table& t = *FindTable(S("CFTIPIRITCAPPEG"));
    int made = 0;
    for (const QVariantList& l : links) {
        const auto moved = [&](const QVariant& chapter) { return chapter.isNull() ? QVariant() : sql.scalar(chapterThere, {next, chapter}); };
        const QVariant capE = moved(l.at(1)), capS = moved(l.at(2));
        if (capE.isNull() && capS.isNull())
            continue;
        const auto centre = [&](const QVariant& chapter, const QVariant& cdc) {
            return chapter.isNull() || cdc.isNull() ||
                           !sql.exists(S("SELECT 1 FROM CFPEGPERCDC WHERE IDCAPITOLO = ? AND CODCDC = ?"), {chapter, cdc})
                       ? QVariant()
                       : cdc;
        };
        InsertRow(sql, t,
                  {{S("IDTIPORIT"), l.at(0)}, {S("ESER"), next}, {S("IDCAPENTRATA"), capE}, {S("IDCAPSPESA"), capS},
                   {S("IDCREDDEBS"), l.at(3)}, {S("CODCDCENTRATA"), centre(capE, l.at(4))}, {S("CODCDCSPESA"), centre(capS, l.at(5))},
                   {S("CODSES"), c.sessionCode()}});
        ++made;
    }
    c.setOutput(S("NUMDUPLICATI"), QString::number(made));
    return 1;
}

} // namespace

void RegisterWithholdingTypes()
{
    RegisterTyped(S("CFTipiRitenute"), S("CFTIPIRITENUTE"), S("IDTIPORIT"),
                  {S("DESTIPORIT"), S("CODTRIB"), S("QUADRO770"), S("PERCASS"), S("PERCRIT"), S("PERCINPS"), S("PERCREG1"), S("PERCPROV1"),
                   S("PERCCOM"), S("SPLIT")},
                  CheckType, S("Esiste già un tipo di ritenuta con il codice %1."));
    RegisterTyped(S("CFCodTrib"), S("CFCODTRIB"), S("CODTRIB"), {S("DESTRIB"), S("FL770S")}, CheckCode,
                  S("Esiste già il codice tributo %1."));
    CheckDeclared<sf::fnCFCodTribIns, sf::fnCFCodTribUpd, sf::fnCFCodTribDel, sf::fnCFCodTribRLkDph,
        sf::fnCFCodTribRls>();
    Register<sf::fnCFTipiRitCapPEG>(WriteLink).withoutLock(
        S("i collegamenti annuali non hanno blocco proprio; un tipo bloccato da un'altra sessione è "
          "rifiutato"));
    Register<sf::CFTipiRitCapPEGDuplicaIns>(DuplicateLinks)
        .withoutLock(S("scrive soltanto collegamenti nuovi dell'esercizio seguente; rifiutata mentre un "
                       "altro utente modifica i tipi"));
}

} // namespace corvan::db
