// Multi-language values on the screens of the register, the banks and the places: every text a user
// can see, read after opening them on the demo body, shows one language version and never the
// separator, in each language of the body and in a body of one language.
#include "RegisterBodyFixture.h"

#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "creditors/FrmBanche.h"
#include "creditors/FrmCitta.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDlgComuni.h"
#include "creditors/FrmNazioni.h"
#include "creditors/FrmProvince.h"
#include "creditors/FrmRegioni.h"
#include "testing/WidgetTexts.h"

#include <QDir>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::creditors;

namespace {

struct LanguageCase {
    const char* name;
    const char* order; // the session's order string, as the log-in sets it
    const char* notes; // what the notes of subject 1 show
};
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageValues : public creditors::testing::RegisterBodyTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    void SetUp() override
    {
        RegisterBodyTest::SetUp();
        session.setMultiLangOrd(QString::fromLatin1(GetParam().order));
        forms::BindLanguageSession(&session);
    }
    void TearDown() override
    {
        forms::SetLanguageContext({});
        RegisterBodyTest::TearDown();
    }
    // The texts with the separator, shown by the window as it is now.
    // (the first few of them, and how many there are)
    static std::string raw(QWidget* w)
    {
        const QStringList found = corvan::testing::TextsHolding(w, MultiLangSeparator);
        if (found.isEmpty())
            return {};
        return (found.mid(0, 6).join(QLatin1Char('\n')) + QStringLiteral("\n(%1 in all)").arg(found.size())).toStdString();
    }
    // Saved when the run names a folder for the screenshots.
    static void grab(QWidget* w, const QString& name)
    {
        const QString dir = qEnvironmentVariable("CORVAN_SCREENSHOTS");
        if (!dir.isEmpty() && QDir().mkpath(dir))
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    template <typename Form>
    void walkPlaces(const char* name)
    {
        Form f;
        f.Setup(QStringLiteral("Tabella"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
        f.Open();
        f.resize(1000, 700);
        f.show();
        { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << name << "\n" << found; }
        f.LoadRecord();
        { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << name << " (record)" << "\n" << found; }
    }
};

TEST_P(LanguageValues, TheRegisterShowsOneVersionOfEveryValue)
{
    TFormDebCred f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"), QStringLiteral("111111"));
    f.resize(1200, 800);
    f.show();
    { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "list" << "\n" << found; }
    ASSERT_TRUE(f.DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 1));
    f.Visualizza();
    ASSERT_EQ(f.MainMode(), ModeRicercaReg);
    EXPECT_EQ(f.EdtNote->text(), QString::fromUtf8(GetParam().notes));
    for (int page = 0; page < f.PgcRecord->count(); ++page) {
        if (!f.PgcRecord->isTabVisible(page))
            continue;
        f.PgcRecord->setCurrentIndex(page);
        { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "page " << page << "\n" << found; }
        if (page == 0)
            grab(&f, QStringLiteral("register-%1").arg(QString::fromLatin1(GetParam().name)));
    }
    // the same in the list of a subject's methods, whose notes and bank come from the views
    ASSERT_TRUE(f.DM()->CFDesAnCredDeb->locate(QStringLiteral("IDCREDDEB"), 3));
    f.Visualizza();
    f.Visualizza();
    f.PgcRecord->setCurrentIndex(1);
    { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "payments of a foreign bank" << "\n" << found; }
}

TEST_P(LanguageValues, TheBanksDialogShowsOneVersionOfEveryName)
{
    TFormDlgBanca f(&session, &proc);
    f.Setup(QStringLiteral("Banche"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
    f.resize(1000, 700);
    f.show();
    { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "banks" << "\n" << found; }
    f.LoadRecord();
    { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "bank" << "\n" << found; }
    EXPECT_EQ(f.EdtDesBanca->text(), f.Banks()->fieldByName(QStringLiteral("DESBANCA"))->displayText());
    grab(&f, QStringLiteral("banks-%1").arg(QString::fromLatin1(GetParam().name)));
    f.ShowBranches(true);
    f.LoadRecord();
    { const std::string found = raw(&f); EXPECT_TRUE(found.empty()) << "branches" << "\n" << found; }
}

TEST_P(LanguageValues, ThePlacesShowOneVersionOfEveryDescription)
{
    walkPlaces<TFormNazioni>("nations");
    walkPlaces<TFormRegioni>("regions");
    walkPlaces<TFormProvince>("provinces");
    walkPlaces<TFormCitta>("municipalities");
    walkPlaces<TFormDlgComuni>("municipalities dialog");
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageValues,
    ::testing::Values(LanguageCase { "Italian", "0S1-----0", "Fornitore dei lavori stradali: pagamenti a 60 giorni" },
        LanguageCase { "German", "0S1-----1", "Lieferant der Straßenarbeiten: Zahlungen nach 60 Tagen" },
        LanguageCase { "OneLanguage", "", "Fornitore dei lavori stradali: pagamenti a 60 giorni" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
