/*
 * Registers the database functions that copy, save and delete rows of CFQUERY, and one that
 * creates a session view of a user's menu nodes. Saving and deleting pass through RefuseProtected,
 * which looks up the stored row and stops on a missing, model or reserved report. Copying tests
 * the new code instead, so a protected report can still be the source. Saving also joins the
 * numbered NOTSQL pieces into one text. The checks rely on refuse not returning, since the lines
 * after it use what was just tested.
 */
#include "database/print/CatalogueDatabase.h"

#include "database/core/CoreDatabase.h"
#include "database/engine/Function.h"

#include <QDateTime>
#include <QRegularExpression>
#include <mutex>

namespace corvan::db {
namespace {

// Decodes the literal as UTF-8, which messages with letters such as "è" need to come out intact.
QString S(const char* s) { return QString::fromUtf8(s); }

// A definition arrives as NOTSQL1 to NOTSQL16 with at most 248 characters each, so 16 * 248 = 3968
// characters stay within NotSqlSize. A seventeenth piece would allow 4216, and the check on the
// joined text in fnCFQueryUpd would then decide.
constexpr int Pieces = 16;
constexpr int PieceLength = 248;
constexpr int NotSqlSize = 4000;

// At least one digit is required, so an empty string gives false: "KIV" alone is not reserved,
// "KIV12" is.
bool IsWholeNumber(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(s).hasMatch();
}

// "KIV" + number, or characters 4 to 6 "FLT" + number: kept by the supplier, never changed here.
bool IsReserved(const QString& code)
{
    // Case is ignored and the number must fill the whole rest of the code: "abcflt7" is reserved,
    // "ABCFLT7X" is not. On a short code mid gives an empty string, so no length test is needed.
    const QString c = code.toUpper();
    return (c.left(3) == QLatin1String("KIV") && IsWholeNumber(c.mid(3)))
        || (c.mid(3, 3) == QLatin1String("FLT") && IsWholeNumber(c.mid(6)));
}

void RefuseProtected(CallContext& c, const QString& code)
{
    // The code is looked up exactly as passed, without upper-casing. Existence has to be settled
    // first, because the type is read from the row found here.
    const auto row = c.sql().firstRow(S("SELECT CODTPQUERY FROM CFQUERY WHERE CODQUERY = ?"), { code });
    if (!row)
        c.refuse(S("Il report %1 non esiste.").arg(code));
    if (row->value(0).toString() == QLatin1String("RPTMODEL"))
        c.refuse(S("I report con Tipo: RPTMODEL possono essere solo duplicati."));
    if (IsReserved(code))
        c.refuse(S("Il report %1 è riservato e può essere solo duplicato.").arg(code));
}

// One piece as sent: the slice between two "§" signs.
QString Unwrap(CallContext& c, const QString& piece)
{
    // One sign is taken from each end if present, so "§§ab§" gives "§ab" and a sign that belongs
    // to the text survives. Spaces just inside the signs are kept.
    QString p = piece;
    const QChar sign(0x00A7);
    if (p.startsWith(sign))
        p.remove(0, 1);
    if (p.endsWith(sign))
        p.chop(1);
    // Measured after the signs are gone: a piece may arrive with 250 characters, 248 of text and
    // two signs.
    if (p.size() > PieceLength)
        c.refuse(S("La definizione del report è troppo lunga."));
    return p;
}

// The names built here must match those fnCFQueryUpd reads back; both loops run up to Pieces, so
// they change together.
std::vector<Param> UpdParams()
{
    std::vector<Param> p = { In(S("CODQUERY")), In(S("CODQUERYOLD")), In(S("DESQUERY")) };
    for (int i = 1; i <= Pieces; ++i)
        p.push_back(In(S("NOTSQL%1").arg(i)));
    p.push_back(In(S("COLLMENU")));
    p.push_back(SessionParam());
    return p;
}

void CheckCode(CallContext& c, const QString& code)
{
    // Blank counts as missing, but the length below is taken untrimmed, so surrounding spaces use
    // up part of the 10 characters.
    if (code.trimmed().isEmpty())
        c.refuse(S("dato mancante Codice"));
    if (code.size() > 10)
        c.refuse(S("Il codice del report può avere al massimo 10 caratteri."));
}

void CheckDescription(CallContext& c, const QString& des)
{
    if (des.trimmed().isEmpty())
        c.refuse(S("dato mancante Descrizione"));
    if (des.size() > 300)
        c.refuse(S("La descrizione del report può avere al massimo 300 caratteri."));
}

} // namespace

void RegisterCatalogueDatabase()
{
    // Repeated or concurrent calls register once, and a concurrent caller waits until the first
    // has finished. Core goes first because the functions work on its CFQUERY table.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterCoreDatabase();

        RegisterFunction(S("PkStampePers"), S("fnCFQueryDupl"),
            { In(S("CODQUERYSRC")), In(S("CODQUERY")), In(S("DESQUERY")), SessionParam() },
            [](CallContext& c) {
                // The source is searched as typed, while the new code is stored in upper case.
                const QString src = c.text(S("CODQUERYSRC"));
                const QString code = c.text(S("CODQUERY")).toUpper();
                CheckCode(c, code);
                CheckDescription(c, c.text(S("DESQUERY")));
                // a copy under a reserved code could never be changed again
                if (IsReserved(code))
                    c.refuse(S("Il codice %1 è riservato.").arg(code));
                const auto row = c.sql().firstRow(
                    S("SELECT NOTSQL, CODTPQUERY, DESREPORTFILENAME, COLLMENU FROM CFQUERY WHERE CODQUERY = ?"), { src });
                if (!row)
                    return c.fail(S("Il report da duplicare %1 non esiste.").arg(src));
                if (c.sql().exists(S("SELECT 1 FROM CFQUERY WHERE CODQUERY = ?"), { code }))
                    return c.fail(S("Esiste già un report con codice %1.").arg(code));
                // A copy of a model becomes an ordinary report of the catalogue.
                QString kind = row->value(1).toString();
                // RefuseProtected rejects RPTMODEL, so a copy that kept this type could be neither
                // edited nor deleted. Other types are copied unchanged.
                if (kind == QLatin1String("RPTMODEL"))
                    kind = S("RPTUTENTE");
                // The copy takes over the definition and the report file name, but starts with a
                // null COLLMENU and a lock stamp of its own.
                c.sql().exec(S("INSERT INTO CFQUERY (CODQUERY, DESQUERY, NOTSQL, CODTPQUERY, DESREPORTFILENAME, COLLMENU, "
                               "TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    { code, c.text(S("DESQUERY")), row->value(0), kind, row->value(2), QVariant(QMetaType(QMetaType::QString)),
                        NewLockStamp() });
                return 1;
            });

        RegisterFunction(S("PkStampePers"), S("fnCFQueryUpd"), UpdParams(), [](CallContext& c) {
            const QString code = c.text(S("CODQUERY")).toUpper();
            const QString old = c.text(S("CODQUERYOLD"));
            CheckCode(c, code);
            CheckDescription(c, c.text(S("DESQUERY")));
            RefuseProtected(c, old);
            // An unchanged code needs no test here, since RefuseProtected has already refused a
            // reserved old one. This stops an ordinary report from being renamed to something like
            // "KIV5".
            if (code != old.toUpper() && IsReserved(code))
                c.refuse(S("Il codice %1 è riservato.").arg(code));
            // The old code is compared with its case, so saving "abc" as "ABC" counts as a rename
            // and goes through the lookup.
            if (code != old && c.sql().exists(S("SELECT 1 FROM CFQUERY WHERE CODQUERY = ?"), { code }))
                return c.fail(S("Esiste già un report con codice %1.").arg(code));
            QString text;
            for (int i = 1; i <= Pieces; ++i)
                text += Unwrap(c, c.text(S("NOTSQL%1").arg(i)));
            if (text.size() > NotSqlSize)
                c.refuse(S("La definizione del report è troppo lunga."));
            const QString menu = c.text(S("COLLMENU"));
            if (menu.size() > 500)
                c.refuse(S("Troppi collegamenti al menù per il report."));
            // The row is found by its old code, so a rename happens in the same statement.
            // CODTPQUERY is not among the columns set and keeps its value; an empty definition or
            // menu text is stored as null.
            c.sql().exec(S("UPDATE CFQUERY SET CODQUERY = ?, DESQUERY = ?, NOTSQL = ?, COLLMENU = ?, TMSLOCK = ? "
                           "WHERE CODQUERY = ?"),
                { code, c.text(S("DESQUERY")), text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text),
                    menu.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(menu),
                    NewLockStamp(), old });
            return 1;
        })
            .withoutLock(S("la finestra delle definizioni del catalogo non blocca i report"));

        RegisterFunction(S("PkStampePers"), S("fnCFQueryDel"), { In(S("CODQUERY")), SessionParam() },
            [](CallContext& c) {
                const QString code = c.text(S("CODQUERY"));
                // Must come before the DELETE, which would otherwise match no row for an unknown
                // code and still report 1.
                RefuseProtected(c, code);
                c.sql().exec(S("DELETE FROM CFQUERY WHERE CODQUERY = ?"), { code });
                return 1;
            })
            .withoutLock(S("la finestra delle definizioni del catalogo non blocca i report"));

        // the administration's reading, when registered first, stays
        if (!FindFunction(S("pkContSecurity"), S("fnVwCFMenuNodiPer")))
            RegisterFunction(S("pkContSecurity"), S("fnVwCFMenuNodiPer"),
                { In(S("IDRUTENTE"), ParamType::Integer), SessionParam(), Out(S("NOMEVISTA")) },
                [](CallContext& c) {
                    // Presence is what is tested, not the value, so an id of 0 counts as given.
                    const auto user = c.integer(S("IDRUTENTE"));
                    if (!user)
                        return c.fail(S("dato mancante Utente"));
                    // The id is a converted integer: written into the view as a number, nothing else.
                    const QString view = c.createSessionView(S("VWCFMENUNODIPER"),
                        S("SELECT * FROM VWCFMENUNODIPER WHERE IDRUTENTE = %1").arg(*user));
                    // The caller receives the name of the view, not its rows, and has to select
                    // from that name.
                    c.setOutput(S("NOMEVISTA"), view);
                    return 1;
                });
    });
}

} // namespace corvan::db
