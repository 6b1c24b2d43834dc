/*
 * Lists the program's codes with their external counterparts and lets the user change the external
 * one. ShowForm has the server refresh the rows before the form opens its two queries, one for the
 * grid and one for the types offered by the combo. Choosing a type goes to FiltraTipo, which
 * reopens the grid's query with a bound filter; in the other direction LoadRecord shows the
 * current row's type in the combo, with m_loading raised so that this does not count as a choice.
 * UpdateControls then leaves only the external code editable.
 */
#include "treasury/FrmDecodificaCodici.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "database/treasury/TranscodingCalls.h"
#include "treasury/CashSupport.h"
#include "treasury/TreasuryTableForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvan::treasury {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormDecodificaCodici::TFormDecodificaCodici(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent) : TFormTable(parent)
{
    setObjectName(QStringLiteral("FormDecodificaCodici"));
    SetStoredProc(proc);
    // Sorting by length before the code puts unpadded numbers in numeric order: "9" comes before
    // "10", which plain text order would reverse.
    CFTrascDati = new TCVOraQuery(session, L("SELECT * FROM VWFRMCFTRASCDATI ORDER BY TIPOINF, LENGTH(CODINT), CODINT"), this);
    CFTrascDati->setObjectName(QStringLiteral("CFTrascDati"));
    // A row is identified by type and internal code together, the same pair given to
    // SetKeyColumns.
    CFTrascDati->setKeyFields(L("TIPOINF;CODINT"));
    CFTrascDati->setMultiLanguageFields({L("DESCR")});
    // Connected before the first open, so the titles are set then and again whenever FiltraTipo
    // reopens the query.
    connect(CFTrascDati, &TDataSet::afterOpen, this, [this] { setTitles(); });
    // A query of its own, untouched by the filter, so the combo goes on offering the other types
    // while the grid shows just one.
    CFTrascrDatiTipoInf = new TCVOraQuery(session, L("SELECT DISTINCT TIPOINF FROM VWFRMCFTRASCDATI ORDER BY TIPOINF"), this);
    CFTrascrDatiTipoInf->setObjectName(QStringLiteral("CFTrascrDatiTipoInf"));
    DSTrascrDatiTipoInf = new TDataSource(CFTrascrDatiTipoInf, this);
    table::ApplyGridColours(DBGrid);

    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Decodifica Codici "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(box);
    auto* grid = new QGridLayout(box);
    auto caption = [&](int at, const char* text, QWidget* w) {
        auto* l = TrCaption(new QLabel(box), text, tr);
        l->setBuddy(w);
        grid->addWidget(l, at, 0);
        grid->addWidget(w, at, 1);
    };
    EdLkpTipoInf = new controls::TCVDBLookupCombo(box);
    EdLkpTipoInf->setObjectName(QStringLiteral("EdLkpTipoInf"));
    EdLkpTipoInf->SetLookupTable(DSTrascrDatiTipoInf);
    EdLkpTipoInf->SetLookupField(L("TIPOINF"));
    EdLkpTipoInf->SetSelected({L("TIPOINF\t10\tTipo")});
    EdLkpTipoInf->SetMandatory(true);
    caption(0, QT_TR_NOOP("Cod.Tipo Informazione"), EdLkpTipoInf);
    auto edit = [&](const char* name) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(L(name));
        return e;
    };
    EdtCodInt = edit("EdtCodInt");
    caption(1, QT_TR_NOOP("Cod. Interno"), EdtCodInt);
    EdtDescrizione = edit("EdtDescrizione");
    EdtDescrizione->SetMultiLanguage(true);
    grid->addWidget(EdtDescrizione, 1, 2);
    EdtCodExt = edit("EdtCodExt");
    EdtCodExt->setMaxLength(30);
    caption(2, QT_TR_NOOP("Cod. Esterno"), EdtCodExt);
    grid->setColumnStretch(2, 1);
    // a type chosen by the user, not one shown with a row
    connect(EdLkpTipoInf, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_loading)
            FiltraTipo(EdLkpTipoInf->LookupValue());
    });

    // The insert and delete functions complete the entity, but ModeAllowed refuses the insert mode
    // and UpdateControls keeps both buttons off.
    SetEntity(table::TEntityCalls::of<sf::fnCFTrascDatiIns, sf::fnCFTrascDatiUpd, sf::fnCFTrascDatiDel,
        sf::fnCFTrascDatiRLkDph, sf::fnCFTrascDatiRls>());
    SetMainDataSet(CFTrascDati);
    SetKeyColumns({L("TIPOINF"), L("CODINT")});
    using table::FieldSearch;
    using table::FieldUpd;
    // Only the external code carries FieldUpd; the internal code and the description serve the
    // search alone.
    AddField(EdtCodInt, L("CODINT"), FieldSearch);
    AddField(EdtCodExt, L("CODEXT"), FieldUpd | FieldSearch);
    AddField(EdtDescrizione, L("DESCR"), FieldSearch);
    SetEditsOnlyWhileEditing(true);
    DBGrid->SetColumns({L("TIPOINF"), L("CODINT"), L("DESCR"), L("CODEXT")});
    DoubleClickAsModifica(*this);
    forms::ApplySessionLanguage(this);
    // every column of the grid in sight, the external code among them
    resize(860, 580);
}

TFormDecodificaCodici::~TFormDecodificaCodici()
{
    // Grid and combo both display the queries, so they go before these are closed; the cleared
    // pointers are the ones retranslateUi, LoadRecord and UpdateControls test.
    delete DBGrid;
    DBGrid = nullptr;
    delete EdLkpTipoInf;
    EdLkpTipoInf = nullptr;
    CFTrascDati->close();
    CFTrascrDatiTipoInf->close();
}

void TFormDecodificaCodici::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The same procedure object serves the refresh and the form; when it is null the refresh is
    // skipped and the form is still built.
    TCVStoredProc* proc = TreasuryProc();
    // the server brings the rows up to date; the form shows what there is either way
    if (proc)
        Call<sf::fnCFTrascDatiUpdAll>(proc, {});
    TFormDecodificaCodici form(TreasurySession(), proc);
    form.Setup(caption, user, rights);
    form.Open();
    RunTableForm(form);
}

void TFormDecodificaCodici::Open()
{
    // The types are opened first, so that LoadRecord finds them in place when it sets the combo to
    // the first row's type.
    CFTrascrDatiTipoInf->open();
    CFTrascDati->open();
    LoadRecord();
    UpdateControls();
    DBGrid->setFocus();
}

void TFormDecodificaCodici::FiltraTipo(const QString& type)
{
    // the type as it is, bound: a type whose code is part of another's shows only its own rows
    CFTrascDati->close();
    // The parameter exists only while the filter text names it, hence text first and value after:
    // " AB " binds "AB", while a blank type removes the filter and binds nothing.
    CFTrascDati->setFilterSql(type.trimmed().isEmpty() ? QString() : L("TIPOINF = :TIPOINF"));
    if (!type.trimmed().isEmpty())
        CFTrascDati->paramByName(L("TIPOINF")).setValue(type.trimmed());
    CFTrascDati->open();
    // In any other mode reloading would overwrite the external code being typed.
    if (Mode() == table::ModeRicerca)
        LoadRecord();
}

void TFormDecodificaCodici::LoadRecord()
{
    TFormTable::LoadRecord();
    // When no row is there to show, the combo keeps the type the user chose.
    if (!EdLkpTipoInf || !CFTrascDati->active() || CFTrascDati->isEmpty())
        return;
    // Setting the combo can reach its OnChange handler; without the flag, merely moving onto a row
    // would narrow the list to that row's type.
    m_loading = true;
    EdLkpTipoInf->SetLookupValue(table::Field(CFTrascDati, "TIPOINF").trimmed());
    m_loading = false;
}

// Runs after each open and at a change of language. The hash has no fixed order, which does no
// harm since each title is matched by its column name, and a column the query lacks is skipped.
void TFormDecodificaCodici::setTitles()
{
    const QHash<QString, QByteArray> titles{{L("TIPOINF"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Tipo Informazione")},
                                           {L("CODINT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Interno")},
                                           {L("DESCR"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                           {L("CODEXT"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Esterno")}};
    DBGrid->Model()->setColumnTitles(titles);
    // the search ("Trova") lists the fields under the same titles
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        if (TField* f = CFTrascDati->findField(it.key()))
            f->setDisplayLabel(QString::fromUtf8(it.value()));
}

void TFormDecodificaCodici::retranslateUi()
{
    TFormTable::retranslateUi();
    if (DBGrid)
        setTitles();
}

void TFormDecodificaCodici::UpdateControls()
{
    TFormTable::UpdateControls();
    if (!EdLkpTipoInf)
        return;
    // The combo filters the list and is not registered as a field of the row, so it stays usable
    // in every mode. These settings follow the base's call because they override what it decided.
    EdLkpTipoInf->setEnabled(true);
    EdtCodInt->setEnabled(false);
    EdtDescrizione->setEnabled(false);
    // Both conditions are needed: with the modify right but still in search mode, the external
    // code stays closed.
    EdtCodExt->setEnabled(Rights().modify && Mode() == table::ModeModifica);
    // the rows are the server's: nothing is inserted, deleted or printed here
    BtnInserimento->setEnabled(false);
    BtnCancella->setEnabled(false);
    SyncGestioneMenu(*this);
}

} // namespace corvan::treasury
