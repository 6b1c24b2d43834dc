/*
 * Checks how datasets show a text column whose value joins several language versions with a
 * separator. The fixture fills table LING, a test sets the language order on the fixture's session
 * and opens a query or table, and the assertions read the shown text and the per-language columns
 * DES__0 to DES__3. The order must be set before the opening for those columns to be built; a
 * later change only alters what is shown. Further tests cover the SQL a table builds and what
 * losing the session or disconnecting does to an open dataset.
 */
#include "DataFixture.h"

#include "values/MultiLang.h"
#include "testing/ScriptedResponder.h"

#include <QSignalSpy>

using namespace corvan;

namespace {

// Taken from the shared constant, so the test rows follow the separator if it changes.
const QString Sep(MultiLangSeparator);

QString joined(const QStringList& versions) { return versions.join(Sep); }

class LanguageColumnsTest : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        exec(QStringLiteral("CREATE TABLE LING (ID INTEGER NOT NULL PRIMARY KEY, DES VARCHAR(1023), NOTE VARCHAR(100))"));
        // One row for each shape a value can take: four slots with two empty, plain text without a
        // separator, two versions without the trailing slots, and null.
        const QVariantList rows[] = {
            {1, joined({"Casa", "Haus", "", ""}), QStringLiteral("n1")},
            {2, QStringLiteral("Semplice"), QStringLiteral("n2")},
            {3, joined({"Uno", "Eins"}), QVariant()},
            {4, QVariant(), QVariant()},
        };
        for (const auto& r : rows)
            exec(QStringLiteral("INSERT INTO LING (ID, DES, NOTE) VALUES (?, ?, ?)"), r);
    }

    // Returned closed, so that a test can still set the order or the fields before opening.
    // Ordering by ID makes row 1, a joined value, the current row after an opening.
    std::unique_ptr<TCVOraQuery> ling()
    {
        auto q = query(QStringLiteral("SELECT ID, DES, NOTE FROM LING ORDER BY ID"), QStringLiteral("QLing"));
        q->setColumnType(QStringLiteral("DES"), FieldType::Text, 1023);
        q->setMultiLanguageFields({QStringLiteral("DES")});
        return q;
    }

    // Reads the current row, so the caller positions the dataset first. The list has four entries
    // even where a version is missing, which then reads as empty text.
    QStringList versions(TDataSet& ds)
    {
        QStringList out;
        for (int d = 0; d < 4; ++d)
            out.append(ds.fieldByName(QStringLiteral("DES__%1").arg(d))->asString());
        return out;
    }
};

TEST_F(LanguageColumnsTest, ShowsTheCurrentLanguageAndOffersEachVersion)
{
    session->setMultiLangOrd(QStringLiteral("0S1S----1")); // Italian, German; German current
    auto q = ling();
    q->open();
    // Three selected columns plus one for each of the four language slots.
    ASSERT_EQ(q->fieldCount(), 7);
    TField* des = q->fieldByName("DES");
    for (int d = 0; d < 4; ++d) {
        TField* f = q->fieldByName(QStringLiteral("DES__%1").arg(d));
        EXPECT_TRUE(f->isCalculated());
        EXPECT_FALSE(f->visible());
        // 1023 / 4 is 255.75, which rounds to 256.
        EXPECT_EQ(f->size(), 256) << "a quarter of 1023, halves to even";
    }
    struct Row {
        int id;
        QString shown;
        QStringList versions;
    };
    // Row 2 has no separator, so its text is shown whole in any language and no slot gets a
    // version. Row 3 holds two versions, so slots 2 and 3 read empty.
    const Row rows[] = {
        {1, "Haus", {"Casa", "Haus", "", ""}},
        {2, "Semplice", {"", "", "", ""}},
        {3, "Eins", {"Uno", "Eins", "", ""}},
        {4, "", {"", "", "", ""}},
    };
    for (const auto& r : rows) {
        // The checks below read the current row, so a failed move has to stop the test.
        ASSERT_TRUE(q->locate(QStringLiteral("ID"), r.id));
        EXPECT_EQ(des->displayText(), r.shown) << r.id;
        EXPECT_EQ(versions(*q), r.versions) << r.id;
        // Compares with a direct read of the table: choosing a language changes the displayed
        // text, not the value. The empty branch lets row 4 through, whose DES is null.
        EXPECT_TRUE(des->asString().isEmpty() || des->asString() == scalar(QStringLiteral("SELECT DES FROM LING WHERE ID = %1").arg(r.id)).toString())
            << "the value itself stays whole";
    }
}

TEST_F(LanguageColumnsTest, LanguageChangeRedrawsWithoutReading)
{
    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    auto q = ling();
    q->open();
    TDataSource src(q.get());
    QSignalSpy redraw(&src, &TDataSource::dataChanged);
    QSignalSpy changes(session.get(), &TCVOraSession::onLanguageChange);
    EXPECT_EQ(session->dataSets(), QList<TDataSet*>{q.get()});

    // Changed behind the open query, so a re-read would bring 'cambiato'. The "Casa" expected
    // below shows that the redraw uses the rows already held.
    exec(QStringLiteral("UPDATE LING SET DES = 'cambiato' WHERE ID = 1"));
    session->setMultiLangOrd(QStringLiteral("0S1S----0"));
    session->setMultiLangOrd(QStringLiteral("0S1S----0"));
    EXPECT_EQ(changes.count(), 1) << "the same value twice tells once";
    EXPECT_EQ(redraw.count(), 1);
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Casa");

    // a current digit missing from the order shows the first version, never the joined value
    session->setMultiLangOrd(QStringLiteral("0S1S----3"));
    // The order lists 0 and 1 while the last digit asks for 3, so version 0 is shown.
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Casa");
    EXPECT_EQ(versions(*q), QStringList({"Casa", "Haus", "", ""}));

    // "--------" is one language: the first version, no language columns
    session->setMultiLangOrd(OneLanguageOrder);
    // The one-language order is kept as empty text.
    EXPECT_EQ(session->multiLangOrd(), "");
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Casa");
    // The columns built at the opening can still be read, but give no versions now.
    EXPECT_EQ(versions(*q), QStringList({"", "", "", ""}));
    // The changes to 0, to 3 and to one language; the repeated 0 told nothing.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.last().first().value<TCVOraSession*>(), session.get());
}

TEST_F(LanguageColumnsTest, ColumnsComeOnlyFromAnOpeningWithAnOrder)
{
    auto q = ling();
    q->open(); // one-language session
    EXPECT_EQ(q->fieldCount(), 3);
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Casa") << "one language: the first version, not the joined value";

    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    EXPECT_EQ(q->fieldCount(), 3) << "not until it opens again";
    q->close();
    q->open();
    EXPECT_EQ(q->fieldCount(), 7);
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Haus");
    q->close();
    q->open();
    EXPECT_EQ(q->fieldCount(), 7) << "a second opening adds nothing";
    EXPECT_EQ(q->fieldByName("DES__1")->asString(), "Haus");
}

TEST_F(LanguageColumnsTest, MissingLanguageColumnFailsTheOpening)
{
    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    auto q = ling();
    // NOPE is not among the selected columns, so the opening must throw and leave the query
    // closed.
    q->setMultiLanguageFields({QStringLiteral("DES"), QStringLiteral("NOPE")});
    EXPECT_THROW(q->open(), EDatabaseError);
    EXPECT_FALSE(q->active());
}

TEST_F(LanguageColumnsTest, DataSetThatLostItsSessionSaysSoOnlyForLanguageValues)
{
    corvan::testing::ScriptedResponder boxes;
    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    auto q = ling();
    q->open();
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Haus");
    q->setSession(nullptr);
    EXPECT_TRUE(q->active()) << "its rows stay";
    // Row 2 has no separator, so its text can be shown without asking a session for the language.
    // Going back to row 1 needs the language, and that brings the box.
    ASSERT_TRUE(q->locate(QStringLiteral("ID"), 2));
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "Semplice");
    EXPECT_EQ(boxes.count(), 0);
    q->first();
    EXPECT_EQ(q->fieldByName("DES")->displayText(), "");
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Query : QLing non ha connessione");
    EXPECT_EQ(q->fieldByName("DES__1")->asString(), "") << "no session, no versions";
    q->fieldByName("DES")->displayText();
    EXPECT_EQ(boxes.count(), 1) << "once, not once per cell";
    // Taking the session away also removes the query from that session's list.
    EXPECT_TRUE(session->dataSets().isEmpty());
}

TEST_F(LanguageColumnsTest, SetLanguageFieldsRebuildsTheFields)
{
    session->setMultiLangOrd(QStringLiteral("0S1S----1"));
    auto q = ling();
    // Fields added by hand, so that the count of 0 further down shows they were dropped.
    q->addField(QStringLiteral("ID"), FieldType::Integer);
    q->addField(QStringLiteral("DES"), FieldType::Text, 1023);
    q->addField(QStringLiteral("NOTE"), FieldType::Text, 100);
    q->open();
    // Refused while the query is open, hence the close before the second try.
    EXPECT_THROW(q->setLanguageFields({QStringLiteral("NOTE")}), EDatabaseError);
    q->close();
    q->setColumnType(QStringLiteral("NOTE"), FieldType::Text, 100);
    q->setLanguageFields({QStringLiteral("NOTE")});
    EXPECT_EQ(q->fieldCount(), 0);
    EXPECT_EQ(q->multiLanguageFields(), QStringList{QStringLiteral("NOTE")});
    q->open();
    EXPECT_TRUE(q->findField("NOTE__0"));
    EXPECT_FALSE(q->findField("DES__0"));
    // NOTE is declared with 100 characters, and 100 / 4 = 25.
    EXPECT_EQ(q->fieldByName("NOTE__0")->size(), 25);
    // DES is no longer a language field, so its joined value is shown as stored.
    EXPECT_EQ(q->fieldByName("DES")->displayText(), joined({"Casa", "Haus", "", ""}));
}

TEST_F(LanguageColumnsTest, DatabaseSlotColumnsKeepWhatTheyRead)
{
    // DES__1 is a real column here and has the name a calculated language column would take.
    exec(QStringLiteral("CREATE TABLE LING2 (ID INTEGER NOT NULL PRIMARY KEY, DES VARCHAR(40), DES__1 VARCHAR(40))"));
    exec(QStringLiteral("INSERT INTO LING2 (ID, DES, DES__1) VALUES (?, ?, ?)"), {1, joined({"Uno", "Eins"}), QStringLiteral("Eins da DB")});
    session->setMultiLangOrd(QStringLiteral("0S1S----0"));
    TCVOraTable table(session.get(), QStringLiteral("LING2"));
    table.setObjectName(QStringLiteral("TLing2"));
    table.setMultiLanguageFields({QStringLiteral("DES")});
    auto q = query(QStringLiteral("SELECT * FROM LING2"), QStringLiteral("QLing2"));
    q->setMultiLanguageFields({QStringLiteral("DES")});
    for (TDataSet* ds : {static_cast<TDataSet*>(&table), static_cast<TDataSet*>(q.get())}) {
        ds->open();
        // Three columns read from the table plus calculated ones for slots 0, 2 and 3; slot 1 is
        // already there.
        EXPECT_EQ(ds->fieldCount(), 6) << qPrintable(ds->objectName());
        EXPECT_FALSE(ds->fieldByName("DES__1")->isCalculated());
        // Slot 1 gives the text stored in DES__1, not the "Eins" inside DES.
        EXPECT_EQ(versions(*ds), QStringList({"Uno", "Eins da DB", "", ""})) << qPrintable(ds->objectName());
        EXPECT_EQ(ds->fieldByName("DES")->displayText(), "Uno");
    }
}

TEST_F(LanguageColumnsTest, TableBuildsItsSelection)
{
    TCVOraTable t(session.get(), QStringLiteral("LING"));
    t.setObjectName(QStringLiteral("TLing"));
    t.setOrderFields(QStringLiteral("NOTE DESC;ID"));
    t.setFilterSql(QStringLiteral("( NOTE IS NOT NULL )"));
    // The semicolon between order fields becomes a comma, and DESC stays with its field.
    EXPECT_EQ(t.finalSql(), "SELECT * FROM LING WHERE ( NOTE IS NOT NULL ) ORDER BY NOTE DESC, ID");
    t.open();
    EXPECT_EQ(t.recordCount(), 2);
    // Rows 1 and 2 have a NOTE, and the descending order puts "n2" first.
    EXPECT_EQ(t.fieldByName("NOTE")->asString(), "n2");
    // a change of the server-side filter applies at once
    t.setFilterSql(QString());
    EXPECT_EQ(t.recordCount(), 4);
    // These names become part of the SQL text, so anything but identifiers is refused, and the
    // former table name stays.
    EXPECT_THROW(t.setTableName(QStringLiteral("LING; DROP TABLE LING")), EDatabaseError);
    EXPECT_THROW(t.setOrderFields(QStringLiteral("ID; DELETE")), EDatabaseError);
    EXPECT_EQ(t.tableName(), "LING");
    // A name with a dot passes only when the second argument allows it.
    EXPECT_TRUE(IsSqlIdentifier(QStringLiteral("tirm.cfconnessioni"), true));
    EXPECT_FALSE(IsSqlIdentifier(QStringLiteral("tirm.cfconnessioni")));
}

TEST_F(LanguageColumnsTest, DisconnectingClosesTheSessionsDataSets)
{
    auto q = ling();
    q->open();
    ASSERT_TRUE(session->connected());
    session->setConnected(false);
    EXPECT_FALSE(q->active());
    EXPECT_TRUE(db.isOpen()) << "a connection the session did not open stays open";
    // opening connects again
    q->open();
    EXPECT_TRUE(session->connected());
    EXPECT_EQ(q->recordCount(), 4);

    // A session whose connection does not exist: connecting throws, and so does opening a query on
    // it, since an opening connects first.
    TCVOraSession lonely;
    lonely.setConnectionName(QStringLiteral("no-such-connection"));
    EXPECT_THROW(lonely.setConnected(true), EDatabaseError);
    TCVOraQuery orphan(&lonely, QStringLiteral("SELECT 1"));
    EXPECT_THROW(orphan.open(), EDatabaseError);
}

} // namespace
