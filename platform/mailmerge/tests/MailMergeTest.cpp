/*
 * Runs the mail merge against real ODT and DOCX templates and checks drafts, data sources, status
 * messages and errors. Most tests drive the fixture's TMailMerge in the order it needs: document
 * file, columns, a record, that record's values, then Merge, after which WordDoc names the draft.
 * Drafts go to a temporary folder, and a replaced URL opener records what would have been shown,
 * so no desktop program starts. Results are read back through zipEntry as the XML bytes inside the
 * package. Clear comes between merges on one object because columns add up, while the data source
 * kind outlives it.
 */
#include "corvan_paths.h"
#include "base/Desktop.h"
#include "platform/mailmerge/MailMerge.h"
#include "platform/mailmerge/MergeDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <zip.h>

using namespace corvan;

namespace {

const QString Templates = CorvanPath(CORVAN_DRAFT_TEMPLATES);
const QString TestData = CorvanPath(CORVAN_MAILMERGE_TEST_DATA);
// Six columns, in the order the data source lists them. Names are matched ignoring case, as the
// "capitoli" of fillFormRecord relies on.
const QString FormColumns = QStringLiteral("Dirigente;Capitoli;DesCDR;EdtNumAtto;EdtDataAtto;MOggetto");

// Turns a thrown EMailMergeError into its text so it can be compared. A call that throws nothing
// gives "(no error)", which matches no expected message and so fails the comparison; exceptions of
// other types pass through and fail the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EMailMergeError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// An unreadable file gives the same empty array as an empty one, so a caller must check for
// emptiness before comparing, or two failed reads would count as equal.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The defaults describe an entry that was not found: no bytes, index -1, not stored. A missing
// "mimetype" therefore fails the checks for index 0 and for stored.
struct ZipEntry {
    QByteArray bytes;
    zip_int64_t index = -1;
    bool stored = false;
};

// Reads one entry of a package, decompressed, with its position and whether it was stored
// uncompressed. An archive that cannot be opened or a name that is absent leaves the defaults
// instead of failing here, so callers assert on the result.
ZipEntry zipEntry(const QString& file, const char* name)
{
    ZipEntry e;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z)
        return e;
    // With no flags the name must match in full, folder and case included: "word/document.xml",
    // not "document.xml". A miss returns -1, which is why the index is tested before the cast to
    // unsigned.
    e.index = zip_name_locate(z, name, 0);
    zip_stat_t st;
    if (e.index >= 0 && zip_stat_index(z, zip_uint64_t(e.index), 0, &st) == 0) {
        e.stored = st.comp_method == ZIP_CM_STORE;
        if (zip_file_t* f = zip_fopen_index(z, zip_uint64_t(e.index), 0)) {
            // The size is that of the uncompressed data, so the buffer is sized once and filled by
            // a single read.
            e.bytes.resize(qsizetype(st.size));
            zip_fread(f, e.bytes.data(), st.size);
            zip_fclose(f);
        }
    }
    // Closes the archive without writing anything back, so looking at a draft cannot alter it.
    zip_discard(z);
    return e;
}

// The values of the register's drafts, with what the documents must escape or keep: markup, quotes,
// letters beyond Latin-1, runs of blanks and the line breaks the chapter list always holds.
void fillFormRecord(TMailMerge& mm, const QString& dirigente = QStringLiteral("Dott. Łukasz Rossi"))
{
    // Columns are appended, so an object that already has some must be cleared before this helper
    // is used on it again.
    mm.SetColumns(FormColumns);
    mm.AddRecord();
    mm.SetFieldValue(QStringLiteral("Dirigente"), dirigente);
    // The lower-case name exercises the match that ignores case. The value starts with one blank
    // and has five before its last line break; the draft test looks for exactly these.
    mm.SetFieldValue(QStringLiteral("capitoli"), QStringLiteral(" Cap./Art.1040/2 Spese postali\r Assestato: 1.000,00 * Disponibilità: 250,00 * Impegno Corrente:     \r"));
    mm.SetFieldValue(QStringLiteral("DesCDR"), QStringLiteral("Ragioneria € Ж"));
    mm.SetFieldValue(QStringLiteral("EdtNumAtto"), QStringLiteral("12"));
    mm.SetFieldValue(QStringLiteral("EdtDataAtto"), QStringLiteral("15/03/2009"));
    mm.SetFieldValue(QStringLiteral("MOggetto"), QStringLiteral("A&B<C> \"urgente\""));
}

// Gives each test a fresh merge object, work folder and record of what was signalled and opened.
class MailMergeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A subfolder, not the temporary folder itself, so templates and links a test puts in the
        // latter are not counted among the drafts.
        mm.SetWorkFolder(work.filePath(QStringLiteral("bozze")));
        QObject::connect(&mm, &TMailMerge::OnStatusMessage, [this](const QString& s) { statuses << s; });
        // The opener is set globally and captures this fixture, so TearDown must reset it before
        // the fixture is destroyed. Its return value tells the merge whether the desktop opened
        // the draft.
        SetUrlOpener([this](const QUrl& u) {
            opened << u.toLocalFile();
            return openWorks;
        });
    }
    void TearDown() override { SetUrlOpener({}); }

    // Names only, without hidden files. A work folder that does not exist gives an empty list, so
    // a merge refused early passes the emptiness checks too.
    QStringList workFiles() const { return QDir(mm.WorkFolder()).entryList(QDir::Files); }

    // Declared before the merge object, so it is destroyed after it and the folder outlives its
    // user.
    QTemporaryDir work;
    TMailMerge mm;
    QStringList statuses;
    QStringList opened;
    // Set to false before Merge to play a desktop that cannot open the draft.
    bool openWorks = true;
};

} // namespace

TEST_F(MailMergeTest, ColumnsAreAppendedTrimmedWithEmptyPartsKept)
{
    // The closing semicolon ends the last name and adds no column, whereas the gap in "D;;E" below
    // does add an empty one. That makes E the sixth column, index 5.
    mm.SetColumns(QStringLiteral("A; B;"));
    mm.SetColumns(QStringLiteral("C"));
    EXPECT_EQ(mm.Columns(), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    mm.SetColumns(QString());
    mm.SetColumns(QStringLiteral("D;;E"));
    EXPECT_EQ(mm.Columns(), (QStringList { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QString(), QStringLiteral("E") }));
    EXPECT_EQ(mm.IndexOfColumn(QStringLiteral("e")), 5);
    EXPECT_EQ(mm.IndexOfColumn(QStringLiteral("Z")), -1);

    // Set to something other than the default of a new object's HTML merges, to show further down
    // that Clear drops columns and records but keeps the kind.
    mm.SetDatasourceType(TMailMerge::dsWordDirectTable);
    mm.AddRecord();
    mm.Clear();
    EXPECT_TRUE(mm.Columns().isEmpty());
    EXPECT_EQ(mm.RecordCount(), 0);
    EXPECT_EQ(mm.StatusText(), QStringLiteral("Idle"));
    EXPECT_TRUE(statuses.isEmpty()) << "Clear sets the status without signalling it";
    EXPECT_EQ(mm.DatasourceType(), TMailMerge::dsWordDirectTable);
}

TEST_F(MailMergeTest, RefusesWhatCannotBeMerged)
{
    const QString missing = QDir(Templates).filePath(QStringLiteral("Manca.odt"));
    struct Case { std::function<void()> call; QString message; };
    // The cases share one object and must run in this order, each building on the state left
    // before it: no columns, then a column without a record, then a record with an unknown field
    // name. The Merge case finds a column and a record, so only the document is lacking.
    const Case cases[] = {
        { [&] { mm.AddRecord(); }, QStringLiteral("There are no columns defined.") },
        { [&] { mm.SetColumns(QStringLiteral("A")); mm.SetFieldValue(QStringLiteral("A"), QStringLiteral("x")); }, QStringLiteral("No current record") },
        { [&] { mm.AddRecord(); mm.SetFieldValue(QStringLiteral("Zeta"), QStringLiteral("x")); }, QStringLiteral("Column name does not exist: Zeta") },
        { [&] { mm.WordDoc(); }, QStringLiteral("You can only access the WordDoc interface after a successful call to the Merge method.") },
        { [&] { mm.Merge(); }, QStringLiteral("Document filename not set.") },
        // No PATHTEMPLATE: the bare file name is no full path.
        { [&] { mm.SetDocumentFile(TMailMerge::TemplateFile(QString(), QStringLiteral("Templ_Liq"))); },
            QStringLiteral("document file \"Templ_Liq.odt\" must be a full path and file name") },
        { [&] { mm.SetDocumentFile(missing); }, QStringLiteral("Document file not found: ") + missing },
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorOf(c.call), c.message);
    // Only the third case added a record; the AddRecord refused in the first left nothing behind.
    EXPECT_EQ(mm.RecordCount(), 1);
}

TEST_F(MailMergeTest, CellWidthIsAHundredByTheColumnsRoundedDown)
{
    struct Case { int columns; const char* width; };
    // The width is an integer division: 100 / 6 gives 16, 100 / 3 gives 33, 100 / 100 gives 1.
    for (const Case c : { Case { 6, "\"16%\"" }, Case { 3, "\"33%\"" }, Case { 100, "\"1%\"" }, Case { 1, "\"100%\"" } }) {
        mm.Clear();
        for (int i = 0; i < c.columns; ++i)
            mm.SetColumns(QStringLiteral("F%1;").arg(i));
        mm.AddRecord();
        const QByteArray html = mm.HtmlDatasource();
        // Each column appears twice, as a header cell with the grey background and as a cell of
        // the one record, empty because no value was set. The two patterns tell them apart, so
        // each count equals the number of columns.
        EXPECT_EQ(html.count(QByteArray("<td width=") + c.width + " bgcolor=\"#808080\">"), c.columns) << c.columns;
        EXPECT_EQ(html.count(QByteArray("<td width=") + c.width + "></td>"), c.columns) << c.columns;
    }
}

TEST_F(MailMergeTest, AtMostAHundredFieldsInTheHtmlKind)
{
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    for (int i = 1; i <= 101; ++i)
        mm.SetColumns(QStringLiteral("F%1;").arg(i));
    mm.AddRecord();
    EXPECT_EQ(errorOf([&] { mm.Merge(); }), QStringLiteral("A maximum of 100 fields is permitted. Fields specified= 101"));
    // The limit is checked before anything is written or opened, so a refusal needs no cleaning
    // up.
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(u' ').toStdString();
    EXPECT_TRUE(opened.isEmpty());

    // The other kinds have no such limit; 100 fields are fine for HTML too.
    mm.SetDatasourceType(TMailMerge::dsWordDirectTable);
    // The same 101 columns and record that were just refused; only the kind has changed.
    EXPECT_NO_THROW(mm.Merge());
    mm.Clear();
    // Clear keeps the kind, so HTML must be chosen again for the limit to apply.
    mm.SetDatasourceType(TMailMerge::dsHtml);
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    for (int i = 1; i <= 100; ++i)
        mm.SetColumns(QStringLiteral("F%1;").arg(i));
    mm.AddRecord();
    EXPECT_NO_THROW(mm.Merge());
    // One opening for the 101 fields of the direct table kind and one for the 100 of HTML; the
    // refused merge added none.
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(MailMergeTest, NoRecordsNothingToDo)
{
    // Document and columns are both set, so the missing record is the only reason left to refuse.
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Prop")));
    mm.SetColumns(FormColumns);
    EXPECT_EQ(errorOf([&] { mm.Merge(); }), QStringLiteral("No records, nothing to do."));
    EXPECT_TRUE(workFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(MailMergeTest, HtmlDatasourceIsWrittenByteForByte)
{
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    fillFormRecord(mm, QStringLiteral("Dott. Rossi"));
    // Setting a field again replaces its value in the current record, here the one with the euro
    // sign and the Cyrillic letter.
    mm.SetFieldValue(QStringLiteral("DesCDR"), QStringLiteral("Ragioneria"));
    // From here on the values go to the second record. Its number and date are never set, so the
    // expected file covers empty fields too.
    mm.AddRecord();
    mm.SetFieldValue(QStringLiteral("Dirigente"), QStringLiteral("Łódź"));
    mm.SetFieldValue(QStringLiteral("Capitoli"), QStringLiteral("€ 5"));
    // Three spellings of a line break in one value: a lone CR, CR LF and LF CR.
    mm.SetFieldValue(QStringLiteral("DesCDR"), QStringLiteral("uno\rdue\r\ntre\n\rquattro"));
    mm.SetFieldValue(QStringLiteral("MOggetto"), QStringLiteral("Ж"));
    const QByteArray expected = readFile(QDir(TestData).filePath(QStringLiteral("datasource.htm")));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(mm.HtmlDatasource(), expected);

    // The merge writes that very file in the user's folder, and removes it when it is done.
    QByteArray written;
    // The slot runs inside Merge, at the one status where the data source is complete and not yet
    // removed; reading it after Merge returns would find nothing. It writes to a local variable,
    // so the object must not signal again once the test body ends.
    QObject::connect(&mm, &TMailMerge::OnStatusMessage, [&](const QString& s) {
        if (s == QLatin1String("Merging"))
            written = readFile(QDir(mm.WorkFolder()).filePath(QStringLiteral("MailMergeDatasource.temporary.htm")));
    });
    mm.Merge();
    EXPECT_EQ(written, expected);
    EXPECT_EQ(statuses, (QStringList { QStringLiteral("Creating HTML datasource"), QStringLiteral("Filling datasource with fields"),
                            QStringLiteral("Opening template"), QStringLiteral("Merging"), QStringLiteral("Closing template"),
                            QStringLiteral("Showing document"), QStringLiteral("Done!") }));
    EXPECT_EQ(mm.StatusText(), QStringLiteral("Done!"));
    // The draft alone is left, which also shows that the temporary data source is gone.
    EXPECT_EQ(workFiles(), QStringList { QFileInfo(mm.WordDoc()).fileName() });
}

TEST_F(MailMergeTest, TabbedKindTurnsToHtmlWhenAValueBreaksLines)
{
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    mm.SetDatasourceType(TMailMerge::dsWordTabs);
    mm.SetColumns(QStringLiteral("Dirigente;MOggetto"));
    mm.AddRecord();
    mm.SetFieldValue(QStringLiteral("Dirigente"), QStringLiteral("Rossi"));
    mm.SetFieldValue(QStringLiteral("MOggetto"), QStringLiteral("Spese"));
    // A header row, then one row per record, with tabs between fields and CR LF after each row. A
    // line break inside a value would split its row, hence the switch to HTML tested below.
    EXPECT_EQ(mm.TabbedDatasource(), QByteArray("Dirigente\tMOggetto\r\nRossi\tSpese\r\n"));
    mm.Merge();
    EXPECT_EQ(mm.DatasourceType(), TMailMerge::dsWordTabs);
    EXPECT_EQ(statuses.first(), QStringLiteral("Creating Word tabbed datasource"));

    // Empties the messages of the first merge so that the first two below belong to the second.
    // The kind is still the tabbed one, as Clear does not reset it.
    statuses.clear();
    mm.Clear();
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    fillFormRecord(mm);
    mm.Merge();
    EXPECT_EQ(statuses.mid(0, 2), (QStringList { QStringLiteral("Tabbed datasource can't be used, using HTML datasource instead."),
                                      QStringLiteral("Creating HTML datasource") }));
    mm.Clear();
    EXPECT_EQ(mm.DatasourceType(), TMailMerge::dsHtml) << "the switch stays for the next merges";
}

TEST_F(MailMergeTest, DraftsOfBothFormatsHoldTheSixValues)
{
    struct Case {
        const char* ext;
        const char* part;
        QList<QByteArray> holds;
        QList<QByteArray> lacks;
    };
    // The expected text is UTF-8 as stored in the XML, so \xc5\x81 is Ł and \xe2\x82\xac is €. In
    // the ODT the five blanks before the break become one plain blank and a text:s element
    // counting 4, while the DOCX holds all five as they are. The second list names field markup
    // that must be gone once the values are in.
    const Case cases[] = {
        { ".odt", "content.xml",
            { "Dott. \xc5\x81ukasz Rossi", "<text:s text:c=\"1\"/>Cap./Art.1040/2 Spese postali<text:line-break/>",
                "Impegno Corrente: <text:s text:c=\"4\"/><text:line-break/>", "Ragioneria \xe2\x82\xac \xd0\x96", "n. 12 del 15/03/2009",
                "A&amp;B&lt;C&gt; \"urgente\"" },
            { "database-display", "&lt;Dirigente&gt;" } },
        { ".docx", "word/document.xml",
            { "Dott. \xc5\x81ukasz Rossi", "> Cap./Art.1040/2 Spese postali</w:t><w:br/>",
                "Impegno Corrente:     </w:t><w:br/>", "Ragioneria \xe2\x82\xac \xd0\x96", ">12<", "15/03/2009",
                "A&amp;B&lt;C&gt; \"urgente\"" },
            { "MERGEFIELD", "fldChar", "fldSimple", "\xc2\xab" } },
    };
    for (const Case& c : cases) {
        // A folder with only this format: the template of that name is found in it.
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(QDir(Templates).filePath(QStringLiteral("Templ_ImpAcc") + QLatin1String(c.ext)),
            folder.filePath(QStringLiteral("Templ_ImpAcc") + QLatin1String(c.ext))));
        mm.Clear();
        opened.clear();
        mm.SetDocumentFile(TMailMerge::TemplateFile(folder.path(), QStringLiteral("Templ_ImpAcc")));
        fillFormRecord(mm);
        mm.Merge();

        const QString draft = mm.WordDoc();
        EXPECT_EQ(opened, QStringList { draft }) << c.ext;
        EXPECT_EQ(QFileInfo(draft).absolutePath(), QFileInfo(mm.WorkFolder()).absoluteFilePath());
        EXPECT_TRUE(QFileInfo(draft).fileName().startsWith(QLatin1String("Templ_ImpAcc_"))) << draft.toStdString();
        EXPECT_TRUE(draft.endsWith(QLatin1String(c.ext))) << draft.toStdString();
        // The mask covers Qt's read, write and execute bits for group (0x0070) and others
        // (0x0007). A folder with mode 700 passes, one with 750 does not.
        EXPECT_EQ(QFileInfo(mm.WorkFolder()).permissions() & 0x0077, 0) << "the folder is the user's only";
        EXPECT_EQ(QFileInfo(draft).permissions() & 0x0077, 0) << "the draft is the user's only";
        const QByteArray xml = zipEntry(draft, c.part).bytes;
        ASSERT_FALSE(xml.isEmpty()) << c.ext;
        for (const QByteArray& h : c.holds)
            EXPECT_TRUE(xml.contains(h)) << c.ext << " lacks " << h.constData();
        for (const QByteArray& l : c.lacks)
            EXPECT_FALSE(xml.contains(l)) << c.ext << " still holds " << l.constData();
    }
    // The ODT stays a valid package: "mimetype" first and stored.
    mm.Clear();
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("template3")));
    fillFormRecord(mm);
    mm.Merge();
    // Checked by position as well as content: index 0 means it is the first entry of the archive.
    const ZipEntry mime = zipEntry(mm.WordDoc(), "mimetype");
    EXPECT_EQ(mime.index, 0);
    EXPECT_TRUE(mime.stored);
    EXPECT_EQ(mime.bytes, QByteArray("application/vnd.oasis.opendocument.text"));
}

// A link planted at the draft's name is replaced by the draft, never followed to the file it names.
TEST_F(MailMergeTest, ADraftNeverFollowsALinkAtItsName)
{
    // This work hides the fixture's folder of the same name; the test calls WriteMergedDocument
    // directly and does not use the merge object.
    QTemporaryDir work, outside;
    const QString elsewhere = outside.filePath(QStringLiteral("altrui.odt"));
    {
        // The inner block closes the file, so its text is on disk before the draft is written.
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("di un altro");
    }
    const QString draft = work.filePath(QStringLiteral("bozza.odt"));
    ASSERT_TRUE(QFile::link(elsewhere, draft));
    WriteMergedDocument(QDir(Templates).filePath(QStringLiteral("Templ_ImpAcc.odt")), draft, { QStringLiteral("OGGETTO") },
        { { QStringLiteral("Spese postali") } });
    QFile f(elsewhere);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("di un altro"));
    EXPECT_FALSE(QFileInfo(draft).isSymLink());
    EXPECT_EQ(QFileInfo(draft).permissions() & 0x0077, 0);
    EXPECT_FALSE(zipEntry(draft, "content.xml").bytes.isEmpty());
    // Hidden files are listed here, unlike in workFiles, so a leftover with a leading dot would
    // count as well. The one file expected is the draft; the link's target lies in the other
    // folder.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no work file left";
}

TEST_F(MailMergeTest, EachRecordGetsItsOwnPage)
{
    struct Case { const char* ext; const char* part; QByteArray pageBreak; };
    for (const Case& c : { Case { ".odt", "content.xml", "fo:break-before=\"page\"" }, Case { ".docx", "word/document.xml", "w:type=\"page\"" } }) {
        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(QDir(Templates).filePath(QStringLiteral("Templ_Liq") + QLatin1String(c.ext)),
            folder.filePath(QStringLiteral("Templ_Liq") + QLatin1String(c.ext))));
        mm.Clear();
        mm.SetDocumentFile(TMailMerge::TemplateFile(folder.path(), QStringLiteral("Templ_Liq")));
        // Only two of the template's fields get a column, so MOggetto must survive as a field.
        mm.SetColumns(QStringLiteral("Dirigente;EdtNumAtto"));
        for (const char* n : { "101", "102", "103" }) {
            mm.AddRecord();
            mm.SetFieldValue(QStringLiteral("EdtNumAtto"), QString::fromLatin1(n));
        }
        mm.Merge();
        const QByteArray xml = zipEntry(mm.WordDoc(), c.part).bytes;
        // Positions of the first occurrence. A missing number gives -1 and breaks the chain, so
        // this proves that the three are present and in record order.
        const qsizetype a = xml.indexOf("101"), b = xml.indexOf("102"), d = xml.indexOf("103");
        EXPECT_TRUE(a > 0 && a < b && b < d) << c.ext;
        // The heading is fixed text of the template; three of them show that the whole body was
        // repeated, not just the field.
        EXPECT_EQ(xml.count("DETERMINAZIONE DI LIQUIDAZIONE"), 3) << c.ext;
        // At least one and not two, since an ODT states the break in a style, which several
        // paragraphs can share.
        EXPECT_GE(xml.count(c.pageBreak), 1) << c.ext;
        // Fields of other names (no column of the merge) are left as they are.
        EXPECT_TRUE(xml.contains("MOggetto")) << c.ext;
    }
}

TEST_F(MailMergeTest, AFailedMergeLeavesNoFilesBehind)
{
    // Bears the .odt extension but holds plain text, so it passes SetDocumentFile and is refused
    // by Merge, which goes by content.
    const QString notAZip = work.filePath(QStringLiteral("Templ_Liq.odt"));
    QFile f(notAZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("testo semplice");
    f.close();
    mm.SetDocumentFile(notAZip);
    fillFormRecord(mm);
    EXPECT_EQ(errorOf([&] { mm.Merge(); }), QStringLiteral("Document file is not an ODT or DOCX document: ") + notAZip);
    EXPECT_TRUE(workFiles().isEmpty()) << workFiles().join(u' ').toStdString();

    // A folder that is a link could lead the drafts anywhere: refused.
    const QString link = work.filePath(QStringLiteral("link"));
    // The link leads to a real, writable folder, so the refusal comes from its being a link and
    // not from a missing target.
    ASSERT_TRUE(QFile::link(work.path(), link));
    mm.SetWorkFolder(link);
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    EXPECT_EQ(errorOf([&] { mm.Merge(); }), QStringLiteral("Unable to create file ") + link);
}

TEST_F(MailMergeTest, ADraftTheDesktopCannotOpenIsNamedAndKept)
{
    openWorks = false;
    mm.SetDocumentFile(TMailMerge::TemplateFile(Templates, QStringLiteral("Templ_Liq")));
    fillFormRecord(mm);
    const QString message = errorOf([&] { mm.Merge(); });
    // Must stop the test on failure, because first() below needs an element.
    ASSERT_EQ(workFiles().size(), 1);
    const QString draft = QDir(mm.WorkFolder()).filePath(workFiles().first());
    EXPECT_EQ(message, QStringLiteral("The draft %1 was written, but the desktop could not open it.").arg(draft));
    // WordDoc answers although Merge threw: by then the draft was complete, and the caller can
    // still reach it.
    EXPECT_EQ(mm.WordDoc(), draft);
}
