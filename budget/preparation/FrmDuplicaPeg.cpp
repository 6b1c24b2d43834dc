/*
 * Gathers the choices for copying a plan and passes them to one of two stored functions. Two radio
 * buttons choose the kind of copy and switch the stacked page that belongs to it. Open loads the
 * starting years before the form is run, and done closes them. Esegui reads the widgets: the copy
 * of destinations goes straight to the server, while the copy of the plan must first pass the
 * cycle check. The rate edits are kept in two lists whose order is the order of the server's
 * arguments.
 */
#include "budget/preparation/FrmDuplicaPeg.h"

#include "budget/preparation/FrmDlgVociEconomiche.h"

#include "budget/preparation/CycleFormParts.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// The server's flags are the letters "S" and "N", not a boolean or a number.
QString YesNo(const QCheckBox* box) { return box->isChecked() ? L("S") : L("N"); }

} // namespace

TFormDuplicaPeg::TFormDuplicaPeg(QWidget* parent) : TFormYearService(parent)
{
    // The list below starts with the approved year itself: with ANNOAPPBIL at 2024 it holds 2024
    // and the later years of the view. An option without a row makes the comparison null and
    // leaves the list empty.
    setObjectName(L("FormDuplicaPeg"));
    CFAnno = new TCVOraQuery(BudgetSession(),
                             L("SELECT * FROM VWFRMESERPEG WHERE ESER >= (SELECT CAST(OPZIONE AS INTEGER) FROM CFOPZIONI "
                               "WHERE DESOPZIONE = 'ANNOAPPBIL') ORDER BY ESER"),
                             this);
    CFAnno->setObjectName(L("CFAnno"));
    m_anni = new TDataSource(CFAnno, this);

    AddCycleMenu(this);

    auto* yearLine = new QHBoxLayout;
    yearLine->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("ANNO P.E.G. DI PARTENZA"), tr));
    EdtAnno = new controls::TCVEdit(this);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetEditMask(L("0000"));
    EdtAnno->setMaxLength(4);
    EdtAnno->SetLookupSource(m_anni);
    EdtAnno->SetLookupField(L("ESER"));
    yearLine->addWidget(EdtAnno);
    yearLine->addStretch(1);
    Body()->addLayout(yearLine);

    auto* kind = new QGroupBox(this);
    kind->setObjectName(L("RGDuplicazione"));
    auto* kindLine = new QHBoxLayout(kind);
    RBDuplicaPeg = TrCaption(new QRadioButton(kind), QT_TR_NOOP("Duplicazione Peg"), tr);
    RBDuplicaPeg->setObjectName(L("RBDuplicaPeg"));
    RBDuplicaDest = TrCaption(new QRadioButton(kind), QT_TR_NOOP("Duplicazione destinazioni d'uso"), tr);
    RBDuplicaDest->setObjectName(L("RBDuplicaDest"));
    auto* group = new QButtonGroup(this);
    // The ids double as page indexes: 0 is TabPeg and 1 is TabDest, in the order in which Pages
    // receives them further down. Change both together.
    group->addButton(RBDuplicaPeg, 0);
    group->addButton(RBDuplicaDest, 1);
    kindLine->addWidget(RBDuplicaPeg);
    kindLine->addWidget(RBDuplicaDest);
    // Set before the group's signal is connected, so no page switch runs here; none is needed,
    // because the first page added is the current one.
    RBDuplicaPeg->setChecked(true);
    Body()->addWidget(kind);

    Pages = new QStackedWidget(this);
    TabPeg = new QWidget(Pages);
    TabPeg->setObjectName(L("TabPeg"));
    auto* peg = new QVBoxLayout(TabPeg);
    auto* options = TrCaption(new QGroupBox(TabPeg), QT_TR_NOOP(" Opzioni "), tr);
    auto* optionLines = new QVBoxLayout(options);
    // Takes the member pointer by reference and fills it, so Esegui can read the box later. The
    // order of the calls is the order on the form.
    auto check = [&](QCheckBox*& box, const char* name, const char* caption) {
        box = TrCaption(new QCheckBox(options), caption, tr);
        box->setObjectName(L(name));
        optionLines->addWidget(box);
    };
    check(CBCancellaCap, "CBCancellaCap", QT_TR_NOOP("Cancellazione di tutti i capitoli senza movimentazione nell'esercizio di destinazione"));
    check(CBCancellaVar, "CBCancellaVar", QT_TR_NOOP("Cancellazione delle variazioni sul pluriennale dell'esercizio di destinazione"));
    check(CBArrotonda, "CBArrotonda", QT_TR_NOOP("Arrotonda importi all'EURO"));
    peg->addWidget(options);

    auto* rates = TrCaption(new QGroupBox(TabPeg), QT_TR_NOOP(" Coefficiente di rivalutazione "), tr);
    auto* ratesLines = new QVBoxLayout(rates);
    auto* grid = new QGridLayout;
    auto* note = TrCaption(new QLabel(rates),
                           QT_TR_NOOP("Verranno duplicati i capitoli del P.E.G. incrementando o decrementando l'importo ottenuto della "
                                      "percentuale indicata."),
                           tr);
    note->setWordWrap(true);
    ratesLines->addWidget(note);
    ratesLines->addLayout(grid);
    grid->addWidget(TrCaption(new QLabel(rates), QT_TR_NOOP("TITOLO"), tr), 0, 0);
    grid->addWidget(TrCaption(new QLabel(rates), QT_TR_NOOP("ENTRATA"), tr), 0, 1);
    grid->addWidget(TrCaption(new QLabel(rates), QT_TR_NOOP("SPESA"), tr), 0, 2);
    grid->setColumnStretch(3, 1);
    // a percentage of at most 100, with two decimals
    auto* percent = new QRegularExpressionValidator(QRegularExpression(L("^-?(100([,.]0{0,2})?|\\d{1,2}([,.]\\d{0,2})?)?$")), this);
    const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI"};
    // Row i + 1 of the grid is title i + 1, as row 0 holds the headings. The loop makes ten edits,
    // six for revenue and four for expenditure, named from EdtT1E and EdtT1S to EdtT4S and EdtT6E.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(numerals[i]), rates), i + 1, 0);
        for (const bool revenue : {true, false}) {
            // Expenditure stops at title IV, so the cells of V and VI in its column stay empty.
            if (!revenue && i >= 4)
                continue;
            auto* edit = new controls::TCVEdit(rates);
            edit->setObjectName(QStringLiteral("EdtT%1%2").arg(i + 1).arg(revenue ? L("E") : L("S")));
            // Passes "12,5", "-3.25", "100" and "100,00", and also an empty text. It refuses "101"
            // and "100,5", because after 100 the decimals can be zeros alone. Comma and point are
            // both accepted, and Esegui sends the text as typed, without converting it.
            edit->setValidator(percent);
            edit->setAlignment(Qt::AlignRight);
            edit->setMaximumWidth(90);
            grid->addWidget(edit, i + 1, revenue ? 1 : 2);
            (revenue ? EdtEntrata : EdtSpesa) << edit;
        }
    }
    peg->addWidget(rates);
    Pages->addWidget(TabPeg);

    TabDest = new QWidget(Pages);
    TabDest->setObjectName(L("TabDest"));
    auto* dest = new QVBoxLayout(TabDest);
    auto* destNote =
        TrCaption(new QLabel(TabDest), QT_TR_NOOP("Se già confermato l'anno di arrivo verranno duplicate le destinazioni d'uso del P.E.G. ."), tr);
    destNote->setWordWrap(true);
    dest->addWidget(destNote);
    dest->addStretch(1);
    Pages->addWidget(TabDest);
    Body()->addWidget(Pages);
    // The signal comes twice for a change, once for the button going off and once for the one
    // going on; the second decides the page.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Pages->setCurrentIndex(id);
    });

    BtnEsegui->setObjectName(L("btnEsegui"));
    BtnEsci->setObjectName(L("BitBtn2"));
    connect(BtnEsegui, &QPushButton::clicked, this, [this] { Esegui(); });
    // Called from this constructor because a virtual call made while the base is being constructed
    // cannot reach this override.
    retranslateUi();
}

TFormDuplicaPeg::~TFormDuplicaPeg() = default;

void TFormDuplicaPeg::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormDuplicaPeg form;
    form.Setup(caption, user, rights, false);
    form.Open();
    form.exec();
}

void TFormDuplicaPeg::Open()
{
    CFAnno->open();
    // Takes down a wait frame that may still be up from before the form was opened, now that the
    // years are read.
    forms::HideWaitFrame();
}

void TFormDuplicaPeg::done(int result)
{
    CFAnno->close();
    TFormYearService::done(result);
}

// Virtual, so a derived form can put something else in place of the modal list that Esegui opens.
void TFormDuplicaPeg::ShowVociEconomiche() { TFormDlgVociEconomiche::ShowForm(); }

void TFormDuplicaPeg::retranslateUi()
{
    // The base goes first, so that its own texts cannot replace the tooltips set here.
    TFormYearService::retranslateUi();
    BtnEsegui->setToolTip(tr("Esegui la duplicazione "));
    BtnEsci->setToolTip(tr("Esci dalla duplicazione"));
}

// Runs the copy chosen by the radio buttons. The branch for destinations returns early: it makes
// no cycle check and sends just the year and the session code.
bool TFormDuplicaPeg::Esegui()
{
    // Trimmed once here, because the same text is sent to the server and compared with "2002" at
    // the end.
    const QString year = EdtAnno->GetText().trimmed();
    if (RBDuplicaDest->isChecked()) {
        forms::ShowWaitFrame(StatusBar, 1);
        QStringList args{year, GetSessionCode()};
        const bool ok = CallStoredFunction(BudgetProc(), L("pkContPEG"), L("fnDuplicaDestUso"), args);
        forms::HideWaitFrame();
        return ok;
    }
    // an empty year goes to the check, which decides
    QStringList check{L("1"), year, QString(), QString(), QString(), QString(), QString(), GetSessionCode(), L("?")};
    // The check takes nine entries by position. Here the first is "1" and the five between year
    // and session code are empty; the generation of the budget uses the same layout with "3" in
    // front.
    if (!CycleStepAllowed(check, windowTitle())) {
        forms::HideWaitFrame();
        return false;
    }
    forms::ShowWaitFrame(StatusBar, 1);
    // Paints at once, since the server call that follows keeps the event loop from doing it.
    repaint();
    EdtAnno->setFocus();
    QStringList args{year, YesNo(CBArrotonda), YesNo(CBCancellaCap), YesNo(CBCancellaVar)};
    // The arguments go by position: year, three flags, six revenue rates, four expenditure rates
    // and the session code, fifteen in all. A rate left blank is sent as an empty text, so the
    // later ones do not move up.
    for (const controls::TCVEdit* edit : EdtEntrata + EdtSpesa)
        args << edit->GetText().trimmed();
    args << GetSessionCode();
    const bool ok = CallStoredFunction(BudgetProc(), L("PKContPEG"), L("fnDuplicaPEG"), args);
    // Taken down before the modal list can open; otherwise the frame would stay up until the user
    // closed that list.
    forms::HideWaitFrame();
    // shown whatever the copy's outcome: the items to review are there already
    if (year == QLatin1String("2002"))
        ShowVociEconomiche();
    return ok;
}

} // namespace corvan::budget
