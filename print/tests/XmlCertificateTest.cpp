// The certificates' writer: the cover filled from the body's options, one line each, a missing option
// keeping its sample value; the folder, root and schema by the kind of body; the file written whole and
// read back byte for byte; the schema's verdict; a refused rebuild that keeps the file there is.

#include "core/shell/Shell.h"
#include "print/XmlCertificate.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::print;

namespace {

// Decodes as UTF-8 so that accented letters in expected messages, as in "già", compare correctly.
QString L(const char* s) { return QString::fromUtf8(s); }

// Looks names up in capitals, so the keys in rows must be stored in capitals. A key holding an
// empty or blank text is still a present option; only an absent key gives nullopt.
class Options : public OptionSource {
public:
    QHash<QString, QString> rows;
    std::optional<QString> option(const QString& name, QChar) const override
    {
        const auto it = rows.constFind(name.toUpper());
        return it == rows.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
};

// The content of the cover's element `tag` in `lines`.
QString Element(const QStringList& lines, const char* tag)
{
    // Takes the first line with the opening tag and cuts at the next closing one: a Giorno element
    // holding 05 gives "05".
    for (const QString& line : lines) {
        const QString open = L("<%1>").arg(L(tag));
        if (line.contains(open))
            return line.section(open, 1).section(L("</"), 0, 0);
    }
    // Differs from the empty string, so a lost element cannot pass for an element with no content.
    return L("<none>");
}

class XmlCertificateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The certificates' paths start from the program folder, so everything the tests write
        // lands in the temporary one.
        setProgramFolder(folder.path());
        options.rows = {{L("CODISTAT"), L("021008")}, {L("PARTIVAENTE"), L("00123456789")}, {L("NOMENTE"), L("A & B")},
                        {L("SIGLAPROV"), L("BZ")},     {L("SUPERFICIE"), L("12")},         {L("DTAAPPCONSCONS"), L("05/11/2012")},
                        {L("NUMAPPCONSCONS"), L("34")}, {L("SIGLATIPOENTE"), L("C")}};
        // Records the path and reports success, so no viewer starts and a test can see which file
        // was shown.
        SetUrlOpener([this](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this and the save hook may capture a test's locals. Both are kept
        // outside the fixture and must be dropped before those objects are gone.
        SetUrlOpener({});
        TXmlCertificateWriter::SetSaveName({});
        setProgramFolder({});
    }
    // A file that cannot be opened reads as empty, just like an empty one, so a comparison with
    // expected bytes fails in both cases.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir folder;
    Options options;
    QStringList opened;
};

TEST_F(XmlCertificateTest, TheCoverTakesEachOptionInItsOwnLine)
{
    struct Case {
        const char* what;
        QHash<QString, QString> changes; // "" removes the option
        QStringList expected;            // NumDelibera, Giorno, Mese, Anno, NomeEnte, Superficie, NumAbitanti, Esercizio
    };
    // The act number joins option and year: 34 with 05/11/2012 gives 34/2012. The day is copied as
    // written, so 5 stays without a zero. A blank date empties day, month and year, while a
    // missing one keeps the sample 21, 01, 2003; in both cases the number ends at its slash,
    // "34/". Without a number the sample NDEL stays, even though the date is known. The ampersand
    // in the name must come out escaped.
    const Case cases[] = {
        {"all options", {}, {L("34/2012"), L("05"), L("11"), L("2012"), L("A &amp; B"), L("12"), L("2300"), L("2024")}},
        {"a day of one digit", {{L("DTAAPPCONSCONS"), L("5/11/2012")}}, {L("34/2012"), L("5"), L("11"), L("2012"), L("A &amp; B"), L("12"), L("2300"), L("2024")}},
        {"an empty date", {{L("DTAAPPCONSCONS"), L(" ")}}, {L("34/"), L(""), L(""), L(""), L("A &amp; B"), L("12"), L("2300"), L("2024")}},
        {"options missing", {{L("DTAAPPCONSCONS"), QString()}, {L("SUPERFICIE"), QString()}, {L("NOMENTE"), QString()}},
         {L("34/"), L("21"), L("01"), L("2003"), L("AAAA"), L("1"), L("2300"), L("2024")}},
        {"no number", {{L("NUMAPPCONSCONS"), QString()}}, {L("NDEL"), L("05"), L("11"), L("2012"), L("A &amp; B"), L("12"), L("2300"), L("2024")}},
    };
    const XmlCertificate c = EconomicCertificate(EconomicStatement::ContoEconomico, L("C"));
    for (const Case& k : cases) {
        Options o = options;
        // A null string removes the key, while the blank date is inserted and stays present, so
        // the two take different paths through FillHead. The casts to void give both branches of
        // the conditional the same type.
        for (auto it = k.changes.begin(); it != k.changes.end(); ++it)
            it->isNull() ? void(o.rows.remove(it.key())) : void(o.rows.insert(it.key(), *it));
        // Year and population come from this argument, not from the options: they fill Esercizio
        // and NumAbitanti.
        const QStringList head = FillHead(c.head, o, {L("2024"), L("2300")});
        QStringList got;
        for (const char* tag : {"NumDelibera", "Giorno", "Mese", "Anno", "NomeEnte", "Superficie", "NumAbitanti", "Esercizio"})
            got << Element(head, tag);
        EXPECT_EQ(got, k.expected) << k.what;
        // the sample "1" of the population is replaced in its line only
        EXPECT_EQ(head.size(), c.head.size()) << k.what;
    }
    // no row of the year's base data: the sample stays
    EXPECT_EQ(Element(FillHead(c.head, options, {L("2024"), std::nullopt, L("021008")}), "NumAbitanti"), L("1"));
}

TEST_F(XmlCertificateTest, TheKindOfBodyChoosesFolderAndRoot)
{
    struct Case {
        EconomicStatement statement;
        const char* kind;
        const char* folder;
        const char* root;
    };
    // The folder depends on statement and kind together: P leads to xmlcm for ContoEconomico but
    // to xmlp for ConciliazioneSpese. The root can change with the kind too, as pcmentrate for CM
    // and ppcentrate for an empty kind show.
    const Case cases[] = {
        {EconomicStatement::ContoEconomico, "C", "xmlc", "ContoEconomico"},     {EconomicStatement::ContoEconomico, "P", "xmlcm", "ContoEconomico"},
        {EconomicStatement::ContoPatrimonio, "CM", "xmlcm", "cpapatrimonio"},   {EconomicStatement::ConciliazioneSpese, "C", "xmlc", "ppcspese"},
        {EconomicStatement::ConciliazioneSpese, "P", "xmlp", "ppcspese"},       {EconomicStatement::ConciliazioneEntrate, "CM", "xmlcm", "pcmentrate"},
        {EconomicStatement::ConciliazioneEntrate, "", "xmlp", "ppcentrate"},
    };
    for (const Case& k : cases) {
        const XmlCertificate c = EconomicCertificate(k.statement, L(k.kind));
        EXPECT_EQ(c.folder, L(k.folder)) << k.root << " " << k.kind;
        EXPECT_EQ(c.root, L(k.root)) << k.kind;
        // On a string list, contains compares whole entries, so the start tag has to be a line of
        // its own, exactly as RootStartTag builds it.
        EXPECT_TRUE(c.head.contains(RootStartTag(c.root, c.stem))) << k.root;
        // The name is the stem, the ISTAT code, an underscore, the year and the extension Xml with
        // its capital X, which counts where file names are case-sensitive.
        EXPECT_EQ(CertificatePath(c, L("021008"), L("2024")), QDir(folder.path()).filePath(L(k.folder) + L("/") + c.stem + L("021008_2024.Xml")));
    }
    // the file's ISTAT is characters 7 to 12 of the body's user name, whatever the option says, and only a plain code
    options.rows.insert(L("CODISTAT"), L("099999"));
    // The case of the prefix and anything after the twelfth character make no difference. A name
    // that is too short, empty or holds path characters in the code's place gives an empty code.
    for (const auto& [user, istat] : {std::pair{"CORVAN021008", "021008"}, std::pair{"corvan021008x", "021008"}, std::pair{"CORVAN../x/", ""},
                                      std::pair{"CORVAN0210", ""}, std::pair{"", ""}})
        EXPECT_EQ(CertificateIstat(L(user)), L(istat)) << user;
}

TEST_F(XmlCertificateTest, TheFileIsWrittenWholeAndValidatedByItsSchema)
{
    for (EconomicStatement s : {EconomicStatement::ContoEconomico, EconomicStatement::ContoPatrimonio, EconomicStatement::ConciliazioneSpese}) {
        const XmlCertificate c = EconomicCertificate(s, L("C"));
        // One minimal line that each schema accepts: amounts have a decimal comma, two decimals
        // and no thousands separator, and may be negative, as -0,50 is.
        const QString body = s == EconomicStatement::ContoEconomico ? L("\t<Voce Codice=\"2\"><Totale>1000,00</Totale></Voce>")
                             : s == EconomicStatement::ContoPatrimonio
                                 ? L("\t<Voce Codice=\"40\" Sezione=\"A\"><ConsistenzaFinale>-0,50</ConsistenzaFinale></Voce>")
                                 : L("\t<Riga Numero=\"10\"><AccertamentiImpegni>10,00</AccertamentiImpegni><RiferimentoAttivo>A &amp; B</RiferimentoAttivo></Riga>");
        // A complete document is the filled head, the body and the root's closing tag;
        // WriteCertificateFile adds nothing but line ends.
        const QStringList lines = FillHead(c.head, options, {L("2024"), L("2300")}) + QStringList{body, L("</%1>").arg(c.root)};
        const QString path = CertificatePath(c, L("021008"), L("2024"));
        QString error;
        ASSERT_TRUE(WriteCertificateFile(path, lines, &error)) << error.toStdString();
        QByteArray expected;
        // Every line ends in CR LF, the last one included, and the text is UTF-8 without a byte
        // order mark.
        for (const QString& l : lines)
            expected += l.toUtf8() + "\r\n";
        EXPECT_EQ(Read(path), expected) << c.root.toStdString();
        // Only the ContoEconomico head names its encoding in the declaration; in all three a
        // comment opens the second line.
        EXPECT_TRUE(Read(path).startsWith(s == EconomicStatement::ContoEconomico ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--"
                                                                                : "<?xml version=\"1.0\"?>\r\n<!--"));
        // No value means valid; otherwise the value is the text of the fault.
        const std::optional<QString> fault = ValidateCertificateFile(path, c);
        EXPECT_FALSE(fault) << fault.value_or(QString()).toStdString();
    }
    // an amount written otherwise than the schema wants is refused with its line
    const XmlCertificate c = EconomicCertificate(EconomicStatement::ContoEconomico, L("C"));
    // The total 1.000 has a thousands point and no decimals. The writer takes it without
    // objection, since only the schema judges content.
    const QStringList lines = FillHead(c.head, options, {L("2024"), std::nullopt, L("021008")}) +
                              QStringList{L("\t<Voce Codice=\"2\"><Totale>1.000</Totale></Voce>"), L("</ContoEconomico>")};
    // Another year gives another file name, so the valid file written above is not the one
    // examined.
    const QString path = CertificatePath(c, L("021008"), L("2025"));
    QString error;
    ASSERT_TRUE(WriteCertificateFile(path, lines, &error));
    const std::optional<QString> fault = ValidateCertificateFile(path, c);
    ASSERT_TRUE(fault);
    // Lines count from 1 and the faulty one is last but one: with a head of 20 lines the document
    // has 22, and the message must begin with "riga 21:".
    EXPECT_TRUE(fault->startsWith(L("riga %1:").arg(lines.size() - 1))) << fault->toStdString();
}

// A certificate holds the body's data: its folder and file are the owner's only, and a link planted at
// its name is replaced, never followed to the file it names.
TEST_F(XmlCertificateTest, TheFileIsTheOwnersOnlyAndNeverFollowsALink)
{
    const XmlCertificate c = EconomicCertificate(EconomicStatement::ContoEconomico, L("C"));
    const QString path = CertificatePath(c, L("021008"), L("2024"));
    QTemporaryDir outside;
    const QString elsewhere = QDir(outside.path()).filePath(L("altrui.txt"));
    {
        // The block closes the file, so its text is on disk before the link is made and compared.
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("di un altro");
    }
    // The folder has to exist before a link can be placed in it. Since the test makes it here, its
    // permissions say nothing about the writer; those are checked on a fresh folder further down.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    QString error;
    ASSERT_TRUE(WriteCertificateFile(path, {L("<?xml version=\"1.0\"?>"), L("<ContoEconomico/>")}, &error)) << error.toStdString();
    EXPECT_EQ(Read(elsewhere), QByteArray("di un altro"));
    // With the other file unchanged, this shows that the link itself gave way to a regular file.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Read(path), QByteArray("<?xml version=\"1.0\"?>\r\n<ContoEconomico/>\r\n"));
    // The mask covers Qt's group bits (0x0070) and other bits (0x0007). A file with mode 0644
    // would leave 0x0044 here, one with mode 0600 leaves 0.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0) << "the file";
    // a folder the writer makes is the owner's only
    const QString fresh = QDir(folder.path()).filePath(L("Nuova/") + QFileInfo(path).fileName());
    // Nuova does not exist yet, so the writer has to create it along with the file.
    ASSERT_TRUE(WriteCertificateFile(fresh, {L("<ContoEconomico/>")}, &error)) << error.toStdString();
    EXPECT_EQ(QFileInfo(QFileInfo(fresh).absolutePath()).permissions() & 0x0077, 0) << "the folder";
    EXPECT_EQ(QFileInfo(fresh).permissions() & 0x0077, 0);
}

TEST_F(XmlCertificateTest, ARefusedRebuildKeepsTheFileThereIs)
{
    QWidget form;
    form.setWindowTitle(L("Conto Economico"));
    TXmlCertificateWriter writer(&form, options);
    const XmlCertificate c = EconomicCertificate(EconomicStatement::ContoEconomico, L("C"));
    int builds = 0;
    QStringList body{L("\t<Voce Codice=\"2\"><Totale>1,00</Totale></Voce>")};
    // Captures by reference: each call is counted and returns whatever body holds at that moment,
    // so the test changes the next build's result by assigning to body.
    const auto build = [&]() -> std::optional<QStringList> {
        ++builds;
        return body;
    };
    // The two answers are for the second Anteprima and for Salva. The first Anteprima finds no
    // file and builds without asking.
    corvan::testing::ScriptedResponder boxes({ResultNo, ResultNo});
    ASSERT_TRUE(writer.Anteprima(c, {L("2024"), std::nullopt, L("021008")}, build));
    const QString path = CertificatePath(c, L("021008"), L("2024"));
    EXPECT_EQ(opened, QStringList{path});
    // Kept as the reference for the copy and for the file after the failed rebuild.
    const QByteArray first = Read(path);
    // the file exists: No shows it again without a build, and "Salva" copies it as it is
    body = {L("\t<Voce Codice=\"2\"><Totale>2,00</Totale></Voce>")};
    ASSERT_TRUE(writer.Anteprima(c, {L("2024"), std::nullopt, L("021008")}, build));
    EXPECT_EQ(builds, 1);
    const QString copy = QDir(folder.path()).filePath(L("copia.xml"));
    // Replaces the save dialog. The name offered has neither ISTAT code nor year, unlike the
    // certificate's own file.
    TXmlCertificateWriter::SetSaveName([&](QWidget*, const QString& offered) {
        EXPECT_EQ(offered, L("ecoeconomico.xml"));
        return copy;
    });
    ASSERT_TRUE(writer.Salva(c, {L("2024"), std::nullopt, L("021008")}, build));
    EXPECT_EQ(builds, 1);
    // The copy still holds 1,00 although body now says 2,00: it comes from the file, not from a
    // new build.
    EXPECT_EQ(Read(copy), first);
    // Two questions for three calls confirms that the first one asked nothing.
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.last().text, L("Esiste già un file Xml per la selezione effettuata.Si desidera rigenerarlo?"));

    // Si rebuilds; a failed build writes nothing and says so
    boxes.push(ResultYes);
    // The build now returns an empty list rather than nullopt, and this too must count as a
    // failure.
    body.clear();
    EXPECT_FALSE(writer.Valida(c, {L("2024"), std::nullopt, L("021008")}, build));
    EXPECT_EQ(boxes.last().text, L("Nessuna riga per il certificato: il file non è stato generato."));
    // The old file survives although Yes was answered, so nothing may be removed or overwritten
    // before the build has given its lines.
    EXPECT_EQ(Read(path), first);
    boxes.push(ResultYes);
    body = {L("\t<Voce Codice=\"2\"><Totale>2,00</Totale></Voce>")};
    EXPECT_TRUE(writer.Valida(c, {L("2024"), std::nullopt, L("021008")}, build));
    EXPECT_TRUE(boxes.last().text.startsWith(L("Il file "))) << boxes.last().text.toStdString();
    // The build's lines stop at the Voce element, yet the root's closing tag follows them in the
    // file: for this certificate the writer supplies it.
    EXPECT_TRUE(Read(path).contains("<Totale>2,00</Totale></Voce>\r\n</ContoEconomico>\r\n"));
}

} // namespace

namespace {

TEST(AccountCertificateTest, RomanNumeralsAndNamesByKindOfBody)
{
    // Covers the subtractive pairs: 1994 is M, CM, XC, IV. Zero has no numeral and gives an empty
    // string.
    const struct {
        int n;
        const char* roman;
    } numerals[] = {{1, "I"}, {3, "III"}, {4, "IV"}, {6, "VI"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"}, {900, "CM"}, {1994, "MCMXCIV"}, {0, ""}};
    for (const auto& c : numerals)
        EXPECT_EQ(RomanNumeral(c.n), L(c.roman)) << c.n;
    // The kind is matched without regard to case, as cm shows, and an empty one gives the folder
    // that P gives.
    const struct {
        const char* body;
        AccountCertificate kind;
        const char *folder, *stem, *root;
    } names[] = {{"C", AccountCertificate::Entrate, "xmlc", "cbcgesentrate", "GestioneEntrate"},
                 {"cm", AccountCertificate::Spese, "xmlcm", "cbmgesspesa", "GestioneSpesa"},
                 {"P", AccountCertificate::FunzioniDelegate, "xmlp", "cbpfdlregione", "Funzioni"},
                 {"", AccountCertificate::FondiComunitari, "xmlp", "cbpuctcomInt", "Funzioni"}};
    for (const auto& c : names) {
        const XmlCertificate cert = AccountCertificateOf(c.kind, L(c.body));
        EXPECT_EQ(cert.folder, L(c.folder));
        EXPECT_EQ(cert.stem, L(c.stem));
        EXPECT_EQ(cert.root, L(c.root));
        // Asserted, not just expected, because the fixed positions read below need all 22 lines.
        ASSERT_EQ(cert.head.size(), 22) << c.stem;
        // the style sheet on line 3, on line 2 for expenditure
        EXPECT_EQ(cert.head.at(c.kind == AccountCertificate::Spese ? 2 : 3), L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>").arg(L(c.stem)));
        // The head's last line, counted from 0, opens TotaleGenerale and leaves it open; the
        // walk's body closes it.
        EXPECT_EQ(cert.head.at(21), L("\t<TotaleGenerale>"));
    }
}

// The walk over a few rows with content lines that name their call.
TEST(AccountCertificateTest, TheWalkOpensAndClosesEachLevelOnceAndLeavesOutWhatTheKindOfBodyHasNot)
{
    const auto walk = [](AccountCertificate kind, const char* body, std::vector<QStringList> rows, QStringList* calls) {
        AccountWalk w;
        w.kind = kind;
        w.kindOfBody = L(body);
        w.year = L("2013");
        w.rows = std::move(rows);
        w.lines = [calls](const QStringList& args) -> std::optional<QStringList> {
            *calls << args.join(L("|"));
            return QStringList{L("[%1]").arg(args.mid(1).join(L(",")))};
        };
        return AccountCertificateBody(w);
    };
    QStringList calls;
    // a mountain community: title 5 has no category elements, its detail is written all the same
    const std::optional<QStringList> revenue =
        walk(AccountCertificate::Entrate, "CM", {{L("1"), L("01")}, {L("1"), L("01")}, {L("1"), L("02")}, {L("5"), L("01")}}, &calls);
    ASSERT_TRUE(revenue);
    // N asks for a detail, S for a total. The repeated row 1/01 gives one detail only, and a
    // level's total comes just before its closing tag: [1,01,S] for the category, [1,,S] for the
    // title, [,,S] for the whole. Title 5 has no [5,01,S], since its category is not opened. The
    // SA lines follow the closed TotaleGenerale.
    EXPECT_EQ(*revenue, (QStringList{L("\t\t<TitoloI>"), L("\t\t\t<Categoria1>"), L("[1,01,N]"), L("[1,01,S]"), L("\t\t\t</Categoria1>"),
                                     L("\t\t\t<Categoria2>"), L("[1,02,N]"), L("[1,02,S]"), L("\t\t\t</Categoria2>"), L("[1,,S]"), L(" \t\t</TitoloI>"),
                                     L("\t\t<TitoloV>"), L("[5,01,N]"), L("[5,,S]"), L(" \t\t</TitoloV>"), L("[,,S]"), L("\t</TotaleGenerale>"),
                                     L("[,,SA]"), L("</GestioneEntrate>")}));
    // expenditure: title 4 without function and service elements or their totals
    const std::optional<QStringList> expenditure =
        walk(AccountCertificate::Spese, "C", {{L("1"), L("01"), L("02")}, {L("4"), L("01"), L("01")}}, &calls);
    ASSERT_TRUE(expenditure);
    // Three levels here, closed from the inside out: service, function, title. Title 4 goes
    // straight from its detail to [4,,,S], and the call after the grand total asks for SD where
    // revenue asks for SA.
    EXPECT_EQ(*expenditure, (QStringList{L("\t\t<TitoloI>"), L("\t\t\t<FUNZIONE1>"), L("\t\t\t\t<SERVIZIO2>"), L("[1,01,02,N]"), L("[1,01,02,S]"),
                                         L("\t\t\t\t</SERVIZIO2>"), L("[1,01,,S]"), L(" \t\t\t</FUNZIONE1>"), L("[1,,,S]"), L(" \t\t</TitoloI>"),
                                         L("\t\t<TitoloIV>"), L("[4,01,01,N]"), L("[4,,,S]"), L(" \t\t</TitoloIV>"), L("[,,,S]"), L("\t</TotaleGenerale>"),
                                         L("[,,,SD]"), L("</GestioneSpesa>")}));
    // the special statements pass their selector; their closing ends with an empty line
    calls.clear();
    const std::optional<QStringList> special = walk(AccountCertificate::FondiComunitari, "C", {{L("1"), L("01"), L("02")}}, &calls);
    ASSERT_TRUE(special);
    // The whole argument list: year, the three keys, N, and one argument more than an ordinary
    // expenditure call has. It reads the first entry, so the log had to be cleared of the earlier
    // walks.
    EXPECT_EQ(calls.first(), L("2013|1|01|02|N|C"));
    // The last entry is an empty string, which compares equal to the null QString here.
    EXPECT_EQ(special->mid(special->size() - 3), (QStringList{L("\t</TotaleGenerale>"), L("</Funzioni>"), QString()}));

    // a call that fails ends the walk without a document
    AccountWalk failing;
    failing.kind = AccountCertificate::Spese;
    failing.year = L("2013");
    failing.rows = {{L("1"), L("01"), L("02")}};
    // Counts the calls, because the result alone would not show whether the walk went on asking
    // after the failure.
    int called = 0;
    failing.lines = [&](const QStringList&) -> std::optional<QStringList> {
        ++called;
        return std::nullopt;
    };
    // No partial document: the title, function and service already opened are dropped with the
    // rest.
    EXPECT_EQ(AccountCertificateBody(failing), std::nullopt);
    EXPECT_EQ(called, 1) << "nothing is asked after the first failure";
}

} // namespace

namespace {

TEST_F(XmlCertificateTest, WithoutItsSchemaACertificateIsToldNotValidated)
{
    QWidget form;
    form.setWindowTitle(L("Conto del Bilancio"));
    TXmlCertificateWriter writer(&form, options);
    XmlCertificate c = AccountCertificateOf(AccountCertificate::Entrate, L("C"));
    // Only the schema's name is changed; folder, stem and root stay those of a normal certificate.
    c.schema = L("nessuno");
    corvan::testing::ScriptedResponder boxes({ResultOk});
    // An account certificate's build brings its own closing tags, the root's included. With no
    // schema to judge the file, Valida returns false.
    EXPECT_FALSE(writer.Valida(c, {L("2013"), std::nullopt, L("021008")}, [] { return std::optional<QStringList>(QStringList{L("\t</TotaleGenerale>"), L("</GestioneEntrate>")}); }));
    // No file existed, so the rebuild question is not asked and the message is the only box.
    ASSERT_EQ(boxes.count(), 1);
    // The message names the xsd after the stem, not after the schema's changed name.
    EXPECT_EQ(boxes.last().text, L("Il file %1 non è stato validato: schema cbcgesentrate.xsd non trovato.").arg(CertificatePath(c, L("021008"), L("2013"))));
}

} // namespace
