// "PkContUEB.fnTabBaseE*" / "fnTabBaseS*": the body keeps its resources (revenue) and services
// (expenditure) through them; the other levels of the classification are the schema's. And the
// destinations' entity of "pkContCap".

#include "database/budget/structure/StructureInternal.h"

#include <QRegularExpression>

namespace corvan::db::budget {

namespace {

const QString kPkContUEB = QStringLiteral("PkContUEB");

// Trimmed here so the digit checks and the key columns compare bare codes: " 01 " counts as "01".
QString T(const CallContext& c, const char* name) { return c.text(QString::fromLatin1(name)).trimmed(); }

// Length and pattern must both hold, and leading zeros count: with n = 2, "01" passes while "1"
// and "1a" do not.
bool Digits(const QString& s, int n)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return s.size() == n && re.match(s).hasMatch();
}

// X, X__1 .. X__3 of a value joined by the language separator (missing versions null).
QVariantList LanguageVersions(const QString& joined)
{
    // The result has exactly four entries, in the column order X, X__1, X__2, X__3 that Write
    // binds. Parts beyond the fourth are dropped and blank ones become null, so "A", an empty part
    // and "C" give A, null, C, null.
    const QStringList parts = joined.split(LangSeparator);
    QVariantList out;
    for (int i = 0; i < 4; ++i) {
        const QString p = i < parts.size() ? parts.at(i).trimmed() : QString();
        out << (p.isEmpty() ? QVariant() : QVariant(p));
    }
    return out;
}

QString LanguageColumns(const QString& column)
{
    // Four marks, matching the four values of LanguageVersions. DESSER gives "DESSER = ?,
    // DESSER__1 = ?, DESSER__2 = ?, DESSER__3 = ?".
    return QStringLiteral("%1 = ?, %1__1 = ?, %1__2 = ?, %1__3 = ?").arg(column);
}

// What distinguishes the two sides' maintained level.
struct Level {
    const char* app;
    const char* table;     // CFRISORSE, CFSERVIZI
    const char* code;      // CODRIS, CODSER
    // The exact length of the code, not a maximum.
    int digits;
    const char* desc;      // DESRISORSA, DESSER
    // Carries its article, because the messages start with it: "La risorsa 0101 non esiste."
    const char* what;      // "risorsa", "servizio"
    // CheckKey cuts the first three characters to reuse the noun inside a sentence ("La categoria"
    // gives "categoria"), so the text must start with a two-letter article and a space.
    const char* parent;    // "categoria", "funzione"
};
// The table and column names in these two constants are spliced into the SQL text, while what
// comes from the call is bound. A new level must therefore use fixed names here too.
const Level kResource{"E", "CFRISORSE", "CODRIS", 4, "DESRISORSA", "La risorsa", "La categoria"};
const Level kService{"S", "CFSERVIZI", "CODSER", 2, "DESSER", "Il servizio", "La funzione"};

// Together with the side of the Level, these three identify one row. On the expenditure side
// `category` holds the function and `code` the service.
struct ItemKey {
    QString title, category, code;
};

// The checks shared by every write; refuses with the reason.
void CheckKey(CallContext& c, const Level& l, const QString& level, const QString& app, const ItemKey& k)
{
    // Every check here and in the writers relies on refuse not returning: what follows assumes the
    // condition held. Both sides keep their items at level "2".
    if (level != QLatin1String("2"))
        c.refuse(QStringLiteral("Di questo livello della classificazione si gestiscono soltanto %1.")
                     .arg(l.app == QLatin1String("E") ? QStringLiteral("le risorse") : QStringLiteral("i servizi")));
    // Each function serves one side only, so "S" sent to a revenue function is refused, not
    // redirected to the other table.
    if (app != QLatin1String(l.app))
        c.refuse(QStringLiteral("Parte del bilancio non valida: '%1'.").arg(app));
    if (!Digits(k.title, 1) || !Digits(k.category, 2))
        c.refuse(QStringLiteral("Titolo e %1 sono obbligatori.").arg(QString::fromUtf8(l.parent).mid(3)));
    // A resource "101" is refused and "0101" accepted; codes are never padded.
    if (!Digits(k.code, l.digits))
        c.refuse(QStringLiteral("Il codice deve avere %1 cifre.").arg(l.digits));
}

bool ItemExists(SqlRunner& sql, const Level& l, const ItemKey& k)
{
    // The lookup uses the whole key, so the same code under another category is a different item.
    return sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE APP = ? AND CODTIT = ? AND CODCAT = ? AND %2 = ?")
                          .arg(QString::fromLatin1(l.table), QString::fromLatin1(l.code)),
                      {QString::fromLatin1(l.app), k.title, k.category, k.code});
}

void CheckManager(CallContext& c, const QString& manager)
{
    // A service may have no manager; Write then stores null.
    if (manager.isEmpty())
        return;
    if (!c.sql().exists(QStringLiteral("SELECT 1 FROM CFRESPONSABILI WHERE CODRESP = ?"), {manager}))
        c.refuse(QStringLiteral("Il responsabile %1 non esiste.").arg(manager));
}

// Insert and update share one path: the checks run first, then a single statement is built and
// executed. The manager is looked at for services only, since only their table gets CODRESP here.
int Write(CallContext& c, const Level& l, bool insert, const ItemKey& k, const QString& description, const QString& manager)
{
    SqlRunner& sql = c.sql();
    if (description.trimmed().isEmpty())
        c.refuse(QStringLiteral("La descrizione è obbligatoria."));
    // The parent row of both sides is in CFCATEGORIE, told apart by APP, so an item cannot be
    // stored under a category or function that does not exist.
    if (!sql.exists(QStringLiteral("SELECT 1 FROM CFCATEGORIE WHERE APP = ? AND CODTIT = ? AND CODCAT = ?"),
                    {QString::fromLatin1(l.app), k.title, k.category}))
        c.refuse(QStringLiteral("%1 %2 del titolo %3 non esiste.").arg(QString::fromUtf8(l.parent), k.category, k.title));
    const bool service = QLatin1String(l.app) == QLatin1String("S");
    if (service)
        CheckManager(c, manager);
    // The row count of the UPDATE below is not looked at, so this lookup is what turns a missing
    // item into a message, and for an insert a duplicate one.
    const bool exists = ItemExists(sql, l, k);
    const QString what = QString::fromUtf8(l.what);
    if (insert && exists)
        c.refuse(QStringLiteral("%1 %2 esiste già.").arg(what, k.code));
    if (!insert && !exists)
        c.refuse(QStringLiteral("%1 %2 non esiste.").arg(what, k.code));
    QVariantList values = LanguageVersions(description);
    const QString desc = QString::fromLatin1(l.desc);
    if (insert) {
        // The column order must follow the order in which `all` is filled: four key values, four
        // descriptions, session and stamp make 10, and a service adds CODRESP as the 11th.
        QString columns = QStringLiteral("APP, CODTIT, CODCAT, %1, %2, %2__1, %2__2, %2__3, CODSES, TMSLOCK")
                              .arg(QString::fromLatin1(l.code), desc);
        QVariantList all{QString::fromLatin1(l.app), k.title, k.category, k.code};
        all << values << c.sessionCode() << NewLockStamp();
        if (service) {
            columns += QStringLiteral(", CODRESP");
            all << (manager.isEmpty() ? QVariant() : QVariant(manager));
        }
        // The marks are counted from the values, so the optional CODRESP needs no second case
        // here.
        QStringList marks;
        for (int i = 0; i < all.size(); ++i)
            marks << QStringLiteral("?");
        sql.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(l.table), columns, marks.join(QStringLiteral(", "))),
                 all);
    } else {
        QString set = LanguageColumns(desc) + QStringLiteral(", CODSES = ?, TMSLOCK = ?");
        // Values are appended in the order of the marks: descriptions, session, stamp, the
        // optional manager, and last the four key values of the WHERE clause.
        values << c.sessionCode() << NewLockStamp();
        if (service) {
            set += QStringLiteral(", CODRESP = ?");
            values << (manager.isEmpty() ? QVariant() : QVariant(manager));
        }
        // The key is used only to find the row, so an update cannot move an item to another code
        // or category.
        values << QString::fromLatin1(l.app) << k.title << k.category << k.code;
        sql.exec(QStringLiteral("UPDATE %1 SET %2 WHERE APP = ? AND CODTIT = ? AND CODCAT = ? AND %3 = ?")
                     .arg(QString::fromLatin1(l.table), set, QString::fromLatin1(l.code)),
                 values);
    }
    return 1;
}

int Delete(CallContext& c, const Level& l, const ItemKey& k)
{
    SqlRunner& sql = c.sql();
    const QString what = QString::fromUtf8(l.what);
    if (!ItemExists(sql, l, k))
        c.refuse(QStringLiteral("%1 %2 non esiste.").arg(what, k.code));
    // MIN returns one row even when nothing matches, and null then means that no UEB uses the
    // item. Otherwise the smallest UEB is named in the refusal.
    const QVariant ueb = sql.scalar(QStringLiteral("SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = ? AND CODTIT = ? AND CODCAT = ? AND %1 = ?")
                                        .arg(QString::fromLatin1(l.code)),
                                    {QString::fromLatin1(l.app), k.title, k.category, k.code});
    // %3 is the gender ending and appears twice: "usata ... cancellarla" for a resource, "usato
    // ... cancellarlo" for a service.
    if (!ueb.isNull())
        c.refuse(QStringLiteral("%1 %2 è usat%3 dall'UEB %4: non è possibile cancellarl%3.")
                     .arg(what, k.code, QLatin1String(l.app) == QLatin1String("E") ? QStringLiteral("a") : QStringLiteral("o"),
                          ueb.toString()));
    sql.exec(QStringLiteral("DELETE FROM %1 WHERE APP = ? AND CODTIT = ? AND CODCAT = ? AND %2 = ?")
                 .arg(QString::fromLatin1(l.table), QString::fromLatin1(l.code)),
             {QString::fromLatin1(l.app), k.title, k.category, k.code});
    return 1;
}

} // namespace

void DeclareItemFunctions()
{
    // Shared by insert and update. The bodies read only some of these parameters; DESTIT, DESCAT
    // and PAR10, for example, are declared but not used.
    const std::vector<Param> revenue{In(QStringLiteral("LIVELLO")), In(QStringLiteral("APP")), In(QStringLiteral("CODTIT")),
                                     In(QStringLiteral("DESTIT")), In(QStringLiteral("SERVCONTOTERZI")),
                                     In(QStringLiteral("CODCAT")), In(QStringLiteral("DESCAT")), In(QStringLiteral("CODRIS")),
                                     In(QStringLiteral("DESRISORSA")), In(QStringLiteral("PAR10")), In(QStringLiteral("PAR11")),
                                     SessionParam(QStringLiteral("CODSES"))};
    // Builds the handler for either operation. `insert` is captured by value because the returned
    // handler outlives this call. The description is passed untrimmed, as Write trims each
    // language version itself.
    auto revenueWrite = [](bool insert) {
        return [insert](CallContext& c) {
            const ItemKey k{T(c, "CODTIT"), T(c, "CODCAT"), T(c, "CODRIS")};
            CheckKey(c, kResource, T(c, "LIVELLO"), T(c, "APP"), k);
            return Write(c, kResource, insert, k, c.text(QStringLiteral("DESRISORSA")), QString());
        };
    };
    // Only the update and the delete, which touch a stored row, are registered with the reason for
    // working without a lock.
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseEIns"), revenue, revenueWrite(true));
    // The forms of resources and services have no lock function: their rows are written without one.
    const QString withoutLock = QStringLiteral("le finestre delle risorse e dei servizi non hanno una funzione di blocco");
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseEUpd"), revenue, revenueWrite(false)).withoutLock(withoutLock);
    // The deletion declares a shorter list with no descriptions. CODVOCE is accepted but not read.
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseEDel"),
                     {In(QStringLiteral("LIVELLO")), In(QStringLiteral("APP")), In(QStringLiteral("CODTIT")),
                      In(QStringLiteral("CODCAT")), In(QStringLiteral("CODRIS")), In(QStringLiteral("CODVOCE")),
                      SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         const ItemKey k{T(c, "CODTIT"), T(c, "CODCAT"), T(c, "CODRIS")};
                         CheckKey(c, kResource, T(c, "LIVELLO"), T(c, "APP"), k);
                         return Delete(c, kResource, k);
                     })
        .withoutLock(withoutLock);

    // CODINT and DESINT belong to the declared list, yet the handlers write only the service and
    // its manager.
    const std::vector<Param> expenditure{
        In(QStringLiteral("LIVELLO")), In(QStringLiteral("APP")), In(QStringLiteral("CODTIT")), In(QStringLiteral("DESTIT")),
        In(QStringLiteral("SERVCONTOTERZI")), In(QStringLiteral("CODCAT")), In(QStringLiteral("DESCAT")),
        In(QStringLiteral("CODSER")), In(QStringLiteral("CODRESP")), In(QStringLiteral("DESSER")), In(QStringLiteral("CODINT")),
        In(QStringLiteral("DESINT")), In(QStringLiteral("PAR13")), In(QStringLiteral("PAR14")), SessionParam(QStringLiteral("CODSES"))};
    auto expenditureWrite = [](bool insert) {
        return [insert](CallContext& c) {
            const ItemKey k{T(c, "CODTIT"), T(c, "CODCAT"), T(c, "CODSER")};
            CheckKey(c, kService, T(c, "LIVELLO"), T(c, "APP"), k);
            // Unlike the revenue handler, this one passes the manager on, already trimmed so that
            // a blank CODRESP counts as none.
            return Write(c, kService, insert, k, c.text(QStringLiteral("DESSER")), T(c, "CODRESP"));
        };
    };
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseSIns"), expenditure, expenditureWrite(true));
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseSUpd"), expenditure, expenditureWrite(false)).withoutLock(withoutLock);
    RegisterFunction(kPkContUEB, QStringLiteral("fnTabBaseSDel"),
                     {In(QStringLiteral("LIVELLO")), In(QStringLiteral("APP")), In(QStringLiteral("CODTIT")),
                      In(QStringLiteral("CODCAT")), In(QStringLiteral("CODSER")), In(QStringLiteral("CODINT")),
                      In(QStringLiteral("CODVOCE")), SessionParam(QStringLiteral("CODSES"))},
                     [](CallContext& c) {
                         // CODCAT carries the function here, since the expenditure side shares the
                         // key columns of the revenue side.
                         const ItemKey k{T(c, "CODTIT"), T(c, "CODCAT"), T(c, "CODSER")};
                         CheckKey(c, kService, T(c, "LIVELLO"), T(c, "APP"), k);
                         return Delete(c, kService, k);
                     })
        .withoutLock(withoutLock);
}

} // namespace corvan::db::budget
