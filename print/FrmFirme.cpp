#include "print/FrmFirme.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"

#include <QFormLayout>

namespace corvan::print {

namespace {
// The session of the logged-in body, set by whoever logs in (the main data module).
TCVOraSession* g_session = nullptr;
TCVStoredProc* g_proc = nullptr;
} // namespace

TFormFirme::TFormFirme(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormTable(parent)
{
    setObjectName(QStringLiteral("FormFirme"));
    auto* lay = new QFormLayout(EditPanel);
    auto edit = [this](const char* name, bool mandatory) {
        auto* e = new controls::TCVEdit(EditPanel);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMandatory(mandatory);
        return e;
    };
    EdtTitolo = edit("EdtTitolo", true);
    EdtNome = edit("EdtNome", false);
    EdtCognome = edit("EdtCognome", true);
    EdtFirma = edit("EdtFirma", true);
    DtpDataInizio = new controls::TCVDBDateTime(EditPanel);
    DtpDataInizio->setObjectName(QStringLiteral("DtpDataInizio"));
    DtpDataFine = new controls::TCVDBDateTime(EditPanel);
    DtpDataFine->setObjectName(QStringLiteral("DtpDataFine"));
    RGPosizione = new controls::TCVRadioGroup(EditPanel);
    RGPosizione->setObjectName(QStringLiteral("RGPosizione"));
    RGPosizione->setTitle(tr(" Posizione di Stampa "));
    RGPosizione->SetItems({tr("Sinistra"), tr("Destra")});
    RGPosizione->Values = {QStringLiteral("1"), QStringLiteral("2")};
    RGPosizione->SetItemIndex(0);
    lay->addRow(tr("Titolo"), EdtTitolo);
    lay->addRow(tr("Nome"), EdtNome);
    lay->addRow(tr("Cognome"), EdtCognome);
    lay->addRow(tr("Firma"), EdtFirma);
    lay->addRow(tr("Data inizio"), DtpDataInizio);
    lay->addRow(tr("Data fine"), DtpDataFine);
    lay->addRow(RGPosizione);

    CFFirme = new TCVOraQuery(session, QStringLiteral("SELECT IDFIRMA, TITOLO, NOME, COGNOME, DATAINIZIO, DATAFINE, FIRMA, RUOLO, "
                                                      "TMSLOCK FROM VWFRMCFFIRME ORDER BY COGNOME"), this);
    CFFirme->setObjectName(QStringLiteral("CFFirme"));
    CFFirme->setColumnType(QStringLiteral("IDFIRMA"), FieldType::Integer);
    CFFirme->setColumnType(QStringLiteral("RUOLO"), FieldType::Integer);
    CFFirme->setColumnType(QStringLiteral("DATAINIZIO"), FieldType::Date);
    CFFirme->setColumnType(QStringLiteral("DATAFINE"), FieldType::Date);
    CFFirme->setKeyFields(QStringLiteral("IDFIRMA"));
    SetMainDataSet(CFFirme);
    SetEntity(QStringLiteral("PkGestServ"), QStringLiteral("CFFirme"));
    // in the order of the arguments of fnCFFirmeIns / Upd
    AddField(EdtTitolo, QStringLiteral("TITOLO"));
    AddField(EdtNome, QStringLiteral("NOME"));
    AddField(EdtCognome, QStringLiteral("COGNOME"));
    AddField(DtpDataInizio, QStringLiteral("DATAINIZIO"), table::FieldIns | table::FieldUpd);
    AddField(DtpDataFine, QStringLiteral("DATAFINE"), table::FieldIns | table::FieldUpd);
    AddField(EdtFirma, QStringLiteral("FIRMA"));
    AddField(RGPosizione, QStringLiteral("RUOLO"), table::FieldIns | table::FieldUpd);
    SetStoredProc(proc);
    if (session && session->connected())
        CFFirme->open();
}

QVariant TFormFirme::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormFirme form(g_session, g_proc);
    form.Setup(caption, user, rights);
    form.exec();
    return {};
}

void SetFirmeSession(TCVOraSession* session, TCVStoredProc* proc)
{
    g_session = session;
    g_proc = proc;
}

void RegisterPrintForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormFirme.ShowForm"), [](const ShowFormArgs& a) {
        return TFormFirme::ShowForm(a.caption, a.user, a.rights);
    });
}

} // namespace corvan::print
