// The menu views by user on both engines: the effective rights (a user's own row over the group's
// profile), the nodes and leaves a user without a right does not see, the joined language versions,
// the demo menu with every command of the program, and the menu model read through the views.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/menu/CommandTable.h"
#include "core/menu/DBMenu.h"
#include "database/engine/Database.h"
#include "database/menu/MenuDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::TestDatabase;

namespace {

const QString Sep = QString(LangSeparator);

void RegisterModules()
{
    // std::exchange returns the old value while it sets the new one: false on the first call,
    // which registers the module, and true on later calls, which return at once. SetUp runs before
    // each test of the fixture, so without this a run of several tests would register it again.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    RegisterMenuDatabase();
}

// A row of a declared table; required columns not given get a plain value of their type.
void Insert(SqlRunner& sql, const QString& table, QVariantHash values)
{
    const Table* t = FindTable(table);
    // A failed assertion here returns from Insert alone; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(t, nullptr) << table.toStdString();
    for (const Column& c : t->columns()) {
        // Columns that are not required and were not given are left out of the statement
        // altogether.
        if (!c.required() || values.contains(c.name))
            continue;
        switch (c.type) {
        case ColumnType::Integer:
        case ColumnType::Amount:
            values.insert(c.name, 0);
            break;
        case ColumnType::Date:
            values.insert(c.name, QStringLiteral("2024-01-01"));
            break;
        case ColumnType::Timestamp:
            values.insert(c.name, QStringLiteral("2024-01-01 00:00:00"));
            break;
        case ColumnType::Flag:
            values.insert(c.name, QStringLiteral("N"));
            break;
        default:
            // The text is the column's own name cut to the declared size: a column DESMENU of size
            // 3 would get DES. qMax keeps at least one character where the size is 0, so the value
            // is not an empty string.
            values.insert(c.name, c.name.left(qMax(1, c.size)));
        }
    }
    QStringList cols, marks;
    QVariantList vals;
    // A QVariantHash has no fixed order, so names, marks and values are collected in the same pass
    // and the n-th value belongs to the n-th column.
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        vals << it.value();
    }
    sql.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
             vals);
}

// Each test gets a new database. The short helpers write rows to the menu tables, and Nodes and
// Leaves read back what the views show to one user, so a test compares what was recorded with what
// is seen.
class MenuViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The registration comes before the recipe, which asks for the menu module by name.
        RegisterModules();
        db = std::make_unique<TestDatabase>(QStringLiteral("CORVAN021008"),
                                            corvan::testing::ModulesRecipe(QStringLiteral("menu"), SchemaKind::Body));
        sql = std::make_unique<SqlRunner>(db->connection());
    }

    void Group(qint64 id, const QString& name)
    {
        Insert(*sql, QStringLiteral("CFGRUTENTI"), {{QStringLiteral("IDRGRUTENTI"), id}, {QStringLiteral("DESGRUTENTI"), name}});
    }
    void User(qint64 id, qint64 group, const QString& name, const QString& type)
    {
        Insert(*sql, QStringLiteral("CFUTENTI"),
               {{QStringLiteral("IDRUTENTE"), id},
                {QStringLiteral("IDRGRUTENTI"), group},
                {QStringLiteral("DESUTENTE"), name},
                {QStringLiteral("TIPUTENTE"), type}});
    }
    // Without a German text the column gets NULL and not an empty string, which is the state of a
    // text that was never translated.
    void Node(qint64 id, qint64 parent, const QString& it, const QString& de = QString())
    {
        sql->exec(QStringLiteral("INSERT INTO CFMENUNODI (IDMENU, IDMENUPADRE, DESMENU, DESMENU__1, NUMICONA) VALUES (?, ?, ?, ?, 0)"),
                  {id, parent, it, de.isEmpty() ? QVariant() : QVariant(de)});
    }
    // The id also serves as IDTRANSAZ, the caption is the code in lower case and the icon is 2.
    // The tests below rely on these derived values, such as "impegni" for IMPEGNI.
    void Leaf(qint64 id, qint64 parent, const QString& code)
    {
        sql->exec(QStringLiteral("INSERT INTO CFMENUFOGLIE (IDMENUFOGLIA, IDTRANSAZ, IDMENUPADRE, CAPTION, NUMICONA, DESMENUFOGLIA,"
                                 " FILEESEGUIBILE, MSKSPECIALE) VALUES (?, ?, ?, ?, 2, ?, ?, NULL)"),
                  {id, id, parent, code.toLower(), QStringLiteral("Descrizione ") + code, code});
    }
    // One statement serves the four rights tables, which differ only in their name and in their
    // two key columns. Names cannot be bound as parameters, so they are put into the text; the
    // callers below pass literals for them, while the ids and the rights are bound.
    void Rights(const char* table, const char* owner, qint64 ownerId, const char* item, qint64 itemId, const QString& rights)
    {
        sql->exec(QStringLiteral("INSERT INTO %1 (%2, %3, PERMESSI) VALUES (?, ?, ?)")
                      .arg(QString::fromLatin1(table), QString::fromLatin1(owner), QString::fromLatin1(item)),
                  {ownerId, itemId, rights});
    }
    // The profile tables are keyed by the group and the permission tables by the user. The view
    // has to combine the two, with the user's row going first.
    void GroupNode(qint64 g, qint64 node, const QString& r) { Rights("CFPROFILINODI", "IDRGRUTENTI", g, "IDMENU", node, r); }
    void GroupLeaf(qint64 g, qint64 leaf, const QString& r) { Rights("CFPROFILIFOGLIE", "IDRGRUTENTI", g, "IDMENUFOGLIA", leaf, r); }
    void UserNode(qint64 u, qint64 node, const QString& r) { Rights("CFPERMESSINODI", "IDRUTENTE", u, "IDMENU", node, r); }
    void UserLeaf(qint64 u, qint64 leaf, const QString& r) { Rights("CFPERMESSIFOGLIE", "IDRUTENTE", u, "IDMENUFOGLIA", leaf, r); }

    // IDMENU -> PERMESSI of the user's visible nodes.
    QMap<qint64, QString> Nodes(qint64 user)
    {
        QMap<qint64, QString> m;
        QSqlQuery q = sql->query(QStringLiteral("SELECT IDMENU, PERMESSI FROM VWCFMENUNODI WHERE IDRUTENTE = ? ORDER BY IDMENU"), {user});
        while (q.next())
            m.insert(q.value(0).toLongLong(), q.value(1).toString());
        return m;
    }
    // The map is keyed by the command code, so two rows with the same code collapse into one. A
    // test that has to notice doubled rows must count them in the view as well.
    QMap<QString, QString> Leaves(qint64 user)
    {
        QMap<QString, QString> m;
        QSqlQuery q = sql->query(QStringLiteral("SELECT FILEESEGUIBILE, PERMESSI FROM VWCFMENUFOGLIE WHERE IDRUTENTE = ?"), {user});
        while (q.next())
            m.insert(q.value(0).toString(), q.value(1).toString());
        return m;
    }

    // Members are destroyed in reverse order, so the runner goes before the database whose
    // connection it was given.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<SqlRunner> sql;
};

const QString Full = QString(20, QLatin1Char('1'));
const QString ReadOnly = QStringLiteral("11000000000000000000");
// Nineteen rights granted and the first one refused: the first character alone decides whether an
// item is seen, and the others cannot make up for it.
const QString Denied = QStringLiteral("01111111111111111111");

} // namespace

TEST_F(MenuViews, EffectiveRightsCombineUserAndGroup)
{
    Group(1, QStringLiteral("ADMINISTRATOR"));
    Group(5, QStringLiteral("UFFICIO"));
    User(1, 1, QStringLiteral("ADMIN"), QStringLiteral("A"));
    User(2, 5, QStringLiteral("UTENTE"), QStringLiteral("U"));
    User(3, 5, QStringLiteral("COLLEGA"), QStringLiteral("U"));
    Node(10, 0, QStringLiteral("Spesa"));       // group grants
    Node(20, 0, QStringLiteral("Entrata"));     // group refuses
    Node(30, 0, QStringLiteral("Tesoreria"));   // no row at all
    Node(40, 0, QStringLiteral("Economato"));   // group refuses, user 2 is granted
    Node(50, 0, QStringLiteral("Mutui"));       // group grants, user 2 is refused
    Node(11, 20, QStringLiteral("Sotto Entrata")); // granted, under a refused node
    // The administrators' group gets a full row for each of the six nodes, including node 30, for
    // which group 5 has none.
    for (qint64 n : {10, 20, 30, 40, 50, 11})
        GroupNode(1, n, Full);
    GroupNode(5, 10, ReadOnly);
    GroupNode(5, 20, Denied);
    // A value of one character is enough to refuse, as its first character is the 0 that counts.
    GroupNode(5, 40, QStringLiteral("0"));
    GroupNode(5, 50, ReadOnly);
    GroupNode(5, 11, ReadOnly);
    UserNode(2, 40, QStringLiteral("11100000000000000000"));
    UserNode(2, 50, QString(20, QLatin1Char('0')));

    // QMap returns its keys in ascending order, so node 11 stands after 10 although it was
    // inserted last.
    EXPECT_EQ(Nodes(1).keys(), (QList<qint64>{10, 11, 20, 30, 40, 50}));
    const auto user = Nodes(2);
    // Node 10 comes from the group and 40 from the user's own row. Node 20 is refused by the
    // group, 30 has no row and 50 is refused by the user's own row. Node 11 is granted, but its
    // parent 20 is not seen, so it is missing too.
    EXPECT_EQ(user.keys(), (QList<qint64>{10, 40}));
    EXPECT_EQ(user.value(10), ReadOnly);
    EXPECT_EQ(user.value(40), QStringLiteral("11100000000000000000")); // the user's row, not the group's
    EXPECT_EQ(Nodes(3).keys(), (QList<qint64>{10, 50}));                // same group, no rows of its own

    Leaf(1, 10, QStringLiteral("IMPEGNI"));
    Leaf(2, 10, QStringLiteral("MANDATI"));
    Leaf(3, 20, QStringLiteral("ACCERT"));  // under a node the user does not see
    Leaf(4, 40, QStringLiteral("GESTCASSA"));
    Leaf(5, 10, QStringLiteral("LIQUIDAZIONI")); // no row
    for (qint64 l : {1, 2, 3, 4, 5})
        GroupLeaf(1, l, Full);
    GroupLeaf(5, 1, ReadOnly);
    GroupLeaf(5, 2, Denied);
    GroupLeaf(5, 3, ReadOnly);
    // Group 5 has no row for leaf 4, so user 2 sees it through this row alone, and just because
    // node 40 is visible to that user as well.
    UserLeaf(2, 4, QStringLiteral("11000100000000000000"));
    // The opposite case to the refusals above: the group refuses MANDATI and the user's own row
    // opens it again.
    UserLeaf(3, 2, Full);

    EXPECT_EQ(Leaves(1).keys(), (QStringList{QStringLiteral("ACCERT"), QStringLiteral("GESTCASSA"), QStringLiteral("IMPEGNI"),
                                             QStringLiteral("LIQUIDAZIONI"), QStringLiteral("MANDATI")}));
    const auto leaves = Leaves(2);
    // MANDATI is refused by the group, ACCERT is granted but lies under the hidden node 20, and
    // LIQUIDAZIONI has no row for this user or the group.
    EXPECT_EQ(leaves.keys(), (QStringList{QStringLiteral("GESTCASSA"), QStringLiteral("IMPEGNI")}));
    EXPECT_EQ(leaves.value(QStringLiteral("GESTCASSA")), QStringLiteral("11000100000000000000"));
    // User 3 has neither node 40 nor a row for leaf 4, so GESTCASSA is missing here.
    EXPECT_EQ(Leaves(3).keys(), (QStringList{QStringLiteral("IMPEGNI"), QStringLiteral("MANDATI")}));

    // The rights dialogs see every item, with twenty "0" where nothing is recorded.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT PERMESSI FROM VWCFMENUNODIPER WHERE IDRUTENTE = ? AND IDMENU = ?"), {2, 30}).toString(),
              QString(20, QLatin1Char('0')));
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT PERMESSI FROM VWCFMENUNODIPER WHERE IDRUTENTE = ? AND IDMENU = ?"), {2, 40}).toString(),
              QStringLiteral("11100000000000000000"));
    // The profile view shows the group's value as it is recorded, one character long, without
    // filling it up to twenty and without regard to the row of user 2.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT PERMESSI FROM VWCFMENUNODIPROF WHERE IDRGRUTENTI = ? AND IDMENU = ?"), {5, 40}).toString(),
              QStringLiteral("0"));
    // Group 5 has rows for leaves 1, 2 and 3, yet the view lists all five, so a right can be given
    // where none exists yet.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT COUNT(*) FROM VWCFMENUFOGLIEPROF WHERE IDRGRUTENTI = ?"), {5}).toInt(), 5);
}

TEST_F(MenuViews, TextsComeJoinedInLanguageOrder)
{
    Group(1, QStringLiteral("ADMINISTRATOR"));
    User(1, 1, QStringLiteral("ADMIN"), QStringLiteral("A"));
    Node(10, 0, QStringLiteral("Spesa"), QStringLiteral("Ausgaben"));
    // DESMENU__2 stays unset on purpose, to leave a gap between two languages that have a text.
    sql->exec(QStringLiteral("UPDATE CFMENUNODI SET DESMENU__3 = ? WHERE IDMENU = 10"), {QStringLiteral("Dépenses")});
    GroupNode(1, 10, Full);
    Leaf(1, 10, QStringLiteral("IMPEGNI"));
    sql->exec(QStringLiteral("UPDATE CFMENUFOGLIE SET CAPTION__1 = ? WHERE IDMENUFOGLIA = 1"), {QStringLiteral("Zweckbindungen")});
    GroupLeaf(1, 1, Full);
    // The joined value has four places and three separators. The missing third text leaves two
    // separators side by side; if it were skipped, the French text would move into its place and
    // be read as another language.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT DESMENU FROM VWCFMENUNODI WHERE IDRUTENTE = 1")).toString(),
              QStringLiteral("Spesa") + Sep + QStringLiteral("Ausgaben") + Sep + Sep + QStringLiteral("Dépenses"));
    QSqlQuery q = sql->query(QStringLiteral("SELECT CAPTION, DESMENUFOGLIA, IDTRANSAZ, NUMICONA, MSKSPECIALE FROM VWCFMENUFOGLIE WHERE IDRUTENTE = 1"));
    ASSERT_TRUE(q.next());
    // The empty places at the end keep their separators too, so a caption with one translation
    // still has four places.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("impegni") + Sep + QStringLiteral("Zweckbindungen") + Sep + Sep);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Descrizione IMPEGNI")); // never translated: plain
    EXPECT_EQ(q.value(2).toLongLong(), 1);
    EXPECT_EQ(q.value(3).toInt(), 2);
    // Leaf() stores NULL as the special mask, and the view passes it on as NULL.
    EXPECT_TRUE(q.value(4).isNull());
}

TEST_F(MenuViews, DemoMenuOffersEveryCommandToAdministratorsOnly)
{
    Group(0, QStringLiteral("NON ASSEGNATI"));
    Group(1, QStringLiteral("ADMINISTRATOR"));
    Group(2, QStringLiteral("RAGIONERIA"));
    User(1, 1, QStringLiteral("ADMIN"), QStringLiteral("A"));
    User(2, 2, QStringLiteral("ROSSI"), QStringLiteral("U"));
    User(3, 0, QStringLiteral("NESSUNO"), QStringLiteral("U"));
    // Only this module's demo rows, over the groups and users above.
    DemoContext ctx(*sql, DemoOptions());
    // The groups and users are inserted first because the demo rows of the menu give rights to
    // those they find. Other modules are skipped, so the ids chosen above stay as they are.
    for (Module* m : Modules(SchemaKind::Body))
        if (m->name() == QLatin1String("menu"))
            for (const auto& rows : m->demoRows())
                rows(ctx);

    const auto admin = Leaves(1);
    QSet<QString> codes;
    for (const CommandEntry& e : CommandTable())
        codes.insert(e.code);
    // Comparing the sets works both ways: it fails for a command without a leaf and for a leaf
    // whose code is not in the command table.
    EXPECT_EQ(QSet<QString>(admin.keyBegin(), admin.keyEnd()), codes);
    EXPECT_EQ(admin.size(), 274);
    for (const QString& r : admin)
        EXPECT_EQ(r, Full);
    // Leaves() merges equal codes, so the rows are counted as well. A command placed on two
    // leaves, or a view that doubles its rows, would pass the checks above and fail here.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT COUNT(*) FROM VWCFMENUFOGLIE WHERE IDRUTENTE = 1")).toInt(), 274);

    // Captions are unique within each node (the window goes from a list item back to its leaf by them).
    EXPECT_FALSE(sql->exists(QStringLiteral("SELECT IDMENUPADRE, CAPTION FROM CFMENUFOGLIE GROUP BY IDMENUPADRE, CAPTION HAVING COUNT(*) > 1")));

    // Another group reads and prints, and does not see the administration node or its commands.
    const auto plain = Nodes(2);
    EXPECT_FALSE(plain.contains(AdministrationNode));
    // Exactly one node fewer than the administrator: no other folder is refused to this group.
    EXPECT_EQ(plain.size(), Nodes(1).size() - 1);
    const auto plainLeaves = Leaves(2);
    EXPECT_FALSE(plainLeaves.contains(QStringLiteral("UTENTI")));
    EXPECT_TRUE(plainLeaves.contains(QStringLiteral("IMPEGNI")));
    EXPECT_EQ(plainLeaves.value(QStringLiteral("IMPEGNI")), ReadPrintMenuRights);
    // The users of no group see nothing.
    EXPECT_TRUE(Nodes(3).isEmpty());
}

TEST_F(MenuViews, MenuModelReadsTheViewsOfOneUser)
{
    Group(1, QStringLiteral("ADMINISTRATOR"));
    Group(5, QStringLiteral("UFFICIO"));
    User(1, 1, QStringLiteral("ADMIN"), QStringLiteral("A"));
    User(2, 5, QStringLiteral("UTENTE"), QStringLiteral("U"));
    Node(10, 0, QStringLiteral("Spesa"), QStringLiteral("Ausgaben"));
    Node(20, 0, QStringLiteral("Entrata"), QStringLiteral("Einnahmen"));
    Node(21, 20, QStringLiteral("Stampe"), QStringLiteral("Drucke"));
    Leaf(1, 10, QStringLiteral("IMPEGNI"));
    Leaf(2, 10, QStringLiteral("MANDATI"));
    Leaf(3, 21, QStringLiteral("ELACC"));
    for (qint64 n : {10, 20, 21})
        GroupNode(5, n, ReadOnly);
    // The user's own refusal goes before the group's grant on node 20. Node 21 keeps its grant
    // from the group and has to disappear with its parent.
    UserNode(2, 20, QString(20, QLatin1Char('0')));
    for (qint64 l : {1, 2, 3})
        GroupLeaf(5, l, ReadOnly);

    TCVOraSession session;
    // The session takes the connection of the test database by its name, so it reads the rows
    // inserted above.
    session.setConnectionName(db->connection().connectionName());
    session.setConnected(true);
    TCVOraQuery nodes(&session, QStringLiteral("SELECT * FROM VWCFMENUNODI WHERE IDRUTENTE = :IDRUTENTE ORDER BY IDMENU"));
    nodes.setMultiLanguageFields({QStringLiteral("DESMENU")});
    nodes.paramByName(QStringLiteral("IDRUTENTE")).setAsInteger(2);
    TDataSource nodeSource(&nodes);
    TCVOraQuery leaves(&session, QStringLiteral("SELECT * FROM VWCFMENUFOGLIE WHERE IDMENUPADRE = :IDMENU AND IDRUTENTE = :IDRUTENTE"
                                                " ORDER BY IDMENUFOGLIA"));
    leaves.setMultiLanguageFields({QStringLiteral("CAPTION"), QStringLiteral("DESMENUFOGLIA")});
    // IDMENU and IDRUTENTE are not set by hand on this query: they come from the fields of the
    // same name in the current node row, and the leaves change as the nodes scroll.
    leaves.setMasterSource(&nodeSource);
    // The nodes are opened first, so that there is a current row to give the leaves their
    // parameters.
    nodes.open();
    leaves.open();

    TDBMenu menu;
    menu.LoadFromQueries(nodes, leaves);
    ASSERT_EQ(menu.Count(), 1); // the refused node takes its sub-node with it
    EXPECT_EQ(menu.Items(0)->Id, 10);
    EXPECT_EQ(menu.Items(0)->Text, QStringLiteral("Spesa"));
    ASSERT_EQ(menu.Items(0)->LeafCount(), 2);
    EXPECT_EQ(menu.Items(0)->Leaf(1)->CommandCode, QStringLiteral("MANDATI"));
    EXPECT_EQ(menu.Items(0)->Leaf(1)->Caption, QStringLiteral("mandati"));
    // The rights reach the model as the view worked them out, here from the group's profile.
    EXPECT_EQ(menu.GetPermessiByCode(QStringLiteral("IMPEGNI")), ReadOnly);
    // The group is granted ELACC, but its node 21 is not shown to this user, so the leaf is never
    // loaded and the code gives an empty string.
    EXPECT_EQ(menu.GetPermessiByCode(QStringLiteral("ELACC")), QString());

    // A body with two languages: the texts follow the session's current language.
    leaves.close();
    nodes.close();
    // The two values used in this test differ in the last character alone: with 0 the texts are
    // read in Italian, with 1 in German.
    session.setMultiLangOrd(QStringLiteral("0S1-----0"));
    nodes.open();
    leaves.open();
    TDBMenu bilingual;
    bilingual.LoadFromQueries(nodes, leaves);
    ASSERT_EQ(bilingual.Count(), 1);
    EXPECT_EQ(bilingual.Items(0)->Text, QStringLiteral("Spesa"));
    // The language changes while both queries are open, and the model is refreshed instead of
    // being loaded again, as happens when a user switches language during a session.
    session.setMultiLangOrd(QStringLiteral("0S1-----1"));
    bilingual.RefreshTexts(nodes, leaves);
    EXPECT_EQ(bilingual.Items(0)->Text, QStringLiteral("Ausgaben"));
    EXPECT_EQ(bilingual.Items(0)->Leaf(0)->Caption, QStringLiteral("impegni")); // not translated: the same in German
    EXPECT_EQ(bilingual.Items(0)->Leaf(0)->CommandCode, QStringLiteral("IMPEGNI"));
}

TEST_F(MenuViews, DemoBodyAdministratorSeesTheWholeMenu)
{
    DemoOptions options;
    options.adminPassword = QStringLiteral("prova-demo");
    LoadDemoRows(db->connection(), SchemaKind::Body, options);
    // This test inserts no users of its own: they come with the demo rows, so the administrator's
    // id is looked up by name and not assumed.
    const qint64 admin = sql->scalar(QStringLiteral("SELECT IDRUTENTE FROM CFUTENTI WHERE DESUTENTE = ?"), {QStringLiteral("ADMIN")}).toLongLong();
    EXPECT_EQ(Leaves(admin).size(), 274);
    // Comparing with the table itself, and not with a fixed number, lets the demo menu gain
    // folders without a change here.
    EXPECT_EQ(Nodes(admin).size(), sql->scalar(QStringLiteral("SELECT COUNT(*) FROM CFMENUNODI")).toInt());
    // Italian and German node texts, joined.
    EXPECT_EQ(sql->scalar(QStringLiteral("SELECT DESMENU FROM VWCFMENUNODI WHERE IDRUTENTE = ? AND IDMENU = ?"), {admin, AdministrationNode})
                  .toString(),
              QStringLiteral("Amministrazione") + Sep + QStringLiteral("Verwaltung") + Sep + Sep);
}

// A German session of the demo body reads every folder and every command in German, an Italian one in
// Italian; the window finds a list item's leaf by its caption, so captions stay unique within a
// folder in either language.
TEST_F(MenuViews, DemoMenuSpeaksBothLanguagesOfTheBody)
{
    DemoOptions options;
    options.adminPassword = QStringLiteral("prova-demo");
    LoadDemoRows(db->connection(), SchemaKind::Body, options);
    const qint64 admin = sql->scalar(QStringLiteral("SELECT IDRUTENTE FROM CFUTENTI WHERE DESUTENTE = ?"), {QStringLiteral("ADMIN")}).toLongLong();

    TCVOraSession session;
    session.setConnectionName(db->connection().connectionName());
    session.setConnected(true);
    TCVOraQuery nodes(&session, QStringLiteral("SELECT * FROM VWCFMENUNODI WHERE IDRUTENTE = :IDRUTENTE ORDER BY IDMENU"));
    nodes.setMultiLanguageFields({QStringLiteral("DESMENU")});
    nodes.paramByName(QStringLiteral("IDRUTENTE")).setAsInteger(admin);
    TDataSource nodeSource(&nodes);
    TCVOraQuery leaves(&session, QStringLiteral("SELECT * FROM VWCFMENUFOGLIE WHERE IDMENUPADRE = :IDMENU AND IDRUTENTE = :IDRUTENTE"
                                                " ORDER BY IDMENUFOGLIA"));
    leaves.setMultiLanguageFields({QStringLiteral("CAPTION"), QStringLiteral("DESMENUFOGLIA")});
    leaves.setMasterSource(&nodeSource);
    // Both queries are closed before the language changes and opened again after it, the nodes
    // first because the leaves take their parameters from them. The two models share this one pair
    // of queries.
    const auto load = [&](TDBMenu& menu, const QString& order) {
        leaves.close();
        nodes.close();
        session.setMultiLangOrd(order);
        nodes.open();
        leaves.open();
        menu.LoadFromQueries(nodes, leaves);
    };
    // The Italian model must hold its own copies of the texts, since the second load reopens the
    // same queries in German before the two are compared.
    TDBMenu italian, german;
    load(italian, QStringLiteral("0S1-----0"));
    load(german, QStringLiteral("0S1-----1"));

    // An assertion and not an expectation, because the loop below uses the Italian count to index
    // the German model.
    ASSERT_EQ(german.Count(), italian.Count());
    int shown = 0;
    for (int n = 0; n < italian.Count(); ++n) {
        const TItemMenu* it = italian.Items(n);
        const TItemMenu* de = german.Items(n);
        EXPECT_EQ(it->Text.toStdString(), sql->scalar(QStringLiteral("SELECT DESMENU FROM CFMENUNODI WHERE IDMENU = ?"), {it->Id}).toString().toStdString());
        EXPECT_FALSE(de->Text.isEmpty());
        // A missing translation falls back to the Italian text and would pass the check for an
        // empty one, so the two versions have to differ.
        EXPECT_NE(de->Text.toStdString(), it->Text.toStdString());
        ASSERT_EQ(de->LeafCount(), it->LeafCount());
        // A new set for each folder: the same caption may appear in two folders, but not twice in
        // one.
        QSet<QString> germanCaptions;
        for (int l = 0; l < it->LeafCount(); ++l, ++shown) {
            const TItemLeaf* li = it->Leaf(l);
            const TItemLeaf* ld = de->Leaf(l);
            // The leaves are paired by position, so their ids must agree before any text is
            // compared.
            ASSERT_EQ(ld->Id, li->Id);
            QSqlQuery q = sql->query(QStringLiteral("SELECT CAPTION, DESMENUFOGLIA, DESMENUFOGLIA__1 FROM CFMENUFOGLIE WHERE IDMENUFOGLIA = ?"),
                                     {li->Id});
            ASSERT_TRUE(q.next());
            // The code is added to the messages below, since the same checks run for each leaf and
            // the line alone would not name the one that failed.
            const std::string code = li->CommandCode.toStdString();
            EXPECT_EQ(li->Caption.toStdString(), q.value(0).toString().toStdString()) << code;
            EXPECT_EQ(li->Description.toStdString(), q.value(1).toString().toStdString()) << code;
            EXPECT_FALSE(ld->Caption.isEmpty()) << code;
            EXPECT_NE(ld->Caption.toStdString(), li->Caption.toStdString()) << code;
            EXPECT_FALSE(ld->Description.isEmpty()) << code;
            EXPECT_NE(ld->Description.toStdString(), li->Description.toStdString()) << code;
            // the menu keeps only so much of a description: no version is cut
            EXPECT_EQ(ld->Description.toStdString(), q.value(2).toString().toStdString()) << code;
            EXPECT_FALSE(germanCaptions.contains(ld->Caption)) << "twice in one folder: " << ld->Caption.toStdString();
            germanCaptions.insert(ld->Caption);
            // The pointers are compared, not the texts: the lookup returns the first leaf with the
            // caption, so a repeated one would give back another leaf.
            EXPECT_EQ(de->FindLeafByCaption(ld->Caption), ld) << code;
        }
    }
    // The count proves that the loops really ran: with an empty menu the checks inside them would
    // never be reached and the test would pass.
    EXPECT_EQ(shown, 274);
}
