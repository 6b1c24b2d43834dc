/*
 * Lets the user pick a financial plan code and a Cofog code for a chapter, each through a code
 * edit linked to a lookup combo. The constructor builds the widgets and lookups first, then reads
 * the chapter's own codes from the database, because those codes decide which rows the lists
 * offer. The caller's present codes are entered last, over the opened lists. ShowForm returns the
 * picked values and closes both queries.
 */
#include "movements/FrmDlgPianoFin.h"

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

// Codes of the plan are "U.1.03.01.02.001": the first 13 characters are the fourth level and its dot.
constexpr int kFourthLevel = 13;

QLabel* NewLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TFormDlgPianoFin::TFormDlgPianoFin(const QString& idCapitolo, const QString& level, const QString& plan,
    const QString& cofog, QWidget* parent)
    : forms::TAttributeDialog(QStringLiteral("FormDlgPianoFin"), parent)
    , m_level(level.trimmed().toUpper())
{
    auto* outer = new QVBoxLayout(this);
    // Builds one code edit and its combo side by side. The pointers are taken by reference, so the
    // call fills the dialog's members.
    const auto pair = [&](QGroupBox* group, controls::TCVEdit*& edit, const char* editName, controls::TCVDBLookupCombo*& combo,
                          const char* comboName) {
        auto* row = new QHBoxLayout(group);
        edit = new controls::TCVEdit(group);
        edit->setObjectName(QString::fromLatin1(editName));
        combo = new controls::TCVDBLookupCombo(group);
        combo->setObjectName(QString::fromLatin1(comboName));
        row->addWidget(edit);
        row->addWidget(combo, 1);
    };
    GbPFinCap = new QGroupBox(this);
    GbPFinCap->setObjectName(QStringLiteral("GbPFinCap"));
    auto* capRow = new QHBoxLayout(GbPFinCap);
    lCodPFinCap = NewLabel(GbPFinCap, "lCodPFinCap");
    lDesPFinCap = NewLabel(GbPFinCap, "lDesPFinCap");
    capRow->addWidget(lCodPFinCap);
    capRow->addWidget(lDesPFinCap, 1);
    outer->addWidget(GbPFinCap);
    GbPFin = new QGroupBox(this);
    GbPFin->setObjectName(QStringLiteral("GbPFin"));
    pair(GbPFin, EdtCodPfin, "EdtCodPfin", EdtDesPfin, "EdtDesPfin");
    outer->addWidget(GbPFin);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* cofogBox = new QVBoxLayout(GroupBox1);
    GbCofogCap = new QGroupBox(GroupBox1);
    GbCofogCap->setObjectName(QStringLiteral("GbCofogCap"));
    lCofogCap = NewLabel(GbCofogCap, "lCofogCap");
    (new QHBoxLayout(GbCofogCap))->addWidget(lCofogCap);
    cofogBox->addWidget(GbCofogCap);
    auto* cofogPick = new QGroupBox(GroupBox1);
    cofogPick->setObjectName(QStringLiteral("GbCofog"));
    pair(cofogPick, EdtCodCofog, "EdtCodCofog", EdtDesCofog, "EdtDesCofog");
    cofogBox->addWidget(cofogPick);
    outer->addWidget(GroupBox1);
    addButtons(outer);

    TDataSource* planSource = nullptr;
    // The lookups are only wired here. Their statements are set later, since they depend on what
    // readChapter finds.
    CFDESPIANOFIN = lookup("CFDESPIANOFIN", QString(), {L("DES")}, &planSource, L("CODESTESO"));
    EdtDesPfin->SetLookupTable(planSource);
    EdtDesPfin->SetLookupField(L("CODESTESO"));
    EdtDesPfin->SetSelected({L("DES\t50\tDescrizione")});
    TDataSource* cofogSource = nullptr;
    CFCofog = lookup("CFCofog", QString(), {L("DESCOFOG_F")}, &cofogSource, L("SIGLACOFOG_F"));
    EdtDesCofog->SetLookupTable(cofogSource);
    EdtDesCofog->SetLookupField(L("SIGLACOFOG_F"));
    EdtDesCofog->SetSelected({L("DESCOFOG_F\t50\tDescrizione")});
    linkCode(EdtCodPfin, EdtDesPfin);
    linkCode(EdtCodCofog, EdtDesCofog);
    forms::ApplySessionLanguage(this);
    retranslateUi();

    // Has to run before the prefix is taken, because it fills the label that the prefix is read
    // from.
    readChapter(idCapitolo);
    // only the fifth levels under the chapter's fourth level; none without the chapter's code
    const QString prefix = lCodPFinCap->text().trimmed().left(kFourthLevel);
    // For the chapter code "U.1.03.01.02.001" the prefix is "U.1.03.01.02." and the pattern
    // "U.1.03.01.02.%". Without a code the condition is "1 = 0", which has no parameter, so the
    // binding below is skipped.
    CFDESPIANOFIN->setSql(QStringLiteral("SELECT * FROM VWFRMCFDESPIANOFIN WHERE NUMLIVELLO = 5 AND %1 ORDER BY CODICE")
                              .arg(prefix.isEmpty() ? L("1 = 0") : L("CODESTESO LIKE :PREFIX")));
    if (!prefix.isEmpty())
        CFDESPIANOFIN->paramByName(L("PREFIX")).setAsString(prefix + QLatin1Char('%'));
    CFDESPIANOFIN->open();
    // Entered after the query is open, so that the linked combo has rows in which to find the
    // code.
    EdtCodPfin->SetText(plan.trimmed());
    // readChapter opens this query only when the level is not "REV" and its call succeeds;
    // otherwise the Cofog edit stays empty.
    if (CFCofog->active())
        EdtCodCofog->SetText(cofog.trimmed());
}

// Fills the labels with the chapter's codes and prepares the Cofog list. The arguments start with
// two inputs, the chapter id and the session code, followed by one "?" for each output, whose
// value is then read at the same position. If the call fails the labels stay empty, and so does
// the plan list.
void TFormDlgPianoFin::readChapter(const QString& idCapitolo)
{
    QStringList args{idCapitolo.trimmed(), GetSessionCode()};
    // The level was trimmed and put in upper case by the constructor, so "rev " also takes this
    // branch. It has no Cofog part and returns before that query is given a statement.
    if (m_level == QLatin1String("REV")) {
        GroupBox1->hide();
        // Eight outputs take positions 2 to 9; the plan code is read from 6 and its description
        // from 7.
        for (int i = 0; i < 8; ++i)
            args << L("?");
        if (CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiCap118"), args)) {
            lCodPFinCap->setText(args.value(6));
            lDesPFinCap->setText(args.value(7));
        }
        return;
    }
    // Eleven outputs take positions 2 to 12. The plan code and description sit one place later
    // than in the other branch, at 7 and 8, and the Cofog is the last one.
    for (int i = 0; i < 11; ++i)
        args << L("?");
    if (!CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpegniCap118"), args))
        return;
    lCodPFinCap->setText(args.value(7));
    lDesPFinCap->setText(args.value(8));
    lCofogCap->setText(args.value(12));
    m_ueb118 = args.value(2);
    // mission and programme: the first four characters of the harmonised unit ("0101.1.101")
    bool ok = false;
    // "0101.1.101" gives "0101" and so the number 101. When the four characters are not a number,
    // or the unit is empty, -1 is bound in its place.
    const int misPro = m_ueb118.left(4).toInt(&ok);
    CFCofog->setSql(L("SELECT * FROM VWFRMCFCOFOGMISPRO WHERE CODMISPRO = :CODMISPRO ORDER BY CODMISPRO"));
    CFCofog->paramByName(L("CODMISPRO")).setAsInteger(ok ? misPro : -1);
    CFCofog->open();
}

void TFormDlgPianoFin::retranslateUi()
{
    // Only fixed captions are set here. The labels with the chapter's codes hold data and keep
    // their values when the language changes.
    forms::TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Modifica Piano Finaziario/Cofog"));
    GbPFinCap->setTitle(tr(" Piano Finanziario assegnato al Capitolo "));
    GbPFin->setTitle(tr("Piano Finanziario"));
    GroupBox1->setTitle(tr("Cofog"));
    GbCofogCap->setTitle(tr(" Cofog assegnato al Capitolo "));
}

int TFormDlgPianoFin::ShowForm(const QString& idCapitolo, const QString& level, QString& plan, QString& cofog)
{
    TFormDlgPianoFin dialog(idCapitolo, level, plan, cofog);
    const int result = dialog.run();
    if (result == 1) {
        // Both values come from the combos' lookup, not from the text typed in the code edits.
        plan = dialog.EdtDesPfin->LookupValue();
        cofog = dialog.EdtDesCofog->LookupValue();
    }
    // Closed for every result, but only after the values have been read from the combos that look
    // into these queries.
    dialog.CFDESPIANOFIN->close();
    dialog.CFCofog->close();
    return result;
}

} // namespace corvan::movements
