/*
 * Exercises opening addresses, running programs, checking the version of the XML parser and
 * showing an act in a workflow product, without a real browser or a user at the screen. Hooks take
 * the place of the outside world: an opener records addresses, a reader supplies the product name,
 * sh acts as script host and ScriptedResponder answers the message boxes. The first three are
 * global, so they have to be put back after use; WorkflowSuite does so in its destructor.
 */
#include "core/shell/SecretStore.h"
#include "core/shell/Shell.h"
#include "core/shell/Workflow.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <libxml/xmlversion.h>

using namespace corvan;
using corvan::testing::ScriptedResponder;

TEST(OpenInBrowser, HandsTheAddressToTheDesktop)
{
    QList<QUrl> opened;
    SetUrlOpener([&](const QUrl& u) {
        opened << u;
        return true;
    });
    EXPECT_TRUE(OpenInBrowser(QStringLiteral("https://www.comune.prova/atti?id=5&x=1")));
    EXPECT_TRUE(OpenInBrowser(QStringLiteral("/opt/corvan/manuali/menù manuali.htm")));
    // Blank text is refused before it gets to the opener, which is why two addresses are recorded
    // below and not three.
    EXPECT_FALSE(OpenInBrowser(QStringLiteral("   ")));
    // The opener refers to the local list, so it is removed before the assertion that can leave
    // the test early.
    SetUrlOpener({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://www.comune.prova/atti?id=5&x=1"));
    // A bare path has to become a file address, with its space and accented letter intact.
    EXPECT_TRUE(opened[1].isLocalFile());
    EXPECT_EQ(opened[1].toLocalFile(), QStringLiteral("/opt/corvan/manuali/menù manuali.htm"));
}

TEST(ExecuteAndWait, RunsWithoutAShellAndWaits)
{
    QTemporaryDir dir;
    // Shell punctuation in an argument stays part of the argument.
    const QString odd = dir.filePath(QStringLiteral("a; touch pwned && echo $(id)"));
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("touch"), { odd }), 0);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_FALSE(QFile::exists(QStringLiteral("pwned")));

    int code = 0;
    // The result tells whether the program could be run, and its own exit code comes back through
    // the pointer: here 0 and 3. A program that does not exist, or an empty name, gives -1 as the
    // last two checks show.
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("exit 3") }, ShowHidden, {}, &code), 0);
    EXPECT_EQ(code, 3);

    const QString out = dir.filePath(QStringLiteral("in.txt"));
    // The argument after the command is $0 for sh, so cat writes what it reads to out. As cat
    // stops only at the end of its input, this also shows that the input is closed once the text
    // is sent.
    EXPECT_EQ(ExecuteAndWait(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out }, ShowHidden, "riga 1\n"), 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("riga 1\n"));

    EXPECT_EQ(ExecuteAndWait(dir.filePath(QStringLiteral("non-esiste")), {}), -1);
    EXPECT_EQ(ExecuteAndWait(QString(), {}), -1);
}

TEST(XmlParser, ReportsTheLinkedVersion)
{
    // The expected value comes from the libxml headers this test is compiled with.
    EXPECT_EQ(XmlParserVersion(), QStringLiteral(LIBXML_DOTTED_VERSION));
    ScriptedResponder answers;
    EXPECT_TRUE(CheckXmlParser());
    // A version that is recent enough must raise no question.
    EXPECT_EQ(answers.count(), 0);
}

TEST(XmlParser, VersionsCompareAsNumbers)
{
    // The limit lies at 2.9: 2.9.0 passes and 2.8.9 does not. Compared as text, 2.10.3 would sort
    // before 2.9.0 and be refused; as numbers, 10 is above 9. A part that is not a number spoils
    // the whole version, so 2.9.x fails although its first two parts would do.
    const struct {
        const char* version;
        bool enough;
    } cases[] = { { "2.9.0", true }, { "2.9.14", true }, { "2.10.3", true }, { "3.0", true }, { "2.8.9", false },
        { "2.10", true }, { "1.99.99", false }, { "", false }, { "due", false }, { "2.9.x", false } };
    for (const auto& c : cases)
        EXPECT_EQ(XmlParserVersionEnough(QLatin1String(c.version)), c.enough) << c.version;
}

TEST(XmlParser, OldVersionAsksAndReportsTheMissingInstaller)
{
    {
        // The inner scope ends this responder before the second one, with its own answers and
        // count, is set up.
        ScriptedResponder answers({ ResultNo });
        EXPECT_FALSE(CheckXmlParserVersion(QStringLiteral("2.7.8")));
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.last().caption, QStringLiteral("ATTENZIONE!"));
        EXPECT_EQ(answers.last().buttons, BtnSi | BtnNo);
        EXPECT_EQ(answers.last().icon, IconWarning);
    }
    // Answering yes leads on to a second box about the absent installer, so the count is 2 where a
    // no stopped at 1. The result is false either way.
    ScriptedResponder answers({ ResultYes });
    EXPECT_FALSE(CheckXmlParserVersion(QStringLiteral("2.7.8")));
    ASSERT_EQ(answers.count(), 2);
    EXPECT_EQ(answers.last().text, QStringLiteral("File d'istallazione parser mancante!"));
}

namespace {

// Gives each test its own ini and key paths in a temporary directory and records the addresses
// meant for the browser. The ini file itself exists only after writeIni.
class WorkflowSuite : public ::testing::Test {
protected:
    WorkflowSuite()
    {
        // Set before any test calls writeIni, which encrypts the password with this key.
        shell::SetSecretKeyFile(dir.filePath(QStringLiteral("secret.key")));
        ini = dir.filePath(QStringLiteral("Corvan.ini"));
        SetWorkflowIniFile(ini);
        SetUrlOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    ~WorkflowSuite() override
    {
        // The opener captures this, so it must be gone before the fixture is.
        SetUrlOpener({});
        SetWorkflowIniFile(QString());
        SetWorkflowProductReader({});
        SetWorkflowScriptHost(QString(), {});
        shell::SetSecretKeyFile(QString());
    }

    // Fills the Turlo group, with the given text as the name of the body. The settings object
    // writes to disk when it is destroyed on return, so the file is complete before the code under
    // test reads it. The password holds the characters that HTML gives a meaning to, for the
    // escaping check further down.
    void writeIni(const QString& body)
    {
        QSettings s(ini, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("Turlo"));
        s.setValue(QStringLiteral("macchina"), QStringLiteral("turlo.comune.prova"));
        s.setValue(QStringLiteral("applicativo"), QStringLiteral("libra"));
        s.setValue(QStringLiteral("utente"), QStringLiteral("ragioneria"));
        s.setValue(QStringLiteral("password"), shell::EncryptSecret(QStringLiteral("Pw<&\"'>1")));
        s.setValue(QStringLiteral("ruolo"), QStringLiteral("R1"));
        s.setValue(QStringLiteral("ente"), body);
    }

    // GET of a local address, answered by this thread's event loop.
    std::pair<int, QByteArray> fetch(const QUrl& url)
    {
        QNetworkAccessManager nam;
        QNetworkReply* r = nam.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after five seconds if no answer comes. The status attribute is then absent
        // and reads as 0, as it does for a refused connection.
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = r->readAll();
        delete r;
        return { status, body };
    }

    QTemporaryDir dir;
    QString ini;
    QList<QUrl> opened;
};

} // namespace

TEST_F(WorkflowSuite, TurloFieldsFollowKindAndBody)
{
    // The kind selects the function code: P140 for Atto, P135 for Fascicolo and an empty one for
    // Altro, whose Funzione field is sent all the same. ENTE_NOME is present only when the ini
    // names a body.
    const struct {
        const char* kind;
        const char* body;
        const char* code;
        bool bodyField;
    } cases[] = { { "Atto", "Comune di Prova", "P140", true }, { "Fascicolo", "", "P135", false }, { "Altro", "", "", false } };
    for (const auto& c : cases) {
        writeIni(QString::fromUtf8(c.body));
        const TurloSettings s = TurloSettings::read(ini);
        EXPECT_EQ(TurloPageAddress(s), QStringLiteral("http://turlo.comune.prova/libra/libra_x_turlo.asp"));
        QStringList names;
        for (const auto& [n, v] : TurloFields(s, QLatin1String(c.kind), QStringLiteral("77")))
            names << n;
        QStringList expected { QStringLiteral("utente"), QStringLiteral("pwd"), QStringLiteral("ruolo") };
        if (c.bodyField)
            expected << QStringLiteral("ENTE_NOME");
        expected << QStringLiteral("Funzione") << QStringLiteral("id");
        EXPECT_EQ(names, expected) << c.kind;
        // The position is looked up by name because it moves: Funzione is at index 4 when
        // ENTE_NOME precedes it and at 3 otherwise.
        EXPECT_EQ(TurloFields(s, QLatin1String(c.kind), QStringLiteral("77")).at(names.indexOf(QStringLiteral("Funzione"))).second,
            QLatin1String(c.code));
        EXPECT_EQ(s.password, QStringLiteral("Pw<&\"'>1")) << "the encrypted password is recovered";
    }
}

TEST_F(WorkflowSuite, TurloPostsTheAccountFromAOneTimeLocalPage)
{
    writeIni(QStringLiteral("Comune di Prova"));
    SetWorkflowProductReader([] { return QStringLiteral("TURLO"); });
    QStringList unused;
    ASSERT_TRUE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("1234"), unused));
    ASSERT_EQ(opened.size(), 1);
    const QUrl url = opened.first();
    EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(url.toString().contains(QStringLiteral("Pw"))) << "no password in the address the browser keeps";
    EXPECT_FALSE(url.toString().contains(QStringLiteral("ragioneria")));

    // Another address on the same port is not the page.
    QUrl wrong = url;
    // The miss must not use up the single serving, since the right address is fetched straight
    // after it.
    wrong.setPath(QStringLiteral("/0000"));
    EXPECT_EQ(fetch(wrong).first, 404);

    const auto [status, page] = fetch(url);
    EXPECT_EQ(status, 200);
    const QString html = QString::fromUtf8(page);
    EXPECT_TRUE(html.contains(QStringLiteral("method=\"post\" action=\"http://turlo.comune.prova/libra/libra_x_turlo.asp\""))) << html.toStdString();
    // Unescaped, the double quote in the password would end the value attribute early and the form
    // would post only part of it.
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"pwd\" value=\"Pw&lt;&amp;&quot;&#39;&gt;1\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"ENTE_NOME\" value=\"Comune di Prova\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"Funzione\" value=\"P140\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("name=\"id\" value=\"1234\"")));
    // Served once only.
    EXPECT_NE(fetch(url).first, 200);
    // Nothing but the ini file (with the password encrypted) was written.
    QDir d(dir.path());
    // The key is there because writeIni encrypted with it; a page saved to disk with the account
    // in it would show up as a third name.
    EXPECT_EQ(d.entryList(QDir::Files), (QStringList { QStringLiteral("Corvan.ini"), QStringLiteral("secret.key") }));
    QFile f(ini);
    f.open(QIODevice::ReadOnly);
    EXPECT_FALSE(f.readAll().contains("Pw<"));
}

TEST_F(WorkflowSuite, PlimoHandsTheScriptOnStandardInputAndRestoresTheTemplate)
{
    const QString out = dir.filePath(QStringLiteral("script-ricevuto.txt"));
    SetWorkflowScriptHost(QStringLiteral("sh"), { QStringLiteral("-c"), QStringLiteral("cat > \"$0\""), out });
    SetWorkflowProductReader([] { return QStringLiteral("PLIMO"); });
    // The id is added to the second line, so "idAtto=" goes out as "idAtto=2024/15", and each line
    // is ended with CR and LF.
    QStringList lines { QStringLiteral("Set plimo = CreateObject(\"Plimo.Client\")"), QStringLiteral("idAtto="), QStringLiteral("plimo.Mostra idAtto") };
    ASSERT_TRUE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("2024/15"), lines));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Set plimo = CreateObject(\"Plimo.Client\")\r\nidAtto=2024/15\r\nplimo.Mostra idAtto\r\n"));
    EXPECT_EQ(lines[1], QStringLiteral("idAtto=")) << "ready for the next act";
    EXPECT_FALSE(QFile::exists(QStringLiteral("Visualizzazione Atto e-Plimo.vbs")));

    // An id that is not a plain code never reaches the script.
    QFile::remove(out);
    // The quote and line break in this id would close the line and add a command of its own,
    // whereas the slash in 2024/15 was accepted above.
    EXPECT_FALSE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("1\"\r\nCreateObject(\"WScript.Shell\").Run \"x"), lines));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(lines[1], QStringLiteral("idAtto="));
}

TEST_F(WorkflowSuite, OtherProductsShowNothing)
{
    writeIni(QString());
    QStringList lines { QStringLiteral("a"), QStringLiteral("b=") };
    // The lower-case "turlo" is refused like an unknown name: the product is matched with regard
    // to case.
    for (const char* product : { "", "ALTRO", "turlo" }) {
        SetWorkflowProductReader([product] { return QLatin1String(product); });
        EXPECT_FALSE(ShowActInWorkflow(QStringLiteral("Atto"), QStringLiteral("1"), lines)) << product;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(lines[1], QStringLiteral("b="));
}
