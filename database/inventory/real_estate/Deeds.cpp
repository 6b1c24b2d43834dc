// The property deeds and their parties: numbering, save under the deed's lock, deletion while no
// asset names the deed, one lock per party, and the two session views of the deed's card print.

#include "database/inventory/real_estate/RealEstateKinds.h"

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"

#include <QSqlQuery>

namespace corvan::db::realestate {

namespace {

// the deeds' inventory numbers, proposed and checked on saving
const QString kDeedNumbers = QStringLiteral(".PIATTIPROPR.PROGRINVENT");

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kDeeds = QStringLiteral("PIATTIPROPR");
const QString kParties = QStringLiteral("PIATTORIATTOPR");
const QString kBase = QStringLiteral("PkInventTabBase");

// The text keeps its %1 open. The party insertion and the card print fill it with the key they
// were given, while RequireHeldLock receives it unfilled.
QString MissingDeed() { return S("L'atto di proprietà %1 non esiste più: aggiornare i dati"); }

// The card's values in the order the form sends them, after the proposed number.
const char* const kCard[] = { "PROGRINVENT", "NUMATTOPROPR", "DTAATTOPROPR", "IDTIPOTRANS", "IDTIPOATTOPR", "OGGETTO", "IDATTO", "DESATTO",
    "IDLOCALIZZAZ", "NUMREGISTR", "DTAREGISTR", "IDRCITTAREG", "NOTAIOROGANTE", "NUMTRASCR", "DTATRASCR", "IDRCITTATR" };

// The type follows from the prefix alone: DTAREGISTR is a date, IDRCITTAREG and NUMREGISTR are
// integers, OGGETTO falls through to text. A column added to kCard under another naming habit
// would be declared as text.
ParamType TypeOf(const QString& column)
{
    if (column.startsWith(QLatin1String("DTA")))
        return ParamType::Date;
    if (column.startsWith(QLatin1String("ID")) || column.startsWith(QLatin1String("NUM")) || column.startsWith(QLatin1String("PROGR")))
        return ParamType::Integer;
    return ParamType::Text;
}

// Insert and update both take their card parameters from here, so the two calls keep the same
// order. PROGRINVENTPROP comes first but is not part of kCard, so CheckedCard does not copy it
// into the row.
std::vector<Param> CardParams()
{
    std::vector<Param> ps { In(S("PROGRINVENTPROP"), ParamType::Integer) };
    for (const char* column : kCard)
        ps.push_back(In(S(column), TypeOf(S(column))));
    return ps;
}

// A null value passes, which is what makes a reference optional; a mandatory one has to be tested
// for null separately, as CheckedCard does for IDTIPOATTOPR. The table and column names are
// spliced into the SQL, so they must be literals, while the value is bound.
void RequireRow(CallContext& c, const QVariant& v, const char* table, const char* column, const char* what)
{
    if (!v.isNull() && !c.sql().exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(S(table), S(column)), { v }))
        c.refuse(S("%1 %2 non esiste.").arg(S(what), v.toString()));
}

// The card as the server keeps it: number, date and type given, what it names existing, the inventory
// number not another deed's.
QVariantHash CheckedCard(CallContext& c, const QVariant& key)
{
    // Each kCard column gets an entry, null ones included, so the result describes the whole card
    // and not just the fields that were filled in. The callers add the key and CODSES.
    QVariantHash v;
    for (const char* column : kCard)
        v.insert(S(column), c.value(S(column)));
    // Null stays null, but a text made only of blanks becomes an empty string, not null.
    for (const char* text : { "OGGETTO", "DESATTO", "NOTAIOROGANTE" })
        v.insert(S(text), c.value(S(text)).isNull() ? QVariant() : QVariant(c.text(S(text)).trimmed()));
    if (v.value(S("NUMATTOPROPR")).isNull() || v.value(S("DTAATTOPROPR")).isNull() || v.value(S("IDTIPOATTOPR")).isNull())
        c.refuse(S("Dati obbligatori non inseriti o errati."));
    // A null number converts to 0 and so passes, which leaves the three numbers other than
    // NUMATTOPROPR optional. The accepted range is 0 to 999999999; 1000000000 is refused.
    for (const char* number : { "NUMATTOPROPR", "PROGRINVENT", "NUMREGISTR", "NUMTRASCR" })
        if (v.value(S(number)).toLongLong() < 0 || v.value(S(number)).toLongLong() > 999999999)
            c.refuse(S("Il numero %1 non è valido.").arg(v.value(S(number)).toString()));
    RequireRow(c, v.value(S("IDTIPOATTOPR")), "PITIPIATTOPR", "IDTIPOATTOPR", "Il tipo di atto");
    RequireRow(c, v.value(S("IDTIPOTRANS")), "PITIPITRANS", "IDTIPOTRANS", "Il tipo di transazione");
    RequireRow(c, v.value(S("IDLOCALIZZAZ")), "PILOCALIZZAZ", "IDLOCALIZZAZ", "La localizzazione");
    RequireRow(c, v.value(S("IDRCITTAREG")), "CPCITTA", "IDRCITTA", "Il comune di registrazione");
    RequireRow(c, v.value(S("IDRCITTATR")), "CPCITTA", "IDRCITTA", "Il comune di trascrizione");
    // CFATTI is not declared in every setup, and querying it then would fail, so without it IDATTO
    // is stored unchecked.
    if (FindTable(S("CFATTI")))
        RequireRow(c, v.value(S("IDATTO")), "CFATTI", "IDATTO", "L'atto");
    const QVariant progr = v.value(S("PROGRINVENT"));
    // two deeds saved at once with one number: the second finds the first's
    SerialiseOn(c.sql(), kDeedNumbers);
    // On update the deed's own row is excluded, so deed 7 can be saved again with the number it
    // already has. A new deed has no key yet: -1 replaces the null because in SQL a comparison
    // with NULL is never true, and the duplicate would go unnoticed.
    if (!progr.isNull() &&
        c.sql().exists(S("SELECT 1 FROM PIATTIPROPR WHERE PROGRINVENT = ? AND IDATTOPROPR <> ?"), { progr, key.isNull() ? QVariant(-1) : key }))
        c.refuse(S("Il progressivo di inventario %1 è già di un altro atto di proprietà.").arg(progr.toString()));
    return v;
}

// The municipality columns of a print view under a suffix: postcode, name, province.
QString City(const char* alias, const char* suffix)
{
    // The suffix keeps two municipalities apart in one view: alias cr with REG gives cr.CODCAP AS
    // CODCAPREG, alias ct with TR gives ct.CODCAP AS CODCAPTR.
    return S("%1.CODCAP AS CODCAP%2, %1.DESCITTA AS DESCITTA%2, %1.DESSIGLAPROV AS DESSIGLAPROV%2").arg(S(alias), S(suffix));
}

} // namespace

// Declares the two tables, then their entities, then the functions that work on them. The handlers
// capture nothing: what they need comes from the call context and the constants above, so they do
// not depend on the locals of this function, which are gone when they run.
void DeclareDeeds(Module& m)
{
    Columns(m.table(kDeeds),
        S("*IDATTOPROPR:i NUMATTOPROPR:i DTAATTOPROPR:d IDTIPOTRANS:i IDTIPOATTOPR:i OGGETTO:m255 NOTAIOROGANTE:m255 IDLOCALIZZAZ:i "
          "NUMREGISTR:i DTAREGISTR:d IDRCITTAREG:i NUMTRASCR:i DTATRASCR:d IDRCITTATR:i PROGRINVENT:i IDATTO:i DESATTO:m1000"))
        .lockStamp(S("CODSES"))
        .index({ S("IDTIPOATTOPR"), S("DTAATTOPROPR") })
        .index({ S("IDLOCALIZZAZ") });
    // A party is identified by its deed and a progressive within it, the same pair that the
    // deletion of a deed passes to LockKey for each party.
    Columns(m.table(kParties), S("*IDATTOPROPR:i *PROGRATTOREATTOPR:i IDCREDDEB:i FLATTIVOPASS:t1"))
        .values(S("FLATTIVOPASS"), { S("A"), S("P") })
        .references(S("IDATTOPROPR"), kDeeds)
        .references(S("IDCREDDEB"), S("CFANAGRCREDDEB"))
        .lockStamp(S("CODSES"))
        .index({ S("IDCREDDEB") });

    // lock and release of a deed; its save, deletion and numbers are below
    m.entity(kBase, S("PIAttiPropr"), kDeeds).generatedKey();
    // a party is locked and released alone: the deed's lock does not cover it
    m.entity(kBase, S("PIAttoriAttoPr"), kParties)
        .upd({ S("IDCREDDEB"), S("FLATTIVOPASS") })
        .check([](EntityWrite& w) {
            // A deletion needs neither flag nor subject, so the checks below apply to the other
            // operations only.
            if (w.op() == EntityOp::Delete)
                return;
            // The flag is normalised before it is compared, and the normalised form is written
            // back below: " a " is accepted and stored as "A". The insertion of a party applies
            // the same rule in its own handler, so a change here belongs there too.
            const QString flag = w.text(S("FLATTIVOPASS")).trimmed().toUpper();
            if (w.value(S("IDCREDDEB")).isNull() || (flag != QLatin1String("A") && flag != QLatin1String("P")))
                w.refuse(S("Dati obbligatori non inseriti o errati"));
            w.set(S("FLATTIVOPASS"), flag);
            if (!w.sql().exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { w.value(S("IDCREDDEB")) }))
                w.refuse(S("Il soggetto %1 non esiste.").arg(w.text(S("IDCREDDEB"))));
        });

    // The next inventory number of the deeds; nothing is reserved.
    RegisterFunction(kBase, S("fnPIAttiProprProgrInv"), { SessionParam(), Out(S("PROGRINVENT")) }, [](CallContext& c) {
        // This is the same name that CheckedCard serialises on, so proposing and checking a number
        // use one lock. Two sessions may still be offered the same number, and CheckedCard then
        // refuses the one that saves second. With 41 as the highest the proposal is 42; with no
        // deeds, or none numbered, COALESCE gives 0 and the proposal is 1.
        SerialiseOn(c.sql(), kDeedNumbers);
        c.setOutput(S("PROGRINVENT"), QString::number(c.sql().scalar(S("SELECT COALESCE(MAX(PROGRINVENT), 0) FROM PIATTIPROPR")).toLongLong() + 1));
        return 1;
    });
    // The next number of a deed type, counted within the year of the deed's date.
    RegisterFunction(kBase, S("fnPIAttiProprMax"),
        { In(S("IDTIPOATTOPR"), ParamType::Integer), In(S("DTAATTOPROPR"), ParamType::Date), Out(S("NUMATTOPROPR")) }, [](CallContext& c) {
            const std::optional<QDate> date = c.date(S("DTAATTOPROPR"));
            if (c.isNull(S("IDTIPOATTOPR")) || !date)
                return c.fail(S("Specificare tipo e data dell'Atto di Proprietà."));
            // The name carries type and year, for example .PIATTIPROPR.NUMATTOPROPR.3.2024, so
            // only calls counting in the same series wait for each other.
            SerialiseOn(c.sql(), S(".PIATTIPROPR.NUMATTOPROPR.%1.%2").arg(c.text(S("IDTIPOATTOPR"))).arg(date->year()));
            // The year is bounded by its first and last day as ISO text, padded to four digits:
            // 2024 gives 2024-01-01 and 2024-12-31, both included. If the highest number of that
            // type in the range is 17 the answer is 18, and a series without deeds starts at 1.
            const qint64 last = c.sql()
                                    .scalar(S("SELECT COALESCE(MAX(NUMATTOPROPR), 0) FROM PIATTIPROPR WHERE IDTIPOATTOPR = ? AND DTAATTOPROPR >= ? "
                                              "AND DTAATTOPROPR <= ?"),
                                        { c.value(S("IDTIPOATTOPR")), S("%1-01-01").arg(date->year(), 4, 10, QLatin1Char('0')),
                                            S("%1-12-31").arg(date->year(), 4, 10, QLatin1Char('0')) })
                                    .toLongLong();
            c.setOutput(S("NUMATTOPROPR"), QString::number(last + 1));
            return 1;
        });

    // The order of this list is the order of the call: card values, session, then outputs. The
    // saved number goes out under a name of its own because PROGRINVENT is already an input.
    std::vector<Param> ins = CardParams();
    ins.push_back(SessionParam());
    ins.push_back(Out(S("IDATTOPROPR")));
    ins.push_back(Out(S("PROGRINVENTSALVATO")));
    ReplaceFunction(kBase, S("fnPIAttiProprIns"), ins, [](CallContext& c) {
        // The null key tells CheckedCard that the deed is new, so a match on the inventory number
        // in any row counts as a duplicate. The check comes before nextId, and the key it yields
        // is added to the row afterwards.
        QVariantHash v = CheckedCard(c, QVariant());
        const qint64 key = c.nextId(kDeeds);
        v.insert(S("IDATTOPROPR"), key);
        v.insert(S("CODSES"), c.sessionCode());
        InsertRow(c.sql(), *FindTable(kDeeds), v);
        c.setOutput(S("IDATTOPROPR"), QString::number(key));
        // A deed saved without an inventory number returns an empty string here, since a null
        // value converts to one.
        c.setOutput(S("PROGRINVENTSALVATO"), v.value(S("PROGRINVENT")).toString());
        return 1;
    });

    // An update differs from an insertion in having the deed's key ahead of the card values and
    // ESITO as its only output.
    std::vector<Param> upd { In(S("IDATTOPROPR"), ParamType::Integer) };
    for (const Param& p : CardParams())
        upd.push_back(p);
    upd.push_back(SessionParam());
    upd.push_back(Out(S("ESITO")));
    ReplaceFunction(kBase, S("fnPIAttiProprUpd"), upd, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const QVariant key = c.value(S("IDATTOPROPR"));
        if (key.isNull())
            return c.fail(S("Manca il codice dell'atto di proprietà."));
        // The session must hold the deed's lock before the card is checked or written; otherwise
        // it could overwrite changes that another session is making.
        RequireHeldLock(sql, kDeeds, { key }, c.sessionCode(), MissingDeed());
        QVariantHash v = CheckedCard(c, key);
        v.insert(S("IDATTOPROPR"), key);
        v.insert(S("CODSES"), c.sessionCode());
        // The row carries each card column, nulls included, so a field the form leaves empty is
        // part of what is written. The lock is released only after the write, so the next session
        // to take it starts from the new values.
        UpdateRow(sql, *FindTable(kDeeds), { S("IDATTOPROPR") }, v);
        ReleaseLock(sql, kDeeds, LockKey({ key }), c.sessionCode());
        c.setOutput(S("ESITO"), S("1"));
        return 1;
    }).underHeldLock();

    // A deed that an asset still names as its acquisition or disposal stays; its parties go with it.
    ReplaceFunction(kBase, S("fnPIAttiProprDel"),
        { In(S("IDATTOPROPR"), ParamType::Integer), SessionParam() },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant key = c.value(S("IDATTOPROPR"));
            if (key.isNull())
                return c.fail(S("Manca il codice dell'atto di proprietà."));
            RequireHeldLock(sql, kDeeds, { key }, c.sessionCode(), MissingDeed());
            // Collects the table and column pairs that may point at a deed. Each kind contributes
            // its acquisition and disposal columns, so a kind added to Kinds() is covered without
            // a change here, provided its table has both.
            std::vector<std::pair<QString, QString>> users;
            for (const Kind& k : Kinds())
                for (const char* column : { "IDATTOPRPROVEN", "IDATTOPRCESSAZ" })
                    users.emplace_back(S(k.table), S(column));
            // These tables may be undeclared, and querying a missing one would fail, so they are
            // looked up first; the tables of the kinds are taken as present.
            for (const auto& [table, column] :
                { std::pair { "PIDEBCRED", "IDATTOPROPR" }, std::pair { "PIBENIDEPOS", "IDATTOPROPRDEP" },
                    std::pair { "PIBENIDEPOS", "IDATTOPROPRREST" } })
                if (FindTable(S(table)))
                    users.emplace_back(S(table), S(column));
            // The first reference found ends the call before anything has been deleted, and the
            // message names the table it was found in.
            for (const auto& [table, column] : users)
                if (sql.exists(S("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), { key }))
                    return c.fail(
                        S("L'atto di proprietà è collegato a dei beni (%1): impossibile cancellarlo.")
                            .arg(table));
            // a party another session is changing keeps the deed
            QSqlQuery parties
                = sql.query(S("SELECT PROGRATTOREATTOPR FROM PIATTORIATTOPR WHERE IDATTOPROPR = ?"), { key });
            // The progressives are read to the end before the lock checks start, so no check runs
            // in the middle of the open query. All parties are checked before the first deletion;
            // one held by another session therefore leaves the deed and its other parties in
            // place.
            QVariantList held;
            while (parties.next())
                held << parties.value(0);
            for (const QVariant& party : held)
                CheckNotHeldByOthers(sql, kParties, LockKey({ key, party }), c.sessionCode());
            // Parties go first because their IDATTOPROPR is declared as a reference to the deed;
            // the other way round they would for a moment point at a missing row.
            sql.exec(S("DELETE FROM PIATTORIATTOPR WHERE IDATTOPROPR = ?"), { key });
            sql.exec(S("DELETE FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { key });
            ReleaseLock(sql, kDeeds, LockKey({ key }), c.sessionCode());
            return 1;
        })
        .underHeldLock();

    // A party: the next progressive within its deed; one subject once per deed.
    ReplaceFunction(kBase, S("fnPIAttoriAttoPrIns"),
        { In(S("IDATTOPROPR"), ParamType::Integer), In(S("IDCREDDEB"), ParamType::Integer),
            In(S("FLATTIVOPASS")), SessionParam(), Out(S("PROGRATTOREATTOPR")) },
        [](CallContext& c) {
            SqlRunner& sql = c.sql();
            const QVariant deed = c.value(S("IDATTOPROPR")), subject = c.value(S("IDCREDDEB"));
            if (deed.isNull() || !sql.exists(S("SELECT 1 FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { deed }))
                return c.fail(MissingDeed().arg(deed.toString()));
            // The caller need not hold the deed's lock itself, but another session that does hold
            // it blocks the new party.
            CheckNotHeldByOthers(sql, kDeeds, LockKey({ deed }), c.sessionCode());
            // The flag enters the row as it was sent and is replaced further down by its
            // normalised form, once it has proved to be A or P.
            QVariantHash v { { S("IDATTOPROPR"), deed }, { S("IDCREDDEB"), subject }, { S("FLATTIVOPASS"), c.value(S("FLATTIVOPASS")) } };
            const QString flag = c.text(S("FLATTIVOPASS")).trimmed().toUpper();
            if (subject.isNull() || (flag != QLatin1String("A") && flag != QLatin1String("P")))
                return c.fail(S("Dati obbligatori non inseriti o errati"));
            if (!sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), { subject }))
                return c.fail(S("Il soggetto %1 non esiste.").arg(subject.toString()));
            // A subject counts once whatever its role: someone already entered as A cannot be
            // added again as P.
            if (sql.exists(S("SELECT 1 FROM PIATTORIATTOPR WHERE IDATTOPROPR = ? AND IDCREDDEB = ?"), { deed, subject }))
                return c.fail(S("Il soggetto %1 è già attore di questo atto.").arg(subject.toString()));
            // The count is per deed and starts at 1. Gaps are not filled: with parties 1, 2 and 4
            // the next is 5. If the highest is deleted, its number is given out again.
            const qint64 progr =
                sql.scalar(S("SELECT COALESCE(MAX(PROGRATTOREATTOPR), 0) FROM PIATTORIATTOPR WHERE IDATTOPROPR = ?"), { deed }).toLongLong() + 1;
            v.insert(S("PROGRATTOREATTOPR"), progr);
            v.insert(S("FLATTIVOPASS"), flag);
            v.insert(S("CODSES"), c.sessionCode());
            InsertRow(sql, *FindTable(kParties), v);
            c.setOutput(S("PROGRATTOREATTOPR"), QString::number(progr));
            return 1;
        });

    // The deed's card print: the deed with its descriptions and municipalities, and its parties.
    RegisterFunction(S("pkInventStampe"), S("fnVwPRNAttoPropr"), { In(S("IDATTOPROPR"), ParamType::Integer), SessionParam(), Out(S("VISTAATTO")),
                                                                      Out(S("VISTAATTORI")) },
        [](CallContext& c) {
            const std::optional<qint64> deed = c.integer(S("IDATTOPROPR"));
            if (!deed || !c.sql().exists(S("SELECT 1 FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { *deed }))
                return c.fail(MissingDeed().arg(c.text(S("IDATTOPROPR"))));
            // the key is a number read by the call, never text from the user; the acts where declared
            const bool acts = FindTable(S("CFATTI")) && FindTable(S("CFTIPIATTO"));
            // The markers are filled in three rounds, and their order matters. The eight strings
            // take %1 to %8, the deed's key takes %9 as the lowest marker left, and the last pair
            // takes %10 and %11. Where the acts are not declared, typed nulls replace their
            // columns, so the view has the same column names either way and the print need not
            // tell the cases apart.
            const QString deedView =
                S("SELECT a.IDATTOPROPR, a.NUMATTOPROPR, a.DTAATTOPROPR, a.PROGRINVENT, a.NUMREGISTR, a.DTAREGISTR, a.NUMTRASCR, a.DTATRASCR, "
                  "a.IDATTO, %1 AS OGGETTO, %2 AS NOTAIOROGANTE, %3 AS DESATTO, %4 AS DESTIPOATTOPR, %5 AS DESTIPOTRANS, %6 AS DESTIPOATTO, "
                  "%10, %7, %8 FROM PIATTIPROPR a "
                  "LEFT JOIN PITIPIATTOPR ta ON ta.IDTIPOATTOPR = a.IDTIPOATTOPR LEFT JOIN PITIPITRANS tt ON tt.IDTIPOTRANS = a.IDTIPOTRANS%11 "
                  "LEFT JOIN VWFRMCPCITTA cr ON cr.IDRCITTA = a.IDRCITTAREG LEFT JOIN VWFRMCPCITTA ct ON ct.IDRCITTA = a.IDRCITTATR "
                  "WHERE a.IDATTOPROPR = %9")
                    .arg(MlJoinSql(S("OGGETTO"), S("a")), MlJoinSql(S("NOTAIOROGANTE"), S("a")), MlJoinSql(S("DESATTO"), S("a")),
                        MlJoinSql(S("DESTIPOATTOPR"), S("ta")), MlJoinSql(S("DESTIPOTRANS"), S("tt")), acts ? MlJoinSql(S("DESTIPOATTO"), S("tc")) : S("CAST(NULL AS VARCHAR(255))"),
                        City("cr", "REG"), City("ct", "TR"))
                    .arg(*deed)
                    .arg(acts ? S("ca.NUMATTO, ca.DTAATTO") : S("CAST(NULL AS BIGINT) AS NUMATTO, CAST(NULL AS VARCHAR(10)) AS DTAATTO"),
                        acts ? S(" LEFT JOIN CFATTI ca ON ca.IDATTO = a.IDATTO LEFT JOIN CFTIPIATTO tc ON tc.IDTIPOATTO = ca.IDTIPOATTO") : QString());
            // Any flag other than A reads as passive. The subject's own postcode wins over that of
            // the municipality of residence, which serves only when the first is null. The inner
            // join drops a party whose subject has no row, while a missing municipality or nation
            // just leaves its columns null.
            const QString partiesView =
                S("SELECT p.IDATTOPROPR, p.PROGRATTOREATTOPR, p.IDCREDDEB, p.FLATTIVOPASS, CASE p.FLATTIVOPASS WHEN 'A' THEN 'Attivo‡Aktiv' ELSE "
                  "'Passivo‡Passiv' END AS DESFLATTPASS, s.DENOMINAZIONE AS DESATTORE, s.CODFISC, s.PARTIVA, s.TELEFONO, s.CELLULARE, s.FAX, s.EMAIL, "
                  "s.INDIRIZZO, COALESCE(s.CODCAP, cr.CODCAP) AS CODCAPRES, cr.DESCITTA AS DESCITTARES, cr.DESSIGLAPROV AS DESSIGLAPROVRES, "
                  "cn.DESCITTA AS DESCITTANAS, %1 AS DESNAZIONE FROM PIATTORIATTOPR p JOIN CFANAGRCREDDEB s ON s.IDCREDDEB = p.IDCREDDEB "
                  "LEFT JOIN VWFRMCPCITTA cr ON cr.IDRCITTA = s.IDRCITTARES LEFT JOIN VWFRMCPCITTA cn ON cn.IDRCITTA = s.IDRCITTANAS "
                  "LEFT JOIN CPNAZIONE n ON n.IDRNAZIONE = s.IDRNAZIONE WHERE p.IDATTOPROPR = %2")
                    .arg(MlJoinSql(S("DESNAZIONE"), S("n")))
                    .arg(*deed);
            // Both statements are complete before the first view is created, and the outputs carry
            // the names createSessionView returns, which the caller should use instead of the
            // fixed ones passed in.
            c.setOutput(S("VISTAATTO"), c.createSessionView(S("VWPRNATTOPROPR"), deedView));
            c.setOutput(S("VISTAATTORI"), c.createSessionView(S("VWPRNATTORIATTOPR"), partiesView));
            return 1;
        });
}

} // namespace corvan::db::realestate
