/*
 * Lets the user search, edit and view the index of XML files in CIFATXML, one year at a time.
 * ApplicaFiltro rebuilds the query from the year, kind and file name chosen; moving in the grid
 * then has LoadRecord copy the row into the edits and list its invoices. For saving, InsArgs,
 * UpdArgs and DelArgs supply the stored calls with arguments in a fixed order, built on values().
 * During an insert nothing is loaded, so that what was typed is kept. Visualizza turns a file into
 * an HTML page with a style sheet and opens it in the browser.
 */
#include "invoices/FrmTabIndXML.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "core/shell/XslTransform.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "invoices/DMIva.h"
#include "invoices/VatMiscForms.h"
#include "values/PrivateFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = QStringLiteral("pkIvaTabBase");
// The codes stored in FLACQVEN, in the same order as kKindItems: the index of CBTipo is the index
// here. Adding a kind means extending both lists, kSearchItems and the limits written as 4 in this
// code.
const char* const kKinds[] = {"A", "V", "N", "X"};
const char* const kKindItems[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Acquisto"),
                                  QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Vendita"),
                                  QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Notifica inserita da Corvan"),
                                  QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Notifica ricevuta dal S.d.I.")};
// "Tutti" stands in front, so each kind is one place further on than in kKinds: item 3 is
// kKinds[2], "N".
const char* const kSearchItems[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Tutti"),
                                    QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Acquisto"),
                                    QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Vendita"),
                                    QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Notifica da Corvan         "),
                                    QT_TRANSLATE_NOOP("corvan::invoices::TFormTabIndXML", "Notifica dal S.d.I. ")};

// Ends inside its WHERE, so that further conditions can be appended with AND and the ORDER BY put
// last. The year is the first four characters of DATA: a value beginning with 2024 belongs to
// 2024.
const char* kEntriesSql = "SELECT IDFATXML AS ID, IDFATXML, SUBSTR(DATA, 1, 4) AS ESER, DATA, FLACQVEN, FLIMPORT, DATAELABORAZ, CODUFFICIOIPA, "
                          "NOMEFILE, NOMEFILEMETADATI, DIRFILE, IDENTIFICATIVOSDI, NUMPROTGENEXT, DTAPROTGENEXT, IDELEMENTODOCUMENTALE, "
                          "IDRUTENTE, CODSES, TMSLOCK FROM CIFATXML WHERE SUBSTR(DATA, 1, 4) = :ESER";

QString Field(TDataSet* d, const char* f)
{
    return table::Field(d, f);
}

// A value the search compares with LIKE, its own % and _ taken literally.
QString LikeValue(const QString& text)
{
    // The backslash is doubled first; done later, it would also double those just put before % and
    // _. The text a_1 becomes %A\_1%, in capitals because the query compares with UPPER(NOMEFILE),
    // and the backslash is the character its ESCAPE clause names.
    QString v = text;
    v.replace(QLatin1Char('\\'), L("\\\\")).replace(QLatin1Char('%'), L("\\%")).replace(QLatin1Char('_'), L("\\_"));
    return L("%") + v.toUpper() + L("%");
}

} // namespace

// An index outside 0 to 3 gives an empty code, as with CBTipo at -1 when no kind is selected.
QString TFormTabIndXML::KindCode(int index) { return index >= 0 && index < 4 ? L(kKinds[index]) : QString(); }

// Only a folder written with a leading "./" or ".\" is taken from the program folder: "./xml"
// under /opt/app gives /opt/app/xml. Any other text, an empty one included, comes back unchanged.
QString TFormTabIndXML::ResolvedFolder(const QString& folder, const QString& programFolder)
{
    if (folder.startsWith(L(".\\")) || folder.startsWith(L("./")))
        return QDir(programFolder).filePath(folder.mid(2));
    return folder;
}

TFormTabIndXML::TFormTabIndXML(TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(L("FormTabIndXML"));
    dm->CIFatXMLTabInd->setSql(L(kEntriesSql) + L(" ORDER BY DATA, NOMEFILE"));
    // The year is bound by hand in ApplicaFiltro, so this query follows no master.
    dm->CIFatXMLTabInd->setMasterSource(nullptr);
    for (const char* date : {"DATAELABORAZ", "DATA", "DTAPROTGENEXT"})
        dm->CIFatXMLTabInd->setColumnType(L(date), FieldType::Date);
    table::ApplyGridColours(DBGrid);
    auto* outer = new QVBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    // the search
    auto* search = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Ricerca "), tr);
    auto* s = new QGridLayout(search);
    DBLKEser = new QComboBox(search);
    DBLKEser->setObjectName(L("DBLKEser"));
    RGTipo = new controls::TCVRadioGroup(search);
    RGTipo->setObjectName(L("RGTipo"));
    RGTipo->SetColumns(5);
    EdtNomeFileRicerca = new controls::TCVEdit(search);
    EdtNomeFileRicerca->setObjectName(L("EdtNomeFileRicerca"));
    BtnDel = new QPushButton(L("X"), search);
    BtnDel->setObjectName(L("BtnDel"));
    BtnApplicaRicerca = TrCaption(new QPushButton(search), QT_TR_NOOP("Applica Ricerca"), tr);
    BtnApplicaRicerca->setObjectName(L("BtnApplicaRicerca"));
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    s->addWidget(DBLKEser, 0, 1);
    s->addWidget(RGTipo, 0, 2, 1, 4);
    s->addWidget(TrCaption(new QLabel(search), QT_TR_NOOP("Nome File"), tr), 1, 0);
    s->addWidget(EdtNomeFileRicerca, 1, 1, 1, 3);
    s->addWidget(BtnDel, 1, 4);
    s->addWidget(BtnApplicaRicerca, 1, 5);
    outer->addWidget(search);
    // the entry
    auto* data = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati "), tr);
    auto* g = new QGridLayout(data);
    // A length of 0 sets no limit; it is used for the number governed by its edit mask and for the
    // hidden key.
    const auto edit = [&](const char* name, int length) {
        auto* e = new controls::TCVEdit(data);
        e->setObjectName(L(name));
        if (length)
            e->setMaxLength(length);
        return e;
    };
    EdtData = edit("EdtData", 10);
    EdtData->SetMandatory(true);
    CBTipo = new QComboBox(data);
    CBTipo->setObjectName(L("CBTipo"));
    CBImportato = TrCaption(new QCheckBox(data), QT_TR_NOOP("Importato"), tr);
    CBImportato->setObjectName(L("CBImportato"));
    EdtDataElab = edit("EdtDataElab", 10);
    EdtCodUffIPA = edit("EdtCodUffIPA", 15);
    EdtNomeFile = edit("EdtNomeFile", 100);
    EdtNomeFile->SetMandatory(true);
    EdtNomeFileMeta = edit("EdtNomeFileMeta", 200);
    EdtDirFile = edit("EdtDirFile", 400);
    EdtDirFile->SetMandatory(true);
    BtnTestDirFile = TrCaption(new QPushButton(data), QT_TR_NOOP("Test Path"), tr);
    BtnTestDirFile->setObjectName(L("BtnTestDirFile"));
    EdtIdenSdI = edit("EdtIdenSdI", 18);
    EdtNumProtGenExt = edit("EdtNumProtGenExt", 0);
    EdtNumProtGenExt->SetEditMask(L("999999999999999"));
    EdtDataProtGenExt = edit("EdtDataProtGenExt", 10);
    EdtIdElemDoc = edit("EdtIdElemDoc", 18);
    BtnViewXML = TrCaption(new QPushButton(data), QT_TR_NOOP("Visualizza"), tr);
    BtnViewXML->setObjectName(L("BtnViewXML"));
    // Never shown: it carries the key of the current row for UpdArgs and DelArgs.
    EdtIDFatXML = edit("EdtIDFatXML", 0);
    EdtIDFatXML->hide();
    // A caption takes column c and its widget starts at c + 1. With c = 0 and a span of 3 the
    // widget covers columns 1 to 3, which leaves column 4 to the buttons and the check box.
    const auto row = [&](int r, int c, const char* caption, QWidget* w, int span = 1) {
        auto* l = TrCaption(new QLabel(data), caption, tr);
        l->setBuddy(w);
        g->addWidget(l, r, c);
        g->addWidget(w, r, c + 1, 1, span);
    };
    row(0, 0, QT_TR_NOOP("Data"), EdtData);
    row(0, 2, QT_TR_NOOP("Tipo"), CBTipo);
    g->addWidget(CBImportato, 0, 4);
    row(1, 0, QT_TR_NOOP("Data elab."), EdtDataElab);
    row(1, 2, QT_TR_NOOP("Cod.Uff.IPA"), EdtCodUffIPA);
    row(2, 0, QT_TR_NOOP("Nome File"), EdtNomeFile, 3);
    row(3, 0, QT_TR_NOOP("Nome File Metadato"), EdtNomeFileMeta, 3);
    row(4, 0, QT_TR_NOOP("Dir.File"), EdtDirFile, 3);
    g->addWidget(BtnTestDirFile, 4, 4);
    row(5, 0, QT_TR_NOOP("Identificativo S.d.I."), EdtIdenSdI);
    row(5, 2, QT_TR_NOOP("Num.Prot.Gen."), EdtNumProtGenExt);
    row(6, 0, QT_TR_NOOP("Data Prot.Gen."), EdtDataProtGenExt);
    row(6, 2, QT_TR_NOOP("Id. Elem.Doc."), EdtIdElemDoc);
    g->addWidget(BtnViewXML, 6, 4);
    outer->addWidget(data);
    // the invoices of the file
    auto* details = new QHBoxLayout;
    BtnDettagli = new QToolButton(EditPanel);
    BtnDettagli->setObjectName(L("BtnDettagli"));
    BtnDettagli->setCheckable(true);
    BtnDettagli->setChecked(true);
    BtnDettagli->setText(L("DETTAGLI"));
    DBTreeDettagli = new QListWidget(EditPanel);
    DBTreeDettagli->setObjectName(L("DBTreeDettagli"));
    details->addWidget(BtnDettagli);
    details->addWidget(DBTreeDettagli, 1);
    outer->addLayout(details);

    connect(RGTipo, &controls::TCVRadioGroup::OnChange, this, [this] { ApplicaFiltro(); });
    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaFiltro(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] {
        EdtNomeFileRicerca->SetText(QString());
        ApplicaFiltro();
    });
    connect(DBLKEser, &QComboBox::currentTextChanged, this, [this] { chooseYear(); });
    connect(BtnTestDirFile, &QPushButton::clicked, this, [this] { TestPath(); });
    connect(BtnViewXML, &QPushButton::clicked, this, [this] { Visualizza(); });
    // Connected after the button was checked above, so this does not run while the form is built;
    // the first tooltip comes from retranslateUi.
    connect(BtnDettagli, &QToolButton::toggled, this, [this](bool on) {
        DBTreeDettagli->setVisible(on);
        BtnDettagli->setToolTip(on ? tr("Nascondi i dettagli") : tr("Mostra i dettagli"));
    });

    SetEntity(kPackage, QStringLiteral("CIFatXML"));
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CIFatXMLTabInd);
    SetKeyColumns({L("IDFATXML")});
    // The key is registered as an OUT field because an insert does not supply it: InsArgs holds no
    // key. The other values travel by position through values().
    AddField(EdtIDFatXML, L("IDFATXML"), table::FieldSearch).direction = QStringLiteral("OUT");
    DBGrid->SetColumns({L("DATA"), L("FLACQVEN"), L("FLIMPORT"), L("DATAELABORAZ"), L("CODUFFICIOIPA"), L("NOMEFILE"), L("NOMEFILEMETADATI"),
                        L("DIRFILE"), L("IDENTIFICATIVOSDI"), L("NUMPROTGENEXT"), L("DTAPROTGENEXT"), L("IDELEMENTODOCUMENTALE")});
    // During an insert the edits hold a new entry, which a move in the data set must not
    // overwrite.
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        if (Mode() != table::ModeInserimento)
            LoadRecord();
    });
    // This call also fills CBTipo and RGTipo, so it has to come before Open, which reads the kind
    // selected for the search.
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

// Detaches the form from the query, which belongs to the data module and not to the form.
TFormTabIndXML::~TFormTabIndXML() { SetMainDataSet(nullptr); }

void TFormTabIndXML::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form and so destroyed after it: the form's destructor can still rely on
    // the data module.
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormTabIndXML form(dm.get());
    form.Setup(caption.isEmpty() ? tr("Tabella Indice XML") : caption, user, rights);
    form.SetMode(table::ModeRicerca);
    form.Open();
    RunVatForm(form);
}

// The name is compared in capitals on both sides, so its case does not matter. An option that is
// not in the table gives an empty string, the same as one without a value.
QString TFormTabIndXML::option(const QString& name) const
{
    TCVOraQuery q(SharedSession(), L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(L("NOME")).setValue(name.toUpper());
    q.open();
    return q.isEmpty() ? QString() : Field(&q, "OPZIONE");
}

void TFormTabIndXML::Open()
{
    m_dm->CIFatXMLEser->open();
    // Clearing and filling the list changes its current text, and each change would run the filter
    // through chooseYear. With the signals held back the filter runs once, below, on the year
    // finally chosen.
    DBLKEser->blockSignals(true);
    DBLKEser->clear();
    for (m_dm->CIFatXMLEser->first(); !m_dm->CIFatXMLEser->eof(); m_dm->CIFatXMLEser->next())
        DBLKEser->addItem(Field(m_dm->CIFatXMLEser, "ESER"));
    const int current = DBLKEser->findText(option(L("ESERCORSO")).trimmed());
    // The year in the option ESERCORSO is preferred; if the list does not have it, the first year
    // is taken, and with an empty list none is selected.
    DBLKEser->setCurrentIndex(current >= 0 ? current : (DBLKEser->count() ? 0 : -1));
    DBLKEser->blockSignals(false);
    ApplicaFiltro();
    // The invoices are tied to the current entry only now, after the first filter. LoadRecord is
    // called again because its run within ApplicaFiltro found this query closed and listed no
    // invoices.
    m_dm->CIFatXMLFatture->setMasterSource(m_dm->DSFatXMLTabInd);
    m_dm->CIFatXMLFatture->open();
    LoadRecord();
    UpdateControls();
}

void TFormTabIndXML::chooseYear() { ApplicaFiltro(); }

// Item 0, "Tutti", adds no condition. With item 2 and a name typed, the year is joined by FLACQVEN
// = 'V' and by the LIKE on the file name. The kind comes from the fixed list kKinds and is written
// into the SQL, while the typed name is bound as a parameter.
void TFormTabIndXML::ApplicaFiltro()
{
    TCVOraQuery* q = m_dm->CIFatXMLTabInd;
    QString condition;
    const int kind = RGTipo->ItemIndex();
    if (kind >= 1 && kind <= 4)
        condition = table::AppendAndCondition(condition, L(" FLACQVEN = '%1' ").arg(L(kKinds[kind - 1])));
    const QString name = EdtNomeFileRicerca->GetText().trimmed();
    if (!name.isEmpty())
        condition = table::AppendAndCondition(condition, L(" UPPER(NOMEFILE) LIKE :NOME ESCAPE '\\' "));
    // The query is closed before its text changes, and the parameters are bound after it, as they
    // belong to the new text. NOME exists only when a name was typed and is bound on the same
    // condition.
    q->close();
    q->setSql(L(kEntriesSql) + (condition.isEmpty() ? QString() : L(" AND ") + condition) + L(" ORDER BY DATA, NOMEFILE"));
    q->paramByName(L("ESER")).setValue(DBLKEser->currentText());
    if (!name.isEmpty())
        q->paramByName(L("NOME")).setValue(LikeValue(name));
    q->open();
    setTitles();
    // Item 4 is kind "X", the notifications received; for these the view button is off.
    BtnViewXML->setEnabled(kind != 4);
    if (Mode() != table::ModeInserimento)
        LoadRecord();
}

// Brings the edits in line with the current row, or empties them when the query is closed or has
// no rows. In insert mode it leaves everything alone, whoever calls it.
void TFormTabIndXML::LoadRecord()
{
    TDataSet* d = m_dm->CIFatXMLTabInd;
    if (Mode() == table::ModeInserimento)
        return;
    if (!d->active() || d->isEmpty()) {
        ClearEdits();
        return;
    }
    EdtIDFatXML->SetText(Field(d, "IDFATXML"));
    EdtData->SetText(Field(d, "DATA"));
    const QString kind = Field(d, "FLACQVEN").trimmed();
    // The reverse of KindCode: a row with "N" selects item 2.
    for (int i = 0; i < 4; ++i)
        if (KindCode(i) == kind)
            CBTipo->setCurrentIndex(i);
    // Only "S" ticks the box; an empty field counts as not imported.
    CBImportato->setChecked(Field(d, "FLIMPORT").trimmed() == QLatin1String("S"));
    EdtDataElab->SetText(Field(d, "DATAELABORAZ"));
    EdtCodUffIPA->SetText(Field(d, "CODUFFICIOIPA"));
    EdtNomeFile->SetText(Field(d, "NOMEFILE"));
    EdtNomeFileMeta->SetText(Field(d, "NOMEFILEMETADATI"));
    EdtDirFile->SetText(Field(d, "DIRFILE"));
    EdtIdenSdI->SetText(Field(d, "IDENTIFICATIVOSDI"));
    EdtNumProtGenExt->SetText(Field(d, "NUMPROTGENEXT"));
    EdtDataProtGenExt->SetText(Field(d, "DTAPROTGENEXT"));
    EdtIdElemDoc->SetText(Field(d, "IDELEMENTODOCUMENTALE"));
    showDetails();
}

// Runs through the whole invoice query, which follows the current entry through its master source.
// While that query is closed the list stays empty.
void TFormTabIndXML::showDetails()
{
    DBTreeDettagli->clear();
    TCVOraQuery* inv = m_dm->CIFatXMLFatture;
    if (!inv->active())
        return;
    for (inv->first(); !inv->eof(); inv->next())
        DBTreeDettagli->addItem(tr("Fattura n°") + L(" ") + Field(inv, "NUMFAT") + L(" ") + tr("del") + L(" ") + Field(inv, "DTAFAT") + L(" ") +
                                Field(inv, "CREDDEB"));
}

void TFormTabIndXML::ClearEdits()
{
    for (controls::TCVEdit* e : {EdtIDFatXML, EdtData, EdtDataElab, EdtCodUffIPA, EdtNomeFile, EdtNomeFileMeta, EdtDirFile, EdtIdenSdI,
                                 EdtNumProtGenExt, EdtDataProtGenExt, EdtIdElemDoc})
        e->SetText(QString());
    CBTipo->setCurrentIndex(-1);
    CBImportato->setChecked(false);
    DBTreeDettagli->clear();
}

// The twelve values go to the stored calls by position, so their order must not change; it is also
// the order of the grid's columns. The kind goes as its code and the check box as "S" or "N".
QStringList TFormTabIndXML::values() const
{
    return {EdtData->GetText(),          KindCode(CBTipo->currentIndex()), CBImportato->isChecked() ? L("S") : L("N"),
            EdtDataElab->GetText(),      EdtCodUffIPA->GetText(),          EdtNomeFile->GetText(),
            EdtNomeFileMeta->GetText(),  EdtDirFile->GetText(),            EdtIdenSdI->GetText(),
            EdtNumProtGenExt->GetText(), EdtDataProtGenExt->GetText(),     EdtIdElemDoc->GetText()};
}

QStringList TFormTabIndXML::InsArgs() const { return values() << GetSessionCode(); }

// The + binds before the <<, so the list is the key, the twelve values and then the session code,
// fourteen in all. A locked key takes precedence over the hidden edit, so the call concerns the
// row that was locked.
QStringList TFormTabIndXML::UpdArgs() const
{
    return QStringList{LockedKey().isEmpty() ? EdtIDFatXML->GetText() : LockedKey().first()} + values() << GetSessionCode();
}

// The key is chosen as in UpdArgs, and the session code follows it.
QStringList TFormTabIndXML::DelArgs() const
{
    return {LockedKey().isEmpty() ? EdtIDFatXML->GetText() : LockedKey().first(), GetSessionCode()};
}

// The search controls and the grid work only in search mode, so the current row cannot be changed
// from the grid during an edit. Date and kind can be entered only on insert; the other fields are
// open in every mode but search. Without the read right all of these are off except the grid.
// BtnViewXML is not set here, since ApplicaFiltro switches it by kind.
void TFormTabIndXML::UpdateControls()
{
    TVatTableForm::UpdateControls();
    if (!BtnViewXML)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*>{DBLKEser, RGTipo, EdtNomeFileRicerca, BtnDel, BtnApplicaRicerca})
        w->setEnabled(read && search);
    EdtData->setEnabled(read && Mode() == table::ModeInserimento);
    CBTipo->setEnabled(read && Mode() == table::ModeInserimento);
    for (QWidget* w : std::initializer_list<QWidget*>{CBImportato, EdtDataElab, EdtCodUffIPA, EdtNomeFile, EdtNomeFileMeta, EdtDirFile, EdtIdenSdI,
                                                      EdtNumProtGenExt, EdtDataProtGenExt, EdtIdElemDoc})
        w->setEnabled(read && !search);
    BtnTestDirFile->setEnabled(true);
    EdtIDFatXML->setEnabled(false);
    DBGrid->setEnabled(search);
}

bool TFormTabIndXML::Trova() { return FindWithListHidden(*this); }

// Tests the folder as it stands in the edit, even if not yet saved, and as seen from this machine.
// A path that leads to a file, or no path at all, counts as invalid.
void TFormTabIndXML::TestPath()
{
    const QString folder = ResolvedFolder(EdtDirFile->GetText(), QCoreApplication::applicationDirPath());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        ShowMsgDlg(tr("Esportazione XML"), tr("Path di rete corretto."), IconInfo, BtnOk);
    else
        ShowMsgDlg(tr("Esportazione XML"), tr("Path di rete non valido."), IconError, BtnOk);
}

// The checks run in the order option, style sheet, XML file, and the first that fails shows its
// message and ends the call. The sheet is looked for in the same folder as the XML file, so both
// have to be there.
void TFormTabIndXML::Visualizza()
{
    const QString caption = tr("Visualizzazione XML");
    const QString sheet = option(L("FATXSL")).trimmed();
    if (sheet.isEmpty()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non impostato nelle paramentrizzazioni."), IconInfo, BtnOk);
        return;
    }
    const QDir folder(ResolvedFolder(EdtDirFile->GetText(), QCoreApplication::applicationDirPath()));
    // the sheet is named by the option, a name within the folder
    const QString sheetPath = folder.filePath(QFileInfo(sheet).fileName());
    if (!QFileInfo(sheetPath).isFile()) {
        ShowMsgDlg(caption, tr("Foglio di Stile non presente nel Path di rete specificato."), IconInfo, BtnOk);
        return;
    }
    const QString name = EdtNomeFile->GetText().trimmed();
    // The entry's name is used without its extension: "abc" is looked up as abc.xml. Any folder in
    // front of the name is dropped, so the file is sought directly in the entry's folder.
    const QString file = folder.filePath(QFileInfo(name).fileName() + L(".xml"));
    if (!QFileInfo(file).isFile()) {
        // A name that ends in an underscore and three characters is treated as a notification: in
        // "AB_001", of size 6, the character at index 2 is the underscore. The size is tested
        // first so that the index cannot be negative.
        if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('_'))
            ShowMsgDlg(caption,
                       tr("La Notifica non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome."),
                       IconInfo, BtnOk);
        else
            ShowMsgDlg(caption, tr("Il file non è presente nel path specificato. Verrà rigenerato dal salvataggi fatto sul DB in fase di importazione."),
                       IconInfo, BtnOk);
        return;
    }
    // shown as an HTML page of its own in the session's temporary folder
    const QString page = QDir(SessionTempFolder()).filePath(QFileInfo(name).fileName() + L(".html"));
    QString error;
    if (!TransformXmlFile(file, sheetPath, page, &error)) {
        ShowMsgDlg(caption, error, IconError, BtnOk);
        return;
    }
    // fromLocalFile makes a file URL out of the path, so a folder with spaces or a Windows drive
    // letter still opens.
    OpenInBrowser(QUrl::fromLocalFile(page).toString());
}

// Called after each opening of the query and on a change of language. A column for which the query
// has no field is passed over, so the call does no harm before the first opening.
void TFormTabIndXML::setTitles()
{
    const std::pair<const char*, QString> titles[] = {
        {"DATA", tr("Data")},           {"FLACQVEN", tr("Tipo")},          {"FLIMPORT", tr("Importato")},
        {"DATAELABORAZ", tr("Data elab.")}, {"CODUFFICIOIPA", tr("Cod.Uff.IPA")}, {"NOMEFILE", tr("Nome File")},
        {"NOMEFILEMETADATI", tr("Nome File Metadato")}, {"DIRFILE", tr("Dir.File")}, {"IDENTIFICATIVOSDI", tr("Id.S.d.I.")},
        {"NUMPROTGENEXT", tr("Num.Prot.Gen.")}, {"IDFATXML", tr("Id.")}, {"ESER", tr("Esercizio")}, {"IDRUTENTE", tr("Utente")}, {"DTAPROTGENEXT", tr("Data Prot.Gen.")}, {"IDELEMENTODOCUMENTALE", tr("Id.Elem.Doc.")}};
    for (const auto& [field, title] : titles)
        if (TField* f = m_dm->CIFatXMLTabInd->findField(L(field)))
            f->setDisplayLabel(title);
}

QString TFormTabIndXML::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormTabIndXML::StretchedGrids() const { return {DBGrid}; }

void TFormTabIndXML::CloseDataSets()
{
    m_dm->CIFatXMLTabInd->close();
    m_dm->CIFatXMLEser->close();
    m_dm->CIFatXMLFatture->close();
}

void TFormTabIndXML::retranslateUi()
{
    TVatTableForm::retranslateUi();
    // Refilling the list loses the selection, so the index is kept and put back. On the first call
    // it is -1, and restoring it undoes the selection Qt makes when the first item enters an empty
    // combo box.
    const int kind = CBTipo->currentIndex();
    CBTipo->clear();
    for (const char* item : kKindItems)
        CBTipo->addItem(tr(item));
    CBTipo->setCurrentIndex(kind);
    const int search = RGTipo->ItemIndex();
    // A change of RGTipo runs ApplicaFiltro, which would query the server on every change of
    // language and already in the constructor; hence the signals are held back. On the first call
    // no item is selected and "Tutti" is taken.
    RGTipo->blockSignals(true);
    RGTipo->setTitle(tr(" Tipo "));
    QStringList items;
    for (const char* item : kSearchItems)
        items << tr(item);
    RGTipo->SetItems(items);
    RGTipo->SetItemIndex(search < 0 ? 0 : search);
    RGTipo->blockSignals(false);
    BtnDel->setToolTip(tr("Cancella Nome del File generato o ricevuto"));
    BtnDettagli->setToolTip(BtnDettagli->isChecked() ? tr("Nascondi i dettagli") : tr("Mostra i dettagli"));
    setTitles();
}

} // namespace corvan::invoices
