// The payment-flow library layer: where the installation says the library is, loading it through
// QLibrary and calling its entry with the six arguments, saying why when it cannot, and the connect
// string that never carries the password.

#include "corvan_paths.h"
#include "platform/payflow/PayFlow.h"
#include "testing/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSettings>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan::payflow;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Reads back what the fake's entry last received. Opening the same file again gives the copy
// already in the process, so this handle sees the buffer that the library under test wrote to.
QString LastCallOfFake()
{
    QLibrary fake(CorvanPath(CORVAN_FAKE_SYNC_LIBRARY));
    auto last = reinterpret_cast<const char* (*)()>(fake.resolve("FakeSyncLastCall"));
    return last ? QString::fromUtf8(last()) : S("(FakeSyncLastCall missing)");
}

} // namespace

// Each case writes an ini file, reads it through PayFlowSettings::read and resolves the result
// against /programma; a missing and a blank key must both give no path.
TEST(PayFlowSettings, TheLibraryPathComesFromTheInstallationAndARelativeOneIsInTheProgramsFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(S("Corvan.ini"));
    const struct {
        const char* written; // nullptr: the key is missing
        const char* path;
    } cases[] = {
        {nullptr, ""},
        {"   ", ""},
        {"/opt/parvenda/libSyncParvenda.so", "/opt/parvenda/libSyncParvenda.so"},
        {"lib/libSyncParvenda.so", "/programma/lib/libSyncParvenda.so"},
        {".\\lib\\libSyncParvenda.so", "/programma/lib/libSyncParvenda.so"},
    };
    for (const auto& c : cases) {
        // Keeps the cases independent of their order: a Library key left by an earlier one would
        // show up in a case that writes none.
        QFile::remove(ini);
        {
            // The inner scope ends the QSettings object, whose destructor writes the file before
            // it is read below.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(S("General/ServerName"), S("x"));
            if (c.written)
                s.setValue(S("PayFlow/Library"), S(c.written));
        }
        EXPECT_EQ(PayFlowSettings::read(ini).libraryPath(S("/programma")), S(c.path)) << (c.written ? c.written : "(missing)");
    }
}

TEST(PayFlowLibrary, TheEntryIsCalledWithItsSixArgumentsInOrder)
{
    PayFlowSettings settings;
    // The path must be absolute; a relative one would be looked for under /non/usata and the load
    // would fail.
    settings.library = CorvanPath(CORVAN_FAKE_SYNC_LIBRARY);
    auto lib = LoadPayFlowLibrary(settings, S("/non/usata"));
    QString why;
    ASSERT_TRUE(lib->Loaded(&why)) << why.toStdString();
    EXPECT_TRUE(why.isEmpty());
    ASSERT_TRUE(lib->HasSyncEntry());
    // The è shows that text crosses as UTF-8, and true arrives as 1.
    lib->Sincronizza({S("host='h' dbname='d' user='è'"), S("01/02/2026"), S("4711"), true});
    EXPECT_EQ(LastCallOfFake(), S("host='h' dbname='d' user='è'|01/02/2026|4711|1|0|0"));
    // A null QString reaches the entry as an empty string, hence the two bars side by side and not
    // (null).
    lib->Sincronizza({S("file:///dati/CORVAN021008.sqlite"), QString(), S("12"), false});
    EXPECT_EQ(LastCallOfFake(), S("file:///dati/CORVAN021008.sqlite||12|0|0|0"));
}

TEST(PayFlowLibrary, AnUnsetMissingOrIncompleteLibrarySaysWhyAndCallsNothing)
{
    QTemporaryDir dir;
    QFile junk(dir.filePath(S("libSyncParvenda.so")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("non una libreria");
    junk.close();
    const struct {
        const char* name;
        QString path;
        bool loaded;
        const char* why; // a part of the reason
    } cases[] = {
        {"unset", QString(), false, "Library"},
        {"missing file", dir.filePath(S("assente.so")), false, "assente.so"},
        {"not a library", junk.fileName(), false, "libSyncParvenda.so"},
        {"without the entry", CorvanPath(CORVAN_FAKE_SYNC_NOENTRY), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PayFlowSettings settings;
        settings.library = c.path;
        auto lib = LoadPayFlowLibrary(settings, dir.path());
        QString why;
        EXPECT_EQ(lib->Loaded(&why), c.loaded);
        EXPECT_TRUE(why.contains(S(c.why))) << why.toStdString();
        // Holds for the loaded library too: in the first three cases the stored reason stops the
        // look-up, in the last resolve() finds no such symbol, and Sincronizza throws on either.
        EXPECT_FALSE(lib->HasSyncEntry());
        EXPECT_THROW(lib->Sincronizza({S("x"), S("y"), S("1"), false}), PayFlowError);
    }
}

TEST(PayFlowLibrary, TheRunKeepsTheLibraryItLoadedFirst)
{
    int made = 0;
    // The lambda holds a reference to a local and sits in a global, so it must be replaced before
    // the test returns.
    SetPayFlowLibraryFactory([&made] {
        ++made;
        return std::make_unique<TestPayFlowLibrary>();
    });
    IPayFlowLibrary& first = InstalledPayFlowLibrary(S("/non/usato.ini"));
    IPayFlowLibrary& second = InstalledPayFlowLibrary(S("/non/usato.ini"));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(made, 1);
    // without a factory the settings' library is loaded, and said missing when unset
    SetPayFlowLibraryFactory({});
    QTemporaryDir dir;
    QString why;
    // No Corvan.ini was written, so the key reads as empty and the reason names the PayFlow
    // section.
    EXPECT_FALSE(InstalledPayFlowLibrary(dir.filePath(S("Corvan.ini"))).Loaded(&why));
    EXPECT_TRUE(why.contains(S("PayFlow"))) << why.toStdString();
    // Drops the unloaded library, so that a later test in the process does not receive it.
    SetPayFlowLibraryFactory({});
}

TEST(PayFlowConnectString, NamesTheBodysDatabaseAndNeverThePassword)
{
    corvan::testing::TestDatabase db;
    QSqlDatabase open = db.connection();
    const QString text = ComposeConnectString(open);
    if (corvan::testing::IsPostgresRun()) {
        EXPECT_TRUE(text.contains(S("dbname='%1'").arg(open.databaseName()))) << text.toStdString();
        EXPECT_TRUE(text.contains(S("options='-c search_path=%1'").arg(db.schemaName()))) << text.toStdString();
        EXPECT_TRUE(IsDirectNetwork(open));
    } else {
        EXPECT_TRUE(text.startsWith(S("file:///"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(S(".sqlite"))) << text.toStdString();
        EXPECT_FALSE(IsDirectNetwork(open));
    }
    // a password the connection was given stays out, on either engine
    QSqlDatabase withPassword = QSqlDatabase::cloneDatabase(open, S("payflow_password"));
    withPassword.setPassword(S("Segreto-99"));
    if (withPassword.driverName() == S("QPSQL"))
        withPassword.setHostName(S("db.ente.local"));
    const QString other = ComposeConnectString(withPassword);
    EXPECT_FALSE(other.contains(S("Segreto-99"))) << other.toStdString();
    EXPECT_FALSE(other.contains(S("password"), Qt::CaseInsensitive)) << other.toStdString();
    // The handle must let go of the connection first, or removeDatabase finds it still in use.
    withPassword = QSqlDatabase();
    QSqlDatabase::removeDatabase(S("payflow_password"));
}

TEST(PayFlowConnectString, QuotesWhatLibpqWouldReadAsSeparators)
{
    // The connection is never opened, so no server is needed and no schema is appended, which
    // allows comparison of the whole string.
    QSqlDatabase pg = QSqlDatabase::addDatabase(S("QPSQL"), S("payflow_quotes"));
    pg.setHostName(S("server"));
    pg.setPort(5433);
    pg.setDatabaseName(S("corvan dati"));
    pg.setUserName(S("o'neil\\x"));
    EXPECT_EQ(ComposeConnectString(pg), S("host='server' port='5433' dbname='corvan dati' user='o\\'neil\\\\x'"));
    pg.setConnectOptions(S("service=ente;connect_timeout=10"));
    EXPECT_EQ(ComposeConnectString(pg), S("service='ente'"));
    pg = QSqlDatabase();
    QSqlDatabase::removeDatabase(S("payflow_quotes"));
}
