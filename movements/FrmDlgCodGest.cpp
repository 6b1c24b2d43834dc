/*
 * Lets the user pick a management code among those that match one title, intervention or category,
 * and item. The constructor does most of the work: it finds the row of kLevels for the side and
 * level, has classify() fill the description labels through a stored function, then runs a default
 * query. That query's row supplies both the assigned code on display and the parameters of the
 * query that lists the codes, so it has to be opened first. ShowForm() runs the dialog and hands
 * the choice back on result 1.
 */
#include "movements/FrmDlgCodGest.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// One supported pair of side and level, with the stored function and the query that serve it.
// FindLevel() returns a pointer to such a row, or null for a pair that is not in the table.
struct Level {
    const char* side;
    const char* level;
    const char* package;
    const char* function;
    bool sessionAndFlag; // the chapter id is followed by the session code and "S"
    int outputs;         // "?" slots
    // Zero-based positions in the whole argument list, inputs included, not among the outputs
    // alone. For "IMP" the list is id, session, "S" and ten "?", so the outputs start at 3 and
    // title 4 is the second of them; for "MAN" the single input makes the outputs start at 1, and
    // title 2 is again the second.
    int title, middle, item;
    const char* defaultSql; // one row: CODTIT, the intervention or category, CODVOCE, CODGEST, DESGEST
    // Caption of the group box, only marked for translation here; retranslateUi() passes it to
    // tr(), so it follows a change of language.
    const char* assigned;
};

// The chapter's own code and its description for its classification; the unit fills a level the
// chapter leaves empty.
#define CHAPTER_CODE(MIDDLE, VIEW, APP)                                                                                     \
    "SELECT COALESCE(c.CODTIT, u.CODTIT) AS CODTIT, COALESCE(c." MIDDLE ", u." MIDDLE ") AS " MIDDLE ", "                \
    "COALESCE(c.CODVOCE, u.CODVOCE) AS CODVOCE, c.CODGEST, g.DESGEST FROM CFCAPITOLIPEG c "                                  \
    "LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB LEFT JOIN " VIEW " g ON g.CODGEST = c.CODGEST "                            \
    "AND g.CODTIT = COALESCE(c.CODTIT, u.CODTIT) AND g." MIDDLE " = COALESCE(c." MIDDLE ", u." MIDDLE ") "                  \
    "AND g.CODVOCE = COALESCE(c.CODVOCE, u.CODVOCE) AND g.APP = '" APP "' WHERE c.IDCAPITOLO = :ID"

// The :ID of each query is a chapter for "IMP" and "ACC", a commitment for "MAN" and an assessment
// for "REV"; the constructor chooses the id to match. Every query has to return CODGEST and
// DESGEST, which is why the last two rename their columns.
const Level kLevels[] = {
    {"S", "IMP", "pkGestSpeseImp", "fnCfImpegniCap", true, 10, 4, 7, 8, CHAPTER_CODE("CODINT", "VWFRMCFCODGESTS", "S"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgCodGest", "Codice Gestionale assegnato al Capitolo")},
    {"S", "MAN", "pkGestSpeseMand", "fnCfMandatiCap", false, 10, 2, 5, 6,
     "SELECT CODTIT, CODINT, CODVOCE, CODGESTIMP AS CODGEST, DESGESTIMP AS DESGEST FROM VWFRMCFIMP WHERE IDIMP = :ID",
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgCodGest", "Codice Gestionale assegnato all'impegno")},
    {"E", "ACC", "pkGestEntrateAcc", "fnCFAccertamentiCap", true, 9, 4, 5, 7, CHAPTER_CODE("CODCAT", "VWFRMCFCODGESTE", "E"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgCodGest", "Codice Gestionale assegnato al Capitolo")},
    {"E", "REV", "pkGestEntrateRev", "fnCFReversaliCap", false, 9, 2, 3, 5,
     "SELECT CODTIT, CODCAT, CODVOCE, CODGESTACC AS CODGEST, DESGESTACC AS DESGEST FROM VWFRMCFACC WHERE IDACC = :ID",
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgCodGest", "Codice Gestionale assegnato all'accertamento")},
};
#undef CHAPTER_CODE

// The comparison is exact, so side and level have to be trimmed and in upper case already, as the
// constructor makes them.
const Level* FindLevel(const QString& side, const QString& level)
{
    for (const Level& l : kLevels)
        if (side == QLatin1String(l.side) && level == QLatin1String(l.level))
            return &l;
    return nullptr;
}

QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    // retranslateUi() finds the labels that have no member of their own by this object name.
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFormDlgCodGest::TFormDlgCodGest(const QString& idCapitolo, const QString& idMovimento, const QString& side,
    const QString& level, const QString& code, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormDlgCodGest"), parent)
    , m_side(side.trimmed().toUpper())
    , m_level(level.trimmed().toUpper())
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* lblTit = NewLabel(this, "LblTit");
    LblDesTit = NewLabel(this, "LblDesTit");
    LblIntCat = NewLabel(this, "LblIntCat");
    LblDesIntCat = NewLabel(this, "LblDesIntCat");
    auto* lblVoce = NewLabel(this, "LblVoce");
    LbldesVoce = NewLabel(this, "LbldesVoce");
    grid->addWidget(lblTit, 0, 0);
    grid->addWidget(LblDesTit, 0, 1);
    grid->addWidget(LblIntCat, 1, 0);
    grid->addWidget(LblDesIntCat, 1, 1);
    grid->addWidget(lblVoce, 2, 0);
    grid->addWidget(LbldesVoce, 2, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    GbCodGestCap = new QGroupBox(this);
    GbCodGestCap->setObjectName(QStringLiteral("GbCodGestCap"));
    auto* assigned = new QHBoxLayout(GbCodGestCap);
    LblCodGestCap = NewLabel(GbCodGestCap, "LblCodGestCap");
    LbDesCodGestCap = NewLabel(GbCodGestCap, "LbDesCodGestCap");
    assigned->addWidget(LblCodGestCap);
    assigned->addWidget(LbDesCodGestCap, 1);
    outer->addWidget(GbCodGestCap);
    auto* pick = new QGroupBox(this);
    pick->setObjectName(QStringLiteral("GbCodGest"));
    auto* row = new QHBoxLayout(pick);
    EdtCodGest = new controls::TCVEdit(pick);
    EdtCodGest->setObjectName(QStringLiteral("EdtCodGest"));
    EdtDesCodGest = new controls::TCVDBLookupCombo(pick);
    EdtDesCodGest->setObjectName(QStringLiteral("EdtDesCodGest"));
    row->addWidget(EdtCodGest);
    row->addWidget(EdtDesCodGest, 1);
    outer->addWidget(pick);
    addButtons(outer);

    const Level* l = FindLevel(m_side, m_level);
    // For an unknown level the query gets an empty text and is never opened by this constructor;
    // the dialog then shows no assigned code.
    CfCodGestCap = lookup("CfCodGestCap", l ? L(l->defaultSql) : QString(), {L("DESGEST")}, nullptr, QString());
    TDataSource* codes = nullptr;
    // The name serves twice: as the column in the filter of the code list, and as the field read
    // from the default row to fill :MIDDLE.
    const QString middle = m_side == QLatin1String("E") ? L("CODCAT") : L("CODINT");
    CFCODGEST = lookup("CFCODGEST",
                       QStringLiteral("SELECT * FROM %1 WHERE CODTIT = :CODTIT AND %2 = :MIDDLE AND CODVOCE = :CODVOCE ORDER BY CODGEST")
                           .arg(m_side == QLatin1String("E") ? L("VWFRMCFCODGESTE") : L("VWFRMCFCODGESTS"), middle),
                       {L("DESGEST")}, &codes, L("CODGEST"));
    CFCODGEST->setColumnType(L("DTAINIZIO"), FieldType::Date);
    CFCODGEST->setColumnType(L("DTAFINE"), FieldType::Date);
    EdtDesCodGest->SetLookupTable(codes);
    EdtDesCodGest->SetLookupField(L("CODGEST"));
    EdtDesCodGest->SetSelected({L("DESGEST\t40\tDescrizione"), L("DTAINIZIO\t10\tData inizio"), L("DTAFINE\t10\tData Fine")});
    linkCode(EdtCodGest, EdtDesCodGest);
    forms::ApplySessionLanguage(this);
    retranslateUi();

    if (l) {
        classify(idCapitolo);
        // A commitment or an assessment starts from the code of its chapter, while a movement made
        // on one of them starts from the code that commitment or assessment carries.
        CfCodGestCap->paramByName(L("ID")).setAsString(m_level == QLatin1String("IMP") || m_level == QLatin1String("ACC")
                                                           ? idCapitolo.trimmed()
                                                           : idMovimento.trimmed());
        CfCodGestCap->open();
    }
    // Gives an empty text when the default query was not opened, found no row or lacks the field,
    // so the lines below need no checks of their own.
    const auto value = [this](const QString& field) {
        TField* f = CfCodGestCap->active() && !CfCodGestCap->isEmpty() ? CfCodGestCap->findField(field) : nullptr;
        return f ? f->asString() : QString();
    };
    // The list is narrowed by the classification in the default row, not by the texts that
    // classify() puts in the labels.
    CFCODGEST->paramByName(L("CODTIT")).setAsString(value(L("CODTIT")));
    CFCODGEST->paramByName(L("MIDDLE")).setAsString(value(middle));
    CFCODGEST->paramByName(L("CODVOCE")).setAsString(value(L("CODVOCE")));
    CFCODGEST->open();
    LblCodGestCap->setText(value(L("CODGEST")));
    LbDesCodGestCap->setText(CfCodGestCap->active() && !CfCodGestCap->isEmpty() ? CfCodGestCap->fieldByName(L("DESGEST"))->displayText()
                                                                                : QString());
    // The starting code is set last, when the list of codes is already open.
    EdtCodGest->SetText(code.trimmed());
}

// CallStoredFunction() leaves its results in the same list that carried the inputs, so the labels
// are read from args by the positions in kLevels. For "REV" the list is the id and nine "?", and
// positions 2, 3 and 5 give title, category and item.
void TFormDlgCodGest::classify(const QString& idCapitolo)
{
    // No null test is needed here because the constructor calls this method only when it has found
    // the level.
    const Level* l = FindLevel(m_side, m_level);
    QStringList args{idCapitolo.trimmed()};
    if (l->sessionAndFlag)
        args << GetSessionCode() << L("S");
    for (int i = 0; i < l->outputs; ++i)
        args << L("?");
    // a failed call has shown its diagnostic: the labels keep their texts and the dialog still opens
    if (!CallStoredFunction(proc(), L(l->package), L(l->function), args))
        return;
    // value() returns an empty text for a position beyond the end of the list, so a short result
    // blanks the label.
    LblDesTit->setText(args.value(l->title));
    LblDesIntCat->setText(args.value(l->middle));
    LbldesVoce->setText(args.value(l->item));
}

// Uses widgets made in the constructor, which therefore calls it only after building them all.
void TFormDlgCodGest::retranslateUi()
{
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica Codice Gestionale"));
    findChild<QLabel*>(QStringLiteral("LblTit"))->setText(tr("Titolo:"));
    LblIntCat->setText(m_side == QLatin1String("E") ? tr("Categoria:") : tr("Intervento:"));
    findChild<QLabel*>(QStringLiteral("LblVoce"))->setText(tr("Voce:"));
    const Level* l = FindLevel(m_side, m_level);
    GbCodGestCap->setTitle(l ? tr(l->assigned) : QString());
    findChild<QGroupBox*>(QStringLiteral("GbCodGest"))->setTitle(tr("Codice Gestionale"));
}

// code and description are both input and output: on any result other than 1 they keep the
// caller's values.
int TFormDlgCodGest::ShowForm(const QString& idCapitolo, const QString& idMovimento, const QString& side, const QString& level,
                              QString& code, QString& description)
{
    TFormDlgCodGest dialog(idCapitolo, idMovimento, side, level, code);
    const int result = dialog.run();
    if (result == 1) {
        // The code comes from the combo, not from the text typed in EdtCodGest.
        code = dialog.EdtDesCodGest->LookupValue();
        description = dialog.EdtDesCodGest->currentText();
    }
    dialog.CfCodGestCap->close();
    dialog.CFCODGEST->close();
    return result;
}

} // namespace corvan::movements
