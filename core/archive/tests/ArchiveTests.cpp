/*
 * Drives a body's schema through export, import, recompile and sequence regeneration, with the
 * message boxes answered by a script. The usual path is a dump made through the export form, an
 * import under a fresh user name, a second connection onto the result, and a comparison of row
 * counts and checksums with the origin. The suite's constructor points process-wide settings
 * (stored procedure, session code, transfer folder) at the test's own objects, and its destructor
 * clears them. Where SQLite and PostgreSQL behave differently, a test branches or skips.
 */
#include "core/archive/ArchiveForms.h"
#include "core/archive/ArchiveTransfer.h"
#include "database/archive/ArchiveDatabase.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QLabel>
#include <QUuid>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace corvan;
using corvan::testing::BodyFixture;
using corvan::testing::ScriptedResponder;

namespace {

// A table of our own with a generated key, texts outside ASCII and nulls, so that a lost character, a
// lost null or a sequence left behind shows.
void declareProbeModule()
{
    // The declaration holds for the whole process while the suite builds a new body for each test.
    // std::exchange returns the old value, so the first call goes on to declare and later ones
    // leave at once.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    using namespace corvan::db;
    Module& m = DeclareModule(QStringLiteral("archiveprobe"), 1);
    m.table(QStringLiteral("ARCPROVA"))
        .integer(QStringLiteral("IDRPROVA"), Required)
        .text(QStringLiteral("DESPROVA"), 200, MultiLang)
        .amount(QStringLiteral("IMPPROVA"))
        .date(QStringLiteral("DTAPROVA"))
        .primaryKey({ QStringLiteral("IDRPROVA") })
        .lockStamp();
    // The view gives the recompile tests something declared that they can drop and expect back.
    m.view(QStringLiteral("VWARCPROVA"), QStringLiteral("SELECT IDRPROVA, DESPROVA FROM ARCPROVA"));
    m.entity(QStringLiteral("pkArcProva"), QStringLiteral("ArcProva"), QStringLiteral("ARCPROVA")).generatedKey();
    // The keys 7 and 41 leave a gap on purpose: the highest key differs from the row count of 2,
    // so a sequence raised to the count instead of the maximum is noticed. The second row names
    // neither amount nor date, which leaves nulls to carry through the dump.
    m.demo([](DemoContext& d) {
        d.insert(QStringLiteral("ARCPROVA"), { { QStringLiteral("IDRPROVA"), 7 }, { QStringLiteral("DESPROVA"), QStringLiteral("Città‡Stadt") },
                                                 { QStringLiteral("IMPPROVA"), qint64(123456) }, { QStringLiteral("DTAPROVA"), QStringLiteral("31/12/2024") } });
        d.insert(QStringLiteral("ARCPROVA"), { { QStringLiteral("IDRPROVA"), 41 }, { QStringLiteral("DESPROVA"), QStringLiteral("l'€ e \"virgolette\"") } });
    });
}

// The row count stands beside the hash so that a failure tells lost or doubled rows from rows
// whose content changed.
struct Fingerprint {
    qint64 rows = 0;
    QByteArray checksum;
    bool operator==(const Fingerprint& o) const { return rows == o.rows && checksum == o.checksum; }
};

// Count and checksum of every declared table: rows as text (null marked), sorted, hashed.
std::map<QString, Fingerprint> fingerprints(QSqlDatabase db)
{
    // The keys of the map come from the declared modules, not from the database. A declared table
    // missing from a copy therefore shows as a failed query with 0 rows, never as a smaller map,
    // and a table no module declares is not compared.
    std::map<QString, Fingerprint> out;
    for (db::Module* m : db::Modules(db::SchemaKind::Body))
        for (const db::Table& t : m->tables()) {
            QSqlQuery q(db);
            // A non-fatal check, because ASSERT_ macros need a function returning void. After a
            // failed query the loop below finds no rows and the table gets the print of an empty
            // one.
            EXPECT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1").arg(t.name()))) << q.lastError().text().toStdString();
            QStringList rows;
            while (q.next()) {
                QStringList cols;
                const QSqlRecord r = q.record();
                // Names are put in upper case because PostgreSQL folds unquoted ones to lower case
                // and SQLite keeps them as declared. A field becomes text such as "IDRPROVA=41",
                // and the null mark keeps a null apart from an empty text.
                for (int i = 0; i < r.count(); ++i)
                    cols << r.fieldName(i).toUpper() + QLatin1Char('=')
                            + (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                // Sorting by name makes the print independent of the order in which the columns
                // stand in the table.
                cols.sort();
                // Control characters separate columns (0x1F) and rows (0x1E), since a comma or
                // line break could occur in the data and make two different tables read alike.
                rows << cols.join(QChar(0x1F));
            }
            // The SELECT has no ORDER BY, so the order of rows may differ between origin and copy
            // without any loss.
            rows.sort();
            Fingerprint f;
            f.rows = rows.size();
            f.checksum = QCryptographicHash::hash(rows.join(QChar(0x1E)).toUtf8(), QCryptographicHash::Sha256).toHex();
            out[t.name()] = f;
        }
    return out;
}

// Every test gets its own body, transfer folder and stored procedure. Tests needing a copy take a
// name from newUser, import into it, and read it through openSchema; both helpers record what they
// hand out, and the destructor works through those records.
class ArchiveSuite : public ::testing::Test {
protected:
    // Both declarations have to come before the BodyFixture is built, so that its schema includes
    // the probe table and the archive's objects. The raw pointer goes straight into the unique_ptr
    // member, which owns it.
    static BodyFixture* makeBody()
    {
        declareProbeModule();
        db::RegisterArchiveDatabase();
        return new BodyFixture();
    }

    ArchiveSuite()
        : body(makeBody())
        , proc(body->connectionName(), body->bodyUser())
    {
        // The address of a member is handed to a global, so the destructor must take it back
        // before the member is gone.
        SetArchiveStoredProc(&proc);
        SetSessionCode(body->sessionText());
        archive::SetTransferFolder(transfer.path());
    }

    ~ArchiveSuite() override
    {
        // The inner braces end the QSqlDatabase handle before removeDatabase runs; Qt warns that
        // the connection is still in use when a handle outlives it.
        for (const QString& name : opened) {
            { QSqlDatabase::database(name, false).close(); }
            QSqlDatabase::removeDatabase(name);
        }
        // Imported schemas live in a shared PostgreSQL database and would outlast the test. The
        // body's connection is still open here because members are destroyed after this block. IF
        // EXISTS covers names whose import was refused or failed.
        if (corvan::testing::IsPostgresRun())
            for (const QString& s : created) {
                QSqlQuery q(body->connection());
                q.exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(s.toLower()));
            }
        SetArchiveStoredProc(nullptr);
        SetSessionCode(QString());
        archive::SetTransferFolder(QString());
    }

    // The schema's own name as the import takes it ("Utente di provenienza").
    QString originUser() const { return body->database().schemaName().toUpper(); }

    // A fresh user name for the import, unique on a shared PostgreSQL database.
    QString newUser()
    {
        // Id128 gives hex digits without braces or dashes, so the name stays a plain identifier.
        // Ten characters of prefix and twelve digits make 22, well below PostgreSQL's limit of 63.
        // The name is recorded before any schema exists, so a test that stops halfway is still
        // cleaned up.
        const QString u = (QStringLiteral("CORVANIMP_") + QUuid::createUuid().toString(QUuid::Id128).left(12)).toUpper();
        created << u;
        return u;
    }

    // A connection to another user's schema beside the body's.
    QSqlDatabase openSchema(const QString& user)
    {
        // The running number gives every call a connection of its own, even for a user opened
        // before: archive_target_0, then archive_target_1.
        const QString name = QStringLiteral("archive_target_%1").arg(opened.size());
        opened << name;
        if (corvan::testing::IsPostgresRun()) {
            // The clone takes over host, database and account but not the session's state, so the
            // search path has to be set again before unqualified table names lead to the other
            // user's schema.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(body->connection(), name);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral("SET search_path TO %1").arg(user.toLower())));
            return db;
        }
        // SQLite creates a missing file when it is opened, so call this only after the import that
        // should have made it; otherwise the result is an empty database.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(body->database().dataFolder()).filePath(user + QStringLiteral(".sqlite")));
        EXPECT_TRUE(db.open());
        return db;
    }

    // Gives the first column of the first row. Without a row the QVariant is invalid and its
    // toInt() is 0, so a caller expecting 0 should ask for a COUNT, which always returns a row.
    QVariant scalar(QSqlDatabase db, const QString& sql)
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // Answers the form's confirmation with yes and returns the dump's path. The path comes back
    // even when the export failed, since the checks here do not stop the test; callers that depend
    // on the file assert that it exists. The name carries user and date, so a second export on the
    // same day goes to the same path.
    QString exportNow()
    {
        ScriptedResponder answers({ ResultYes });
        TFormExport form;
        form.Setup(QStringLiteral("Esportazione"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
        EXPECT_TRUE(form.Esegui()) << (answers.count() ? answers.last().text.toStdString() : std::string());
        EXPECT_EQ(form.ProgressBar->value(), 100);
        return form.DumpFile();
    }

    // The three texts go into the form as given, so bad names meet the form's own checks. The
    // responder belongs to the caller, who can still read the boxes after the form is gone.
    bool importNow(const QString& file, const QString& origin, const QString& target, ScriptedResponder& answers)
    {
        TFormImport form;
        form.EdtFile->setText(file);
        form.EdtUtenteProvenienza->setText(origin);
        form.EdtUtenteGenerare->setText(target);
        return form.Esegui();
    }

    // The order of declaration matters: proc is built from body's connection name, so body must
    // precede it. Destruction runs backwards, which ends proc before body and removes the transfer
    // folder last.
    QTemporaryDir transfer;
    std::unique_ptr<BodyFixture> body;
    TCVStoredProc proc;
    QStringList opened;
    QStringList created;
};

} // namespace

TEST(ArchiveNames, ExportFileCarriesUserAndDate)
{
    // Month and day are padded to two digits, so the files of one user sort by date.
    EXPECT_EQ(archive::DateStamp(QDate(2024, 3, 5)), QStringLiteral("_2024_03_05"));
    EXPECT_EQ(archive::ExportFileName(QStringLiteral("CORVAN021008"), QDate(2024, 3, 5)), QStringLiteral("EXPORTCORVAN021008_2024_03_05.dmp"));
}

TEST(ArchiveNames, CommandsAreRegistered)
{
    // Runs without the suite: the three commands must be found with no body open.
    RegisterArchiveForms();
    for (const char* code : { "COMPVWPK", "IMPORTARC", "ESPORTARC" })
        EXPECT_TRUE(CommandDispatcher::instance().IsAvailable(QLatin1String(code))) << code;
}

TEST_F(ArchiveSuite, ExportAndImportBringEveryRowBack)
{
    const auto before = fingerprints(body->connection());
    // These two checks keep the comparison from passing emptily: without rows, two empty schemas
    // would match as well.
    ASSERT_EQ(before.at(QStringLiteral("ARCPROVA")).rows, 2);
    ASSERT_GT(before.at(QStringLiteral("CFUTENTI")).rows, 0);

    const QString dump = exportNow();
    ASSERT_TRUE(QFileInfo(dump).isFile()) << dump.toStdString();
    EXPECT_EQ(QFileInfo(dump).fileName(), archive::ExportFileName(body->bodyUser(), QDate::currentDate()));
    // The export's lock is gone once the dump is written.
    EXPECT_EQ(scalar(body->connection(), QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'DATABASE'")).toInt(), 0);

    const QString target = newUser();
    ScriptedResponder answers;
    ASSERT_TRUE(importNow(dump, originUser(), target, answers)) << (answers.count() ? answers.last().text.toStdString() : std::string());
    // Nothing existed: nothing to ask.
    for (const MsgRequest& box : answers.boxes())
        EXPECT_NE(box.buttons, BtnSi | BtnNo) << box.text.toStdString();

    const auto after = fingerprints(openSchema(target));
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [table, print] : before) {
        EXPECT_EQ(after.at(table).rows, print.rows) << table.toStdString();
        EXPECT_EQ(after.at(table).checksum, print.checksum) << table.toStdString();
    }
    // The origin is untouched and still the session's schema.
    EXPECT_EQ(fingerprints(body->connection()) == before, true);
    // On PostgreSQL an import into another name moves the origin's schema aside and back, so its
    // name is checked as well as its content.
    EXPECT_EQ(archive::SessionSchema(body->connection()).toUpper(), originUser());
}

// The dump holds the users' password hashes: it is its owner's only, in a folder made owner-only, and a
// link left at its name leads nothing elsewhere.
TEST_F(ArchiveSuite, TheDumpIsTheOwnersOnlyAndNeverWrittenThroughALink)
{
    // Neither "archivi" nor "IMPORTEXPORT" exists yet, so the export has to create two levels, and
    // both must come out owner-only.
    const QString folder = QDir(transfer.path()).filePath(QStringLiteral("archivi/IMPORTEXPORT"));
    archive::SetTransferFolder(folder);
    const QString victim = QDir(transfer.path()).filePath(QStringLiteral("mio.txt"));
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("mio");
    }

    const QString dump = exportNow();
    ASSERT_TRUE(QFileInfo(dump).isFile()) << dump.toStdString();
    // lstat looks at the entry itself, where stat would follow a link and report the mode of its
    // target. A missing path gives -1, which matches no expected mode.
    auto modeOf = [](const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    EXPECT_EQ(modeOf(dump), 0600);
    EXPECT_EQ(modeOf(folder), 0700);
    EXPECT_EQ(modeOf(QDir(transfer.path()).filePath(QStringLiteral("archivi"))), 0700);

    // A second export over a link planted where the dump goes.
    ASSERT_TRUE(QFile::remove(dump));
    // The dump's name now leads to mio.txt. The export has to put a regular file in place of the
    // link; writing through it would overwrite the text "mio" checked below.
    ASSERT_TRUE(QFile::link(victim, dump));
    EXPECT_EQ(exportNow(), dump);
    EXPECT_FALSE(QFileInfo(dump).isSymLink());
    EXPECT_EQ(modeOf(dump), 0600);
    QFile mine(victim);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), QByteArray("mio"));
    // Hidden and System widen the listing to dot files and special entries, so a leftover work
    // file cannot go unnoticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList { QFileInfo(dump).fileName() }) << "no work file left";
}

TEST_F(ArchiveSuite, ImportOverAnExistingSchemaAsksFirst)
{
    const QString dump = exportNow();
    const QString target = newUser();
    {
        ScriptedResponder answers;
        ASSERT_TRUE(importNow(dump, originUser(), target, answers));
    }
    QSqlDatabase copy = openSchema(target);
    // Emptying the probe table makes the copy differ from the dump. A count of 0 then proves that
    // the refused import left it alone, and 2 rows back prove that the accepted one replaced it.
    QSqlQuery(copy).exec(QStringLiteral("DELETE FROM ARCPROVA"));
    ASSERT_EQ(scalar(copy, QStringLiteral("SELECT COUNT(*) FROM ARCPROVA")).toInt(), 0);

    {
        ScriptedResponder answers({ ResultNo });
        EXPECT_FALSE(importNow(dump, originUser(), target, answers));
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.last().buttons, BtnSi | BtnNo);
        EXPECT_TRUE(answers.last().text.contains(target)) << answers.last().text.toStdString();
        EXPECT_EQ(scalar(copy, QStringLiteral("SELECT COUNT(*) FROM ARCPROVA")).toInt(), 0) << "a refused import changed the schema";
    }
    {
        ScriptedResponder answers({ ResultYes });
        ASSERT_TRUE(importNow(dump, originUser(), target, answers));
    }
    // A new connection reads the schema as restored, instead of relying on one opened before the
    // replacement.
    QSqlDatabase again = openSchema(target);
    EXPECT_EQ(fingerprints(again) == fingerprints(body->connection()), true);
}

TEST_F(ArchiveSuite, ImportRefusesMissingOrUnsafeInputAndChangesNothing)
{
    const QString dump = exportNow();
    // The first three cases lack a value, and a target of two blanks counts as lacking. The others
    // hold names that are not plain identifiers, the last one in the origin, so both names must be
    // checked. The word "dump" stands for the export's path, known only at run time.
    const struct {
        const char* file; // "dump" for the export
        const char* origin;
        const char* target;
        const char* message;
    } cases[] = {
        { "", "ORIGINE", "NUOVO", "Dati mancanti " },
        { "dump", "", "NUOVO", "Dati mancanti " },
        { "dump", "ORIGINE", "  ", "Dati mancanti " },
        { "dump", "ORIGINE", "NUOVO; DROP TABLE CFUTENTI", "Non è possibile creare l'utente specificato" },
        { "dump", "ORIGINE", "nuovo utente", "Non è possibile creare l'utente specificato" },
        { "dump", "X\"Y", "NUOVO", "Non è possibile creare l'utente specificato" },
    };
    const auto before = fingerprints(body->connection());
    for (const auto& c : cases) {
        ScriptedResponder answers;
        const QString file = QString::fromLatin1(c.file) == QLatin1String("dump") ? dump : QString::fromLatin1(c.file);
        EXPECT_FALSE(importNow(file, QString::fromUtf8(c.origin), QString::fromUtf8(c.target), answers)) << c.target;
        ASSERT_EQ(answers.count(), 1) << c.target;
        EXPECT_EQ(answers.last().text, QString::fromUtf8(c.message)) << c.target;
    }
    EXPECT_EQ(fingerprints(body->connection()) == before, true);
    // Two of the refused targets begin with or contain this word in some form; a name cut at its
    // first odd character would have created it.
    EXPECT_FALSE(archive::TargetSchemaExists(body->connection(), QStringLiteral("NUOVO")));
}

TEST_F(ArchiveSuite, ImportOfAFileThatIsNotTheOriginsDumpFails)
{
    const QString junk = QDir(transfer.path()).filePath(QStringLiteral("ALTRO.dmp"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("questo non è un archivio");
    }
    const QString target = newUser();
    ScriptedResponder answers;
    EXPECT_FALSE(importNow(junk, originUser(), target, answers));
    ASSERT_GE(answers.count(), 1);
    EXPECT_TRUE(answers.last().text.startsWith(QStringLiteral("Non è possibile creare l'utente specificato"))) << answers.last().text.toStdString();
    EXPECT_TRUE(answers.last().text.contains(junk)) << "the message names the file";
    EXPECT_FALSE(archive::TargetSchemaExists(body->connection(), target));

    // The PostgreSQL dump keeps the name of its schema, so an origin that does not match can be
    // recognised and must be named in the message.
    if (corvan::testing::IsPostgresRun()) {
        // A real dump of another schema than the one named.
        const QString dump = exportNow();
        ScriptedResponder more;
        EXPECT_FALSE(importNow(dump, QStringLiteral("CORVAN999999"), target, more));
        EXPECT_TRUE(more.last().text.contains(QStringLiteral("CORVAN999999"))) << more.last().text.toStdString();
        EXPECT_FALSE(archive::TargetSchemaExists(body->connection(), target));
    }
}

TEST_F(ArchiveSuite, ExportWithTheDatabaseLockedByOthersWritesNothing)
{
    // A second session takes the database lock first, so the form's own attempt has to fail after
    // the confirmation: box 0 is the question, box 1 the report of the lock.
    const qint64 other = body->openSession();
    const db::CallResult lock = db::ExecuteCall(body->connection(), body->bodyUser(), QStringLiteral("pkUtilityCont"),
        QStringLiteral("fnRlkDB"), { QString::number(other) });
    ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();

    ScriptedResponder answers({ ResultYes });
    TFormExport form;
    EXPECT_FALSE(form.Esegui());
    EXPECT_FALSE(QFileInfo::exists(form.DumpFile()));
    ASSERT_GE(answers.count(), 2);
    EXPECT_TRUE(answers.boxes().at(1).text.contains(QStringLiteral("bloccato"))) << answers.boxes().at(1).text.toStdString();
    // The release ran and left the other session's lock alone.
    EXPECT_EQ(scalar(body->connection(), QStringLiteral("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = 'DATABASE'")).toLongLong(), other);
}

TEST_F(ArchiveSuite, ExportAnsweredNoDoesNothing)
{
    ScriptedResponder answers({ ResultNo });
    TFormExport form;
    EXPECT_FALSE(form.Esegui());
    EXPECT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().text, QStringLiteral("Attendere che l'esportazione venga completata prima di uscire\n\rSicuri di voler continuare?"));
    EXPECT_FALSE(QFileInfo::exists(form.DumpFile()));
}

TEST_F(ArchiveSuite, FormsShowRightsAndUser)
{
    TFormExport form;
    form.Setup(QStringLiteral("Esportazione archivio"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Esportazione archivio"));
    EXPECT_EQ(form.StatusBar->Panel(1)->text(), QStringLiteral("UTENTE : ADMIN"));
    EXPECT_EQ(form.StatusBar->Panel(0)->text(), QStringLiteral("Controllo Completo"));
    // Only the beginning is compared, because user and date follow it.
    EXPECT_TRUE(form.findChild<QLabel*>(QStringLiteral("LblFile"))->text().startsWith(QStringLiteral("Verrà generato il file EXPORT")));
}

TEST_F(ArchiveSuite, MissingDeclaredViewIsListedAndRecompiled)
{
    {
        ScriptedResponder answers;
        TFormCompilaSchemi form;
        ASSERT_TRUE(form.LoadInvalidObjects());
        EXPECT_TRUE(form.InvalidNames().isEmpty());
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.last().text, QStringLiteral("Nessun package o vista invalidi ma è possibile eseguire le ulteriori operazioni"));
        EXPECT_EQ(form.LblSchema->text(), QStringLiteral("Package e viste invalidi su ") + body->bodyUser());
    }
    // A declared view that is absent counts as invalid just like a broken one, and recompiling
    // must create it again. The final count of 2 shows that it really reads the demo rows.
    QSqlQuery(body->connection()).exec(QStringLiteral("DROP VIEW VWARCPROVA"));
    ScriptedResponder answers;
    TFormCompilaSchemi form;
    ASSERT_TRUE(form.LoadInvalidObjects());
    EXPECT_EQ(form.InvalidNames(), QStringList { QStringLiteral("VWARCPROVA") });
    EXPECT_EQ(form.TreeOggetti->topLevelItem(0)->text(0), QStringLiteral("VIEW"));
    ASSERT_TRUE(form.Esegui());
    EXPECT_TRUE(form.InvalidNames().isEmpty());
    EXPECT_EQ(scalar(body->connection(), QStringLiteral("SELECT COUNT(*) FROM VWARCPROVA")).toInt(), 2);
}

TEST_F(ArchiveSuite, ViewOverADroppedTableIsListedUntilItCompilesAgain)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "PostgreSQL keeps no view whose table is gone";
    QSqlDatabase db = body->connection();
    // SQLite keeps a view as text and resolves its tables on use, so the table can be dropped and
    // a broken view remains. Nothing declares this view, so the list must also draw on what the
    // database holds.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE ARCTEMP (X INTEGER)")));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE VIEW VWARCTEMP AS SELECT X FROM ARCTEMP")));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE ARCTEMP")));
    ScriptedResponder answers;
    TFormCompilaSchemi form;
    ASSERT_TRUE(form.LoadInvalidObjects());
    EXPECT_EQ(form.InvalidNames(), QStringList { QStringLiteral("VWARCTEMP") });
    // Not one of ours: recompiling cannot mend it, and it stays listed.
    form.Esegui();
    EXPECT_EQ(form.InvalidNames(), QStringList { QStringLiteral("VWARCTEMP") });
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE ARCTEMP (X INTEGER)")));
    form.LoadInvalidObjects(false);
    EXPECT_TRUE(form.InvalidNames().isEmpty());
}

TEST_F(ArchiveSuite, RegenerationRaisesSequencesAndChecksTheSchema)
{
    QSqlDatabase db = body->connection();
    // Sets the sequence back below the existing keys 7 and 41, as if it had been left behind.
    // Regeneration must raise it to the highest key, 41, so that the insert further down gets a
    // free one.
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("UPDATE CFSEQUENZE SET VALORE = 1 WHERE NOMESEQ = 'ARCPROVA'")));
    auto call = [&](const QString& pkg, const QString& fn, const QStringList& args) {
        return db::ExecuteCall(db, body->bodyUser(), pkg, fn, args);
    };
    ASSERT_EQ(call(QStringLiteral("pkUtilityCont"), QStringLiteral("fnRigeneraSqn"), {}).result, 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT VALORE FROM CFSEQUENZE WHERE NOMESEQ = 'ARCPROVA'")).toLongLong(), 41);
    // The next key does not collide with the rows already there.
    const db::CallResult ins = call(QStringLiteral("pkArcProva"), QStringLiteral("fnArcProvaIns"),
        { QStringLiteral("nuovo"), QString(), QString(), body->sessionText(), QStringLiteral("?") });
    EXPECT_EQ(ins.result, 1) << ins.errDiag.toStdString();

    EXPECT_EQ(call(QStringLiteral("pkUtilityCont"), QStringLiteral("fnRigeneraIndici"), { body->bodyUser() }).result, 1);
    // The call accepts the session's own user and refuses another, with the name in the diagnosis.
    const db::CallResult other = call(QStringLiteral("pkUtilityCont"), QStringLiteral("fnRigeneraIndici"), { QStringLiteral("ALTRO") });
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(other.errDiag.contains(QStringLiteral("ALTRO")));
}

TEST_F(ArchiveSuite, FailedExportNamesThePathAndReleasesTheLock)
{
    // A file where the transfer folder should be.
    const QString blocker = QDir(transfer.path()).filePath(QStringLiteral("occupato"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The parent of the requested folder is a regular file, so creating the folder must fail
    // whatever the account's rights. The lock is already held by then and has to be released on
    // this path too.
    archive::SetTransferFolder(QDir(blocker).filePath(QStringLiteral("IMPORTEXPORT")));
    ScriptedResponder answers({ ResultYes });
    TFormExport form;
    EXPECT_FALSE(form.Esegui());
    ASSERT_EQ(answers.count(), 2);
    EXPECT_TRUE(answers.last().text.startsWith(QStringLiteral("Impossibile eseguire l'esportazione\n"))) << answers.last().text.toStdString();
    EXPECT_TRUE(answers.last().text.contains(blocker)) << answers.last().text.toStdString();
    EXPECT_EQ(scalar(body->connection(), QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'DATABASE'")).toInt(), 0);
    EXPECT_TRUE(form.BtnEsegui->isEnabled());
}

TEST_F(ArchiveSuite, PostgresPasswordGoesByTheEnvironmentOnly)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "the dump tools run only on PostgreSQL";
    const QString password = QStringLiteral("Segreta-PG-1");
    QSqlDatabase db = QSqlDatabase::cloneDatabase(body->connection(), QStringLiteral("archive_with_password"));
    // Recorded with the others so that the destructor closes and removes this connection.
    opened << db.connectionName();
    db.setPassword(password);
    ASSERT_TRUE(db.open());
    QSqlQuery(db).exec(QStringLiteral("SET search_path TO %1").arg(body->database().schemaName()));

    // A stand-in pg_dump that records what it was given and fails.
    QTemporaryDir bin;
    const QString record = bin.filePath(QStringLiteral("record.txt"));
    {
        QFile tool(bin.filePath(QStringLiteral("pg_dump")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The script writes its arguments on the first line of the record and PGPASSWORD on the
        // second; arg() fills in the record's path at both places of %1. Its exit code 1 makes the
        // export fail, and the word on stderr must reach the error text.
        tool.write(QStringLiteral("#!/bin/sh\nprintf 'ARGS:%s\\n' \"$*\" > '%1'\nprintf 'ENV:%s\\n' \"$PGPASSWORD\" >> '%1'\n"
                                  "echo 'pg_dump: error: prova' >&2\nexit 1\n").arg(record).toUtf8());
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray previous = qgetenv("CORVAN_PG_BINDIR");
    qputenv("CORVAN_PG_BINDIR", bin.path().toUtf8());
    const archive::TransferOutcome out = archive::ExportSchema(db, QDir(transfer.path()).filePath(QStringLiteral("x.dmp")));
    // The variable is put back before the first check that could leave the test early. An empty
    // previous value is treated as unset.
    if (previous.isEmpty())
        qunsetenv("CORVAN_PG_BINDIR");
    else
        qputenv("CORVAN_PG_BINDIR", previous);

    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("prova"))) << out.error.toStdString();
    EXPECT_FALSE(out.error.contains(password));
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString seen = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(seen.contains(QStringLiteral("--schema ") + body->database().schemaName())) << seen.toStdString();
    // Section 0 is the line of arguments; the password is expected on the line after it, so the
    // whole text cannot be searched.
    EXPECT_FALSE(seen.section(QLatin1Char('\n'), 0, 0).contains(password)) << "never on the command line";
    EXPECT_TRUE(seen.contains(QStringLiteral("ENV:") + password));
    EXPECT_FALSE(QFile::exists(QDir(transfer.path()).filePath(QStringLiteral("x.dmp"))));
}

// An import that fails after it was agreed to replace a schema gives that schema back whole.
TEST_F(ArchiveSuite, FailedImportKeepsTheSchemaItWouldReplace)
{
    const QString dump = exportNow();
    const QString target = newUser();
    {
        ScriptedResponder answers;
        ASSERT_TRUE(importNow(dump, originUser(), target, answers));
    }
    {
        // Removing row 7 leaves the copy with one probe row against two in the dump, so a
        // replacement that took place after all would show in the fingerprint.
        QSqlDatabase copy = openSchema(target);
        ASSERT_TRUE(QSqlQuery(copy).exec(QStringLiteral("DELETE FROM ARCPROVA WHERE IDRPROVA = 7")));
    }
    const auto targetBefore = fingerprints(openSchema(target));
    const auto originBefore = fingerprints(body->connection());

    const QString junk = QDir(transfer.path()).filePath(QStringLiteral("ROTTO.dmp"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("non è un archivio");
    }
    // A restore tool that reads the dump's list but fails the restore itself.
    QTemporaryDir bin;
    if (corvan::testing::IsPostgresRun()) {
        QFile tool(bin.filePath(QStringLiteral("pg_restore")));
        ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
        // The path of the real pg_restore is fixed here, before CORVAN_PG_BINDIR points at this
        // folder; looked up later, the script would call itself. Passing --list on lets the import
        // accept the dump, so the failure comes in the restore itself.
        tool.write(QStringLiteral("#!/bin/sh\nif [ \"$1\" = \"--list\" ]; then exec '%1' \"$@\"; fi\n"
                                  "echo 'pg_restore: error: restore interrotto' >&2\nexit 1\n")
                       .arg(archive::PgToolPath(QStringLiteral("pg_restore")))
                       .toUtf8());
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const struct {
        const char* name;
        QString file;
        bool failingTool;
    } cases[] = { { "not a dump", junk, false }, { "restore fails", dump, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failingTool && !corvan::testing::IsPostgresRun())
            continue;
        const QByteArray previous = qgetenv("CORVAN_PG_BINDIR");
        if (c.failingTool)
            qputenv("CORVAN_PG_BINDIR", bin.path().toUtf8());
        ScriptedResponder answers({ ResultYes });
        const bool imported = importNow(c.file, originUser(), target, answers);
        if (c.failingTool) {
            if (previous.isEmpty())
                qunsetenv("CORVAN_PG_BINDIR");
            else
                qputenv("CORVAN_PG_BINDIR", previous);
        }
        EXPECT_FALSE(imported);
        ASSERT_GE(answers.count(), 1);
        EXPECT_TRUE(answers.last().text.startsWith(QStringLiteral("Non è possibile creare l'utente specificato"))) << answers.last().text.toStdString();
        ASSERT_TRUE(archive::TargetSchemaExists(body->connection(), target));
        EXPECT_EQ(fingerprints(openSchema(target)) == targetBefore, true) << "the schema to replace is intact";
        EXPECT_EQ(fingerprints(body->connection()) == originBefore, true);
        EXPECT_EQ(archive::SessionSchema(body->connection()).toUpper(), originUser());
        if (corvan::testing::IsPostgresRun()) {
            QSqlQuery q(body->connection());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name LIKE ?"));
            // In LIKE a bare underscore matches any character, so the backslashes make those
            // around "imp" literal. The 22 characters of the target pass left(40) uncut.
            q.addBindValue(target.toLower().left(40) + QStringLiteral("\\_imp\\_%"));
            ASSERT_TRUE(q.exec() && q.next());
            EXPECT_EQ(q.value(0).toInt(), 0) << "no schema is left aside";
        }
    }
}

TEST_F(ArchiveSuite, RecompilingKeepsThePositionInTheList)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "PostgreSQL keeps no view whose table is gone";
    QSqlDatabase db = body->connection();
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE ARCTEMP (X INTEGER)")));
    for (const char* v : { "VWARCTEMPA", "VWARCTEMPB" })
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("CREATE VIEW %1 AS SELECT X FROM ARCTEMP").arg(QLatin1String(v))));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE ARCTEMP")));
    ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP VIEW VWARCPROVA")));
    ScriptedResponder answers;
    TFormCompilaSchemi form;
    ASSERT_TRUE(form.LoadInvalidObjects());
    ASSERT_EQ(form.InvalidNames(), (QStringList { QStringLiteral("VWARCPROVA"), QStringLiteral("VWARCTEMPA"), QStringLiteral("VWARCTEMPB") }));
    QTreeWidgetItem* views = form.TreeOggetti->topLevelItem(0);
    EXPECT_TRUE(views->icon(0).isNull()) << "no picture on the types";
    EXPECT_FALSE(views->child(0)->icon(0).isNull());
    // Index 2 is VWARCTEMPB. Recompiling mends the declared VWARCPROVA, which leaves the list and
    // moves VWARCTEMPB to index 1, so the current item has to be found again by name and not by
    // position.
    form.TreeOggetti->setCurrentItem(views->child(2));
    form.Esegui();
    EXPECT_EQ(form.InvalidNames(), (QStringList { QStringLiteral("VWARCTEMPA"), QStringLiteral("VWARCTEMPB") }));
    ASSERT_NE(form.TreeOggetti->currentItem(), nullptr);
    EXPECT_EQ(form.TreeOggetti->currentItem()->text(0), QStringLiteral("VWARCTEMPB")) << "the same object stays current";
}
