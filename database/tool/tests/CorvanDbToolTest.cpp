/*
 * Runs the built corvan-db as a child process and judges it by its exit code, its two output
 * streams and what it leaves on disk or on the server. The fixture gives a test a place of its
 * own, a temporary folder on SQLite or a newly named database on PostgreSQL, and keeps the options
 * that lead there in `base`, which run() puts before the test's arguments. Tests that only need a
 * finished demo copy one through preparedDemo(); those about making, stopping or owning a body
 * have the tool make it. Direct connections serve to prepare a state or to look behind the tool,
 * and their handles must go before the connection is closed by name.
 */
#include "corvan_paths.h"
#include "database/engine/Connection.h"
#include "testing/ReadOnlyCases.h"
#include "testing/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

// What a finished run left behind. The start value -1 is none of the statuses 0, 1 and 2 that the
// tool documents, so an unfilled result cannot pass for one of them.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the built tool on a data folder (SQLite) or a database of its own (PostgreSQL) made for the test.
class CorvanDbToolTest : public ::testing::Test {
protected:
    // Fills `base`, where --data or --pg-database is directly followed by its value:
    // preparedDemo() finds the option and replaces the element after it.
    void SetUp() override
    {
        if (corvan::testing::IsPostgresRun()) {
            // Host, port and user come from the environment; the engine is then fixed by hand,
            // since the kind of test run decides it here.
            settings = ServerSettings::fromEnvironment();
            settings.engine = EngineKind::PostgreSQL;
            // Id128 writes the UUID as bare hex digits, with no braces or hyphens, so the name can
            // stand unquoted in SQL. 12 letters of prefix and 12 digits make 24 characters, well
            // under PostgreSQL's limit of 63.
            database = QStringLiteral("corvan_tool_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
            server(QStringLiteral("CREATE DATABASE %1").arg(database));
            base = { QStringLiteral("--engine"), QStringLiteral("postgres"), QStringLiteral("--pg-host"), settings.pgHost,
                QStringLiteral("--pg-port"), QString::number(settings.pgPort), QStringLiteral("--pg-database"), database };
            // Without a configured user the option is left out altogether, so the tool is not
            // handed an empty user name.
            if (!settings.pgUser.isEmpty())
                base << QStringLiteral("--pg-user") << settings.pgUser;
        } else {
            base = { QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--data"), dir.path() };
        }
    }
    // GoogleTest calls this after a failed assertion or a skip too, so a test need not clean up
    // its database or roles itself. An empty `database` marks a SQLite run, where the temporary
    // folder is all there is.
    void TearDown() override
    {
        // FORCE ends sessions that are still attached, for which the server would otherwise refuse
        // the drop. IF EXISTS covers a test that stopped inside preparedDemo() between dropping
        // the empty database and creating the copy.
        if (!database.isEmpty())
            server(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        // once the database that holds their objects has gone
        for (const QString& role : roles)
            server(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
    }

    // PostgreSQL: a login role of the test's own, dropped at its end.
    QString makeRole(const QString& rights = QString())
    {
        // Roles belong to the whole server, not to one database, so the name is random to keep
        // parallel runs apart.
        const QString role = QStringLiteral("corvan_role_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // `rights` goes into the statement as it is written. Left empty, the role can log in but
        // is no superuser and can create neither databases nor roles.
        server(QStringLiteral("CREATE ROLE %1 LOGIN %2").arg(role, rights));
        roles << role;
        return role;
    }

    // Runs one statement on the database named in the settings, not on the test's own: PostgreSQL
    // does not drop or rename the database a session is connected to.
    void server(const QString& sql)
    {
        const QString name = QStringLiteral("tooltest_admin");
        {
            // The inner block ends the handle and the runner before the connection is closed by
            // name, because Qt wants no QSqlDatabase copy left when a connection is removed. The
            // same pattern returns wherever a test connects directly.
            QSqlDatabase db = OpenServerConnection(settings, name);
            SqlRunner(db).execDirect(sql);
        }
        CloseConnection(name);
    }

    // An empty `password` takes the variable out of the child's environment instead of setting it
    // to nothing. Tests use that to show that a run succeeds with no password at hand.
    ToolRun run(const QStringList& args, const QString& password = QStringLiteral("Prova-1"))
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (password.isEmpty())
            env.remove(QStringLiteral("CORVAN_ADMIN_PASSWORD"));
        else
            env.insert(QStringLiteral("CORVAN_ADMIN_PASSWORD"), password);
        // Applied last, so a test's own variables win over both the inherited ones and the
        // password set above.
        for (auto it = environment.cbegin(); it != environment.cend(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(CorvanPath(CORVAN_DB_TOOL), base + args);
        // The child's standard input ends at once, so a prompt reads end of file instead of
        // holding the test until the time limit.
        p.closeWriteChannel();
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(p.waitForFinished(60000));
        return ToolRun { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError()) };
    }

    // A connection to the test's own database (PostgreSQL).
    QSqlDatabase inDatabase(const QString& name)
    {
        // A copy is changed, so that `settings` goes on naming the database from which server()
        // creates and drops. The caller has to let go of the returned handle and close the
        // connection by its name.
        ServerSettings s = settings;
        s.pgDatabase = database;
        return OpenServerConnection(s, name);
    }

    // A complete demo for the tests that only start from one: the tool's own demo, made once per run
    // (a data folder on SQLite, a template database on PostgreSQL) and copied, since making it is most
    // of what such a test would cost.
    void preparedDemo()
    {
        // The key is made of the tool's size, its modification time and the engine. A rebuilt tool
        // therefore gets a new key and a new demo, and a demo made by an earlier build is not
        // taken for its work.
        const QFileInfo tool(CorvanPath(CORVAN_DB_TOOL));
        const QString key = QString::fromLatin1(QCryptographicHash::hash(QStringLiteral("%1:%2:%3")
                                                                              .arg(tool.size())
                                                                              .arg(tool.lastModified().toMSecsSinceEpoch())
                                                                              .arg(corvan::testing::IsPostgresRun())
                                                                              .toUtf8(),
                                                    QCryptographicHash::Sha1)
                                                    .toHex()
                                                    .left(12));
        // The folder can be set from outside. The fallback carries the user's id, so two users of
        // one machine do not meet in a folder that belongs to one of them.
        QString bodies = QString::fromLocal8Bit(qgetenv("CORVAN_TEST_BODIES"));
        if (bodies.isEmpty())
            bodies = QDir::temp().filePath(QStringLiteral("corvan-test-bodies-%1").arg(getuid()));
        ASSERT_TRUE(QDir().mkpath(bodies));
        // flock: whoever makes it first, the others wait; a process that dies lets go
        const QByteArray lockPath = QFile::encodeName(QDir(bodies).filePath(QStringLiteral("tooldemo_") + key + QStringLiteral(".lock")));
        // A flock belongs to the open file, not to the number of the descriptor. Without O_CLOEXEC
        // the tool started below would inherit it and could keep the lock after this process has
        // closed its own.
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_EX waits until the lock is free. It is held through the copying as well as the
        // making, up to the end of the function.
        ASSERT_TRUE(fd >= 0 && ::flock(fd, LOCK_EX) == 0) << lockPath.toStdString();
        // Closing the descriptor gives the lock back. The destructor does it on every way out, the
        // early returns of the ASSERT lines included.
        struct Unlock {
            int fd;
            ~Unlock() { ::close(fd); }
        } unlock { fd };
        // `base` is pointed at the shared demo for one run and restored before that run is
        // checked, so a failed assertion cannot leave it pointing there.
        const QStringList own = base;
        if (corvan::testing::IsPostgresRun()) {
            // 28 characters, and 30 with the suffix used while building, so PostgreSQL cuts
            // neither name short and the two stay different.
            const QString tpl = QStringLiteral("corvan_tooldemo_") + key;
            bool exists = false;
            {
                const QString name = QStringLiteral("tooltest_tpl");
                {
                    QSqlDatabase db = OpenServerConnection(settings, name);
                    // The name is in lower case throughout, so it equals what the server stores
                    // for the unquoted name in the statements below.
                    exists = SqlRunner(db).exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), { tpl });
                }
                CloseConnection(name);
            }
            if (!exists) {
                // The demo is made under a second name and renamed once the tool has succeeded, so
                // the final name stands for a complete one. What a killed process left under the
                // building name is dropped first.
                const QString building = tpl + QStringLiteral("_b");
                server(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building));
                server(QStringLiteral("CREATE DATABASE %1").arg(building));
                base[base.indexOf(QStringLiteral("--pg-database")) + 1] = building;
                const ToolRun r = run({ QStringLiteral("demo") });
                base = own;
                ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
                server(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, tpl));
                // CREATE DATABASE refuses a template to which another session is connected. With
                // connections forbidden, nobody can block the copy, and nobody can change the
                // template through a session either.
                server(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(tpl));
            }
            // The empty database from SetUp has to go first, since a template can only fill a
            // database at its creation. The name stays the same, so `base` and TearDown remain
            // right.
            server(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(database));
            // FILE_COPY copies the template's files as a whole instead of writing each block
            // through the write-ahead log.
            server(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(database, tpl));
            return;
        }
        // The same scheme with folders: build beside the final name, rename when done, then copy
        // into this test's own folder.
        const QString made = QDir(bodies).filePath(QStringLiteral("tooldemo_") + key);
        if (!QFileInfo::exists(made)) {
            const QString building = made + QStringLiteral(".building");
            QDir(building).removeRecursively();
            base[base.indexOf(QStringLiteral("--data")) + 1] = building;
            const ToolRun r = run({ QStringLiteral("demo") });
            base = own;
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            // A rename within one folder either happens or does not, so a later run finds the
            // whole demo or none.
            ASSERT_TRUE(QDir().rename(building, made));
        }
        // the files keep their modes, as the tool left them
        QDirIterator it(made, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The path below the shared demo is kept: made/FattureXML/Acquisti becomes
            // FattureXML/Acquisti in the test's folder.
            const QString to = QDir(dir.path()).filePath(QDir(made).relativeFilePath(from));
            if (it.fileInfo().isDir())
                ASSERT_TRUE(QDir().mkpath(to));
            else
                ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
            QFile::setPermissions(to, it.fileInfo().permissions());
        }
    }

    // The permission bits of a file or folder, or -1 when it cannot be examined. No mode equals
    // -1, so a missing file fails the comparison instead of passing for a private one.
    static int modeOf(const QString& path)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        // Drops the file type and the special bits: a regular file's 0100600 becomes 0600, which
        // can be compared directly.
        return int(st.st_mode & 0777);
    }

    // Starts the tool and kills it while it is making the body: once its new file is there (SQLite)
    // or its transaction is open (PostgreSQL).
    void stopDemoHalfWay(const QStringList& args, const QString& body = QStringLiteral("CORVAN021008"))
    {
        // run() would wait for the end, so the process is handled here. The variables in
        // `environment` are not passed on this path.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CORVAN_ADMIN_PASSWORD"), QStringLiteral("Prova-1"));
        p.setProcessEnvironment(env);
        p.start(CorvanPath(CORVAN_DB_TOOL), base + args);
        ASSERT_TRUE(p.waitForStarted());
        // Stays null on SQLite, and that is how the code below tells the engines apart. On
        // PostgreSQL the connection is opened after the tool's start and watches it from inside
        // the same database.
        std::unique_ptr<QSqlDatabase> watch;
        if (corvan::testing::IsPostgresRun())
            watch = std::make_unique<QSqlDatabase>(inDatabase(QStringLiteral("tooltest_demo")));
        // On SQLite the sign is the file under its working name, for instance
        // CORVAN021008.sqlite.part. On PostgreSQL it is another session of this database with an
        // open transaction whose latest statement creates a table or inserts rows;
        // pg_backend_pid() leaves out the watcher itself.
        auto halfWay = [&] {
            if (!watch)
                return QFileInfo::exists(QDir(dir.path()).filePath(body + QStringLiteral(".sqlite.part")));
            // inside the transaction that makes the schema, past the tool's first checks
            return SqlRunner(*watch).exists(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                                                           "AND pid <> pg_backend_pid() AND xact_start IS NOT NULL "
                                                           "AND (query ILIKE 'CREATE TABLE%' OR query ILIKE 'INSERT%')"));
        };
        QElapsedTimer clock;
        clock.start();
        // Waits in short steps so as not to miss the moment. The loop also ends when the tool is
        // no longer running or after 30 seconds, so a tool that fails early does not hang the
        // test.
        while (!halfWay() && p.state() == QProcess::Running && clock.elapsed() < 30000)
            QThread::msleep(5);
        // A little more time, so that the kill falls in the middle of the work and not on its very
        // first step.
        QThread::msleep(50);
        // kill() sends SIGKILL, which a process cannot catch: no cleanup of the tool's runs, and
        // what remains is what a crash would leave.
        p.kill();
        p.waitForFinished();
        // The clock has been running since the start, so 60 seconds is the limit for the whole
        // stop, not for this wait alone.
        if (watch) {
            // The server ends the killed client's transaction before the next command may begin.
            while (clock.elapsed() < 60000 && SqlRunner(*watch).exists(QStringLiteral(
                       "SELECT 1 FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()")))
                QThread::msleep(20);
            *watch = QSqlDatabase();
            watch.reset();
            CloseConnection(QStringLiteral("tooltest_demo"));
        }
    }

    // Deleted with its contents when the fixture object is destroyed, after TearDown and after the
    // locals of the test. A folder locked by a test has to be writable again by then.
    QTemporaryDir dir;
    // Filled in SetUp on PostgreSQL only; on SQLite it keeps its defaults and the tests do not
    // connect with it.
    ServerSettings settings;
    // The test's own PostgreSQL database; empty on SQLite, which TearDown reads as nothing to
    // drop.
    QString database;
    // The options that stand before the arguments of each run. A test may replace them to move its
    // later runs to another place.
    QStringList base;
    QHash<QString, QString> environment; // more variables of the tool's runs
    // Roles made by makeRole(), for TearDown to drop.
    QStringList roles;
};

// A folder that even its owner cannot write in while the object lives: the immutable attribute where
// the test may set it (root), else the mode.
class ReadOnlyFolder {
public:
    // Applies both means and then tries them out, since which one works depends on the user and on
    // the file system.
    explicit ReadOnlyFolder(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        // Permission bits do not stop root, hence the attribute. An ordinary user may not set the
        // attribute, but is stopped by the mode 0555.
        setImmutable(true);
        ::chmod(m_path.constData(), 0555);
        const QByteArray probe = m_path + "/.scrittura";
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        // Creating a file is the real question, so its failure is the answer. O_EXCL keeps the
        // probe from opening a file that was already there, and a probe that was created is
        // removed again.
        m_holds = fd < 0;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.constData());
        }
    }
    ~ReadOnlyFolder()
    {
        // The attribute goes first, because an immutable folder refuses a change of mode even from
        // root. The write permission given back then lets QTemporaryDir delete the contents.
        setImmutable(false);
        ::chmod(m_path.constData(), 0700);
    }
    // When this is false the folder is still writable and a test of refusals would prove nothing,
    // so the caller skips.
    bool holds() const { return m_holds; }

private:
    // Tries and reports nothing: a file system without these flags or a user without the right
    // leaves the folder as it was, and the constructor's probe finds that out.
    void setImmutable(bool on)
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        // The present flags are read first, so that only the immutable bit changes and the
        // folder's other attributes are written back as they were.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    // The path in the file system's own encoding, as the system calls take it.
    QByteArray m_path;
    bool m_holds = false;
};

// Follows one body through the commands in turn. The demo is made here and not copied, because
// making it, refusing to make it twice and forcing it are part of what is tested.
TEST_F(CorvanDbToolTest, DemoThenAnEntityInsShowsItsRowThroughSql)
{
    ToolRun r = run({ QStringLiteral("demo") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("demo") });
    EXPECT_EQ(r.exitCode, 1) << "an existing demo is not overwritten";
    // A refusal has to name the way out, so the message is searched for the option.
    EXPECT_TRUE(r.err.contains(QStringLiteral("--force")));
    r = run({ QStringLiteral("demo"), QStringLiteral("--force") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // Options are written only by the maintenance staff: the function refuses, the tool says why, exit 1.
    r = run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("PROVA"), QStringLiteral("x"), QString(), QStringLiteral("?") });
    EXPECT_EQ(r.exitCode, 1);
    // The function's own diagnosis is printed on the standard output, also when the exit status is
    // 1. Looking for it in `err` would find nothing.
    EXPECT_TRUE(r.out.contains(QStringLiteral("ERRDIAG: Operazione riservata all'assistenza"))) << r.out.toStdString();

    // One argument carries two values: what stands before ‡ is read back below from DESMENULAVORO,
    // what follows from DESMENULAVORO__1. The apostrophes show that values survive SQL quoting,
    // and 29/02/2024 is a leap day that must come back as 2024-02-29.
    r = run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fnCFMenuLavoriIns"), QStringLiteral("O'Brien‡O'Brien DE"), QStringLiteral("N"),
        QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), QString(), QStringLiteral("Prova, con virgola"), QString(), QStringLiteral("?") });
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Result: 1"))) << r.out.toStdString();

    r = run({ QStringLiteral("sql"), QStringLiteral("SELECT DESMENULAVORO, DESMENULAVORO__1, DTAFINE FROM CFMENULAVORI") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Columns are padded to the wider of heading and value. DESMENULAVORO has 13 letters and
    // O'Brien 7, so 6 blanks of padding and one before the bar make 7; the second column gets
    // there with 16 and 10.
    EXPECT_TRUE(r.out.contains(QStringLiteral("O'Brien       | O'Brien DE       | 2024-02-29"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(1 riga)")));
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT DESMENULAVORO, NOTE FROM CFMENULAVORI") });
    // Only the field with a comma in it is quoted; the apostrophe needs no quotes in CSV. The
    // whole output is compared, so an extra line such as a row count would fail too.
    EXPECT_EQ(r.out, QStringLiteral("DESMENULAVORO,NOTE\nO'Brien,\"Prova, con virgola\"\n"));
    r = run({ QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("SELECT USERNAME FROM CFCONNESSIONI") });
    // With --common the query goes to the shared part, where the demo must have listed its body
    // among the connections.
    EXPECT_TRUE(r.out.contains(QStringLiteral("CORVAN021008")));
    // floating figures in full, never with an exponent
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT 70000000.0 AS A, 1234.5 AS B, CAST(70000000 AS DOUBLE PRECISION) AS C") });
    // A whole number loses its decimal part and does not turn into 7e+07, whether it was written
    // as a decimal literal or cast to double; 1234.5 keeps its fraction.
    EXPECT_EQ(r.out, QStringLiteral("A,B,C\n70000000,1234.5,70000000\n")) << r.out.toStdString();
}

// Checks the demo's figures against each other rather than against fixed sums, so most of its
// amounts may change as long as the bookkeeping still holds.
TEST_F(CorvanDbToolTest, TheDemosMovementsHaveTheirEntriesWhichTheClosingAndTheStatementsTake)
{
    ToolRun r = run({ QStringLiteral("demo") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // every row that stands for an amount has its entry (the check lists none), and every entry balances
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
        QStringLiteral("SELECT (SELECT COUNT(*) FROM VWPRNCEMOVSENZAREG) AS SENZA, "
                       "(SELECT COUNT(*) FROM CEPRIMANOTA WHERE IDFASEBILFIN IN (1, 3, 6, 8)) AS GENERATE, "
                       "(SELECT COUNT(*) FROM (SELECT IDPRIMANOTA FROM CERIGHEPRINOT GROUP BY IDPRIMANOTA "
                       "HAVING SUM(COALESCE(IMPORTODARE, 0) - COALESCE(IMPORTOAVERE, 0)) <> 0) x) AS SBILANCIATE") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Element 0 of the split is the heading and element 1 the row. value() gives an empty text for
    // a missing element, so short output fails the comparisons below instead of reading past the
    // list.
    const QStringList figures = r.out.split(QLatin1Char('\n')).value(1).split(QLatin1Char(','));
    EXPECT_EQ(figures.value(0), QStringLiteral("0")) << r.out.toStdString();
    // Gives the two zeros their weight: a demo without any entries would also have none missing
    // and none out of balance.
    EXPECT_GT(figures.value(1).toInt(), 50) << r.out.toStdString();
    // An entry balances when its debits less its credits come to 0, as a debit row of 100 and a
    // credit row of 100 do. COALESCE counts the empty side of a row as 0; without it the
    // difference would be null and drop out of the sum.
    EXPECT_EQ(figures.value(2), QStringLiteral("0")) << r.out.toStdString();
    // what is withheld for third parties and paid over to them is neither revenue, nor cost, nor asset:
    // it passes through their debt, which the pay-overs settle
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
        QStringLiteral("SELECT c.APP, COALESCE(r.MASTRODARE, r.MASTROAVERE) AS M, SUM(COALESCE(r.IMPORTODARE, 0) - COALESCE(r.IMPORTOAVERE, 0)) AS SALDO "
                       "FROM CEPRIMANOTA p JOIN CERIGHEPRINOT r ON r.IDPRIMANOTA = p.IDPRIMANOTA JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = p.IDCAPITOLO "
                       "WHERE p.IDFASEBILFIN IN (1, 6) AND (c.APP = 'S' AND c.UEB LIKE '4%' OR c.APP = 'E' AND c.UEB LIKE '6%') "
                       "GROUP BY c.APP, COALESCE(r.MASTRODARE, r.MASTROAVERE) ORDER BY 1, 2") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Drops the heading, and with SkipEmptyParts also the empty piece after the last line break.
    QStringList thirdParties = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    // Fatal, because the four rows are read by index below. ORDER BY fixes which row is which.
    ASSERT_EQ(thirdParties.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(thirdParties[0].startsWith(QStringLiteral("E,PAC2,"))) << r.out.toStdString();
    // The minus at the end of the prefix checks the sign: the balance is debit less credit, so a
    // debt that arises shows as negative.
    EXPECT_TRUE(thirdParties[1].startsWith(QStringLiteral("E,PPD3,-"))) << r.out.toStdString();
    EXPECT_TRUE(thirdParties[2].startsWith(QStringLiteral("S,PPD1,-"))) << r.out.toStdString();
    EXPECT_TRUE(thirdParties[3].startsWith(QStringLiteral("S,PPD3,"))) << r.out.toStdString();
    // Takes the text from the third field on as a number: a row "E,PAC2,500" gives 500.
    const auto balance = [&](int row) { return thirdParties[row].section(QLatin1Char(','), 2).toLongLong(); };
    EXPECT_EQ(balance(1), -balance(0));
    // With 500 withheld the rows E read 500 and -500, and the PPD3 row under S must bring +500, so
    // that PPD3 ends at 0.
    EXPECT_EQ(balance(3), -balance(1)) << "the pay-over settles the debt towards the third party";
    // the financial closing finds the orders whose competence reaches the next year
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) FROM VWFRMCESCRITCHIUSFIN") });
    EXPECT_EQ(r.out.split(QLatin1Char('\n')).value(1), QStringLiteral("3")) << r.out.toStdString();
    // both statements form from the demo's ledgers; the staff's pay and the services reach their own lines
    for (const QStringList& call : { QStringList { QStringLiteral("call"), QStringLiteral("pkEcon.fnCEStampaContoPatrimoniale"), QStringLiteral("2026"),
                                         QStringLiteral("S"), QStringLiteral("?") },
             QStringList { QStringLiteral("call"), QStringLiteral("pkEcon.fnCEStampaContoEconomico"), QStringLiteral("2026"), QString(),
                 QStringLiteral("S"), QStringLiteral("?") } }) {
        // `call` prints "Result: 1" on success, so the output alone tells whether the statement
        // was formed.
        r = run(call);
        EXPECT_TRUE(r.out.contains(QStringLiteral("Result: 1"))) << r.out.toStdString();
    }
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
        QStringLiteral("SELECT MASTRO, CONTO FROM CECEC WHERE ESER = 2026 AND IMPORTO <> 0 AND MASTRO IN ('B1', 'E1') ORDER BY MASTRO, CONTO") });
    // Compares the complete list, so an amount landing on a further account of B1 or E1 fails as
    // much as a missing one.
    EXPECT_EQ(r.out, QStringLiteral("MASTRO,CONTO\nB1,9\nE1,10\n"));
}

// The demo's year closed and formed as a clerk does it: the conto del patrimonio opens with the cash the
// treasurer recorded and balances, net equity changing by the conto economico's result; every kind of
// revenue prints on its own line; the next year opens net equity where the year closed it.
TEST_F(CorvanDbToolTest, TheDemosYearClosesIntoBalancedStatementsAndOpensTheNext)
{
    // An ASSERT inside the helper only leaves the helper. This wrapper ends the test as well,
    // which would otherwise go on without a demo.
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    // Checks each call on the spot and names its arguments on failure, so a later wrong figure can
    // be traced to the step that went wrong. It does not stop the test.
    const auto call = [&](QStringList args) {
        const ToolRun r = run(QStringList { QStringLiteral("call") } + args);
        EXPECT_TRUE(r.out.contains(QStringLiteral("Result: 1")))
            << args.join(QLatin1Char(' ')).toStdString() << "\n"
            << r.out.toStdString();
    };
    // The first column of the first row as a whole number. A missing row, a null or a failed query
    // gives 0, so comparing two such numbers proves something only when one is known to be
    // different from 0.
    const auto number = [&](const QString& sql) {
        return run({ QStringLiteral("sql"), QStringLiteral("--csv"), sql })
            .out.split(QLatin1Char('\n'))
            .value(1)
            .toLongLong();
    };
    // Reads one column of one line of the printed conto del patrimonio. The column's name is put
    // into the text because SQL takes no bound value in its place. The statement for that year
    // must have been formed first.
    const auto line = [&](int year, int id, const char* column) {
        return number(
            QStringLiteral("SELECT %1 FROM CESTAMPACONTPATR WHERE ESER = %2 AND IDCESTCONTPATR = %3")
                .arg(QString::fromLatin1(column))
                .arg(year)
                .arg(id));
    };
    // Both kinds of closing entries are made before the statements are formed, so that the
    // statements are drawn up from closed books.
    for (const char* kind : { "F", "I" })
        call({ QStringLiteral("pkEcon.fnScritChiusura"), QStringLiteral("2026"), QString::fromLatin1(kind),
            QStringLiteral("@") });
    call({ QStringLiteral("pkEcon.fnCEStampaContoEconomico"), QStringLiteral("2026"), QString(),
        QStringLiteral("S"), QStringLiteral("?") });
    call({ QStringLiteral("pkEcon.fnCEStampaContoPatrimoniale"), QStringLiteral("2026"), QStringLiteral("S"),
        QStringLiteral("?") });

    EXPECT_EQ(line(2026, 580, "IMPCONSINI"),
        number(QStringLiteral("SELECT IMPORTO FROM CFSALDICASSA WHERE ESER = 2026")));
    // Rules out that the equality above held merely because both rows were missing and both
    // numbers were 0.
    EXPECT_GT(line(2026, 580, "IMPCONSINI"), 0);
    EXPECT_EQ(line(2026, 760, "IMPCONSFIN"), line(2026, 1160, "IMPCONSFIN"))
        << "assets equal liabilities and net equity";
    // Rows without a CODCDC are the ones read throughout this test; the filter keeps the query to
    // a single figure.
    const qint64 result = number(QStringLiteral("SELECT COMPLESSIVO FROM CESTAMPACONTOEC WHERE ESER = 2026 "
                                                "AND IDCESTCONTOEC = 50 AND CODCDC IS NULL"));
    // Opening net equity plus the year's result gives the closing one: from 1000 with a result of
    // 200 it must reach 1200.
    EXPECT_EQ(line(2026, 850, "IMPCONSFIN") - line(2026, 850, "IMPCONSINI"), result);
    // taxes, transfers and services each on their line; the third parties' debts among the other debts
    const ToolRun revenue = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
        QStringLiteral("SELECT IDCESTCONTOEC FROM CESTAMPACONTOEC WHERE ESER = 2026 AND CODCDC IS NULL AND "
                       "IDCESTCONTOEC BETWEEN 2 AND 9 "
                       "AND TOTALE <> 0 ORDER BY 1") });
    EXPECT_EQ(revenue.out, QStringLiteral("IDCESTCONTOEC\n2\n3\n4\n5\n"));
    EXPECT_LT(
        number(QStringLiteral(
            "SELECT TOTALE FROM CESTAMPACONTOEC WHERE ESER = 2026 AND IDCESTCONTOEC = 2 AND CODCDC IS NULL")),
        number(QStringLiteral("SELECT TOTALE FROM CESTAMPACONTOEC WHERE ESER = 2026 AND IDCESTCONTOEC = 11 "
                              "AND CODCDC IS NULL")));
    // Exactly one: 0 would mean that PPD3 is missing for the year or is tied to another line, 2
    // that it is counted twice.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CECONTPATR c JOIN CERIGHEMASTRI l ON l.MASTRO = "
                                    "c.MASTRO WHERE c.ESER = 2026 "
                                    "AND c.MASTRO = 'PPD3' AND l.IDCESTCONTPATR = 1100")),
        1);

    // The opening entries of 2027 carry on from the closed 2026, so they come last. The statement
    // for 2027 must then be formed before line() can read its rows.
    call({ QStringLiteral("pkEcon.fnScritApertura"), QStringLiteral("2027"), QStringLiteral("@") });
    call({ QStringLiteral("pkEcon.fnCEStampaContoPatrimoniale"), QStringLiteral("2027"), QStringLiteral("S"),
        QStringLiteral("?") });
    EXPECT_EQ(line(2027, 850, "IMPCONSINI"), line(2026, 850, "IMPCONSFIN"));
    EXPECT_EQ(line(2027, 580, "IMPCONSINI"), line(2026, 580, "IMPCONSFIN"));
}

// Compares the row count of a table before and after a series of texts that try to write, each of
// which must also end with exit 1.
TEST_F(CorvanDbToolTest, SqlNeverWrites)
{
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    const QStringList count { QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFOPZIONI") };
    const QString before = run(count).out;
    // The table must have rows to lose, otherwise a delete that got through would leave the same
    // count.
    EXPECT_NE(before, QStringLiteral("N\n0\n"));
    // The plain delete is followed by two disguises: one first ends the transaction it runs in,
    // the other hides the delete behind a harmless SELECT.
    for (const char* sql : { "DELETE FROM CFOPZIONI", "COMMIT; DELETE FROM CFOPZIONI", "SELECT 1; DELETE FROM CFOPZIONI" })
        EXPECT_EQ(run({ QStringLiteral("sql"), QString::fromLatin1(sql) }).exitCode, 1) << sql;
    EXPECT_EQ(run(count).out, before);

    // The shared table of texts, each refused with exit 1 and a message, with a connection of the
    // test's own that must survive the one that tries to end it.
    std::unique_ptr<QSqlDatabase> watcher;
    qint64 pid = 0;
    if (corvan::testing::IsPostgresRun()) {
        // Kept open during the whole loop, since one of the shared texts tries to end this very
        // session by its process number. On SQLite there is no such session and `pid` stays 0.
        watcher = std::make_unique<QSqlDatabase>(inDatabase(QStringLiteral("tooltest_watch")));
        QSqlQuery q(*watcher);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
        pid = q.value(0).toLongLong();
    }
    QTemporaryDir folder;
    // The folder is handed over for the texts that try to write a file; it is looked into after
    // the loop.
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::RefusedReadOnlyTexts(QStringLiteral("CFOPZIONI"), folder.path(), pid)) {
        SCOPED_TRACE(c.name);
        const ToolRun r = run({ QStringLiteral("sql"), c.sql });
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        // Two refusals are accepted: the tool's own, made on the text of the query, and the
        // engine's error behind the tool's heading. Either way the message must say that it is
        // about the query.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("corvan-db: La query "))
                    || r.err.startsWith(QStringLiteral("corvan-db: Errore nell'esecuzione della query: ")))
            << r.err.toStdString();
        // This is SQLite's text for a call that did not fail. Found in a refusal, it would mean
        // that the reason given is not the real one.
        EXPECT_FALSE(r.err.contains(QStringLiteral("not an error"))) << r.err.toStdString();
    }
    EXPECT_EQ(run(count).out, before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("copia.sqlite"))));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("altro.sqlite"))));
    if (watcher) {
        // Works only if the server still has the session behind the connection, so it proves that
        // the attempt to end it failed.
        EXPECT_TRUE(QSqlQuery(*watcher).exec(QStringLiteral("SELECT 1")));
        *watcher = QSqlDatabase();
        watcher.reset();
        CloseConnection(QStringLiteral("tooltest_watch"));
    }
    const ToolRun two = run({ QStringLiteral("sql"), QStringLiteral("SELECT 1 AS A; SELECT 2 AS B") });
    // Both halves only read and are refused all the same: the rule is one statement per query,
    // whatever the statements do. The text is compared whole, line break included.
    EXPECT_EQ(two.err.toStdString(), "corvan-db: La query deve essere una sola istruzione\n");
}

// Help that was asked for is a success and goes to the standard output with nothing on the error
// stream, unlike the usage text printed for a wrong command line.
TEST_F(CorvanDbToolTest, HelpPrintsTheUsageAndExitsWithZero)
{
    // The third form matters most: with --help after it, `demo` must print the usage and not begin
    // to make a demo.
    for (const QStringList& args : { QStringList { QStringLiteral("--help") }, QStringList { QStringLiteral("-h") },
             QStringList { QStringLiteral("demo"), QStringLiteral("--help") }, QStringList { QStringLiteral("help") } }) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ToolRun r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("uso: corvan-db"))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("--help")));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

// The function exists and its arguments are in order, so the exit status is 1 for the missing body
// and not 2 for wrong usage.
TEST_F(CorvanDbToolTest, CallOnAMissingBodyNamesItAndCreatesNothing)
{
    const ToolRun r = run({ QStringLiteral("call"), QStringLiteral("--schema"), QStringLiteral("CORVAN099999"),
        QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("PROVA"), QStringLiteral("x"), QString(), QStringLiteral("?") });
    EXPECT_EQ(r.exitCode, 1);
    if (corvan::testing::IsPostgresRun()) {
        // The message shows the schema in lower case, as PostgreSQL keeps a name that is not
        // quoted.
        EXPECT_TRUE(r.err.contains(QStringLiteral("Lo schema corvan099999 non esiste"))) << r.err.toStdString();
        QSqlDatabase db = inDatabase(QStringLiteral("tooltest_schemas"));
        EXPECT_FALSE(SqlRunner(db).exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = 'corvan099999'")));
        db = QSqlDatabase();
        CloseConnection(QStringLiteral("tooltest_schemas"));
    } else {
        EXPECT_TRUE(r.err.contains(QDir(dir.path()).filePath(QStringLiteral("CORVAN099999.sqlite")))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("non esiste"))) << r.err.toStdString();
        // SQLite by default creates a missing file when it is opened, so an empty folder shows
        // that the tool does not leave a new database behind a refused call.
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
}

TEST_F(CorvanDbToolTest, DataFolderAndDatabaseFilesAreTheOwnersOnly)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "files are SQLite's";
    // Two levels that do not exist yet, so the tool has to create the data folder itself and the
    // mode found is the one it chose.
    const QString data = dir.filePath(QStringLiteral("nuova/dati"));
    base = { QStringLiteral("--engine"), QStringLiteral("sqlite"), QStringLiteral("--data"), data };
    // Made in place and not copied, because the folders for the invoices are stored in the body as
    // full paths below the data folder in use when it was made.
    ASSERT_EQ(run({ QStringLiteral("demo") }).exitCode, 0);
    ASSERT_EQ(run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") }).exitCode, 0);
    EXPECT_EQ(modeOf(data), 0700);
    // the demo's electronic invoices are kept under the data folder, each folder with its style sheets
    for (const auto& [option, side] : { std::pair{ "FATACQPATHXML", "Acquisti" }, std::pair{ "FATVENPATHXML", "Vendite" } }) {
        SCOPED_TRACE(option);
        const QString folder = QDir(data).filePath(QStringLiteral("FattureXML/") + QString::fromLatin1(side));
        const ToolRun r = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
            QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = '%1'").arg(QString::fromLatin1(option)) });
        // The option must hold the full path of the folder; the checks below then look at that
        // same folder on disk.
        EXPECT_EQ(r.out, QStringLiteral("OPZIONE\n") + folder + QStringLiteral("\n"));
        EXPECT_EQ(modeOf(folder), 0700);
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("FatturaPA.xsl"))).isFile());
    }
    // The common part, the demo's body and the body made by `create`: the rule must hold for each
    // way a database file comes into being.
    for (const char* file : { "tirm.sqlite", "CORVAN021008.sqlite", "CORVAN022205.sqlite" }) {
        SCOPED_TRACE(file);
        EXPECT_EQ(modeOf(QDir(data).filePath(QString::fromLatin1(file))), 0600);
    }
    // A file made readable by others is the owner's again at its next use.
    const QString body = QDir(data).filePath(QStringLiteral("CORVAN021008.sqlite"));
    ::chmod(QFile::encodeName(body).constData(), 0644);
    // The function refuses this call, hence the 1. Opening the body is enough for the tool to put
    // the mode right, so no successful write is needed.
    ASSERT_EQ(run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("PROVA"), QStringLiteral("x"),
                  QString(), QStringLiteral("?") })
                  .exitCode,
        1);
    EXPECT_EQ(modeOf(body), 0600);
}

// A demo stopped half-way leaves no half-made body: the next start makes it; a forced demo that is
// stopped leaves the old body and its connection as they were.
TEST_F(CorvanDbToolTest, AStoppedDemoIsMadeAgainAndNeverLeavesAHalfMadeBody)
{
    const QStringList users { QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFUTENTI") };
    const QStringList connections { QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("--csv"),
        QStringLiteral("SELECT USERNAME FROM CFCONNESSIONI ORDER BY USERNAME") };

    // Ends the first demo while its body is still incomplete, on an otherwise empty place.
    stopDemoHalfWay({ QStringLiteral("demo") });
    // A body may be listed only once it is complete. The comparison also accepts a failed query,
    // since the common part itself may not be there yet.
    EXPECT_NE(run(connections).out, QStringLiteral("USERNAME\nCORVAN021008\n")) << "a stopped demo listed its body";
    ToolRun r = run({ QStringLiteral("demo"), QStringLiteral("--if-missing") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The message proves that the body was made now and that the remains of the stopped run were
    // not taken for a finished one.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Creato l'ente dimostrativo CORVAN021008"))) << r.out.toStdString();
    EXPECT_EQ(run(users).out, QStringLiteral("N\n1\n"));

    // Complete: nothing to do, nothing asked.
    r = run({ QStringLiteral("demo"), QStringLiteral("--if-missing") }, QString());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Silence is the sign that nothing was made, since making the demo prints the line checked
    // above.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();

    // This time a complete body is in place. The new one is built apart from it, so the kill must
    // hit only the unfinished copy.
    stopDemoHalfWay({ QStringLiteral("demo"), QStringLiteral("--force") });
    EXPECT_EQ(run(users).out, QStringLiteral("N\n1\n"));
    EXPECT_EQ(run(connections).out, QStringLiteral("USERNAME\nCORVAN021008\n"));
    r = run({ QStringLiteral("demo"), QStringLiteral("--if-missing") }, QString());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << "the old body stayed complete";
}

// A body with work in it is never made again because its common part is gone: the connection list
// is made again around it, and nothing is asked.
TEST_F(CorvanDbToolTest, AMissingCommonPartIsMadeAgainAroundTheBodyKeepingItsWork)
{
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    // A row that a newly made demo does not have. Finding it again at the end proves that the body
    // was kept and not made anew.
    ToolRun r = run({ QStringLiteral("call"), QStringLiteral("pkContPerson.fnCFMenuLavoriIns"),
        QStringLiteral("Lavoro del giorno"), QStringLiteral("N"), QStringLiteral("01/02/2026"),
        QStringLiteral("28/02/2026"), QString(), QString(), QString(), QStringLiteral("?") });
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    if (corvan::testing::IsPostgresRun()) {
        {
            QSqlDatabase db = inDatabase(QStringLiteral("tooltest_common"));
            // Only the list is emptied here and its schema stays, whereas the SQLite branch
            // removes the whole common database.
            SqlRunner(db).exec(QStringLiteral("DELETE FROM tirm.CFCONNESSIONI"));
        }
        CloseConnection(QStringLiteral("tooltest_common"));
    } else {
        // The -wal and -shm files belong to the database file and go with it; a leftover log must
        // not meet a new file of the same name.
        for (const char* suffix : { "", "-wal", "-shm" })
            QFile::remove(QDir(dir.path()).filePath(QStringLiteral("tirm.sqlite") + QLatin1String(suffix)));
    }
    // Runs without a password in the environment: the body already has its users, so restoring the
    // list around it needs none.
    r = run({ QStringLiteral("demo"), QStringLiteral("--if-missing") }, QString());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("password"))) << r.err.toStdString();
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"),
        QStringLiteral("SELECT DESMENULAVORO FROM CFMENULAVORI") });
    EXPECT_EQ(r.out, QStringLiteral("DESMENULAVORO\nLavoro del giorno\n")) << "the body's work stayed";
    r = run({ QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("--csv"),
        QStringLiteral("SELECT USERNAME FROM CFCONNESSIONI") });
    EXPECT_EQ(r.out, QStringLiteral("USERNAME\nCORVAN021008\n"));
}

// A body file that cannot be read is refused as it is, never replaced; the check says what is wrong
// and the recovery saves what can be read into a new file beside it.
TEST_F(CorvanDbToolTest, ADamagedBodyIsRefusedUntouchedCheckedAndRecoveredBesideIt)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "a body's file is SQLite's";
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    const QString file = QDir(dir.path()).filePath(QStringLiteral("CORVAN021008.sqlite"));
    // Leaves the main file as the only copy of the data, so that the cut below cannot be made good
    // from a log and the digest covers all there is.
    for (const char* suffix : { "-wal", "-shm" })
        QFile::remove(file + QLatin1String(suffix));
    // A digest of the whole file, so that even a repair of a single byte by one of the commands
    // would show.
    const auto digest = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const qint64 size = QFileInfo(file).size();
    // the last tenth of the file lost, as a copy cut short
    ASSERT_EQ(truncate(QFile::encodeName(file).constData(), size - size / 10), 0);
    // Taken after the cut, as the reference: the refusals and the recovery must leave exactly
    // these bytes.
    const QByteArray damaged = digest();
    ToolRun r = run({ QStringLiteral("demo"), QStringLiteral("--if-missing") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(file)) << r.err.toStdString();
    // The refusal has to name both the file and the command that helps, since the user is not
    // shown the engine's own text.
    EXPECT_TRUE(r.err.contains(QStringLiteral("corvan-db recover"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("SQL:")))
        << "the engine's text goes to the log: " << r.err.toStdString();
    EXPECT_EQ(run({ QStringLiteral("demo"), QStringLiteral("--force") }).exitCode, 1)
        << "not even --force replaces it";
    EXPECT_EQ(digest(), damaged);

    r = run({ QStringLiteral("check") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ha dei problemi"))) << r.err.toStdString();
    // Succeeds although the source is damaged: it counts as done when what can be read has been
    // saved to a new file.
    r = run({ QStringLiteral("recover") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(digest(), damaged);
    // The middle of the name is chosen by the tool, hence the pattern.
    const QStringList saved
        = QDir(dir.path()).entryList({ QStringLiteral("CORVAN021008.recuperato-*.sqlite") });
    // Fatal, because first() below needs an element. Exactly one also means that the single run
    // did not leave several attempts behind.
    ASSERT_EQ(saved.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(saved.first())) << r.out.toStdString();
    // the recovered file reads as a body of its own name
    const QString recovered = QFileInfo(saved.first()).completeBaseName();
    // The tool finds a body's file by the name given to --schema, so after the rename RECUPERATO
    // leads to RECUPERATO.sqlite and the recovered data can be queried like any other body.
    QFile::rename(QDir(dir.path()).filePath(saved.first()),
        QDir(dir.path()).filePath(QStringLiteral("RECUPERATO.sqlite")));
    r = run({ QStringLiteral("--schema"), QStringLiteral("RECUPERATO"), QStringLiteral("sql"),
        QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFUTENTI") });
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n")) << r.err.toStdString() << recovered.toStdString();
}

// The list of connections is shared by the bodies, so making or remaking one of them must change
// its own row only.
TEST_F(CorvanDbToolTest, ADemoForOneBodyKeepsTheOtherBodiesConnections)
{
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    ASSERT_EQ(run({ QStringLiteral("demo"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") }).exitCode, 0);
    const QStringList connections { QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("--csv"),
        QStringLiteral("SELECT USERNAME, DESCONNESSIONE FROM CFCONNESSIONI ORDER BY USERNAME") };
    // The second body's description has its name added, which keeps the two apart in a list.
    // Comparing all rows also catches one that was doubled or lost.
    const QString both = QStringLiteral("USERNAME,DESCONNESSIONE\nCORVAN021008,COMUNE DI ESEMPIO\nCORVAN022205,COMUNE DI ESEMPIO CORVAN022205\n");
    EXPECT_EQ(run(connections).out, both);
    ToolRun r = run({ QStringLiteral("demo"), QStringLiteral("--force"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(run(connections).out, both);
    // No --schema, so this reads the first body, which must still open with its one user after the
    // other was forced.
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT DESUTENTE FROM CFUTENTI") });
    EXPECT_EQ(r.out, QStringLiteral("DESUTENTE\nADMIN\n")) << r.err.toStdString();
}

TEST_F(CorvanDbToolTest, AFolderThatCannotBeWrittenIsNamedNotTakenForAnExistingSchema)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "folders are SQLite's";
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    // Locked only after the demo has been copied in. As a local it unlocks the folder before the
    // fixture deletes it.
    ReadOnlyFolder locked(dir.path());
    if (!locked.holds())
        GTEST_SKIP() << "this system lets the test write in any folder";
    ToolRun r = run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    EXPECT_EQ(r.exitCode, 1);
    // The file that could not be created is named in full, so the user sees which folder is meant.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Impossibile creare il database ") + QDir(dir.path()).filePath(QStringLiteral("CORVAN022205.sqlite"))))
        << r.err.toStdString();
    r = run({ QStringLiteral("demo"), QStringLiteral("--force") });
    EXPECT_EQ(r.exitCode, 1);
    // A failure to write must not be mistaken for the refusal to overwrite, which would send the
    // user back to the --force just given.
    EXPECT_FALSE(r.err.contains(QStringLiteral("esiste già"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Impossibile "))) << r.err.toStdString();
    // A database in WAL mode cannot be read there either: the folder is named as the reason.
    r = run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFUTENTI") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("la cartella %1 non è scrivibile").arg(dir.path()))) << r.err.toStdString();
    // The engine's English wording stays out of what the user reads; the message above gives the
    // reason in the tool's own words.
    EXPECT_FALSE(r.err.contains(QStringLiteral("readonly"))) << r.err.toStdString();
}

TEST_F(CorvanDbToolTest, AnArgumentThatIsNotUtf8IsRefusedByTheFunction)
{
    ASSERT_NO_FATAL_FAILURE(preparedDemo());
    // The shell hands the tool the byte 0xFF inside the text of a reminder.
    QProcess p;
    // run() cannot be used: QProcess takes its arguments as QString, which cannot carry a lone
    // byte 0xFF. A shell builds the argument instead.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVAN_ADMIN_PASSWORD"), QStringLiteral("Prova-1"));
    p.setProcessEnvironment(env);
    // The tool's path becomes $0 and what follows it becomes $@, so the shell replaces itself with
    // the tool, the options and the function's name, then adds the values. The octal \377 is 3·64
    // + 7·8 + 7 = 255, the byte 0xFF in the middle of the word.
    QStringList args { QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$@\" \"$(printf 'Prom\\377emoria')\" N 01/02/2024 29/02/2024 '' '' '' '?'"),
        CorvanPath(CORVAN_DB_TOOL) };
    args << base << QStringLiteral("call") << QStringLiteral("pkContPerson.fnCFMenuLavoriIns");
    p.start(QStringLiteral("/bin/sh"), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 1) << out.toStdString() << p.readAllStandardError().toStdString();
    // On its way in the byte becomes the lone surrogate U+DCFF, that is 0xDC00 + 0xFF. The
    // function can thus recognise it and name the column, where a replacement character would have
    // been stored as ordinary text.
    EXPECT_TRUE(out.contains(QStringLiteral("ERRDIAG: Valore non valido per DESMENULAVORO: contiene caratteri nulli o non UTF-8"))) << out.toStdString();
    // The demo starts without reminders, so a count of 0 shows that the refused text was not
    // stored in any form.
    EXPECT_EQ(run({ QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFMENULAVORI") }).out,
        QStringLiteral("N\n0\n"));
}

// Each is refused before any body is opened: exit 2, where a missing body would give 1.
TEST_F(CorvanDbToolTest, WrongUsageExitsWithTwoAndSaysWhy)
{
    // A command line and a piece of the message it must give, so that a case cannot pass by
    // failing for another reason.
    struct Case {
        QStringList args;
        const char* says;
    };
    const Case cases[] = {
        { {}, "uso: corvan-db" },
        { { QStringLiteral("boh") }, "comando sconosciuto: boh" },
        { { QStringLiteral("--engine"), QStringLiteral("oracle"), QStringLiteral("sql"), QStringLiteral("SELECT 1") }, "motore sconosciuto" },
        { { QStringLiteral("call"), QStringLiteral("pkNessuno.fnNiente") }, "Funzione sconosciuta: pkNessuno.fnNiente" },
        { { QStringLiteral("call"), QStringLiteral("pkContPerson.fncfOpzioniIns"), QStringLiteral("X") }, "vuole 5 argomenti" },
        { { QStringLiteral("sql") }, "una sola interrogazione" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    }
}

// `create` must refuse a schema that exists, while `upgrade` needs one.
TEST_F(CorvanDbToolTest, CreateAndUpgradeABodysSchema)
{
    ToolRun r = run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") }).exitCode, 1);
    r = run({ QStringLiteral("upgrade"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("sql"), QStringLiteral("--schema"), QStringLiteral("CORVAN022205"), QStringLiteral("SELECT COUNT(*) AS N FROM CFVERSIONI") });
    // CFVERSIONI holds one row after a create and gains one with the upgrade, hence 2. The line
    // breaks around the figure keep it from matching inside a longer number.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n2\n"))) << r.out.toStdString();
    // A name that is no plain identifier counts as wrong usage, so the status is 2 and not the 1
    // of a failed creation.
    EXPECT_EQ(run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("X;DROP") }).exitCode, 2);
}

// A create stopped half-way leaves no schema (no file, no PostgreSQL schema): nothing takes it for a
// body, and the next create makes it whole.
TEST_F(CorvanDbToolTest, AStoppedCreateLeavesNoSchemaBehind)
{
    const QString body = QStringLiteral("CORVAN022205");
    // Looks for the schema under its final name only, so a leftover working file does not count:
    // what matters is whether something could be taken for a body.
    auto schemaLeft = [&] {
        if (!corvan::testing::IsPostgresRun())
            return QFileInfo::exists(QDir(dir.path()).filePath(body + QStringLiteral(".sqlite")));
        const QString name = QStringLiteral("tooltest_schemas");
        bool found = false;
        {
            QSqlDatabase db = inDatabase(name);
            // The catalogue holds the name in lower case, so the bound value has to be lowered to
            // match.
            found = SqlRunner(db).exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), { body.toLower() });
        }
        CloseConnection(name);
        return found;
    };
    // The body's name is passed on as well, since on SQLite the moment to kill is recognised by
    // that body's working file.
    stopDemoHalfWay({ QStringLiteral("create"), QStringLiteral("--schema"), body }, body);
    EXPECT_FALSE(schemaLeft()) << "a stopped create left its schema";
    const QStringList versions { QStringLiteral("sql"), QStringLiteral("--schema"), body, QStringLiteral("--csv"),
        QStringLiteral("SELECT COUNT(*) AS N FROM CFVERSIONI") };
    EXPECT_EQ(run(versions).exitCode, 1) << "no body to read";
    ToolRun r = run({ QStringLiteral("create"), QStringLiteral("--schema"), body });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // One version row shows that the schema comes from a single complete create and that nothing
    // of the stopped one was counted in.
    EXPECT_EQ(run(versions).out, QStringLiteral("N\n1\n"));
}

// The installation's password of the read-only roles: each schema is made with it on its role, which the
// tool's queries then log in as.
TEST_F(CorvanDbToolTest, SchemasAreMadeWithTheReadOnlyRolesPasswordSet)
{
    // Chosen to be awkward: the quotes would end an SQL literal if they were not doubled, and %1
    // would be replaced if the text went through QString::arg once more. The variable stays set
    // for the later runs, which have to log in with the same password.
    environment.insert(QStringLiteral("CORVAN_PG_RO_PASSWORD"), QStringLiteral("Sola 'lettura' %1"));
    ToolRun r = run({ QStringLiteral("create"), QStringLiteral("--common") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("create"), QStringLiteral("--schema"), QStringLiteral("CORVAN022206") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("sql"), QStringLiteral("--schema"), QStringLiteral("CORVAN022206"), QStringLiteral("--csv"),
        QStringLiteral("SELECT COUNT(*) AS N FROM CFVERSIONI") });
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n")) << r.err.toStdString();
    r = run({ QStringLiteral("sql"), QStringLiteral("--common"), QStringLiteral("--csv"), QStringLiteral("SELECT COUNT(*) AS N FROM CFVERSIONI") });
    EXPECT_EQ(r.out, QStringLiteral("N\n1\n")) << r.err.toStdString();
    if (corvan::testing::IsPostgresRun()) {
        // what the server keeps is the verifier of the password it was sent
        const QString name = QStringLiteral("tooltest_roles");
        {
            QSqlDatabase db = inDatabase(name);
            // pg_authid is readable by superusers only, so this needs the test's own connection.
            // The role is named after the schema in lower case with _ro added.
            EXPECT_TRUE(SqlRunner(db).scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = 'corvan022206_ro'"))
                            .toString()
                            .startsWith(QStringLiteral("SCRAM-SHA-256$")));
        }
        CloseConnection(name);
    }
}

// The database's superuser makes and upgrades the schemas for the program's own login role: every
// object belongs to that role, a table the upgrade adds and a view that an earlier run left to the
// superuser included, so the program works as its role with no grant of the DBA's.
TEST_F(CorvanDbToolTest, SchemasMadeAndUpgradedByTheSuperuserAreTheProgramsRoles)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "roles are PostgreSQL's";
    // A plain login role without further rights, so whatever it can do later comes from owning the
    // objects.
    const QString role = makeRole();
    const QString body = QStringLiteral("CORVAN022207");
    ToolRun r = run({ QStringLiteral("demo"), QStringLiteral("--owner"), role });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({ QStringLiteral("create"), QStringLiteral("--schema"), body, QStringLiteral("--owner"), role });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // what an upgrade of the earlier kind left: a view of the superuser's, a table it is to add
    {
        const QString name = QStringLiteral("tooltest_break");
        {
            QSqlDatabase db = inDatabase(name);
            SqlRunner sql(db);
            // CURRENT_USER is the user of this connection, so the view passes from the program's
            // role to the one that runs the upgrades.
            sql.execDirect(QStringLiteral("ALTER VIEW corvan021008.vwfrmcfanagrcreddeb OWNER TO CURRENT_USER"));
            // CASCADE also takes along what depends on the table, which the upgrade then has to
            // provide again together with the table.
            sql.execDirect(QStringLiteral("DROP TABLE corvan021008.pibmcategorie CASCADE"));
        }
        CloseConnection(name);
    }
    // No --owner here: the upgrade has to go by the role that already owns the schema. The three
    // runs cover the demo's body, the common part and the second body.
    for (const QStringList& upgrade : { QStringList { QStringLiteral("upgrade") }, QStringList { QStringLiteral("upgrade"), QStringLiteral("--common") },
             QStringList { QStringLiteral("upgrade"), QStringLiteral("--schema"), body } }) {
        r = run(upgrade);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    const QString name = QStringLiteral("tooltest_owners");
    {
        QSqlDatabase db = inDatabase(name);
        SqlRunner sql(db);
        // In lower case, since the values are compared with the names as the catalogue stores
        // them.
        const QVariantList schemas { QStringLiteral("corvan021008"), body.toLower(), QStringLiteral("tirm") };
        // All three schemas must belong to the role. A count below 3 means that one is missing or
        // has another owner.
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_namespace WHERE nspname IN (?, ?, ?) AND pg_get_userbyid(nspowner) = ?"),
                      schemas + QVariantList { role })
                      .toInt(),
            3);
        // Lists the names of the relations with another owner, so a failure shows which they are.
        // Over no rows string_agg gives null, which reads as the empty text expected here.
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT string_agg(CAST(c.oid AS regclass)::text, ', ') FROM pg_class c JOIN pg_namespace n "
                                            "ON n.oid = c.relnamespace WHERE n.nspname IN (?, ?, ?) AND pg_get_userbyid(c.relowner) <> ?"),
                      schemas + QVariantList { role })
                      .toString(),
            QString());
        // Functions are kept in a catalogue of their own, so the check of the relations above does
        // not cover them.
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                            "WHERE n.nspname IN (?, ?, ?) AND pg_get_userbyid(p.proowner) <> ?"),
                      schemas + QVariantList { role })
                      .toInt(),
            0);
    }
    CloseConnection(name);

    // the program's role: a stored call, and the view and the table of the upgrade
    const QStringList asProgram { QStringLiteral("--pg-user"), role };
    // The role's option stands after those of `base`, which may already name a user, so this
    // relies on the later one counting.
    r = run(asProgram + QStringList { QStringLiteral("call"), QStringLiteral("pkContPerson.fnCFMenuLavoriIns"), QStringLiteral("Prova"),
                                       QStringLiteral("N"), QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), QString(), QString(),
                                       QString(), QStringLiteral("?") });
    EXPECT_TRUE(r.out.contains(QStringLiteral("Result: 1"))) << r.out.toStdString() << r.err.toStdString();
    // Connects as the program would, with the role's own login and not the superuser's, so a
    // missing right shows as an error.
    ServerSettings program = settings;
    program.pgDatabase = database;
    program.pgUser = role;
    for (const QString& schema : { QStringLiteral("CORVAN021008"), body }) {
        const QString c = QStringLiteral("tooltest_program");
        {
            QSqlDatabase db = OpenBodyConnection(program, schema, c);
            SqlRunner sql(db);
            // Reads the view that had been handed to the superuser; for the second body it shows
            // that a newly created schema is as usable as an upgraded one.
            EXPECT_NO_THROW(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWFRMCFANAGRCREDDEB"))) << schema.toStdString();
            // Deleting takes more than reading, and in the first body this is the table that the
            // upgrade had to create again.
            EXPECT_NO_THROW(sql.exec(QStringLiteral("DELETE FROM PIBMCATEGORIE"))) << schema.toStdString();
            // Adding a view takes the right to create in the schema itself, not just rights on
            // what is already in it.
            EXPECT_NO_THROW(sql.execDirect(QStringLiteral("CREATE VIEW VWPROVA_1 AS SELECT 1 AS UNO"))) << schema.toStdString();
        }
        CloseConnection(c);
    }
    // The view was made outside the tool, by the program's role. The tool's query must reach it
    // all the same, so read access has to extend to objects added later.
    r = run(asProgram + QStringList { QStringLiteral("sql"), QStringLiteral("--csv"), QStringLiteral("SELECT UNO FROM VWPROVA_1") });
    EXPECT_EQ(r.out, QStringLiteral("UNO\n1\n")) << r.err.toStdString();
}

// A role that may make a schema but not change the read-only role leaves its password to the DBA:
// nothing it prints shows the password or its verifier, nor the statement that would have set it.
TEST_F(CorvanDbToolTest, ARoleThatMayNotChangeTheReadOnlyRolePrintsNoSecret)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "roles are PostgreSQL's";
    const QString body = QStringLiteral("CORVAN022208");
    // The name is fixed and roles outlive the database, so the role may be there from an earlier
    // run. PostgreSQL has no IF NOT EXISTS for CREATE ROLE, hence the block.
    server(QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'corvan022208_ro') THEN "
                          "CREATE ROLE corvan022208_ro LOGIN NOINHERIT; END IF; END $$"));
    const QString dba = makeRole();
    // The role may create schemas in this database and nothing more; in particular it has no right
    // to alter the read-only role made above by another user.
    server(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(database, dba));
    const QString password = QStringLiteral("Segreta-di-prova-7");
    environment.insert(QStringLiteral("CORVAN_PG_RO_PASSWORD"), password);
    const ToolRun r = run({ QStringLiteral("--pg-user"), dba, QStringLiteral("create"), QStringLiteral("--schema"), body });
    // The password that could not be set does not fail the command: the schema is made, and what
    // remains is left to the administrator.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both streams are searched, without regard to case, for the password, for the start of its
    // verifier and for words of the statement, so that even a quoted error text is noticed.
    for (const QString& out : { r.out, r.err })
        for (const QString& secret : { password, QStringLiteral("SCRAM-SHA-256"), QStringLiteral("ALTER ROLE"), QStringLiteral("PASSWORD") })
            EXPECT_FALSE(out.contains(secret, Qt::CaseInsensitive)) << secret.toStdString() << " in " << out.toStdString();
}

} // namespace
