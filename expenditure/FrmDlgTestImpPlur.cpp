/*
 * Builds and runs the dialog that writes yearly commitment rows for a range of years. Change
 * signals drive cascades: the act fills in the object and the responsible, the centre empties the
 * responsible, the UEB empties the item, and the item empties the management code. Because setting
 * one field can wipe another, loading an existing row has to follow the direction of these
 * cascades. Confirming checks the mandatory fields against the look-up lists and passes the values
 * to the inherited range write. ShowForm prepares the dialog, runs it, and on success returns the
 * row id and reloads the lists.
 */
#include "expenditure/FrmDlgTestImpPlur.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/PlurDialogs.h"
#include "expenditure/PlurYears.h"
#include "expenditure/data/DMGestPlur.h"
#include "movements/ActPage.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::expenditure {

namespace {

using table::Field;
using table::OpenIfClosed;
QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgTestImpPlur::Driver g_driver;

// The look-up list on the row chosen, so that its detail list follows it.
void Follow(TDataSet* list, const char* field, const QString& value, TDataSet* detail)
{
    // The order matters: the master has to be open before it can be positioned, and the detail is
    // opened only once the master stands on the chosen row. The result of locate is not used, so
    // an unknown value does not stop the detail from being opened.
    OpenIfClosed(list);
    list->locate(L(field), value);
    OpenIfClosed(detail);
}

} // namespace

// std::exchange hands back the driver that was installed before, so that a caller can put it back
// afterwards.
TFormDlgTestImpPlur::Driver TFormDlgTestImpPlur::SetDriver(Driver driver) { return std::exchange(g_driver, std::move(driver)); }

TFormDlgTestImpPlur::TFormDlgTestImpPlur(QWidget* parent) : TPlurDialog(parent, "FormDlgTestImpPlur")
{
    // Captions are marked with QT_TR_NOOP and translated later through this function, which ties
    // them to the translation context of this class. That is what lets retranslateUi apply another
    // language to widgets that already exist.
    const TrFunction t = &TFormDlgTestImpPlur::tr;
    auto* main = new QVBoxLayout(this);
    GBDati = new QGroupBox(this);
    GBDati->setObjectName(L("GBDati"));
    TrCaption(GBDati, QT_TR_NOOP(" Dati dell' Impegno Pluriennale"), t);
    auto* g = new QGridLayout(GBDati);
    auto caption = [&](const char* text, int row, int col = 0) {
        auto* l = TrCaption(new QLabel(GBDati), text, t);
        g->addWidget(l, row, col);
        return l;
    };
    int r = 0;
    caption(QT_TR_NOOP("N° Rif."), r);
    EdtNumRif = movements::NewDigitsEdit(GBDati, "EdtNumRif", 9);
    EdtNumRif->SetMandatory(true);
    BtnMaxNRif = new QPushButton(GBDati);
    BtnMaxNRif->setObjectName(L("BtnMaxNRif"));
    TrCaption(BtnMaxNRif, QT_TR_NOOP("..."), t);
    TrCaption(BtnMaxNRif, QT_TR_NOOP("Primo numero di riferimento libero"), t, CaptionRole::ToolTip);
    auto* num = new QHBoxLayout;
    num->addWidget(EdtNumRif);
    num->addWidget(BtnMaxNRif);
    num->addStretch();
    g->addLayout(num, r, 1);
    caption(QT_TR_NOOP("Data cessazione"), r, 2);
    EdtDataCessaz = new controls::TCVDBDateTime(GBDati);
    EdtDataCessaz->setObjectName(L("EdtDataCessaz"));
    g->addWidget(EdtDataCessaz, r++, 3);

    LAttoImp = LookUpLink(GBDati, "LAttoImp", QT_TR_NOOP("Atto"), t);
    TrCaption(LAttoImp, QT_TR_NOOP("Atto con data esecutivita' avvalorata"), t, CaptionRole::ToolTip);
    g->addWidget(LAttoImp, r, 0, Qt::AlignTop);
    EdtIdAttoImp = new controls::TCVEdit(GBDati);
    EdtIdAttoImp->setObjectName(L("EdtIdAttoImp"));
    // The hidden edit carries the id of the act, while the read-only memo below it shows the act's
    // description. Code that changes the act writes the id here and leaves the visible text to
    // actChanged.
    EdtIdAttoImp->hide();
    EdtAttoImp = new controls::TCVMemo(GBDati);
    EdtAttoImp->setObjectName(L("EdtAttoImp"));
    EdtAttoImp->SetMultiLanguage(true);
    EdtAttoImp->setReadOnly(true);
    EdtAttoImp->setMaximumHeight(48);
    g->addWidget(EdtAttoImp, r++, 1, 1, 3);

    caption(QT_TR_NOOP("C.d.R."), r);
    EdtCodCDR = movements::NewDigitsEdit(GBDati, "EdtCodCDR", 4);
    EdtCodCDR->SetMandatory(true);
    // The combos of this form get a null source when the data module is absent, so the form can
    // still be built without it.
    EdtCdrImp = table::Combo(GBDati, "EdtCdrImp", m_dm ? m_dm->DSCentriResp : nullptr, "NUMCDR",
        { L("DESCDR\t40\tDescrizione"), L("NUMCDR\t6\tNumero") });
    g->addWidget(EdtCodCDR, r, 1);
    g->addWidget(EdtCdrImp, r++, 2, 1, 2);
    caption(QT_TR_NOOP("Resp."), r);
    EdtCodRespImp = movements::NewDigitsEdit(GBDati, "EdtCodRespImp", 4);
    EdtCodRespImp->SetMandatory(true);
    EdtRespImp = table::Combo(GBDati, "EdtRespImp", m_dm ? m_dm->DSResponsabili : nullptr, "CODRESP",
        { L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice") });
    g->addWidget(EdtCodRespImp, r, 1);
    g->addWidget(EdtRespImp, r++, 2, 1, 2);

    LKCapAcc = LookUpLink(GBDati, "LKCapAcc", QT_TR_NOOP("Cap."), t);
    g->addWidget(LKCapAcc, r, 0);
    EdtCapitolo = movements::NewDigitsEdit(GBDati, "EdtCapitolo", 7);
    EdtCapitolo->SetMandatory(true);
    EdtArticolo = movements::NewDigitsEdit(GBDati, "EdtArticolo", 3);
    EdtArticolo->SetMandatory(true);
    EdtArticolo->SetMasterEdit(EdtCapitolo);
    auto* chapter = new QHBoxLayout;
    chapter->addWidget(EdtCapitolo);
    chapter->addWidget(EdtArticolo);
    chapter->addStretch();
    g->addLayout(chapter, r, 1);
    caption(QT_TR_NOOP("U.E.B."), r, 2);
    EdtUeb = table::Combo(GBDati, "EdtUeb", m_data ? m_data->DSAnagraficaUEB : nullptr, "UEB",
        { L("UEB\t10\tU.E.B."), L("DESUEB\t40\tDescrizione") });
    EdtUeb->SetMandatory(true);
    g->addWidget(EdtUeb, r++, 3);
    caption(QT_TR_NOOP("Voce Econ."), r);
    EdtCodVoce = table::Combo(GBDati, "EdtCodVoce", m_data ? m_data->DsCfvociecspese : nullptr,
        "CODVOCEESTESO", { L("CODVOCE\t6\tVoce"), L("DESVOCE\t40\tDescrizione") });
    EdtCodVoce->SetMandatory(true);
    g->addWidget(EdtCodVoce, r++, 1, 1, 3);
    caption(QT_TR_NOOP("Cod. Gest."), r);
    EdtCodGestImp = movements::NewDigitsEdit(GBDati, "EdtCodGestImp", 4);
    EdtDesCodGestImp
        = table::Combo(GBDati, "EdtDesCodGestImp", m_data ? m_data->DSVwFrmCfCodGestS : nullptr, "CODGEST",
            { L("DESGEST\t40\t Descrizione"), L("DTAINIZIO\t10\tData Inizio"), L("DTAFINE\t10\tData fine") });
    g->addWidget(EdtCodGestImp, r, 1);
    g->addWidget(EdtDesCodGestImp, r++, 2, 1, 2);

    caption(QT_TR_NOOP("Ogg."), r)->setAlignment(Qt::AlignTop);
    MOggettoImp = new controls::TCVMemo(GBDati);
    MOggettoImp->setObjectName(L("MOggettoImp"));
    MOggettoImp->SetMultiLanguage(true);
    MOggettoImp->setMaximumHeight(60);
    g->addWidget(MOggettoImp, r++, 1, 1, 3);
    caption(QT_TR_NOOP("Importo"), r);
    EdtImportoImp = new controls::TCVCurrencyEdit(GBDati);
    EdtImportoImp->setObjectName(L("EdtImportoImp"));
    EdtImportoImp->SetMandatory(true);
    g->addWidget(EdtImportoImp, r++, 1);
    caption(QT_TR_NOOP("Note"), r)->setAlignment(Qt::AlignTop);
    MNote = new controls::TCVMemo(GBDati);
    MNote->setObjectName(L("MNote"));
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(60);
    g->addWidget(MNote, r++, 1, 1, 3);
    g->setColumnStretch(3, 1);
    main->addWidget(GBDati);

    addYearsBox(main);
    main->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), t, &BtnConferma, &BtnAnnulla));

    // This has to come after the confirm row, because ConfirmCancelRow is what fills BtnConferma
    // and BtnAnnulla.
    connectButtons();
    connect(BtnMaxNRif, &QPushButton::clicked, this, [this] { BtnMaxNRifClick(); });
    connect(LAttoImp, &QPushButton::clicked, this, [this] { LAttoImpClick(); });
    connect(LKCapAcc, &QPushButton::clicked, this, [this] { LKCapAccClick(); });
    // Listening to the hidden id covers both ways an act arrives, the choice in LAttoImpClick and
    // the loading in fill, with the same cascade.
    connect(EdtIdAttoImp, &QLineEdit::textChanged, this, [this] { actChanged(); });
    connect(EdtCodCDR, &QLineEdit::textChanged, this, [this] { centreChanged(); });
    // A choice in the combo is written to the number edit, whose own signal then runs
    // centreChanged. The m_syncing test stops the opposite path: when centreChanged sets the combo
    // from the number, the combo must not write back.
    connect(EdtCdrImp, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            EdtCodCDR->SetText(EdtCdrImp->LookupValue());
    });
    // Both code and combo pairs share m_syncing with the centre, so the flag has to be false again
    // whenever a handler of this form has finished.
    table::MirrorCodeAndCombo(this, EdtCodRespImp, EdtRespImp, m_syncing);
    table::MirrorCodeAndCombo(this, EdtCodGestImp, EdtDesCodGestImp, m_syncing);
    connect(EdtUeb, &controls::TCVDBLookupCombo::OnChange, this, [this] { uebChanged(); });
    connect(EdtCodVoce, &controls::TCVDBLookupCombo::OnChange, this, [this] { itemChanged(); });

    // Called once all captions are registered; a virtual call in a constructor resolves to this
    // class's version, which is the one wanted here.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgTestImpPlur::~TFormDlgTestImpPlur() = default;

void TFormDlgTestImpPlur::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(tr("Gestione Imputazioni"));
}

// --- cascades -------------------------------------------------------------------------------------------

void TFormDlgTestImpPlur::actChanged()
{
    // The three values start empty and are written whatever happens, so clearing the id or giving
    // one that is not in the list also clears the description, the object and the responsible. An
    // object already typed is replaced when the act changes.
    QString text, object, manager;
    const QString id = EdtIdAttoImp->GetText().trimmed();
    if (m_dm && !id.isEmpty()) {
        OpenIfClosed(m_dm->CfAtti);
        if (m_dm->CfAtti->locate(L("IDATTO"), id)) {
            text = Field(m_dm->CfAtti, "DESESTESA");
            object = Field(m_dm->CfAtti, "OGGETTO");
            manager = Field(m_dm->CfAtti, "CODRESP");
        }
    }
    EdtAttoImp->SetMLText(text);
    MOggettoImp->SetMLText(object);
    EdtCodRespImp->SetText(manager);
}

void TFormDlgTestImpPlur::centreChanged()
{
    // Without this return, a change made while the pair is being synchronised would run the
    // cascade a second time.
    if (m_syncing)
        return;
    const QString number = EdtCodCDR->GetText().trimmed();
    bool valid = false;
    if (m_dm && !number.isEmpty()) {
        OpenIfClosed(m_dm->CfCentriResp);
        valid = m_dm->CfCentriResp->locate(L("NUMCDR"), number);
    }
    // The combo follows the typed number even when that number matches no centre. The flag
    // encloses only this assignment, and it must be reset before the responsible is emptied below,
    // since that edit's mirror uses the same flag.
    m_syncing = true;
    EdtCdrImp->SetLookupValue(number);
    m_syncing = false;
    // the responsible belongs to the centre: another centre's is no longer good
    if (valid && !EdtCodRespImp->GetText().trimmed().isEmpty())
        EdtCodRespImp->SetText(QString());
}

// A new UEB offers its title's and intervention's items and empties the item; a new item offers its
// management codes and empties the code.
void TFormDlgTestImpPlur::uebChanged()
{
    if (m_data)
        Follow(m_data->CFAnagraficaUEB, "UEB", EdtUeb->LookupValue(), m_data->CfVociecspese);
    // Emptied after the list has moved to the new UEB, since the previous item may not exist under
    // it. When the item's own change handler runs, it empties the management code too.
    EdtCodVoce->SetLookupValue(QString());
}

void TFormDlgTestImpPlur::itemChanged()
{
    if (m_data)
        Follow(m_data->CfVociecspese, "CODVOCEESTESO", EdtCodVoce->LookupValue(), m_data->VwFrmCfCodGestS);
    EdtCodGestImp->SetText(QString());
}

// --- opening --------------------------------------------------------------------------------------------

void TFormDlgTestImpPlur::prepare(const QString& id, const QString& year, const QString& mode)
{
    // Must run before the dialog is shown. The look-up lists are opened first because fill sets
    // values whose cascades search in them, and each master is listed ahead of its detail.
    m_id = id;
    m_mode = mode;
    if (m_dm)
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_dm->CfAtti, m_dm->CfCentriResp, m_dm->CfResponsabili})
            OpenIfClosed(d);
    if (m_data)
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFAnagraficaCapitoli, m_data->CFAnagraficaUEB, m_data->CfVociecspese,
                                                            m_data->VwFrmCfCodGestS})
            OpenIfClosed(d);
    // An insertion starts with a range of one year: for year 2024 both ends are 2024, and the user
    // may then widen it. The choice of the whole plan is switched off and locked, as there are no
    // rows of a plan to change yet.
    if (mode == table::ModeInserimento) {
        GBEsercizio->SetYears(year, year);
        GBEsercizio->ChkSelPlur->setChecked(false);
        GBEsercizio->ChkSelPlur->setEnabled(false);
    } else {
        fill();
    }
}

// The row's values in an order that the cascades do not clear again.
void TFormDlgTestImpPlur::fill()
{
    // The row is looked up by id in CFImpegniPlur, which also moves that list's cursor. If the
    // list is missing, closed or lacks the id, the values come from the current row of VwImpPlur
    // instead.
    TDataSet* row = m_data ? m_data->CFImpegniPlur : nullptr;
    if (!row || !row->active() || !row->locate(L("IDIMPPLUR"), m_id))
        row = m_data ? m_data->VwImpPlur : nullptr;
    const QString year = Field(row, "ESER");
    GBEsercizio->SetYears(year, year);
    // The act goes ahead of the responsible and the object because actChanged overwrites both. The
    // centre goes ahead of the responsible, the UEB ahead of the item, and the item ahead of the
    // management code, because each of these handlers empties the field after it. Moving a
    // dependent field up would lose its stored value without any message.
    EdtNumRif->SetText(Field(row, "NUMRIF"));
    EdtIdAttoImp->SetText(Field(row, "IDATTO"));
    EdtCodCDR->SetText(Field(row, "NUMCDR"));
    EdtUeb->SetLookupValue(Field(row, "UEB"));
    EdtCapitolo->SetText(Field(row, "CAP"));
    EdtArticolo->SetText(Field(row, "ART"));
    EdtCodVoce->SetLookupValue(Field(row, "CODVOCE"));
    EdtCodGestImp->SetText(Field(row, "CODGEST"));
    EdtCodRespImp->SetText(Field(row, "CODRESP"));
    EdtImportoImp->SetAmount(table::AmountOf(row, "IMPINI"));
    // The date is taken as the dataset displays it; no row, a closed list or a missing column
    // gives an empty text.
    EdtDataCessaz->SetText(row && row->active() && !row->isEmpty() && row->findField(L("DTACESSAZ"))
                               ? row->fieldByName(L("DTACESSAZ"))->displayText()
                               : QString());
    // Set after the act, so that the row's own object replaces the one actChanged copied from the
    // act.
    MOggettoImp->SetMLText(Field(row, "OGGETTO"));
    MNote->SetMLText(Field(row, "NOTE"));
}

// --- commands -------------------------------------------------------------------------------------------

void TFormDlgTestImpPlur::BtnMaxNRifClick()
{
    // An empty answer leaves the number already in the field untouched.
    const QString next = NextReferenceNumber(m_data ? m_data->CFEserPlur->session() : nullptr);
    if (!next.isEmpty())
        EdtNumRif->SetText(next);
}

void TFormDlgTestImpPlur::LAttoImpClick()
{
    // Only an accepted choice is stored; cancelling keeps the current act. Storing the id is
    // enough, because the change signal brings in the description, object and responsible.
    qint64 id = 0;
    if (movements::TFormDlgAtti::ShowForm(id) == QDialog::Accepted)
        EdtIdAttoImp->SetText(QString::number(id));
}

void TFormDlgTestImpPlur::LKCapAccClick()
{
    if (!m_data)
        return;
    // Each edit is registered by its object name together with the list column it stands for, so a
    // renamed edit or column has to be changed here as well.
    table::TPar par;
    par.AddParam(EdtCapitolo->objectName(), L("CAP"), EdtCapitolo->GetText(), L("OUT"));
    par.AddParam(EdtArticolo->objectName(), L("ART"), EdtArticolo->GetText(), L("OUT"));
    table::ShowLookUp(this, par, m_data->DSAnagraficaCapitoli, table::LastLookUpCaption(), table::LastLookUpUser());
}

QString TFormDlgTestImpPlur::codCdr()
{
    if (!m_dm)
        return {};
    // The code belongs to the pair of centre and responsible, so neither alone is enough. The
    // centre is located first, then the responsible is searched in the list opened after it; an
    // unknown centre or responsible gives an empty text, which complete treats as missing.
    const QString centre = EdtCodCDR->GetText().trimmed(), manager = EdtCodRespImp->GetText().trimmed();
    if (centre.isEmpty() || manager.isEmpty())
        return {};
    OpenIfClosed(m_dm->CfCentriResp);
    if (!m_dm->CfCentriResp->locate(L("NUMCDR"), centre))
        return {};
    OpenIfClosed(m_dm->CfResponsabili);
    return m_dm->CfResponsabili->locate(L("CODRESP"), manager) ? Field(m_dm->CfResponsabili, "CODCDR") : QString();
}

bool TFormDlgTestImpPlur::chapterValid()
{
    // Both parts are compared as numbers, so 0012 and 12 find the same chapter. A pair counts as
    // valid only if the list holds that chapter with that article; a known chapter with an unknown
    // article is refused.
    const QString cap = EdtCapitolo->GetText().trimmed(), art = EdtArticolo->GetText().trimmed();
    if (cap.isEmpty() || art.isEmpty() || !m_data)
        return false;
    OpenIfClosed(m_data->CFAnagraficaCapitoli);
    return m_data->CFAnagraficaCapitoli->locate(L("CAP;ART"), {cap.toLongLong(), art.toLongLong()});
}

bool TFormDlgTestImpPlur::complete()
{
    // The management code, cessation date, object and notes are not required. An amount of zero
    // cents is refused. The checks stop at the first failure, and chapterValid and codCdr move the
    // cursors of their lists as they search.
    return GBEsercizio->RangeGiven() && !EdtNumRif->GetText().trimmed().isEmpty() && !EdtIdAttoImp->GetText().trimmed().isEmpty() &&
           chapterValid() && !EdtUeb->LookupValue().trimmed().isEmpty() && !EdtCodVoce->LookupValue().trimmed().isEmpty() &&
           !codCdr().isEmpty() && EdtImportoImp->GetAmount().cents() != 0;
}

bool TFormDlgTestImpPlur::BtnConfermaClick()
{
    if (!complete()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione. Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    // the diagnostic of a refused write was shown; what was typed stays
    return writeRange("fnCFImpPlurTestIns", "fnCFImpPlurTestUpd",
                      {GBEsercizio->First(),
                       GBEsercizio->Last(),
                       EdtNumRif->GetText().trimmed(),
                       EdtIdAttoImp->GetText().trimmed(),
                       codCdr(),
                       EdtUeb->LookupValue().trimmed(),
                       EdtCapitolo->GetText().trimmed(),
                       EdtArticolo->GetText().trimmed(),
                       EdtCodVoce->LookupValue(),
                       EdtCodGestImp->GetText().trimmed(),
                       EdtImportoImp->GetAmount().toWireText(),
                       EdtDataCessaz->GetText(),
                       MOggettoImp->GetMLText(),
                       MNote->GetMLText(),
                       GetSessionCode()},
                      m_id);
}

int TFormDlgTestImpPlur::ShowForm(QString& id, const QString& year, const QString& mode)
{
    TFormDlgTestImpPlur dialog;
    dialog.prepare(id, year, mode);
    const int result = RunDialog(dialog, g_driver);
    // The caller's id is replaced only on result 1; after any other result it keeps its value and
    // the lists are not read again.
    if (result == 1) {
        id = dialog.m_id;
        if (TDMGestPlur* d = dialog.m_data)
            for (TDataSet* list : std::initializer_list<TDataSet*>{d->CFImpegniPlur, d->CFCapitoliPlur, d->VwImpPlur})
                table::RefreshKeepingPosition(list);
    }
    return result;
}

} // namespace corvan::expenditure
