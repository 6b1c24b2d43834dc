// Hand-written stored functions of the register: fiscal code, existence check, enabling and roles,
// payment methods, bank check characters, banks and branches, nations.

#include "database/creditors/BankCodes.h"
#include "database/creditors/CreditorsCalls.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/creditors/CreditorsInternal.h"
#include "database/creditors/DuplicateRules.h"
#include "database/creditors/FiscalCode.h"
#include "database/creditors/VatNumber.h"

#include "database/engine/Session.h"

namespace corvan::db::creditors {

namespace {

// S and N are the yes/no values stored in the flag columns, and the comparisons with them are case
// sensitive. The payment kind "S" in PrepareMethod has another meaning, so it is spelled out there
// as its own literal.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

QString Upper(const QVariant& v) { return Trimmed(v).toUpper(); }
// Turns an empty text into SQL NULL. BankInsert and BankUpdate rely on this when they call
// isNull() on a code to decide whether there is anything to compare for duplicates.
QVariant NullIfEmpty(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// The reference is valid because an undeclared name throws here. Without the throw, callers such
// as UpdateRow would walk the columns of a null table.
const Table& TableOf(const QString& name) {
    const Table* t = FindTable(name);
    if (!t) throw DbError(QStringLiteral("Tabella %1 non dichiarata").arg(name));
    return *t;
}

// ---- fiscal code and existence check ----

int CalcCf(CallContext& c) {
    // FLLUOGO says how to read IDLUOGO: with S it is the key of a nation, with any other value,
    // blank included, the key of a city.
    const QString where = Upper(c.value(QStringLiteral("FLLUOGO")));
    const QVariant place = c.value(QStringLiteral("IDLUOGO"));
    if (place.isNull()) return c.fail(QStringLiteral("Per il calcolo del codice fiscale bisogna indicare il luogo di nascita."));
    QString code;
    if (where == S) {
        code = c.sql().scalar(QStringLiteral("SELECT CODBELFIORE FROM CPNAZIONE WHERE IDRNAZIONE = ?"), {place}).toString();
    } else {
        // The LEFT JOIN keeps a city that has no nation, so its own code can still be read.
        QSqlQuery q = c.sql().query(QStringLiteral("SELECT c.CODBELFIORE, c.INDESTERO, n.CODBELFIORE FROM CPCITTA c "
                                                   "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = c.IDRNAZIONE WHERE c.IDRCITTA = ?"),
                                    {place});
        // A city abroad (INDESTERO = S) has no use for its own code here: the code of its nation
        // goes into the fiscal code instead. A missing city leaves code empty.
        if (q.next()) code = q.value(1).toString() == S ? q.value(2).toString() : q.value(0).toString();
    }
    // One test covers three cases: the place was not found, its code column is NULL, or a city
    // abroad has no nation to take the code from.
    if (code.trimmed().isEmpty())
        return c.fail(QStringLiteral("Il luogo di nascita indicato non ha un codice catastale: impossibile calcolare il codice fiscale."));
    // A missing birth date is passed on as an invalid QDate, so it is ComputeFiscalCode that has
    // to judge it and report through r.error.
    const auto birth = c.date(QStringLiteral("DTANAS"));
    const FiscalCodeResult r = ComputeFiscalCode(c.text(QStringLiteral("COGNOME")), c.text(QStringLiteral("NOME")),
                                                 c.text(QStringLiteral("SESSO")), birth.value_or(QDate()), code);
    if (!r.ok()) return c.fail(r.error);
    c.setOutput(QStringLiteral("CODFISC"), r.code);
    return 1;
}

// Looks for subjects that may be the same as the one on the form. The query casts a wide net,
// since one matching value is enough, and JudgeDuplicates then weighs the rows found. The row of
// the subject itself is not filtered out by the SQL; its code goes along in s.code for the
// judgement.
int SubjectExists(CallContext& c) {
    SubjectIdentity s;
    s.code = Trimmed(c.value(QStringLiteral("IDCREDDEB")));
    s.type = Upper(c.value(QStringLiteral("FLTIPOSOGG")));
    s.companyName = Trimmed(c.value(QStringLiteral("RAGSOC")));
    s.surname = Trimmed(c.value(QStringLiteral("COGNOME")));
    s.name = Trimmed(c.value(QStringLiteral("NOME")));
    s.fiscalCode = Upper(c.value(QStringLiteral("CODFISC")));
    s.vatNumber = Upper(c.value(QStringLiteral("PARTIVA")));
    // For type D both codes are dropped before the conditions are built, so such a subject is
    // searched by name alone.
    if (s.type == QLatin1String("D")) s.fiscalCode = s.vatNumber = QString();
    const QString name = ComparableName(s.type, s.companyName, s.surname, s.name);

    // Each condition is added together with its bind. The placeholders are positional, so the two
    // lists must grow in the same order: with a VAT number and a name but no fiscal code, the text
    // is "PARTIVA = ? OR UPPER(DENOMINAZIONE) = ?" with two binds.
    QStringList conditions;
    QVariantList binds;
    if (!s.fiscalCode.isEmpty()) {
        conditions << QStringLiteral("CODFISC = ?");
        binds << s.fiscalCode;
    }
    if (!s.vatNumber.isEmpty()) {
        conditions << QStringLiteral("PARTIVA = ?");
        binds << s.vatNumber;
    }
    if (!name.isEmpty()) {
        // The column is upper-cased but the bind is not, so ComparableName has to deliver upper
        // case for a row to match.
        conditions << QStringLiteral("UPPER(DENOMINAZIONE) = ?");
        binds << name;
    }
    std::vector<ExistingSubject> others;
    // With nothing to search by, the statement would end in a bare WHERE. It is skipped, and the
    // judgement runs on an empty list.
    if (!conditions.isEmpty()) {
        QSqlQuery q = c.sql().query(QStringLiteral("SELECT IDCREDDEB, FLTIPOSOGG, DENOMINAZIONE, RAGSOC, COGNOME, NOME, "
                                                   "CODFISC, PARTIVA, INDATTIVO FROM CFANAGRCREDDEB WHERE ") +
                                        conditions.join(QStringLiteral(" OR ")),
                                    binds);
        while (q.next()) {
            ExistingSubject o;
            o.code = q.value(0).toString();
            o.type = q.value(1).toString();
            o.displayName = q.value(2).toString();
            o.companyName = q.value(3).toString();
            o.surname = q.value(4).toString();
            o.name = q.value(5).toString();
            o.fiscalCode = q.value(6).toString();
            o.vatNumber = q.value(7).toString();
            // A row whose INDATTIVO is NULL counts as enabled; just an explicit N disables it.
            o.enabled = q.value(8).toString() != N;
            others.push_back(o);
        }
    }
    const DuplicateVerdict v = JudgeDuplicates(s, others);
    // ESITO is set before the branches so that it is filled whatever the verdict. A result of 0
    // fails, 500 warns, 600 puts a question to the user, and any other value is plain success.
    c.setOutput(QStringLiteral("ESITO"), QString::number(v.result));
    if (v.result == 0) return c.fail(v.message);
    if (v.result == 500) return c.warn(v.message);
    if (v.result == 600) return c.ask(v.message);
    return 1;
}

// Writes columns of a subject that the form changes in "RICERCA" under the lock it took, and
// releases that lock.
int UpdateSubjectFlags(CallContext& c, const QStringList& columns, const QVariantList& values) {
    // Shared by SubjectEnable and SubjectRoles. The two lists run in parallel and must have the
    // same length, because every column adds a placeholder and every value adds a bind. Column
    // names become part of the SQL text, so they must come from fixed lists in the code, as both
    // callers do, and not from input.
    const QVariant id = c.value(QStringLiteral("IDCREDDEB"));
    RequireHeldLock(c.sql(), QStringLiteral("CFANAGRCREDDEB"), {id}, c.sessionCode(), QStringLiteral("Il soggetto %1 non esiste più."));
    QVariantHash declared;
    // The pairs are gathered by column name only for the check against the table declaration; the
    // UPDATE below works from the lists themselves, whose order matters.
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i) declared.insert(columns[i], values[i]);
    CheckDeclaredValues(c.sql(), TableOf(QStringLiteral("CFANAGRCREDDEB")), declared);
    QStringList assigns;
    for (const QString& col : columns) assigns << col + QStringLiteral(" = ?");
    assigns << QStringLiteral("TMSLOCK = ?") << QStringLiteral("CODSES = ?");
    QVariantList binds = values;
    // The binds follow the text: first the values, then the stamp and the session, and last the
    // key for the WHERE. For SubjectEnable that gives the flag, the stamp, the session and the id,
    // matching "INDATTIVO = ?, TMSLOCK = ?, CODSES = ? WHERE IDCREDDEB = ?".
    binds << NewLockStamp() << c.sessionCode() << id;
    c.sql().exec(QStringLiteral("UPDATE CFANAGRCREDDEB SET %1 WHERE IDCREDDEB = ?").arg(assigns.join(QStringLiteral(", "))), binds);
    // The lock goes last, when the row is already written. Releasing it earlier would let another
    // session in between the check and the UPDATE.
    ReleaseLock(c.sql(), QStringLiteral("CFANAGRCREDDEB"), LockKey({id}), c.sessionCode());
    return 1;
}

// Unlike the role flags, a blank or unknown value is refused here and not read as N, so a missing
// parameter cannot disable a subject.
int SubjectEnable(CallContext& c) {
    const QString flag = Upper(c.value(QStringLiteral("INDATTIVO")));
    if (flag != S && flag != N) return c.fail(QStringLiteral("Il valore di abilitazione deve essere S o N."));
    return UpdateSubjectFlags(c, {QStringLiteral("INDATTIVO")}, {flag});
}

// Whatever is not S after trimming and upper-casing becomes N, null and blank included, so a flag
// column is never left empty by its callers.
QString YesNo(const QVariant& v) { return Upper(v) == S ? S : N; }

// Writes all the role flags in one go: a flag that the caller leaves out is stored as N, not left
// as it was.
int SubjectRoles(CallContext& c) {
    const QStringList flags = {QStringLiteral("FLCONSEGNAT"), QStringLiteral("FLCONCESSION"), QStringLiteral("FLFUNZIONARIO"),
                               QStringLiteral("FLBENDPR"), QStringLiteral("FLAG1"), QStringLiteral("FLAG2"),
                               QStringLiteral("FLAG3"), QStringLiteral("FLECONOMO")};
    QVariantList values;
    for (const QString& f : flags) values << YesNo(c.value(f));
    QStringList columns = flags;
    columns << QStringLiteral("FLECONDIP");
    // FLECONDIP is not a yes/no flag: it holds D or E, and anything other than D falls back to E.
    // This is why it stays out of the list passed through YesNo.
    values << (Upper(c.value(QStringLiteral("FLECONDIP"))) == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("E"));
    return UpdateSubjectFlags(c, columns, values);
}

// ---- payment methods ----

struct MethodValues {
    // The row being built, by column name. It starts as the caller's parameters, and PrepareMethod
    // then overwrites, empties or adds columns until it can be written.
    QVariantHash v;
    // CODENTEPAG of the chosen payment type, empty until PrepareMethod has read it. MethodUpdate
    // uses it afterwards to decide what happens to the payees.
    QString kind;
};

// Checks one payment method by its kind and fills the columns it stores (BBAN composed, check
// characters computed when not given, the description line). Returns a warning text or empty.
QString PrepareMethod(CallContext& c, MethodValues& m, const QVariant& subject, const QVariant& numPag) {
    // The checks in this function rely on c.refuse() not returning: the lines after a failed
    // q.next() read the row without testing again. The text returned at the end is for findings
    // that do not stop the write.
    SqlRunner& sql = c.sql();
    QVariantHash& v = m.v;
    {
        // A debtor (D) and a disabled subject are turned away before anything about the method is
        // looked at. As in SubjectExists, a NULL INDATTIVO counts as enabled.
        QSqlQuery q = sql.query(QStringLiteral("SELECT FLCREDDEB, INDATTIVO FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject});
        if (!q.next()) c.refuse(QStringLiteral("Il soggetto %1 non esiste.").arg(subject.toString()));
        if (q.value(0).toString() == QLatin1String("D"))
            c.refuse(QStringLiteral("Un debitore non ha modalità di pagamento: renderlo prima creditore o di entrambi i tipi."));
        if (q.value(1).toString() == N)
            c.refuse(QStringLiteral("Il cred./deb. selezionato è disabilitato: non è possibile modificarlo."));
    }
    CheckSubjectFree(c, subject);
    QString typeDescription;
    {
        QSqlQuery q = sql.query(QStringLiteral("SELECT CODENTEPAG, DESTIPOPAG FROM CFTIPIPAGAMENTO WHERE IDTIPOPAG = ?"),
                                {v.value(QStringLiteral("IDTIPOPAG"))});
        if (!q.next()) c.refuse(QStringLiteral("Campi obbligatori non inseriti o errati: tipo di pagamento inesistente."));
        // The kind comes from the payment type row, not from the caller, and it selects the branch
        // below: B for a bank, P for a postal account, S for an assignment of credit, anything
        // else without coordinates.
        m.kind = q.value(0).toString();
        typeDescription = q.value(1).toString();
    }
    // Empties the columns that the chosen kind does not use. MethodUpdate writes the whole row, so
    // a method changed from bank to postal loses its branch, CIN and BBAN instead of keeping stale
    // ones.
    auto clear = [&](std::initializer_list<const char*> cols) {
        for (const char* col : cols) v.insert(QString::fromLatin1(col), QVariant());
    };
    QString warning;
    QString detail;
    if (m.kind == QLatin1String("B")) {
        clear({"CCPOST", "IDCREDDEBCC", "NUMPAGCC"});
        const QVariant branch = KeyOrNull(v.value(QStringLiteral("IDRAGENZIA")));
        if (branch.isNull()) c.refuse(QStringLiteral("Per un pagamento tramite banca bisogna indicare l'agenzia."));
        // The nation is that of the bank, not of the branch's city. It is joined with LEFT JOIN,
        // so a bank without a nation is still found, with an empty country and a BBAN length of 0.
        QSqlQuery q = sql.query(QStringLiteral("SELECT b.CODABI, a.CODCAB, b.IDRNAZIONE, n.CODPAESE, n.LUNGBBAN, b.DESBANCA, "
                                               "n.DESNAZIONE FROM CPAGENZIA a JOIN CPBANCA b ON b.IDRBANCA = a.IDRBANCA "
                                               "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = b.IDRNAZIONE WHERE a.IDRAGENZIA = ?"),
                                {branch});
        if (!q.next()) c.refuse(QStringLiteral("L'agenzia bancaria indicata non esiste."));
        const QString abi = q.value(0).toString(), cab = q.value(1).toString();
        const bool domestic = HasItalianCoordinates(q.value(2));
        QString country = q.value(3).toString();
        // A bank with Italian coordinates whose nation has no country code is treated as IT.
        // Without this the method would be stored without IBAN check digits.
        if (domestic && country.isEmpty()) country = QStringLiteral("IT");
        QString bban;
        if (domestic) {
            const QString account = Upper(v.value(QStringLiteral("CCBANC")));
            if (account.isEmpty()) c.refuse(QStringLiteral("Per un pagamento tramite banca bisogna indicare il conto."));
            QString error;
            // A null character means that no CIN could be computed from these coordinates; the
            // reason is then in error.
            const QChar cin = ComputeCin(abi, cab, account, &error);
            if (cin.isNull()) c.refuse(error);
            QString typed = Upper(v.value(QStringLiteral("CIN")));
            // An empty CIN is filled with the computed one. A different one typed by the user is
            // kept and reported in the warning, so the method is still saved.
            if (typed.isEmpty()) typed = cin;
            else if (typed != QString(cin))
                warning = QStringLiteral("Attenzione: il CIN %1 non corrisponde alle coordinate ABI, CAB e conto; "
                                         "il CIN calcolato è %2.").arg(typed, QString(cin));
            v.insert(QStringLiteral("CIN"), typed);
            v.insert(QStringLiteral("CCBANC"), account);
            // The BBAN is composed with the CIN that is stored, typed or computed. The IBAN check
            // digits further down are worked out on this same text, so both columns agree with
            // each other.
            bban = DomesticBban(typed, abi, cab, account);
        } else {
            clear({"CIN", "CCBANC"});
            // Spaces go before the character and length checks, so "ab12 3456" is accepted as
            // "AB123456" and counts as 8 characters.
            bban = Upper(v.value(QStringLiteral("BBAN"))).remove(QLatin1Char(' '));
            if (bban.isEmpty()) c.refuse(QStringLiteral("Per una banca estera bisogna indicare la coordinata BBAN."));
            for (QChar ch : bban)
                if (!((ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))))
                    c.refuse(QStringLiteral("La coordinata BBAN può contenere soltanto lettere e cifre."));
            // A NULL or zero LUNGBBAN reads as 0 and means that no length is known for the nation;
            // then just the limit of 30 characters applies.
            const int length = q.value(4).toInt();
            if (length > 0 && bban.size() != length)
                c.refuse(QStringLiteral("La coordinata BBAN per %1 deve essere di %2 caratteri.")
                             .arg(q.value(6).toString().section(LangSeparator, 0, 0)).arg(length));
            if (bban.size() > 30) c.refuse(QStringLiteral("La coordinata BBAN può essere di 30 caratteri al massimo."));
        }
        v.insert(QStringLiteral("BBAN"), bban);
        // Pads to two characters so that all the ways of leaving the digits out look alike: empty
        // and "0" both become "00", while "7" becomes "07". "00" can stand for "not given" because
        // IBAN check digits run from 02 to 98.
        QString digits = Trimmed(v.value(QStringLiteral("CHECKDIGIT"))).rightJustified(2, QLatin1Char('0'));
        if (!country.isEmpty()) {
            // With a country the digits can be verified. Missing ones are filled in, and wrong
            // ones are refused, which is stricter than the mere warning for a CIN that differs.
            const QString right = IbanCheckDigits(country, bban);
            if (digits == QLatin1String("00")) digits = right;
            else if (digits != right)
                c.refuse(QStringLiteral("Le cifre di controllo dell'IBAN %1 non corrispondono alle coordinate: "
                                        "quelle corrette sono %2.").arg(digits, right));
            detail = QStringLiteral("IBAN %1%2%3").arg(country, digits, bban);
        } else {
            // Without a country no IBAN can be formed, so the description shows the BBAN. Digits
            // that were typed are kept unverified, and the "00" of the padding is cleared so that
            // NULL is stored.
            detail = QStringLiteral("BBAN %1").arg(bban);
            if (digits == QLatin1String("00")) digits.clear();
        }
        v.insert(QStringLiteral("CHECKDIGIT"), NullIfEmpty(digits));
        // Descriptions may hold several language versions in one text. The first one goes into the
        // description line, here and for the payment type below.
        detail += QStringLiteral(" - ") + q.value(5).toString().section(LangSeparator, 0, 0);
    } else if (m.kind == QLatin1String("P")) {
        clear({"IDRAGENZIA", "CHECKDIGIT", "CIN", "CCBANC", "BBAN", "IDCREDDEBCC", "NUMPAGCC"});
        const QString account = Trimmed(v.value(QStringLiteral("CCPOST")));
        if (account.isEmpty()) c.refuse(QStringLiteral("Bisogna indicare il conto corrente postale."));
        // The account is kept as text and checked character by character, so leading zeros
        // survive: "00012345" is stored as typed.
        for (QChar ch : account)
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                c.refuse(QStringLiteral("Il conto corrente postale può contenere soltanto cifre."));
        v.insert(QStringLiteral("CCPOST"), account);
        detail = QStringLiteral("C/C postale n. %1").arg(account);
    } else if (m.kind == QLatin1String("S")) {
        clear({"IDRAGENZIA", "CHECKDIGIT", "CIN", "CCBANC", "BBAN", "CCPOST"});
        // The assignee's method is identified by a pair, subject and method number, and one
        // without the other is refused.
        const QVariant to = KeyOrNull(v.value(QStringLiteral("IDCREDDEBCC")));
        const QVariant toNum = KeyOrNull(v.value(QStringLiteral("NUMPAGCC")));
        if (to.isNull() || toNum.isNull())
            c.refuse(QStringLiteral("Per una cessione di credito bisogna indicare il creditore cessionario e una sua "
                                    "modalità di pagamento."));
        // Both keys are compared as integers because a parameter may arrive as text or as a
        // number, and two variants of different types need not compare as expected.
        if (to.toLongLong() == subject.toLongLong())
            c.refuse(QStringLiteral("Il credito non può essere ceduto allo stesso soggetto."));
        QSqlQuery q = sql.query(QStringLiteral("SELECT a.DENOMINAZIONE, t.CODENTEPAG, a.FLCREDDEB FROM CFANAGRCREDTIPIPAG m "
                                               "JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = m.IDCREDDEB "
                                               "JOIN CFTIPIPAGAMENTO t ON t.IDTIPOPAG = m.IDTIPOPAG "
                                               "WHERE m.IDCREDDEB = ? AND m.NUMPAG = ?"),
                                {to, toNum});
        if (!q.next()) c.refuse(QStringLiteral("La modalità di pagamento del cessionario non esiste."));
        // A method of kind S cannot be chosen as the target, so the payment data are one step away
        // from the assigning method and no chain has to be followed.
        if (q.value(1).toString() == QLatin1String("S"))
            c.refuse(QStringLiteral("La modalità del cessionario è a sua volta una cessione di credito: indicarne un'altra."));
        v.insert(QStringLiteral("IDCREDDEBCC"), to);
        v.insert(QStringLiteral("NUMPAGCC"), toNum);
        detail = QStringLiteral("Cessione del credito a n. %1 - %2").arg(to.toString(), q.value(0).toString());
    } else {
        // Payees (Q, C) and kinds without coordinates.
        clear({"IDRAGENZIA", "CHECKDIGIT", "CIN", "CCBANC", "BBAN", "CCPOST", "IDCREDDEBCC", "NUMPAGCC"});
        // Only Q and C get a detail text; for the other kinds of this branch the description line
        // is just the name of the payment type.
        if (m.kind == QLatin1String("Q") || m.kind == QLatin1String("C")) detail = QStringLiteral("Quietanza");
    }
    v.insert(QStringLiteral("IDALLEGPAG"), KeyOrNull(v.value(QStringLiteral("IDALLEGPAG"))));
    v.insert(QStringLiteral("IDVERS"), KeyOrNull(v.value(QStringLiteral("IDVERS"))));
    // Stores S or N even when the caller gave nothing, since KeepOneDefault and MethodDelete
    // compare this flag with S exactly.
    v.insert(QStringLiteral("FLDEFAULT"), YesNo(v.value(QStringLiteral("FLDEFAULT"))));
    const QString head = typeDescription.section(LangSeparator, 0, 0).trimmed();
    // Joins the type name and the detail, as in "Bonifico - IBAN IT60...", or leaves the name
    // alone when there is no detail. The cut at 600 characters is applied to the whole line.
    v.insert(QStringLiteral("DESPAGAMENTO"), (detail.isEmpty() ? head : head + QStringLiteral(" - ") + detail).left(600));
    // The key, the stamp and the session are set last and from trusted arguments of the caller's
    // own logic, so the row handed to InsertRow is complete.
    v.insert(QStringLiteral("IDCREDDEB"), subject);
    v.insert(QStringLiteral("NUMPAG"), numPag);
    v.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
    v.insert(QStringLiteral("CODSES"), c.sessionCode());
    return warning;
}

// This list drives both the declaration of the parameters and the reading of their values in
// MethodInsert and MethodUpdate. A column added here becomes a parameter of both stored functions
// at once, in this position.
const QStringList kMethodValues = {QStringLiteral("IDTIPOPAG"), QStringLiteral("IDRAGENZIA"), QStringLiteral("CHECKDIGIT"),
                                   QStringLiteral("CIN"), QStringLiteral("CCBANC"), QStringLiteral("BBAN"),
                                   QStringLiteral("CCPOST"), QStringLiteral("IDCREDDEBCC"), QStringLiteral("NUMPAGCC"),
                                   QStringLiteral("IDALLEGPAG"), QStringLiteral("FLDEFAULT"), QStringLiteral("NOTE"),
                                   QStringLiteral("IDVERS")};

std::vector<Param> MethodParams() {
    std::vector<Param> ps;
    for (const QString& col : kMethodValues) {
        // The type follows from the name: the keys begin with ID, and NUMPAGCC is the one number
        // without that prefix, so it is named apart. The check digits and the CIN stay text.
        const bool integer = col.startsWith(QLatin1String("ID")) || col == QLatin1String("NUMPAGCC");
        ps.push_back(In(col, integer ? ParamType::Integer : ParamType::Text));
    }
    return ps;
}

// Keeps exactly one default method when the written one is the default.
void KeepOneDefault(SqlRunner& sql, const QVariant& subject, const QVariant& numPag, const QString& flag) {
    // With N the other methods are left as they are. The written row is excluded by its number, so
    // this can run after the insert or update without touching it.
    if (flag == S)
        sql.exec(QStringLiteral("UPDATE CFANAGRCREDTIPIPAG SET FLDEFAULT = 'N' WHERE IDCREDDEB = ? AND NUMPAG <> ?"),
                 {subject, numPag});
}

int MethodInsert(CallContext& c) {
    const QVariant subject = c.value(QStringLiteral("IDCREDDEB"));
    SqlRunner& sql = c.sql();
    // The lock on the subject comes before the number is worked out. MAX + 1 is unique only as
    // long as no other session adds a method to the same subject in the meantime.
    RequireSubjectLock(c, subject);
    // Numbers run per subject: with 1, 2 and 5 in use the next is 6, and a subject without methods
    // starts at 1 through COALESCE. The number of a deleted last method is given out again.
    const qint64 num = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(NUMPAG), 0) + 1 FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"),
                                  {subject}).toLongLong();
    MethodValues m;
    for (const QString& col : kMethodValues) m.v.insert(col, c.value(col));
    const QString warning = PrepareMethod(c, m, subject, num);
    // The first method of a subject is its default one.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {subject}))
        m.v.insert(QStringLiteral("FLDEFAULT"), S);
    InsertRow(sql, TableOf(QStringLiteral("CFANAGRCREDTIPIPAG")), m.v);
    // The flag is read back from the row and not from the parameter, because it may have been
    // forced to S just above.
    KeepOneDefault(sql, subject, num, m.v.value(QStringLiteral("FLDEFAULT")).toString());
    c.setOutput(QStringLiteral("NUMPAG"), QString::number(num));
    // By now the row is written, so the warning about the CIN goes along with a saved method and
    // its number.
    return warning.isEmpty() ? 1 : c.warn(warning);
}

int MethodUpdate(CallContext& c) {
    const QVariant subject = c.value(QStringLiteral("IDCREDDEB"));
    const QVariant num = c.value(QStringLiteral("NUMPAG"));
    SqlRunner& sql = c.sql();
    // Looked up first so that a method deleted in the meantime gives its own message; the UPDATE
    // at the end would otherwise match no row without saying so.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num}))
        return c.fail(QStringLiteral("La modalità di pagamento %1 del soggetto %2 non esiste più.").arg(num.toString(), subject.toString()));
    RequireSubjectLock(c, subject);
    MethodValues m;
    for (const QString& col : kMethodValues) m.v.insert(col, c.value(col));
    const QString warning = PrepareMethod(c, m, subject, num);
    // A method of kind Q needs at least one payee. Payees are stored under the method's number,
    // which a new method gets only on insert, so MethodInsert has no such check. It stands before
    // the first DELETE and UPDATE below.
    if (m.kind == QLatin1String("Q") &&
        !sql.exists(QStringLiteral("SELECT 1 FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num}))
        return c.fail(QStringLiteral("Per questo tipo di pagamento bisogna indicare almeno un quietanzante."));
    // Only kinds Q and C have payees. When the method changes to another kind, its old ones are
    // removed so that they do not stay attached to it.
    if (m.kind != QLatin1String("Q") && m.kind != QLatin1String("C"))
        sql.exec(QStringLiteral("DELETE FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num});
    const Table& t = TableOf(QStringLiteral("CFANAGRCREDTIPIPAG"));
    CheckDeclaredValues(sql, t, m.v);
    QStringList assigns;
    QVariantList binds;
    // Every declared column except the two key columns is written. One that is missing from the
    // map gives a null value and is blanked, so a new column of this table must be added to
    // kMethodValues or filled in PrepareMethod.
    for (const Column& col : t.columns()) {
        if (col.name == QLatin1String("IDCREDDEB") || col.name == QLatin1String("NUMPAG")) continue;
        QVariant value = m.v.value(col.name);
        if (col.multiLang()) {
            // A multilingual value is one text with its versions divided by LangSeparator, stored
            // in four columns: NAME, NAME__1, NAME__2 and NAME__3. Missing versions become NULL,
            // which clears what was stored before, and parts beyond the fourth are not written.
            QStringList versions = Trimmed(value).split(LangSeparator);
            while (versions.size() < 4) versions << QString();
            for (int i = 0; i < 4; ++i) {
                assigns << (i == 0 ? col.name : QStringLiteral("%1__%2").arg(col.name).arg(i)) + QStringLiteral(" = ?");
                binds << NullIfEmpty(versions[i]);
            }
            continue;
        }
        // Just texts are tested for emptiness; a number such as 0 passes through unchanged, as the
        // type check keeps it out.
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) value = QVariant();
        assigns << col.name + QStringLiteral(" = ?");
        binds << value;
    }
    // The key values come after all the column values, since their placeholders stand in the WHERE
    // at the end of the statement.
    binds << subject << num;
    sql.exec(QStringLiteral("UPDATE CFANAGRCREDTIPIPAG SET %1 WHERE IDCREDDEB = ? AND NUMPAG = ?").arg(assigns.join(QStringLiteral(", "))),
             binds);
    KeepOneDefault(sql, subject, num, m.v.value(QStringLiteral("FLDEFAULT")).toString());
    return warning.isEmpty() ? 1 : c.warn(warning);
}

int MethodDelete(CallContext& c) {
    const QVariant subject = c.value(QStringLiteral("IDCREDDEB"));
    const QVariant num = c.value(QStringLiteral("NUMPAG"));
    SqlRunner& sql = c.sql();
    QSqlQuery q = sql.query(QStringLiteral("SELECT FLDEFAULT FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num});
    if (!q.next())
        return c.fail(QStringLiteral("La modalità di pagamento %1 del soggetto %2 non esiste più.").arg(num.toString(), subject.toString()));
    // Must be remembered before the DELETE, because afterwards the row can no longer tell whether
    // the subject has lost its default method.
    const bool wasDefault = q.value(0).toString() == S;
    // Ends the SELECT before the statements that follow change the same table.
    q.finish();
    RequireSubjectLock(c, subject);
    // Another subject's assignment of credit may point at this method through IDCREDDEBCC and
    // NUMPAGCC. Deleting it would leave that assignment without a target.
    if (sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEBCC = ? AND NUMPAGCC = ?"), {subject, num}))
        return c.fail(QStringLiteral("La modalità di pagamento riceve la cessione del credito di un altro soggetto: "
                                     "non è possibile cancellarla."));
    // The payees go before the method they belong to, so that no payee row is left pointing at a
    // deleted method.
    sql.exec(QStringLiteral("DELETE FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num});
    sql.exec(QStringLiteral("DELETE FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ? AND NUMPAG = ?"), {subject, num});
    // The default passes to the remaining method with the lowest number: if 1 was the default and
    // 3 and 4 are left, 3 takes over. When none is left, MIN gives NULL, the comparison matches
    // nothing and the UPDATE does no work.
    if (wasDefault)
        sql.exec(QStringLiteral("UPDATE CFANAGRCREDTIPIPAG SET FLDEFAULT = 'S' WHERE IDCREDDEB = ? AND NUMPAG = "
                                "(SELECT MIN(NUMPAG) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?)"),
                 {subject, subject});
    return 1;
}

// ---- check characters ----

int GeneraCin(CallContext& c) {
    // Offers the computation that PrepareMethod does for Italian coordinates as a call of its own.
    // It writes nothing to the database, and reports a null character from ComputeCin as a failure
    // with its error text.
    const QString abi = Trimmed(c.value(QStringLiteral("CODABI")));
    const QString cab = Trimmed(c.value(QStringLiteral("CODCAB")));
    const QString account = Trimmed(c.value(QStringLiteral("CONTO")));
    if (abi.isEmpty() || cab.isEmpty() || account.isEmpty())
        return c.fail(QStringLiteral("Attenzione. Per il calcolo bisogna specificare ABI,CAB e Conto."));
    QString error;
    const QChar cin = ComputeCin(abi, cab, account, &error);
    if (cin.isNull()) return c.fail(error);
    c.setOutput(QStringLiteral("CIN"), QString(cin));
    // Composed with the computed CIN, whereas PrepareMethod may use one typed by the user.
    c.setOutput(QStringLiteral("BBAN"), DomesticBban(QString(cin), abi, cab, account));
    return 1;
}

int GeneraCheckDigit(CallContext& c) {
    const QString country = Upper(c.value(QStringLiteral("CODPAESE")));
    const QString bban = Upper(c.value(QStringLiteral("BBAN")));
    if (country.isEmpty() || bban.isEmpty())
        return c.fail(QStringLiteral("Attenzione. Per il calcolo bisogna specificare il cod. Paese e la coordinata BBAN."));
    QString error;
    // An empty result is the sign of failure, and the error text then explains it.
    const QString digits = IbanCheckDigits(country, bban, &error);
    if (digits.isEmpty()) return c.fail(error);
    c.setOutput(QStringLiteral("CHECKDIGIT"), digits);
    // The spaces are removed from a copy for the IBAN: country IT, digits 60 and BBAN "X 05428
    // 11101 000000123456" give "IT60X0542811101000000123456".
    c.setOutput(QStringLiteral("IBAN"), country + digits + QString(bban).remove(QLatin1Char(' ')));
    return 1;
}

// The VAT number check on request: every outcome is shown as a warning with its message.
int ControllaPartitaIva(CallContext& c) {
    // The message alone decides: an empty one means there is nothing to show and the call ends as
    // plain success.
    const CheckResult r = CheckPartitaIva(c.text(QStringLiteral("PARTIVA")));
    return r.message.isEmpty() ? 1 : c.warn(r.message);
}

// A payee is deleted by its key; the call for "the payees without a payment method" (an empty
// method number) finds none, since every payee belongs to a written method, and succeeds.
int PayeeDelete(CallContext& c) {
    const QVariant subject = c.value(QStringLiteral("IDCREDDEB"));
    const QVariant num = c.value(QStringLiteral("NUMPAG"));
    const QVariant payee = c.value(QStringLiteral("IDQUIET"));
    // Returns before the lock is required, so this call also succeeds for a session that holds
    // none.
    if (num.isNull()) return 1;
    const QVariantList key = {subject, num, payee};
    // The existence check makes a second deletion of the same payee fail with a message; the
    // DELETE alone would pass without removing anything.
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ? AND IDQUIET = ?"), key))
        return c.fail(QStringLiteral("Il quietanzante da cancellare non esiste più."));
    RequireSubjectLock(c, subject);
    c.sql().exec(QStringLiteral("DELETE FROM CFQUIETANZANTI WHERE IDCREDDEB = ? AND NUMPAG = ? AND IDQUIET = ?"), key);
    return 1;
}

int ControllaIban(CallContext& c) {
    const CheckResult r = CheckIban(c.text(QStringLiteral("IBAN")));
    // A message that comes with a valid result is dropped, in contrast to the VAT check, which
    // shows it.
    return r.ok ? 1 : c.fail(r.message);
}

// ---- banks and branches: one set of functions, the kind "0" (bank) or "1" (branch) says which ----

bool IsBranch(CallContext& c) { return Trimmed(c.value(QStringLiteral("TIPO"))) == QLatin1String("1"); }

// Says which table, key column and row a call is about, so that locking, update, delete and
// release can share their code. Table and key names are put into the SQL text, where a bind is not
// possible, so they must stay the fixed names of RecordOf. The id is null for a record not yet
// saved.
struct BankRecord {
    QString table, key;
    QVariant id;
};

BankRecord RecordOf(CallContext& c) {
    // Any TIPO other than "1", a missing one included, selects the bank.
    if (IsBranch(c)) return {QStringLiteral("CPAGENZIA"), QStringLiteral("IDRAGENZIA"), c.value(QStringLiteral("IDRAGENZIA"))};
    return {QStringLiteral("CPBANCA"), QStringLiteral("IDRBANCA"), c.value(QStringLiteral("IDRBANCA"))};
}

// Reads and checks the columns of a bank for both insert and update. The key, the stamp and the
// session are left to the caller.
QVariantHash BankValues(CallContext& c) {
    QVariantHash v;
    const QVariant nation = KeyOrNull(c.value(QStringLiteral("IDRNAZIONE")));
    const QString abi = Trimmed(c.value(QStringLiteral("CODABI")));
    if (!HasItalianCoordinates(nation) && !abi.isEmpty())
        c.refuse(QStringLiteral("Il codice ABI esiste soltanto per le banche italiane e sammarinesi."));
    // Five characters, all of them digits: "05428" passes, "5428" and "0542A" do not. An empty
    // code makes this false as well, but the refusal below tests for that first, since a bank may
    // have no ABI.
    bool digits = abi.size() == 5;
    for (QChar ch : abi) digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    if (!abi.isEmpty() && !digits)
        c.refuse(QStringLiteral("Il codice ABI deve essere di 5 cifre."));
    // Stored as NULL when empty, so the duplicate check is skipped and any number of banks can be
    // without an ABI.
    v.insert(QStringLiteral("CODABI"), NullIfEmpty(abi));
    v.insert(QStringLiteral("DESBANCA"), Trimmed(c.value(QStringLiteral("DESBANCA"))));
    v.insert(QStringLiteral("IDRNAZIONE"), nation);
    return v;
}

// The bank is an argument because the two callers find it under different parameter names:
// IDRBANCA when inserting, IDRBANCAAGENZIA when updating.
QVariantHash BranchValues(CallContext& c, const QVariant& bank) {
    QVariantHash v;
    // Whether a CAB is allowed depends on the nation of the bank, not on the city of the branch,
    // so a missing bank has to be refused before anything else.
    QSqlQuery q = c.sql().query(QStringLiteral("SELECT IDRNAZIONE FROM CPBANCA WHERE IDRBANCA = ?"), {bank});
    if (!q.next()) c.refuse(QStringLiteral("La banca dell'agenzia non esiste."));
    const QString cab = Trimmed(c.value(QStringLiteral("CODCAB")));
    if (!HasItalianCoordinates(q.value(0)) && !cab.isEmpty())
        c.refuse(QStringLiteral("Il codice CAB esiste soltanto per le banche italiane e sammarinesi."));
    if (!cab.isEmpty() && cab.size() != 5) c.refuse(QStringLiteral("Il codice CAB deve essere di 5 cifre."));
    // In an Italian municipality the postcode has five digits; abroad it has the form of its country.
    const QString cap = Trimmed(c.value(QStringLiteral("CODCAP")));
    // The five-digit rule needs a known city with INDESTERO = 'N'. Without a city, or with one
    // abroad, the postcode is taken as typed.
    const QVariant city = KeyOrNull(c.value(QStringLiteral("IDRCITTA")));
    if (!cap.isEmpty() && !city.isNull() && !IsItalianPostcode(cap) &&
        c.sql().exists(QStringLiteral("SELECT 1 FROM CPCITTA WHERE IDRCITTA = ? AND INDESTERO = 'N'"), {city}))
        c.refuse(QStringLiteral("Il CAP di un comune italiano deve essere di 5 cifre."));
    v.insert(QStringLiteral("IDRBANCA"), bank);
    v.insert(QStringLiteral("CODCAB"), NullIfEmpty(cab));
    v.insert(QStringLiteral("DESAGENZIA"), Trimmed(c.value(QStringLiteral("DESAGENZIA"))));
    v.insert(QStringLiteral("DESINDIRIZZO"), Trimmed(c.value(QStringLiteral("DESINDIRIZZO"))));
    v.insert(QStringLiteral("CODCAP"), Trimmed(c.value(QStringLiteral("CODCAP"))));
    v.insert(QStringLiteral("DESCOMUNE"), Trimmed(c.value(QStringLiteral("DESCOMUNE"))));
    v.insert(QStringLiteral("CODPROVINCIA"), Upper(c.value(QStringLiteral("CODPROVINCIA"))));
    v.insert(QStringLiteral("CODBIC"), Upper(c.value(QStringLiteral("CODBIC"))));
    v.insert(QStringLiteral("IDRCITTA"), KeyOrNull(c.value(QStringLiteral("IDRCITTA"))));
    return v;
}

// The query must be written to select just the conflicting rows, as any row at all refuses the
// call. Updates therefore exclude their own record in the SQL.
void RefuseDuplicateCode(CallContext& c, const QString& sql, const QVariantList& binds, const QString& message) {
    if (c.sql().exists(sql, binds)) c.refuse(message);
}

// Every write of a bank, branch or nation gets a fresh stamp. BankLock compares it with the one
// the caller has read, which is how a copy read before this write is recognised as out of date.
void Stamp(CallContext& c, QVariantHash& v) {
    v.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
    v.insert(QStringLiteral("CODSES"), c.sessionCode());
}

// Writes just the columns present in the map and leaves the others untouched, unlike MethodUpdate,
// which writes them all. Callers run Stamp first, so there is at least one assignment in the SET
// part.
void UpdateRow(CallContext& c, const QString& table, const QString& key, const QVariant& id, QVariantHash values) {
    const Table& t = TableOf(table);
    CheckDeclaredValues(c.sql(), t, values);
    QStringList assigns;
    QVariantList binds;
    // The order of a hash is arbitrary, which does no harm here because each assignment and its
    // bind are appended in the same step.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Column* col = t.find(it.key());
        // Names that the table does not declare are left out, so they never reach the SQL text.
        if (!col) continue;
        if (col->multiLang()) {
            // Same layout as in MethodUpdate: one text is spread over four columns, and versions
            // not given are set to NULL.
            QStringList versions = Trimmed(it.value()).split(LangSeparator);
            while (versions.size() < 4) versions << QString();
            for (int i = 0; i < 4; ++i) {
                assigns << (i == 0 ? col->name : QStringLiteral("%1__%2").arg(col->name).arg(i)) + QStringLiteral(" = ?");
                binds << NullIfEmpty(versions[i]);
            }
            continue;
        }
        QVariant value = it.value();
        if (value.typeId() == QMetaType::QString && value.toString().isEmpty()) value = QVariant();
        assigns << col->name + QStringLiteral(" = ?");
        binds << value;
    }
    binds << id;
    c.sql().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, assigns.join(QStringLiteral(", ")), key), binds);
}

void RequireDescription(CallContext& c, const QVariantHash& v, const QString& column) {
    // Looks at the first language version alone: a text with a blank first version is refused even
    // if another language is filled in.
    if (Trimmed(v.value(column)).section(LangSeparator, 0, 0).trimmed().isEmpty())
        c.refuse(QStringLiteral("Campi obbligatori non inseriti o errati"));
}

int BankInsert(CallContext& c) {
    if (!IsBranch(c)) {
        QVariantHash v = BankValues(c);
        RequireDescription(c, v, QStringLiteral("DESBANCA"));
        // The duplicate check needs a code to compare; a bank without an ABI goes straight to the
        // insert.
        if (!v.value(QStringLiteral("CODABI")).isNull())
            RefuseDuplicateCode(c, QStringLiteral("SELECT 1 FROM CPBANCA WHERE CODABI = ?"), {v.value(QStringLiteral("CODABI"))},
                                QStringLiteral("Esiste già una banca con il codice ABI %1.").arg(v.value(QStringLiteral("CODABI")).toString()));
        // The new key is drawn after all the checks, so a refused bank does not use one up.
        const qint64 id = c.nextId(QStringLiteral("CPBANCA"));
        v.insert(QStringLiteral("IDRBANCA"), id);
        Stamp(c, v);
        InsertRow(c.sql(), TableOf(QStringLiteral("CPBANCA")), v);
        // The new key is returned under a different output name for each kind: NUOVABANCA here,
        // NUOVAAGENZIA for a branch.
        c.setOutput(QStringLiteral("NUOVABANCA"), QString::number(id));
        return 1;
    }
    const QVariant bank = c.value(QStringLiteral("IDRBANCA"));
    QVariantHash v = BranchValues(c, bank);
    RequireDescription(c, v, QStringLiteral("DESAGENZIA"));
    // A CAB must be unique within its bank only; two banks may each have a branch with the same
    // CAB.
    if (!v.value(QStringLiteral("CODCAB")).isNull())
        RefuseDuplicateCode(c, QStringLiteral("SELECT 1 FROM CPAGENZIA WHERE IDRBANCA = ? AND CODCAB = ?"),
                            {bank, v.value(QStringLiteral("CODCAB"))},
                            QStringLiteral("La banca ha già un'agenzia con il codice CAB %1.").arg(v.value(QStringLiteral("CODCAB")).toString()));
    const qint64 id = c.nextId(QStringLiteral("CPAGENZIA"));
    v.insert(QStringLiteral("IDRAGENZIA"), id);
    Stamp(c, v);
    InsertRow(c.sql(), TableOf(QStringLiteral("CPAGENZIA")), v);
    c.setOutput(QStringLiteral("NUOVAAGENZIA"), QString::number(id));
    return 1;
}

int BankUpdate(CallContext& c) {
    const BankRecord r = RecordOf(c);
    // The lock is required before any value is checked, so the comparisons below run against a
    // record that this session holds.
    RequireHeldLock(c.sql(), r.table, {r.id}, c.sessionCode(), QStringLiteral("Il record da modificare %1 non esiste più"));
    QVariantHash v;
    if (!IsBranch(c)) {
        v = BankValues(c);
        RequireDescription(c, v, QStringLiteral("DESBANCA"));
        // The bank's own row is excluded by its key, otherwise saving it with an unchanged ABI
        // would be refused as a duplicate of itself.
        if (!v.value(QStringLiteral("CODABI")).isNull())
            RefuseDuplicateCode(c, QStringLiteral("SELECT 1 FROM CPBANCA WHERE CODABI = ? AND IDRBANCA <> ?"),
                                {v.value(QStringLiteral("CODABI")), r.id},
                                QStringLiteral("Esiste già una banca con il codice ABI %1.").arg(v.value(QStringLiteral("CODABI")).toString()));
    } else {
        // For a branch, IDRAGENZIA is the record to change and IDRBANCAAGENZIA the bank it belongs
        // to. Since the bank is written too, a branch can move to another bank, and its CAB is
        // then checked among the branches of the new one.
        v = BranchValues(c, c.value(QStringLiteral("IDRBANCAAGENZIA")));
        RequireDescription(c, v, QStringLiteral("DESAGENZIA"));
        if (!v.value(QStringLiteral("CODCAB")).isNull())
            RefuseDuplicateCode(c, QStringLiteral("SELECT 1 FROM CPAGENZIA WHERE IDRBANCA = ? AND CODCAB = ? AND IDRAGENZIA <> ?"),
                                {v.value(QStringLiteral("IDRBANCA")), v.value(QStringLiteral("CODCAB")), r.id},
                                QStringLiteral("La banca ha già un'agenzia con il codice CAB %1.").arg(v.value(QStringLiteral("CODCAB")).toString()));
    }
    Stamp(c, v);
    UpdateRow(c, r.table, r.key, r.id, v);
    // Comes after the write, for the same reason as in UpdateSubjectFlags. If a check refuses the
    // values, this line is not reached.
    ReleaseLock(c.sql(), r.table, LockKey({r.id}), c.sessionCode());
    return 1;
}

int BankDelete(CallContext& c) {
    const BankRecord r = RecordOf(c);
    RequireHeldLock(c.sql(), r.table, {r.id}, c.sessionCode(), QStringLiteral("Il record da cancellare %1 non esiste più"));
    // What blocks a deletion depends on the kind: a branch must not be used by any payment method,
    // a bank must not have any branches. Branches therefore have to go first.
    if (IsBranch(c)) {
        if (c.sql().exists(QStringLiteral("SELECT 1 FROM CFANAGRCREDTIPIPAG WHERE IDRAGENZIA = ?"), {r.id}))
            return c.fail(QStringLiteral("L'agenzia è usata da modalità di pagamento dei creditori: non è possibile cancellarla."));
    } else if (c.sql().exists(QStringLiteral("SELECT 1 FROM CPAGENZIA WHERE IDRBANCA = ?"), {r.id})) {
        return c.fail(QStringLiteral("La banca ha delle agenzie: cancellare prima le agenzie."));
    }
    // Table and key names come from RecordOf, and the id is bound as a value.
    c.sql().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(r.table, r.key), {r.id});
    ReleaseLock(c.sql(), r.table, LockKey({r.id}), c.sessionCode());
    return 1;
}

int BankLock(CallContext& c) {
    const BankRecord r = RecordOf(c);
    // A new record has nothing to lock yet.
    if (r.id.isNull()) return 1;
    // The row is read with the suffix from forUpdate(), and its stamp is compared before the lock
    // is taken, so that what was compared is what gets locked.
    QSqlQuery q = c.sql().query(QStringLiteral("SELECT TMSLOCK FROM %1 WHERE %2 = ?%3").arg(r.table, r.key, c.sql().forUpdate()), {r.id});
    if (!q.next()) return c.fail(QStringLiteral("Il record %1 non esiste più: aggiornare i dati").arg(r.id.toString()));
    // This is the stamp the caller got when it loaded the record. If another user has saved since
    // then, Stamp has replaced it in the row, the two differ and the caller must reload before
    // editing.
    const QString read = Trimmed(c.value(QStringLiteral("TMSLOCK")));
    if (read.isEmpty())
        return c.fail(QStringLiteral("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
    if (read != q.value(0).toString())
        return c.fail(QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    TakeLock(c.sql(), r.table, LockKey({r.id}), c.sessionCode(), q.value(0).toString());
    // Hands back the stamp found in the row, which at this point equals the one the caller sent.
    c.setOutput(QStringLiteral("TMSLOCKATTUALE"), q.value(0).toString());
    return 1;
}

int BankRelease(CallContext& c) {
    const BankRecord r = RecordOf(c);
    // Mirrors BankLock, which takes no lock for a record without a key; there is nothing to
    // release, and the call still succeeds.
    if (!r.id.isNull()) ReleaseLock(c.sql(), r.table, LockKey({r.id}), c.sessionCode());
    return 1;
}

// ---- nations: insert and update with their unused values ----

QVariantHash NationValues(CallContext& c) {
    // Reads and checks the columns that insert and update have in common. INDESTERO and INDATTIVO
    // are not among them, so an update leaves both as they are.
    QVariantHash v;
    v.insert(QStringLiteral("CODISTATNAZ"), Trimmed(c.value(QStringLiteral("CODISTATNAZ"))));
    v.insert(QStringLiteral("DESNAZIONE"), Trimmed(c.value(QStringLiteral("DESNAZIONE"))));
    v.insert(QStringLiteral("CODBELFIORE"), Upper(c.value(QStringLiteral("CODBELFIORE"))));
    v.insert(QStringLiteral("DESSIGLASTATO"), Upper(c.value(QStringLiteral("DESSIGLASTATO"))));
    v.insert(QStringLiteral("CODCEEEXTRA"), YesNo(c.value(QStringLiteral("CODCEEEXTRA"))));
    v.insert(QStringLiteral("DESCITTADIN"), Trimmed(c.value(QStringLiteral("DESCITTADIN"))));
    v.insert(QStringLiteral("CODPAESE"), Upper(c.value(QStringLiteral("CODPAESE"))));
    v.insert(QStringLiteral("CODSTATO"), Upper(c.value(QStringLiteral("CODSTATO"))));
    // Passed on as given. PrepareMethod reads a NULL here as "length not known" and then does not
    // check the exact length of a foreign BBAN.
    v.insert(QStringLiteral("LUNGBBAN"), c.value(QStringLiteral("LUNGBBAN")));
    const QString belfiore = v.value(QStringLiteral("CODBELFIORE")).toString();
    // The code is optional, and the test for emptiness has to come first because belfiore[0] needs
    // at least one character.
    if (!belfiore.isEmpty() && (belfiore.size() != 4 || belfiore[0] != QLatin1Char('Z')))
        c.refuse(QStringLiteral("Il codice Belfiore di una nazione estera è una Z seguita da tre cifre."));
    const QString country = v.value(QStringLiteral("CODPAESE")).toString();
    if (!country.isEmpty() && country.size() != 2) c.refuse(QStringLiteral("Il codice paese è di due lettere."));
    RequireDescription(c, v, QStringLiteral("DESNAZIONE"));
    if (v.value(QStringLiteral("CODISTATNAZ")).toString().isEmpty()) c.refuse(QStringLiteral("Campi obbligatori non inseriti o errati"));
    return v;
}

int NationInsert(CallContext& c) {
    QVariantHash v = NationValues(c);
    // The ISTAT code identifies a nation, so a second row with the same code is turned away before
    // a key is drawn.
    if (c.sql().exists(QStringLiteral("SELECT 1 FROM CPNAZIONE WHERE CODISTATNAZ = ?"), {v.value(QStringLiteral("CODISTATNAZ"))}))
        return c.fail(QStringLiteral("esiste già il codice istat"));
    const qint64 id = c.nextId(QStringLiteral("CPNAZIONE"));
    v.insert(QStringLiteral("IDRNAZIONE"), id);
    // A nation entered here is marked as foreign and enabled from the start; neither value is a
    // parameter of the function.
    v.insert(QStringLiteral("INDESTERO"), S);
    v.insert(QStringLiteral("INDATTIVO"), S);
    Stamp(c, v);
    InsertRow(c.sql(), TableOf(QStringLiteral("CPNAZIONE")), v);
    c.setOutput(QStringLiteral("CHIAVE"), QString::number(id));
    return 1;
}

int NationUpdate(CallContext& c) {
    const QVariant id = c.value(QStringLiteral("IDRNAZIONE"));
    RequireHeldLock(c.sql(), QStringLiteral("CPNAZIONE"), {id}, c.sessionCode(), QStringLiteral("Il record da modificare %1 non esiste più"));
    QVariantHash v = NationValues(c);
    // The nation's own row is left out, so it can be saved again with its ISTAT code unchanged.
    if (c.sql().exists(QStringLiteral("SELECT 1 FROM CPNAZIONE WHERE CODISTATNAZ = ? AND IDRNAZIONE <> ?"),
                       {v.value(QStringLiteral("CODISTATNAZ")), id}))
        return c.fail(QStringLiteral("esiste già il codice istat"));
    Stamp(c, v);
    UpdateRow(c, QStringLiteral("CPNAZIONE"), QStringLiteral("IDRNAZIONE"), id, v);
    ReleaseLock(c.sql(), QStringLiteral("CPNAZIONE"), LockKey({id}), c.sessionCode());
    return 1;
}

std::vector<Param> NationParams() {
    // The shared middle part of the parameter lists for insert and update. The three NONUSATO
    // entries are declared but not read by NationValues; they hold their place in the list, and
    // removing one would shift the parameters after it.
    return {In(QStringLiteral("CODISTATNAZ")), In(QStringLiteral("DESNAZIONE")), In(QStringLiteral("CODBELFIORE")),
            In(QStringLiteral("DESSIGLASTATO")), In(QStringLiteral("CODCEEEXTRA")), In(QStringLiteral("DESCITTADIN")),
            In(QStringLiteral("NONUSATO1")), In(QStringLiteral("NONUSATO2")), In(QStringLiteral("CODPAESE")),
            In(QStringLiteral("NONUSATO3")), In(QStringLiteral("CODSTATO")), In(QStringLiteral("LUNGBBAN"), ParamType::Integer)};
}

} // namespace

// Ties each stored function name to its handler. Functions whose parameters are listed here must
// declare every name that the handler reads through c.value() and every output it sets.
void DeclareFunctions() {
    const QString pk = kPkGestServ;
    Register<sf::fnCalcCf>(CalcCf);
    Register<sf::fnCFAnagrCredDebEsiste>(SubjectExists);
    // The functions marked underHeldLock() are those whose handlers call RequireHeldLock and
    // release the lock after the write. The mark and the check in the handler belong together.
    Register<sf::fnCFAnCredDebAttUpd>(SubjectEnable).underHeldLock();
    Register<sf::fnCFAnCredDebRuoliUpd>(SubjectRoles).underHeldLock();

    // The order is the key, the method's values, the session and then the output. The update list
    // below differs in having NUMPAG as a second input key and no output.
    std::vector<Param> ins = {In(QStringLiteral("IDCREDDEB"), ParamType::Integer)};
    for (const Param& p : MethodParams()) ins.push_back(p);
    ins.push_back(SessionParam());
    ins.push_back(Out(QStringLiteral("NUMPAG")));
    // With kSubjectLock the lock meant is that of the subject, not of the payment method. The
    // handlers match this by calling RequireSubjectLock, and they do not release the lock
    // themselves.
    RegisterFunction(pk, QStringLiteral("fnCFAnagrCredTipiPagIns"), ins, MethodInsert).underHeldLock(kSubjectLock);
    std::vector<Param> upd = {In(QStringLiteral("IDCREDDEB"), ParamType::Integer), In(QStringLiteral("NUMPAG"), ParamType::Integer)};
    for (const Param& p : MethodParams()) upd.push_back(p);
    upd.push_back(SessionParam());
    RegisterFunction(pk, QStringLiteral("fnCFAnagrCredTipiPagUpd"), upd, MethodUpdate).underHeldLock(kSubjectLock);
    RegisterFunction(pk, QStringLiteral("fnCFAnagrCredTipiPagDel"),
                     {In(QStringLiteral("IDCREDDEB"), ParamType::Integer), In(QStringLiteral("NUMPAG"), ParamType::Integer),
                      SessionParam()},
                     MethodDelete)
        .underHeldLock(kSubjectLock);

    Register<sf::fnGeneraCIN>(GeneraCin);
    Register<sf::fnGeneraCheckDigit>(GeneraCheckDigit);
    // A typed IBAN: check digits (and, for Italy and San Marino, the CIN) as the standard gives them.
    Register<sf::fnControllaIBAN>(ControllaIban);
    Register<sf::fnControllaPartitaIva>(ControllaPartitaIva);
    ReplaceFunction(pk, QStringLiteral("fncfQuietanzantiDel"),
        { In(QStringLiteral("IDCREDDEB"), ParamType::Integer),
            In(QStringLiteral("NUMPAG"), ParamType::Integer),
            In(QStringLiteral("IDQUIET"), ParamType::Integer), SessionParam() },
        PayeeDelete)
        .underHeldLock(kSubjectLock);

    // Locking, releasing and inserting are not marked as needing a held lock: the first one takes
    // it, the second gives it back, and a new record has none.
    Register<sf::fnBancAgenzRLkDph>(BankLock);
    Register<sf::fnBancAgenzRls>(BankRelease);
    Register<sf::fnBancAgenzIns>(BankInsert);
    Register<sf::fnBancAgenzUpd>(BankUpdate).underHeldLock();
    Register<sf::fnBancAgenzDel>(BankDelete).underHeldLock();

    std::vector<Param> nIns = NationParams();
    nIns.push_back(SessionParam());
    nIns.push_back(Out(QStringLiteral("CHIAVE")));
    ReplaceFunction(pk, QStringLiteral("fnCPNazioneIns"), nIns, NationInsert);
    // The update puts the key in front of the shared parameters and has no output, while the
    // insert returns the new key in CHIAVE.
    std::vector<Param> nUpd = {In(QStringLiteral("IDRNAZIONE"), ParamType::Integer)};
    for (const Param& p : NationParams()) nUpd.push_back(p);
    nUpd.push_back(SessionParam());
    ReplaceFunction(pk, QStringLiteral("fnCPNazioneUpd"), nUpd, NationUpdate).underHeldLock();
}

} // namespace corvan::db::creditors
