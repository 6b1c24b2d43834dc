// The writes of the VAT tables (package "pkIvaTabBase"): rates, the yearly pro-rata of a section,
// registers and sections ("page" 0 the register, 1 the section, as the form's pages), the centres of
// a section and the rates allowed in a section of a takings register.
//
// A rate is of one kind only; an exempt rate names the nature of its exemption and has no rate of
// its own, a non-deductible or compensated one its share (above 0, at most 100), and a share that
// does not belong to the kind is stored as 0. A rate, a register or a section in use (invoices,
// price list, sections, self-invoices) is not deleted. Linking a rate to a section, or unlinking it,
// needs the rate's lock and releases it.

#include "database/invoices/InvoiceSchema.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/VatTableCalls.h"

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QRegularExpression>

namespace corvan::db {

namespace {

// The messages contain accented letters, so the literals are read as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

} // namespace

// A percentage as the calls convert it ("22.5"), in ten-thousandths.
qint64 TenThousandths(const QVariant& rate)
{
    // Null counts as 0, so a caller for which a missing value differs from zero has to test for
    // null itself, as CheckPercent does.
    if (rate.isNull())
        return 0;
    // The conversion works on the text, so no floating-point rounding enters: "22.5" gives units
    // 22 and decimals "5000", hence 225000.
    const QString text = rate.toString();
    const bool negative = text.startsWith(QLatin1Char('-'));
    // The sign is cut off first and applied at the end. Read from the units alone it would be lost
    // for "-0.5", whose units are 0; this way the result is -5000.
    const QString digits = negative || text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    const qint64 units = digits.section(QLatin1Char('.'), 0, 0).toLongLong();
    // The decimals are padded on the right to four digits and cut there: "5" becomes 5000, no
    // decimals become 0, and "33.33339" gives 3333, with the rest dropped and not rounded.
    const qint64 decimals = digits.section(QLatin1Char('.'), 1).leftJustified(4, QLatin1Char('0')).left(4).toLongLong();
    return (negative ? -1 : 1) * (units * 10000 + decimals);
}

namespace {

// Descriptions hold one version per language, joined by LangSeparator. Only the first is required,
// so a text filled in only for a later language still counts as empty.
bool FirstVersionEmpty(const QString& text) { return text.section(LangSeparator, 0, 0).trimmed().isEmpty(); }

// "S" or "N"; an empty flag is "N".
bool FlagSet(EntityWrite& w, const QString& column)
{
    const QString v = w.text(column).trimmed().toUpper();
    if (!v.isEmpty() && v != QLatin1String("S") && v != QLatin1String("N"))
        w.refuse(S("Valore non valido per %1: '%2' (S o N)").arg(column, v));
    // The normalised letter is written back, so " s " is stored as "S" and an empty flag as "N";
    // the returned value and the stored column agree.
    w.set(column, v == QLatin1String("S") ? S("S") : S("N"));
    return v == QLatin1String("S");
}

// `own` says whether the share belongs to the kind of the rate, and `column` is PERCINDET or
// PERCCOMP. `what` only completes the message.
void CheckShare(EntityWrite& w, const QString& column, bool own, const QString& what)
{
    const qint64 share = TenThousandths(w.value(column));
    // A share left over from another kind is overwritten and not refused, so a rate can change
    // kind without the caller clearing the old share.
    if (!own) {
        w.set(column, S("0"));
        return;
    }
    // The limit is 100 percent in ten-thousandths, 1000000. A missing share converts to 0 and is
    // refused here too.
    if (share <= 0 || share > 100 * 10000)
        w.refuse(S("Indicare la percentuale di %1: maggiore di 0 e al massimo 100.").arg(what));
}

// The kind rules of a rate, on its insert and update.
void CheckRate(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete)
        return;
    // A missing code converts to 0 and falls below the range.
    const qint64 code = w.value(S("IDALIQ")).toLongLong();
    if (code <= 0 || code > 999999999)
        w.refuse(S("Il codice dell'aliquota deve essere un numero da 1 a 999999999."));
    if (FirstVersionEmpty(w.text(S("DESIVA"))))
        w.refuse(S("La descrizione dell'aliquota è obbligatoria."));
    // FlagSet also rewrites its column, so the three calls come before the kinds are counted and
    // leave all the flags as "S" or "N".
    const bool exempt = FlagSet(w, S("FLESEN"));
    const bool nonDeductible = FlagSet(w, S("FLINDET"));
    const bool compensated = FlagSet(w, S("FLCOMP"));
    // A sum of 0 is the ordinary rate and passes; 2 or 3 means the kinds contradict each other.
    if (int(exempt) + int(nonDeductible) + int(compensated) > 1)
        w.refuse(S("Un'aliquota è di un solo tipo: esente, indetraibile o a compensazione."));
    if (exempt) {
        // the form hides the rate of an exempt kind
        w.set(S("ALIQ"), S("0"));
        if (w.text(S("IDNATURAESE")).trimmed().isEmpty())
            w.refuse(S("Indicare la natura dell'esenzione dell'aliquota esente."));
        w.set(S("IDNATURAESE"), w.text(S("IDNATURAESE")).trimmed());
    } else {
        // The nature belongs to exempt rates only, so one left from an earlier exempt state is
        // cleared.
        w.set(S("IDNATURAESE"), QVariant());
        const qint64 rate = TenThousandths(w.value(S("ALIQ")));
        if (rate < 0 || rate > 100 * 10000)
            w.refuse(S("L'aliquota deve essere una percentuale da 0 a 100."));
        // The range check above has already let a missing rate through as 0; here it gets that
        // value in the column as well.
        if (w.value(S("ALIQ")).isNull())
            w.set(S("ALIQ"), S("0"));
    }
    // These run once the kind is settled. A rate changed from non-deductible to compensated has
    // PERCINDET set to 0 and must now bring a PERCCOMP above 0.
    CheckShare(w, S("PERCINDET"), nonDeductible, S("indetraibilità"));
    CheckShare(w, S("PERCCOMP"), compensated, S("compensazione"));
}

// The columns the update may write, also copied by InsertRate. IDALIQ is left out because it is
// the key; a new column of the form has to be added here to reach either write.
const QStringList kRateValues{S("DESIVA"), S("ALIQ"), S("FLESEN"), S("FLINDET"), S("PERCINDET"), S("FLCOMP"), S("PERCCOMP"), S("IDNATURAESE")};

// fnCIAliquoteIns: the ten arguments of the update, with no key to give back.
int InsertRate(CallContext& c)
{
    const Table& table = *FindTable(S("CIALIQUOTE"));
    QVariantHash vals{{S("IDALIQ"), c.value(S("IDALIQ"))}};
    for (const QString& col : kRateValues)
        vals.insert(col, c.value(col));
    // Wrapping the arguments as an entity write lets the insert go through the same CheckRate as
    // the generic update, so the kind rules exist once.
    EntityWrite w(c, table, EntityOp::Insert, vals);
    CheckRate(w);
    // CheckRate changes values as well as checking them, so the row is built from its result:
    // normalised flags, cleared nature, zeroed shares.
    vals = w.values();
    // The row does not exist yet, so the check is made on the key "*" of the table and not on a
    // row key as elsewhere.
    CheckNotHeldByOthers(c.sql(), table.name(), S("*"), c.sessionCode());
    // The code comes from the caller, so a duplicate is an ordinary mistake and gets its own
    // message before the insert is tried.
    if (c.sql().exists(S("SELECT 1 FROM CIALIQUOTE WHERE IDALIQ = ?"), {vals.value(S("IDALIQ"))}))
        return c.fail(S("Esiste già un'aliquota con il codice %1.").arg(vals.value(S("IDALIQ")).toString()));
    vals.insert(S("CODSES"), c.sessionCode());
    InsertRow(c.sql(), table, vals);
    // 1 is the result of a handler that has done its work; failures go out through c.fail or
    // c.refuse.
    return 1;
}

void CheckPercent(CallContext& c, const QString& name)
{
    const qint64 p = TenThousandths(c.value(name));
    // Null needs its own test because it converts to 0, which is a valid pro-rata. The upper limit
    // is 1000000, that is 100 percent.
    if (c.isNull(name) || p < 0 || p > 100 * 10000)
        c.refuse(S("La percentuale di prorata deve essere da 0 a 100."));
}

// Returns the id only for a section that exists, so the callers use it without further tests.
QVariant RequireSection(CallContext& c, const QString& name = S("IDSEZIVA"))
{
    const QVariant id = c.value(name);
    if (id.isNull())
        c.refuse(S("Sezionale IVA non specificato."));
    if (!c.sql().exists(S("SELECT 1 FROM CISEZIVA WHERE IDSEZIVA = ?"), {id}))
        c.refuse(S("Il sezionale IVA %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return id;
}

QVariant RequireYear(CallContext& c)
{
    const std::optional<qint64> year = c.integer(S("ESER"));
    // Missing and out-of-range years are refused alike. The dereference below relies on c.refuse
    // not returning.
    if (!year || *year < 1900 || *year > 2100)
        c.refuse(S("Indicare l'anno del prorata (quattro cifre)."));
    return *year;
}

// fnCIProrataInsUpd: the percentage of a section and year, new or changed.
int WriteProrata(CallContext& c)
{
    const QVariant section = RequireSection(c);
    const QVariant year = RequireYear(c);
    CheckPercent(c, S("PERCENT"));
    // not while another session changes the section
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    const Table& table = *FindTable(S("CIPRORATA"));
    // PERCENT is stored as it was passed; the conversion to ten-thousandths serves only the range
    // check.
    const QVariantHash vals{{S("IDSEZIVA"), section}, {S("ESER"), year}, {S("PERCENT"), c.value(S("PERCENT"))}, {S("CODSES"), c.sessionCode()}};
    // Section and year together identify the row, so a second write for the same pair replaces the
    // percentage. The read asks for the row for update, so an existing one is held before it is
    // rewritten.
    if (c.sql().exists(S("SELECT 1 FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = ?") + c.sql().forUpdate(), {section, year}))
        UpdateRow(c.sql(), table, {S("IDSEZIVA"), S("ESER")}, vals);
    else
        InsertRow(c.sql(), table, vals);
    return 1;
}

int DeleteProrata(CallContext& c)
{
    const QVariant section = RequireSection(c);
    const QVariant year = RequireYear(c);
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    // The count of deleted rows doubles as the existence test, which saves a separate query.
    if (c.sql().exec(S("DELETE FROM CIPRORATA WHERE IDSEZIVA = ? AND ESER = ?"), {section, year}) == 0)
        return c.fail(S("Il sezionale non ha un prorata per il %1.").arg(year.toString()));
    return 1;
}

// ---- registers and sections, by page

enum class Page { Register, Section };

Page PageOf(CallContext& c)
{
    // A missing PAGINA is an empty optional, equal to neither 0 nor 1, and so ends in the refusal
    // below.
    const std::optional<qint64> page = c.integer(S("PAGINA"));
    if (page == 0)
        return Page::Register;
    if (page == 1)
        return Page::Section;
    // No return follows: c.refuse leaves the function, and the handlers count on this after each
    // refusal.
    c.refuse(S("Pagina non valida: 0 per i registri, 1 per i sezionali."));
}

// The row a page call works on. `missing` is a message whose %1 takes the id, and `key` is the
// name of both the key column and the argument that carries it.
struct Target {
    QString table, key, missing;
    QVariant id;
};

// Turns the page into a table, key and message, so that locking and releasing need no code per
// page. It checks that the id was given, not that the row exists; that is left to the callers,
// which have the message for it.
Target TargetOf(CallContext& c, Page page)
{
    Target t = page == Page::Register ? Target{S("CIREGIVA"), S("IDREGIVA"), S("Il registro IVA %1 non esiste più: aggiornare i dati."), {}}
                                      : Target{S("CISEZIVA"), S("IDSEZIVA"), S("Il sezionale IVA %1 non esiste più: aggiornare i dati."), {}};
    t.id = c.value(t.key);
    if (t.id.isNull())
        c.refuse(page == Page::Register ? S("Registro IVA non specificato.") : S("Sezionale IVA non specificato."));
    return t;
}

QString Trimmed(CallContext& c, const QString& name) { return c.text(name).trimmed(); }

// The key a uniqueness check leaves out: the row changed, none (keys are positive) for a new one.
qint64 OtherThan(const QVariant& id) { return id.isNull() ? 0 : id.toLongLong(); }

// The register's own values, checked; `id` is the register changed (null for a new one).
QVariantHash RegisterValues(CallContext& c, const QVariant& id)
{
    // The letter is stored in upper case, since the queries here compare FLACQVEN with 'A', 'V'
    // and 'C' exactly.
    const QString side = Trimmed(c, S("FLACQVEN")).toUpper();
    if (side != QLatin1String("A") && side != QLatin1String("V") && side != QLatin1String("C"))
        c.refuse(S("Indicare il tipo del registro: Acquisto, Vendita o Corrispettivi."));
    const std::optional<qint64> number = c.integer(S("NUMREG"));
    if (!number || *number <= 0 || *number > 999999999)
        c.refuse(S("Il numero del registro deve essere da 1 a 999999999."));
    if (FirstVersionEmpty(c.text(S("DESREG"))))
        c.refuse(S("La descrizione del registro è obbligatoria."));
    const QString period = Trimmed(c, S("FLPERIODO")).toUpper();
    if (period != QLatin1String("M") && period != QLatin1String("T"))
        c.refuse(S("Indicare il tipo di gestione del registro: Mensile o Trimestrale."));
    // The register being changed is left out, otherwise saving it with its number unchanged would
    // clash with itself. Register 7 keeping number 3 looks only at rows whose id is not 7; a new
    // register compares with id 0 and so sees them all.
    if (c.sql().exists(S("SELECT 1 FROM CIREGIVA WHERE NUMREG = ? AND IDREGIVA <> ?"), {*number, OtherThan(id)}))
        c.refuse(S("Esiste già il registro IVA n. %1.").arg(*number));
    // The key is not among the values: the insert adds a new id and the update the id of the row
    // it changes.
    return {{S("FLACQVEN"), side}, {S("NUMREG"), *number}, {S("DESREG"), c.value(S("DESREG"))}, {S("FLPERIODO"), period},
            {S("CODSES"), c.sessionCode()}};
}

// The section's own values, checked, for a section of `registerId` (`id` null for a new one). The
// self-invoice section belongs only to a relevant section of a purchase register and must be a
// sales section.
QVariantHash SectionValues(CallContext& c, const QVariant& registerId, const QVariant& id)
{
    // One read gives both the side of the register and the proof that it still exists.
    const QVariant side = c.sql().scalar(S("SELECT FLACQVEN FROM CIREGIVA WHERE IDREGIVA = ?"), {registerId});
    if (side.isNull())
        c.refuse(S("Il registro IVA %1 non esiste più: aggiornare i dati.").arg(registerId.toString()));
    const QString code = Trimmed(c, S("CODAERARIA"));
    // Between one and nine unaccented letters or digits, tested after trimming; static, so that
    // the pattern is built only once.
    static const QRegularExpression codeRe(S("^[A-Za-z0-9]{1,9}$"));
    if (!codeRe.match(code).hasMatch())
        c.refuse(S("Il codice del sezionale è obbligatorio: fino a nove lettere o cifre."));
    if (FirstVersionEmpty(c.text(S("DESSEZ"))))
        c.refuse(S("La descrizione del sezionale è obbligatoria."));
    // Anything other than "S" becomes "N" without a refusal, unlike the flags of a rate.
    const QString relevance = Trimmed(c, S("FLRILIVA")).toUpper() == QLatin1String("S") ? S("S") : S("N");
    // The search covers the sections of all registers and ignores case, so "ab1" is refused when
    // "AB1" exists anywhere.
    if (c.sql().exists(S("SELECT 1 FROM CISEZIVA WHERE UPPER(CODAERARIA) = UPPER(?) AND IDSEZIVA <> ?"), {code, OtherThan(id)}))
        c.refuse(S("Esiste già un sezionale con il codice %1.").arg(code));
    QVariant selfInvoice = c.value(S("IDSEZIVAAUTOF"));
    // A self-invoice section that does not apply is dropped and not refused, so turning the
    // relevance off also removes the link.
    if (side.toString() != QLatin1String("A") || relevance != QLatin1String("S"))
        selfInvoice = QVariant();
    // The join goes through the register because a section has no side of its own. An id that
    // matches no section finds no row and gets the same refusal.
    if (!selfInvoice.isNull()
        && !c.sql().exists(S("SELECT 1 FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ? AND r.FLACQVEN = 'V'"),
                           {selfInvoice}))
        c.refuse(S("Il sezionale delle autofatture deve essere un sezionale di vendita."));
    // The one description passed in goes into both DESSEZ and DESSEZIVA, so the two columns stay
    // equal after each write.
    return {{S("IDREGIVA"), registerId}, {S("DESSEZ"), c.value(S("DESSEZ"))}, {S("DESSEZIVA"), c.value(S("DESSEZ"))},
            {S("CODAERARIA"), code}, {S("FLRILIVA"), relevance}, {S("IDSEZIVAAUTOF"), selfInvoice}, {S("CODSES"), c.sessionCode()}};
}

// Page 0 creates a register, page 1 a section inside an existing register. The id is drawn after
// the checks, so a refused call does not ask for one.
int InsertRegisterOrSection(CallContext& c)
{
    if (PageOf(c) == Page::Register) {
        QVariantHash vals = RegisterValues(c, QVariant());
        vals.insert(S("IDREGIVA"), NextId(c.sql(), S("CIREGIVA")));
        InsertRow(c.sql(), *FindTable(S("CIREGIVA")), vals);
        return 1;
    }
    const QVariant registerId = c.value(S("IDREGIVA"));
    if (registerId.isNull())
        return c.fail(S("Registro IVA non specificato: scegliere il registro del nuovo sezionale."));
    // The new section has no lock of its own, so the register it joins is tested instead: not
    // while another session is changing it.
    CheckNotHeldByOthers(c.sql(), S("CIREGIVA"), LockKey({registerId}), c.sessionCode());
    QVariantHash vals = SectionValues(c, registerId, QVariant());
    vals.insert(S("IDSEZIVA"), NextId(c.sql(), S("CISEZIVA")));
    InsertRow(c.sql(), *FindTable(S("CISEZIVA")), vals);
    return 1;
}

bool RegisterHasInvoices(SqlRunner& sql, const QVariant& registerId)
{
    // Invoices refer to a section and not to a register, hence the join.
    return sql.exists(S("SELECT 1 FROM CIFATTURE f JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA WHERE s.IDREGIVA = ?"), {registerId});
}

int UpdateRegisterOrSection(CallContext& c)
{
    const Page page = PageOf(c);
    const Target t = TargetOf(c, page);
    // The lock must already be held from LockRegisterOrSection; this call does not take it. It
    // comes before any check or write on the row.
    RequireHeldLock(c.sql(), t.table, {t.id}, c.sessionCode(), t.missing);
    if (page == Page::Register) {
        QVariantHash vals = RegisterValues(c, t.id);
        // The stored side is read before the update, since the rules below depend on the change
        // from old to new.
        const QString before = c.sql().scalar(S("SELECT FLACQVEN FROM CIREGIVA WHERE IDREGIVA = ?"), {t.id}).toString();
        const QString after = vals.value(S("FLACQVEN")).toString();
        if (before != after) {
            // A register with invoices keeps its type, whichever types are involved; one with
            // empty sections may still change.
            if (RegisterHasInvoices(c.sql(), t.id))
                return c.fail(S("Il registro ha fatture registrate nei suoi sezionali: il tipo non può essere cambiato."));
            // SectionValues accepts only sales sections as targets of self-invoices. Letting the
            // target's register change type would break that rule from the other side, for links
            // already stored.
            if (before == QLatin1String("V")
                && c.sql().exists(S("SELECT 1 FROM CISEZIVA a JOIN CISEZIVA v ON v.IDSEZIVA = a.IDSEZIVAAUTOF WHERE v.IDREGIVA = ?"), {t.id}))
                return c.fail(S("Un sezionale del registro riceve le autofatture di un sezionale di acquisto: il registro deve restare di vendita."));
            // only purchase sections send their self-invoices elsewhere
            if (before == QLatin1String("A"))
                c.sql().exec(S("UPDATE CISEZIVA SET IDSEZIVAAUTOF = NULL WHERE IDREGIVA = ?"), {t.id});
        }
        vals.insert(S("IDREGIVA"), t.id);
        UpdateRow(c.sql(), *FindTable(t.table), {t.key}, vals);
    } else {
        // The register is taken from the stored section and not from the argument, so the side
        // that governs the checks is that of the real owner.
        const QVariant registerId = c.sql().scalar(S("SELECT IDREGIVA FROM CISEZIVA WHERE IDSEZIVA = ?"), {t.id});
        // A null IDREGIVA is accepted; a different one suggests outdated data in the caller and
        // fails, since sections do not move between registers.
        if (!c.isNull(S("IDREGIVA")) && c.value(S("IDREGIVA")).toLongLong() != registerId.toLongLong())
            return c.fail(S("Il sezionale non appartiene al registro indicato: aggiornare i dati."));
        QVariantHash vals = SectionValues(c, registerId, t.id);
        if (vals.value(S("IDSEZIVAAUTOF")).toLongLong() == t.id.toLongLong() && !vals.value(S("IDSEZIVAAUTOF")).isNull())
            return c.fail(S("Il sezionale non può ricevere le proprie autofatture."));
        vals.insert(S("IDSEZIVA"), t.id);
        UpdateRow(c.sql(), *FindTable(t.table), {t.key}, vals);
    }
    // Reached only on success. The failures above return earlier and leave the lock with the
    // session, which can correct the values and call again.
    ReleaseLock(c.sql(), t.table, LockKey({t.id}), c.sessionCode());
    return 1;
}

// Sections are never deleted along with their register, while a section takes its own dependent
// rows with it. As in the update, the lock must be held beforehand and is released at the end.
int DeleteRegisterOrSection(CallContext& c)
{
    const Page page = PageOf(c);
    const Target t = TargetOf(c, page);
    RequireHeldLock(c.sql(), t.table, {t.id}, c.sessionCode(), t.missing);
    if (page == Page::Register) {
        if (c.sql().exists(S("SELECT 1 FROM CISEZIVA WHERE IDREGIVA = ?"), {t.id}))
            return c.fail(S("Il registro ha dei sezionali: cancellarli prima del registro."));
        c.sql().exec(S("DELETE FROM CIREGIVA WHERE IDREGIVA = ?"), {t.id});
    } else {
        // The messages name the section by its code, which the user knows, and not by its id.
        const QString code = c.sql().scalar(S("SELECT CODAERARIA FROM CISEZIVA WHERE IDSEZIVA = ?"), {t.id}).toString();
        if (c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDSEZIVA = ?"), {t.id}))
            return c.fail(S("Il sezionale %1 ha delle fatture: non può essere cancellato.").arg(code));
        // Deleting the target would leave purchase sections pointing at a row that is gone, so the
        // link has to be removed there first.
        if (c.sql().exists(S("SELECT 1 FROM CISEZIVA WHERE IDSEZIVAAUTOF = ?"), {t.id}))
            return c.fail(S("Il sezionale %1 riceve le autofatture di un sezionale di acquisto: non può essere cancellato.").arg(code));
        if (c.sql().exists(S("SELECT 1 FROM CICORRISP WHERE IDSEZIVA = ?"), {t.id}))
            return c.fail(S("Il sezionale %1 ha dei corrispettivi: non può essere cancellato.").arg(code));
        // its centres, rates and pro-rata go with it
        for (const char* table : {"CFSEZIVACDR", "CISEZIVAALIQ", "CIPRORATA", "CISEZIVA"})
            c.sql().exec(S("DELETE FROM %1 WHERE IDSEZIVA = ?").arg(S(table)), {t.id});
    }
    // Locks are kept by table and key apart from the row, so the entry has to be released even
    // though the row no longer exists.
    ReleaseLock(c.sql(), t.table, LockKey({t.id}), c.sessionCode());
    return 1;
}

int LockRegisterOrSection(CallContext& c)
{
    const Target t = TargetOf(c, PageOf(c));
    // TMSLOCK tells which state of the row the caller has read. The row is read for update, so
    // that it is held while the value is compared and the lock recorded.
    const auto row = c.sql().firstRow(S("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(t.table, t.key) + c.sql().forUpdate(), {t.id});
    if (!row)
        return c.fail(t.missing.arg(t.id.toString()));
    const QString read = c.text(S("TMSLOCK"));
    // Without the value read there is nothing to compare, and the lock would be given on data that
    // may be outdated.
    if (read.isEmpty())
        return c.fail(S("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati."));
    // A difference means that the row was written after the caller read it; locking it now would
    // let the caller overwrite that change unseen.
    if (read != row->at(0).toString())
        return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare."));
    // An unchanged row may still be locked by another session that has not saved yet, so this test
    // is needed besides the comparison.
    CheckNotHeldByOthers(c.sql(), t.table, LockKey({t.id}), c.sessionCode());
    RecordLock(c.sql(), t.table, LockKey({t.id}), c.sessionCode(), read);
    c.setOutput(S("TMSLOCKATTUALE"), read);
    return 1;
}

int ReleaseRegisterOrSection(CallContext& c)
{
    // The existence of the row is not tested here; the id alone is enough to release.
    const Target t = TargetOf(c, PageOf(c));
    ReleaseLock(c.sql(), t.table, LockKey({t.id}), c.sessionCode());
    return 1;
}

// ---- centres and rates of a section

int AddCentre(CallContext& c)
{
    const QVariant section = RequireSection(c);
    const QVariant centre = c.value(S("NUMCDR"));
    if (centre.isNull())
        return c.fail(S("Centro di responsabilità non specificato."));
    // The centres count as part of the section, so a section locked by another session takes no
    // change to them. A lock of one's own is not required.
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    if (c.sql().exists(S("SELECT 1 FROM CFSEZIVACDR WHERE IDSEZIVA = ? AND NUMCDR = ?"), {section, centre}))
        return c.fail(S("Il centro di responsabilità %1 è già associato al sezionale.").arg(centre.toString()));
    InsertRow(c.sql(), *FindTable(S("CFSEZIVACDR")), {{S("IDSEZIVA"), section}, {S("NUMCDR"), centre}, {S("CODSES"), c.sessionCode()}});
    return 1;
}

int RemoveCentre(CallContext& c)
{
    const QVariant section = RequireSection(c);
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    // A missing NUMCDR needs no test of its own: a comparison with null matches no row, so the
    // count is 0 and the same message is given.
    if (c.sql().exec(S("DELETE FROM CFSEZIVACDR WHERE IDSEZIVA = ? AND NUMCDR = ?"), {section, c.value(S("NUMCDR"))}) == 0)
        return c.fail(S("Il centro di responsabilità non è associato al sezionale: aggiornare i dati."));
    return 1;
}

// Used by both rate link calls. The session must have locked the rate beforehand; the id is
// returned so that the caller can release that lock after its write.
QVariant RequireRateLock(CallContext& c)
{
    const QVariant rate = c.value(S("IDALIQ"));
    if (rate.isNull())
        c.refuse(S("Aliquota non specificata."));
    RequireHeldLock(c.sql(), S("CIALIQUOTE"), {rate}, c.sessionCode(), S("L'aliquota %1 non esiste più: aggiornare i dati."));
    return rate;
}

int AllowRate(CallContext& c)
{
    const QVariant section = RequireSection(c);
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    // Only takings registers (side "C") have a list of allowed rates. The side is that of the
    // register, so it is reached through the join.
    if (!c.sql().exists(S("SELECT 1 FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ? AND r.FLACQVEN = 'C'"), {section}))
        return c.fail(S("Le aliquote si associano solo ai sezionali dei registri dei corrispettivi."));
    const QVariant rate = RequireRateLock(c);
    if (c.sql().exists(S("SELECT 1 FROM CISEZIVAALIQ WHERE IDSEZIVA = ? AND IDALIQ = ?"), {section, rate}))
        return c.fail(S("L'aliquota %1 è già associata al sezionale.").arg(rate.toString()));
    InsertRow(c.sql(), *FindTable(S("CISEZIVAALIQ")), {{S("IDSEZIVA"), section}, {S("IDALIQ"), rate}, {S("CODSES"), c.sessionCode()}});
    // Only a successful link releases the rate. After a failure, such as a rate already linked,
    // the lock stays with the session.
    ReleaseLock(c.sql(), S("CIALIQUOTE"), LockKey({rate}), c.sessionCode());
    return 1;
}

int DisallowRate(CallContext& c)
{
    const QVariant section = RequireSection(c);
    CheckNotHeldByOthers(c.sql(), S("CISEZIVA"), LockKey({section}), c.sessionCode());
    // The side of the register is not tested as it is when linking, so a link can be removed
    // whatever type the register has by now.
    const QVariant rate = RequireRateLock(c);
    if (c.sql().exec(S("DELETE FROM CISEZIVAALIQ WHERE IDSEZIVA = ? AND IDALIQ = ?"), {section, rate}) == 0)
        return c.fail(S("L'aliquota %1 non è associata al sezionale: aggiornare i dati.").arg(rate.toString()));
    ReleaseLock(c.sql(), S("CIALIQUOTE"), LockKey({rate}), c.sessionCode());
    return 1;
}

} // namespace

// Binds the declared calls to their handlers. The rates use the generic entity calls except for
// the insert; everything else has a handler of its own, because registers and sections share their
// calls by page.
void RegisterVatTableFunctions()
{
    Module& m = DeclareModule(S("invoices"), InvoicesModuleVersion);
    // The generic update, deletion, lock and release; the insert gives no key back.
    m.entity(S(pk::PkIvaTabBase.name), S("CIAliquote"), S("CIALIQUOTE")).upd(kRateValues).check(CheckRate);
    // These four have no handler here: the entity provides them, and their declarations are
    // checked against it.
    CheckDeclared<sf::fnCIAliquoteUpd, sf::fnCIAliquoteDel, sf::fnCIAliquoteRLkDph, sf::fnCIAliquoteRls>();
    // The insert is replaced because the code of a rate comes from the caller and no key is given
    // back.
    Replace<sf::fnCIAliquoteIns>(InsertRate);

    // The reason recorded with the calls that write without a lock of their own: a section locked
    // by others is refused, as WriteProrata and DeleteProrata do.
    const char* noLock = "il prorata si scrive dal dialogo del sezionale senza blocco proprio; un sezionale bloccato da altri è rifiutato";
    Register<sf::fnCIProrataInsUpd>(WriteProrata).withoutLock(S(noLock));
    Register<sf::fnCIProrataDel>(DeleteProrata).withoutLock(S(noLock));

    Register<sf::fnSezIvaRegIvaIns>(InsertRegisterOrSection);
    // The mark goes with handlers that call RequireHeldLock; the two have to stay in step when a
    // handler changes.
    Register<sf::fnSezIvaRegIvaUpd>(UpdateRegisterOrSection).underHeldLock();
    Register<sf::fnSezIvaRegIvaDel>(DeleteRegisterOrSection).underHeldLock();
    Register<sf::fnSezIvaRegIvaRlkDph>(LockRegisterOrSection);
    Register<sf::fnSezIvaRegIvaRls>(ReleaseRegisterOrSection);

    const char* centreNoLock = "i centri si cambiano dal sezionale in modifica; un sezionale bloccato da altri è rifiutato";
    Register<sf::fnCFSezIvaCDRIns>(AddCentre);
    Register<sf::fnCFSezIvaCDRDel>(RemoveCentre).withoutLock(S(centreNoLock));
    Register<sf::fnCISezIvaAliqIns>(AllowRate);
    // The lock meant is that of the rate and not of the section named first in the arguments,
    // hence the explicit note.
    Register<sf::fnCISezIvaAliqDel>(DisallowRate).underHeldLock(S("il blocco dell'aliquota"));
}

} // namespace corvan::db
