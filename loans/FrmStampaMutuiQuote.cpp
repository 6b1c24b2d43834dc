/*
 * One base dialog serves two prints of loan quotas, by budget unit and by chapter, told apart by
 * m_byChapter. The constructor builds the criteria for the chosen kind, OnShow opens the lists and
 * Abbandona sets the starting values. PreparaDati turns the criteria into a condition with bound
 * values and opens MUElencoMutuiUEB on it, which HasData and Pipelines then use. The two derived
 * classes add only their object name, the flag, the template and a ShowForm.
 */
#include "loans/FrmStampaMutuiQuote.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Value.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::loans {

using controls::TCVEdit;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
// Criteria are read through this, so a field holding only blanks counts as empty.
QString T(const TCVEdit* e) { return e->GetText().trimmed(); }
} // namespace

// The flag decides which query lists the years, whether one or two year edits exist and what the
// last range holds. By chapter, the year is the first four characters of a due date: one beginning
// "2024" gives 2024.
TFormStampaQuoteMutui::TFormStampaQuoteMutui(const char* objectName, bool byChapter, TDMMutui* dm, QWidget* parent)
    : print::TPrintForm(objectName, false, DMMain ? DMMain->Connection : nullptr, LoansProc(), S("PkMutui"), parent), m_dm(dm), m_byChapter(byChapter)
{
    UseTr(&TFormStampaQuoteMutui::tr);
    // the print by chapter is of one year among the instalments' due dates, latest first
    m_years = new TCVOraQuery(Session(),
                              byChapter ? S("SELECT DISTINCT SUBSTR(DTASCADRATA, 1, 4) AS ID, SUBSTR(DTASCADRATA, 1, 4) AS ESER FROM MUPIANIAMMORT "
                                            "WHERE DTASCADRATA IS NOT NULL ORDER BY 1 DESC")
                                        : S("SELECT DISTINCT ESER AS ID, ESER FROM VWPRNELENCOMUTUI ORDER BY ESER"),
                              this);
    m_yearSource = new TDataSource(m_years, this);
    m_units = new TCVOraQuery(Session(), S("SELECT UEB AS ID, UEB, DESUEB FROM VWFRMCFANAGRAFICAUEB WHERE APP = 'S' ORDER BY UEB"), this);
    m_units->setMultiLanguageFields({S("DESUEB")});
    m_unitSource = new TDataSource(m_units, this);
    // Holds the chapters of every year; the look-up narrows them to the year typed. ShowChapter
    // and PreparaDati also search this dataset by IDCAPITOLO, which moves its current row.
    m_chapters = new TCVOraQuery(Session(),
                                 S("SELECT IDCAPITOLO AS ID, IDCAPITOLO, ESER, CAP, ART, UEB, DESANAGRCAP FROM VWFRMCAPPEGDES WHERE APP = 'S' "
                                   "ORDER BY ESER, CAP, ART"),
                                 this);
    m_chapters->setLanguageFields({S("DESANAGRCAP")});
    m_chapterSource = new TDataSource(m_chapters, this);
    // Reads the view by its fixed name; what restricts the rows is the condition that PreparaDati
    // passes when it opens it.
    MUElencoMutuiUEB = new TCVOraTable(Session(), S("VWPRNELENCOMUTUIUEB"), this);
    MUElencoMutuiUEB->setObjectName(S("MUElencoMutuiUEB"));
    MUElencoMutuiUEB->setKeyFields(S("ID"));
    MUElencoMutuiUEB->setLanguageFields({S("DESTIPOOPERA"), S("DESENTEMUTUANTE"), S("DESUEB"), S("DESANAGRCAP"), S("DESCDR")});
    for (const char* a : {"IMPCAPITALENOM", "IMPQUOTA"})
        MUElencoMutuiUEB->setColumnType(S(a), FieldType::Amount);
    for (const char* d : {"DTASCADRATA", "DTACONCESSIONE"})
        MUElencoMutuiUEB->setColumnType(S(d), FieldType::Date);

    // One row per criteria box; edits points at the members that receive the two controls. The
    // description column comes last with a default, so rows without one can leave it out.
    struct Range {
        const char *box, *boxName, *first, *last;
        int digits;
        TDataSource* source;
        const char* field;
        bool mandatory;
        TCVEdit** edits[2];
        const char* shown = nullptr; // the description beside a typed value
    };
    std::vector<Range> ranges{{QT_TR_NOOP(" Esercizio"), "GBEser", "EdtEserIn", "EdtEserFin", 4, m_yearSource, "ESER", true, {&EdtEserIn, &EdtEserFin}},
                              {QT_TR_NOOP(" Ente Mutuante"), "GBEnte", "EdtEnteIn", "EdtEnteFin", 9, m_dm->DSMUENTIMUTUANTI, "IDENTEMUTUANTE", true,
                               {&EdtEnteIn, &EdtEnteFin}, "DESENTEMUTUANTE"},
                              {QT_TR_NOOP(" Posizione"), "GBPos", "EdtPosIn", "EdtPosFin", 0, m_dm->DSMUANAGRMUTUI, "POSIZIONE", true, {&EdtPosIn, &EdtPosFin}, "DESTIPOOPERA"}};
    // The last box differs by print, yet both kinds store its edits in EdtFirst and EdtLast.
    // Chapters are optional, units mandatory. The chapter row names no description column because
    // ShowChapter composes its text from several fields.
    if (byChapter)
        ranges.push_back({QT_TR_NOOP(" Capitolo"), "GBCap", "EdtCapIn", "EdtCapFin", 9, m_chapterSource, "IDCAPITOLO", false, {&EdtFirst, &EdtLast}});
    else
        ranges.push_back({QT_TR_NOOP(" Cod. Meccanografico"), "GBUEB", "EdtUEBI", "EdtUEBF", 9, m_unitSource, "UEB", true, {&EdtFirst, &EdtLast}, "DESUEB"});
    for (const Range& r : ranges) {
        QGridLayout* g = AddBox(r.box, r.boxName);
        for (int side = 0; side < 2; ++side) {
            // one year for the print by chapter
            if (byChapter && side == 1 && r.edits[0] == &EdtEserIn) {
                // Both members point at the same edit, so Check and PreparaDati need no special
                // case: with 2024 typed the condition becomes ESER >= 2024 AND ESER <= 2024. Code
                // that loops over the edits meets this one twice.
                EdtEserFin = EdtEserIn;
                continue;
            }
            TCVEdit* e = AddEdit(g, side, 1, side ? r.last : r.first, r.digits, r.mandatory, r.source, r.field);
            *r.edits[side] = e;
            if (r.shown) {
                QLabel* l = AddLabel(g, side, 2, side ? "LblDesFin" : "LblDesIn");
                e->SetShowLabel(l);
                e->ShowField = S(r.shown);
            }
            // Taken by value for the link's handler, which runs after the local list of ranges is
            // gone.
            TDataSource* source = r.source;
            const char* field = r.field;
            const bool chapter = source == m_chapterSource;
            // The handler reads the year when clicked, so a year changed after the form was built
            // is respected.
            AddLink(g, side, 0, side ? "LblA" : "LblDa", side ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [this, e, source, field, chapter] {
                table::TPar par;
                if (chapter) // the chapters of the year chosen
                    par.AddParam(S("ESER"), S("ESER"), T(EdtEserIn), S("IN"), true);
                Entry(par, e, field);
                if (LookUp(source, par))
                    TCVEdit::Validate(e);
            });
            if (chapter) {
                // shown as chapter, "\", article and description; a button takes the choice away
                QLabel* shown = AddLabel(g, side, 2, side ? "LblCapFin" : "LblCapIn");
                // Stored before the signal is connected, since ShowChapter finds its label through
                // this array.
                m_chapterLabels[side] = shown;
                connect(e, &QLineEdit::textChanged, this, [this, side] { ShowChapter(side); });
                auto* clear = new QToolButton(this);
                clear->setObjectName(S(side ? "BtnDelCapFin" : "BtnDelCapIn"));
                clear->setText(S("X"));
                TrCaption(clear, QT_TR_NOOP("Elimina la selezione"), tr, CaptionRole::ToolTip);
                g->addWidget(clear, side, 3);
                // Emptying the edit changes its text, and the handler connected above then clears
                // the label too.
                connect(clear, &QToolButton::clicked, e, [e] { e->SetText(QString()); });
            }
        }
        g->setColumnStretch(2, 1);
    }
    Criteria()->addStretch(1);
}

// Rewrites the label of one side, 0 for the first chapter and 1 for the last, from the id held in
// the edit. The id is looked up in m_chapters, so the description comes from the located row.
void TFormStampaQuoteMutui::ShowChapter(int side)
{
    QLabel* shown = m_chapterLabels[side];
    const QString id = T(side ? EdtLast : EdtFirst);
    if (!shown)
        return;
    // An empty id, a closed list or an id the list does not hold leaves the label blank instead of
    // showing the previous chapter.
    if (id.isEmpty() || !m_chapters->active() || !m_chapters->locate(S("IDCAPITOLO"), id.toLongLong())) {
        shown->clear();
        return;
    }
    // Chapter 120, article 5, described as "Interessi" is shown as 120\5 Interessi. The three
    // texts go in with one arg call, so a percent sign inside a description is not taken for a
    // placeholder.
    shown->setText(S("%1\\%2 %3").arg(m_chapters->fieldByName(S("CAP"))->asString(), m_chapters->fieldByName(S("ART"))->asString(),
                                       m_chapters->fieldByName(S("DESANAGRCAP"))->displayText()));
}

// Ended in this destructor, while the datasets and overrides of this class are still there.
TFormStampaQuoteMutui::~TFormStampaQuoteMutui()
{
    done(QDialog::Rejected);
}

void TFormStampaQuoteMutui::OnShow()
{
    // All lists are opened before Abbandona, which picks its starting values from them.
    for (TCVOraQuery* q : {m_years, m_units, m_chapters})
        q->open();
    m_dm->MUENTIMUTUANTI->open();
    m_dm->MUANAGRMUTUI->open();
    Abbandona();
}

void TFormStampaQuoteMutui::Abbandona()
{
    if (m_byChapter) {
        // the current year of the options; the chapters stay as they were chosen
        TCVOraQuery q(Session(), S("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'"));
        q.open();
        // Only the text before the first double dagger (U+2021) is the year: "2024‡x" gives
        // "2024". Without a row for the option the year stays empty, and Check then refuses to
        // print.
        EdtEserIn->SetText(q.isEmpty() ? QString() : q.fieldByName(S("OPZIONE"))->asString().section(QChar(0x2021), 0, 0).trimmed());
        q.close();
    } else {
        EdtEserIn->SelectFirstValue();
        EdtEserFin->SelectLastValue();
    }
    // Lenders and positions start at their whole extent in both prints.
    for (auto [first, last] : {std::pair{EdtEnteIn, EdtEnteFin}, std::pair{EdtPosIn, EdtPosFin}}) {
        first->SelectFirstValue();
        last->SelectLastValue();
    }
    // By chapter these two edits hold the optional chapters, which are left untouched here.
    if (!m_byChapter) {
        EdtFirst->SelectFirstValue();
        EdtLast->SelectLastValue();
    }
    // Empty edits are skipped, which lets the optional chapters stay blank without being
    // validated.
    for (TCVEdit* e : {EdtEserIn, EdtEserFin, EdtEnteIn, EdtEnteFin, EdtPosIn, EdtPosFin, EdtFirst, EdtLast})
        if (!T(e).isEmpty())
            TCVEdit::Validate(e);
}

bool TFormStampaQuoteMutui::Check()
{
    // By chapter both tests read the same edit, since the two year members share it.
    if (T(EdtEserIn).isEmpty() || T(EdtEserFin).isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

// Builds the condition in two parts: years, lenders and positions for both prints, then chapters
// or units. Every name added to the condition needs its entry in values, so the two must be
// changed together.
bool TFormStampaQuoteMutui::PreparaDati()
{
    QString condition = S("ESER >= :E1 AND ESER <= :E2 AND IDENTEMUTUANTE >= :L1 AND IDENTEMUTUANTE <= :L2 AND POSIZIONE >= :P1 AND POSIZIONE <= :P2");
    // Years and lenders are bound as whole numbers, positions as text.
    QVariantHash values{{S("E1"), T(EdtEserIn).toLongLong()}, {S("E2"), T(EdtEserFin).toLongLong()}, {S("L1"), T(EdtEnteIn).toLongLong()},
                        {S("L2"), T(EdtEnteFin).toLongLong()}, {S("P1"), T(EdtPosIn)}, {S("P2"), T(EdtPosFin)}};
    // The unit leads the order in this print; by chapter the year, chapter and article come first.
    QString order = S("UEB;ESER;IDENTEMUTUANTE;ETICHETTA;POSIZIONE;DTASCADRATA");
    if (m_byChapter) {
        order = S("ESER;CAP;ART;UEB;IDENTEMUTUANTE;ETICHETTA;POSIZIONE;DTASCADRATA");
        // a single chapter chosen does not restrict the print; two compare as chapter and article
        const auto number = [this](const TCVEdit* e) -> std::optional<qint64> {
            // No number results from an empty edit or from a chapter that the list does not hold.
            if (T(e).isEmpty() || !m_chapters->locate(S("IDCAPITOLO"), T(e).toLongLong()))
                return std::nullopt;
            // Chapter and article become one number: chapter 120, article 5 gives 120005, and
            // 121/0 gives 121000, after every article of 120 below 1000. The scale has to match
            // that of the view's CAPART column.
            return m_chapters->fieldByName(S("CAP"))->value().toLongLong() * 1000 + m_chapters->fieldByName(S("ART"))->value().toLongLong();
        };
        // Each call moves m_chapters to its own chapter, so the number is worked out at once and
        // kept.
        const std::optional<qint64> from = number(EdtFirst), to = number(EdtLast);
        if (from && to) {
            condition += S(" AND CAPART >= :C1 AND CAPART <= :C2");
            values.insert(S("C1"), *from);
            values.insert(S("C2"), *to);
        }
    } else {
        condition += S(" AND UEB >= :U1 AND UEB <= :U2");
        // Units are codes and are bound as text, unlike the ids of the lenders.
        values.insert(S("U1"), T(EdtFirst));
        values.insert(S("U2"), T(EdtLast));
    }
    // Unlike the chapter criteria, the view name and key do not depend on the kind of print.
    return OpenOnView(MUElencoMutuiUEB, S("VWPRNELENCOMUTUIUEB"), order, S("ID"), {S("DESTIPOOPERA"), S("DESENTEMUTUANTE"), S("DESUEB"), S("DESANAGRCAP"), S("DESCDR")}, condition,
                      values);
}

bool TFormStampaQuoteMutui::HasData() { return MUElencoMutuiUEB->active() && !MUElencoMutuiUEB->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaQuoteMutui::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The report gets the form's dataset itself, which must stay open until the print is done.
    p.push_back(std::make_unique<report::DataSetPipeline>(S("DBMutui"), MUElencoMutuiUEB));
    return p;
}

void TFormStampaQuoteMutui::CloseData()
{
    // The print's rows go first, then the lists that OnShow opened, including the two that belong
    // to the data module.
    MUElencoMutuiUEB->close();
    for (TCVOraQuery* q : {m_years, m_units, m_chapters})
        q->close();
    m_dm->MUENTIMUTUANTI->close();
    m_dm->MUANAGRMUTUI->close();
}

// False selects the print by unit: two years, and mandatory units as the last range.
TFormStampaMutuiUEB::TFormStampaMutuiUEB(TDMMutui* dm, QWidget* parent) : TFormStampaQuoteMutui("FormStampaMutuiUEB", false, dm, parent)
{
}

QString TFormStampaMutuiUEB::TemplateName() const { return S("RptMutuiUEB.rtm"); }

void TFormStampaMutuiUEB::ShowForm(const QString& caption, const QString& user)
{
    // Must outlive the form, which refers to its datasets; the order of declaration ensures that.
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormStampaMutuiUEB form(&dm);
    Run(form, caption, user);
}

// True selects the print by chapter: a single year, and optional chapters as the last range.
TFormStampaMutuiCap::TFormStampaMutuiCap(TDMMutui* dm, QWidget* parent) : TFormStampaQuoteMutui("FormStampaMutuiCap", true, dm, parent)
{
}

QString TFormStampaMutuiCap::TemplateName() const { return S("RptMutuiCap.rtm"); }

void TFormStampaMutuiCap::ShowForm(const QString& caption, const QString& user)
{
    // Declared first and so destroyed last, after the form that points to it.
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormStampaMutuiCap form(&dm);
    Run(form, caption, user);
}

} // namespace corvan::loans
