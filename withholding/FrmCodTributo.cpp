/*
 * Lists, inserts, changes and deletes tax payment codes on top of a shared table form that holds
 * the mode, the rights and the locked key. The constructor hands that base the five stored
 * functions, the CfCodTributi data set and the key column. The overrides then move data between
 * the current row, the three controls and the calls. The data set has to be opened by Open before
 * there is a row to show, and the destructor detaches it from the base.
 */
#include "withholding/FrmCodTributo.h"

#include "database/withholding/WithholdingTypeCalls.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "invoices/DMIva.h"
#include "withholding/FormParts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace corvan::withholding {

namespace {
QString L(const char* s)
{
    return QString::fromLatin1(s);
}
} // namespace

// The base setters run while the controls are still being made, so UpdateControls leaves early
// until CB770S exists. The call at the end is the one that sets the first enabled state, once all
// three controls and the data set are in place.
TFormCodTributo::TFormCodTributo(invoices::TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormCodTributo"));
    SetGridHiddenWhileFinding(true);
    table::ApplyGridColours(DBGrid);
    auto* outer = new QHBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Codice tributo "), tr);
    outer->addWidget(group);
    auto* g = new QGridLayout(group);
    const auto label = [&](const char* caption, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(buddy);
        return l;
    };
    EdtCodTributo = invoices::CodeEdit(group, "EdtCodTributo", QStringLiteral("999999999"));
    EdtDescrTributo = invoices::DescriptionEdit(group, "EdtDescrTributo");
    CB770S = TrCaption(new QCheckBox(group), QT_TR_NOOP("presente nel 770S"), tr);
    CB770S->setObjectName(QStringLiteral("CB770S"));
    g->addWidget(label(QT_TR_NOOP("Codice"), EdtCodTributo), 0, 0);
    g->addWidget(EdtCodTributo, 0, 1);
    g->addWidget(label(QT_TR_NOOP("Descrizione"), EdtDescrTributo), 0, 2);
    g->addWidget(EdtDescrTributo, 0, 3);
    g->addWidget(CB770S, 1, 1, 1, 3);
    g->setColumnStretch(3, 1);

    SetEntity(table::TEntityCalls::of<sf::fnCFCodTribIns, sf::fnCFCodTribUpd, sf::fnCFCodTribDel,
        sf::fnCFCodTribRLkDph, sf::fnCFCodTribRls>());
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CfCodTributi);
    SetKeyColumns({L("CODTRIB")});
    SetEditsOnlyWhileEditing(true);
    AddField(EdtCodTributo, L("CODTRIB"), table::FieldSearch).direction = QStringLiteral("OUT");
    DBGrid->SetColumns({L("CODTRIB"), L("DESTRIB"), L("FL770S")});
    DBGrid->SetColumnTitles({{"CODTRIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")},
                             {"DESTRIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                             {"FL770S", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "770S")}});
    // a double click modifies, while "Modifica" may
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        // The right is tested here because a double click does not pass through the "Modifica"
        // button, whose disabled state would otherwise stop it.
        if (Mode() == table::ModeRicerca && Rights().modify)
            Modifica();
    });
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

TFormCodTributo::~TFormCodTributo() { SetMainDataSet(nullptr); }

void TFormCodTributo::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowModal<TFormCodTributo, invoices::TDMIva>(caption, user, rights);
}

// The titles are set after open() because setColumnTitles looks up live fields, and the record is
// loaded last from the row the data set then stands on.
void TFormCodTributo::Open()
{
    m_dm->CfCodTributi->open();
    setColumnTitles();
    LoadRecord();
    UpdateControls();
}

// An insertion returns at once, so that a move in the list does not overwrite what is being typed.
// A closed or empty data set clears the controls instead of leaving the previous code on show.
void TFormCodTributo::LoadRecord()
{
    TDataSet* codes = m_dm->CfCodTributi;
    if (Mode() == table::ModeInserimento)
        return;
    if (!codes->active() || codes->isEmpty()) {
        ClearEdits();
        return;
    }
    EdtCodTributo->SetText(table::Field(codes, "CODTRIB"));
    EdtDescrTributo->SetText(table::Field(codes, "DESTRIB"));
    // Only "S", with blanks around it ignored, ticks the box; an empty flag leaves it unticked.
    CB770S->setChecked(table::Field(codes, "FL770S").trimmed() == QLatin1String("S"));
}

void TFormCodTributo::ClearEdits()
{
    EdtCodTributo->SetText(QString());
    EdtDescrTributo->SetText(QString());
    CB770S->setChecked(false);
}

// Insert and update share the same three values. The code is a parameter because an insert takes
// it from the edit, while an update must name the locked row through key().
template <class Fn> TStoredCall TFormCodTributo::write(const QString& code) const
{
    return TStoredCall::of<Fn>({ .CODTRIB = code,
        .DESTRIB = EdtDescrTributo->GetText(),
        .FL770S = sf::Flag::yesNo(CB770S->isChecked()) });
}

// The code written is the one locked, whose code the disabled edit shows.
QString TFormCodTributo::key() const { return LockedKey().isEmpty() ? EdtCodTributo->GetText().trimmed() : LockedKey().first(); }

TStoredCall TFormCodTributo::InsCall() const
{
    return write<sf::fnCFCodTribIns>(EdtCodTributo->GetText().trimmed());
}
TStoredCall TFormCodTributo::UpdCall() const
{
    return write<sf::fnCFCodTribUpd>(key());
}
TStoredCall TFormCodTributo::DelCall() const
{
    return TStoredCall::of<sf::fnCFCodTribDel>({ .CODTRIB = key() });
}

// The first argument of the finished insert is taken as the new code, and the list moves to its
// row.
void TFormCodTributo::AfterInsert(const QStringList& args)
{
    if (!args.isEmpty())
        m_dm->CfCodTributi->locate(L("CODTRIB"), args.first());
}

// The code can be typed only during an insertion, since it is the key of the row. The grid is
// disabled during a change so that the current row cannot move away from the one locked.
void TFormCodTributo::UpdateControls()
{
    table::TFormTable::UpdateControls();
    if (!CB770S)
        return; // still building
    const bool read = Rights().read;
    const bool editing = read && Mode() != table::ModeRicerca;
    EdtCodTributo->setEnabled(read && Mode() == table::ModeInserimento);
    EdtCodTributo->IsInsert = Mode() == table::ModeInserimento;
    EdtDescrTributo->setEnabled(editing);
    CB770S->setEnabled(editing);
    DBGrid->setEnabled(Mode() != table::ModeModifica);
}

QString TFormCodTributo::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormCodTributo::StretchedGrids() const { return {DBGrid}; }

void TFormCodTributo::CloseDataSets() { m_dm->CfCodTributi->close(); }

// The columns of the codes as the list and the find form show them.
void TFormCodTributo::setColumnTitles()
{
    const std::pair<const char*, const char*> titles[] = {{"CODTRIB", QT_TR_NOOP("Codice")}, {"DESTRIB", QT_TR_NOOP("Descrizione")},
                                                          {"FL770S", QT_TR_NOOP("770S")}, {"ID", QT_TR_NOOP("Codice")}};
    for (const auto& [field, title] : titles)
        if (TField* f = m_dm->CfCodTributi->findField(L(field)))
            f->setDisplayLabel(tr(title));
}

// The field labels are written again only when the data set is active; before that, Open sets
// them.
void TFormCodTributo::retranslateUi()
{
    table::TFormTable::retranslateUi();
    if (m_dm->CfCodTributi->active())
        setColumnTitles();
}

} // namespace corvan::withholding
