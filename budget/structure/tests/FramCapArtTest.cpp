// The chapter frame in a test host on the demo plan of the current year: chapter 1040/1 stands under
// UEB 1010203 (centre 1 and manager 0001, centre 2 and manager 0001) and UEB 1010302 (centre 2 and
// manager 0002); the fixture adds it under 1010302 for centre 1 too, so that centre 1 and manager
// 0001 have two UEBs of it. Chapter 1300/2 has one centre and one manager; revenue 10/1 is centre 2's.

#include "BudgetFormsFixture.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace corvan;
using namespace corvan::budget;
using controls::TCVDBLookupCombo;
using controls::TCVEdit;

namespace {

// What a movement form does with the frame: it embeds it and hears every change of IdCapitolo.
class TFormTestHost : public QDialog {
public:
    // The frame is a child of the dialog, so Qt destroys it with the host. The connection is made
    // before the frame is initialised, so Heard misses no change.
    TFormTestHost(TCVOraSession* session, TCVStoredProc* proc)
    {
        setObjectName(QStringLiteral("FormTestHost"));
        auto* l = new QVBoxLayout(this);
        Fram = new TFramCapArt(session, proc, this);
        l->addWidget(Fram);
        // textChanged also fires when the text is set by code, which is how the frame writes the
        // id; textEdited would stay silent. An emptied id is recorded as an empty string.
        connect(Fram->IdCapitolo, &QLineEdit::textChanged, this, [this](const QString& id) { Heard << id; });
    }
    TFramCapArt* Fram;
    QStringList Heard;
};

// Builds a host with its frame for each test but leaves it uninitialised: a test calls start, or
// InizializzaPerUeb, before it uses a page. Page 0 searches by centre and page 1 by chapter, and
// the edits and combos of the two end in 1 and 2.
class FramCapArtTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // The id 900 is fixed so that a test can expect it by name. The row goes in before the
        // frame is built, so the frame's lists include it from the start.
        exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI, FLCOPFPLUR, UEB118) "
                            "VALUES (900, %1, 'S', 1040, 1, '1010302', '201', %2, 100000, 'N', '0103.1.103')")
                 .arg(year)
                 .arg(assignment(1, "0001")));
        // The option is written explicitly, so that the page the frame opens on does not depend on
        // what the database held before.
        setOption(QStringLiteral("0"));
        host = std::make_unique<TFormTestHost>(&session, &proc);
        f = host->Fram;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped half way, and f is then still null.
        if (f)
            f->ChiudiDataset();
        // The order counts: data sets are closed while the frame exists, the host goes while the
        // session it was given is still there, and the base is torn down last.
        host.reset();
        BudgetBodyTest::TearDown();
    }
    void exec(const QString& sql)
    {
        QSqlQuery q(body->connection());
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // A null string leaves the option absent, while an empty but not null one would be stored as
    // an empty value.
    void setOption(const QString& value)
    {
        exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'RICERCACAPITOLO'"));
        if (!value.isNull())
            exec(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('RICERCACAPITOLO', '%1')").arg(value));
    }
    // CODCDR identifies a pair of centre and manager, not the centre: centre 2 has one code with
    // manager 0001 and another with 0002.
    QString assignment(int centre, const char* manager)
    {
        return value(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {centre, QString::fromLatin1(manager)});
    }
    // The id of the demo chapter of a unit, centre and manager.
    QString chapter(const char* app, int cap, const char* ueb, int centre, const char* manager)
    {
        // The ids are looked up, not written into the tests, because they are the demo plan's. The
        // view is used since it gives a chapter's centre and manager next to its unit. The article
        // is not among the conditions.
        return value(QStringLiteral("SELECT IDCAPITOLO FROM VWFRMCFCAPITOLIPEG WHERE ESER = ? AND APP = ? AND CAP = ? AND UEB = ? AND NUMCDR = ? AND CODRESP = ?"),
                     {year, QString::fromLatin1(app), cap, QString::fromLatin1(ueb), centre, QString::fromLatin1(manager)});
    }
    // The page is set after the initialisation, so it prevails over the one the option chose. With
    // the fixture's option "0" the frame is already on page 1, so a plain start() causes no change
    // of page.
    void start(int page = 1, const char* side = "S")
    {
        f->Inizializza(QString::fromLatin1(side), QString::number(year));
        f->PCCapitolo->setCurrentIndex(page);
    }
    // A clerk types into an edit and leaves it.
    static void type(TCVEdit* e, const QString& text)
    {
        // No focus moves in a test, so leaving the edit is played by hand. Validation comes before
        // the exit signal, so that the handlers find Valid up to date.
        e->SetText(text);
        e->Validate();
        emit e->OnExit();
    }
    // A clerk opens a combo and picks the row with this key.
    static void pick(TCVDBLookupCombo* c, const QString& key)
    {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i, Qt::UserRole).toString() == key) {
                // Setting the index by code does not emit activated, which Qt keeps for a user's
                // choice, so the signal is sent explicitly. The helper then returns at once, since
                // a handler may refill the list being walked.
                c->setCurrentIndex(i);
                emit c->activated(i);
                return;
            }
        // A missing key is a non-fatal failure: the test goes on and the later expectations may
        // fail because of it.
        ADD_FAILURE() << c->objectName().toStdString() << " offers no " << key.toStdString();
    }
    // Returns the keys in the order the combo lists them, so comparing with a list checks the
    // order as well.
    static QStringList keys(const TCVDBLookupCombo* c)
    {
        QStringList out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemData(i, Qt::UserRole).toString();
        return out;
    }
    // The order is required: the UEB combo stays disabled until chapter and article are valid. The
    // unit is given by its full key, such as "1010203/01", not by the bare UEB code.
    void chooseByChapter(const char* cap, const char* art, const char* ueb)
    {
        type(f->EdtCapImp2, QString::fromLatin1(cap));
        type(f->EdtArtImp2, QString::fromLatin1(art));
        pick(f->EdtUeb2, QString::fromLatin1(ueb));
    }
    // Empty as long as the choices made do not fix one chapter.
    QString id() const { return f->IdCapitolo->GetText(); }

    const int year = QDate::currentDate().year();
    std::unique_ptr<TFormTestHost> host;
    // Points to the host's frame and owns nothing; it is null until SetUp has built the host.
    TFramCapArt* f = nullptr;
};

// Values "1" and "2" open page 0. "0", an unknown value and a missing option open page 1.
TEST_F(FramCapArtTest, TheOptionChoosesThePageItOpensOn)
{
    const struct {
        const char* option;
        int page;
    } cases[] = {{"1", 0}, {"0", 1}, {"2", 0}, {"X", 1}, {nullptr, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "absent");
        setOption(c.option ? QString::fromLatin1(c.option) : QString());
        // A new host is built for each case after the option is written, because the page is
        // chosen while the frame starts. The fixture's own host is left alone.
        TFormTestHost other(&session, &proc);
        other.Fram->Inizializza(QStringLiteral("S"), QString::number(year));
        EXPECT_EQ(other.Fram->ActivePage(), c.page);
        EXPECT_TRUE(other.Fram->IdCapitolo->GetText().isEmpty());
        other.Fram->ChiudiDataset();
    }
}

// Follows page 1 in its order, chapter, article, UEB, centre, manager, and checks at each step
// that the next one is closed until the previous is valid.
TEST_F(FramCapArtTest, ByChapterTheUnitLeavesTheChapterOpenUntilCentreAndManagerFixIt)
{
    start();
    type(f->EdtCapImp2, QStringLiteral("1040"));
    EXPECT_FALSE(f->EdtUeb2->isEnabled()) << "no UEB before the article";
    type(f->EdtArtImp2, QStringLiteral("1"));
    ASSERT_TRUE(f->EdtUeb2->isEnabled());
    EXPECT_EQ(keys(f->EdtUeb2), (QStringList{QStringLiteral("1010203/01"), QStringLiteral("1010302/01")}));
    EXPECT_TRUE(f->EdtDesArtImp2->GetCaption().startsWith(QStringLiteral("Spese per il funzionamento degli uffici")))
        << f->EdtDesArtImp2->GetCaption().toStdString();
    EXPECT_FALSE(f->EdtLkCentro2->isEnabled()) << "no centre before the UEB";

    // 1040/1 under 1010203 belongs to centre 1 and to centre 2, so two chapters are still possible
    // after this choice.
    pick(f->EdtUeb2, QStringLiteral("1010203/01"));
    EXPECT_TRUE(id().isEmpty()) << "the UEB alone does not fix a chapter under two centres";
    ASSERT_TRUE(f->EdtLkCentro2->isEnabled());
    EXPECT_FALSE(f->EdtLkRespons2->isEnabled());
    EXPECT_EQ(keys(f->EdtCdrImp2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    pick(f->EdtCdrImp2, QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("2"));
    ASSERT_TRUE(f->EdtLkRespons2->isEnabled());
    // Centre 2 has a single manager under this UEB, yet the choice counts as valid only once the
    // manager's combo is filled too.
    EXPECT_FALSE(f->CapitoloValido()) << "the manager combo is still empty";
    pick(f->EdtRespImp2, QStringLiteral("0001"));
    EXPECT_EQ(id(), chapter("S", 1040, "1010203", 2, "0001"));
    EXPECT_EQ(f->lbUEB118_2->text(), QStringLiteral("0102.1.103"));
    EXPECT_TRUE(f->CapitoloValido());
    // Compared with the code of the pair: centre 2 alone would not tell manager 0001 from 0002.
    EXPECT_EQ(f->GetCodCdr(), assignment(2, "0001"));
    EXPECT_EQ(host->Heard.last(), id()) << "the host hears the chosen chapter";
    EXPECT_EQ(f->CfCapitoliPeg->fieldByName(QStringLiteral("IDCAPITOLO"))->asString(), id())
        << "the host reads the chosen chapter's amounts on the chapter query's current row";

    // another article empties the chosen chapter
    type(f->EdtArtImp2, QStringLiteral("2"));
    // The change of article clears the id before anything else is chosen, so the host cannot go on
    // with a chapter that no longer matches the edits.
    EXPECT_TRUE(id().isEmpty());
    EXPECT_FALSE(f->EdtArtImp2->Valid) << "1040/2 is not in the plan";
    EXPECT_FALSE(f->EdtUeb2->isEnabled());
    EXPECT_FALSE(f->CapitoloValido());
}

// Calls the enter handlers directly, in the order a clerk would reach the fields. Where a list has
// one entry the handler chooses it, which opens the next field, so three entries are enough to fix
// the chapter.
TEST_F(FramCapArtTest, ByChapterASingleCentreAndManagerFillThemselvesOnEntering)
{
    start();
    type(f->EdtCapImp2, QStringLiteral("1300"));
    type(f->EdtArtImp2, QStringLiteral("2"));
    f->EdtUeb2Enter();
    EXPECT_EQ(f->EdtUeb2->LookupValue(), QStringLiteral("1040202/03")) << "the only UEB is chosen on entering";
    f->EdtLkCentro2Enter();
    EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("3"));
    f->EdtLkRespons2Enter();
    EXPECT_EQ(f->EdtLkRespons2->GetText(), QStringLiteral("0003"));
    EXPECT_EQ(id(), chapter("S", 1300, "1040202", 3, "0003"));
    EXPECT_TRUE(f->CapitoloValido());
}

// Follows page 0, where centre and manager come first and the UEB last. The first half needs a
// choice between two units, the second finds only one.
TEST_F(FramCapArtTest, ByCentreEachStepOpensTheNextAndTheUnitFixesTheChapter)
{
    start(0);
    EXPECT_FALSE(f->EdtLkRespons1->isEnabled());
    EXPECT_FALSE(f->EdtCapImp1->isEnabled());
    type(f->EdtLkCentro1, QStringLiteral("1"));
    ASSERT_TRUE(f->EdtLkRespons1->isEnabled());
    EXPECT_FALSE(f->EdtCapImp1->isEnabled()) << "chapter and article wait for a valid manager";
    // Manager 0003 exists, as chapter 1300/2 is his, but with centre 3. The manager is checked
    // against the chosen centre, not against the list of managers alone.
    type(f->EdtLkRespons1, QStringLiteral("0003"));
    EXPECT_FALSE(f->EdtLkRespons1->Valid) << "0003 is not a manager of centre 1";
    EXPECT_FALSE(f->EdtCapImp1->isEnabled());
    type(f->EdtLkRespons1, QStringLiteral("0001"));
    ASSERT_TRUE(f->EdtCapImp1->isEnabled());
    EXPECT_EQ(f->EdtRespImp1->currentText(), QStringLiteral("DOTT. MARIO ROSSI - SEGRETARIO GENERALE"));
    type(f->EdtCapImp1, QStringLiteral("1040"));
    EXPECT_FALSE(f->EdtUeb1->isEnabled()) << "the UEB waits for the article";
    type(f->EdtArtImp1, QStringLiteral("1"));
    ASSERT_TRUE(f->EdtUeb1->isEnabled());
    // Centre 1 and manager 0001 have 1040/1 under 1010203 in the demo plan and under 1010302
    // through the fixture's chapter 900, so the article cannot settle the choice.
    EXPECT_TRUE(id().isEmpty()) << "two UEBs of this centre and manager";
    EXPECT_EQ(keys(f->EdtUeb1), (QStringList{QStringLiteral("1010203/01"), QStringLiteral("1010302/01")}));
    pick(f->EdtUeb1, QStringLiteral("1010302/01"));
    EXPECT_EQ(id(), QStringLiteral("900"));
    EXPECT_EQ(f->lbUEB118_1->text(), QStringLiteral("0103.1.103"));
    EXPECT_TRUE(f->CapitoloValido());
    EXPECT_EQ(f->GetCodCdr(), assignment(1, "0001"));

    // another manager empties what hangs on it
    type(f->EdtLkCentro1, QStringLiteral("2"));
    // A new centre clears what was chosen below it, manager, chapter and article included, since
    // none of it need exist under the other centre.
    EXPECT_TRUE(id().isEmpty());
    EXPECT_TRUE(f->EdtLkRespons1->GetText().isEmpty());
    EXPECT_TRUE(f->EdtCapImp1->GetText().isEmpty());
    type(f->EdtLkRespons1, QStringLiteral("0002"));
    type(f->EdtCapImp1, QStringLiteral("1040"));
    type(f->EdtArtImp1, QStringLiteral("1"));
    // Centre 2 and manager 0002 have 1040/1 under 1010302 only, so leaving the article is enough:
    // the frame selects the unit itself and no pick is needed.
    EXPECT_EQ(id(), chapter("S", 1040, "1010302", 2, "0002")) << "a single UEB fixes the chapter at once";
    EXPECT_EQ(f->EdtUeb1->LookupValue(), QStringLiteral("1010302/01"));
}

// The restriction comes from outside the pages, so it is tested on both, then lifted to see that
// the lists and the fields open up again.
TEST_F(FramCapArtTest, AnActRestrictionFixesCentreAndManagerOnBothPages)
{
    start();
    // The manager is given with blanks around it, which the frame trims before it searches and
    // shows it.
    f->FiltraPerCentroResp(QStringLiteral("2"), QStringLiteral(" 0001 "));
    EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
    EXPECT_EQ(f->NumCdr->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->CodResp->GetText(), QStringLiteral("0001"));
    EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkRespons2->GetText(), QStringLiteral("0001"));
    EXPECT_EQ(f->EdtLkCentro1->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkRespons1->GetText(), QStringLiteral("0001"));
    // The edit, the combo and the third control of both centre and manager are checked, because
    // any one left enabled would let a clerk leave the act's pair.
    for (QWidget* w : {static_cast<QWidget*>(f->EdtLkCentro2), static_cast<QWidget*>(f->EdtCdrImp2), static_cast<QWidget*>(f->LKCDR2),
                       static_cast<QWidget*>(f->EdtLkRespons2), static_cast<QWidget*>(f->EdtRespImp2), static_cast<QWidget*>(f->LkResp2)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    chooseByChapter("1040", "1", "1010203/01");
    EXPECT_EQ(id(), chapter("S", 1040, "1010203", 2, "0001")) << "the UEB fixes the chapter of the act's centre and manager";
    // 1010302 is missing because its chapters belong to centre 2 with manager 0002 and to centre 1
    // with manager 0001, and neither is the act's pair.
    EXPECT_EQ(keys(f->EdtUeb2), QStringList{QStringLiteral("1010203/01")}) << "only the act's UEBs of the chapter";
    EXPECT_TRUE(f->CapitoloValido());

    f->PCCapitolo->setCurrentIndex(0);
    EXPECT_TRUE(id().isEmpty()) << "a change of page empties the chosen chapter";
    for (QWidget* w : {static_cast<QWidget*>(f->EdtLkCentro1), static_cast<QWidget*>(f->EdtCdrImp1), static_cast<QWidget*>(f->LKCDR1),
                       static_cast<QWidget*>(f->EdtLkRespons1), static_cast<QWidget*>(f->EdtRespImp1), static_cast<QWidget*>(f->LKResp1)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f->EdtLkCentro1->GetText(), QStringLiteral("2")) << "the act's centre stays";
    ASSERT_TRUE(f->EdtCapImp1->isEnabled());
    type(f->EdtCapImp1, QStringLiteral("1040"));
    type(f->EdtArtImp1, QStringLiteral("1"));
    // The act's centre and manager have one UEB for 1040/1, so on this page the article already
    // fixes the chapter.
    EXPECT_EQ(id(), chapter("S", 1040, "1010203", 2, "0001"));

    // an empty value lifts the restriction
    f->FiltraPerCentroResp(QStringLiteral("2"), QString());
    // One empty value is enough: the centre is still passed as "2", yet the whole restriction
    // goes.
    EXPECT_TRUE(id().isEmpty());
    EXPECT_FALSE(f->ActRestriction());
    // The centre's parameter has to leave the statement too, or the query would still narrow the
    // chapters while the fields look free.
    EXPECT_FALSE(f->CfCapitoliPeg->sql().contains(QStringLiteral("BNUMCDR"))) << f->CfCapitoliPeg->sql().toStdString();
    EXPECT_TRUE(f->EdtLkCentro1->isEnabled());
    f->PCCapitolo->setCurrentIndex(1);
    type(f->EdtCapImp2, QStringLiteral("1040"));
    type(f->EdtArtImp2, QStringLiteral("1"));
    EXPECT_EQ(keys(f->EdtUeb2).size(), 2) << "every UEB of the chapter again";
    pick(f->EdtUeb2, QStringLiteral("1010203/01"));
    // Without the act, 1010203 again stands for two centres, so the UEB alone no longer fixes the
    // chapter it fixed above.
    EXPECT_TRUE(id().isEmpty());
    EXPECT_TRUE(f->EdtLkCentro2->isEnabled());
}

TEST_F(FramCapArtTest, AnActWhoseCentreHasNoChaptersIsRefusedWithItsMessage)
{
    // centre 3 with manager 0001: an assignment without chapters
    exec(QStringLiteral("INSERT INTO CFCENTRIRESPONSABILITA (CODCDR, NUMCDR, CODRESP, FLDIRIGENTE) VALUES (77, 3, '0001', 'N')"));
    // The refusal must not depend on the active page, so the same steps run on both, each pass
    // starting from a new initialisation.
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        start(page);
        boxes.clear();
        f->FiltraPerCentroResp(QStringLiteral("3"), QStringLiteral("0001"));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Ricerca Capitolo"));
        EXPECT_EQ(boxes.last().text,
                  QString::fromUtf8("Non esistono capitoli assegnati al centro di responsabilità e responsabile agganciati all'atto scelto."));
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        EXPECT_TRUE(f->EdtLkCentro1->GetText().isEmpty());
        EXPECT_TRUE(f->EdtLkCentro2->GetText().isEmpty());
        EXPECT_TRUE(id().isEmpty());
        // The refused act still holds: the fields are emptied but stay disabled, so the clerk
        // cannot put another centre in its place.
        EXPECT_FALSE((page == 0 ? f->EdtLkCentro1 : f->EdtLkCentro2)->isEnabled());
        // and no chapter can be chosen
        type(f->EdtCapImp2, QStringLiteral("1300"));
        // Chapter 1300/2 does belong to centre 3, but with manager 0003. The pair has to match,
        // not the centre alone.
        type(f->EdtArtImp2, QStringLiteral("2"));
        EXPECT_FALSE(f->EdtArtImp2->Valid);
        EXPECT_TRUE(id().isEmpty());
        // Lifts the restriction, so that the second pass does not start from the first one's act.
        f->FiltraPerCentroResp(QString(), QString());
    }
}

// Placing goes the opposite way to the searches: from an id the frame fills the fields of the
// active page. An id it cannot accept leaves both pages empty.
TEST_F(FramCapArtTest, PlacingAChapterFillsThePageOrEmptiesBoth)
{
    const QString b = chapter("S", 1040, "1010203", 2, "0001");
    const QString revenue = chapter("E", 10, "1010010", 2, "0002");
    start();
    f->PosizionaCapitolo(b);
    EXPECT_EQ(id(), b);
    EXPECT_EQ(f->EdtCapImp2->GetText(), QStringLiteral("1040"));
    EXPECT_EQ(f->EdtArtImp2->GetText(), QStringLiteral("1"));
    EXPECT_EQ(f->EdtUeb2->LookupValue(), QStringLiteral("1010203/01"));
    EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkRespons2->GetText(), QStringLiteral("0001"));
    EXPECT_TRUE(f->CapitoloValido());

    f->PCCapitolo->setCurrentIndex(0);
    // The change of page has emptied the choice, so the chapter is placed again to fill the fields
    // of page 0.
    f->PosizionaCapitolo(b);
    EXPECT_EQ(id(), b);
    EXPECT_EQ(f->EdtLkCentro1->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkRespons1->GetText(), QStringLiteral("0001"));
    EXPECT_EQ(f->EdtCapImp1->GetText(), QStringLiteral("1040"));
    EXPECT_EQ(f->EdtUeb1->LookupValue(), QStringLiteral("1010203/01"));
    EXPECT_TRUE(f->CapitoloValido());

    // a revenue chapter, one of no plan, one of another year, one outside the act
    // the plan's own 1040/1 of the year before
    const QString before = value(QStringLiteral("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE ESER = ? "
                                                "AND APP = 'S' AND CAP = 1040 AND ART = 1"),
        { year - 1 });
    // If last year's plan had no 1040/1, the id would be empty and the "other year" case would
    // test nothing of the year.
    ASSERT_FALSE(before.isEmpty());
    // Same chapter and unit as b but under centre 1, so only the act on centre 2 rules it out.
    const QString outside = chapter("S", 1040, "1010203", 1, "0001");
    struct Case {
        const char* what;
        QString id;
        bool restricted;
    } cases[] = { { "other side", revenue, false }, { "unknown", QStringLiteral("999999"), false },
        { "other year", before, false }, { "outside the act", outside, true } };
    for (const Case& c : cases) {
        for (int page : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + " page " + std::to_string(page));
            f->PCCapitolo->setCurrentIndex(page);
            // The act is set after the page and before placing: b belongs to centre 2 and manager
            // 0001, so it passes the restriction and the outside chapter does not.
            if (c.restricted)
                f->FiltraPerCentroResp(QStringLiteral("2"), QStringLiteral("0001"));
            // A good chapter is placed first. Otherwise the fields would be empty from the start
            // and the checks below would pass even if the refused id changed nothing.
            f->PosizionaCapitolo(b);
            ASSERT_EQ(id(), b);
            f->PosizionaCapitolo(c.id);
            EXPECT_TRUE(id().isEmpty());
            EXPECT_TRUE(f->EdtCapImp1->GetText().isEmpty() && f->EdtCapImp2->GetText().isEmpty());
            EXPECT_TRUE(f->EdtUeb1->LookupValue().isEmpty() && f->EdtUeb2->LookupValue().isEmpty());
            if (!c.restricted)
                EXPECT_TRUE(f->EdtLkCentro1->GetText().isEmpty() && f->EdtLkCentro2->GetText().isEmpty());
            else
                EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("2")) << "disabled, the act's centre stays";
            // Ends the restriction of the last case before the next pass. In the other cases there
            // is none to lift.
            f->FiltraPerCentroResp(QString(), QString());
        }
    }
}

TEST_F(FramCapArtTest, AChangeOfSideOrYearEmptiesTheChosenChapter)
{
    start();
    chooseByChapter("1300", "2", "1040202/03");
    pick(f->EdtCdrImp2, QStringLiteral("3"));
    pick(f->EdtRespImp2, QStringLiteral("0003"));
    ASSERT_FALSE(id().isEmpty());
    f->RGApp->SetValue(QStringLiteral("E"));
    // Setting the value by code is followed by the change handler called by hand, as the group's
    // own click would do.
    f->RGAppChange();
    EXPECT_TRUE(id().isEmpty());
    EXPECT_TRUE(f->EdtCapImp2->GetText().isEmpty());
    EXPECT_TRUE(f->EdtLkCentro2->GetText().isEmpty());
    // The same edits and combos now serve revenue: 10/1 is found because the side has changed, and
    // centre and manager are again to be chosen.
    chooseByChapter("10", "1", "1010010/01");
    pick(f->EdtCdrImp2, QStringLiteral("2"));
    pick(f->EdtRespImp2, QStringLiteral("0002"));
    EXPECT_EQ(id(), chapter("E", 10, "1010010", 2, "0002"));
    // Two years back, not one: the year before has a plan of its own, so a chapter might still be
    // found there.
    f->ImpostaEsercizio(QString::number(year - 2));
    EXPECT_TRUE(id().isEmpty());
    type(f->EdtCapImp2, QStringLiteral("10"));
    type(f->EdtArtImp2, QStringLiteral("1"));
    EXPECT_FALSE(f->EdtArtImp2->Valid) << "the demo plan has no chapters two years before";
}

TEST_F(FramCapArtTest, OneUnitRestrictsEveryListToIt)
{
    // Takes the place of start, with the unit as a further argument whose blanks are trimmed. The
    // page is set afterwards, as in start.
    f->InizializzaPerUeb(QStringLiteral("S"), QString::number(year), QStringLiteral(" 1010302 "));
    f->PCCapitolo->setCurrentIndex(1);
    EXPECT_EQ(f->EdtUebFisso->GetText(), QStringLiteral("1010302"));
    // The unit is a parameter added at the end of the chapter query's filter, so the conditions on
    // side and year still apply before it.
    EXPECT_TRUE(f->CfCapitoliPeg->filterSql().endsWith(QStringLiteral(" AND UEB = :FUEB"))) << f->CfCapitoliPeg->filterSql().toStdString();
    type(f->EdtCapImp2, QStringLiteral("1040"));
    type(f->EdtArtImp2, QStringLiteral("1"));
    // 1040/1 stands under two units, as the earlier tests show, and only the fixed one is offered.
    EXPECT_EQ(keys(f->EdtUeb2), QStringList{QStringLiteral("1010302/01")});
    type(f->EdtCapImp2, QStringLiteral("1300"));
    type(f->EdtArtImp2, QStringLiteral("2"));
    EXPECT_FALSE(f->EdtArtImp2->Valid) << "1300/2 has no chapter under UEB 1010302";
}

// Clearing a page empties what the clerk can edit. Centre and manager are disabled by the act, so
// they keep their values and the restriction stays visible.
TEST_F(FramCapArtTest, ClearingAPageKeepsWhatIsDisabled)
{
    start();
    f->FiltraPerCentroResp(QStringLiteral("2"), QStringLiteral("0001"));
    chooseByChapter("1040", "1", "1010203/01");
    f->PulisciPagina(1);
    EXPECT_TRUE(f->EdtCapImp2->GetText().isEmpty());
    EXPECT_TRUE(f->EdtDesArtImp2->GetCaption().isEmpty());
    EXPECT_EQ(f->EdtLkCentro2->GetText(), QStringLiteral("2"));
    EXPECT_EQ(f->EdtLkRespons2->GetText(), QStringLiteral("0001"));
}

// ImpostaModo acts on the page active at the call, so the page is changed before the mode.
// Insertion and change make its fields mandatory, search does not.
TEST_F(FramCapArtTest, ModesMakeTheActivePageMandatory)
{
    start(0);
    f->ImpostaModo(QStringLiteral("RICERCA"));
    EXPECT_FALSE(f->EdtCapImp1->Mandatory());
    f->PCCapitolo->setCurrentIndex(1);
    f->ImpostaModo(QStringLiteral("INSERIMENTO"));
    EXPECT_TRUE(f->EdtCapImp2->Mandatory() && f->EdtLkRespons2->Mandatory());
    EXPECT_FALSE(f->EdtCapImp1->Mandatory()) << "the other page keeps its settings";
    // Mandatory fields that are still empty make no valid chapter, so a host in insertion is told
    // to wait.
    EXPECT_FALSE(f->CapitoloValido());
    f->ImpostaModo(QStringLiteral("MODIFICA"));
    EXPECT_TRUE(f->EdtArtImp2->Mandatory());
    // Going back to search has to undo what the two modes before it set on the same page.
    f->ImpostaModo(QStringLiteral("RICERCA"));
    EXPECT_FALSE(f->EdtCapImp2->Mandatory());
}

} // namespace
