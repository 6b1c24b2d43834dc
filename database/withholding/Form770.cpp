// Form 770 (package "pk770"): record A (the supply) and record B (the front page), one row each,
// written whole by their insert-or-update calls or both at once; the self-employment certificates of
// a declaration year, a percipient (CF770RECH) with its sums by payment reason (CF770DETTRECH),
// generated from the payments of the year before the declaration and kept by hand afterwards.

#include "database/withholding/Form770.h"

#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/expenditure/Generation.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

// Checks and stores the data of form 770 in four tables, and fills the two certificate tables from
// the payments. The lists kRecA, kRecB and kRecH drive both ends: ParamsOf turns them into the
// parameters that RegisterForm770 registers, and ValuesOf reads a call by those parameters, so a
// stored name must be a column too. A certificate is one CF770RECH row for the percipient and one
// CF770DETTRECH row for each reason; Part splits a call's values between them and the view
// VWFRM770RECH joins them again. Changes by hand are limited to the year in the option ESERCORSO.
QString S(const char* s) { return QString::fromUtf8(s); }

const QString kPk = S("pk770");

// "NAME" text, "NAME:d" date, "NAME:i" integer, "-" a value the call carries and nobody stores.
std::vector<Param> ParamsOf(const QString& spec)
{
    // Each "-" gets its own name, VUOTO1, VUOTO2 and so on, because it still takes a place in the
    // call; dropping it would shift the values after it. The suffix "a", for an amount, is known
    // too, and an item without a colon is text. So "DTA005:d - DES006" gives a date, VUOTO1 and a
    // text.
    std::vector<Param> out;
    int blank = 0;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("-")) {
            out.push_back(In(S("VUOTO%1").arg(++blank)));
            continue;
        }
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        const QString kind = item.section(QLatin1Char(':'), 1);
        out.push_back(In(name, kind == QLatin1String("d")   ? ParamType::Date
                               : kind == QLatin1String("i") ? ParamType::Integer
                               : kind == QLatin1String("a") ? ParamType::Amount
                                                            : ParamType::Text));
    }
    return out;
}

// Record A's 26 values, in the order of the call.
const char* const kRecA = "ID770RECA:i CODFORNITURA CODTPFORNITORE CFSFORNITORE DESCOGNOME DESNOME CODSESSO DTANASCITA:d "
                          "DESCITTANASCITA DESPROVNAS DESCITTARES DESPROVRES DESINDIRRES CODCAPRES DESDENOMIN DESCITTADOMFIS "
                          "DESPROVDOMFIS DESINDIRDOMFIS CAPDOMFIS DESCITTACAF DESPROVCAF DESINDIRCAF CAPCAF QTAPROGINVIO:i "
                          "QTATOTINVII:i DESNOTE";
// Record B's 103 values, in the order of the call.
const char* const kRecB =
    "ID770RECB:i CFSSOGGDICH - CFSPRODSOFTWARE INDCONFERMA CODVALUTA INDDICCORR INDDICPARZ INDDICINT INDEXCEPT DESCOGNOME DESNOME "
    "DESDENOM CODATTIVITA NUMTEL NUMFAX DESEMAIL DESCITTANAS DESPROVNAS DTANASC:d CODSESSO DESCITTA DESPROV DESINDIR CODCAP "
    "CODBELFIORE DTAVARDOM:d CODNATGIUR DTAVARSEDE:d DESCITTASEDE DESPROVSEDE DESINDIRSEDE CODCAPSEDE CODBELFIORESEDE CODSTATO "
    "CODSITUAZ CFSDICASTERO CODFISRF CODCARICARF DTACARICARF:d DESCOGNOMERF DESNOMERF CODSESSORF DTANASRF:d DESCITTANASRF "
    "DESPROVNASRF CODSTATORF DESSTATORF DESCITTARESRF DESINDIRRESRF TELRECAPITORF DTAFALLIMENTORF:d CFSDICHRF CODSEZIONE - "
    "QTACOMCERTLAVAUT:i INDQUADROSS INDQUADROST INDQUADROSV INDQUADROSX INDQUADROSY IND770ORD CFSOGGDICHREST CODSITPART INDFIRMA "
    "CFSSOGG1 CODSOGG1 INDFIRMASOGG1 CFSSOGG2 CODSOGG2 INDFIRMASOGG2 CFSSOGG3 CODSOGG3 INDFIRMASOGG3 CFSSOGG4 CODSOGG4 "
    "INDFIRMASOGG4 CFSSOGG5 CODSOGG5 INDFIRMASOGG5 CODNOTRASM INDCASATT INDINVIO INDRICTEL CODFISINTER CODISCRIZCAF CODIMPTEL "
    "DTAIMPEGNO:d INDFIRMAINT CODFISRESPCAF CODFISCAF CODFISPROF INDFIRMAVISTO QTAPROGPROT QTAPROT INDQUADROSSPAR INDQUADROSTPAR "
    "INDQUADROSVPAR INDQUADROSXPAR INDQUADROSYPAR - QTACOMCERTLAVAUTPAR:i DESSERTEL";
// A certificate's 45 values of the insert (the update puts identifier and year before them).
const char* const kRecH = "CFSSOSTIMP - CFS001 DES002 DES003 COD004 DTA005:d DES006 COD007 DES008 COD009 COD010:i DES016 DES011 "
                          "IND012:i COD013:i CFS012 DES013 DES014 COD015:i COD016 COD017:i IND018:i IMP019:a IMP020:a IMP021:a "
                          "IMP022:a COD023:i IMP023:a IMP024:a IMP025:a IMP026:a IMP027:a IMP028:a IMP039:a IMP040:a IMP041:a "
                          "IMP029:a IMP030:a IMP031:a IMP032:a IMP033:a IMP034:a IMP037:a IMP038:a";

// The letters accepted as a payment reason; F, J and K are not among them. ReasonSql builds its
// list from the same string, so generated and typed certificates agree.
const char* const kReasons = "ABCDEGHILMNOPQRSTUVWXYZ";

// The test goes by name: a real column whose name starts with VUOTO would be left out of the row
// without any message.
bool IsStored(const Param& p) { return !p.name.startsWith(QLatin1String("VUOTO")); }

// The values of a call by the names of its parameters, the carried blanks left out.
QVariantHash ValuesOf(CallContext& c, const std::vector<Param>& params)
{
    // Session and output parameters are left out because the map goes on to InsertRow or
    // UpdateRow, where each key is a column.
    QVariantHash v;
    for (const Param& p : params)
        if (p.dir == ParamDir::In && p.type != ParamType::Session && IsStored(p))
            v.insert(p.name, c.value(p.name));
    return v;
}

// An indicator is 1 or 0; empty is 0.
void Indicators(CallContext& c, QVariantHash& v)
{
    // INDEXCEPT starts with IND but is a code with its own list, so WriteRecB checks it through
    // Code. Only values are replaced while the loop runs, which leaves the iterator valid.
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("IND")) || it.key() == QLatin1String("INDEXCEPT"))
            continue;
        const QString t = it.value().toString().trimmed();
        if (!t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("1"))
            c.refuse(S("Valore non valido per %1: '%2' (1 o 0).").arg(it.key(), t));
        it.value() = t == QLatin1String("1") ? 1 : 0;
    }
}

// A code among `allowed`, or empty.
void Code(CallContext& c, QVariantHash& v, const QString& column, const QStringList& allowed, const QString& what)
{
    // The match is on the text: Range(1, 4) allows "4" and not "04". The trimmed value is written
    // back and an empty one becomes null, so blanks do not reach the column.
    const QString t = v.value(column).toString().trimmed();
    if (!t.isEmpty() && !allowed.contains(t))
        c.refuse(S("%1 non valido: '%2' (ammessi %3).").arg(what, t, allowed.join(S(", "))));
    v.insert(column, t.isEmpty() ? QVariant() : QVariant(t));
}

QStringList Range(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// The one row of a table of one row: the identifier given must be its own; an empty one names the
// row there is, or a new one.
int WriteSingle(CallContext& c, const QString& table, const QString& key, QVariantHash v)
{
    SqlRunner& sql = c.sql();
    const Table& t = *FindTable(table);
    // Null when the table is empty, otherwise the key of the stored row, against which the given
    // one is compared. With row 1 stored, an empty identifier updates row 1, and identifier 2 is
    // refused.
    const QVariant existing = sql.scalar(S("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1").arg(key, table) + sql.forUpdate());
    QVariant id = v.value(key);
    if (id.isNull())
        id = existing;
    else if (existing.isNull() || existing.toLongLong() != id.toLongLong())
        c.refuse(S("La riga %1 di %2 non esiste più: aggiornare i dati.").arg(id.toString(), table));
    if (id.isNull()) {
        v.insert(key, 1);
        InsertRow(sql, t, v);
        return 1;
    }
    v.insert(key, id);
    UpdateRow(sql, t, {key}, v);
    return 1;
}

int WriteRecA(CallContext& c)
{
    QVariantHash v = ValuesOf(c, FindFunction(kPk, S("fnCF770RECAInsUpd"))->params);
    static const QRegularExpression supply(S("^77S\\d\\d$"));
    // For example 77S11 passes, while 77S2011 and 77s11 do not. The value is not trimmed here, so
    // a leading blank is refused as well.
    if (!supply.match(v.value(S("CODFORNITURA")).toString()).hasMatch())
        c.refuse(S("Il Codice Fornitura deve essere \"77S\" seguito dalle ultime due cifre dell'anno della dichiarazione."));
    Code(c, v, S("CODTPFORNITORE"), {S("01"), S("06"), S("07"), S("08"), S("10")}, S("Tipo fornitore"));
    Code(c, v, S("CODSESSO"), {S("M"), S("F")}, S("Sesso"));
    // a single sending: the form always sends 0 and 0
    v.insert(S("QTAPROGINVIO"), v.value(S("QTAPROGINVIO")).isNull() ? 0 : v.value(S("QTAPROGINVIO")));
    v.insert(S("QTATOTINVII"), v.value(S("QTATOTINVII")).isNull() ? 0 : v.value(S("QTATOTINVII")));
    return WriteSingle(c, S("CF770RECA"), S("ID770RECA"), v);
}

int WriteRecB(CallContext& c)
{
    QVariantHash v = ValuesOf(c, FindFunction(kPk, S("fnCF770RECBInsUpd"))->params);
    Indicators(c, v);
    // An empty currency is refused too, unlike the codes below, which may stay empty.
    if (v.value(S("CODVALUTA")).toString().trimmed() != QLatin1String("E"))
        c.refuse(S("La valuta della dichiarazione è l'euro: \"E\"."));
    Code(c, v, S("INDEXCEPT"), {S("1"), S("3"), S("4")}, S("Codice eventi eccezionali"));
    // the column takes more than the file's field: refused here, not when the file is made
    const int mail = Form770Record('B').field(S("Email"))->length;
    // The limit is taken from the record's field, so check and message follow the file layout if
    // that changes. The length compared is that of the trimmed text.
    if (const qsizetype typed = v.value(S("DESEMAIL")).toString().trimmed().size(); typed > mail)
        c.refuse(S("Il campo \"Indirizzo di posta elettronica\" del frontespizio può contenere al massimo %1 "
                   "caratteri: ne contiene %2.")
                     .arg(mail)
                     .arg(typed));
    Code(c, v, S("CODNATGIUR"), Range(1, 45) + Range(50, 59), S("Natura giuridica"));
    Code(c, v, S("CODSTATO"), Range(1, 4), S("Stato del soggetto"));
    Code(c, v, S("CODSITUAZ"), {S("1"), S("2"), S("3"), S("5"), S("6")}, S("Situazione"));
    Code(c, v, S("CODCARICARF"), Range(1, 15), S("Codice carica"));
    Code(c, v, S("CODSEZIONE"), {S("1"), S("2"), S("4")}, S("Sezione"));
    Code(c, v, S("CODNOTRASM"), {S("1"), S("2")}, S("Caso di non trasmissione"));
    Code(c, v, S("CODIMPTEL"), {S("1"), S("2")}, S("Impegno alla presentazione telematica"));
    for (int i = 1; i <= 5; ++i)
        Code(c, v, S("CODSOGG%1").arg(i), Range(1, 4), S("Soggetto %1 della revisione").arg(i));
    for (const char* sex : {"CODSESSO", "CODSESSORF"})
        Code(c, v, S(sex), {S("M"), S("F")}, S("Sesso"));
    return WriteSingle(c, S("CF770RECB"), S("ID770RECB"), v);
}

// Both records in one transaction under the session's lock of the front page: either both are
// saved or neither.
int WriteFront(CallContext& c)
{
    // The whole table is locked under the key "*". Having no lock is refused just as another
    // session's lock is: without it, someone else may have saved the page since this form loaded
    // it.
    const std::optional<LockHolder> lock = FindLock(c.sql(), S("CF770RECB"), S("*"));
    if (!lock || lock->session != c.sessionCode())
        c.refuse(S("Il frontespizio del modello 770 non è bloccato da questa sessione: riprendere la modifica."));
    const std::vector<Param> a = FindFunction(kPk, S("fnCF770RECAInsUpd"))->params;
    const std::vector<Param> b = FindFunction(kPk, S("fnCF770RECBInsUpd"))->params;
    QStringList argsA, argsB;
    // A1, A2 and so on stand for record A's parameters by position, B1 and so on for record B's.
    // RegisterForm770 numbers them in the same way, blanks included, and the two must stay in step
    // or values land in the wrong columns. The output takes its place in the list as "?" and uses
    // up no number.
    int i = 0;
    for (const Param& p : a)
        argsA << (p.dir == ParamDir::Out ? S("?") : c.text(S("A%1").arg(++i)));
    i = 0;
    for (const Param& p : b)
        argsB << (p.dir == ParamDir::Out ? S("?") : c.text(S("B%1").arg(++i)));
    for (const auto& [fn, args] : {std::pair{S("fnCF770RECAInsUpd"), argsA}, std::pair{S("fnCF770RECBInsUpd"), argsB}}) {
        // Each record goes through its own function, so the same checks run as when it is saved
        // alone. Record A is written first; refusing when record B fails is what takes A back as
        // well.
        const CallResult r = c.call(kPk, fn, args);
        if (r.result < 1)
            c.refuse(r.errDiag);
    }
    return 1;
}

// ---- certificates

const char* const kPercipient[] = {"CFSSOSTIMP", "CFS001", "DES002", "DES003", "COD004", "DTA005", "DES006", "COD007", "DES008", "COD009",
                                   "COD010",     "DES016", "DES011", "IND012", "COD013", "CFS012", "DES013", "DES014", "COD015"};

// A column is the percipient's when kPercipient names it; otherwise it goes with the reason. A new
// percipient column therefore has to be added to kPercipient too, or it would be sent to
// CF770DETTRECH.
QVariantHash Part(const QVariantHash& v, bool percipient)
{
    QVariantHash out;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        bool isPercipient = false;
        for (const char* col : kPercipient)
            isPercipient = isPercipient || it.key() == QLatin1String(col);
        if (isPercipient == percipient)
            out.insert(it.key(), it.value());
    }
    return out;
}

// Returns the values made ready for storing: tax code and reason in capitals, checked codes
// trimmed, and empty indicators, amounts and COD013 as 0. Callers must use the returned map, as
// the argument is a copy. Insert and update both pass through here; GenerateCertificates does not
// and sets these defaults itself.
QVariantHash CheckCertificate(CallContext& c, QVariantHash v)
{
    const QString cf = v.value(S("CFS001")).toString().trimmed().toUpper();
    if (cf.isEmpty() || v.value(S("DES002")).toString().trimmed().isEmpty())
        c.refuse(S("Codice fiscale e Cognome o Denominazione del percipiente sono obbligatori."));
    // Exactly 11 or exactly 16 characters, since the optional group adds five at once. Only the
    // form of the code is checked, not its check character.
    static const QRegularExpression code(S("^[A-Z0-9]{11}([A-Z0-9]{5})?$"));
    if (!code.match(cf).hasMatch())
        c.refuse(S("Il codice fiscale del percipiente '%1' non è valido (11 o 16 caratteri).").arg(cf));
    v.insert(S("CFS001"), cf);
    const QString reason = v.value(S("COD016")).toString().trimmed().toUpper();
    // The length test is needed because contains looks for a substring: "AB", and an empty text
    // too, would be found in kReasons.
    if (reason.size() != 1 || !QString::fromLatin1(kReasons).contains(reason))
        c.refuse(S("Causale non valida: '%1'.").arg(reason));
    v.insert(S("COD016"), reason);
    Code(c, v, S("COD004"), {S("M"), S("F")}, S("Sesso"));
    Code(c, v, S("COD010"), Range(1, 24), S("Codice regione"));
    Code(c, v, S("COD013"), Range(0, 4), S("Eventi eccezionali"));
    Code(c, v, S("COD023"), Range(1, 3), S("Codice delle altre somme non soggette"));
    for (const char* ind : {"IND012", "IND018"}) {
        const QString t = v.value(S(ind)).toString();
        if (!t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("1"))
            c.refuse(S("Valore non valido per %1: '%2' (1 o 0).").arg(S(ind), t));
        v.insert(S(ind), t == QLatin1String("1") ? 1 : 0);
    }
    if (v.value(S("COD013")).isNull())
        v.insert(S("COD013"), 0);
    const QVariant year = v.value(S("COD017"));
    if (!year.isNull() && (year.toLongLong() < 1900 || year.toLongLong() > 2100))
        c.refuse(S("L'anno a cui si riferiscono le somme deve avere quattro cifre: %1.").arg(year.toString()));
    // An amount left empty is stored as 0, so sums over the certificates meet no nulls from this
    // path.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key().startsWith(QLatin1String("IMP")) && it.value().isNull())
            it.value() = qint64(0);
    return v;
}

int CurrentYear(CallContext& c)
{
    // A missing option reads as an empty text, fails to convert and is refused, so the year never
    // falls back to a default.
    const QVariant y = c.sql().scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
    bool ok = false;
    const int year = y.toString().trimmed().toInt(&ok);
    if (!ok)
        c.refuse(S("Manca l'opzione ESERCORSO: non si sa in quale anno della dichiarazione inserire."));
    return year;
}

void RefuseOtherYears(CallContext& c, int year)
{
    // Guards update and delete, where the year comes from the call. Insert needs no such test, as
    // it takes its year from CurrentYear.
    if (year != CurrentYear(c))
        c.refuse(S("Le certificazioni del %1 non sono del 770 corrente: si possono soltanto consultare.").arg(year));
}

// A percipient is recognised by tax code within the year. For a known one only the row of the
// reason is written: the name and address in the call are dropped and the stored ones stay. With
// reason A stored, a call for M adds a second row under the same ID770RECH, and another call for A
// fails.
int InsertCertificate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const int year = CurrentYear(c);
    LockCheck(sql, S("CF770RECH"), S("*"), LockIntent::Insert).refuseHeldByOthers(c.sessionCode());
    QVariantHash v = CheckCertificate(c, ValuesOf(c, FindFunction(kPk, S("fnCF770RECHIns"))->params));
    // one session at a time looks for the percipient and numbers the year's certificates
    generation::SerialiseNumbering(sql, S("CF770RECH"), year);
    // a percipient already certified in the year gets the new reason
    QVariant id = sql.scalar(S("SELECT MIN(ID770RECH) FROM CF770RECH WHERE ESERDICH = ? AND CFS001 = ?"), {year, v.value(S("CFS001"))});
    if (!id.isNull()) {
        if (sql.exists(S("SELECT 1 FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ? AND COD016 = ?"), {id, year, v.value(S("COD016"))}))
            return c.fail(S("Il percipiente %1 ha già la causale %2 nel %3: modificarla.")
                              .arg(v.value(S("CFS001")).toString(), v.value(S("COD016")).toString())
                              .arg(year));
        // The percipient exists already, so someone may be changing it: its own lock is checked
        // besides the one on the table.
        CheckNotHeldByOthers(sql, S("CF770RECH"), LockKey({id, year}), c.sessionCode());
    } else {
        // Numbers start again each year: the first percipient of a year gets 1, and after 41 comes
        // 42. ID770RECH is therefore a key only together with ESERDICH.
        id = sql.scalar(S("SELECT COALESCE(MAX(ID770RECH), 0) + 1 FROM CF770RECH WHERE ESERDICH = ?"), {year});
        QVariantHash p = Part(v, true);
        p.insert(S("ID770RECH"), id);
        p.insert(S("ESERDICH"), year);
        p.insert(S("CODTIPOPER"), S("I"));
        p.insert(S("CODSES"), c.sessionCode());
        InsertRow(sql, *FindTable(S("CF770RECH")), p);
    }
    QVariantHash d = Part(v, false);
    d.insert(S("ID770RECH"), id);
    d.insert(S("ESERDICH"), year);
    d.insert(S("CODSES"), c.sessionCode());
    InsertRow(sql, *FindTable(S("CF770DETTRECH")), d);
    c.setOutput(S("ID770RECHNEW"), id.toString());
    c.setOutput(S("ESERDICHNEW"), QString::number(year));
    return 1;
}

std::pair<QVariant, int> Key(CallContext& c)
{
    const QVariant id = c.value(S("ID770RECH"));
    const std::optional<qint64> year = c.integer(S("ESERDICH"));
    if (id.isNull() || !year)
        c.refuse(S("Certificazione non specificata: progressivo e anno della dichiarazione."));
    return {id, int(*year)};
}

// The caller must hold the lock on the certificate, which is given back only after both rows are
// written. The percipient's data are shared by all its reasons, so a change made while editing one
// reason shows on the others.
int UpdateCertificate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [id, year] = Key(c);
    RefuseOtherYears(c, year);
    RequireHeldLock(sql, S("CF770RECH"), {id, year}, c.sessionCode(), S("La certificazione %1 non esiste più: aggiornare i dati."));
    QVariantHash v = CheckCertificate(c, ValuesOf(c, FindFunction(kPk, S("fnCF770RECHUpd"))->params));
    const QString reason = v.value(S("COD016")).toString();
    QVariantHash p = Part(v, true);
    p.insert(S("ID770RECH"), id);
    p.insert(S("ESERDICH"), year);
    p.insert(S("CODTIPOPER"), S("A"));
    p.insert(S("CODSES"), c.sessionCode());
    UpdateRow(sql, *FindTable(S("CF770RECH")), {S("ID770RECH"), S("ESERDICH")}, p);
    QVariantHash d = Part(v, false);
    d.insert(S("ID770RECH"), id);
    d.insert(S("ESERDICH"), year);
    d.insert(S("CODSES"), c.sessionCode());
    const Table& dett = *FindTable(S("CF770DETTRECH"));
    if (sql.exists(S("SELECT 1 FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ? AND COD016 = ?"), {id, year, reason})) {
        UpdateRow(sql, dett, {S("ID770RECH"), S("ESERDICH"), S("COD016")}, d);
    } else {
        // a new letter moves the percipient's only reason; with several the row to change is unknown
        const qint64 reasons = sql.scalar(S("SELECT COUNT(*) FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ?"), {id, year}).toLongLong();
        if (reasons > 1)
            c.refuse(S("Il percipiente ha più causali: per cambiare causale cancellare la riga e inserirne una nuova."));
        // COD016 is part of the key, so a change of letter is a delete and an insert. With A alone
        // stored, a call with M removes A and adds M; with A and C stored, M is refused, while a
        // call with C updates the C row.
        sql.exec(S("DELETE FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ?"), {id, year});
        InsertRow(sql, dett, d);
    }
    ReleaseLock(sql, S("CF770RECH"), LockKey({id, year}), c.sessionCode());
    return 1;
}

int DeleteCertificate(CallContext& c)
{
    SqlRunner& sql = c.sql();
    const auto [id, year] = Key(c);
    RefuseOtherYears(c, year);
    RequireHeldLock(sql, S("CF770RECH"), {id, year}, c.sessionCode(), S("La certificazione %1 non esiste più: aggiornare i dati."));
    // The reason gets the same trimming and capitals as in CheckCertificate, or a small letter
    // would not match the stored one.
    const QString reason = c.text(S("COD016")).trimmed().toUpper();
    if (sql.exec(S("DELETE FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ? AND COD016 = ?"), {id, year, reason}) == 0)
        return c.fail(S("Il percipiente %1 non ha la causale '%2' nel %3: aggiornare i dati.").arg(id.toString(), reason).arg(year));
    // the percipient goes with its last reason
    if (!sql.exists(S("SELECT 1 FROM CF770DETTRECH WHERE ID770RECH = ? AND ESERDICH = ?"), {id, year}))
        sql.exec(S("DELETE FROM CF770RECH WHERE ID770RECH = ? AND ESERDICH = ?"), {id, year});
    ReleaseLock(sql, S("CF770RECH"), LockKey({id, year}), c.sessionCode());
    return 1;
}

// The reason of a type: its box of form 770 when that is one reason letter, else "A" (self-employment
// in the exercise of a profession).
QString ReasonSql()
{
    // The result is an SQL expression over the alias t, which the query using it must give to
    // CFTIPIRITENUTE. A box holding " m " yields M; an empty one, an F or one with two letters
    // yields A.
    QStringList letters;
    for (const char* r = kReasons; *r; ++r)
        letters << S("'%1'").arg(QLatin1Char(*r));
    return S("CASE WHEN UPPER(TRIM(COALESCE(t.QUADRO770, ''))) IN (%1) THEN UPPER(TRIM(t.QUADRO770)) ELSE 'A' END").arg(letters.join(S(", ")));
}

// fnVwFrm770RECHIns: the certificates of the declaration year, made again from the payment orders of
// the year before it (not annulled) that withheld a tax whose code is in form 770S: one percipient per
// creditor, one row of sums per reason. Rows made or changed by hand in that year are replaced.
int GenerateCertificates(CallContext& c)
{
    SqlRunner& sql = c.sql();
    // The year in the call is that of the declaration, while the payments read are those of the
    // year before: 2012 takes the orders of 2011.
    const int year = DeclarationYear(c);
    // nobody edits a certificate while they are made again
    CheckNotHeldByOthers(sql, S("CF770RECH"), S("*"), c.sessionCode());
    // The query only lists the keys that others have locked; CheckNotHeldByOthers decides on each.
    // The keys are collected first, so the checks do not run their own statements while this one
    // is still being read.
    QSqlQuery held = sql.query(S("SELECT CHIAVE FROM CFLOCKS WHERE TABELLA = 'CF770RECH' AND CODSESSIONE <> ?"), {c.sessionCode()});
    QStringList keys;
    while (held.next())
        keys << held.value(0).toString();
    for (const QString& key : keys)
        CheckNotHeldByOthers(sql, S("CF770RECH"), key, c.sessionCode());
    // The rows of the reasons go before their percipients. Deleting comes ahead of finding the
    // payments, so the refusal further down has to undo it.
    sql.exec(S("DELETE FROM CF770DETTRECH WHERE ESERDICH = ?"), {year});
    sql.exec(S("DELETE FROM CF770RECH WHERE ESERDICH = ?"), {year});
    // the sums as integers: PostgreSQL gives a numeric SUM of BIGINT
    const QString sums = S("SELECT d.IDCREDDEB, %1 AS CAUSALE, CAST(SUM(COALESCE(r.IMPORTO, 0) + COALESCE(r.IMPNSOGG, 0)) AS BIGINT), "
                           "CAST(SUM(COALESCE(r.IMPNSOGG, 0)) AS BIGINT), CAST(SUM(COALESCE(r.IMPORTO, 0)) AS BIGINT), "
                           "CAST(SUM(COALESCE(r.IMPRIT, 0)) AS BIGINT), CAST(SUM(COALESCE(r.IMPREG1, 0)) AS BIGINT), "
                           "CAST(SUM(COALESCE(r.IMPCOM, 0)) AS BIGINT) "
                           "FROM CFDETTRIT r JOIN CFMANDATI m ON m.IDMAND = r.IDMAND "
                           "JOIN CFDETTMANDATI d ON d.IDMAND = r.IDMAND AND d.NUMDETTMAND = r.NUMDETTMAND "
                           "JOIN CFTIPIRITENUTE t ON t.IDTIPORIT = r.IDTIPORIT JOIN CFCODTRIB k ON k.CODTRIB = t.CODTRIB "
                           "WHERE m.ESER = ? AND m.DTAANN IS NULL AND k.FL770S = 'S' AND COALESCE(t.SPLIT, 0) = 0 AND d.IDCREDDEB IS NOT NULL "
                           "GROUP BY d.IDCREDDEB, %1")
                             .arg(ReasonSql());
    // The payees are those the sums query returns, put inside as a subquery, so both queries rest
    // on the same conditions and take one parameter, the payment year. Ordering by name makes the
    // certificate numbers follow the names. A creditor without a CODFISC is given its PARTIVA as
    // tax code.
    const QString payees = S("SELECT a.IDCREDDEB, UPPER(COALESCE(NULLIF(TRIM(a.CODFISC), ''), a.PARTIVA)), a.RAGSOC, a.COGNOME, a.NOME, "
                             "a.SESSO, a.DTANAS, %1, pn.DESSIGLAPROV, %2, pr.DESSIGLAPROV, cr.CODBELFIORE, a.INDIRIZZO "
                             "FROM CFANAGRCREDDEB a LEFT JOIN CPCITTA cn ON cn.IDRCITTA = a.IDRCITTANAS "
                             "LEFT JOIN CPPROVINCIA pn ON pn.IDRPROVINCIA = cn.IDRPROVINCIA "
                             "LEFT JOIN CPCITTA cr ON cr.IDRCITTA = a.IDRCITTARES LEFT JOIN CPPROVINCIA pr ON pr.IDRPROVINCIA = cr.IDRPROVINCIA "
                             "WHERE a.IDCREDDEB IN (SELECT s.IDCREDDEB FROM (%3) s) ORDER BY a.DENOMINAZIONE, a.IDCREDDEB")
                               .arg(S("cn.DESCITTA"), S("cr.DESCITTA"), sums);
    QSqlQuery q = sql.query(payees, {year - 1});
    RowInserts percipients(sql, *FindTable(S("CF770RECH")));
    // Leads from the creditor to the number given as ID770RECH. Numbers start at 1, so the 0 that
    // idOf.value returns for an unknown creditor cannot be a real one.
    QHash<qint64, qint64> idOf;
    qint64 next = 0;
    while (q.next()) {
        // A filled RAGSOC makes the percipient a company: DES002 takes that name, while first
        // name, sex and birth data stay null. Otherwise DES002 is the surname.
        const bool company = !q.value(2).toString().trimmed().isEmpty();
        idOf.insert(q.value(0).toLongLong(), ++next);
        // Town names can hold one part per language, split by LangSeparator; the first part is
        // used. The tax code is cut to the 16 characters that CFS001 holds.
        percipients.add({{S("ID770RECH"), next},
                         {S("ESERDICH"), year},
                         {S("CODTIPOPER"), S("I")},
                         {S("CFS001"), q.value(1).toString().left(16)},
                         {S("DES002"), company ? q.value(2) : q.value(3)},
                         {S("DES003"), company ? QVariant() : q.value(4)},
                         {S("COD004"), company ? QVariant() : q.value(5)},
                         {S("DTA005"), company ? QVariant() : q.value(6)},
                         {S("DES006"), company ? QVariant() : QVariant(q.value(7).toString().section(LangSeparator, 0, 0))},
                         {S("COD007"), company ? QVariant() : q.value(8)},
                         {S("DES008"), q.value(9).toString().section(LangSeparator, 0, 0)},
                         {S("COD009"), q.value(10)},
                         {S("DES016"), q.value(11)},
                         {S("DES011"), q.value(12)},
                         {S("IND012"), 0},
                         {S("COD013"), 0},
                         {S("CODSES"), c.sessionCode()}});
    }
    // nothing to certify: the certificates of the year stay as they were, and the clerk learns why
    if (next == 0)
        c.refuse(S("Non ci sono mandati del %1 con ritenute del modello 770S: nessuna certificazione generata per il %2.").arg(year - 1).arg(year));
    percipients.flush();
    // The same text is run on its own here, ordered by position: creditor, then reason. Its
    // grouping has already merged withholding types that share a letter, so a creditor with two
    // types in box A gets a single row A.
    QSqlQuery s = sql.query(sums + S(" ORDER BY 1, 2"), {year - 1});
    RowInserts rows(sql, *FindTable(S("CF770DETTRECH")));
    while (s.next()) {
        const qint64 id = idOf.value(s.value(0).toLongLong());
        // A creditor that appears in the sums but has no row in CFANAGRCREDDEB got no number, and
        // its sums are skipped.
        if (id == 0)
            continue;
        QVariantHash d{{S("ID770RECH"), id}, {S("ESERDICH"), year}, {S("COD016"), s.value(1)}, {S("COD017"), year - 1},
                       {S("IND018"), 0},    {S("IMP019"), s.value(2).toLongLong()}, {S("IMP021"), s.value(3).toLongLong()},
                       {S("IMP022"), s.value(4).toLongLong()}, {S("IMP023"), s.value(5).toLongLong()},
                       {S("IMP026"), s.value(6).toLongLong()}, {S("IMP039"), s.value(7).toLongLong()}, {S("CODSES"), c.sessionCode()}};
        // the other sums not subject to withholding are of the third kind: other income not subject
        if (s.value(3).toLongLong() != 0)
            d.insert(S("COD023"), 3);
        // The amounts that the withholdings give no figure for are set to 0, so that no IMP column
        // of a generated row is null.
        for (const char* imp : {"IMP020", "IMP024", "IMP025", "IMP027", "IMP028", "IMP029", "IMP030", "IMP031", "IMP032", "IMP033", "IMP034",
                                "IMP037", "IMP038", "IMP040", "IMP041"})
            d.insert(S(imp), qint64(0));
        rows.add(d);
    }
    rows.flush();
    return 1;
}

} // namespace

// Takes exactly four digits: 2012 passes, 12 and 20123 are refused. After the pattern has matched,
// toInt has nothing left to fail on.
int DeclarationYear(CallContext& c)
{
    const QString text = c.text(S("ESERDICH")).trimmed();
    static const QRegularExpression fourDigits(S("^\\d{4}$"));
    if (!fourDigits.match(text).hasMatch())
        c.refuse(S("Indicare l'anno della dichiarazione con quattro cifre: '%1'.").arg(text));
    return text.toInt();
}

void DeclareForm770(Module& m)
{
    Columns(m.table(S("CF770RECA")),
            S("*ID770RECA:i CODFORNITURA:t5 CODTPFORNITORE:t2 CFSFORNITORE:t16 DESCOGNOME:t24 DESNOME:t20 CODSESSO:t1 DTANASCITA:d "
              "DESCITTANASCITA:t40 DESPROVNAS:t2 DESCITTARES:t40 DESPROVRES:t2 DESINDIRRES:t35 CODCAPRES:t5 DESDENOMIN:t60 "
              "DESCITTADOMFIS:t40 DESPROVDOMFIS:t2 DESINDIRDOMFIS:t35 CAPDOMFIS:t5 DESCITTACAF:t40 DESPROVCAF:t2 DESINDIRCAF:t35 "
              "CAPCAF:t5 QTAPROGINVIO:i QTATOTINVII:i DESNOTE:t2000"))
        .lockStamp(S("CODSES"));
    // The columns from QTACOMCERTLAVDIP to the end are not among the values of kRecB, so saving
    // the front page does not set them. A name added to kRecB needs its column here.
    Columns(m.table(S("CF770RECB")),
            S("*ID770RECB:i CFSSOGGDICH:t16 CFSPRODSOFTWARE:t16 DESDENOM:t60 DESCOGNOME:t24 DESNOME:t20 CODATTIVITA:t6 NUMTEL:t12 "
              "NUMFAX:t12 DESEMAIL:t100 DESCITTANAS:t40 DESPROVNAS:t2 DTANASC:d CODSESSO:t1 DESCITTA:t40 DESPROV:t2 DESINDIR:t35 "
              "CODCAP:t5 CODBELFIORE:t4 DTAVARDOM:d DESCITTASEDE:t40 DESPROVSEDE:t2 DESINDIRSEDE:t35 CODCAPSEDE:t5 CODBELFIORESEDE:t4 "
              "DTAVARSEDE:d CODSTATO:t1 CODNATGIUR:t2 CODSITUAZ:t1 CFSDICASTERO:t11 INDDICCORR:i INDDICINT:i INDDICPARZ:i "
              "INDCONFERMA:i INDEXCEPT:t1 CODVALUTA:t1 CODFISRF:t16 CODCARICARF:t2 DTACARICARF:d DESCOGNOMERF:t24 DESNOMERF:t20 "
              "CODSESSORF:t1 DTANASRF:d DESCITTANASRF:t40 DESPROVNASRF:t2 CODSTATORF:t3 DESSTATORF:t24 DESCITTARESRF:t40 "
              "DESINDIRRESRF:t35 TELRECAPITORF:t12 DTAFALLIMENTORF:d CFSDICHRF:t11 QTACOMCERTLAVAUT:i INDQUADROSS:i INDQUADROST:i "
              "INDQUADROSV:i INDQUADROSX:i INDQUADROSY:i IND770ORD:i CODSEZIONE:t1 CFSOGGDICHREST:t16 CODNOTRASM:t1 INDCASATT:i "
              "CODSITPART:t2 INDINVIO:i INDFIRMA:i CFSSOGG1:t16 CODSOGG1:t1 INDFIRMASOGG1:i CFSSOGG2:t16 CODSOGG2:t1 INDFIRMASOGG2:i "
              "CFSSOGG3:t16 CODSOGG3:t1 INDFIRMASOGG3:i CFSSOGG4:t16 CODSOGG4:t1 INDFIRMASOGG4:i CFSSOGG5:t16 CODSOGG5:t1 "
              "INDFIRMASOGG5:i CODFISINTER:t16 CODISCRIZCAF:t5 CODIMPTEL:t1 DTAIMPEGNO:d INDFIRMAINT:i INDRICTEL:i CODFISRESPCAF:t16 "
              "CODFISCAF:t16 CODFISPROF:t16 INDFIRMAVISTO:i QTAPROGPROT:t17 QTAPROT:t6 QTACOMCERTLAVAUTPAR:i INDQUADROSSPAR:i "
              "INDQUADROSTPAR:i INDQUADROSVPAR:i INDQUADROSXPAR:i INDQUADROSYPAR:i DESSERTEL:t2000 QTACOMCERTLAVDIP:i "
              "QTACOMCERTLAVDIPPAR:i INDFIRMAPOC:i INDIMPTRASM:i INDIMPTRASM2:i INDVISTO:i CFSPOC:t16 CODSOGG:t1 INDCONFREG:i "
              "CFSPRESCS:t16 INDFIRMAPRESCS:i DESDENOMRF:t60 DESPROVRESRF:t2 CODCAPRESRF:t5 DESNOTE:t2000"))
        .lockStamp(S("CODSES"));
    // Apart from the key, CODTIPOPER and the lock stamp, the columns are those of kPercipient;
    // Part relies on the two lists agreeing.
    Columns(m.table(S("CF770RECH")),
            S("*ID770RECH:i *ESERDICH:i CFSSOSTIMP:t16 CODTIPOPER:t1 CFS001:t16 DES002:t255 DES003:t255 COD004:t1 DTA005:d DES006:t255 "
              "COD007:t2 DES008:t255 COD009:t2 COD010:i DES016:t255 DES011:t255 IND012:i COD013:i CFS012:t16 DES013:t255 DES014:t255 "
              "COD015:i"))
        .lockStamp(S("CODSES"));
    // COD016 in the key allows a reason once per percipient and year. InsertCertificate looks for
    // it beforehand, so the clerk gets a readable message.
    Columns(m.table(S("CF770DETTRECH")),
            S("*ID770RECH:i *ESERDICH:i *COD016:t1 COD017:i IND018:i IMP019:a IMP020:a IMP021:a IMP022:a IMP023:a IMP024:a IMP025:a "
              "IMP026:a IMP027:a IMP028:a COD023:i IMP029:a IMP030:a IMP031:a IMP032:a IMP033:a IMP034:a IMP037:a IMP038:a IMP039:a "
              "IMP040:a IMP041:a"))
        .lockStamp(S("CODSES"));
    // one row per percipient and reason, as the list and the certificate print read them
    QStringList h, d;
    for (const char* col : kPercipient)
        h << S("h.%1").arg(S(col));
    // The columns of the reason are picked from kRecH by name and come out the same as those Part
    // leaves to the reason. A new one has to fit these tests to reach the view.
    for (const QString& item : S(kRecH).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        if (name.startsWith(QLatin1String("IMP")) || name == QLatin1String("COD016") || name == QLatin1String("COD017") ||
            name == QLatin1String("IND018") || name == QLatin1String("COD023"))
            d << S("d.%1").arg(name);
    }
    // The ID of a row joins number and reason with a section sign, for example 12§A. It can repeat
    // from year to year, so a reader has to give ESERDICH too. A percipient without a reason has
    // no row here, as the join is inner.
    m.view(S("VWFRM770RECH"), S("SELECT CAST(h.ID770RECH AS VARCHAR(20)) || '") + QChar(0x00A7) +
                                  S("' || d.COD016 AS ID, h.ID770RECH, h.ESERDICH, h.CODTIPOPER, ") + h.join(S(", ")) + S(", ") +
                                  d.join(S(", ")) +
                                  S(", h.TMSLOCK, h.CODSES FROM CF770RECH h JOIN CF770DETTRECH d ON d.ID770RECH = h.ID770RECH "
                                    "AND d.ESERDICH = h.ESERDICH"));
}

void RegisterForm770()
{
    Module& m = DeclareModule(S("withholding"), WithholdingModuleVersion);
    const char* single = "una riga sola scritta intera: l'ultimo salvataggio vale";
    std::vector<Param> a = ParamsOf(S(kRecA));
    a.push_back(Out(S("RISULTATO")));
    RegisterFunction(kPk, S("fnCF770RECAInsUpd"), a, WriteRecA).withoutLock(S(single));
    std::vector<Param> b = ParamsOf(S(kRecB));
    b.push_back(Out(S("RISULTATO")));
    RegisterFunction(kPk, S("fnCF770RECBInsUpd"), b, WriteRecB).withoutLock(S(single));
    std::vector<Param> ab;
    // The lists a and b already end with RISULTATO, so stopping one short leaves it out: with 26
    // values a has 27 entries, and the names run from A1 to A26. WriteFront hands the values on by
    // these numbers.
    for (qsizetype i = 1; i < qsizetype(a.size()); ++i)
        ab.push_back(In(S("A%1").arg(i)));
    for (qsizetype i = 1; i < qsizetype(b.size()); ++i)
        ab.push_back(In(S("B%1").arg(i)));
    ab.push_back(SessionParam());
    ab.push_back(Out(S("RISULTATO")));
    RegisterFunction(kPk, S("fnCF770FrontInsUpd"), ab, WriteFront).underHeldLock(S("il blocco di tabella di CF770RECB preso entrando in modifica"));

    // lock and release of a percipient; insert, update and delete written below
    m.entity(kPk, S("CF770RECH"), S("CF770RECH"));
    std::vector<Param> ins = ParamsOf(S(kRecH));
    ins.push_back(SessionParam());
    ins.push_back(Out(S("ID770RECHNEW")));
    ins.push_back(Out(S("ESERDICHNEW")));
    // The entity declaration above has to come first, since ReplaceFunction puts the handlers
    // written here in the place of functions that are already registered.
    ReplaceFunction(kPk, S("fnCF770RECHIns"), ins, InsertCertificate);
    std::vector<Param> upd{In(S("ID770RECH"), ParamType::Integer), In(S("ESERDICH"), ParamType::Integer)};
    for (const Param& p : ParamsOf(S(kRecH)))
        upd.push_back(p);
    upd.push_back(SessionParam());
    // Update and delete are declared under a held lock, matching RequireHeldLock in their
    // handlers. Insert is not, since a new certificate has no key to lock yet.
    ReplaceFunction(kPk, S("fnCF770RECHUpd"), upd, UpdateCertificate).underHeldLock();
    ReplaceFunction(kPk, S("fnCF770RECHDel"),
        { In(S("ID770RECH"), ParamType::Integer), In(S("ESERDICH"), ParamType::Integer), In(S("COD016")),
            SessionParam() },
        DeleteCertificate)
        .underHeldLock();
    RegisterFunction(kPk, S("fnVwFrm770RECHIns"), {In(S("ESERDICH")), SessionParam()}, GenerateCertificates)
        .withoutLock(S("rifà le certificazioni dell'anno; rifiutata mentre un'altra sessione ne tiene una"));
}

} // namespace corvan::db
