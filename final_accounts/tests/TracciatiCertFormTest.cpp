// The certificates' form: the year and the certificate it starts on by the menu's kind, the name the
// save dialog proposes for the harmonised file, the checks before anything is called, and the files
// written from the session's staged lines, byte for byte against their golden files, read back against
// the staged lines and, for the harmonised one, valid against its schema; no file without lines.

#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/DataFiles.h"
#include "corvan_paths.h"
#include "final_accounts/FrmTracciatiCert.h"
#include "final_accounts/tests/FinalAccountFixture.h"
#include "print/XmlCertificate.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::final_accounts;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TracciatiCertFormTest : public corvan::budget::testing::BudgetPrintTestOn<corvan::final_accounts::testing::FinalAccountTest> {
protected:
    void SetUp() override
    {
        BudgetPrintTestOn::SetUp();
        for (const auto& [name, value] :
             std::initializer_list<std::pair<const char*, const char*>>{{"ESERCORSO", "2016"}, {"ESERCONSCHIUSO", "2013"}, {"NOMENTE", "Comune di Esempio"}})
            option(name, L(value));
        exec(L("DELETE FROM CFSTAMPACONSE"));
        exec(L("DELETE FROM CFSTAMPACONSS"));
        exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CAP, ART, CODTIT, IMPTOTACC, IMPTOTRISC, IMPTOTRIP) VALUES (2013, '101', 1, 1, '1', 100000, 80000, 20000)"));
        exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CAP, ART, CODTIT, IMPTOTIMP, IMPTOTMAND, IMPTOTRIP) VALUES (2013, '1', 101, 1, '1', 90000, 70000, 20000)"));
        exec(L("DELETE FROM CFBILPRE118 WHERE ESER = 2016"));
        exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, PREV1) VALUES (2016, 'E', '10101', 1, 150000), (2016, 'E', '10101', 3, 120000)"));
        TFormTracciatiCert::SetSaveName([this](QWidget*, const TFormTracciatiCert::SaveOffer& offer) {
            offers.push_back(offer);
            return target;
        });
    }
    void TearDown() override
    {
        TFormTracciatiCert::SetSaveName({});
        BudgetPrintTestOn::TearDown();
    }
    std::unique_ptr<TFormTracciatiCert> form(const char* kind)
    {
        auto f = std::make_unique<TFormTracciatiCert>();
        f->Setup(L("Certificati"), L("ADMIN"), L("11111"), L(kind));
        f->show();
        return f;
    }
    QString file(const char* name) const { return QDir(folder.path()).filePath(L(name)); }
    std::vector<TFormTracciatiCert::SaveOffer> offers;
    QTemporaryDir folder;
    QString target;
};

TEST_F(TracciatiCertFormTest, TheMenusKindChoosesTheCertificateAndTheYear)
{
    const struct {
        const char *kind, *certificate, *year;
    } cases[] = {{"B", "P", "2016"}, {"C", "C", "2013"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto f = form(c.kind);
        EXPECT_EQ(f->Kind(), L(c.certificate));
        EXPECT_EQ(f->EdtEser->text(), L(c.year));
        EXPECT_FALSE(f->Pnl118->isVisibleTo(f.get()));
    }
    auto f = form("C");
    f->RGFlTipCert->SetValue(L("P"));
    EXPECT_EQ(f->EdtEser->text(), L("2016"));
    f->RGDL->SetItemIndex(1);
    EXPECT_TRUE(f->Pnl118->isVisibleTo(f.get()));
    // the harmonised file is proposed as CP<yy>01 with the XML filter; a cancelled dialog calls nothing
    f->EdtEser->setText(L(" 2016 "));
    corvan::budget::testing::CallSpy spy({{"pkCertificati", "fnCFCertificatiPrevIns"}});
    EXPECT_FALSE(f->btnEseguiClick());
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers.back().fileName, L("CP1601"));
    EXPECT_EQ(offers.back().filterIndex, 3);
    EXPECT_EQ(offers.back().defaultSuffix, L("xml"));
    EXPECT_EQ(TFormTracciatiCert::Filters().value(offers.back().filterIndex - 1), L("*.xml (*.xml)"));
    // an empty body code is refused before any call
    target = file("CP1601.xml");
    EXPECT_FALSE(f->btnEseguiClick());
    EXPECT_EQ(lastText(), L("Campi obbligatori non inseriti o errati"));
    EXPECT_TRUE(spy.calls.isEmpty());
    EXPECT_FALSE(QFile::exists(target));
    // the harmonised final account has no certificate: said at once, no dialog
    f->RGFlTipCert->SetValue(L("C"));
    f->EdtCodEnte->SetText(L("E1"));
    EXPECT_FALSE(f->btnEseguiClick());
    EXPECT_EQ(offers.size(), 2u);
    EXPECT_FALSE(lastText().isEmpty());
    EXPECT_TRUE(spy.calls.isEmpty());
}

TEST_F(TracciatiCertFormTest, TheFilesAreTheStagedLinesByteForByte)
{
    ASSERT_TRUE(folder.isValid());
    // per certificate: the choices, the file, its golden copy and the done message
    const struct {
        const char *kind, *year;
        int law;
        const char *file, *golden, *done;
    } cases[] = {
        {"C", "2013", 0, "movimenti.txt", "certcontbil_2013.txt", "Elaborazione Certificato al conto terminata"},
        {"B", "2016", 1, "CP1601.xml", "CP1601.xml", "Elaborazione tracciati XML Bilancio previsione  terminata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto f = form(c.kind);
        f->RGDL->SetItemIndex(c.law);
        f->EdtCodEnte->SetText(L("E1"));
        f->CBoxAtto->setCurrentIndex(1);
        target = file(c.file);
        ASSERT_TRUE(f->btnEseguiClick()) << lastText().toStdString();
        EXPECT_EQ(lastText(), L(c.done));
        const QByteArray bytes = Read(target);
        EXPECT_EQ(bytes, Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/") + L(c.golden)));
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // written, the certificate's lines go: no other file of the session meets them
        EXPECT_TRUE(datafiles::SelectStagedLines(&session, c.law ? L("B") : L(c.kind), body->sessionCode())
                        .isEmpty());
    }
    // the harmonised file is valid against its schema
    print::XmlCertificate schema;
    schema.stem = L("certprev118");
    schema.folder = L("nessuna");
    EXPECT_EQ(print::ValidateCertificateFile(file("CP1601.xml"), schema), std::nullopt);
    // the budget of the older framework: its records end with the closing one
    auto f = form("B");
    f->EdtEser->setText(QString::number(year));
    target = file("bilancio.dat");
    ASSERT_TRUE(f->btnEseguiClick()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Elaborazione Bilancio previsione  terminata"));
    EXPECT_TRUE(QString::fromLatin1(Read(target)).split(L("\r\n")).at(0).startsWith(L("01")));
}

TEST_F(TracciatiCertFormTest, NoFileIsWrittenWithoutLinesOrAfterAFailure)
{
    ASSERT_TRUE(folder.isValid());
    auto f = form("C");
    target = file("vuoto.txt");
    {
        // a computation that stages nothing
        corvan::budget::testing::CallSpy spy({{"pkCertificati", "fnCFCertContBil"}});
        exec(L("DELETE FROM CTTRACCIATI"));
        EXPECT_FALSE(f->btnEseguiClick());
        EXPECT_EQ(lastText(), L("Dati non trovati"));
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(spy.calls.size(), 1);
    }
    // the server's refusal is shown and nothing is written
    f->EdtEser->setText(L("1990"));
    EXPECT_FALSE(f->btnEseguiClick());
    EXPECT_TRUE(lastText().contains(L("1990"))) << lastText().toStdString();
    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
