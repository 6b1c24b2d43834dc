// The administrative acts and their types ("PkGestServ", entities cfAtti and cfTipiAtto), the next
// number of an act, the variation types, and the views the acts dialog, the registers and the
// movement forms' look-ups read.

#include "database/budget/structure/ActTables.h"
#include "database/movements/MovementsInternal.h"

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/engine/LegalNumbers.h"

namespace corvan::db::movements {

namespace {

// Decodes the literal as UTF-8, which the demo texts below need: their accented letters and the
// "‡" separator take more than one byte each.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPkGestServ = QStringLiteral("PkGestServ");

// The text of the predefined-act refusal, as the forms show it too.
const QString kPredefined = QStringLiteral("L'Atto selezionato è predefinito e non può essere modificato");

// Declared tables, other than the acts', that name an act: an act they name is not deleted.
void RefuseActInUse(SqlRunner& sql, const QVariant& idAtto)
{
    // Walks the declared tables instead of a fixed list, so a table added to any body module is
    // covered as soon as it is declared. It takes part only if its act column is named exactly
    // IDATTO.
    for (const Module* m : Modules(SchemaKind::Body))
        for (const Table& t : m->tables()) {
            // CFATTI is left out because it holds the act itself: its own row would match and no
            // act could ever be deleted.
            if (t.name() == QLatin1String("CFATTI") || !t.find(QStringLiteral("IDATTO")))
                continue;
            // The table name goes into the text because SQL cannot bind a name; the id stays a
            // parameter. The first table with a match ends the search, so the message names one
            // table even when several use the act.
            if (sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE IDATTO = ?").arg(t.name()), {idAtto}))
                throw Refusal(QStringLiteral("L'atto è indicato in %1: non è possibile cancellarlo.").arg(t.name()));
        }
}

// Runs for insert, update and delete of an act, and may also change the values about to be written
// (CODCDR, NOMEFILE). The steps count on refuse() not returning: later ones use values that
// earlier ones have tested, such as the row of the act's type.
void CheckAct(EntityWrite& w)
{
    SqlRunner& sql = w.sql();
    const QVariant id = w.value(QStringLiteral("IDATTO"));
    // An insert has no stored row to protect, so only the type it sends is tested, further down.
    if (w.op() != EntityOp::Insert) {
        // The type is read from the table and not from the form: otherwise a predefined act (type
        // 0 or below) could be changed by sending another type with it. This comes before the
        // delete branch so that it covers deletion too.
        const QVariant stored = sql.scalar(QStringLiteral("SELECT IDTIPOATTO FROM CFATTI WHERE IDATTO = ?"), {id});
        if (!stored.isNull() && stored.toLongLong() <= 0)
            w.refuse(kPredefined);
    }
    // A delete stops here, since the remaining rules are about values to be written.
    if (w.op() == EntityOp::Delete) {
        RefuseActInUse(sql, id);
        return;
    }
    const QVariant type = w.value(QStringLiteral("IDTIPOATTO"));
    // Nulls are tested before any conversion. A null type would become 0 and be refused as
    // predefined, and a null number would be reported as out of range, both misleading messages.
    if (type.isNull() || w.value(QStringLiteral("NUMATTO")).isNull() || w.value(QStringLiteral("DTAATTO")).isNull())
        w.refuse(QStringLiteral("Specificare Tipo, Numero e Data dell'Atto."));
    // Tests the type being written, as the test above did the stored one: a user can neither
    // create a predefined act nor turn an ordinary one into it.
    if (type.toLongLong() <= 0)
        w.refuse(kPredefined);
    const qint64 number = w.value(QStringLiteral("NUMATTO")).toLongLong();
    // Text that is not a number converts to 0, so it is refused here as well.
    if (number <= 0 || number > 999999999)
        w.refuse(QStringLiteral("Il numero dell'atto deve essere compreso tra 1 e 999999999."));
    // given once a year in its type (the year of its date, as text like the date)
    RequireUnusedNumber(w.context(), *FindLegalNumber(QStringLiteral("CFATTI")), { type },
        w.text(QStringLiteral("DTAATTO")).left(4), number, QStringLiteral("IDATTO"),
        w.op() == EntityOp::Insert ? QVariant() : id);
    // An empty result means that the type does not exist, while a type with a null flag still
    // gives a row, read as "N". The two cases must stay apart because only the first is an error.
    const auto required = sql.firstRow(QStringLiteral("SELECT COALESCE(FLCDROBBL, 'N') FROM CFTIPIATTO WHERE IDTIPOATTO = ?"), {type});
    if (!required)
        w.refuse(QStringLiteral("Il tipo di atto %1 non esiste.").arg(type.toLongLong()));
    const QVariant cdr = w.value(QStringLiteral("CODCDR"));
    // A form may send 0 for "no centre". It is stored as null, so CODCDR holds either nothing or a
    // code that was found in CFCENTRIRESPONSABILITA.
    if (cdr.isNull() || cdr.toLongLong() == 0) {
        w.set(QStringLiteral("CODCDR"), QVariant());
        // Only types flagged "S" insist on a centre; for the others an act without one is
        // complete.
        if (required->value(0).toString() == QLatin1String("S"))
            w.refuse(QStringLiteral("Il tipo di atto %1 richiede il centro di responsabilità e il responsabile.").arg(type.toLongLong()));
    } else if (!sql.exists(QStringLiteral("SELECT 1 FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdr})) {
        // The table declaration gives CODCDR no reference, unlike IDTIPOATTO, so this lookup is
        // what refuses an unknown centre.
        w.refuse(QStringLiteral("L'assegnazione del responsabile al centro %1 non esiste.").arg(cdr.toLongLong()));
    }
    // the document name comes from the workflow product: a form that sends none keeps it
    if (w.op() == EntityOp::Update && w.text(QStringLiteral("NOMEFILE")).trimmed().isEmpty())
        w.set(QStringLiteral("NOMEFILE"), sql.scalar(QStringLiteral("SELECT NOMEFILE FROM CFATTI WHERE IDATTO = ?"), {id}));
}

void CheckActType(EntityWrite& w)
{
    if (w.op() == EntityOp::Delete)
        return;
    // Zero is accepted here, although CheckAct refuses acts of that type: the type itself may
    // exist, as the demo's type 0 does. Negative codes are refused.
    const qint64 code = w.value(QStringLiteral("IDTIPOATTO")).toLongLong();
    if (code < 0 || code > 999999999)
        w.refuse(QStringLiteral("Il codice del tipo di atto deve essere di al massimo 9 cifre."));
    // Only the first language version is compulsory. "Determinazione" alone passes, while
    // "‡Verfügung" is refused because the part before the separator is empty.
    if (w.text(QStringLiteral("DESTIPOATTO")).split(LangSeparator).value(0).trimmed().isEmpty())
        w.refuse(QStringLiteral("Campi obbligatori non inseriti o errati"));
    // Anything but exactly "S", including an empty or lowercase value, is stored as "N", so
    // readers need to know two values only.
    w.set(QStringLiteral("FLCDROBBL"), w.text(QStringLiteral("FLCDROBBL")) == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
}

} // namespace

// Splits its declarations: the entities go to the module that declares the acts' tables, the views
// and the demo rows to the module passed in.
void DeclareActs(Module& m)
{
    Module& reg = DeclareModule(S("creditors"), 1);
    // The code of a type is among the inserted fields, so the caller chooses it; an act's IDATTO
    // is generated instead and is missing from its list.
    reg.entity(kPkGestServ, S("cfTipiAtto"), S("CFTIPIATTO")).ins({S("IDTIPOATTO"), S("DESTIPOATTO"), S("FLCDROBBL")}).check(CheckActType);
    reg.entity(kPkGestServ, S("cfAtti"), S("CFATTI"))
        .generatedKey()
        .ins({S("NUMATTO"), S("DTAATTO"), S("IDTIPOATTO"), S("OGGETTO"), S("CODCDR"), S("DTAESEC"), S("NOMEFILE")})
        .check(CheckAct);

    // The next number of a type in the year of the date.
    RegisterFunction(kPkGestServ, S("fnCFAttiMax"),
                     {In(S("IDTIPOATTO"), ParamType::Integer), In(S("DTAATTO"), ParamType::Date), Out(S("NUMATTO"))},
                     [](CallContext& c) {
                         const auto type = c.integer(S("IDTIPOATTO"));
                         const auto date = c.date(S("DTAATTO"));
                         if (!type || !date)
                             return c.fail(S("Specificare Tipo e Data dell'Atto."));
                         // Dates are compared as text in the query below, so the year must have
                         // four digits: 985 becomes "0985".
                         const QString year = QString::number(date->year()).rightJustified(4, QLatin1Char('0'));
                         // Both bounds are included, so the whole calendar year counts, from
                         // "-01-01" to "-12-31".
                         const QVariant max = c.sql().scalar(S("SELECT MAX(NUMATTO) FROM CFATTI WHERE IDTIPOATTO = ? AND DTAATTO >= ? AND DTAATTO <= ?"),
                                                             {*type, year + S("-01-01"), year + S("-12-31")});
                         // With no act yet MAX gives null, which converts to 0, and the first
                         // number is 1. Gaps are not filled: the demo acts of type 2 have 1 and 8
                         // this year, so the next is 9. Nothing is reserved here, so two callers
                         // may get the same number; CheckAct tests it again on saving.
                         c.setOutput(S("NUMATTO"), QString::number(max.toLongLong() + 1));
                         return 1;
                     });

    m.view(S("VWFRMCFTIPIATTO"), S("SELECT t.IDTIPOATTO AS ID, t.IDTIPOATTO, ") + MlJoinSql(S("DESTIPOATTO"), S("t")) +
                                     S(" AS DESTIPOATTO, COALESCE(t.FLCDROBBL, 'N') AS FLCDROBBL, t.CODSES, t.TMSLOCK FROM CFTIPIATTO t"));
    // The joins are all outer ones, so an act without a centre is still listed, with empty centre
    // and manager columns. The centre's description is reached through the assignment: CODCDR
    // gives NUMCDR, which gives DESCDR.
    m.view(S("VWFRMCFATTI"),
           S("SELECT a.IDATTO AS ID, a.IDATTO, a.IDTIPOATTO, ") + MlJoinSql(S("DESTIPOATTO"), S("ta")) +
               S(" AS DESTIPOATTO, COALESCE(ta.FLCDROBBL, 'N') AS FLCDROBBL, a.NUMATTO, a.DTAATTO, SUBSTR(a.DTAATTO, 1, 4) AS ANNOATTO, ") +
               MlJoinSql(S("OGGETTO"), S("a")) + S(" AS OGGETTO, ") + DesEstesaSql() +
               S(" AS DESESTESA, a.DTAESEC, a.CODCDR, cr.NUMCDR, ") + MlJoinSql(S("DESCDR"), S("c")) +
               S(" AS DESCDR, cr.CODRESP, r.DESRESP, a.NOMEFILE, a.CODSES, a.TMSLOCK FROM CFATTI a "
                 "LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
                 "LEFT JOIN CFCENTRIRESPONSABILITA cr ON cr.CODCDR = a.CODCDR "
                 "LEFT JOIN CFDESCENTRIRESP c ON c.NUMCDR = cr.NUMCDR "
                 "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = cr.CODRESP"));

    // Cost and revenue centres, once for every chapter whose split gives them a share (and once with
    // none): a chapter's centres are those of its shares, however many; the unassigned rest ("0")
    // is no centre of the chapter.
    m.view(S("VWFRMCFCENTRIDICOSTORICDES"),
        S("SELECT d.CODCDC AS ID, d.CODCDC, d.CODRESP, r.DESRESP, ") + MlJoinSql(S("DESCDC"), S("d"))
            + S(" AS DESCDC, p.IDCAPITOLO, d.CODSES, d.TMSLOCK FROM CFCENTRIDICOSTORICAVO d "
                "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = d.CODRESP "
                "LEFT JOIN CFPEGPERCDC p ON p.CODCDC = d.CODCDC AND p.CODCDC NOT IN ('0', '0000')"));

    // Each block fills its table only when it is empty, so existing rows are never doubled or
    // mixed with demo ones. Types come before acts, which refer to them.
    m.demo([](DemoContext& d) {
        SqlRunner& sql = d.sql();
        if (!sql.exists(S("SELECT 1 FROM CFTIPIATTO"))) {
            // Type 3 is the one that requires a centre, which is why each act of type 3 below
            // names one.
            const struct { int id; const char* des; const char* cdr; } types[] = {
                {0, "Atto d'ufficio‡Amtshandlung", "N"},
                {1, "Delibera di Giunta‡Ausschussbeschluss", "N"},
                {2, "Delibera di Consiglio‡Ratsbeschluss", "N"},
                {3, "Determinazione‡Verfügung", "S"},
                {4, "Decreto del Sindaco‡Dekret des Bürgermeisters", "N"}};
            for (const auto& t : types)
                d.insert(S("CFTIPIATTO"), {{S("IDTIPOATTO"), t.id}, {S("DESTIPOATTO"), S(t.des)}, {S("FLCDROBBL"), S(t.cdr)}});
        }
        if (!sql.exists(S("SELECT 1 FROM CFATTI"))) {
            // the acts of the demo movements, each dated before what it authorises: the council's
            // budget, the executive's plan and variation, the managers' determinations, and those of
            // the year before behind its residues
            const int year = QDate::currentDate().year();
            // The fallback for a centre number that has no match below; it is null when there are
            // no assignments at all.
            const QVariant cdr = sql.scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
            const auto centre = [&sql, &cdr](int number) {
                // MIN always gives one row, null when nothing matches, so a null test is enough to
                // detect a missing centre. Among several matches the lowest code wins, which keeps
                // the choice repeatable.
                const QVariant c = sql.scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND FLDIRIGENTE = 'S'"), {number});
                return c.isNull() ? cdr : c;
            };
            // CheckAct would refuse the rows of type 0, so its rules have to be kept by hand here:
            // a number is used once per type and year. Type 3 has number 4 twice, but in different
            // years. Centre 0 means none.
            const struct { int type; int num; int yearOffset; const char* date; const char* object; int centre; } acts[] = {
                {0, 1, 0, "-01-01", "Atto d'ufficio‡Amtshandlung", 0},
                {1, 1, 0, "-01-15", "Approvazione del piano esecutivo di gestione‡Genehmigung des Haushaltsvollzugsplans", 0},
                {2, 1, 0, "-01-10", "Approvazione del bilancio di previsione‡Genehmigung des Haushaltsvoranschlags", 0},
                {3, 1, 0, "-01-08", "Fornitura di cancelleria per gli uffici‡Lieferung von Büromaterial", 1},
                {3, 2, 0, "-01-09", "Manutenzione dell'illuminazione pubblica‡Wartung der öffentlichen Beleuchtung", 4},
                {3, 3, 0, "-01-12", "Affidamento del servizio di raccolta e smaltimento dei rifiuti‡Vergabe der Abfallsammlung und -entsorgung", 4},
                {3, 4, 0, "-01-12", "Affidamento del servizio di refezione scolastica‡Vergabe der Schulausspeisung", 3},
                {3, 5, 0, "-01-12", "Affidamento del servizio di trasporto scolastico‡Vergabe der Schülerbeförderung", 3},
                {3, 8, 0, "-01-26", "Fornitura di energia elettrica per gli edifici e l'illuminazione pubblica‡Stromlieferung für Gebäude und "
                                  "öffentliche Beleuchtung", 4},
                {3, 9, 0, "-02-10", "Servizio di sgombero della neve‡Schneeräumung", 4},
                {3, 10, 0, "-02-24", "Manutenzione straordinaria delle strade comunali: lavori e progettazione‡Außerordentliche Instandhaltung "
                                  "der Gemeindestraßen: Arbeiten und Planung", 4},
                {3, 11, 0, "-02-27", "Contributo alla scuola dell'infanzia‡Beitrag an den Kindergarten", 3},
                {3, 12, 0, "-03-06", "Prenotazione della spesa per le manifestazioni estive‡Vormerkung der Ausgaben für die Sommerveranstaltungen", 1},
                {3, 13, 0, "-03-10", "Acquisto di materiale didattico per le scuole‡Ankauf von Lehrmaterial für die Schulen", 3},
                {3, 14, 0, "-03-18", "Contributi alle famiglie in difficoltà‡Beiträge an bedürftige Familien", 1},
                {3, 15, 0, "-03-30", "Contributo al Comitato Festa di Primavera‡Beitrag an das Frühlingsfestkomitee", 1},
                {3, 16, 0, "-04-07", "Acquisto di stampati per il servizio tributi‡Ankauf von Vordrucken für den Steuerdienst", 2},
                {3, 6, 0, "-01-14", "Concessione in uso delle sale comunali‡Vergabe der Gemeindesäle", 1},
                {3, 7, 0, "-01-14", "Affidamento della pulizia della sala civica concessa in uso‡Vergabe der Reinigung des vermieteten Bürgersaals", 4},
                {1, 2, 0, "-03-12", "Variazione al bilancio di previsione‡Änderung des Haushaltsvoranschlags", 0},
                {1, 3, 0, "-04-03", "Variazione al piano esecutivo di gestione‡Änderung des Haushaltsvollzugsplans", 0},
                {2, 8, 0, "-04-09", "Ratifica della variazione al bilancio di previsione‡Ratifizierung der Änderung des Haushaltsvoranschlags", 0},
                {0, 1, -1, "-01-01", "Atto d'ufficio‡Amtshandlung", 0},
                {2, 44, -1, "-12-18", "Approvazione delle tariffe della tassa sui rifiuti‡Genehmigung der Tarife der Abfallgebühr", 0},
                {3, 4, -1, "-01-13", "Affidamento del servizio di raccolta e smaltimento dei rifiuti‡Vergabe der Abfallsammlung und -entsorgung", 4},
                {3, 112, -1, "-11-15", "Riparazione urgente del manto stradale‡Dringende Reparatur des Straßenbelags", 4},
            };
            for (const auto& a : acts) {
                QVariantHash row{{S("IDATTO"), d.nextId(S("CFATTI"))}, {S("IDTIPOATTO"), a.type}, {S("NUMATTO"), a.num},
                                 {S("DTAATTO"), QString::number(year + a.yearOffset) + S(a.date)}, {S("OGGETTO"), S(a.object)}};
                // Without a centre the column is left out of the row and stays null, as CheckAct
                // would store it.
                if (a.centre)
                    row.insert(S("CODCDR"), centre(a.centre));
                d.insert(S("CFATTI"), row);
            }
        }
        if (!sql.exists(S("SELECT 1 FROM CFTIPIVAR"))) {
            const struct { int id; const char* des; const char* app; const char* kind; } kinds[] = {
                {1, "Variazione di bilancio in aumento‡Haushaltsänderung, Erhöhung", "", "A"},
                {2, "Variazione di bilancio in diminuzione‡Haushaltsänderung, Verminderung", "", "D"},
                {3, "Maggiore accertamento‡Höhere Feststellung", "E", "A"},
                {4, "Economia di spesa‡Ausgabeneinsparung", "S", "D"}};
            for (const auto& k : kinds) {
                QVariantHash row{{S("IDTIPOVAR"), k.id}, {S("DESTIPOVAR"), S(k.des)}, {S("FLTIPOVAR"), S(k.kind)}};
                // An empty text is not among the values allowed for FLAPP ("E" and "S"), so kinds
                // 1 and 2 leave the column out.
                if (*k.app)
                    row.insert(S("FLAPP"), S(k.app));
                d.insert(S("CFTIPIVAR"), row);
            }
        }
    });
}

} // namespace corvan::db::movements
