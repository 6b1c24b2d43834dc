// pkEcon: the entries of the journal and their lines. Every write of an entry or of its lines needs
// this session's lock of the entry (taken by fnCEPrimaNotaRLkDph) and a year after the last closed
// one; the header functions give the lock back, the line functions keep it for the next line.

#include "database/economic/journal/JournalCalls.h"
#include "database/economic/journal/JournalInternal.h"

#include "database/engine/Entity.h"
#include "database/engine/Session.h"

namespace corvan::db::journal {

namespace {

// kEntries names the table and also the entry's lock: taking, checking, finding and releasing it
// must all use this same name, or they would not meet on the same lock.
const QString kPackage = S("pkEcon");
const QString kEntries = S("CEPRIMANOTA");
const QString kLines = S("CERIGHEPRINOT");

Param Id(const char* name) { return In(S(name), ParamType::Integer); }

// For messages only: 5 March 2024 reads "05/03/2024".
QString DateText(const QDate& d) { return d.toString(S("dd/MM/yyyy")); }

// One side of a line: the side's ledger and account (the other side's empty) and its amount.
struct Side {
    bool debit = true;
    QString ledger, account;
    Amount amount;
};

// Reads the six fields of a line and reduces them to the one side in use, refusing whatever does
// not describe exactly one debit or one credit. InsertLine and UpdateLine both pass through here,
// so a line obeys the same rules however it is written.
Side ReadSide(CallContext& c)
{
    const QString debitLedger = c.text(S("MASTRODARE")).trimmed(), creditLedger = c.text(S("MASTROAVERE")).trimmed();
    const Amount debit = c.amount(S("IMPORTODARE")).value_or(Amount()), credit = c.amount(S("IMPORTOAVERE")).value_or(Amount());
    // The two tests are equal when both ledgers are given or both are missing; a ledger of blanks
    // counts as missing after the trim.
    if (debitLedger.isEmpty() == creditLedger.isEmpty())
        c.refuse(S("Il dettaglio deve indicare il mastro del solo lato Dare o del solo lato Avere."));
    Side s;
    s.debit = !debitLedger.isEmpty();
    s.ledger = s.debit ? debitLedger : creditLedger;
    s.account = c.text(s.debit ? S("CONTODARE") : S("CONTOAVERE")).trimmed();
    s.amount = s.debit ? debit : credit;
    // A missing amount was read as zero, so the other side may be left out or sent as 0. A debit
    // ledger with 100.00 on Dare and 20.00 on Avere is refused.
    if (!(s.debit ? credit : debit).isZero())
        c.refuse(S("Il dettaglio deve portare l'importo sul solo lato del suo mastro."));
    if (s.account.isEmpty())
        c.refuse(S("Specificare il conto del dettaglio."));
    // Negative amounts are refused as well: a reduction is written on the opposite side.
    // AccrualOrDeferral also counts on this, telling the side of a line by its non-zero amount.
    if (s.amount.cents() <= 0)
        c.refuse(S("L'importo del dettaglio deve essere maggiore di zero."));
    // Ledger and account are looked up as a pair, since an account that exists under another
    // ledger does not count.
    if (!c.sql().exists(S("SELECT 1 FROM VWPRNCFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = ?"), {s.ledger, s.account}))
        c.refuse(S("Il conto %1 del mastro %2 non è nel piano dei conti.").arg(s.account, s.ledger));
    return s;
}

// Sets all six columns, the unused side included. When an update moves a line from Dare to Avere,
// the old ledger and account become null and the old amount 0, instead of staying beside the new
// ones.
QVariantHash LineValues(const Side& s)
{
    const QVariant none;
    return {{S("MASTRODARE"), s.debit ? QVariant(s.ledger) : none},
            {S("CONTODARE"), s.debit ? QVariant(s.account) : none},
            {S("IMPORTODARE"), QVariant::fromValue<qlonglong>(s.debit ? s.amount.cents() : 0)},
            {S("MASTROAVERE"), s.debit ? none : QVariant(s.ledger)},
            {S("CONTOAVERE"), s.debit ? none : QVariant(s.account)},
            {S("IMPORTOAVERE"), QVariant::fromValue<qlonglong>(s.debit ? 0 : s.amount.cents())}};
}

// Shared by insert and update. The date is demanded here because CheckEntryDates lets a missing
// one pass, which the accrual calculation needs.
void CheckHeaderDates(CallContext& c, qint64 year)
{
    // a registration without its date would stand outside every journal
    if (!c.date(S("DATAREG")))
        c.refuse(S("Specificare la data di registrazione."));
    CheckEntryDates(c, c.text(S("FLTIPOREG")), year, c.date(S("DATAREG")), c.date(S("DTAINI")), c.date(S("DTAFIN")));
}

// Holds just the columns that both insert and update may write. The year and the number are left
// out on purpose: InsertEntry adds them, and UpdateEntry must not change them.
QVariantHash HeaderValues(CallContext& c)
{
    const bool normal = c.text(S("FLTIPOREG")) == QLatin1String("0");
    return {{S("DATAREG"), c.value(S("DATAREG"))},
            {S("IDFASEBILFIN"), c.value(S("IDFASEBILFIN"))},
            {S("IDCAPITOLO"), c.value(S("IDCAPITOLO"))},
            {S("FLTIPOREG"), c.value(S("FLTIPOREG"))},
            // a normal entry has no period
            {S("DTAINI"), normal ? QVariant() : c.value(S("DTAINI"))},
            {S("DTAFIN"), normal ? QVariant() : c.value(S("DTAFIN"))}};
}

// The phase must be one of the list, the chapter (when given) one of the management plan.
void CheckPhaseAndChapter(CallContext& c)
{
    // The phase is compulsory, so null is refused; a null chapter is accepted and stored as such.
    const QVariant phase = c.value(S("IDFASEBILFIN")), chapter = c.value(S("IDCAPITOLO"));
    if (phase.isNull() || !c.sql().exists(S("SELECT 1 FROM CEFASIBILFIN WHERE IDFASEBILFIN = ?"), {phase}))
        c.refuse(S("La fase %1 della registrazione non esiste.").arg(phase.toString()));
    if (!chapter.isNull() && !c.sql().exists(S("SELECT 1 FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapter}))
        c.refuse(S("Il capitolo %1 della registrazione non esiste.").arg(chapter.toString()));
}

// The id comes from the caller, who can get one from fnCEPrimaNotaNextVal. No entry lock is asked
// for, since the row does not exist yet, so the closed year is checked directly.
int InsertEntry(CallContext& c)
{
    const QVariant id = c.value(S("IDPRIMANOTA"));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (id.isNull())
        return c.fail(S("Identificativo della registrazione non specificato."));
    if (!year)
        return c.fail(S("Esercizio non specificato."));
    // A call repeated with the same id stops here and adds no second entry.
    if (c.sql().exists(S("SELECT 1 FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id}))
        return c.fail(S("La registrazione %1 esiste già.").arg(id.toString()));
    RefuseClosedYear(c, *year);
    CheckHeaderDates(c, *year);
    CheckPhaseAndChapter(c);
    // Taken after all the checks, so that a refused entry does not hold up the other writers
    // numbering the same year.
    const qint64 number = NextEntryNumber(c.sql(), *year);
    QVariantHash values = HeaderValues(c);
    values.insert(S("IDPRIMANOTA"), id);
    values.insert(S("ESER"), *year);
    values.insert(S("NUMREG"), number);
    values.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(kEntries), values);
    c.setOutput(S("NUMREG"), QString::number(number));
    return 1;
}

// Changes the header under the session's lock and then gives the lock back. A further change needs
// the entry to be locked again.
int UpdateEntry(CallContext& c)
{
    const EntryRow e = RequireEntryLock(c, c.value(S("IDPRIMANOTA")));
    // A missing year or number counts as unchanged; a different one is refused, because the number
    // was assigned within its year and would mean another entry elsewhere.
    if (c.integer(S("ESER")).value_or(e.year) != e.year)
        return c.fail(S("L'esercizio di una registrazione non può cambiare."));
    if (c.integer(S("NUMREG")).value_or(e.number) != e.number)
        return c.fail(S("Il numero di una registrazione non può cambiare."));
    CheckHeaderDates(c, e.year);
    CheckPhaseAndChapter(c);
    QVariantHash values = HeaderValues(c);
    values.insert(S("IDPRIMANOTA"), e.id);
    values.insert(S("CODSES"), c.sessionCode());
    UpdateRow(c.sql(), *FindTable(kEntries), {S("IDPRIMANOTA")}, values);
    // Last step: the refusals above leave before it, so the form can correct its values and try
    // again under the same lock.
    ReleaseLock(c.sql(), kEntries, LockKey({e.id}), c.sessionCode());
    return 1;
}

// Takes the lock only if the entry is still as the caller read it: the TMSLOCK sent by the form
// must equal the stored one. This keeps a form from overwriting changes it has never shown.
int LockEntry(CallContext& c)
{
    const QVariant id = c.value(S("IDPRIMANOTA"));
    // Read with forUpdate so that the stamp compared below is still the current one when the lock
    // is taken. The columns are, in order, stamp, year and number.
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK, ESER, NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?") + c.sql().forUpdate(), {id});
    if (!row)
        return c.fail(S("La registrazione %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    const QString read = c.text(S("TMSLOCK"));
    // This test must come before the comparison: an empty text would equal the stamp of a row
    // whose TMSLOCK is null.
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare la registrazione: manca il riferimento TMSLOCK letto dai dati."));
    if (read != row->at(0).toString())
        return c.fail(S("La registrazione %1/%2 è stata modificata da un altro utente: aggiornare i dati e riprovare.")
                          .arg(row->at(2).toString(), row->at(1).toString()));
    // Checked before TakeLock, so that no lock is taken on an entry that cannot be changed anyway.
    RefuseClosedYear(c, row->at(1).toLongLong());
    TakeLock(c.sql(), kEntries, LockKey({id}), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

// The condition is used twice, inside the subquery for the splits and then on the lines
// themselves, so it may name only columns of CERIGHEPRINOT. It is spliced in as text, with its
// values bound. The splits go first because they are found through the lines.
void DeleteLinesOf(CallContext& c, const QString& where, const QVariantList& values)
{
    for (const char* split : {"CEPRINOTCDC", "CEPRINOTCDCZORAK"})
        c.sql().exec(S("DELETE FROM %1 WHERE IDRIGHEPRINOT IN (SELECT IDRIGHEPRINOT FROM CERIGHEPRINOT WHERE %2)").arg(S(split), where), values);
    c.sql().exec(S("DELETE FROM CERIGHEPRINOT WHERE ") + where, values);
}

// Serves both deletions: with `withLines` false an entry that still has lines is refused, with
// true its lines and their splits go too.
int DeleteEntry(CallContext& c, bool withLines)
{
    const EntryRow e = RequireEntryLock(c, c.value(S("IDPRIMANOTA")));
    if (!withLines && c.sql().exists(S("SELECT 1 FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {e.id}))
        return c.fail(S("La registrazione %1/%2 ha dei dettagli: cancellarli prima della registrazione.").arg(e.number).arg(e.year));
    DeleteLinesOf(c, S("IDPRIMANOTA = ?"), {e.id});
    // The movements that generated the entry let go of it before it disappears, so none is left
    // naming an id that no longer exists. A new table with an IDPRIMANOTA of this kind must join
    // the list.
    for (const char* source : {"CFDETTACCERTAMENTI", "CFVARACC", "CFDETTREVERSALI", "CFSTORNIREV", "CFDETTIMPEGNI", "CFSTORNIIMP",
                               "CFDETTMANDATI", "CFSTORNIMAND", "CFFATFIN"})
        c.sql().exec(S("UPDATE %1 SET IDPRIMANOTA = NULL WHERE IDPRIMANOTA = ?").arg(S(source)), {e.id});
    c.sql().exec(S("DELETE FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {e.id});
    // The lock is kept apart from the row and does not vanish with it, so it has to be released
    // even though the entry is gone.
    ReleaseLock(c.sql(), kEntries, LockKey({e.id}), c.sessionCode());
    return 1;
}

// Adds a line at the end of the entry and keeps the lock, so that the form can go on with the next
// line. One line alone cannot balance an entry, so the balance is not checked here.
int InsertLine(CallContext& c)
{
    const EntryRow e = RequireEntryLock(c, c.value(S("IDPRIMANOTA")));
    const Side s = ReadSide(c);
    const qint64 id = c.nextId(kLines);
    QVariantHash values = LineValues(s);
    values.insert(S("IDRIGHEPRINOT"), id);
    values.insert(S("IDPRIMANOTA"), e.id);
    values.insert(S("NUMELEM"), c.sql().scalar(S("SELECT COALESCE(MAX(NUMELEM), 0) + 1 FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {e.id}));
    values.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), *FindTable(kLines), values);
    // Called once the row is written, with the ledger and amount just stored, so that the split
    // over the centres is brought into step with the line.
    FollowLineAmount(c, id, s.ledger, s.amount);
    return 1;
}

int UpdateLine(CallContext& c)
{
    const QVariant line = c.value(S("IDRIGHEPRINOT"));
    // The entry is found from the line itself, so the lock checked is that of its real owner. The
    // IDPRIMANOTA sent by the caller is only compared with it, and may be missing.
    const EntryRow e = RequireLineEntryLock(c, line);
    if (c.integer(S("IDPRIMANOTA")).value_or(e.id) != e.id)
        return c.fail(S("Il dettaglio non appartiene alla registrazione indicata."));
    const Side s = ReadSide(c);
    QVariantHash values = LineValues(s);
    values.insert(S("IDRIGHEPRINOT"), line);
    values.insert(S("CODSES"), c.sessionCode());
    // Without a NUMELEM the line keeps its place, because the column is left out of the update.
    if (!c.isNull(S("NUMELEM")))
        values.insert(S("NUMELEM"), c.value(S("NUMELEM")));
    UpdateRow(c.sql(), *FindTable(kLines), {S("IDRIGHEPRINOT")}, values);
    FollowLineAmount(c, line.toLongLong(), s.ledger, s.amount);
    return 1;
}

// The lines that remain keep their numbers, and the entry's lock stays with the session.
int DeleteLine(CallContext& c)
{
    const QVariant line = c.value(S("IDRIGHEPRINOT"));
    RequireLineEntryLock(c, line);
    DeleteLinesOf(c, S("IDRIGHEPRINOT = ?"), {line});
    return 1;
}

// Works out the share of an accrual or deferral and returns it to the form as amounts for two
// opposite lines. It writes nothing and therefore asks for no lock. The amount comes from the
// stored economic line, the type and period from the caller, so a form can try out dates before
// saving them.
int AccrualOrDeferral(CallContext& c)
{
    const QString type = c.text(S("FLTIPOREG"));
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return c.fail(S("Il calcolo vale solo per un rateo o un risconto."));
    if (!year)
        return c.fail(S("Esercizio non specificato."));
    const std::optional<QDate> start = c.date(S("DTAINI")), end = c.date(S("DTAFIN"));
    // No registration date is at stake, hence the nullopt. Past this call both dates are set, in
    // order, and share at least one day with the year, which is what the dereferences and day
    // counts below rely on.
    CheckEntryDates(c, type, *year, std::nullopt, start, end);
    // the economic line: the first one not on the account of a balancing ledger
    const auto line = c.sql().firstRow(
        S("SELECT COALESCE(MASTRODARE, MASTROAVERE), COALESCE(IMPORTODARE, 0), COALESCE(IMPORTOAVERE, 0) FROM CERIGHEPRINOT "
          "WHERE IDPRIMANOTA = ? AND NOT (COALESCE(MASTRODARE, MASTROAVERE) IN ('RATA', 'RATP', 'RISA', 'RISP') "
          "AND COALESCE(CONTODARE, CONTOAVERE) = '100') ORDER BY NUMELEM"),
        {c.value(S("IDPRIMANOTA"))});
    if (!line)
        return c.fail(S("La registrazione non ha il dettaglio economico su cui calcolare il rateo o il risconto."));
    // The unused side of a line is 0, so a non-zero debit is enough to place the line on the debit
    // side.
    const bool debit = line->at(1).toLongLong() != 0;
    const Amount amount = Amount::fromCents(debit ? line->at(1).toLongLong() : line->at(2).toLongLong());
    const QDate yearEnd(int(*year), 12, 31), yearStart(int(*year), 1, 1);
    // daysTo leaves out the first day, hence the + 1 here and below. From 1 October 2024 to 31
    // March 2025 there are 182 days.
    const qint64 total = start->daysTo(*end) + 1;
    // The period is cut to the year at both ends: for 2024 the example gives 92 days, from 1
    // October to 31 December.
    const qint64 inYear = std::max(*start, yearStart).daysTo(std::min(*end, yearEnd)) + 1;
    // The days from 1 January of the next year on: 90 in the example, and 0 when the period ends
    // within the year. A deferral never gets that 0, because CheckEntryDates has refused such a
    // period.
    const qint64 afterYear = *end > yearEnd ? std::max(*start, yearEnd.addDays(1)).daysTo(*end) + 1 : 0;
    const bool accrual = type == QLatin1String("1");
    // An accrual takes the days that fall in the year, a deferral those after it: 92 of 182 or 90
    // of 182 in the example.
    const Amount share = DayShare(amount, accrual ? inYear : afterYear, total);
    // the economic account is a cost when its line stands on the debit side
    const AccrualSides sides = AccrualOrDeferralSides(accrual, debit);
    const QString ledger = sides.ledger;
    // Account '100' is the same one that the query above excludes for the balancing ledgers, so
    // the line made from this result is not taken for the economic one later.
    if (!c.sql().exists(S("SELECT 1 FROM VWPRNCFCONTICONTABECONOMICA WHERE MASTRO = ? AND CONTO = '100'"), {ledger}))
        return c.fail(S("Il conto 100 del mastro %1 non è nel piano dei conti.").arg(ledger));
    const QString zero = Amount().toWireText(), value = share.toWireText();
    c.setOutput(S("MASTROBIL"), ledger);
    // The two lines stand on opposite sides and so cancel out. With a share of 90.00 and
    // economicDebit true, IMPDAREEC and IMPAVEREBIL are 90.00 and the other two are zero.
    c.setOutput(S("IMPDAREBIL"), sides.economicDebit ? zero : value);
    c.setOutput(S("IMPAVEREBIL"), sides.economicDebit ? value : zero);
    c.setOutput(S("IMPDAREEC"), sides.economicDebit ? value : zero);
    c.setOutput(S("IMPAVEREEC"), sides.economicDebit ? zero : value);
    return 1;
}

} // namespace

// The name is matched without regard to case and the value comes back trimmed. Callers take an
// empty text as an option that is not set.
QString Option(SqlRunner& sql, const QString& name)
{
    return sql.scalar(S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {name.toUpper()}).toString().trimmed();
}

// An empty result is a valid answer and means that no sibling product is configured. Any other
// name must be a plain identifier, since it is meant for SQL text, where it cannot be bound.
QString SiblingSchema(CallContext& c)
{
    const QString schema = Option(c.sql(), S("SCHEMAZORAK"));
    if (!schema.isEmpty() && !IsValidIdentifier(schema))
        c.refuse(S("Il nome dello schema del controllo di gestione (opzione SCHEMAZORAK) non è valido."));
    return schema;
}

// The one set of date rules for headers, for fnContrDate and for the accrual calculation. The
// checks build on each other: type, registration date, then the period, which a normal entry does
// not have. A missing registration date passes; callers that need one ask for it themselves.
void CheckEntryDates(CallContext& c, const QString& type, qint64 year, const std::optional<QDate>& date, const std::optional<QDate>& start,
                     const std::optional<QDate>& end)
{
    if (type != QLatin1String("0") && type != QLatin1String("1") && type != QLatin1String("2"))
        c.refuse(S("Tipo di registrazione non valido: specificare Normale, Rateo o Risconto."));
    if (date && date->year() != year)
        c.refuse(S("La data di registrazione %1 non è dell'esercizio %2.").arg(DateText(*date)).arg(year));
    if (type == QLatin1String("0"))
        return;
    // These checks count on refuse not returning, since both dates are dereferenced right below.
    if (!start || !end)
        c.refuse(S("Specificare la data d'inizio e la data di fine del periodo di riferimento."));
    if (*end < *start)
        c.refuse(S("La data d'inizio del periodo deve precedere la data di fine."));
    const QDate yearStart(int(year), 1, 1), yearEnd(int(year), 12, 31);
    // One shared day is enough: for 2024, November 2023 to February 2024 passes, while a period
    // wholly within 2023 is refused.
    if (*start > yearEnd || *end < yearStart)
        c.refuse(S("Il periodo dal %1 al %2 non comprende giorni dell'esercizio %3.").arg(DateText(*start), DateText(*end)).arg(year));
    // A deferral ending on 31 December or earlier would have no day left to carry into the next
    // year.
    if (type == QLatin1String("2") && *end <= yearEnd)
        c.refuse(S("Il periodo di un risconto deve proseguire oltre il 31/12/%1.").arg(year));
}

// Gives the year and number as stored, so that later checks do not depend on what the caller sent.
EntryRow ReadEntry(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        c.refuse(S("Registrazione non specificata."));
    const auto row = c.sql().firstRow(S("SELECT ESER, NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id});
    if (!row)
        c.refuse(S("La registrazione %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return {id.toLongLong(), row->at(0).toLongLong(), row->at(1).toLongLong()};
}

// ESERCONSCHIUSO holds the last closed year, and everything up to it is closed: with 2023, entries
// of 2023 and before are refused and those of 2024 pass. When the option is missing or not a
// number, `ok` is false and no year counts as closed.
void RefuseClosedYear(CallContext& c, qint64 year)
{
    bool ok = false;
    const qint64 closed = Option(c.sql(), S("ESERCONSCHIUSO")).toLongLong(&ok);
    if (ok && year <= closed)
        c.refuse(S("L'esercizio %1 è chiuso: le sue registrazioni non possono essere modificate.").arg(year));
}

// The common gate of the functions that change an existing entry: the entry must exist, this
// session must hold its lock, and its stored year must be open. The year is checked again here
// because it may have been closed after the lock was taken.
EntryRow RequireEntryLock(CallContext& c, const QVariant& id)
{
    const EntryRow e = ReadEntry(c, id);
    RequireHeldLock(c.sql(), kEntries, {e.id}, c.sessionCode(), S("La registrazione %1 non esiste più: aggiornare i dati."));
    RefuseClosedYear(c, e.year);
    return e;
}

// Goes from the line to its entry, as lines have no lock of their own. A null id and a line
// already deleted end in the same refusal.
EntryRow RequireLineEntryLock(CallContext& c, const QVariant& lineId)
{
    const QVariant entry = lineId.isNull() ? QVariant()
                                           : c.sql().scalar(S("SELECT IDPRIMANOTA FROM CERIGHEPRINOT WHERE IDRIGHEPRINOT = ?"), {lineId});
    if (entry.isNull())
        c.refuse(S("Il dettaglio %1 non esiste più: aggiornare i dati.").arg(lineId.toString()));
    return RequireEntryLock(c, entry);
}

// Binds the functions above to their names and parameters. Insert and update share the header or
// side fields, which are appended to each list after its own ids, so a new field has to be added
// in one place only.
void RegisterEntryFunctions()
{
    const QString held = S("il blocco della registrazione preso con fnCEPrimaNotaRLkDph");
    RegisterFunction(kPackage, S("fnCEPrimaNotaNextVal"), {Out(S("IDPRIMANOTA"))}, [](CallContext& c) {
        c.setOutput(S("IDPRIMANOTA"), QString::number(c.nextId(kEntries)));
        return 1;
    });
    // FLCONTROLLO: "S" from the forms (the dates are checked in every case)
    const std::vector<Param> header{In(S("DATAREG"), ParamType::Date), Id("IDFASEBILFIN"), Id("IDCAPITOLO"), In(S("FLTIPOREG"), ParamType::Flag),
                                    In(S("DTAINI"), ParamType::Date), In(S("DTAFIN"), ParamType::Date)};
    std::vector<Param> ins{Id("IDPRIMANOTA"), Id("ESER")}, upd{Id("IDPRIMANOTA"), Id("ESER"), Id("NUMREG")};
    for (std::vector<Param>* ps : {&ins, &upd}) {
        ps->insert(ps->end(), header.begin(), header.end());
        ps->push_back(SessionParam(S("CODSES")));
        ps->push_back(In(S("FLCONTROLLO"), ParamType::Flag));
    }
    // Only the insert assigns a number, so only its list gets this output.
    ins.push_back(Out(S("NUMREG")));
    RegisterFunction(kPackage, S("fnCEPrimaNotaIns"), ins, InsertEntry);
    RegisterFunction(kPackage, S("fnCEPrimaNotaUpd"), upd, UpdateEntry).underHeldLock(held);
    RegisterFunction(kPackage, S("fnCEPrimaNotaRLkDph"), {Id("IDPRIMANOTA"), SessionParam(S("CODSES")), In(S("TMSLOCK")), Out(S("TMSLOCKATTUALE"))},
                     LockEntry);
    RegisterFunction(kPackage, S("fnCEPrimaNotaRls"), {Id("IDPRIMANOTA"), SessionParam(S("CODSES"))}, [](CallContext& c) {
        const QVariant id = c.value(S("IDPRIMANOTA"));
        // an entry left without lines by the session that held it is not kept
        const std::optional<LockHolder> holder = id.isNull() ? std::nullopt : FindLock(c.sql(), kEntries, LockKey({id}));
        // The entry is removed only if this very session holds the lock, there are no lines, and
        // the row still exists. Without the last test DeleteEntry would refuse an entry already
        // deleted, and the lock would not be released.
        if (holder && holder->session == c.sessionCode()
            && !c.sql().exists(S("SELECT 1 FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {id})
            && c.sql().exists(S("SELECT 1 FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id}))
            DeleteEntry(c, false);
        // Reached in every case that is not refused, also when DeleteEntry has already released
        // the lock.
        ReleaseLock(c.sql(), kEntries, LockKey({id}), c.sessionCode());
        return 1;
    });
    RegisterFunction(kPackage, S("fnCEPrimaNotaDel"), {Id("IDPRIMANOTA"), SessionParam(S("CODSES"))},
                     [](CallContext& c) { return DeleteEntry(c, false); })
        .underHeldLock(held);
    RegisterFunction(kPackage, S("fnCEPrimaNotaDelCasc"), {Id("IDPRIMANOTA"), SessionParam(S("CODSES"))},
                     [](CallContext& c) { return DeleteEntry(c, true); })
        .underHeldLock(held);

    const std::vector<Param> sides{In(S("MASTRODARE")),   In(S("CONTODARE")),  In(S("IMPORTODARE"), ParamType::Amount),
                                   In(S("MASTROAVERE")), In(S("CONTOAVERE")), In(S("IMPORTOAVERE"), ParamType::Amount)};
    std::vector<Param> lineIns{Id("IDPRIMANOTA")}, lineUpd{Id("IDRIGHEPRINOT"), Id("IDPRIMANOTA"), Id("NUMELEM")};
    for (std::vector<Param>* ps : {&lineIns, &lineUpd}) {
        ps->insert(ps->end(), sides.begin(), sides.end());
        ps->push_back(SessionParam(S("CODSES")));
    }
    RegisterFunction(kPackage, S("fnCERighePriNotIns"), lineIns, InsertLine);
    RegisterFunction(kPackage, S("fnCERighePriNotUpd"), lineUpd, UpdateLine).underHeldLock(held);
    RegisterFunction(kPackage, S("fnCERighePriNotDel"), {Id("IDRIGHEPRINOT"), SessionParam(S("CODSES"))}, DeleteLine).underHeldLock(held);

    // Lets a form test its dates before saving, under the same rules as the header functions;
    // nothing is written and 1 means they are accepted.
    Register<sf::fnContrDate>([](CallContext& c) {
        const std::optional<qint64> year = c.integer(S("ESER"));
        if (!year)
            return c.fail(S("Esercizio non specificato."));
        if (!c.date(S("DATAREG")))
            return c.fail(S("Specificare la data di registrazione."));
        CheckEntryDates(
            c, c.text(S("FLTIPOREG")), *year, c.date(S("DATAREG")), c.date(S("DTAINI")), c.date(S("DTAFIN")));
        return 1;
    });
    Register<sf::fnCalcRatRisc>(AccrualOrDeferral);
}

} // namespace corvan::db::journal
