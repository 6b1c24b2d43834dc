/*
 * Gives the register print forms their shared building blocks: rows of criteria with a link, an
 * edit and a description, the choice of an act, date fields, and the narrowing of queries. The
 * links lead to LookUpInto, which opens a look-up that writes the chosen row back into the edits.
 * For an act, the hidden EdtIdAtto holds the choice and each change of its text refreshes the
 * description shown.
 */
#include "expenditure/prints/RegisterPrintForm.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::expenditure {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

// Any other control, and a null pointer, counts as empty.
QString TextOf(QWidget* w)
{
    if (auto* e = qobject_cast<controls::TCVEdit*>(w))
        return e->GetText().trimmed();
    if (auto* d = qobject_cast<controls::TCVDBDateTime*>(w))
        return d->GetText();
    return QString();
}
} // namespace

// Fills the caller's pointer with the new edit. The link takes column 0, the edit 1 and the
// description 3; column 2 stays free for the article of ChapterPair.
void TRegisterPrintForm::Pair(QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name,
                              int digits, bool mandatory, TDataSource* source, const char* field, QLabel** label, const char* labelName,
                              const char* shown, std::function<void()> click)
{
    AddLink(grid, row, 0, link, caption, std::move(click));
    edit = AddEdit(grid, row, 1, name, digits, mandatory, source, field);
    if (label) {
        *label = AddLabel(grid, row, 3, labelName);
        // The edit is given the label and the field to show in it, so the description goes with
        // the code.
        edit->SetShowLabel(*label);
        edit->ShowField = QString::fromLatin1(shown);
        grid->setColumnStretch(3, 1);
    }
}

void TRegisterPrintForm::ChapterPair(QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& chapter,
                                     const char* chapterName, controls::TCVEdit*& article, const char* articleName, QLabel** label,
                                     const char* labelName, TDataSource* chapters, bool mandatory, QWidget* year)
{
    // The addresses of the caller's pointers are kept, not their values, because the edits do not
    // exist yet when the handler is made. The pointers must therefore live as long as the link, as
    // members of the form do.
    controls::TCVEdit** c = &chapter;
    controls::TCVEdit** a = &article;
    QLabel** l = label;
    Pair(grid, row, link, caption, chapter, chapterName, 8, mandatory, chapters, "CAP", label, labelName, "DESANAGRCAP", [=, this] {
        QWidget* description = l ? *l : nullptr;
        // With a year control the list is held to the year standing in it at the click; without
        // one only APP = 'S' applies.
        if (year)
            LookUpInto(chapters, {{*c, "CAP"}, {*a, "ART"}, {description, "DESANAGRCAP"}}, nullptr, {{"ESER", TextOf(year)}, {"APP", L("S")}});
        else
            LookUpInto(chapters, {{*c, "CAP"}, {*a, "ART"}, {description, "DESANAGRCAP"}}, nullptr, {{"APP", L("S")}});
    });
    // an article is no code of its own: the chapter names the row
    chapter->EnabledValidation = false;
    // Fills the column that Pair left free.
    article = AddEdit(grid, row, 2, articleName, 3, mandatory, chapters, "ART");
    article->EnabledValidation = false;
}

void TRegisterPrintForm::LookUpInto(TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries, QWidget* next,
                                    std::initializer_list<std::pair<const char*, QString>> fixed)
{
    table::TPar par;
    for (const auto& [field, value] : fixed)
        par.AddParam(QString(), QString::fromLatin1(field), value, L("IN"), true);
    // A null control is skipped, so a chapter row without a description can use the same list of
    // entries.
    for (const auto& [control, field] : entries)
        if (control)
            Entry(par, control, field);
    LookUp(source, par, next);
}

void TRegisterPrintForm::ActChoice(QGridLayout* grid, const char* caption, TDataSource* acts)
{
    AddLink(grid, 0, 0, "LkAttiI", caption, [this, acts] { LookUpInto(acts, {{EdtIdAtto, "IDATTO"}}); });
    EdtIdAtto = AddEdit(grid, 0, 1, "EdtIdAtto", 9, false);
    // Hidden because it holds only the identifier; the user sees the description beside it.
    EdtIdAtto->setVisible(false);
    EdtDesAtto = new controls::TCVMemo(grid->parentWidget());
    EdtDesAtto->setObjectName(L("EdtDesAtto"));
    EdtDesAtto->setReadOnly(true);
    EdtDesAtto->setMaximumHeight(60);
    grid->addWidget(EdtDesAtto, 0, 2);
    grid->setColumnStretch(2, 1);
    BtnDelCapI = new QPushButton(QStringLiteral("X"), grid->parentWidget());
    BtnDelCapI->setObjectName(L("BtnDelCapI"));
    TrCaption(BtnDelCapI, QT_TR_NOOP("Elimina la selezione"), &TRegisterPrintForm::tr, CaptionRole::ToolTip);
    grid->addWidget(BtnDelCapI, 0, 3);
    m_act = new TCVOraQuery(Session(), L("SELECT DESESTESA FROM VWFRMCFATTI WHERE IDATTO = :IDATTO"), this);
    // Both the look-up and the X button work by changing this text, so the description has a
    // single place where it is refreshed.
    connect(EdtIdAtto, &QLineEdit::textChanged, this, [this] { ActChanged(); });
    connect(BtnDelCapI, &QPushButton::clicked, this, [this] { RemoveAct(); });
}

void TRegisterPrintForm::ActChanged()
{
    // Emptied first, so that a removed act, or one the view does not know, leaves no old
    // description behind.
    EdtDesAtto->SetMLText(QString());
    const QString key = EdtIdAtto->GetText().trimmed();
    if (key.isEmpty())
        return;
    m_act->close();
    m_act->paramByName(L("IDATTO")).setValue(key.toLongLong());
    m_act->open();
    if (!m_act->isEmpty())
        EdtDesAtto->SetMLText(m_act->fieldByName(L("DESESTESA"))->asString());
    m_act->close();
}

// Emptying the edit sets off ActChanged, which clears the description too.
void TRegisterPrintForm::RemoveAct() { EdtIdAtto->SetText(QString()); }

// Takes two columns, the label at `column` and the date next to it: column 2 uses 2 and 3.
controls::TCVDBDateTime* TRegisterPrintForm::DateEdit(QGridLayout* grid, int row, int column, const char* labelName, const char* caption,
                                                      const char* name)
{
    AddLabel(grid, row, column, labelName, caption);
    auto* d = new controls::TCVDBDateTime(grid->parentWidget());
    d->setObjectName(QString::fromLatin1(name));
    grid->addWidget(d, row, column + 1);
    return d;
}

// Gives 0 when the option is missing, blank or not a number, so callers test for a year above 0.
int TRegisterPrintForm::CurrentYearOption()
{
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    return ok ? year : 0;
}

// The order matters: the query is closed before it is changed, and the values are set after the
// filter, which brings their parameters. An empty `sql` keeps the current text, while an empty
// `filter` removes the earlier one.
void TRegisterPrintForm::Narrow(TCVOraQuery* query, const QString& filter, const QVariantHash& values, const QString& sql)
{
    query->close();
    if (!sql.isEmpty())
        query->setSql(sql);
    query->setFilterSql(filter);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        query->paramByName(v.key()).setValue(v.value());
    query->open();
}

// A pair passes when both ends are filled or both blank; "10" with a blank end is refused. The
// first incomplete pair shows the message and ends the check, so there is one warning at a time.
bool TRegisterPrintForm::PairsComplete(std::initializer_list<std::pair<QWidget*, QWidget*>> pairs)
{
    for (const auto& [from, to] : pairs)
        if (TextOf(from).isEmpty() != TextOf(to).isEmpty()) {
            ShowMsgDlg(Caption(), tr("Attenzione! Dati non inseriti o errati o intervalli specificati male."), IconWarning, BtnOk);
            return false;
        }
    return true;
}

} // namespace corvan::expenditure
