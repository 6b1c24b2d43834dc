#include "creditors/FramUfficiIPA.h"

#include "creditors/FrmDMServizi.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace corvan::creditors {

using controls::TCVEdit;

namespace {
const QString kPk = QStringLiteral("PkGestServ");
const QString kTooShort = QStringLiteral("Attenzione: Il Codice IPA non può essere inferiore a 6 caratteri.");
}

TFramUfficiIPA::TFramUfficiIPA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramUfficiIPA"));
    auto* lay = new QVBoxLayout(this);
    m_query = new TCVOraQuery(TDMServizi::Session(),
                              QStringLiteral("SELECT IDCREDDEB, NUMUFFIPA, CODUFFIPA, NOME, SEDE, TMSLOCK FROM CIUFFICIIPA "
                                             "WHERE IDCREDDEB = :IDCREDDEB ORDER BY NUMUFFIPA"),
                              this);
    m_query->setKeyFields(QStringLiteral("IDCREDDEB;NUMUFFIPA"));
    GrdUffici = new controls::TCVwwDBGrid(this);
    GrdUffici->setObjectName(QStringLiteral("GrdUffici"));
    GrdUffici->SetDataSource(new TDataSource(m_query, this));
    GrdUffici->SetColumns({QStringLiteral("CODUFFIPA"), QStringLiteral("NOME"), QStringLiteral("SEDE")});
    lay->addWidget(GrdUffici, 1);
    auto* form = new QFormLayout();
    EdtCodUffIPA = new TCVEdit(this);
    EdtCodUffIPA->setObjectName(QStringLiteral("EdtCodUffIPA"));
    EdtCodUffIPA->setMaxLength(6);
    EdtNomeUff = new TCVEdit(this);
    EdtNomeUff->setObjectName(QStringLiteral("EdtNomeUff"));
    EdtSedeUff = new TCVEdit(this);
    EdtSedeUff->setObjectName(QStringLiteral("EdtSedeUff"));
    form->addRow(QStringLiteral("Codice IPA"), EdtCodUffIPA);
    form->addRow(QStringLiteral("Nome"), EdtNomeUff);
    form->addRow(QStringLiteral("Sede"), EdtSedeUff);
    lay->addLayout(form);
    connect(GrdUffici->Model(), &DataSetModel::currentRowChanged, this, [this] { if (!Editing()) load(); });
    setMode(QStringLiteral("RICERCA"));
}

// The grid keeps its layout on destruction: it goes before its data set.
TFramUfficiIPA::~TFramUfficiIPA() { delete GrdUffici; }

QString TFramUfficiIPA::current(const QString& column) const
{
    if (!m_query->active() || m_query->isEmpty())
        return {};
    return m_query->fieldByName(column)->asString();
}

void TFramUfficiIPA::SetCreditor(const QString& code)
{
    m_code = code;
    m_query->close();
    if (m_query->session() != TDMServizi::Session())
        m_query->setSession(TDMServizi::Session());
    m_query->paramByName(QStringLiteral("IDCREDDEB")).setValue(code.isEmpty() ? QVariant(qlonglong(-1)) : QVariant(code.toLongLong()));
    if (m_query->session())
        m_query->open();
    setMode(QStringLiteral("RICERCA"));
    load();
}

int TFramUfficiIPA::OfficeCount() const { return m_query->active() ? m_query->recordCount() : 0; }

void TFramUfficiIPA::load()
{
    EdtCodUffIPA->SetText(current(QStringLiteral("CODUFFIPA")));
    EdtNomeUff->SetText(current(QStringLiteral("NOME")));
    EdtSedeUff->SetText(current(QStringLiteral("SEDE")));
}

void TFramUfficiIPA::setMode(const QString& mode)
{
    m_mode = mode;
    const bool ed = Editing();
    for (TCVEdit* e : {EdtCodUffIPA, EdtNomeUff, EdtSedeUff}) {
        e->setEnabled(ed);
        e->SetMandatory(ed);
    }
    GrdUffici->setEnabled(!ed);
}

void TFramUfficiIPA::Inserimento()
{
    if (m_code.isEmpty())
        return;
    setMode(QStringLiteral("INSERIMENTO"));
    for (TCVEdit* e : {EdtCodUffIPA, EdtNomeUff, EdtSedeUff})
        e->SetText(QString());
}

bool TFramUfficiIPA::Modifica()
{
    if (OfficeCount() == 0 || !TDMServizi::Proc())
        return false;
    QStringList args{m_code, current(QStringLiteral("NUMUFFIPA")), GetSessionCode(), current(QStringLiteral("TMSLOCK")),
                     QStringLiteral("?")};
    if (!CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCIUfficiIPARLkDph"), args))
        return false;
    m_lockedNum = current(QStringLiteral("NUMUFFIPA"));
    setMode(QStringLiteral("MODIFICA"));
    return true;
}

bool TFramUfficiIPA::Conferma()
{
    if (!Editing() || !TDMServizi::Proc())
        return false;
    const QString code = EdtCodUffIPA->GetText().trimmed().toUpper();
    if (code.size() < 6) {
        ShowMsgDlg(window()->windowTitle(), kTooShort, IconWarning, BtnOk);
        return false;
    }
    if (EdtNomeUff->GetText().trimmed().isEmpty() || EdtSedeUff->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(window()->windowTitle(), QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    QString num;
    if (m_mode == QLatin1String("INSERIMENTO")) {
        QStringList args{m_code, code, EdtNomeUff->GetText().trimmed(), EdtSedeUff->GetText().trimmed(), GetSessionCode(),
                         QStringLiteral("?")};
        if (!CallStoredIns(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
            return false;
        num = args.last();
    } else {
        num = m_lockedNum;
        QStringList args{m_code, num, code, EdtNomeUff->GetText().trimmed(), EdtSedeUff->GetText().trimmed(), GetSessionCode()};
        if (!CallStoredUpd(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
            return false;
        m_lockedNum.clear();
    }
    table::RefreshKeepingPosition(m_query);
    m_query->locate(QStringLiteral("NUMUFFIPA"), num.toLongLong());
    setMode(QStringLiteral("RICERCA"));
    load();
    return true;
}

void TFramUfficiIPA::Abbandona()
{
    if (!m_lockedNum.isEmpty() && TDMServizi::Proc()) {
        QStringList args{m_code, m_lockedNum, GetSessionCode()};
        if (CallStoredFunction(TDMServizi::Proc(), kPk, QStringLiteral("fnCIUfficiIPARls"), args))
            m_lockedNum.clear();
    }
    setMode(QStringLiteral("RICERCA"));
    load();
}

bool TFramUfficiIPA::Cancella()
{
    if (m_mode != QLatin1String("MODIFICA"))
        return false;
    if (ShowMsgDlg(window()->windowTitle(), QStringLiteral("Confermi la cancellazione ?"), IconDel, BtnAnnulla | BtnOk) != ResultOk)
        return false;
    QStringList args{m_code, m_lockedNum, GetSessionCode()};
    if (!CallStoredDel(*TDMServizi::Proc(), kPk, QStringLiteral("CIUfficiIPA"), args))
        return false;
    m_lockedNum.clear();
    table::RefreshKeepingPosition(m_query);
    setMode(QStringLiteral("RICERCA"));
    load();
    return true;
}

} // namespace corvan::creditors
