/*
 * Tests data sets through typed fields, parameters, moves, search, filters, edits, calculated
 * fields, master and detail, refresh and reading in blocks, and the functions that parse and
 * change SQL text. DataSetTest starts from four rows whose ID equals their record number, so an
 * expected record can be named by one figure; BigTableTest fills 100,000 rows to show when blocks
 * are read. Column types and parameters are set before open, and a held field pointer then reads
 * whichever record is current. Edits stay in the data set, so tests that need other rows in the
 * database write them with exec.
 */
#include "DataFixture.h"

#include "core/data/SqlText.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace corvan;

namespace {

class DataSetTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        // Amounts are stored as whole cents and dates as ISO texts. The engine reports them as
        // plain numbers and texts, and only the types declared in sogg() make them Amount, Date
        // and Flag fields.
        exec(QStringLiteral("CREATE TABLE SOGG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50), IMPORTO BIGINT, "
                            "DTA VARCHAR(10), FLAG VARCHAR(1), RATE NUMERIC(9,4))"));
        // Each row brings its own edge: a plain record, a quote in the name with an amount between
        // -1 and 0, nulls beside a zero amount, and a null amount with an empty date. Many
        // expected values below are read off these rows, so a change here reaches most of the
        // tests.
        const QVariantList rows[] = {
            {1, QStringLiteral("Rossi"), 123456, QStringLiteral("2024-12-31"), QStringLiteral("S"), 22.5},
            {2, QStringLiteral("O'Brien"), -50, QStringLiteral("2024-01-05"), QStringLiteral("N"), 0.0},
            {3, QStringLiteral("rossini"), 0, QVariant(), QVariant(), QVariant()},
            {4, QStringLiteral("Bianchi"), QVariant(), QStringLiteral(""), QStringLiteral("S"), 10.0},
        };
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO SOGG (ID, NAME, IMPORTO, DTA, FLAG, RATE) VALUES (?, ?, ?, ?, ?, ?)"), r);
    }

    // The condition goes in as text between FROM and ORDER BY, with its parameters still to be set
    // by the caller. The order by ID fixes the record numbers.
    std::unique_ptr<TCVOraQuery> sogg(const QString& where = {})
    {
        auto q = query(QStringLiteral("SELECT ID, NAME, IMPORTO, DTA, FLAG, RATE FROM SOGG %1 ORDER BY ID").arg(where), QStringLiteral("QSogg"));
        q->setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
        q->setColumnType(QStringLiteral("DTA"), FieldType::Date);
        q->setColumnType(QStringLiteral("FLAG"), FieldType::Flag);
        return q;
    }
};

TEST_F(DataSetTest, FieldsAreTypedFromDeclarationsAndResult)
{
    auto q = sogg();
    q->open();
    ASSERT_EQ(q->fieldCount(), 6);
    // Fields are found without regard to case. ID, NAME and RATE have no declared type and take
    // theirs from the result.
    EXPECT_EQ(q->fieldByName("id")->dataType(), FieldType::Integer);
    EXPECT_EQ(q->fieldByName("NAME")->dataType(), FieldType::Text);
    EXPECT_EQ(q->fieldByName("IMPORTO")->dataType(), FieldType::Amount);
    EXPECT_EQ(q->fieldByName("DTA")->dataType(), FieldType::Date);
    EXPECT_EQ(q->fieldByName("FLAG")->dataType(), FieldType::Flag);
    EXPECT_EQ(q->fieldByName("RATE")->dataType(), FieldType::Number);
    // result names come upper-case from both engines
    EXPECT_EQ(q->fieldAt(1)->fieldName(), "NAME");
    EXPECT_THROW(q->fieldByName("NOPE"), EDatabaseError);

    TField* imp = q->fieldByName("IMPORTO");
    TField* dta = q->fieldByName("DTA");
    EXPECT_EQ(imp->asAmount(), Amount::fromCents(123456));
    // asString leaves out the thousands separator that displayText adds: 123456 cents give 1234,56
    // and 1.234,56.
    EXPECT_EQ(imp->asString(), "1234,56");
    EXPECT_EQ(imp->displayText(), "1.234,56");
    EXPECT_EQ(dta->asDate(), QDate(2024, 12, 31));
    EXPECT_EQ(dta->asString(), "31/12/2024");
    EXPECT_EQ(dta->asIsoDate(), "2024-12-31");
    EXPECT_TRUE(q->fieldByName("FLAG")->asBoolean());
    EXPECT_DOUBLE_EQ(q->fieldByName("RATE")->asFloat(), 22.5);
    EXPECT_EQ(q->fieldByName("RATE")->displayText(), "22,5");

    q->next();
    // The sign must survive although the whole part is zero: -50 cents are -0,50.
    EXPECT_EQ(imp->displayText(), "-0,50");
    EXPECT_FALSE(q->fieldByName("FLAG")->asBoolean());
    q->next(); // row 3: nulls everywhere but name and a zero amount
    // Zero and null are different values: row 3 holds a real 0, row 4 holds no amount and shows an
    // empty text.
    EXPECT_FALSE(imp->isNull());
    EXPECT_TRUE(imp->asAmount().isZero());
    EXPECT_TRUE(dta->isNull());
    EXPECT_FALSE(dta->asDate().isValid());
    EXPECT_EQ(dta->displayText(), "");
    q->next(); // row 4: a null amount and an empty date text read as null
    EXPECT_TRUE(imp->isNull());
    EXPECT_EQ(imp->displayText(), "");
    EXPECT_TRUE(dta->isNull());
}

TEST_F(DataSetTest, DeclaredFieldsMustBeInTheResult)
{
    auto q = query(QStringLiteral("SELECT ID, NAME FROM SOGG ORDER BY ID"));
    q->addField(QStringLiteral("NAME"), FieldType::Text, 50, true);
    // A declared field that the result lacks makes open throw, and the data set stays closed
    // rather than half open.
    q->addField(QStringLiteral("MISSING"), FieldType::Integer);
    EXPECT_THROW(q->open(), EDatabaseError);
    EXPECT_FALSE(q->active());
}

TEST_F(DataSetTest, ParametersAreBoundNotPasted)
{
    // NAME stands twice in the text but is one parameter, listed once in the order of first use
    // and set once for both places. With ID = -1 the second half matches nothing, so the single
    // record found comes from the first.
    auto q = sogg(QStringLiteral("WHERE NAME = :NAME OR (ID = :ID AND NAME <> :NAME)"));
    EXPECT_EQ(q->paramNames(), QStringList({"NAME", "ID"}));
    q->paramByName(QStringLiteral("name")).setAsString(QStringLiteral("O'Brien"));
    q->paramByName(QStringLiteral("ID")).setAsInteger(-1);
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("NAME")->asString(), "O'Brien");
    EXPECT_THROW(q->paramByName(QStringLiteral("UNKNOWN")), EDatabaseError);

    // the value survives a change of the text when the parameter is still there
    q->setSql(QStringLiteral("SELECT * FROM SOGG WHERE NAME = :NAME"));
    // NAME is not set again after the new text, so finding record 2 proves that its value was
    // kept.
    q->open();
    EXPECT_EQ(q->fieldByName("ID")->asInteger(), 2);
}

TEST(SqlText, FindsParametersOutsideQuotesAndComments)
{
    struct Case {
        const char* sql;
        QStringList names;
        const char* text;
    };
    // Colons inside quotes and comments are text. A doubled quote stays within its literal, :: is
    // a cast and not a parameter, and a line comment ends at the line break, so the :A after it
    // counts again.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", {"A", "b"}, "SELECT * FROM T WHERE A = ? AND B = ?"},
        {"SELECT 'x:y', \":Q\" FROM T WHERE A = :A -- :C\n AND B = :A", {"A"}, "SELECT 'x:y', \":Q\" FROM T WHERE A = ? -- :C\n AND B = ?"},
        {"SELECT A::text FROM T /* :X */ WHERE D = :D", {"D"}, "SELECT A::text FROM T /* :X */ WHERE D = ?"},
        {"SELECT 'it''s :no' FROM T", {}, "SELECT 'it''s :no' FROM T"},
    };
    for (const auto& c : cases) {
        const SqlParams p = ParseSqlParams(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.names, c.names) << c.sql;
        EXPECT_EQ(p.text, QString::fromUtf8(c.text)) << c.sql;
    }
    // order has one entry per placeholder, the index of its name: A, B, a give 0, 1, 0, because
    // names match without regard to case. Binding by position depends on it.
    EXPECT_EQ(ParseSqlParams(QStringLiteral("X = :A OR Y = :B OR Z = :a")).order, (std::vector<int>{0, 1, 0}));
}

TEST(SqlText, AddsConditionsAndReplacesOrder)
{
    struct Case {
        const char* sql;
        const char* cond;
        const char* expect;
    };
    // Only the outermost statement is changed. An existing condition is put in parentheses, or its
    // OR would let rows past the new one; a clause inside a subquery is left alone; a UNION is
    // wrapped whole, so that the condition reaches both halves. Quoted words and names such as
    // ORDER_NO do not count as keywords, and a closing semicolon is dropped.
    const Case where[] = {
        {"SELECT * FROM T", "A = 1", "SELECT * FROM T WHERE A = 1"},
        {"SELECT * FROM T ORDER BY X", "A = 1", "SELECT * FROM T WHERE A = 1 ORDER BY X"},
        {"SELECT * FROM T WHERE B = 2 OR C = 3 ORDER BY X;", "A = 1", "SELECT * FROM T WHERE (B = 2 OR C = 3) AND (A = 1) ORDER BY X"},
        {"SELECT * FROM (SELECT * FROM U WHERE Z = 1 ORDER BY Q) s GROUP BY K", "A = 1",
         "SELECT * FROM (SELECT * FROM U WHERE Z = 1 ORDER BY Q) s WHERE A = 1 GROUP BY K"},
        {"SELECT A FROM T UNION SELECT A FROM U ORDER BY A", "A > 0", "SELECT * FROM ( SELECT A FROM T UNION SELECT A FROM U ) cv_u WHERE A > 0 ORDER BY A"},
        {"SELECT 'where' AS W, ORDER_NO FROM T", "A = 1", "SELECT 'where' AS W, ORDER_NO FROM T WHERE A = 1"},
    };
    for (const auto& c : where)
        EXPECT_EQ(AddWhereCondition(QString::fromUtf8(c.sql), QString::fromUtf8(c.cond)), QString::fromUtf8(c.expect)) << c.sql;

    EXPECT_EQ(SqlOrderBy(QStringLiteral("SELECT * FROM T ORDER BY  A, B DESC LIMIT 5")), "A, B DESC");
    // The order inside a subquery is not the statement's own, so the answer is empty.
    EXPECT_EQ(SqlOrderBy(QStringLiteral("SELECT * FROM (SELECT * FROM T ORDER BY A) x")), "");
    EXPECT_EQ(ReplaceOrderBy(QStringLiteral("SELECT * FROM T ORDER BY A"), QStringLiteral("B")), "SELECT * FROM T ORDER BY B");
    // A new order goes in before LIMIT, where SQL requires it; an empty one, as in the next case,
    // removes the clause.
    EXPECT_EQ(ReplaceOrderBy(QStringLiteral("SELECT * FROM T LIMIT 3"), QStringLiteral("B")), "SELECT * FROM T ORDER BY B LIMIT 3");
    EXPECT_EQ(ReplaceOrderBy(QStringLiteral("SELECT * FROM T ORDER BY A"), QString()), "SELECT * FROM T");
}

TEST_F(DataSetTest, NavigationKeepsBofAndEof)
{
    auto q = sogg();
    q->open();
    EXPECT_TRUE(q->bof());
    EXPECT_FALSE(q->eof());
    EXPECT_EQ(q->recNo(), 1);
    int seen = 0;
    for (q->first(); !q->eof(); q->next())
        ++seen;
    EXPECT_EQ(seen, 4);
    // Running past the end sets eof but leaves the cursor on the last record, so the prior that
    // follows lands on 3 and not on 4.
    EXPECT_EQ(q->recNo(), 4);
    q->prior();
    EXPECT_EQ(q->recNo(), 3);
    // moveBy returns how many records it really moved: from record 3 of 4 only one step is
    // possible, and the attempt to go further sets eof.
    EXPECT_EQ(q->moveBy(10), 1);
    EXPECT_TRUE(q->eof());
    q->first();
    // Reaching the first record is not what this checks: prior from there has nowhere to go, keeps
    // the record and reports bof.
    q->prior();
    EXPECT_TRUE(q->bof());
    q->setRecNo(3);
    EXPECT_EQ(q->fieldByName("ID")->asInteger(), 3);

    // An empty result is at both ends at once with record number 0, and its fields read as null
    // instead of throwing.
    auto empty = sogg(QStringLiteral("WHERE ID < 0"));
    empty->open();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recNo(), 0);
    EXPECT_TRUE(empty->fieldByName("NAME")->isNull());
}

// A text repeating the row above's is kept once for both: each row still reads its own, and an edit of
// one leaves the others as they were.
TEST_F(DataSetTest, RepeatedTextsStayTheirRowsOwn)
{
    // Near copies stand beside the repeated text: another last letter, another case, a trailing
    // space, a null. Each must stay distinct, so sharing has to rest on exact equality.
    const QVariant names[] = {QStringLiteral("Rossi"), QStringLiteral("Rossi"), QStringLiteral("Rossa"), QStringLiteral("rossi"),
                              QStringLiteral("Rossi "), QVariant(), QStringLiteral("Rossi"), QStringLiteral("Rossi")};
    exec(QStringLiteral("CREATE TABLE RIPETE (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(50))"));
    for (int i = 0; i < int(std::size(names)); ++i)
        exec(QStringLiteral("INSERT INTO RIPETE (ID, NAME) VALUES (?, ?)"), {i + 1, names[i]});
    auto q = query(QStringLiteral("SELECT ID, NAME FROM RIPETE ORDER BY ID"));
    q->open();
    TField* name = q->fieldByName("NAME");
    // Compares all rows by two routes, the field on the current record and valueAt by index, which
    // must agree. edited counts from 0 while record numbers count from 1, and -1 means that no row
    // was edited. A null name is expected as an empty text.
    auto readsBack = [&](int edited, const QString& edit) {
        for (int i = 0; i < int(std::size(names)); ++i) {
            q->setRecNo(i + 1);
            const QString expected = i == edited ? edit : names[i].toString();
            EXPECT_EQ(name->asString(), expected) << "row " << i + 1;
            EXPECT_EQ(q->valueAt(i, name->index()).toString(), expected) << "row " << i + 1;
            EXPECT_EQ(name->isNull(), expected.isEmpty()) << "row " << i + 1;
        }
    };
    readsBack(-1, {});
    for (const int row : {1, 6}) { // the second of a pair; the first of a pair after a null
        q->setRecNo(row + 1);
        q->edit();
        name->setAsString(QStringLiteral("Verdi"));
        q->post();
        readsBack(row, QStringLiteral("Verdi"));
        q->setRecNo(row + 1);
        q->edit();
        // Puts the row's first value back through another edit, so the next round and the last
        // check again expect the original list.
        name->setValue(names[row]);
        q->post();
    }
    readsBack(-1, {});
}

TEST_F(DataSetTest, LocateVariants)
{
    auto q = sogg();
    q->open();
    struct Case {
        const char* fields;
        QVariantList values;
        LocateOptions options;
        int id; // 0: not found, the record stays where it was
    };
    // The search runs from the first record, not from the current one: partial ROSS without case
    // finds record 1 although the cursor stands on 2, while ross with case finds rossini, record
    // 3. Values are converted to the field's type, so -0,50 matches -50 cents and 31/12/2024
    // matches the ISO text. A null value finds the first null.
    const Case cases[] = {
        {"NAME", {QStringLiteral("Bianchi")}, LocateNoOptions, 4},
        {"NAME", {QStringLiteral("bianchi")}, LocateNoOptions, 0},
        {"NAME", {QStringLiteral("bianchi")}, LocateCaseInsensitive, 4},
        {"NAME", {QStringLiteral("ross")}, LocatePartialKey, 3},
        {"NAME", {QStringLiteral("ROSS")}, LocatePartialKey | LocateCaseInsensitive, 1},
        {"NAME", {QStringLiteral("Ross")}, LocateNoOptions, 0},
        {"ID;FLAG", {4, QStringLiteral("S")}, LocateNoOptions, 4},
        {"ID;FLAG", {4, QStringLiteral("N")}, LocateNoOptions, 0},
        {"IMPORTO", {QStringLiteral("-0,50")}, LocateNoOptions, 2},
        {"IMPORTO", {QVariant::fromValue(Amount::fromCents(123456))}, LocateNoOptions, 1},
        {"DTA", {QDate(2024, 1, 5)}, LocateNoOptions, 2},
        {"DTA", {QStringLiteral("31/12/2024")}, LocateNoOptions, 1},
        {"DTA", {QVariant()}, LocateNoOptions, 3},
        {"ID", {QStringLiteral("3")}, LocateNoOptions, 3},
    };
    for (const auto& c : cases) {
        // Each case starts on record 2, so a failed search can be seen to leave the cursor there.
        q->setRecNo(2);
        const bool found = q->locate(QString::fromLatin1(c.fields), c.values, c.options);
        EXPECT_EQ(found, c.id != 0) << c.fields << " " << qPrintable(c.values.first().toString());
        EXPECT_EQ(q->fieldByName("ID")->asInteger(), c.id ? c.id : 2) << c.fields;
    }
    // Two fields need two values; a list of another length throws instead of comparing only a
    // part.
    EXPECT_THROW(q->locate(QStringLiteral("ID;NAME"), QVariantList{1}), EDatabaseError);
}

TEST_F(DataSetTest, ClientFilters)
{
    auto q = sogg();
    q->open();
    // A predicate alone does nothing until setFiltered turns filtering on. It then leaves records
    // 1 and 4, the two with FLAG S, and moving skips the others.
    q->setFilterPredicate([](const TDataSet& ds) { return ds.fieldByName("FLAG")->asBoolean(); });
    EXPECT_EQ(q->recordCount(), 4) << "not filtered yet";
    q->setFiltered(true);
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->fieldByName("ID")->asInteger(), 1);
    q->next();
    EXPECT_EQ(q->fieldByName("ID")->asInteger(), 4);
    q->setFilterPredicate({});

    struct Case {
        const char* filter;
        QList<int> ids;
    };
    // With = the comparison keeps case and a trailing star matches a beginning, so ross* finds
    // only rossini; LIKE ignores case and finds both. Numbers take a decimal comma and dates are
    // day first. A null satisfies no comparison: record 4 is missing from IMPORTO >= -0,5, while
    // record 2 with exactly -50 cents is in.
    const Case cases[] = {
        {"NAME = 'Rossi'", {1}},
        {"NAME = 'ross*'", {3}},
        {"NAME LIKE 'ROSS%'", {1, 3}},
        {"IMPORTO > 0", {1}},
        {"IMPORTO >= -0,5 AND NOT ID = 1", {2, 3}},
        {"DTA < '01/06/2024' OR DTA IS NULL", {2, 3, 4}},
        {"(FLAG = 'S' OR FLAG = 'N') AND RATE <> 0", {1, 4}},
        {"NAME = 'O''Brien'", {2}},
        {"IMPORTO IS NULL", {4}},
    };
    for (const auto& c : cases) {
        // Filtering is still on from above, so each new text takes effect at once without another
        // setFiltered.
        q->setFilter(QString::fromUtf8(c.filter));
        QList<int> ids;
        for (q->first(); !q->eof(); q->next())
            ids.append(int(q->fieldByName("ID")->asInteger()));
        EXPECT_EQ(ids, c.ids) << c.filter;
    }
    // A text that cannot be parsed is refused when it is set, not later while moving through the
    // records.
    EXPECT_THROW(q->setFilter(QStringLiteral("NAME = ")), EDatabaseError);
    q->setFiltered(false);
    EXPECT_EQ(q->recordCount(), 4);
}

TEST_F(DataSetTest, EditBufferWritesNothingToTheDatabase)
{
    auto q = sogg();
    q->open();
    TDataSource src(q.get());
    QSignalSpy state(&src, &TDataSource::stateChanged);
    QSignalSpy changed(&src, &TDataSource::recordChanged);

    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Edit);
    q->fieldByName("NAME")->setAsString(QStringLiteral("Verdi"));
    q->fieldByName("IMPORTO")->setAsString(QStringLiteral("1.000,25"));
    q->fieldByName("DTA")->setAsString(QStringLiteral("01/02/2025"));
    EXPECT_EQ(q->fieldByName("IMPORTO")->asAmount(), Amount::fromCents(100025));
    EXPECT_THROW(q->fieldByName("DTA")->setAsString(QStringLiteral("32/13/2025")), EDatabaseError);
    EXPECT_THROW(q->fieldByName("IMPORTO")->setAsString(QStringLiteral("abc")), EDatabaseError);
    // Three accepted values, three signals: the two refused texts threw without changing the
    // record or announcing a change.
    EXPECT_EQ(changed.count(), 3);
    q->post();
    EXPECT_EQ(q->state(), DataSetState::Browse);
    EXPECT_EQ(q->fieldByName("NAME")->asString(), "Verdi");
    EXPECT_EQ(q->fieldByName("DTA")->asIsoDate(), "2025-02-01");
    // post ends the edit in the data set alone; a form saves through its own stored call, so the
    // table still has the old name and amount.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM SOGG WHERE ID = 1")).toString(), "Rossi");
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMPORTO FROM SOGG WHERE ID = 1")).toLongLong(), 123456);

    q->edit();
    q->fieldByName("NAME")->setAsString(QStringLiteral("Neri"));
    q->cancel();
    // cancel returns to the last posted value, Verdi, and not to the one read from the server.
    EXPECT_EQ(q->fieldByName("NAME")->asString(), "Verdi");

    q->insert();
    EXPECT_EQ(q->state(), DataSetState::Insert);
    // The new record counts while it is being typed. cancel takes it out again and goes back to
    // the record that was current before.
    EXPECT_EQ(q->recordCount(), 5);
    q->fieldByName("ID")->setAsInteger(9);
    q->cancel();
    EXPECT_EQ(q->recordCount(), 4);
    EXPECT_EQ(q->fieldByName("ID")->asInteger(), 1);

    q->fieldByName("NAME")->setRequired(true);
    q->insertAtEnd();
    q->fieldByName("ID")->setAsInteger(9);
    // ID is filled but the required NAME is not, so post throws. Once NAME is given, the same
    // buffer posts without typing ID again.
    EXPECT_THROW(q->post(), EDatabaseError);
    EXPECT_EQ(q->state(), DataSetState::Insert) << "a refused post keeps what was typed";
    q->fieldByName("NAME")->setAsString(QStringLiteral("Nuovo"));
    q->post();
    EXPECT_EQ(q->recNo(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SOGG")).toInt(), 4);
    EXPECT_GE(state.count(), 6);

    // writes outside edit mode are refused
    EXPECT_THROW(q->fieldByName("NAME")->setAsString(QStringLiteral("x")), EDatabaseError);
}

TEST_F(DataSetTest, MemoryTableWithCalculatedFields)
{
    // A plain TDataSet has no query behind it: its fields are declared by hand, and open starts
    // with no records.
    TDataSet t;
    t.setObjectName(QStringLiteral("Mem"));
    t.addField(QStringLiteral("CODE"), FieldType::Text, 10, true);
    t.addField(QStringLiteral("QTY"), FieldType::Integer);
    t.addField(QStringLiteral("PRICE"), FieldType::Amount);
    t.addCalcField(QStringLiteral("TOTAL"), FieldType::Amount);
    int calcs = 0;
    // The handler is the one place where TOTAL may be written; the same write from outside throws,
    // as checked below. The counter shows how often the handler runs.
    t.setOnCalcFields([&](TDataSet& ds) {
        ++calcs;
        ds.fieldByName("TOTAL")->setAsAmount(ds.fieldByName("PRICE")->asAmount() * ds.fieldByName("QTY")->asInteger());
    });
    t.open();
    EXPECT_TRUE(t.isEmpty());
    // Values follow the order of the declared fields, the calculated one left out. A text is an
    // amount in units and a whole number is cents: 1,50 * 3 gives 450 cents, and 1000 * 2 gives
    // 20,00.
    t.appendRecord({QStringLiteral("A"), 3, QStringLiteral("1,50")});
    t.appendRecord({QStringLiteral("B"), 2, 1000});
    EXPECT_EQ(t.recordCount(), 2);
    t.first();
    EXPECT_EQ(t.fieldByName("TOTAL")->asAmount(), Amount::fromCents(450));
    t.next();
    EXPECT_EQ(t.fieldByName("TOTAL")->displayText(), "20,00");
    const int before = calcs;
    t.fieldByName("TOTAL")->asAmount();
    EXPECT_EQ(calcs, before) << "calculated once per record until invalidated";
    // calculated fields follow the edit buffer
    t.edit();
    t.fieldByName("QTY")->setAsInteger(5);
    // The total is worked out from the buffer before post: 5 * 1000 cents = 5000.
    EXPECT_EQ(t.fieldByName("TOTAL")->asAmount(), Amount::fromCents(5000));
    t.post();
    EXPECT_EQ(t.fieldByName("TOTAL")->asAmount(), Amount::fromCents(5000));
    EXPECT_THROW(t.fieldByName("TOTAL")->setAsAmount(Amount()), EDatabaseError);
    EXPECT_THROW(t.appendRecord({QVariant(), 1, 1}), EDatabaseError); // CODE is required
    // The refused append leaves no half-filled record behind.
    EXPECT_EQ(t.recordCount(), 2);
}

TEST_F(DataSetTest, MasterDetailFollowsTheMaster)
{
    exec(QStringLiteral("CREATE TABLE RIGHE (IDR INTEGER NOT NULL PRIMARY KEY, ID INTEGER NOT NULL, DES VARCHAR(20))"));
    // Master 1 has two lines, 2 and 4 have one each and 3 has none, so each step of the master
    // gives a different detail.
    const QVariantList rows[] = {{1, 1, QStringLiteral("a")}, {2, 1, QStringLiteral("b")}, {3, 2, QStringLiteral("c")}, {4, 4, QStringLiteral("d")}};
    for (const auto& r : rows)
        exec(QStringLiteral("INSERT INTO RIGHE (IDR, ID, DES) VALUES (?, ?, ?)"), r);

    auto master = sogg();
    TDataSource ms(master.get());
    auto detail = query(QStringLiteral("SELECT * FROM RIGHE WHERE ID = :ID ORDER BY IDR"), QStringLiteral("Detail"));
    // The query takes its :ID from the master's field of the same name. The table has no text of
    // its own, so it needs the master and detail fields named; its descending order tells the two
    // results apart.
    detail->setMasterSource(&ms);
    TCVOraTable table(session.get(), QStringLiteral("RIGHE"));
    table.setObjectName(QStringLiteral("Table"));
    table.setMasterSource(&ms);
    table.setMasterFields(QStringLiteral("ID"));
    table.setDetailFields(QStringLiteral("ID"));
    table.setOrderFields(QStringLiteral("IDR DESC"));
    master->open();
    detail->open();
    table.open();

    auto dess = [](TDataSet& ds) {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next())
            out.append(ds.fieldByName("DES")->asString());
        return out;
    };
    EXPECT_EQ(dess(*detail), QStringList({"a", "b"}));
    EXPECT_EQ(dess(table), QStringList({"b", "a"}));
    master->next();
    EXPECT_EQ(dess(*detail), QStringList({"c"}));
    master->next();
    // Master 3 has no lines: the detail stays open and is empty.
    EXPECT_TRUE(detail->isEmpty());
    master->locate(QStringLiteral("ID"), 4);
    EXPECT_EQ(dess(table), QStringList({"d"}));

    // while the master's controls are off, the detail waits; it follows when they are back on
    master->disableControls();
    // The master is already on record 1 here, yet the detail still shows the line of master 4. Its
    // query runs again at enableControls, so a walk over the master costs no query per record.
    master->first();
    EXPECT_EQ(dess(*detail), QStringList({"d"}));
    master->enableControls();
    EXPECT_EQ(dess(*detail), QStringList({"a", "b"}));

    master->close();
    // Closing the master does not close the detail; with no master record it shows no rows.
    EXPECT_TRUE(detail->active());
    EXPECT_TRUE(detail->isEmpty());
}

// A column typed by its values reads as text while the result is empty (SQLite; PostgreSQL types it
// from the start); once rows come it is a number, and the field keeps what its form set on it.
TEST_F(DataSetTest, AFieldTypedAnewByARefreshKeepsItsTitleAndStaysTheSameField)
{
    exec(QStringLiteral("DELETE FROM SOGG"));
    // ID + 0 is an expression and not a table column, so SQLite reports no declared type for it
    // and only the values can give one.
    auto q = query(QStringLiteral("SELECT ID + 0 AS N, NAME FROM SOGG ORDER BY ID"), QStringLiteral("QTyped"));
    q->open();
    TField* n = q->fieldByName("N");
    if (!corvan::testing::IsPostgresRun())
        ASSERT_EQ(n->dataType(), FieldType::Text);
    n->setDisplayLabel(QStringLiteral("Codice"));
    n->setVisible(false);
    q->fieldByName("NAME")->setDisplayLabel(QStringLiteral("Nome"));

    exec(QStringLiteral("INSERT INTO SOGG (ID, NAME) VALUES (?, ?)"), {7, QStringLiteral("Verdi")});
    q->refresh();
    // Forms hold pointers to fields, so the type must change in place; a new object would leave
    // those pointers dangling and lose the label and visibility set above.
    ASSERT_EQ(q->findField(QStringLiteral("N")), n) << "the same field, not a new one";
    EXPECT_EQ(n->dataType(), FieldType::Integer);
    EXPECT_EQ(n->asInteger(), 7);
    EXPECT_EQ(n->displayLabel(), QStringLiteral("Codice"));
    EXPECT_FALSE(n->visible());
    EXPECT_EQ(q->fieldByName("NAME")->displayLabel(), QStringLiteral("Nome"));
}

TEST_F(DataSetTest, RefreshKeepsThePosition)
{
    auto keyed = sogg();
    // The key is the only difference between the two data sets, so it alone explains where each
    // one stands after the refresh.
    keyed->setKeyFields(QStringLiteral("ID"));
    auto plain = sogg();
    keyed->open();
    plain->open();
    keyed->locate(QStringLiteral("ID"), 3);
    plain->locate(QStringLiteral("ID"), 3);

    // another user adds rows before the current one
    QSqlDatabase other = tdb.connection(QStringLiteral("other"));
    exec(QStringLiteral("INSERT INTO SOGG (ID, NAME) VALUES (?, ?)"), {-1, QStringLiteral("Primo")}, other);
    exec(QStringLiteral("INSERT INTO SOGG (ID, NAME) VALUES (?, ?)"), {0, QStringLiteral("Secondo")}, other);

    TDataSource src(keyed.get());
    QSignalSpy data(&src, &TDataSource::dataChanged);
    keyed->refresh();
    plain->refresh();
    EXPECT_EQ(keyed->fieldByName("ID")->asInteger(), 3);
    // The two new rows sort first, as -1 and 0, so the record with ID 3 moves from place 3 to
    // place 5 and the key finds it there.
    EXPECT_EQ(keyed->recNo(), 5);
    EXPECT_EQ(keyed->recordCount(), 6);
    // The refresh reaches the controls as a single change, not as one for each step of reading and
    // repositioning.
    EXPECT_EQ(data.count(), 1);
    // without keys the record number is kept
    EXPECT_EQ(plain->recNo(), 3);
    // The third of -1, 0, 1, 2, 3, 4 is ID 1: the same place, but another record.
    EXPECT_EQ(plain->fieldByName("ID")->asInteger(), 1);

    // the current row deleted: the record that took its place
    exec(QStringLiteral("DELETE FROM SOGG WHERE ID = 3"), {}, other);
    keyed->refresh();
    // With 3 gone the list is -1, 0, 1, 2, 4. The key is not found, so place 5 is kept and now
    // holds ID 4.
    EXPECT_EQ(keyed->recNo(), 5);
    EXPECT_EQ(keyed->fieldByName("ID")->asInteger(), 4);

    // all rows gone: empty, no repositioning
    exec(QStringLiteral("DELETE FROM SOGG"), {}, other);
    keyed->refresh();
    EXPECT_TRUE(keyed->isEmpty());
    EXPECT_EQ(keyed->recNo(), 0);

    keyed->close();
    // Refreshing a closed data set does nothing; in particular it does not open it.
    keyed->refresh();
    EXPECT_FALSE(keyed->active());
}

TEST_F(DataSetTest, DisableControlsHoldsNotifications)
{
    auto q = sogg();
    q->open();
    TDataSource src(q.get());
    QSignalSpy data(&src, &TDataSource::dataChanged);
    QSignalSpy scrolled(&src, &TDataSource::scrolled);
    q->disableControls();
    // Disabling is counted: after two calls the first enableControls still holds everything back.
    // The second sends one dataChanged and one scrolled for the whole walk.
    q->disableControls();
    for (q->first(); !q->eof(); q->next()) {
    }
    q->enableControls();
    EXPECT_EQ(scrolled.count(), 0);
    EXPECT_EQ(data.count(), 0);
    q->enableControls();
    EXPECT_EQ(data.count(), 1);
    q->first();
    EXPECT_EQ(scrolled.count(), 2); // the end of the disabling, then the move
    // A disabled source stays silent although the data set itself still moves.
    src.setEnabled(false);
    q->next();
    EXPECT_EQ(scrolled.count(), 2);
}

// Enough rows that reading them all differs clearly from reading one block; each value follows
// from its ID, as fillNumbers sets it.
class BigTableTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), IMPORTO BIGINT)"));
        fillNumbers(QStringLiteral("BIG"), 100000);
    }
};

TEST_F(BigTableTest, OpensInBlocksAndCountsOnlyWhenAsked)
{
    auto q = query(QStringLiteral("SELECT * FROM BIG ORDER BY ID"));
    q->setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
    q->setFetchRows(50);
    QElapsedTimer t;
    t.start();
    q->open();
    const qint64 openMs = t.elapsed();
    EXPECT_EQ(q->fetchedRecordCount(), 50);
    EXPECT_FALSE(q->allFetched());
    EXPECT_EQ(q->fieldByName("NAME")->asString(), "Nome 1");
    // a list's navigation knows a record follows without reading the rest of the rows
    q->setRecNo(50);
    // Record 50 is the last of the first block. The answer is yes because the result is not
    // exhausted, and no further block is read to find out.
    EXPECT_TRUE(q->mayHaveNext());
    EXPECT_EQ(q->fetchedRecordCount(), 50);
    q->setRecNo(120);
    // Record 120 needs the third block of 50, so 150 rows are read.
    EXPECT_EQ(q->fetchedRecordCount(), 150);
    EXPECT_EQ(q->fieldByName("IMPORTO")->asAmount(), Amount::fromCents(12000));
    t.restart();
    // With no count asked of the server, the number is known only by reading to the end, so this
    // call fetches all the remaining rows.
    EXPECT_EQ(q->recordCount(), 100000);
    const qint64 countMs = t.elapsed();
    EXPECT_LT(openMs, 1000) << "first rows at once";
    std::printf("open with first rows: %lld ms, count/full fetch: %lld ms\n", openMs, countMs);
    EXPECT_TRUE(q->locate(QStringLiteral("ID"), 99999));
    q->last();
    EXPECT_EQ(q->recNo(), 100000);
    EXPECT_TRUE(q->allFetched());
    EXPECT_EQ(q->fetchedRecordCount(), 100000);
    // Now that everything is read the answer is certain: nothing follows the last record.
    EXPECT_FALSE(q->mayHaveNext());
    q->prior();
    EXPECT_TRUE(q->mayHaveNext());
}

TEST_F(BigTableTest, ServerCountDoesNotReadTheRows)
{
    auto q = query(QStringLiteral("SELECT * FROM BIG WHERE ID > :FROM ORDER BY ID"));
    // The server counts the rows after 99000, which gives 1000, while only the first block of 100
    // has been read.
    q->setQueryRecordCount(true);
    q->paramByName(QStringLiteral("FROM")).setAsInteger(99000);
    q->open();
    EXPECT_EQ(q->recordCount(), 1000);
    EXPECT_FALSE(q->allFetched());
    EXPECT_EQ(q->fetchedRecordCount(), 100);
    // filtered: the count is the client's
    q->setFilter(QStringLiteral("ID <= 99010"));
    q->setFiltered(true);
    // The server's count knows nothing of the client's filter, so the rows must be tested here:
    // 99001 to 99010 pass.
    EXPECT_EQ(q->recordCount(), 10);
}

// Half read: the form's next query on the same connection returns its own rows, writes commit and
// roll back meanwhile, and the list then reads on to its end, every row in order.
TEST_F(BigTableTest, KeepsReadingWhileTheConnectionRunsOtherStatements)
{
    auto q = query(QStringLiteral("SELECT * FROM BIG ORDER BY ID"));
    q->open();
    // Stops in the middle, so that about half of the rows are still unread when the other
    // statements run.
    q->setRecNo(50000);
    ASSERT_EQ(q->fieldByName("ID")->asInteger(), 50000);
    ASSERT_FALSE(q->allFetched());
    auto other = query(QStringLiteral("SELECT ID, NAME FROM BIG WHERE ID <= :LAST ORDER BY ID DESC"), QStringLiteral("QOther"));
    other->paramByName(QStringLiteral("LAST")).setAsInteger(3);
    other->open();
    QStringList names;
    for (; !other->eof(); other->next())
        names << other->fieldByName("NAME")->asString();
    EXPECT_EQ(names, (QStringList { "Nome 3", "Nome 2", "Nome 1" }));
    // a stored call on the same connection, committed and then one rolled back
    ASSERT_TRUE(db.transaction());
    // Both updates touch rows the list has not reached. The final loop compares only ID, so it
    // does not depend on whether the list later shows the old or the new names.
    exec(QStringLiteral("UPDATE BIG SET NAME = 'x' WHERE ID = 99999"));
    ASSERT_TRUE(db.commit());
    ASSERT_TRUE(db.transaction());
    exec(QStringLiteral("UPDATE BIG SET NAME = 'y' WHERE ID = 99998"));
    ASSERT_TRUE(db.rollback());
    auto count = query(QStringLiteral("SELECT COUNT(*) AS N FROM BIG"));
    count->open();
    EXPECT_EQ(count->fieldByName("N")->asInteger(), 100000);
    // The cursor is still on record 50000, so counting starts there. Differences are summed rather
    // than checked row by row; a lost, repeated or misplaced row gives a wrong above 0. After the
    // last match at 100000 the increment leaves 100001, which proves that the loop reached the
    // end.
    qint64 expect = 50000, wrong = 0;
    for (; !q->eof(); q->next())
        wrong += q->fieldByName("ID")->asInteger() != expect++;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(expect, 100001);
    EXPECT_EQ(q->recordCount(), 100000);
}

} // namespace
