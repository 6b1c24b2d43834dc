// The land's CSV file: the proposed name, the server's lines joined as they are in Windows-1252 and
// byte for byte the golden file; an existing file replaced only on Si, with no line repeated after a
// No; a write that fails says where and why and writes nothing; no asset writes no file; closing
// removes the session's lines and no one else's; a line longer than the staging column goes on in its
// continuation and reaches the file whole.

#include "core/controls/CVRadioGroup.h"
#include "corvan_paths.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/tables/FrmExpTracInv.h"
#include "testing/ScriptedResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// A file that can't be opened gives the same empty array as an empty one, so a comparison of two
// results proves something only once one of them is known to hold data.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts with four land rows, no buildings, one staged line of another session and an
// open form set to the land. The save dialog is replaced by a hook that answers with `target`.
class FrmExpTracInvTest : public corvan::inventory::testing::InventoryHost {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's, so the base's set-up runs only because it is
        // called here by name.
        InventoryHost::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
        db::RegisterRealEstateDatabase();
    }
    void SetUp() override
    {
        InventoryHost::SetUp();
        // The tests compare whole files and count lines, so rows left by other data would break
        // them; with the buildings emptied too, their export has nothing to write.
        for (const char* table : { "PITERRENICATURB", "PITERRENICATTERR", "PIACCESSORIBENI", "PITERRENI", "PIFABBRCATURB", "PIFABBRCATTERR", "PIFABBRICATI" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        const QVariant none;
        // Amounts are in hundredths: 100000 reaches the file as 1000,00. The first name holds the
        // file's own separator and quotes, and "è" is one byte in Windows-1252 but two in UTF-8.
        // The numbers are out of order on purpose of neither id nor position: 9902 carries 2 and
        // 9901 carries 1.
        const struct {
            int id;
            QVariant number;
            const char *name, *description, *holder, *state, *provenance;
            QVariant purchase, market, income;
        } land[] = {
            { 9902, 2, "Prato; lotto \"A\"", "Campo è vicino", "Comune", "I", "2020-03-01", qint64(1234550), none, qint64(305) },
            { 9901, 1, "Bosco", "Bosco comunale", "", "C", "2019-12-31", qint64(100000), qint64(200000), none },
            { 9903, none, "Predisposto", "", "", "P", "2021-01-01", qint64(100), none, none },
            { 9904, 3, "Ceduto", "", "", "F", "2018-01-01", qint64(100), none, none },
        };
        // An empty description or holder is stored as NULL, not as an empty string; the test looks
        // at the first character, so the pointers themselves must not be null.
        for (const auto& l : land)
            insert(S("PITERRENI"), { { S("IDTERRENO"), l.id }, { S("PROGRINVENT"), l.number }, { S("DENOMINAZ"), S(l.name) },
                                       { S("DESTERRENO"), *l.description ? QVariant(S(l.description)) : none },
                                       { S("DESINTESTATARIO"), *l.holder ? QVariant(S(l.holder)) : none }, { S("CODSTATO"), S(l.state) },
                                       { S("DTAPROVEN"), S(l.provenance) }, { S("IMPACQUISTO"), l.purchase }, { S("IMPVALMERCATO"), l.market },
                                       { S("RENDITAPATRIM"), l.income } });
        // another user's file being made at the same time
        other = body->openSession(S("ADMIN"), S("ALTRO"));
        insert(S("CTTRACCIATI"), { { S("CODSES"), other }, { S("INDTRAC"), S("T") }, { S("NUM"), 1 }, { S("NUMDETT"), 0 }, { S("CODORD"), 0 },
                                     { S("TRACCIATO"), S("altrui\r\n") } });
        // The hook reads `target` when it is called, so a test can change the path after the
        // set-up.
        TFormExpTracInv::SetSaveName([this](QWidget*, const QString& name) {
            proposed << name;
            return target;
        });
        target = dir.filePath(S("TERRENI.csv"));
        form = std::make_unique<TFormExpTracInv>(S("Tracciato Inventario"), S("ADMIN"));
        form->RGTipoTrac->SetItemIndex(1);
    }
    void TearDown() override
    {
        // The form goes first, while the hook and the host it was built on are still in place.
        form.reset();
        // The hook is static and captures this fixture; left set, it would point to a destroyed
        // object in the next test.
        TFormExpTracInv::SetSaveName({});
        InventoryHost::TearDown();
    }
    int staged(qint64 session) { return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), { session }).toInt(); }
    QString lastText() const { return responder.count() ? responder.last().text : QString(); }

    corvan::testing::ScriptedResponder responder;
    QTemporaryDir dir;
    QString target;
    QStringList proposed;
    qint64 other = 0;
    std::unique_ptr<TFormExpTracInv> form;
};

TEST_F(FrmExpTracInvTest, TheLandFileIsTheGoldenOneAndAnExistingFileIsReplacedOnlyOnSi)
{
    const QByteArray golden = Bytes(CorvanPath(CORVAN_SOURCE_DIR, "/inventory/tables/tests/golden/TERRENI.csv"));
    // Without this, a golden file that can't be read would equal an output that was never written.
    ASSERT_FALSE(golden.isEmpty());
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(proposed, QStringList { S("TERRENI.csv") });
    EXPECT_EQ(Bytes(target), golden);
    EXPECT_EQ(lastText(), S("Esportazione completata"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ? AND INDTRAC = 'T'"), { body->sessionCode() }), S("3"));

    QFile::remove(target);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio");
    old.close();
    // The answer is queued before the call, because the question about the existing file is asked
    // inside Conferma.
    responder.push(ResultNo);
    EXPECT_FALSE(form->Conferma());
    EXPECT_EQ(lastText(), S("Il File TERRENI.csv è esistente. Sovrascrivere? "));
    EXPECT_EQ(Bytes(target), QByteArray("vecchio"));
    EXPECT_EQ(staged(body->sessionCode()), 3) << "the lines stay until the dialog closes";
    responder.push(ResultYes);
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    EXPECT_EQ(Bytes(target), golden) << "no line twice after the No";

    form->done(QDialog::Accepted);
    EXPECT_EQ(staged(body->sessionCode()), 0);
    EXPECT_EQ(staged(other), 1) << "another session's lines are left";
}

TEST_F(FrmExpTracInvTest, AFailedWriteOrNoAssetWritesNoFile)
{
    // The first path lies in a folder that doesn't exist, so the write fails; the second could be
    // written, so only the lack of buildings keeps the file away.
    const struct {
        int item;
        const char* path;
        const char* says; // what the message holds
    } cases[] = {
        { 1, "manca/TERRENI.csv", "manca" },
        { 0, "FABBRICATI.csv", "Nessun bene da esportare" },
    };
    for (const auto& c : cases) {
        form->RGTipoTrac->SetItemIndex(c.item);
        target = dir.filePath(S(c.path));
        EXPECT_FALSE(form->Conferma()) << c.path;
        EXPECT_FALSE(QFile::exists(target)) << c.path;
        EXPECT_TRUE(lastText().contains(S(c.says))) << lastText().toStdString();
    }
    EXPECT_EQ(proposed, (QStringList { S("TERRENI.csv"), S("FABBRICATI.csv") }));
    // The first box belongs to the first case, and its path is shown with the platform's
    // separators.
    EXPECT_TRUE(responder.boxes().first().text.contains(QDir::toNativeSeparators(dir.filePath(S("manca/TERRENI.csv")))))
        << "the path of the failed write";
}

TEST_F(FrmExpTracInvTest, ALongLineGoesOnInItsContinuationAndReachesTheFileWhole)
{
    const QString description(990, QLatin1Char('x'));
    exec(S("UPDATE PITERRENI SET DESTERRENO = ? WHERE IDTERRENO = 9901"), { description });
    ASSERT_TRUE(form->Conferma()) << lastText().toStdString();
    // "1;Bosco;" is 8 characters, the description 990 and the rest 33 with the line end, 1031 in
    // all: 1000 fill the first column and 31 go on in TRACCIATO1, from "C;31/12/2019" to the line
    // end.
    EXPECT_EQ(value(S("SELECT LENGTH(TRACCIATO) || '/' || LENGTH(TRACCIATO1) FROM CTTRACCIATI WHERE CODSES = ? AND NUM = 2"), { body->sessionCode() }),
        S("1000/31"));
    EXPECT_TRUE(Bytes(target).contains(QByteArray("1;Bosco;") + description.toLatin1() + QByteArray(";;C;31/12/2019;1000,00;2000,00;\r\n")));
}

} // namespace
