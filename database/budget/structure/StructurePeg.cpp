// The chapters form's server side: the session's chapter views of a year ("pkViewForm"), the
// reservation, save, checks and deletion of a plan chapter ("PkContPeg", "PkContCap").
//
// A new chapter is reserved first: its id comes from the sequence (so a deleted id never comes back)
// and the session holds the lock of that id with the stamp returned. The save then stores a new
// chapter only under that reservation, and a chapter already stored only under the lock the form
// took on it; both release the lock.

#include "database/budget/structure/Figures.h"
#include "database/budget/structure/StructureInternal.h"

#include "database/engine/Call.h"
#include "database/engine/Session.h"

namespace corvan::db::budget {

namespace {

// Besides being the SQL table, this name is the key for the locks and for the id sequence, so
// reservation, save and deletion must all use the same one.
const QString kTable = QStringLiteral("CFCAPITOLIPEG");

// Decodes UTF-8 because the messages contain accented letters; T below takes plain ASCII parameter
// names.
QString S(const char* text) { return QString::fromUtf8(text); }
QString T(const CallContext& c, const char* name) { return c.text(QString::fromLatin1(name)).trimmed(); }
QVariant Nullable(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
// Null counts as zero, so an amount left empty and an amount of 0 compare equal in the check of
// closed amounts.
qint64 Cents(const QVariant& v) { return v.isNull() ? 0 : v.toLongLong(); }
// Whatever is not "E" reads as expenditure, so the side has to be validated before it is trusted
// in a message.
QString SideName(const QString& app) { return app == QLatin1String("E") ? S("entrata") : S("spesa"); }

// The movement tables that name a chapter; a table not in the schema of the run is skipped.
const char* const kMovementTables[] = {"CFIMPEGNI", "CFACCERTAMENTI", "CFMANDATI", "CFREVERSALI"};

// The name is compared in upper case on both sides. A missing option and a blank one both come
// back as an empty string.
QString Option(SqlRunner& sql, const QString& name)
{
    return sql.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {name.toUpper()}).toString().trimmed();
}

// Stops at the first table that names the chapter. It guards the change of centre, the deletion
// and the question about a new voce.
bool HasMovements(SqlRunner& sql, qint64 id)
{
    for (const char* name : kMovementTables) {
        const QString table = QString::fromLatin1(name);
        if (sql.tableExists(table) && sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE IDCAPITOLO = ?").arg(table), {id}))
            return true;
    }
    return false;
}

// Refuses a harmonised unit or plan item that does not exist or does not fit; `app` empty takes the
// unit's own side.
void CheckHarmonised(CallContext& c, const QString& app, const QString& unit, const QString& item)
{
    // The unit is checked before the item because an item is only valid in combination with a
    // unit. Both empty passes, which is how the harmonised values are cleared.
    SqlRunner& sql = c.sql();
    if (!unit.isEmpty()) {
        const QVariant unitApp = sql.scalar(QStringLiteral("SELECT APP FROM CFANAGRAFICAUEB118 WHERE UEB118 = ?"), {unit});
        if (unitApp.isNull())
            c.refuse(S("L'U.E.B. 118/2011 %1 non esiste.").arg(unit));
        // An empty `app` skips only the comparison of sides; the unit must exist all the same.
        if (!app.isEmpty() && unitApp.toString() != app)
            c.refuse(S("L'U.E.B. 118/2011 %1 non è di %2.").arg(unit, SideName(app)));
    }
    if (item.isEmpty())
        return;
    if (unit.isEmpty())
        c.refuse(S("La voce del piano finanziario richiede l'U.E.B. 118/2011."));
    // It is not enough that the item exists: the pair of unit and item must be listed in
    // CFUEB118PIANOFIN.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFUEB118PIANOFIN WHERE UEB118 = ? AND IDDESPFIN = ?"), {unit, item}))
        c.refuse(S("La voce %1 del piano finanziario non è ammessa per l'U.E.B. 118/2011 %2.").arg(item, unit));
}

// The plan item's full code and the codes of its levels, from its row up.
void PutPlanLevels(SqlRunner& sql, const QString& item, QVariantHash& row)
{
    // All six keys are set to null first, so that a save without an item, or with one of a higher
    // level, overwrites codes left from an earlier choice.
    for (int n = 1; n <= 5; ++n)
        row.insert(QStringLiteral("CODPFLIV%1").arg(n), QVariant());
    row.insert(QStringLiteral("CODESTESO"), QVariant());
    QString id = item;
    // Walks from the item to its ancestors through IDPADRE. An item of level 3 fills levels 3, 2
    // and 1 and leaves 4 and 5 null. The limit of five rounds ends the loop even if the parents
    // form a cycle.
    for (int guard = 0; !id.isEmpty() && guard < 5; ++guard) {
        const auto r = sql.firstRow(QStringLiteral("SELECT NUMLIVELLO, CODLIVELLO, CODESTESO, IDPADRE FROM CFPIANOFIN118 WHERE IDDESPFIN = ?"), {id});
        if (!r)
            break;
        // The full code is that of the chosen item itself, not of the ancestors visited
        // afterwards.
        if (id == item)
            row.insert(QStringLiteral("CODESTESO"), r->at(2));
        const int level = r->at(0).toInt();
        // A row with a level outside 1 to 5 gives no column, but the walk goes on to its parent.
        if (level >= 1 && level <= 5)
            row.insert(QStringLiteral("CODPFLIV%1").arg(level), r->at(1));
        // A null parent becomes an empty string, which ends the loop at the top row.
        id = r->at(3).toString();
    }
}

// The classification codes of a budget unit as read from CFANAGRAFICAUEB. They are copied to the
// chapter row, so the caller does not send them.
struct Unit {
    QString tit, cat, ris, ser, in;
};

// The checks of the 25 values of a save; fills `row` with what is stored.
void CheckChapter(CallContext& c, const std::optional<QVariantList>& stored, QVariantHash& row)
{
    // `stored` is the row selected by the save, read by position: ESER 0, APP 1, CAP 2, ART 3,
    // CODCDR 4, PROPOSTA 5, STANZINI 6, IMPCASSA 7. Reordering that SELECT would break the
    // comparisons here. It is empty for a new chapter.
    SqlRunner& sql = c.sql();
    // The save has already turned away a missing id, so *id is used below without another check.
    const std::optional<qint64> id = c.integer(QStringLiteral("IDCAPITOLO"));
    const std::optional<qint64> year = c.integer(QStringLiteral("ESER"));
    const QString app = T(c, "APP");
    const QString ueb = T(c, "UEB");
    const QString voce = T(c, "CODVOCE");
    const QString gest = T(c, "CODGEST");
    const std::optional<qint64> cap = c.integer(QStringLiteral("CAP"));
    const std::optional<qint64> art = c.integer(QStringLiteral("ART"));
    const std::optional<qint64> cdr = c.integer(QStringLiteral("CODCDR"));
    if (!year)
        c.refuse(S("L'esercizio è obbligatorio."));
    // Comes early because the side later decides which tables and which columns apply.
    if (app != QLatin1String("E") && app != QLatin1String("S"))
        c.refuse(S("Parte del bilancio non valida: '%1'.").arg(app));
    if (!cap || !art)
        c.refuse(S("Capitolo e articolo sono obbligatori."));
    if (stored) {
        // the register row of a stored chapter is fixed: its movements and splits name it
        const QVariantList& s = *stored;
        if (s.at(0).toLongLong() != *year || s.at(1).toString() != app || s.at(2).toLongLong() != *cap || s.at(3).toLongLong() != *art)
            c.refuse(S("Esercizio, parte, capitolo e articolo di un capitolo salvato non si cambiano."));
    }
    // A chapter of the plan needs its row in the register under the same side, number and article.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFANAGRAFICACAPITOLI WHERE APP = ? AND CAP = ? AND ART = ?"), {app, *cap, *art}))
        c.refuse(S("Il capitolo %1/%2 non esiste nell'anagrafica dei capitoli di %3.").arg(*cap).arg(*art).arg(SideName(app)));
    if (ueb.isEmpty())
        c.refuse(S("L'U.E.B. è obbligatoria."));
    // The side is part of the search, so a unit of the other side is reported as not existing for
    // this one.
    const auto u = sql.firstRow(QStringLiteral("SELECT CODTIT, CODCAT, CODRIS, CODSER, CODINT FROM CFANAGRAFICAUEB WHERE UEB = ? AND APP = ?"),
                                {ueb, app});
    if (!u)
        c.refuse(S("L'U.E.B. %1 non esiste per la parte %2.").arg(ueb, SideName(app)));
    const Unit unit{u->at(0).toString(), u->at(1).toString(), u->at(2).toString(), u->at(3).toString(), u->at(4).toString()};
    if (voce.isEmpty())
        c.refuse(S("La voce economica è obbligatoria."));
    const bool revenue = app == QLatin1String("E");
    // The voce depends on the unit: for revenue it is looked up under title and category, for
    // expenditure under title and CODINT. The extended code found here is also needed for the
    // check of CODGEST.
    const QVariant extended = revenue
        ? sql.scalar(QStringLiteral("SELECT CODVOCEESTESO FROM CFVOCIECENTRATE WHERE CODTIT = ? AND CODCAT = ? AND CODVOCE = ?"), {unit.tit, unit.cat, voce})
        : sql.scalar(QStringLiteral("SELECT CODVOCEESTESO FROM CFVOCIECSPESE WHERE CODTIT = ? AND CODINT = ? AND CODVOCE = ?"), {unit.tit, unit.in, voce});
    if (extended.isNull())
        c.refuse(S("La voce economica %1 non appartiene all'U.E.B. %2.").arg(voce, ueb));
    // CODGEST is optional. When given, it must belong to the extended code, not just to the short
    // voce typed in the form.
    if (!gest.isEmpty()
        && !sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE CODVOCEESTESO = ? AND CODGEST = ?").arg(revenue ? S("CFCODGESTE") : S("CFCODGESTS")),
                       {extended, gest}))
        c.refuse(S("Il codice gestionale %1 non appartiene alla voce economica %2.").arg(gest, voce));
    if (!cdr)
        c.refuse(S("Il centro di responsabilità è obbligatorio."));
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {*cdr}))
        c.refuse(S("Il centro di responsabilità %1 non esiste.").arg(*cdr));
    // Only an actual change of centre triggers the search for movements; saving again with the
    // same centre stays possible.
    if (stored && stored->at(4).toLongLong() != *cdr && HasMovements(sql, *id))
        c.refuse(S("Il capitolo ha movimenti: il centro di responsabilità non si cambia."));
    // One year may hold the same chapter and article several times, provided unit, voce or centre
    // differ. The chapter's own id is excluded, otherwise saving a stored chapter again would
    // collide with itself.
    if (sql.exists(QStringLiteral("SELECT 1 FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = ? AND CAP = ? AND ART = ? AND UEB = ? "
                                  "AND CODVOCE = ? AND CODCDR = ? AND IDCAPITOLO <> ?"),
                   {*year, app, *cap, *art, ueb, voce, *cdr, *id}))
        c.refuse(S("Esiste già il capitolo %1/%2 con la stessa U.E.B., voce economica e centro di responsabilità nell'esercizio %3.")
                     .arg(*cap)
                     .arg(*art)
                     .arg(*year));

    // only the amount the plan state opens may change
    const PlanState state = ReadPlanState(sql, *year);
    struct Amount_ {
        const char* column;
        // The position of the column in the `stored` row.
        int storedAt;
        bool open;
        // %1 takes the year and %2 the state text.
        const char* refusal;
    };
    // While the plan is being prepared the proposal and the cash are open, once it is confirmed
    // the appropriation and the cash, and once it is approved none of the three.
    const Amount_ amounts[] = {
        {"PROPOSTA", 5, state == PlanState::Preparing, "Il proposto non è modificabile: il PEG dell'esercizio %1 è %2."},
        {"STANZINI", 6, state == PlanState::Confirmed, "Lo stanziato non è modificabile: il PEG dell'esercizio %1 è %2."},
        {"IMPCASSA", 7, state != PlanState::Approved, "La cassa non è modificabile: il PEG dell'esercizio %1 è %2."},
    };
    const QString stateText = state == PlanState::Approved ? S("approvato") : state == PlanState::Confirmed ? S("confermato") : S("in predisposizione");
    // A closed amount may be sent along as long as it is unchanged. With 150000 cents stored,
    // 150000 passes and 150001 is refused. On a new chapter the stored value is null, so a closed
    // amount must be empty or 0.
    for (const Amount_& a : amounts) {
        const QString column = QString::fromLatin1(a.column);
        const std::optional<Amount> sent = c.amount(column);
        const QVariant before = stored ? stored->at(a.storedAt) : QVariant();
        if (!a.open && (sent ? sent->cents() : 0) != Cents(before))
            c.refuse(S(a.refusal).arg(*year).arg(stateText));
        // For a closed amount the stored value is written back, not the one sent, so a stored null
        // stays null even if the form sent 0. An open amount sent empty becomes null.
        row.insert(column, a.open ? (sent ? QVariant(qint64(sent->cents())) : QVariant()) : before);
    }

    // the harmonised values go in when their own check answered
    if (T(c, "FLUEB118") == QLatin1String("S")) {
        // When FLUEB118 is not "S" none of these keys enter `row`, and the save's UPDATE, built
        // from the keys present, leaves the stored harmonised columns as they are.
        const QString unit118 = T(c, "UEB118");
        const QString item = T(c, "IDDESPFIN");
        CheckHarmonised(c, app, unit118, item);
        // COFOG classifies expenditure only
        const QVariant cofog = revenue ? QVariant() : c.value(QStringLiteral("IDCOFOG"));
        // Revenue always arrives here with null, which also clears a value stored before.
        if (!cofog.isNull() && !sql.exists(QStringLiteral("SELECT 1 FROM CFCOFOG WHERE IDCOFOG = ?"), {cofog}))
            c.refuse(S("La funzione COFOG %1 non esiste.").arg(cofog.toString()));
        row.insert(QStringLiteral("UEB118"), Nullable(unit118));
        row.insert(QStringLiteral("IDDESPFIN"), Nullable(item));
        // Has to run even for an empty item, because it then sets the level codes to null.
        PutPlanLevels(sql, item, row);
        row.insert(QStringLiteral("IDCOFOG"), cofog);
    }

    // Anything other than "S", including a missing value, is stored as "N", so these flags are
    // never null.
    auto flag = [&](const char* name) {
        return T(c, name) == QLatin1String("S") ? S("S") : S("N");
    };
    // The id goes in for the insert; the update skips this key and uses it in its WHERE clause.
    row.insert(QStringLiteral("IDCAPITOLO"), *id);
    row.insert(QStringLiteral("ESER"), *year);
    row.insert(QStringLiteral("APP"), app);
    row.insert(QStringLiteral("CAP"), *cap);
    row.insert(QStringLiteral("ART"), *art);
    row.insert(QStringLiteral("UEB"), ueb);
    row.insert(QStringLiteral("CODVOCE"), voce);
    row.insert(QStringLiteral("CODGEST"), Nullable(gest));
    row.insert(QStringLiteral("CODCDR"), *cdr);
    row.insert(QStringLiteral("CODTIT"), Nullable(unit.tit));
    row.insert(QStringLiteral("CODCAT"), Nullable(unit.cat));
    // The columns of the other side are set to null explicitly: a revenue chapter has no CODSER or
    // CODINT, an expenditure chapter no CODRIS.
    row.insert(QStringLiteral("CODRIS"), revenue ? Nullable(unit.ris) : QVariant());
    row.insert(QStringLiteral("CODSER"), revenue ? QVariant() : Nullable(unit.ser));
    row.insert(QStringLiteral("CODINT"), revenue ? QVariant() : Nullable(unit.in));
    for (const char* f : {"FLDELREG", "FLFONDICOM", "FLRILIVA", "FLCOPFPLUR", "FLENTRNORICOR"})
        row.insert(QString::fromLatin1(f), flag(f));
    // Read without trimming, so line breaks and spaces at the ends of the notes are kept; only a
    // completely empty text becomes null.
    row.insert(QStringLiteral("NOTE"), Nullable(c.text(QStringLiteral("NOTE"))));
    row.insert(QStringLiteral("MEMO"), Nullable(c.text(QStringLiteral("MEMO"))));
    row.insert(QStringLiteral("CODSES"), c.sessionCode());
    // Each save writes a new stamp, so a deletion sent with the stamp read before this save is
    // refused.
    row.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
}

// The session's chapter view: every column the chapters form, its trees and its pages read, with
// the amount committed (expenditure) or assessed (revenue) in the movements' year.
QString ChapterViewSql(SqlRunner& sql, qint64 year, qint64 movementYear)
{
    // CommittedAmountSql returns the expression and appends the joins it needs to `joins`. It must
    // therefore be called before the statement is put together; inside the concatenation the order
    // of evaluation would matter.
    QString joins;
    const QString impacc = CommittedAmountSql(sql, movementYear, S("v"), joins);
    // The year is written into the text as a number because a view definition cannot hold bound
    // values. The joins are LEFT so that a chapter without a unit row or a COFOG function still
    // appears.
    return S("SELECT v.*, ") + impacc + S(" AS IMPACC, ") + MlAs(S("DESUEB"), S("u"), S("DESUEBANAG")) +
        S(", f.SIGLACOFOG_F AS SIGLACOFOG, ") + MlAs(S("DESCOFOG_F"), S("f"), S("DESCOFOG")) +
        S(" FROM VWFRMCFCAPITOLIPEG v LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = v.UEB LEFT JOIN CFCOFOG f ON f.IDCOFOG = v.IDCOFOG") + joins +
        QStringLiteral(" WHERE v.ESER = %1").arg(year);
}

// The descriptive view behind the trees: the chapter with the names of its centre and of the levels
// of its budget unit.
QString ChapterDesViewSql(qint64 year)
{
    // Each level is joined on its whole key, since a category code repeats under different titles.
    // A missing level only leaves its name null: expenditure rows have no CODRIS and revenue rows
    // no CODINT, and they still have to be listed.
    return S("SELECT v.ID, v.IDCAPITOLO, v.ESER, v.CODCDR, v.DESCDR, v.CODRESP, v.NUMCDR, v.APP, v.UEB, v.CAP, v.ART, v.DESANAGRCAP, "
             "v.CODTIT, ") +
        MlAs(S("DESTIT"), S("t")) + S(", v.CODCAT, v.CODRIS, ") + MlAs(S("DESRISORSA"), S("r"), S("DESRIS")) + S(", ") +
        MlAs(S("DESCAT"), S("k")) + S(", v.CODINT, ") + MlAs(S("DESINT"), S("i")) +
        S(", v.STANZINI, v.ASSESTATO, v.MEMO, v.FLFONDOPLUR, v.FLCOPFPLUR FROM VWFRMCFCAPITOLIPEG v "
          "LEFT JOIN CFTITOLI t ON t.APP = v.APP AND t.CODTIT = v.CODTIT "
          "LEFT JOIN CFCATEGORIE k ON k.APP = v.APP AND k.CODTIT = v.CODTIT AND k.CODCAT = v.CODCAT "
          "LEFT JOIN CFRISORSE r ON r.APP = v.APP AND r.CODTIT = v.CODTIT AND r.CODCAT = v.CODCAT AND r.CODRIS = v.CODRIS "
          "LEFT JOIN CFINTERVENTI i ON i.APP = v.APP AND i.CODTIT = v.CODTIT AND i.CODINT = v.CODINT") +
        QStringLiteral(" WHERE v.ESER = %1").arg(year);
}

// Reservation, save and deletion must build the key in the same way, or one would not find the
// lock taken by the other.
QString LockKeyOf(qint64 id) { return LockKey({id}); }

} // namespace

void DeclarePegFunctions(Module& m)
{
    // Only the lock pair of the entity is meant for the forms: a chapter is written through the
    // reservation and the save below, which check what a plain write would not.
    m.entity(S("PkContPeg"), S("CFCapitoliPEG"), kTable).check([](EntityWrite& w) {
        w.refuse(S("I capitoli del PEG si salvano con la conferma del form dei capitoli."));
    });

    const QString views = S("pkViewForm");
    RegisterFunction(views, S("fnVwFrmCfCapitoliPeg"),
                     {In(S("ESER"), ParamType::Integer), In(S("ESERMOV"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         // Without ESERMOV the movements are taken from the year of the chapters.
                         // Both years can differ, for example to show the chapters of 2025 beside
                         // the amounts committed in 2024.
                         const qint64 movementYear = c.integer(S("ESERMOV")).value_or(*year);
                         // The caller receives the name of the view and reads the rows from it;
                         // the function itself returns no data.
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFCAPPEG"), ChapterViewSql(c.sql(), *year, movementYear)));
                         return 1;
                     });
    RegisterFunction(views, S("fnVwFrmCfCapitoliPegDes"), {In(S("ESER"), ParamType::Integer), SessionParam(S("CODSES")), Out(S("NOMEVISTA"))},
                     [](CallContext& c) {
                         const std::optional<qint64> year = c.integer(S("ESER"));
                         if (!year)
                             return c.fail(S("L'esercizio è obbligatorio."));
                         // Needs no movement year, as this view carries no committed amount.
                         c.setOutput(S("NOMEVISTA"), c.createSessionView(S("VWFRMCFCAPPEGDES"), ChapterDesViewSql(*year)));
                         return 1;
                     });

    const QString peg = S("PkContPeg");
    // Reserving stores no chapter. It draws an id, locks it for the session and hands back id and
    // stamp, which the save must present again.
    RegisterFunction(peg, S("fnCfCapitoliPegPredIns"), {SessionParam(S("CODSES")), Out(S("IDCAPITOLO")), Out(S("TMSLOCK"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         // "*" stands for the table as a whole: if another session holds that
                         // lock, no new id is reserved.
                         const LockCheck whole(sql, kTable, S("*"));
                         whole.refuseHeldByOthers(c.sessionCode());
                         // rows written with explicit ids (imports, the year's opening) stay below the sequence
                         const qint64 highest = sql.scalar(S("SELECT MAX(IDCAPITOLO) FROM CFCAPITOLIPEG")).toLongLong();
                         // Must come before NextId. If rows up to 120 were written with their own
                         // ids while the sequence stood at 100, the next id would otherwise hit an
                         // existing chapter. An empty table gives 0.
                         RaiseSequence(sql, kTable, highest);
                         const qint64 id = NextId(sql, kTable);
                         const QString stamp = NewLockStamp();
                         // The lock is on an id that has no row yet. It is the only trace of the
                         // reservation until the save.
                         TakeLock(sql, kTable, LockKeyOf(id), c.sessionCode(), stamp);
                         c.setOutput(S("IDCAPITOLO"), QString::number(id));
                         c.setOutput(S("TMSLOCK"), stamp);
                         return 1;
                     });

    // The order is fixed: read and lock the row, prove the right to write it, check the values,
    // write the chapter, take over the split copies, and last drop the lock. Whether a row is
    // found decides between update and insert.
    RegisterFunction(peg, S("FnCfCapitoliPegPredUpd"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), In(S("ESER"), ParamType::Integer), In(S("CODCDR"), ParamType::Integer),
                      In(S("APP")), In(S("UEB")), In(S("CODVOCE")), In(S("CODGEST")), In(S("CAP"), ParamType::Integer),
                      In(S("ART"), ParamType::Integer), In(S("FLDELREG"), ParamType::Flag), In(S("FLFONDICOM"), ParamType::Flag),
                      In(S("PROPOSTA"), ParamType::Amount), In(S("STANZINI"), ParamType::Amount), In(S("NOTE")), In(S("MEMO")),
                      In(S("FLRILIVA"), ParamType::Flag), In(S("UEB118")), In(S("IMPCASSA"), ParamType::Amount),
                      In(S("FLCOPFPLUR"), ParamType::Flag), In(S("FLENTRNORICOR"), ParamType::Flag), In(S("FLUEB118"), ParamType::Flag),
                      In(S("IDDESPFIN")), In(S("IDCOFOG"), ParamType::Integer), SessionParam(S("CODSES")), In(S("TMSLOCK"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
                         if (!id)
                             return c.fail(S("Il capitolo da salvare non è indicato."));
                         const QString key = LockKeyOf(*id);
                         // Where the database supports it, the row is held until the transaction
                         // ends, so it cannot change between the checks and the UPDATE.
                         // CheckChapter reads these columns by position.
                         const auto stored = sql.firstRow(S("SELECT ESER, APP, CAP, ART, CODCDR, PROPOSTA, STANZINI, IMPCASSA, TMSLOCK "
                                                            "FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?") +
                                                              sql.forUpdate(),
                                                          {*id});
                         if (stored) {
                             // For a stored chapter the lock held by the session decides; the
                             // TMSLOCK parameter is compared only in the branch for a new one.
                             RequireHeldLock(sql, kTable, {*id}, c.sessionCode());
                         } else {
                             // a new chapter only under this session's reservation of the id
                             CheckNotHeldByOthers(sql, kTable, key, c.sessionCode());
                             const std::optional<LockHolder> held = FindLock(sql, kTable, key);
                             // All three must agree: a lock exists, it belongs to this session,
                             // and its stamp is the one returned at the reservation. An id that
                             // was made up, or whose reservation has been dropped, therefore
                             // cannot be inserted.
                             if (!held || held->session != c.sessionCode() || held->granted != T(c, "TMSLOCK"))
                                 return c.fail(S("Il capitolo %1 non è riservato a questa sessione: ripetere l'inserimento.").arg(*id));
                         }
                         QVariantHash row;
                         // Fills `row` with column names and values; the two branches below differ
                         // only in how they write it.
                         CheckChapter(c, stored, row);
                         if (stored) {
                             QStringList assigns;
                             QVariantList binds;
                             // The hash has no fixed order, so name and value are appended in the
                             // same step to stay paired. The id is bound last, for the WHERE
                             // clause. Columns missing from `row`, such as FLUNATANTUM, keep their
                             // stored value.
                             for (auto it = row.cbegin(); it != row.cend(); ++it) {
                                 if (it.key() == QLatin1String("IDCAPITOLO"))
                                     continue;
                                 assigns << it.key() + S(" = ?");
                                 binds << it.value();
                             }
                             binds << *id;
                             sql.exec(S("UPDATE CFCAPITOLIPEG SET %1 WHERE IDCAPITOLO = ?").arg(assigns.join(S(", "))), binds);
                         } else {
                             // A new chapter starts with "N"; afterwards only fnFlUnaTantumUpd
                             // below changes the flag, because the save does not receive it.
                             row.insert(S("FLUNATANTUM"), S("N"));
                             InsertRow(sql, *FindTable(kTable), row);
                         }
                         // Belongs to the same save: the copies edited in the session replace the
                         // stored splits once the chapter's own row is written and while its lock
                         // is still there.
                         TakeOverSplitCopies(c, *id, c.sessionCode());
                         // Comes last, so the id stays locked while the chapter and its splits are
                         // being written. The form needs a new lock to save again.
                         sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), {kTable, key});
                         return 1;
                     })
        .underHeldLock(S("the reservation of a new chapter or the lock of a stored one"));

    // Lets the form test a unit and item before saving. Nothing is written; CheckChapter runs the
    // same check again on the values it stores.
    RegisterFunction(peg, S("fnCFCapPEGUEB118Mod"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), In(S("UEB118")), In(S("IDDESPFIN")), SessionParam(S("CODSES")), Out(S("ESITO"))},
                     [](CallContext& c) {
                         // a reserved chapter has no side yet: the unit's own side is taken
                         const QString app = c.sql()
                                                 .scalar(S("SELECT APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {c.value(S("IDCAPITOLO"))})
                                                 .toString();
                         CheckHarmonised(c, app, T(c, "UEB118"), T(c, "IDDESPFIN"));
                         // Set only when the check passed, since CheckHarmonised refuses
                         // otherwise. There is no negative answer to handle.
                         c.setOutput(S("ESITO"), S("S"));
                         return 1;
                     });
    // Unlike the check above, this one needs a stored chapter, because the side of the item is
    // compared with the chapter's side.
    RegisterFunction(peg, S("fnCFCapPEGUEB118PFinMod"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), In(S("IDDESPFIN")), SessionParam(S("CODSES")), Out(S("CODESTESO"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const QVariant app = sql.scalar(S("SELECT APP FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {c.value(S("IDCAPITOLO"))});
                         if (app.isNull())
                             return c.fail(S("Il capitolo %1 non esiste più: aggiornare i dati").arg(T(c, "IDCAPITOLO")));
                         const QString item = T(c, "IDDESPFIN");
                         // Clearing the item is allowed and leaves CODESTESO unset.
                         if (item.isEmpty())
                             return 1;
                         // Only items of level 5 can be chosen, and only those of the chapter's
                         // side; an item of level 4 is refused even though it exists.
                         const QVariant code = sql.scalar(S("SELECT CODESTESO FROM CFPIANOFIN118 WHERE IDDESPFIN = ? AND NUMLIVELLO = 5 AND APP = ?"),
                                                          {item, app});
                         if (code.isNull())
                             return c.fail(S("La voce %1 non è una voce di quinto livello del piano finanziario di %2.").arg(item, SideName(app.toString())));
                         c.setOutput(S("CODESTESO"), code.toString());
                         return 1;
                     });
    RegisterFunction(peg, S("fnCFCapPEGCodVoceAlert"),
                     {In(S("IDCAPITOLO"), ParamType::Integer), In(S("CODVOCEESTESO")), SessionParam(S("CODSES")), Out(S("CODVOCEATTUALE"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
                         const QString chosen = T(c, "CODVOCEESTESO");
                         // Without a chapter or a chosen voce there is nothing to compare, so the
                         // call succeeds without a question.
                         if (!id || chosen.isEmpty())
                             return 1;
                         // Each join is limited to one side, so at most one of the two codes is
                         // filled and the CASE picks it. With LEFT joins a chapter whose voce is
                         // no longer found still gives a row, with a null code.
                         const auto row = sql.firstRow(
                             S("SELECT CASE WHEN c.APP = 'E' THEN e.CODVOCEESTESO ELSE s.CODVOCEESTESO END FROM CFCAPITOLIPEG c "
                               "LEFT JOIN CFVOCIECENTRATE e ON c.APP = 'E' AND e.CODTIT = c.CODTIT AND e.CODCAT = c.CODCAT AND e.CODVOCE = c.CODVOCE "
                               "LEFT JOIN CFVOCIECSPESE s ON c.APP = 'S' AND s.CODTIT = c.CODTIT AND s.CODINT = c.CODINT AND s.CODVOCE = c.CODVOCE "
                               "WHERE c.IDCAPITOLO = ?"),
                             {*id});
                         // A reserved chapter has no row yet and so no movements to warn about.
                         if (!row)
                             return 1;
                         const QString current = row->at(0).toString();
                         c.setOutput(S("CODVOCEATTUALE"), current);
                         // The user is asked only when the voce changes and movements exist; the
                         // current code has already been returned in either case.
                         if (current == chosen || !HasMovements(sql, *id))
                             return 1;
                         return c.ask(S("Il capitolo ha movimenti registrati sulla voce economica %1: confermi il passaggio alla voce %2?")
                                          .arg(current, chosen));
                     });

    const QString cap = S("PkContCap");
    // Serves two cases: deleting a stored chapter and giving up a reservation, which has a lock
    // but no row.
    RegisterFunction(cap, S("FnCfCapitoliPegDel"), {In(S("IDCAPITOLO"), ParamType::Integer), SessionParam(S("CODSES")), In(S("TMSLOCK"))},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const std::optional<qint64> id = c.integer(S("IDCAPITOLO"));
                         if (!id)
                             return c.fail(S("Il capitolo da cancellare non è indicato."));
                         const QString key = LockKeyOf(*id);
                         CheckNotHeldByOthers(sql, kTable, key, c.sessionCode());
                         // The row is read for update so that stamp and movements are judged on
                         // the same row that is then deleted.
                         const auto row = sql.firstRow(S("SELECT TMSLOCK, CAP, ART FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?") + sql.forUpdate(), {*id});
                         if (row) {
                             // The stamp changes with every save and every change of FLUNATANTUM,
                             // so a difference means the caller is looking at old data.
                             if (row->at(0).toString() != T(c, "TMSLOCK"))
                                 return c.fail(S("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
                             // The movement tables name the chapter by its id, and deleting it
                             // would leave them pointing at nothing.
                             if (HasMovements(sql, *id))
                                 return c.fail(S("Il capitolo %1/%2 ha movimenti: non è possibile cancellarlo.")
                                                   .arg(row->at(1).toString(), row->at(2).toString()));
                             DeleteChapters(sql, S("IDCAPITOLO = ?"), {*id});
                             // a row written with its own id may lie above the sequence: the id stays used
                             RaiseSequence(sql, kTable, *id);
                         }
                         // a reservation is dropped with its lock; its id is not handed out again
                         ReleaseLock(sql, kTable, key, c.sessionCode());
                         return 1;
                     })
        .withoutLock(S("the stamp read with the chapter guards it; a chapter another session holds is refused"));

    // A separate small update, sent after the save has released the chapter's lock.
    RegisterFunction(cap, S("fnFlUnaTantumUpd"), {In(S("IDCAPITOLO"), ParamType::Integer), In(S("FLUNATANTUM"), ParamType::Flag)},
                     [](CallContext& c) {
                         SqlRunner& sql = c.sql();
                         const QString flag = T(c, "FLUNATANTUM");
                         if (flag != QLatin1String("S") && flag != QLatin1String("N"))
                             return c.fail(S("Valore non valido per FLUNATANTUM: '%1'.").arg(flag));
                         // No session code is among the parameters, so 0 is passed and no session
                         // can be recognised as the caller's own.
                         CheckNotHeldByOthers(sql, kTable, LockKeyOf(c.value(S("IDCAPITOLO")).toLongLong()), 0);
                         // A count of 0 means that the chapter has been deleted meanwhile. The new
                         // stamp makes the one read before this change stale for a deletion.
                         if (sql.exec(S("UPDATE CFCAPITOLIPEG SET FLUNATANTUM = ?, TMSLOCK = ? WHERE IDCAPITOLO = ?"),
                                      {flag, NewLockStamp(), c.value(S("IDCAPITOLO"))}) == 0)
                             return c.fail(S("Il capitolo %1 non esiste più: aggiornare i dati").arg(T(c, "IDCAPITOLO")));
                         return 1;
                     })
        .withoutLock(S("follows the save of the chapter, which released its lock; a chapter another session holds is refused"));
}

} // namespace corvan::db::budget

namespace corvan::db::budget {

// Gives back two pieces for the caller's query: the returned expression goes into the column list
// and the text appended to `joins` after the FROM clause. `chapter` is the alias of a source that
// has IDCAPITOLO and APP.
QString CommittedAmountSql(SqlRunner& sql, qint64 movementYear, const QString& chapter, QString& joins)
{
    const struct {
        figures::Side side;
        const char* alias;
        const char* app;
    } movements[] = {{figures::Side::Expenditure, "mi", "S"}, {figures::Side::Revenue, "ma", "E"}};
    QStringList whens;
    for (const auto& m : movements) {
        // A table missing from the schema leaves out both its join and its WHEN branch, which must
        // stay together because the branch names the join's alias.
        if (!sql.tableExists(figures::TablesOf(m.side).head))
            continue;
        // The subquery has to give one row per IDCAPITOLO, or chapters would appear more than
        // once. LEFT keeps the chapters without movements.
        joins += QStringLiteral(" LEFT JOIN (%1) %2 ON %2.IDCAPITOLO = %3.IDCAPITOLO")
                     .arg(figures::CommittedByChapter(m.side, QStringLiteral("fm.ESER = %1").arg(movementYear)), QString::fromLatin1(m.alias), chapter);
        // COALESCE turns a chapter without movements into 0. With alias v and both tables present
        // the result is "CASE WHEN v.APP = 'S' THEN COALESCE(mi.IMP, 0) WHEN v.APP = 'E' THEN
        // COALESCE(ma.IMP, 0) ELSE 0 END".
        whens << QStringLiteral("WHEN %3.APP = '%1' THEN COALESCE(%2.IMP, 0)").arg(QString::fromLatin1(m.app), QString::fromLatin1(m.alias), chapter);
    }
    // With neither table present a plain "0" is returned, since a CASE without a WHEN is not valid
    // SQL.
    return whens.isEmpty() ? QStringLiteral("0") : QStringLiteral("CASE %1 ELSE 0 END").arg(whens.join(QLatin1Char(' ')));
}

// The amounts the plan of a year lets the office change: the proposal while it is being prepared,
// the appropriation once confirmed, nothing once approved (the cash forecast until then).
PlanState ReadPlanState(SqlRunner& sql, qint64 year)
{
    // A schema without the options table has no approval or confirmation to read, so the plan
    // counts as being prepared.
    if (!sql.tableExists(QStringLiteral("CFOPZIONI")))
        return PlanState::Preparing;
    const QString approvedText = Option(sql, QStringLiteral("ANNOAPPBIL"));
    const bool hasApproved = !approvedText.isEmpty();
    // `a` is the last approved year and `n` the one after it. With ANNOAPPBIL at 2024, the years
    // up to 2024 are approved and `n` is 2025.
    const qint64 a = hasApproved ? approvedText.toLongLong() : 0;
    const qint64 n = hasApproved ? a + 1 : 0;
    if (hasApproved && a >= year)
        return PlanState::Approved;
    // If no year after the approved one has been opened, later years count as approved too: with
    // 2024 approved and 2024 last opened, 2025 is closed as well. With 2025 opened the
    // confirmation below decides. A missing option gives 0 and is ignored.
    const qint64 lastOpened = Option(sql, QStringLiteral("ULTIMOESERAPERTO")).toLongLong();
    if (lastOpened != 0 && lastOpened <= a)
        return PlanState::Approved;
    // With `n` at 2025, the year 2025 reads DTACONFPEGPREV, 2026 reads DTACONFPEGPLUR1 and 2027
    // reads DTACONFPEGPLUR2.
    const QString confirmation = year == n ? QStringLiteral("DTACONFPEGPREV") : QStringLiteral("DTACONFPEGPLUR%1").arg(year - n);
    // Any text in the option counts as a confirmation; it is not parsed as a date.
    return Option(sql, confirmation).isEmpty() ? PlanState::Preparing : PlanState::Confirmed;
}


// Compares two chapter rows by their content. The year is left out, so rows of different years can
// match. In SQL null = null is not true, hence the COALESCE: two missing units match, and so do a
// missing and an empty one.
QString SameChapterSql(const QString& other, const QString& chapter)
{
    return QStringLiteral("%1.APP = %2.APP AND %1.CAP = %2.CAP AND %1.ART = %2.ART AND COALESCE(%1.UEB, '') = COALESCE(%2.UEB, '') "
                          "AND COALESCE(%1.CODVOCE, '') = COALESCE(%2.CODVOCE, '') AND COALESCE(%1.CODCDR, 0) = COALESCE(%2.CODCDR, 0)")
        .arg(other, chapter);
}

// The condition form of HasMovements, for use inside a larger query. `id` is spliced in as an SQL
// expression, such as a column of the outer query, and is not bound.
QString ChapterMovedSql(SqlRunner& sql, const QString& id)
{
    QStringList moved;
    for (const char* name : kMovementTables) {
        const QString table = QString::fromLatin1(name);
        if (sql.tableExists(table))
            moved << QStringLiteral("EXISTS (SELECT 1 FROM %1 m WHERE m.IDCAPITOLO = %2)").arg(table, id);
    }
    // The parentheses keep the ORs together when the caller adds an AND. With no movement table
    // the condition is always false, so it still fits in a WHERE clause.
    return moved.isEmpty() ? QStringLiteral("1 = 0") : QStringLiteral("(%1)").arg(moved.join(QStringLiteral(" OR ")));
}

// The movements are tied to the year of their chapter, not to a year of their own: a movement
// counts for the year in which its chapter stands.
bool YearHasMovements(SqlRunner& sql, qint64 year)
{
    for (const char* name : kMovementTables) {
        const QString table = QString::fromLatin1(name);
        if (sql.tableExists(table)
            && sql.exists(QStringLiteral("SELECT 1 FROM %1 m JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO WHERE c.ESER = ?").arg(table),
                          {year}))
            return true;
    }
    return false;
}

// `where` is spliced into several statements and must use plain CFCAPITOLIPEG columns, with
// `values` matching its marks. No lock, stamp or movement is checked here; the caller has to do
// that first.
void DeleteChapters(SqlRunner& sql, const QString& where, const QVariantList& values)
{
    // The dependent rows are found through this subquery, so it must still see the chapters when
    // they are deleted. The statement on CFDESTUSO contains it twice and therefore binds the
    // values twice.
    const QString chapters = QStringLiteral("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ") + where;
    // what hangs on the chapters goes with them
    for (const char* table : {"CFCLASSMOV", "CFPEGPERCDC", "CFPEGPERPROGR"})
        sql.exec(QStringLiteral("DELETE FROM %1 WHERE IDCAPITOLO IN (%2)").arg(QString::fromLatin1(table), chapters), values);
    // the destinations they finance or are financed by
    sql.exec(QStringLiteral("DELETE FROM CFDESTUSO WHERE IDCAPITOLOE IN (%1) OR IDCAPITOLOS IN (%1)").arg(chapters), values + values);
    // Has to be last: once the chapters are gone, the subquery above would find nothing and their
    // dependent rows would remain.
    sql.exec(QStringLiteral("DELETE FROM CFCAPITOLIPEG WHERE ") + where, values);
}

} // namespace corvan::db::budget
