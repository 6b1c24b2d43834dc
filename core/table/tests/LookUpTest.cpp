/*
 * Tests the look-up dialog from the caller's side, along with the filter and parameter objects it
 * works with. Two fixtures fill a table, open a query on it and call ShowLookUp with a calling
 * widget, a parameter list and a data source. A driver set beforehand plays the user: it receives
 * the form, searches or picks a row, and its return value decides whether ShowLookUp gives true or
 * false. The search filters the caller's own query, so the tests read that query inside the driver
 * and again after the call. Driver and filter file path outlive a form, so teardown clears them.
 */
#include "core/table/FrmLookUp.h"

#include "TableTestSupport.h"
#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>

using namespace corvan;
using namespace corvan::table;
using namespace corvan::table::testsupport;

namespace {

// A calling form on a session of the test database, with the look-up's settings in a folder of its own.
class LookUpBase : public ::testing::Test {
protected:
    // Must run first in a derived SetUp: the query built there needs a connected session. The
    // filter file goes into the temporary folder, so saved filters start empty for each test and
    // vanish with it.
    void connect()
    {
        db = tdb.connection();
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
        TFilter::SetIniPath(dir.filePath(QStringLiteral("Filter.ini")));
    }
    void TearDown() override
    {
        // Both settings live outside the fixture. A driver left behind would hold references to a
        // finished test's locals, and the path would point into a deleted folder.
        SetLookUpDriver({});
        TFilter::SetIniPath({});
    }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    QTemporaryDir dir;
    TCVOraSession session;
    // Members are destroyed in reverse order, so the caller and its child widgets go before the
    // session, the folder and the database declared above.
    QWidget caller;
    TCVOraQuery* query = nullptr;
    TDataSource* source = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

// Five nations, numbered from 1 in the order given, so ITALIA is 1 with code 101 and IRLANDA is 4
// with code 104. The near twins O'BRIEN LAND and O BRIEN show whether a quote is matched as a
// plain character.
class LookUpTest : public LookUpBase {
protected:
    void SetUp() override
    {
        connect();
        CreateNations(db, {"ITALIA", "FRANCIA", "O'BRIEN LAND", "IRLANDA", "O BRIEN"});
        query = new TCVOraQuery(&session, QStringLiteral("SELECT IDRNAZIONE AS ID, DESNAZIONE, CODISTATNAZ, "
                                                         "IDRNAZIONE FROM TSTNAZIONI ORDER BY DESNAZIONE"),
            &caller);
        // The types are declared before the query opens. The integer type matters to the
        // refused-value test, where text in a numeric field has to fail.
        query->setColumnType(QStringLiteral("ID"), FieldType::Integer);
        query->setColumnType(QStringLiteral("IDRNAZIONE"), FieldType::Integer);
        query->open();
        source = new TDataSource(query, &caller);
        // This name becomes the first part of the section under which a filter is saved, as in
        // FormNazioniROSSIFiltro001.
        caller.setObjectName(QStringLiteral("FormNazioni"));
        edtDes = new controls::TCVEdit(&caller);
        // The object names are what the parameter entries refer to when a chosen row is written
        // back to the caller.
        edtDes->setObjectName(QStringLiteral("EdtDesNazione"));
        edtCod = new QLineEdit(&caller);
        edtCod->setObjectName(QStringLiteral("EdtCodIstat"));
    }

    // Fetches all rows first, so the list is complete, then walks them in query order. The walk
    // leaves the query past its last row, so a driver that goes on to accept a row must position
    // it again.
    QStringList shownNames()
    {
        QStringList out;
        query->fetchAll();
        for (query->first(); !query->eof(); query->next())
            out.append(query->fieldByName(QStringLiteral("DESNAZIONE"))->asString());
        return out;
    }

    controls::TCVEdit* edtDes = nullptr;
    QLineEdit* edtCod = nullptr;
};

// The value never appears in the SQL text: it travels as a parameter, and the mode only decides
// where the percent signs go. ROMA stays bare in exact mode, O'BRIEN loses its outer blanks and
// gets a sign on both sides in part mode, and start mode adds one at the end only.
TEST(TFilterSql, ClausesBindTheValueByMode)
{
    TDataSet ds;
    ds.addField(QStringLiteral("DESNAZIONE"), FieldType::Text, 60);
    ds.addField(QStringLiteral("IDRNAZIONE"), FieldType::Integer);
    ds.addField(QStringLiteral("DTAINIZIO"), FieldType::Date);
    ds.open();
    struct Case {
        int mode;
        QString value;
        QString pattern;
    } cases[] = {
        {ModeExact, QStringLiteral("ROMA"), QStringLiteral("ROMA")},
        {ModePart, QStringLiteral(" O'BRIEN "), QStringLiteral("%O'BRIEN%")},
        {ModeStart, QStringLiteral("x') OR ('1'='1"), QStringLiteral("x') OR ('1'='1%")},
    };
    for (const Case& c : cases) {
        TFilter f(QStringLiteral("FormROSSI"));
        f.Set(QStringLiteral("DESNAZIONE"), c.value, c.mode);
        const TFilterSql sql = f.Sql(ds);
        EXPECT_EQ(sql.text, QStringLiteral("UPPER(DESNAZIONE) LIKE UPPER(:LKPV0)"));
        ASSERT_EQ(sql.params.size(), 1);
        EXPECT_EQ(sql.params[0].second.toString(), c.pattern);
    }
    TFilter f(QStringLiteral("FormROSSI"));
    f.Set(QStringLiteral("DESNAZIONE"), QStringLiteral("A"), ModePart);
    f.Set(QStringLiteral("IDRNAZIONE"), QStringLiteral("12"), ModeExact);
    f.Set(QStringLiteral("DTAINIZIO"), QStringLiteral("  /  /    "), ModeExact); // an empty date never filters
    const TFilterSql sql = f.Sql(ds);
    // Text is compared in upper case through LIKE, a number with a plain equals sign. Three
    // conditions were set but the blank date adds neither clause nor parameter, so the number is
    // parameter 1, bound as 12.
    EXPECT_EQ(sql.text, QStringLiteral("UPPER(DESNAZIONE) LIKE UPPER(:LKPV0) and IDRNAZIONE = :LKPV1"));
    EXPECT_EQ(sql.params[1].second.toLongLong(), 12);

    // Setting an unfit value is accepted. The error comes only when Sql meets the integer type of
    // the field, so callers must expect the exception there.
    TFilter bad(QStringLiteral("FormROSSI"));
    bad.Set(QStringLiteral("IDRNAZIONE"), QStringLiteral("abc"), ModeExact);
    EXPECT_THROW(bad.Sql(ds), EDatabaseError);
}

// Field names are unique keys here: a second Set on B replaces or removes the first. An empty
// value removes the entry, so Find gives null, and DropUnfixed then leaves only the fixed A with
// its first value.
TEST(TFilterFields, FixedConditionsStayAndEmptyValuesRemove)
{
    TFilter f(QStringLiteral("P"));
    f.Set(QStringLiteral("A"), QStringLiteral("1"), ModeExact, true);
    f.Set(QStringLiteral("B"), QStringLiteral("2"), ModePart);
    f.Set(QStringLiteral("A"), QStringLiteral("changed"), ModePart); // fixed: never changed
    EXPECT_EQ(f.Find(QStringLiteral("A"))->Value, QStringLiteral("1"));
    f.Set(QStringLiteral("B"), QString(), ModePart);
    EXPECT_EQ(f.Find(QStringLiteral("B")), nullptr);
    f.Set(QStringLiteral("B"), QStringLiteral("3"), ModeStart);
    f.DropUnfixed();
    ASSERT_EQ(f.Fields().size(), 1);
    EXPECT_EQ(f.Fields()[0].FieldName, QStringLiteral("A"));
}

// An entry filters only with a value that is not blank and a direction that lets the value in. E1
// has no value, so it loses both its direction and its fixed flag; E2 is OUT; E3 holds only
// blanks. E4 filters because the direction is read ignoring case, and its quote is kept single.
TEST(TParEntries, EmptyValueKeepsOnlyNamesAndOutNeverFilters)
{
    TPar p;
    p.AddParam(QStringLiteral("E1"), QStringLiteral("F1"), QString(), QStringLiteral("IN"), true);
    p.AddParam(QStringLiteral("E2"), QStringLiteral("F2"), QStringLiteral("x"), QStringLiteral("OUT"));
    p.AddParam(QStringLiteral("E3"), QStringLiteral("F3"), QStringLiteral("  "), QStringLiteral("INOUT"));
    p.AddParam(QStringLiteral("E4"), QStringLiteral("F4"), QStringLiteral("it's"), QStringLiteral("in"));
    EXPECT_TRUE(p.At(0).direction.isEmpty());
    EXPECT_FALSE(p.At(0).fixed);
    EXPECT_FALSE(p.At(0).filters());
    EXPECT_FALSE(p.At(1).filters());
    EXPECT_FALSE(p.At(2).filters());
    EXPECT_TRUE(p.At(3).filters());
    EXPECT_EQ(p.At(3).value, QStringLiteral("it's"));
}

// The quote must match as a character: O'BRIEN LAND is found and O BRIEN is not, even with percent
// signs typed around the value.
TEST_F(LookUpTest, PartOfFieldFindsAQuotedNameAndAQuoteCannotChangeTheQuery)
{
    SetLookUpDriver([&](TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        form.SetSearchMode(ModePart);
        form.SetSearchValue(QStringLiteral("%O'BRIEN%"));
        EXPECT_TRUE(form.ExecuteSearch());
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("O'BRIEN LAND")});

        form.SetSearchValue(QStringLiteral("x' OR '1'='1"));
        // Finding nothing is still a successful search: the result is true, the list is empty and
        // no message box appears.
        EXPECT_TRUE(form.ExecuteSearch());
        EXPECT_TRUE(shownNames().isEmpty());
        return int(QDialog::Rejected);
    });
    TPar p;
    EXPECT_FALSE(ShowLookUp(&caller, p, source, QStringLiteral("Nazioni"), QStringLiteral("ROSSI")));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(Count(db, QStringLiteral("SELECT COUNT(*) FROM TSTNAZIONI")), 5);
    // Cancelled: the caller's data set has its own selection back.
    EXPECT_TRUE(query->filterSql().isEmpty());
    EXPECT_EQ(shownNames().size(), 5);
}

// The caller's condition hides FRANCIA, and the INOUT entry narrows the rest to IRLANDA before the
// driver does anything. On acceptance the row is copied to the caller's controls and only the
// look-up's own condition is taken away.
TEST_F(LookUpTest, ChosenRowGoesBackToTheCallerAndItsConditionIsRestored)
{
    query->setFilterSql(QStringLiteral("IDRNAZIONE <> 2"));
    SetLookUpDriver([&](TFrmLookUp& form) {
        // The IN entry filtered the search at once (exact value, ignoring case).
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("IRLANDA")});
        // Listing the names ran past the last row, and the row that goes back is the current one,
        // so the query returns to the first.
        query->first();
        return int(QDialog::Accepted);
    });
    TPar p;
    p.AddParam(QStringLiteral("EdtDesNazione"), QStringLiteral("DESNAZIONE"), QStringLiteral("irlanda"), QStringLiteral("INOUT"));
    // Control names are matched ignoring case, so this reaches EdtCodIstat. The next two entries
    // name a missing control and a missing field; they are passed over and the look-up still
    // succeeds.
    p.AddParam(QStringLiteral("edtcodistat"), QStringLiteral("CODISTATNAZ"), QString(), QStringLiteral("OUT"));
    p.AddParam(QStringLiteral("NoSuchControl"), QStringLiteral("CODISTATNAZ"), QString(), QStringLiteral("OUT"));
    p.AddParam(QStringLiteral("EdtCodIstat"), QStringLiteral("NOSUCHFIELD"), QString(), QStringLiteral("OUT"));
    ASSERT_TRUE(ShowLookUp(&caller, p, source, QStringLiteral("Nazioni"), QStringLiteral("ROSSI")));
    EXPECT_EQ(edtDes->GetText(), QStringLiteral("IRLANDA"));
    EXPECT_EQ(edtCod->text(), QStringLiteral("104"));
    EXPECT_EQ(query->filterSql(), QStringLiteral("IDRNAZIONE <> 2"));
    // Restoring the condition brings back four of the five rows, yet the query still stands on the
    // chosen one, so the caller can go on reading from it.
    EXPECT_EQ(query->fieldByName(QStringLiteral("DESNAZIONE"))->asString(), QStringLiteral("IRLANDA"));
    query->fetchAll();
    EXPECT_EQ(query->recordCount(), 4);
    EXPECT_EQ(LastLookUpCaption(), QStringLiteral("Nazioni"));
}

// A look-up opens as wide as its columns, so that a range's list shows its rows whole, up to the width
// of the screen and no further.
TEST_F(LookUpTest, ItOpensAsWideAsItsColumnsWithinTheScreen)
{
    // The inner quotes make this an SQL literal, so each extra column holds the same long text in
    // every row and the needed width grows with the number of columns.
    const QString text = QStringLiteral("'Riscossione del canone di concessione delle aree pubbliche'");
    const struct {
        int extraColumns;
        bool whole;
    } cases[] = { { 2, true }, { 8, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extraColumns);
        QStringList columns;
        for (int i = 0; i < c.extraColumns; ++i)
            columns << text + QStringLiteral(" AS TESTO%1").arg(i);
        TCVOraQuery wide(&session,
            QStringLiteral("SELECT IDRNAZIONE AS ID, DESNAZIONE, %1 FROM TSTNAZIONI ORDER BY DESNAZIONE")
                .arg(columns.join(QStringLiteral(", "))),
            &caller);
        wide.open();
        TDataSource wideSource(&wide);
        int shown = 0, needed = 0, frame = 0, room = 0;
        SetLookUpDriver([&](TFrmLookUp& form) {
            // The form has to be shown and its pending events handled before measuring, or the
            // widths would not yet be those of the laid-out window.
            form.show();
            QApplication::processEvents();
            for (int i = 0; i < form.DBGrid->model()->columnCount(); ++i)
                needed += form.DBGrid->columnWidth(i);
            // The viewport is the part that shows cells, without borders or scroll bar, so it is
            // compared with the sum of the columns. The frame is compared with the screen, since
            // the borders have to fit as well.
            shown = form.DBGrid->viewport()->width();
            frame = form.frameGeometry().width();
            room = form.screen()->availableGeometry().width();
            return int(QDialog::Rejected);
        });
        TPar p;
        p.AddParam(
            QStringLiteral("EdtDesNazione"), QStringLiteral("DESNAZIONE"), QString(), QStringLiteral("OUT"));
        ShowLookUp(&caller, p, &wideSource, QStringLiteral("Nazioni"), QStringLiteral("ROSSI"));
        if (c.whole)
            EXPECT_GE(shown, needed) << "every column in sight: " << room;
        else
            EXPECT_EQ(frame, room) << "as wide as the screen";
        EXPECT_LE(frame, room);
    }
}

// Both O'BRIEN LAND and O BRIEN start with the typed letter, which matches in either case. The
// caller's condition leaves out number 3, so only the second may appear: the search is added to
// that condition and does not replace it.
TEST_F(LookUpTest, TheFormsOwnConditionIsNeverWidened)
{
    query->setFilterSql(QStringLiteral("IDRNAZIONE <> 3"));
    SetLookUpDriver([&](TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        form.SetSearchMode(ModeStart);
        form.SetSearchValue(QStringLiteral("o"));
        EXPECT_TRUE(form.ExecuteSearch());
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("O BRIEN")});
        return int(QDialog::Rejected);
    });
    ShowLookUp(&caller, TPar(), source, QString(), QStringLiteral("ROSSI"));
}

TEST_F(LookUpTest, ARefusedValueShowsValoreIncongruoAndKeepsThePreviousCondition)
{
    SetLookUpDriver([&](TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        form.SetSearchMode(ModeStart);
        form.SetSearchValue(QStringLiteral("I"));
        EXPECT_TRUE(form.ExecuteSearch());
        const QString before = query->filterSql();
        // The field is chosen by its caption here. It is an integer, so the text cannot be
        // converted: the search returns false and shows one box, and the list keeps the two names
        // starting with I.
        form.ChooseField(QStringLiteral("Progressivo"));
        form.SetSearchValue(QStringLiteral("not a number"));
        EXPECT_FALSE(form.ExecuteSearch());
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QStringLiteral("Valore incongruo"));
        EXPECT_EQ(boxes.last().caption, QStringLiteral("LookUp"));
        EXPECT_EQ(query->filterSql(), before);
        EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("IRLANDA"), QStringLiteral("ITALIA")}));
        return int(QDialog::Rejected);
    });
    // an internal id shows once the form gives it a caption
    query->fieldByName(QStringLiteral("IDRNAZIONE"))->setDisplayLabel(QStringLiteral("Progressivo"));
    ShowLookUp(&caller, TPar(), source, QString(), QStringLiteral("ROSSI"));
}

// Runs three look-ups on the same filter file: ROSSI saves a filter, ROSS must not see it, and
// ROSSI loads it again. The order matters, as the later steps rely on the section written by the
// first.
TEST_F(LookUpTest, SavedFilterIsASectionOfFormAndUserAndReloads)
{
    SetLookUpDriver([&](TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        form.SetSearchMode(ModePart);
        form.SetSearchValue(QStringLiteral("AN"));
        // Stands in for the name dialog and accepts the proposed name unchanged. It is cleared
        // right after saving because the fixture's teardown does not reset it.
        TFrmLookUp::SetNamePrompt([](QWidget*, QString& name) {
            EXPECT_EQ(name, QStringLiteral("Filtro001"));
            return true;
        });
        // Saves what stands in the search box, although no search has been run with it.
        form.SaveFilter();
        TFrmLookUp::SetNamePrompt({});
        EXPECT_EQ(form.SavedFilterNames(), QStringList{QStringLiteral("Filtro001")});
        // An existing filter is never overwritten.
        form.SetSearchValue(QStringLiteral("ZZ"));
        // A name already taken and a blank one are both refused with false, and the file checked
        // below still holds AN, not ZZ.
        EXPECT_FALSE(form.SaveFilterAs(QStringLiteral("Filtro001")));
        EXPECT_FALSE(form.SaveFilterAs(QStringLiteral("  ")));
        return int(QDialog::Rejected);
    });
    ShowLookUp(&caller, TPar(), source, QString(), QStringLiteral("ROSSI"));

    {
        QSettings ini(TFilter::IniPath(), QSettings::IniFormat);
        EXPECT_TRUE(ini.childGroups().contains(QStringLiteral("FormNazioniROSSIFiltro001")));
        ini.beginGroup(QStringLiteral("FormNazioniROSSIFiltro001"));
        EXPECT_EQ(ini.value(QStringLiteral("FilterName")).toString(), QStringLiteral("Filtro001"));
        EXPECT_EQ(ini.value(QStringLiteral("FieldName0")).toString(), QStringLiteral("DESNAZIONE"));
        // The typed value and its mode are stored apart, without percent signs. Part mode is kept
        // as 1, so renumbering the modes would change the meaning of filters already saved.
        EXPECT_EQ(ini.value(QStringLiteral("Value0")).toString(), QStringLiteral("AN"));
        EXPECT_EQ(ini.value(QStringLiteral("Mode0")).toInt(), 1);
        EXPECT_FALSE(ini.contains(QStringLiteral("FieldName1")));
    }

    // Another user sees none of ROSSI's filters, not even when his name starts ROSSI's.
    SetLookUpDriver([&](TFrmLookUp& form) {
        EXPECT_TRUE(form.SavedFilterNames().isEmpty());
        return int(QDialog::Rejected);
    });
    // The saved section FormNazioniROSSIFiltro001 also begins with FormNazioniROSS, so comparing
    // beginnings alone would list ROSSI's filter for this user.
    ShowLookUp(&caller, TPar(), source, QString(), QStringLiteral("ROSS"));

    // A fixed condition is replaced by the loaded filter.
    SetLookUpDriver([&](TFrmLookUp& form) {
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("ITALIA")});
        EXPECT_TRUE(form.SelectSavedFilter(QStringLiteral("Filtro001")));
        // ITALIA does not contain AN, so its absence shows that the loaded filter took the place
        // of the fixed condition instead of being added to it.
        EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("FRANCIA"), QStringLiteral("IRLANDA"), QStringLiteral("O'BRIEN LAND")}));
        return int(QDialog::Rejected);
    });
    TPar fixed;
    fixed.AddParam(QStringLiteral("EdtDesNazione"), QStringLiteral("DESNAZIONE"), QStringLiteral("ITALIA"), QStringLiteral("IN"), true);
    ShowLookUp(&caller, fixed, source, QString(), QStringLiteral("ROSSI"));
}

// A fixed field shows its value in a disabled box. The code 999 typed for another field is dropped
// by NewSearch, otherwise ITALIA with code 101 would disappear, and NewFilter leaves the fixed
// condition standing too.
TEST_F(LookUpTest, FixedConditionSurvivesNewSearchAndFieldChanges)
{
    SetLookUpDriver([&](TFrmLookUp& form) {
        form.ChooseField(QStringLiteral("DESNAZIONE"));
        EXPECT_FALSE(form.EdtSearch->isEnabled());
        EXPECT_EQ(form.EdtSearch->text(), QStringLiteral("ITALIA"));
        form.ChooseField(QStringLiteral("CODISTATNAZ"));
        form.SetSearchValue(QStringLiteral("999"));
        EXPECT_TRUE(form.NewSearch());
        EXPECT_EQ(form.Filter().Fields().size(), 1);
        EXPECT_EQ(shownNames(), QStringList{QStringLiteral("ITALIA")});
        form.NewFilter();
        EXPECT_EQ(form.Filter().Fields().size(), 1);
        return int(QDialog::Accepted);
    });
    TPar fixed;
    fixed.AddParam(QStringLiteral("EdtDesNazione"), QStringLiteral("DESNAZIONE"), QStringLiteral("ITALIA"), QStringLiteral("IN"), true);
    EXPECT_TRUE(ShowLookUp(&caller, fixed, source, QString(), QStringLiteral("ROSSI")));
}

// The look-up of a list of municipalities as the register's forms have it: captions of the form,
// internal ids and the lock columns out of sight, names kept in two languages.
class LanguageLookUp : public LookUpBase {
protected:
    void SetUp() override
    {
        connect();
        Exec(db, QStringLiteral("CREATE TABLE TSTCITTA (IDRCITTA INTEGER PRIMARY KEY, IDRPROVINCIA INTEGER, DESCITTA VARCHAR(200), "
                                "CODBELFIORE VARCHAR(4), CODSES INTEGER, TMSLOCK VARCHAR(25))"));
        const QString sep(MultiLangSeparator);
        int id = 1;
        // Rows 1 and 4 hold two language versions joined by the separator, rows 2 and 3 a single
        // name that begins like row 1. An exact search for BOLZANO can thus be told from one by
        // beginning.
        for (const QString& name : { QStringLiteral("BOLZANO") + sep + QStringLiteral("BOZEN"), QStringLiteral("BOLZANO NOVARESE"),
                                     QStringLiteral("BOLZANO VICENTINO"), QStringLiteral("MERANO") + sep + QStringLiteral("MERAN") })
            Exec(db, QStringLiteral("INSERT INTO TSTCITTA (IDRCITTA, IDRPROVINCIA, DESCITTA, CODBELFIORE) VALUES (?, 21, ?, ?)"),
                { id, name, QStringLiteral("A%1").arg(950 + id) }), ++id;
        // The last character picks the language shown: 0 gives the first version of a joined name
        // and 1 the second.
        session.setMultiLangOrd(QStringLiteral("0S1-----0"));
        query = new TCVOraQuery(&session, QStringLiteral("SELECT IDRCITTA AS ID, IDRCITTA, IDRPROVINCIA, DESCITTA, CODBELFIORE, CODSES, "
                                                         "TMSLOCK FROM TSTCITTA ORDER BY IDRCITTA"), &caller);
        query->setMultiLanguageFields({ QStringLiteral("DESCITTA") });
        query->open();
        query->fieldByName(QStringLiteral("DESCITTA"))->setDisplayLabel(QStringLiteral("Comune"));
        query->fieldByName(QStringLiteral("CODBELFIORE"))->setDisplayLabel(QStringLiteral("Cod. Belfiore"));
        source = new TDataSource(query, &caller);
        caller.setObjectName(QStringLiteral("FormCitta"));
        edt = new controls::TCVEdit(&caller);
        edt->setObjectName(QStringLiteral("EdtComune"));
    }
    // Compares by id because the name shown for a row depends on the session's language. Like the
    // list of names, it leaves the query past the last row.
    QList<qint64> shownIds()
    {
        QList<qint64> out;
        query->fetchAll();
        for (query->first(); !query->eof(); query->next())
            out.append(query->fieldByName(QStringLiteral("IDRCITTA"))->asInteger());
        return out;
    }

    controls::TCVEdit* edt = nullptr;
};

// Seven columns are selected and two remain. The grid keeps the order of the query, while the
// field box lists the same captions alphabetically.
TEST_F(LanguageLookUp, ColumnsShowTheFormsCaptionsWithoutTheTechnicalOnes)
{
    SetLookUpDriver([&](TFrmLookUp& form) {
        QStringList titles, choices;
        for (int c = 0; c < form.DBGrid->model()->columnCount(); ++c)
            titles << form.DBGrid->model()->headerData(c, Qt::Horizontal).toString();
        for (int i = 0; i < form.CBField->count(); ++i)
            choices << form.CBField->itemText(i);
        EXPECT_EQ(titles, (QStringList { QStringLiteral("Comune"), QStringLiteral("Cod. Belfiore") }));
        EXPECT_EQ(choices, (QStringList { QStringLiteral("Cod. Belfiore"), QStringLiteral("Comune") }));
        return int(QDialog::Rejected);
    });
    ShowLookUp(&caller, TPar(), source, QStringLiteral("Comuni"), QStringLiteral("ROSSI"));
}

TEST_F(LanguageLookUp, AnExactValueFindsAnyLanguageOfAJoinedName)
{
    struct Case {
        const char* value;
        int mode;
        QList<qint64> found;
    };
    // Each version of a joined name is compared by itself. BOLZ is no whole version, so exact mode
    // finds nothing; MERAN is one, the second of row 4. BOZ finds row 1 in start mode though the
    // joined text begins with BOLZANO.
    const Case cases[] = {
        { "bolzano", ModeExact, { 1 } },
        { "BOZEN", ModeExact, { 1 } },
        { "BOLZ", ModeExact, {} },
        { "MERAN", ModeExact, { 4 } },
        { "BOZ", ModeStart, { 1 } },
        { "BOLZANO", ModeStart, { 1, 2, 3 } },
        { "ZEN", ModePart, { 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        SetLookUpDriver([&](TFrmLookUp& form) {
            form.ChooseField(QStringLiteral("Comune"));
            form.SetSearchMode(c.mode);
            form.SetSearchValue(QString::fromLatin1(c.value));
            EXPECT_TRUE(form.ExecuteSearch());
            EXPECT_EQ(shownIds(), c.found);
            return int(QDialog::Rejected);
        });
        ShowLookUp(&caller, TPar(), source, QStringLiteral("Comuni"), QStringLiteral("ROSSI"));
    }
    // as an address form hands it over: the typed name filters at once, exactly
    SetLookUpDriver([&](TFrmLookUp&) {
        EXPECT_EQ(shownIds(), QList<qint64> { 1 });
        return int(QDialog::Accepted);
    });
    TPar p;
    p.AddParam(QStringLiteral("EdtComune"), QStringLiteral("DESCITTA"), QStringLiteral("BOLZANO"), QStringLiteral("INOUT"), true);
    EXPECT_TRUE(ShowLookUp(&caller, p, source, QStringLiteral("Comuni"), QStringLiteral("ROSSI")));
    EXPECT_EQ(boxes.count(), 0);
}

// A multi-language edit hands over the joined value of every language: the look-up searches and
// shows the version of the session's language, never the joined text.
TEST_F(LanguageLookUp, AJoinedValueHandedOverIsSearchedByTheSessionsLanguage)
{
    const QString joined = QStringLiteral("BOLZANO") + QString(MultiLangSeparator) + QStringLiteral("BOZEN");
    const struct {
        const char* order;
        const char* shown;
    } cases[] = { { "0S1-----0", "BOLZANO" }, { "0S1-----1", "BOZEN" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        // The language changes after the query was opened, so the look-up has to go by the
        // session's present setting. The same joined value is then searched as BOLZANO in the
        // first turn and as BOZEN in the second, and both lead to row 1 alone.
        session.setMultiLangOrd(QString::fromLatin1(c.order));
        SetLookUpDriver([&](TFrmLookUp& form) {
            form.ChooseField(QStringLiteral("Comune"));
            EXPECT_EQ(form.EdtSearch->text(), QString::fromUtf8(c.shown));
            EXPECT_EQ(shownIds(), QList<qint64> { 1 });
            return int(QDialog::Accepted);
        });
        TPar p;
        p.AddParam(QStringLiteral("EdtComune"), QStringLiteral("DESCITTA"), joined, QStringLiteral("INOUT"));
        EXPECT_TRUE(ShowLookUp(&caller, p, source, QStringLiteral("Comuni"), QStringLiteral("ROSSI")));
    }
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
